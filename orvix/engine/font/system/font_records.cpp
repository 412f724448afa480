// The font handles: loading files, creating and releasing counted font
// records, their queries, and the current font.
#include <strings.h>

#include <cmath>
#include <cstring>

#include "orvix/kernel/logger.h"
#include "system/font_state.h"

using orvix::font::FontHandle;
using orvix::font::fontLock;
using orvix::font::FontRecord;
using orvix::font::FontState;
using orvix::font::fontState;
using orvix::font::FontSubfamily;
using orvix::font::handleBits;
using orvix::font::validHandle;
using orvix::kernel::LogError;

namespace orvix::font {

// An effect's values count only when its flag is set: two plain fonts with different boldSize are
// the same. The flags of one side are enough to test, as the types are already equal.
bool SameSubfamily(const FontSubfamily& a, const FontSubfamily& b) {
  if (a.type != b.type) return false;
  if ((a.type & FONT_BOLD) && a.boldSize != b.boldSize) return false;
  if ((a.type & FONT_ITALIC) && a.italicLean != b.italicLean) return false;
  if ((a.type & FONT_OUTLINE) && a.outlineSize != b.outlineSize) return false;
  // Shadow offsets are floats and may differ by up to 1e-7 on each axis; the other values have to
  // match exactly.
  if ((a.type & FONT_SHADOW) &&
      (std::fabs(a.shadowX - b.shadowX) > 1e-7f || std::fabs(a.shadowY - b.shadowY) > 1e-7f))
    return false;
  return true;
}

}  // namespace orvix::font

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

FontRecord* recordOf(FontHandle font) { return static_cast<FontRecord*>(font); }

// Fills the description's faces and metrics; false when its main face or
// size cannot be found.
bool resolveFonts(FontRecord& record) {
  FontState& state = fontState();
  // ovFont_CreateFont fills in no family, so for it the search goes by file name and style alone.
  const int main =
      orvix::font::findFace(record.file.c_str(), record.family.c_str(), record.style.c_str());
  if (main < 0) return false;
  FT_Size size = orvix::font::lookupSize(main, record.size);
  if (size == nullptr) return false;
  const FT_Size_Metrics& m = size->metrics;
  // Copied because the size belongs to the cache manager and may be flushed, while the record has
  // to answer metric queries for its whole life.
  record.metrics = {m.x_ppem,   m.y_ppem,    m.x_scale, m.y_scale,
                    m.ascender, m.descender, m.height,  m.max_advance};
  const orvix::font::FaceEntry& entry = *state.faces[main];
  // Names that were not given are taken from the face found. sameFont compares the family, so this
  // has to happen before the search for an existing record.
  if (record.family.empty()) record.family = entry.family;
  if (record.file.empty()) record.file = entry.name;
  record.faceId = main;
  // Equal ids mean that there is no separate replacement face; charClass tests exactly this. A
  // replacement that is not installed is therefore no failure, and the main face serves for all
  // units.
  record.replacementFaceId = main;
  if (!record.replacementFile.empty()) {
    const int other =
        orvix::font::findFace(record.replacementFile.c_str(), record.replacementFamily.c_str(),
                              record.replacementStyle.c_str());
    if (other >= 0 && other != main) {
      record.replacementFaceId = other;
      // The result is not needed: selectFace looks the size up again when it switches to this
      // face.
      orvix::font::lookupSize(other, record.size);
    }
  }
  const orvix::font::FaceEntry& replacement = *state.faces[record.replacementFaceId];
  if (record.replacementFamily.empty()) record.replacementFamily = replacement.family;
  if (record.replacementFile.empty()) record.replacementFile = replacement.name;
  // The size lookups may have made another face current in the cache.
  state.currentFaceId = -1;
  // After any successful ovFont_CreateFont, even one that returns an existing record, getGlyph
  // gives null until set_curr_font is called again.
  state.currentSize = nullptr;
  state.current = nullptr;
  return true;
}

// File names, the replacement face and the advance setting take no part, so a request that differs
// only in those gets the record that already exists.
bool sameFont(const FontRecord& a, const FontRecord& b) {
  return a.size == b.size && a.codePage == b.codePage && a.family == b.family &&
         a.style == b.style && a.renderMode == b.renderMode &&
         orvix::font::SameSubfamily(a.subfamily, b.subfamily);
}

}  // namespace

bool ovFont_IsStarted() {
  Guard guard(fontLock());
  return fontState().started;
}

// Drops the installed faces as well as all handles, so after a new start the font files have to be
// loaded again before a font can be created.
void ovFont_Shutdown() {
  Guard guard(fontLock());
  orvix::font::stopFontSystem();
}

