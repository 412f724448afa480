#pragma once
// One requested character as the font system draws it, kept so that it can
// be offered to one atlas page after another: shaping and fetching the
// glyph happen once per request, not once per page tried.
#include <cstdint>
#include <vector>

#include "orvix/engine/font/ov_font.h"

namespace orvix::font {

struct GlyphRequest;

class GlyphDrawing {
 public:
  // Pass 0 is the font's own drawing (with its effect); pass 1 the plain
  // glyph that outlined fonts keep in a second channel.
  static constexpr int kPasses = 2;

  explicit GlyphDrawing(const GlyphRequest* request);

  // Whether the request's font is outlined, as its pages' format says.
  bool outlined() const { return outlined_; }
  // Gives the callback the pass's glyphs as the font system drew them,
  // drawing the pass on its first use.
  void replay(int pass, FontRenderCallback* callback);

 private:
  // One renderGlyph call, its bitmap copied.
  struct Call {
    int width = 0, rows = 0, pitch = 0;
    bool hasBuffer = false;
    std::vector<uint8_t> bytes;
    int x = 0, y = 0;
    bool mono = false;
    int left = 0, top = 0, stringWidth = 0;
    uint32_t glyphIndex = 0;
  };
  class Recorder : public FontRenderCallback {
   public:
    void renderGlyph(int width, int rows, int pitch, const uint8_t* buffer, int x, int y, bool mono,
                     int left, int top, int stringWidth, uint32_t glyphIndex) override;
    std::vector<Call> calls;
  };
  void draw(int pass);

  const GlyphRequest* request_;
  bool outlined_ = false;
  bool drawn_[kPasses] = {false, false};
  Recorder passes_[kPasses];
};

}  // namespace orvix::font
