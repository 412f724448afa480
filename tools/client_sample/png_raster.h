#pragma once
// A small rasteriser for the sample's interface pictures: an RGBA canvas,
// filled rectangles and one-pixel frames, written as PNG through libpng
// (8-bit RGBA, no time or text chunks, so the same canvas always gives the
// same bytes).
#include <cstdint>
#include <string>
#include <vector>

namespace orvix::sample {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

// "RRGGBB" or "RRGGBBAA" in hexadecimal; false for anything else.
bool ParseColour(const std::string& text, Rgba& colour);

class Canvas {
 public:
  Canvas(uint32_t width, uint32_t height);
  uint32_t width() const { return width_; }
  uint32_t height() const { return height_; }
  // Rectangles are cut to the canvas.
  void fill(int32_t x, int32_t y, int32_t width, int32_t height, Rgba colour);
  void frame(int32_t x, int32_t y, int32_t width, int32_t height, Rgba colour);
  Rgba at(uint32_t x, uint32_t y) const;
  const std::vector<uint8_t>& pixels() const { return pixels_; }

 private:
  uint32_t width_;
  uint32_t height_;
  std::vector<uint8_t> pixels_;  // rows top to bottom, RGBA
};

// The PNG bytes of the canvas; false when libpng fails.
bool EncodePng(const Canvas& canvas, std::vector<uint8_t>& out);

// A grey PNG of width × height samples, rows top to bottom, of 8 or 16
// bits (a 16-bit sample is written as the format stores it, high byte
// first); false for another depth, a sample count that is not width ×
// height, an 8-bit sample above 255 or when libpng fails.
bool EncodeGreyPng(uint32_t width, uint32_t height, int bitDepth,
                   const std::vector<uint16_t>& samples, std::vector<uint8_t>& out);

// The sample's drawings. "flat": the fill with a one-pixel border. "button":
// four states of width × height stacked top to bottom (normal; hover, the
// fill lightened by 32; pressed, darkened by 32; disabled, the fill's grey),
// each framed by the border. False for an unknown kind or a size outside
// 1 to 1024 (a button's four states at most 4096 rows).
bool DrawSamplePicture(const std::string& kind, uint32_t width, uint32_t height, Rgba fill,
                       Rgba border, Canvas& canvas);

// The colour of each button state.
Rgba ButtonStateColour(Rgba fill, int state);

}  // namespace orvix::sample