bool ovFont_LoadFont(const void* bytes, uint32_t length, const char* installName) {
  Guard guard(fontLock());
  if (!fontState().started) {
    LogError("[ovFont_LoadFont]: Font system not initialized.\n");
    return false;
  }
  // Null with length 0 gets past this test; installFont then fails it for its empty length, unless
  // the name is already installed.
  if (bytes == nullptr && length > 0) {
    LogError("[ovFont_LoadFont] No bytes for a font of %u bytes.\n", length);
    return false;
  }
  return orvix::font::installFont(static_cast<const uint8_t*>(bytes), length, installName);
}

// Returns an existing record when one matches, else a new one. Each successful call adds one
// reference and needs its own ovFont_ReleaseFont.
FontHandle ovFont_CreateFont(const char* file, const char* style, int size, uint32_t codePage,
                             const char* replacementFile, const char* replacementStyle,
                             int renderMode, const FontSubfamily* subfamily) {
  Guard guard(fontLock());
  // Replacement names and the subfamily may be null, but file and style may not; an empty style
  // stands for any. 65001, the highest code page accepted, is UTF-8.
  if (file == nullptr || style == nullptr || codePage > 65001 || size < 1 || size > 65535) {
    LogError("[ovFont_CreateFont] Invalid arguments: 0x%08X, 0x%08X, %d, %d.\n", handleBits(file),
             handleBits(style), size, static_cast<int>(codePage));
    return nullptr;
  }
  FontState& state = fontState();
  if (!state.started) return nullptr;
  FontRecord description;
  description.file = file;
  description.style = style;
  description.size = size;
  if (replacementFile != nullptr) description.replacementFile = replacementFile;
  if (replacementStyle != nullptr) description.replacementStyle = replacementStyle;
  // Leaves the shared list untouched on failure, since the description is still a local value.
  if (!resolveFonts(description)) return nullptr;
  description.codePage = codePage;
  description.renderMode = renderMode;
  if (subfamily != nullptr) description.subfamily = *subfamily;
  for (FontRecord* record : state.fonts) {
    if (record != nullptr && sameFont(*record, description)) {
      // The caller gets the same pointer as earlier callers: after two equal requests the count is
      // 2, and the record lives until the second release.
      ++record->refCount;
      return record;
    }
  }
  auto* record = new FontRecord(description);
  record->refCount = 1;
  // Reuses a slot emptied by a release, so the list does not grow with every create and release.
  // Its order carries no meaning.
  for (auto slot = state.fonts.rbegin(); slot != state.fonts.rend(); ++slot) {
    if (*slot == nullptr) {
      *slot = record;
      return record;
    }
  }
  state.fonts.push_back(record);
  return record;
}

// A handle that is not in the list is ignored without a log line.
void ovFont_ReleaseFont(FontHandle font) {
  Guard guard(fontLock());
  FontState& state = fontState();
  if (!state.started) {
    LogError("[ovFont_ReleaseFont]: Font system not initialized.\n");
    return;
  }
  if (font == nullptr) return;
  // Taken by reference, so that the slot itself can be set to null. The address is compared before
  // anything is read through it.
  for (FontRecord*& slot : state.fonts) {
    if (slot != font) continue;
    if (--slot->refCount <= 0) {
      // Otherwise state.current would point at freed memory, which getGlyph and selectFace read.
      if (state.current == slot) {
        state.current = nullptr;
        state.currentFaceId = -1;
        state.currentSize = nullptr;
      }
      delete slot;
      // The slot stays in the list as null: validHandle then refuses the old handle, and
      // ovFont_CreateFont can fill the slot again.
      slot = nullptr;
    }
    return;
  }
}

void ovFont_SetUseAdvance(FontHandle font, bool useAdvance) {
  Guard guard(fontLock());
  // A released handle points at freed memory: only a live one is written.
  if (!validHandle(font)) {
    LogError("[ovFont_SetUseAdvance] Invalidate font handle: 0x%08X.\n", handleBits(font));
    return;
  }
  // Equal requests share one record, so this changes the setting for every holder of the handle.
  recordOf(font)->useAdvance = useAdvance;
}

void ovFont_SetCharMargin(int pixels) {
  Guard guard(fontLock());
  if (!fontState().started) {
    LogError("[ovFont_SetCharMargin]: Font system not initialized.\n");
    return;
  }
  // One margin for the whole font system, not one per font.
  fontState().charMargin = pixels;
}

int ovFont_GetFontSize(FontHandle font) {
  Guard guard(fontLock());
  if (!fontState().started) {
    LogError("[ovFont_GetFontSize]: Font system not initialized.\n");
    // 0 cannot be a real size, as ovFont_CreateFont refuses anything below 1.
    return 0;
  }
  if (!validHandle(font)) {
    LogError("[ovFont_GetFontSize] Invalidate font handle: 0x%08X.\n", handleBits(font));
    return 0;
  }
  return recordOf(font)->size;
}

