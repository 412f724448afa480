#pragma once
// A PNG screenshot read back as 0xRRGGBB pixels: the test of scripts/run
// checks its pictures with it, and the screen probe compares the screen
// with one.
#include <png.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orvix::test {

struct PngPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;

  // False when the file is not a PNG picture that can be read.
  bool load(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
      png_image_free(&image);
      return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
  }
  // 0xRRGGBB at a point; 0xFFFFFFFF outside the picture.
  uint32_t at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFFu;
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
  }
};

}  // namespace orvix::test
