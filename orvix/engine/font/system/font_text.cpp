// Measuring and drawing strings: per-glyph metrics with the advance rule,
// kerning and the effect's extra space; right-to-left runs drawn from their
// right end.
#include <algorithm>
#include <vector>

#include "system/font_state.h"

using orvix::font::FontHandle;
using orvix::font::FontRenderCallback;
using orvix::font::FontSubfamily;

namespace orvix::font {
namespace {

// One shaped unit after measuring, in whole pixels. The glyph pointer is borrowed from the face's
// glyph cache, so it is used only while fontLock() is held.
struct PlacedGlyph {
  FT_BitmapGlyph glyph = nullptr;
  uint32_t index = 0;
  int left = 0, top = 0, width = 0, rows = 0;
  int advance = 0;          // rounded horizontal advance
  int verticalAdvance = 0;  // rounded vertical advance
  int used = 0;             // the advance that the advance rule picks
  int move = 0;             // pen move after the glyph
  uint32_t rightToLeft = 0;
  bool empty = false;
};

// Metrics of every glyph; false when one cannot be fetched.
bool placeGlyphs(const std::vector<ShapedChar>& shaped, bool drawing,
                 std::vector<PlacedGlyph>* out) {
  FontState& state = fontState();
  const FontSubfamily& sub = state.currentSubfamily;
  int extra = state.charMargin;
  // Sizes are in 1/64 pixel and the shift drops the fraction: an outline of 96 widens each glyph's
  // move by 1 pixel, not 1.5.
  if (sub.type & FONT_OUTLINE) extra += sub.outlineSize >> 6;
  if (sub.type & FONT_BOLD) extra += sub.boldSize >> 6;
  // Defaults matter here: an empty unit is skipped below and so keeps a move of 0 and a null
  // glyph.
  out->assign(shaped.size(), PlacedGlyph{});
  uint32_t previous = 0;
  bool havePrevious = false;
  for (size_t i = 0; i < shaped.size(); ++i) {
    PlacedGlyph& placed = (*out)[i];
    placed.rightToLeft = shaped[i].rightToLeft;
    if (shaped[i].empty) {
      placed.empty = true;
      continue;
    }
    // getGlyph() and the kerning lookup both work on the current face, so the face has to be
    // chosen before either.
    selectFace(shaped[i].kind);
    FT_BitmapGlyph glyph = getGlyph(shaped[i].glyph);
    // Leaves the output partly filled; both callers drop it and stop.
    if (glyph == nullptr) return false;
    placed.glyph = glyph;
    placed.index = shaped[i].glyph;
    placed.left = glyph->left;
    placed.top = glyph->top;
    placed.width = static_cast<int>(glyph->bitmap.width);
    placed.rows = static_cast<int>(glyph->bitmap.rows);
    // The advance is 16.16 fixed point; adding half a unit rounds it to the nearest pixel, so 9.5
    // (622592) becomes 10.
    placed.advance = static_cast<int>((glyph->root.advance.x + 32768) >> 16);
    placed.verticalAdvance = static_cast<int>((glyph->root.advance.y + 32768) >> 16);
    // This changes the pen move only for fonts with useAdvance set, since the rule below otherwise
    // picks a non-zero width anyway.
    if (drawing && placed.advance == 0) placed.advance = placed.width;
    // With a width of 7 and an advance of 9 the pen moves 9 under useAdvance and 7 without it. A
    // glyph with no bitmap, such as a space, takes its advance in both cases, or it would collapse
    // to nothing.
    placed.used = state.current->useAdvance || placed.width == 0 ? placed.advance : placed.width;
    int kerning = 0;
    FT_Face face = state.currentSize->face;
    if (havePrevious && FT_HAS_KERNING(face)) {
      FT_Vector delta{0, 0};
      // The kerning is in 1/64 pixel, so a delta of -128 pulls this glyph's move in by 2 pixels.
      // On an error it stays 0.
      if (FT_Get_Kerning(face, previous, placed.index, FT_KERNING_DEFAULT, &delta) == 0)
        kerning = static_cast<int>(delta.x >> 6);
    }
    placed.move = placed.used + kerning + extra;
    // Empty units never reach this point, so kerning pairs a glyph with the last real one before
    // it.
    previous = placed.index;
    havePrevious = true;
  }
  return true;
}

// Makes the font current with the effect in force; false when it is not
// usable.
bool prepare(FontHandle font, const FontSubfamily* subfamily) {
  // Has to succeed first, because state.current is read right after it.
  if (!set_curr_font(font)) return false;
  FontState& state = fontState();
  state.currentSubfamily = subfamily != nullptr ? *subfamily : state.current->subfamily;
  return true;
}

// A glyph without a bitmap is still reported, with its advances standing in for width and rows.
// FreeType's top counts upward from the baseline, hence the minus sign for a y that grows
// downward.
void drawOne(const PlacedGlyph& g, int pen, int stringWidth, FontRenderCallback* callback) {
  if (g.empty) return;
  const FT_Bitmap& bitmap = g.glyph->bitmap;
  callback->renderGlyph(g.width != 0 ? g.width : g.advance,
                        g.rows != 0 ? g.rows : g.verticalAdvance, bitmap.pitch, bitmap.buffer,
                        pen + g.left, -g.top, bitmap.pixel_mode == FT_PIXEL_MODE_MONO, g.left,
                        g.top, stringWidth, g.index);
}

}  // namespace
}  // namespace orvix::font

