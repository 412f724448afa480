// Glyph atlas pages: naming, the texture and texture map of a page, row
// lookup, and offering a glyph to a page through the font texture callbacks.
#include "orvix/engine/font/text_map.h"

#include <algorithm>
#include <cstdio>

#include "orvix/engine/font/glyph_drawing.h"
#include "orvix/glrender/texture.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"

namespace orvix::font {

using orvix::glrender::IRenderDevice;
using orvix::kernel::LogError;
using orvix::utils::AutoRef;

namespace {

// Null when the object is not found or is not a render device, so callers have to test the result
// or pass it to something that does.
AutoRef<IRenderDevice> renderDevice() {
  orvix::kernel::AutorefObject object = q5Kernel_FindObject("$RenderDevice");
  return AutoRef<IRenderDevice>(dynamic_cast<IRenderDevice*>(object.get()));
}

// The first snprintf only measures, the second writes. The extra byte is for the terminator, which
// falls on the string's own null. Key "Sans Bold", size 16 and number 0 give "<Sans Bold>-16-0".
std::string counterName(const std::string& key, int size, int n) {
  const int length = std::snprintf(nullptr, 0, "<%s>-%d-%d", key.c_str(), size, n);
  std::string name(static_cast<size_t>(length), '\0');
  std::snprintf(name.data(), name.size() + 1, "<%s>-%d-%d", key.c_str(), size, n);
  return name;
}

}  // namespace

// A null name counts as empty and the space is kept regardless. Size and format are not part of
// the key, so whoever looks pages up by it has to compare those too.
std::string FontKey(FontHandle font) {
  const char* family = ovFont_GetFontFamilyName(font);
  const char* style = ovFont_GetFontStyleName(font);
  return std::string(family ? family : "") + " " + (style ? style : "");
}

std::string PageTexMapText(const std::string& texMapName, const std::string& textureName) {
  // Each line padded with trailing spaces before its line feed.
  // clang-format off
  const std::string lines[] = {
    "!!Q5TM",
    "TexMap \"" + texMapName + "\" {",
    "   {",
    "     update = FRAME",
    "     interval = 1",
    "     coordsrc = IDENTITY",
    "     address = (REPEAT, REPEAT, REPEAT)",
    "     filter = (LINEAR, LINEAR)",
    "     mipmap = FALSE",
    "     anisotropic = TRUE",
    "   }",
    "   {",
    "     type = NORMAL",
    "     texture = \"" + textureName + "\"",
    "   }",
    "}",
  };
  // clang-format on
  std::string text;
  for (const std::string& line : lines) text += line + "  \n";
  return text;
}

// An outlined font needs two bytes per texel, one for each pass of its drawing. When the subfamily
// cannot be read the font is treated as plain.
int TextMap::FormatOf(FontHandle font) {
  FontSubfamily sub;
  if (ovFont_GetFontSubfamily(font, &sub) && (sub.type & FONT_OUTLINE))
    return kFormatLuminance8Alpha8;
  return kFormatAlpha8;
}

// True when at least one row with its spacing fits. Were the page 256 high and the spacing 1, a
// line height of 255 would pass and 256 would not.
bool TextMap::FontFitsPage(FontHandle font) {
  const int lineHeight = ovFont_GetFontHeight(font);
  return lineHeight >= 0 && kPageSize / (lineHeight + kGlyphSpacing) > 0;
}

TextMap::TextMap(IRenderDevice* device, FontHandle font)
    : size_(ovFont_GetFontSize(font)), lineHeight_(ovFont_GetFontHeight(font)) {
  // A negative line height gives no rows, so findRow() then finds no place.
  rowCount_ = lineHeight_ >= 0 ? kPageSize / (lineHeight_ + spacing_) : 0;
  key_ = FontKey(font);
  rows_.resize(static_cast<size_t>(rowCount_));
  format_ = FormatOf(font);
  bytesPerTexel_ = format_ == kFormatLuminance8Alpha8 ? 2 : 1;
  // The page object still exists without a device, but it has neither a texture nor a texture map.
  if (device == nullptr) {
    LogError("[TextMap] No render device for the glyph page of \"%s\".\n", key_.c_str());
    return;
  }
  // Pages of one font and size differ only in this number, whatever their format, so the first one
  // unknown to the device is taken: with 0 and 1 in use the page gets 2.
  for (int n = 0;; ++n) {
    textureName_ = counterName(key_, size_, n);
    if (!device->FindTexture(textureName_.c_str())) break;
  }
  // The page starts blank. The buffer has to match the format, so it grows with the bytes per
  // texel.
  const std::vector<uint8_t> zeros(static_cast<size_t>(kPageSize) * kPageSize * bytesPerTexel_, 0);
  texture_ = device->CreateTexture(textureName_.c_str(), zeros.data(), kPageSize, kPageSize, 0,
                                   format_, kPageTextureFlags);
  // Searched apart from the texture's number, so the two may differ. The map's text names the
  // texture, which is why the texture is created first.
  for (int n = 0;; ++n) {
    texMapName_ = counterName(key_, size_, n);
    if (!device->LookupTexMap(texMapName_.c_str())) break;
  }
  const std::string text = PageTexMapText(texMapName_, textureName_);
  texMap_ = device->LoadTexMap(text.c_str(), nullptr);
}

// The map refers to the texture, so it is released before the texture is let go. Without a device
// the map's reference is simply dropped.
TextMap::~TextMap() {
  if (texMap_) {
    AutoRef<IRenderDevice> device = renderDevice();
    if (device) device->FreeTexMap(texMap_.get());
    texMap_ = nullptr;
  }
  texture_ = nullptr;
}

// Takes the topmost row with enough width left. After an entry at x 40 with width 12 and a spacing
// of 1, the next cell starts at 53; one that ends exactly at the page edge still fits. The outputs
// are written only on success.
bool TextMap::findRow(int cellWidth, int* row, int* x) const {
  for (int r = 0; r < rowCount_; ++r) {
    const std::vector<AtlasEntry>& entries = rows_[r];
    const int start = entries.empty() ? 0 : entries.back().x + entries.back().cellWidth + spacing_;
    if (start + cellWidth <= kPageSize) {
      *row = r;
      *x = start;
      return true;
    }
  }
  return false;
}

namespace {

// Mono and smooth drawings of one glyph are separate entries: glyph 5 gives 11 and 10. Widening
// before the shift keeps the top bit of the index.
uint64_t entryKey(uint32_t glyphIndex, uint8_t mono) {
  return (static_cast<uint64_t>(glyphIndex) << 1) | (mono ? 1u : 0u);
}

}  // namespace

// The index stores row and position instead of a pointer, because a growing row may move its
// entries.
void TextMap::append(int row, const AtlasEntry& entry) {
  rows_[row].push_back(entry);
  // The first entry of a glyph is the one that later requests find.
  index_.emplace(entryKey(entry.glyphIndex, entry.mono),
                 std::make_pair(row, rows_[row].size() - 1));
}

// The result points into a row, so it may not be kept across an append() to that row.
const AtlasEntry* TextMap::findEntry(uint32_t glyphIndex, uint8_t mono) const {
  auto it = index_.find(entryKey(glyphIndex, mono));
  return it == index_.end() ? nullptr : &rows_[it->second.first][it->second.second];
}

// Limits a glyph to its own row and to the page. With a line height of 20 and a spacing of 1, a
// glyph of 25 rows gets 21, or fewer where the page ends sooner; the result is never negative.
int TextMap::rowsAvailable(int row, int rows) const {
  const int pitch = lineHeight_ + spacing_;
  const int limit = std::min(pitch, kPageSize - rowY(row));
  return std::max(0, std::min(rows, limit));
}

GlyphPlacement TextMap::addGlyph(GlyphRequest* request) {
  GlyphDrawing drawing(request);
  return addGlyph(request, drawing);
}

// The glyph index is written to the request in every case, the rectangle only when the glyph was
// placed. NoRoom tells the caller that another page may still take it.
GlyphPlacement TextMap::addGlyph(GlyphRequest* request, GlyphDrawing& drawing) {
  bool done = false;
  bool neverFits = false;
  const float* rect = nullptr;
  uint32_t glyphIndex = 0;
  FontTextureCallbackEx outlinedCallback(texture_.get(), this, request);
  FontTextureCallback plainCallback(texture_.get(), this, request);
  if (drawing.outlined()) {
    outlinedCallback.setPassCount(bytesPerTexel_);
    // Both passes go to the same callback, which carries its state from one to the next. The
    // second is skipped once the first reports the glyph done or too large for a page.
    drawing.replay(0, &outlinedCallback);
    if (!outlinedCallback.done() && !outlinedCallback.neverFits())
      drawing.replay(1, &outlinedCallback);
    done = outlinedCallback.done();
    neverFits = outlinedCallback.neverFits();
    rect = outlinedCallback.rect();
    glyphIndex = outlinedCallback.glyphIndex();
  } else {
    drawing.replay(0, &plainCallback);
    done = plainCallback.done();
    neverFits = plainCallback.neverFits();
    rect = plainCallback.rect();
    glyphIndex = plainCallback.glyphIndex();
  }
  request->glyphIndex = glyphIndex;
  if (!done) return neverFits ? GlyphPlacement::NeverFits : GlyphPlacement::NoRoom;
  for (int i = 0; i < 4; ++i) request->rect[i] = rect[i];
  return GlyphPlacement::Placed;
}

TextMapRegistry& TextMapRegistry::instance() {
  static TextMapRegistry registry;
  return registry;
}

// Lists under one key are told apart by size and format, since a page has a single row height and
// texel format. The result points into a vector that a later call for the same key may grow, so it
// is for immediate use.
std::vector<std::unique_ptr<TextMap>>* TextMapRegistry::findOrAddPages(FontHandle font) {
  // Tested before pages_[key], which would otherwise add an empty entry for a font that can have
  // no pages.
  if (!TextMap::FontFitsPage(font)) return nullptr;
  const std::string key = FontKey(font);
  const int size = ovFont_GetFontSize(font);
  const int format = TextMap::FormatOf(font);
  std::vector<PageList>& entries = pages_[key];
  for (PageList& list : entries)
    if (!list.empty() && list.front()->size() == size && list.front()->format() == format)
      return &list;
  AutoRef<IRenderDevice> device = renderDevice();
  PageList list;
  // A list is stored with its first page already in it, because the search above reads size and
  // format from the front page.
  list.push_back(std::make_unique<TextMap>(device.get(), font));
  entries.push_back(std::move(list));
  return &entries.back();
}

// Tries the pages from oldest to newest and adds one only when each reports no room. The returned
// name belongs to the page and is valid until clearPages().
const char* TextMapRegistry::getGlyphTexMap(GlyphRequest* request) {
  PageList* pages = findOrAddPages(request->font);
  if (pages == nullptr) return nullptr;
  // The font system draws the character once; each page tried gets that
  // drawing.
  GlyphDrawing drawing(request);
  for (const std::unique_ptr<TextMap>& page : *pages) {
    const GlyphPlacement placement = page->addGlyph(request, drawing);
    if (placement == GlyphPlacement::Placed)
      return request->texMapName = page->texMapName().c_str();
    // A glyph that no empty page can take gets no page of its own.
    if (placement == GlyphPlacement::NeverFits) return nullptr;
  }
  AutoRef<IRenderDevice> device = renderDevice();
  // The page joins the list before it is tried, so it stays there for later glyphs even if this
  // one is not placed.
  pages->push_back(std::make_unique<TextMap>(device.get(), request->font));
  TextMap& page = *pages->back();
  if (page.addGlyph(request, drawing) != GlyphPlacement::Placed) return nullptr;
  return request->texMapName = page.texMapName().c_str();
}

// Destroys the pages, and with them the texture map names handed out by getGlyphTexMap().
void TextMapRegistry::clearPages() { pages_.clear(); }

}  // namespace orvix::font