bool ovFont_GetFontMetrics(FontHandle font, int* maxAdvance, int* height, int* ascender) {
  Guard guard(fontLock());
  // No test of started is needed, because a shutdown empties the list and no handle is valid then.
  if (!validHandle(font)) {
    LogError("[ovFont_GetFontSize] Invalidate font handle: 0x%08X.\n", handleBits(font));
    return false;
  }
  const orvix::font::SizeMetrics& m = recordOf(font)->metrics;
  // Drops the fraction of the 26.6 value: 1184, which is 18.5 pixels, gives 18. Each output may be
  // null when it is not wanted.
  if (maxAdvance != nullptr) *maxAdvance = static_cast<int>(m.maxAdvance >> 6);
  if (height != nullptr) *height = static_cast<int>(m.height >> 6);
  if (ascender != nullptr) *ascender = static_cast<int>(m.ascender >> 6);
  return true;
}

int ovFont_GetFontHeight(FontHandle font) {
  Guard guard(fontLock());
  if (!validHandle(font)) {
    LogError("[ovFont_GetFontHeight] Invalidate font handle: 0x%08X.\n", handleBits(font));
    return 0;
  }
  return static_cast<int>(recordOf(font)->metrics.height >> 6);
}

bool ovFont_GetFontSubfamily(FontHandle font, FontSubfamily* out) {
  Guard guard(fontLock());
  if (!fontState().started) {
    LogError("[ovFont_GetFontSubfamily]: Font system not initialized.\n");
    return false;
  }
  if (!validHandle(font)) {
    LogError("[ovFont_GetFontSubfamily] Invalidate font handle: 0x%08X.\n", handleBits(font));
    return false;
  }
  if (out != nullptr) *out = recordOf(font)->subfamily;
  return true;
}

const char* ovFont_GetFontFamilyName(FontHandle font) {
  Guard guard(fontLock());
  if (!fontState().started) {
    LogError("[ovFont_GetFontFamilyName]: Font system not initialized.\n");
    return nullptr;
  }
  if (!validHandle(font)) {
    LogError("[ovFont_GetFontFamilyName] Invalidate font handle: 0x%08X.\n", handleBits(font));
    return nullptr;
  }
  // Points into the record's own string, so it is good only until the record is deleted; copy it
  // to keep it longer. The same holds for the style name.
  return recordOf(font)->family.c_str();
}

const char* ovFont_GetFontStyleName(FontHandle font) {
  Guard guard(fontLock());
  if (!fontState().started) {
    LogError("[ovFont_GetFontStyleName]: Font system not initialized.\n");
    return nullptr;
  }
  if (!validHandle(font)) {
    LogError("[ovFont_GetFontStyleName] Invalidate font handle: 0x%08X.\n", handleBits(font));
    return nullptr;
  }
  // The style as it was asked for, which may be empty; unlike the family it is not filled in from
  // the face.
  return recordOf(font)->style.c_str();
}

int ovFont_GetTextDirection() { return 0; }

void set_fallback_font(const char* installName) {
  Guard guard(fontLock());
  FontState& state = fontState();
  // Cleared first, so null or a name that is not installed leaves no fallback. The file therefore
  // has to be loaded before this call.
  state.fallbackFaceId = -1;
  if (installName == nullptr) return;
  for (const auto& entry : state.faces) {
    if (strcasecmp(entry->name.c_str(), installName) == 0) {
      // Faces of a collection share their install name, and the first one is taken.
      state.fallbackFaceId = entry->faceId;
      return;
    }
  }
}

bool set_curr_font(FontHandle font) {
  Guard guard(fontLock());
  FontState& state = fontState();
  if (!state.started) {
    LogError("[set_curr_font] Font system not initialized.\n");
    return false;
  }
  if (!validHandle(font)) {
    LogError("[set_curr_font] Invalidate font handle: 0x%08X.\n", handleBits(font));
    return false;
  }
  // selectFace may have left the replacement or fallback face active for this font; this short way
  // out keeps that face.
  if (state.current == font && state.currentSize != nullptr) return true;
  FontRecord* record = recordOf(font);
  FT_Size size = orvix::font::lookupSize(record->faceId, record->size);
  // On failure the previous font stays current.
  if (size == nullptr) return false;
  // Font, size and face id are set together, since getGlyph loads from the size but caches under
  // the face id.
  state.current = record;
  state.currentSize = size;
  state.currentFaceId = record->faceId;
  return true;
}