void ovFont_GetTextExtent(FontHandle font, const char16_t* text, int count, int* x, int* y,
                          int* width, int* height, int* direction, const FontSubfamily* subfamily,
                          char16_t preceding, char16_t following) {
  using namespace orvix::font;
  // Held to the end, since the placed glyphs point into the face caches. On any early return the
  // output arguments keep their old values.
  std::lock_guard<std::recursive_mutex> guard(fontLock());
  if (text == nullptr || count <= 0 || !prepare(font, subfamily)) return;
  const std::vector<ShapedChar> shaped = shapeText(text, count, preceding, following);
  std::vector<PlacedGlyph> placed;
  if (!placeGlyphs(shaped, false, &placed)) return;
  int pen = 0, minX = 0, maxX = 0;
  bool allRightToLeft = true;
  for (const PlacedGlyph& g : placed) {
    if (!g.empty) {
      // Starting from 0, the left edge moves only for a glyph that reaches left of the origin.
      // With left -1, used 6, move 7 and then left 0, used 5, the extent runs from -1 to 12 and
      // the width is 13. The last glyph's extra space is not counted.
      minX = std::min(minX, pen + g.left);
      maxX = std::max(maxX, pen + g.used);
    }
    pen += g.move;
    allRightToLeft = allRightToLeft && g.rightToLeft != 0;
  }
  if (x != nullptr) *x = minX;
  if (y != nullptr) *y = 0;
  if (width != nullptr) *width = maxX - minX;
  if (height != nullptr) *height = static_cast<int>(fontState().current->metrics.height >> 6);
  if (direction != nullptr) *direction = allRightToLeft ? 1 : 0;
}

void ovFont_DrawText(FontHandle font, const char16_t* text, int count, FontRenderCallback* callback,
                     const FontSubfamily* subfamily, char16_t preceding, char16_t following) {
  using namespace orvix::font;
  std::lock_guard<std::recursive_mutex> guard(fontLock());
  if (text == nullptr || count <= 0 || callback == nullptr || !prepare(font, subfamily)) return;
  const std::vector<ShapedChar> shaped = shapeText(text, count, preceding, following);
  std::vector<PlacedGlyph> placed;
  if (!placeGlyphs(shaped, true, &placed)) return;
  int stringWidth = 0;
  // Unlike the measured extent, this sum includes the kerning and extra space of the last glyph.
  for (const PlacedGlyph& g : placed) stringWidth += g.move;
  const uint32_t base = static_cast<uint32_t>(fontState().baseDirection);
  int pen = 0;
  size_t i = 0;
  while (i < placed.size()) {
    if (placed[i].rightToLeft == base) {
      drawOne(placed[i], pen, stringWidth, callback);
      pen += placed[i].move;
      ++i;
      continue;
    }
    // A run against the base direction is measured first, then placed from its right end. Moves of
    // 5, 6 and 4 from pen 10 give a right end of 25, and the glyphs land at 20, 14 and 10. The pen
    // then goes on from 25.
    size_t end = i;
    int runEnd = pen;
    while (end < placed.size() && placed[end].rightToLeft != base) runEnd += placed[end++].move;
    pen = runEnd;
    for (size_t k = i; k < end; ++k) {
      pen -= placed[k].move;
      drawOne(placed[k], pen, stringWidth, callback);
    }
    pen = runEnd;
    i = end;
  }
}
