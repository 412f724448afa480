// The render callbacks that put glyph bitmaps on atlas pages: one cell per
// glyph in the first row with room, 1-bit bitmaps expanded to bytes, and
// for outlined fonts the outlined and the plain glyph in one two-byte cell.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "orvix/engine/font/text_map.h"
#include "orvix/glrender/texture.h"

namespace orvix::font {

namespace {

// Row r of a bitmap as one byte per pixel, width pixels; the source row
// advances by |pitch| and never reads past it.
void expandRow(const uint8_t* buffer, int pitch, bool mono, int r, int width, uint8_t* out) {
  const int stride = std::abs(pitch);
  const uint8_t* source = buffer + static_cast<size_t>(r) * stride;
  if (mono) {
    for (int c = 0; c < width; ++c) {
      const int byte = c >> 3;
      out[c] = byte < stride && (source[byte] & (0x80 >> (c & 7))) ? 255 : 0;
    }
  } else {
    const int copied = std::min(width, stride);
    std::memcpy(out, source, static_cast<size_t>(copied));
    std::memset(out + copied, 0, static_cast<size_t>(width - copied));
  }
}

}  // namespace

FontTextureCallback::FontTextureCallback(orvix::glrender::ITexture* texture, TextMap* page,
                                         const GlyphRequest* request)
    : texture_(texture), page_(page), character_(request->character) {}

FontTextureCallback::~FontTextureCallback() = default;

void FontTextureCallback::finish(const float rect[4]) {
  for (int i = 0; i < 4; ++i) rect_[i] = rect[i];
  done_ = true;
}

bool FontTextureCallback::claimRow(int cellWidth, int* row, int* x) {
  if (cellWidth < 0 || cellWidth > kPageSize || page_->rowCount() == 0) {
    neverFits_ = true;
    return false;
  }
  return page_->findRow(cellWidth, row, x);
}

void FontTextureCallback::renderGlyph(int width, int rows, int pitch, const uint8_t* buffer, int,
                                      int, bool mono, int, int, int, uint32_t glyphIndex) {
  called_ = true;
  if (done_) return;
  glyphIndex_ = glyphIndex;
  const uint8_t monoFlag = mono ? 1 : 0;
  if (const AtlasEntry* entry = page_->findEntry(glyphIndex, monoFlag)) {
    finish(entry->rect);
    return;
  }
  const int stride = std::abs(pitch);
  const int cellWidth = mono ? stride * 8 : (stride + 3) & ~3;
  int row = 0, x = 0;
  if (!claimRow(cellWidth, &row, &x)) return;
  const int y = page_->rowY(row);
  // A glyph taller than its row is cut to the row.
  const int placedRows = page_->rowsAvailable(row, rows);
  if (buffer != nullptr && placedRows > 0 && cellWidth > 0) {
    std::vector<uint8_t> pixels(static_cast<size_t>(cellWidth) * placedRows);
    for (int r = 0; r < placedRows; ++r)
      expandRow(buffer, pitch, mono, r, cellWidth, &pixels[static_cast<size_t>(r) * cellWidth]);
    if (texture_)
      texture_->UpdateTexImage(pixels.data(), x, y, 0, cellWidth, placedRows, 0, kFormatAlpha8);
  }
  float rect[4] = {static_cast<float>(x) / kPageSize, static_cast<float>(y) / kPageSize,
                   static_cast<float>(x + width) / kPageSize,
                   static_cast<float>(y + placedRows) / kPageSize};
  if (pitch < 0) std::swap(rect[1], rect[3]);
  AtlasEntry entry;
  entry.mono = monoFlag;
  entry.character = character_;
  entry.glyphIndex = glyphIndex;
  std::copy(rect, rect + 4, entry.rect);
  entry.x = static_cast<int16_t>(x);
  entry.cellWidth = static_cast<int16_t>(cellWidth);
  page_->append(row, entry);
  finish(rect);
}

FontTextureCallbackEx::FontTextureCallbackEx(orvix::glrender::ITexture* texture, TextMap* page,
                                             const GlyphRequest* request)
    : FontTextureCallback(texture, page, request) {}

FontTextureCallbackEx::~FontTextureCallbackEx() = default;

void FontTextureCallbackEx::renderGlyph(int width, int rows, int pitch, const uint8_t* buffer,
                                        int x, int y, bool mono, int left, int top, int stringWidth,
                                        uint32_t glyphIndex) {
  if (done_) return;
  called_ = true;
  glyphIndex_ = glyphIndex;
  if (buffer == nullptr || rows <= 0 || width <= 0) {
    FontTextureCallback::renderGlyph(width, rows, pitch, nullptr, x, y, mono, left, top,
                                     stringWidth, glyphIndex);
    return;
  }
  if (pass_ == 0) {
    if (const AtlasEntry* entry = page_->findEntry(glyphIndex, mono ? 1 : 0)) {
      finish(entry->rect);
      return;
    }
  }
  Pass& pass = passes_[pass_];
  pass.width = width;
  pass.rows = rows;
  pass.left = left;
  pass.top = top;
  pass.pixels.assign(static_cast<size_t>(width) * rows, 0);
  for (int r = 0; r < rows; ++r)
    expandRow(buffer, pitch, mono, r, width, &pass.pixels[static_cast<size_t>(r) * width]);
  if (pass_ + 1 < passCount_) {
    ++pass_;
    return;
  }
  combine();
}

void FontTextureCallbackEx::combine() {
  int boxLeft = passes_[0].left, boxRight = passes_[0].left + passes_[0].width;
  int boxTop = passes_[0].top, boxBottom = passes_[0].top - passes_[0].rows;
  for (int p = 1; p < passCount_; ++p) {
    boxLeft = std::min(boxLeft, passes_[p].left);
    boxRight = std::max(boxRight, passes_[p].left + passes_[p].width);
    boxTop = std::max(boxTop, passes_[p].top);
    boxBottom = std::min(boxBottom, passes_[p].top - passes_[p].rows);
  }
  const int cellHeight = boxTop - boxBottom;
  const int cellWidth = (boxRight - boxLeft + 3) & ~3;
  int row = 0, x = 0;
  if (!claimRow(cellWidth, &row, &x)) return;
  const int y = page_->rowY(row);
  const int placedRows = page_->rowsAvailable(row, cellHeight);
  const int texel = page_->bytesPerTexel();
  std::vector<uint8_t> image(static_cast<size_t>(cellWidth) * placedRows * texel, 0);
  for (int p = 0; p < passCount_ && p < texel; ++p) {
    const Pass& pass = passes_[p];
    const int offsetX = pass.left - boxLeft;
    const int offsetY = boxTop - pass.top;
    for (int r = 0; r < pass.rows && offsetY + r < placedRows; ++r)
      for (int c = 0; c < pass.width; ++c)
        image[(static_cast<size_t>(offsetY + r) * cellWidth + offsetX + c) * texel + p] =
            pass.pixels[static_cast<size_t>(r) * pass.width + c];
  }
  if (texture_ && placedRows > 0 && cellWidth > 0)
    texture_->UpdateTexImage(image.data(), x, y, 0, cellWidth, placedRows, 0, page_->format());
  const int offsetX = passes_[0].left - boxLeft;
  const int offsetY = boxTop - passes_[0].top;
  const int shownRows = std::max(0, std::min(passes_[0].rows, placedRows - offsetY));
  float rect[4];
  rect[0] = static_cast<float>(x + offsetX) / kPageSize;
  rect[1] = static_cast<float>(y + offsetY) / kPageSize;
  rect[2] = rect[0] + static_cast<float>(passes_[0].width) / kPageSize;
  rect[3] = rect[1] + static_cast<float>(shownRows) / kPageSize;
  AtlasEntry entry;
  entry.character = character_;
  entry.glyphIndex = glyphIndex_;
  std::copy(rect, rect + 4, entry.rect);
  entry.x = static_cast<int16_t>(x);
  entry.cellWidth = static_cast<int16_t>(cellWidth);
  page_->append(row, entry);
  finish(rect);
}

}  // namespace orvix::font
