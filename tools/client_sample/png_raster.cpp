/*
 * Paints rectangles into an RGBA byte buffer and turns pixel data into PNG bytes held in memory.
 * DrawSamplePicture replaces the caller's canvas and paints it through fill and frame. EncodePng
 * hands libpng pointers straight into a canvas's rows, while EncodeGreyPng first packs its samples
 * into a byte buffer of its own. Both end in encodeRows, which owns the libpng structs and handles
 * its error jump.
 */
#include "png_raster.h"

#include <png.h>

#include <algorithm>

namespace orvix::sample {

namespace {

// Reads two characters from at without a length check, so the caller must have checked the size.
// value is written only once both digits have passed.
bool hexByte(const std::string& text, size_t at, uint8_t& value) {
  int result = 0;
  for (size_t i = at; i < at + 2; ++i) {
    const char c = text[i];
    int digit = 0;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return false;
    // "3F" gives 3, then 3 * 16 + 15 = 63.
    result = result * 16 + digit;
  }
  value = static_cast<uint8_t>(result);
  return true;
}

// The sum is an int, so it is clamped before it can wrap: 240 + 32 gives 255 and 10 - 32 gives 0.
uint8_t shifted(uint8_t value, int by) {
  return static_cast<uint8_t>(std::clamp(value + by, 0, 255));
}

// libpng may call this many times for one image; each piece goes onto the end of the vector
// registered in encodeRows.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Given to libpng because a null flush function would select its default, which expects a FILE
// pointer.
void flushNothing(png_structp) {}

}  // namespace

bool ParseColour(const std::string& text, Rgba& colour) {
  if (text.size() != 6 && text.size() != 8) return false;
  // Parsing into a local leaves colour untouched on failure, and six digits keep the default alpha
  // of 255.
  Rgba parsed;
  if (!hexByte(text, 0, parsed.r) || !hexByte(text, 2, parsed.g) || !hexByte(text, 4, parsed.b))
    return false;
  if (text.size() == 8 && !hexByte(text, 6, parsed.a)) return false;
  colour = parsed;
  return true;
}

Canvas::Canvas(uint32_t width, uint32_t height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 4, 0) {}

void Canvas::fill(int32_t x, int32_t y, int32_t width, int32_t height, Rgba colour) {
  // The edges are 64-bit so that x + width cannot overflow. With x = -3 and width = 5, columns 0
  // and 1 are painted; a zero or negative size paints nothing.
  const int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
  const int64_t right = std::min<int64_t>(int64_t{x} + width, width_);
  const int64_t bottom = std::min<int64_t>(int64_t{y} + height, height_);
  for (int64_t row = top; row < bottom; ++row)
    for (int64_t column = left; column < right; ++column) {
      uint8_t* pixel = &pixels_[(static_cast<size_t>(row) * width_ + column) * 4];
      pixel[0] = colour.r, pixel[1] = colour.g, pixel[2] = colour.b, pixel[3] = colour.a;
    }
}

void Canvas::frame(int32_t x, int32_t y, int32_t width, int32_t height, Rgba colour) {
  // Without this check a zero width would still paint a column, since the side strips are always
  // one pixel wide.
  if (width <= 0 || height <= 0) return;
  fill(x, y, width, 1, colour);
  fill(x, y + height - 1, width, 1, colour);
  fill(x, y, 1, height, colour);
  fill(x + width - 1, y, 1, height, colour);
}

Rgba Canvas::at(uint32_t x, uint32_t y) const {
  if (x >= width_ || y >= height_) return Rgba{0, 0, 0, 0};
  const uint8_t* pixel = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return Rgba{pixel[0], pixel[1], pixel[2], pixel[3]};
}

namespace {

// Writes rows of bytes of the given colour type and depth.
bool encodeRows(uint32_t width, uint32_t height, int bitDepth, int colourType,
                const std::vector<png_const_bytep>& rows, std::vector<uint8_t>& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // libpng reports errors by jumping back here, so the structs are freed and the partial output is
  // dropped.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    out.clear();
    return false;
  }
  png_set_write_fn(png, &out, appendBytes, flushNothing);
  png_set_IHDR(png, info, width, height, bitDepth, colourType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(rows.data()));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool EncodePng(const Canvas& canvas, std::vector<uint8_t>& out) {
  out.clear();
  if (canvas.width() == 0 || canvas.height() == 0) return false;
  std::vector<png_const_bytep> rows(canvas.height());
  // The rows point into the canvas itself, which must stay unchanged until encodeRows returns.
  for (uint32_t y = 0; y < canvas.height(); ++y)
    rows[y] = canvas.pixels().data() + static_cast<size_t>(y) * canvas.width() * 4;
  return encodeRows(canvas.width(), canvas.height(), 8, PNG_COLOR_TYPE_RGB_ALPHA, rows, out);
}

bool EncodeGreyPng(uint32_t width, uint32_t height, int bitDepth,
                   const std::vector<uint16_t>& samples, std::vector<uint8_t>& out) {
  out.clear();
  // The sample count must match because the row pointers below are computed from width and height
  // alone.
  if (width == 0 || height == 0 || (bitDepth != 8 && bitDepth != 16) ||
      samples.size() != static_cast<size_t>(width) * height)
    return false;
  const size_t bytesPerSample = bitDepth / 8;
  std::vector<uint8_t> bytes;
  bytes.reserve(samples.size() * bytesPerSample);
  for (uint16_t sample : samples) {
    if (bitDepth == 8) {
      if (sample > 255) return false;
      bytes.push_back(static_cast<uint8_t>(sample));
    } else {
      bytes.push_back(static_cast<uint8_t>(sample >> 8));
      bytes.push_back(static_cast<uint8_t>(sample & 0xFF));
    }
  }
  std::vector<png_const_bytep> rows(height);
  for (uint32_t y = 0; y < height; ++y)
    rows[y] = bytes.data() + static_cast<size_t>(y) * width * bytesPerSample;
  return encodeRows(width, height, bitDepth, PNG_COLOR_TYPE_GRAY, rows, out);
}

// Alpha is kept in every state; 0 and any unlisted state return the fill unchanged.
Rgba ButtonStateColour(Rgba fill, int state) {
  switch (state) {
    case 1: return Rgba{shifted(fill.r, 32), shifted(fill.g, 32), shifted(fill.b, 32), fill.a};
    case 2: return Rgba{shifted(fill.r, -32), shifted(fill.g, -32), shifted(fill.b, -32), fill.a};
    case 3: {
      const auto grey = static_cast<uint8_t>((fill.r + fill.g + fill.b) / 3);
      return Rgba{grey, grey, grey, fill.a};
    }
    default: return fill;
  }
}

bool DrawSamplePicture(const std::string& kind, uint32_t width, uint32_t height, Rgba fill,
                       Rgba border, Canvas& canvas) {
  // Checked before the canvas is replaced, so a refused size leaves it as it was; the limit also
  // keeps height * 4 and the signed casts in range.
  if (width == 0 || height == 0 || width > 1024 || height > 1024) return false;
  const auto w = static_cast<int32_t>(width), h = static_cast<int32_t>(height);
  if (kind == "flat") {
    canvas = Canvas(width, height);
    canvas.fill(0, 0, w, h, fill);
    canvas.frame(0, 0, w, h, border);
    return true;
  }
  if (kind == "button") {
    canvas = Canvas(width, height * 4);
    for (int state = 0; state < 4; ++state) {
      // With a height of 20, state 2 starts at row 40.
      canvas.fill(0, state * h, w, h, ButtonStateColour(fill, state));
      canvas.frame(0, state * h, w, h, border);
    }
    return true;
  }
  return false;
}

}  // namespace orvix::sample
