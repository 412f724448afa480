#pragma once
// Glyph atlas pages: textures of 512 by 512 texels into which glyph bitmaps
// are packed in rows as they are first needed, one texture map per page for
// the materials. Pages exist per font key (family and style), pixel size and
// format in a process-wide registry; outlined fonts get two-channel pages
// holding the outlined glyph in the luminance byte and the plain glyph in
// the alpha byte.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "orvix/engine/font/ov_font.h"
#include "orvix/glrender/render_device.h"

namespace orvix::font {

class GlyphDrawing;

constexpr int kPageSize = 512;
constexpr int kGlyphSpacing = 2;
constexpr int kFormatAlpha8 = 23;
constexpr int kFormatLuminance8Alpha8 = 25;
constexpr uint32_t kPageTextureFlags = 130;

// One character of a text segment to be placed on a page.
struct GlyphRequest {
  uint16_t character = 0;
  FontHandle font = nullptr;
  float rect[4] = {0, 0, 0, 0};  // umin, vmin, umax, vmax
  const char* texMapName = nullptr;
  uint16_t preceding = 0;
  uint16_t following = 0;
  // The glyph the font system drew for the character, written by the
  // registry; 0 when none was drawn.
  uint32_t glyphIndex = 0;
};

// One glyph in a row.
struct AtlasEntry {
  uint8_t mono = 0;
  uint16_t character = 0;
  uint32_t glyphIndex = 0;
  float rect[4] = {0, 0, 0, 0};
  int16_t x = 0;
  int16_t cellWidth = 0;
};

// What offering a glyph to a page gave.
enum class GlyphPlacement {
  Placed,     // on the page now
  NoRoom,     // the page is full; another page may take it
  NeverFits,  // no empty page could take it, or it cannot be drawn at all
};

class TextMap {
 public:
  TextMap(orvix::glrender::IRenderDevice* device, FontHandle font);
  virtual ~TextMap();
  TextMap(const TextMap&) = delete;
  TextMap& operator=(const TextMap&) = delete;

  // Whether a page of this font can hold any row at all.
  static bool FontFitsPage(FontHandle font);
  // Page format of the font: 25 for outlined fonts, else 23.
  static int FormatOf(FontHandle font);

  // Offers the request's glyph to this page, drawing it first.
  GlyphPlacement addGlyph(GlyphRequest* request);
  // Offers a glyph already drawn, so that trying several pages draws it
  // once.
  GlyphPlacement addGlyph(GlyphRequest* request, GlyphDrawing& drawing);

  // Finds the row for a cell of that width: its index and x; false when
  // none has room.
  bool findRow(int cellWidth, int* row, int* x) const;
  const AtlasEntry* findEntry(uint32_t glyphIndex, uint8_t mono) const;
  void append(int row, const AtlasEntry& entry);
  // Rows a glyph placed in that row may cover without reaching the next row
  // or below the texture.
  int rowsAvailable(int row, int rows) const;
  int rowY(int row) const { return row * (lineHeight_ + spacing_); }

  int size() const { return size_; }
  int lineHeight() const { return lineHeight_; }
  int rowCount() const { return rowCount_; }
  int format() const { return format_; }
  int bytesPerTexel() const { return bytesPerTexel_; }
  const std::string& key() const { return key_; }
  const std::string& textureName() const { return textureName_; }
  const std::string& texMapName() const { return texMapName_; }
  const std::vector<std::vector<AtlasEntry>>& rows() const { return rows_; }
  orvix::glrender::ITexture* texture() const { return texture_.get(); }

 private:
  int size_ = 0;
  int lineHeight_ = 0;
  int rowCount_ = 0;
  int spacing_ = kGlyphSpacing;
  std::string key_;
  std::vector<std::vector<AtlasEntry>> rows_;
  // Row and position of each entry by glyph index and mono flag.
  std::unordered_map<uint64_t, std::pair<int, size_t>> index_;
  orvix::utils::AutoRef<orvix::glrender::ITexMap> texMap_;
  orvix::utils::AutoRef<orvix::glrender::ITexture> texture_;
  int format_ = kFormatAlpha8;
  int bytesPerTexel_ = 1;
  std::string textureName_;
  std::string texMapName_;
};

// The texture-map text of a page, sixteen lines.
std::string PageTexMapText(const std::string& texMapName, const std::string& textureName);

// Family, one space, style.
std::string FontKey(FontHandle font);

class TextMapRegistry {
 public:
  static TextMapRegistry& instance();

  // Places the request's glyph on a page of its font, writes its rectangle
  // and answers the page's texture-map name; null when no page can take it.
  const char* getGlyphTexMap(GlyphRequest* request);
  // The font's pages, its first page made when there is none; null when the
  // font's rows do not fit a page.
  std::vector<std::unique_ptr<TextMap>>* findOrAddPages(FontHandle font);
  void clearPages();
  // No page of any font is held.
  bool empty() const { return pages_.empty(); }

 private:
  using PageList = std::vector<std::unique_ptr<TextMap>>;
  std::unordered_map<std::string, std::vector<PageList>> pages_;
};

// The render callback that puts a glyph on a page.
class FontTextureCallback : public FontRenderCallback {
 public:
  FontTextureCallback(orvix::glrender::ITexture* texture, TextMap* page,
                      const GlyphRequest* request);
  ~FontTextureCallback() override;
  void renderGlyph(int width, int rows, int pitch, const uint8_t* buffer, int x, int y, bool mono,
                   int left, int top, int stringWidth, uint32_t glyphIndex) override;

  bool done() const { return done_; }
  // Set when the glyph's cell is wider than a page, or when the font
  // system gave no glyph at all.
  bool neverFits() const { return neverFits_ || !called_; }
  const float* rect() const { return rect_; }
  uint32_t glyphIndex() const { return glyphIndex_; }

 protected:
  // Claims a row for the cell; false (with neverFits set for a cell wider
  // than a page) when none has room.
  bool claimRow(int cellWidth, int* row, int* x);
  void finish(const float rect[4]);

  orvix::utils::AutoRef<orvix::glrender::ITexture> texture_;
  TextMap* page_;
  uint16_t character_;
  uint32_t glyphIndex_ = 0;
  bool done_ = false;
  bool neverFits_ = false;
  bool called_ = false;
  float rect_[4] = {0, 0, 0, 0};
};

// The two-pass callback of outlined fonts.
class FontTextureCallbackEx : public FontTextureCallback {
 public:
  static constexpr int kMaxPasses = 4;
  FontTextureCallbackEx(orvix::glrender::ITexture* texture, TextMap* page,
                        const GlyphRequest* request);
  ~FontTextureCallbackEx() override;
  void renderGlyph(int width, int rows, int pitch, const uint8_t* buffer, int x, int y, bool mono,
                   int left, int top, int stringWidth, uint32_t glyphIndex) override;
  void setPassCount(int count) {
    passCount_ = count < 1 ? 1 : (count > kMaxPasses ? kMaxPasses : count);
  }

 private:
  struct Pass {
    int width = 0, rows = 0, left = 0, top = 0;
    std::vector<uint8_t> pixels;
  };
  void combine();

  int passCount_ = 1;
  int pass_ = 0;
  Pass passes_[kMaxPasses];
};

}  // namespace orvix::font
