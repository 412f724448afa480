// Drawing a requested character once and replaying it to the page
// callbacks.
#include "orvix/engine/font/glyph_drawing.h"

#include <cstdlib>

#include "orvix/engine/font/text_map.h"

namespace orvix::font {

GlyphDrawing::GlyphDrawing(const GlyphRequest* request) : request_(request) {
  FontSubfamily sub;
  outlined_ = ovFont_GetFontSubfamily(request->font, &sub) && (sub.type & FONT_OUTLINE);
}

void GlyphDrawing::Recorder::renderGlyph(int width, int rows, int pitch, const uint8_t* buffer,
                                         int x, int y, bool mono, int left, int top,
                                         int stringWidth, uint32_t glyphIndex) {
  Call call;
  call.width = width;
  call.rows = rows;
  call.pitch = pitch;
  call.hasBuffer = buffer != nullptr;
  // The page callbacks read at most rows rows of |pitch| bytes.
  if (buffer != nullptr && rows > 0)
    call.bytes.assign(buffer, buffer + static_cast<size_t>(std::abs(pitch)) * rows);
  call.x = x;
  call.y = y;
  call.mono = mono;
  call.left = left;
  call.top = top;
  call.stringWidth = stringWidth;
  call.glyphIndex = glyphIndex;
  calls.push_back(std::move(call));
}

void GlyphDrawing::draw(int pass) {
  const char16_t character = request_->character;
  const FontSubfamily regular;
  ovFont_DrawText(request_->font, &character, 1, &passes_[pass], pass == 0 ? nullptr : &regular,
                  request_->preceding, request_->following);
  drawn_[pass] = true;
}

void GlyphDrawing::replay(int pass, FontRenderCallback* callback) {
  if (pass < 0 || pass >= kPasses) return;
  if (!drawn_[pass]) draw(pass);
  for (const Call& call : passes_[pass].calls) {
    // A buffer that held no bytes is still a buffer to the callbacks.
    static const uint8_t kNoBytes = 0;
    const uint8_t* buffer =
        !call.hasBuffer ? nullptr : (call.bytes.empty() ? &kNoBytes : call.bytes.data());
    callback->renderGlyph(call.width, call.rows, call.pitch, buffer, call.x, call.y, call.mono,
                          call.left, call.top, call.stringWidth, call.glyphIndex);
  }
}

}  // namespace orvix::font
