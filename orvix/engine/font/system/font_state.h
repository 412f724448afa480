#pragma once
// The font system's process-wide state and the steps that its entry points
// share. Every function here expects the caller to hold fontLock().
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CACHE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_STROKER_H
#include <hb.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "orvix/engine/font/ov_font.h"

namespace orvix::font {

// One rendered glyph of a face, owned by the face's cache.
struct CachedGlyph {
  FT_BitmapGlyph glyph = nullptr;
  int pixelSize = 0;
  int renderMode = 0;
  FontSubfamily subfamily;
};

// One installed face.
struct FaceEntry {
  std::shared_ptr<std::vector<uint8_t>> file;  // the in-memory font file
  int faceId = 0;
  long faceIndex = 0;  // the face's index within its file
  std::string family;
  std::string name;  // install name
  std::string style;
  std::multimap<uint32_t, CachedGlyph> glyphs;
  FT_Face ownFace = nullptr;  // opened by install_font, open for the system's life
  hb_font_t* shaping = nullptr;
};

struct SizeMetrics {
  uint16_t xPpem = 0, yPpem = 0;
  long xScale = 0, yScale = 0;
  long ascender = 0, descender = 0, height = 0, maxAdvance = 0;
};

struct FontRecord {
  std::string file, style, family;
  int size = 0;
  uint32_t codePage = 0;
  int refCount = 0;
  bool useAdvance = false;
  int renderMode = 0;
  FontSubfamily subfamily;
  std::string replacementFile, replacementStyle, replacementFamily;
  int faceId = -1;
  int replacementFaceId = -1;
  SizeMetrics metrics;
};

// One UTF-16 unit's glyph. An empty glyph continues the cluster of an
// earlier unit: it has no bitmap and no advance.
struct ShapedChar {
  uint32_t glyph = 0;
  int kind = 0;  // 0 main face, 1 replacement face, 2 another face
  uint32_t rightToLeft = 0;
  bool empty = false;
};

struct FontRun {
  int count = 0;
  int cls = 0;  // 0 Latin, 1 main, 2 Arabic
  bool operator==(const FontRun& o) const { return count == o.count && cls == o.cls; }
};

struct FontState {
  bool started = false;
  FT_Library library = nullptr;
  FTC_Manager cache = nullptr;
  int lastError = 0;
  std::vector<std::unique_ptr<FaceEntry>> faces;
  std::vector<FontRecord*> fonts;
  FontRecord* current = nullptr;
  FT_Size currentSize = nullptr;
  int currentFaceId = -1;
  int fallbackFaceId = -1;
  FontSubfamily currentSubfamily;
  int charMargin = 0;
  int baseDirection = 0;
  hb_buffer_t* buffer = nullptr;
  char16_t replacement = u'?';
};

FontState& fontState();
std::recursive_mutex& fontLock();

// The low 32 bits of a handle, as the log texts print it.
unsigned handleBits(const void* handle);
bool validHandle(const void* handle);

bool startFontSystem();
void stopFontSystem();
bool installFont(const uint8_t* bytes, size_t length, const char* name);
int findFace(const char* file, const char* family, const char* style);
// Looks the face's size up at the pixel size; null on failure.
FT_Size lookupSize(int faceId, int pixelSize);

int charClass(char16_t unit, const FontRecord& font);
std::vector<FontRun> splitRuns(const char16_t* text, int count, char16_t preceding,
                               char16_t following);
int selectFace(int kind);
// One ShapedChar per unit.
std::vector<ShapedChar> shapeText(const char16_t* text, int count, char16_t preceding,
                                  char16_t following);
// The glyph of the current face and size under the current subfamily;
// null when it cannot be fetched.
FT_BitmapGlyph getGlyph(uint32_t glyphIndex);
void freeGlyphCaches();

}  // namespace orvix::font
