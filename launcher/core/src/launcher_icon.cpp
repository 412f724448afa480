// The launcher's icon as a PNG.
#include "launcher/core/launcher_icon.h"

#include <png.h>

#include <cmath>
#include <cstdio>

#include "platform/files.h"

namespace launcher::core {

std::vector<uint8_t> LauncherIconPixels() {
  std::vector<uint8_t> pixels(static_cast<size_t>(kIconSize) * kIconSize * 4);
  const double centre = (kIconSize - 1) / 2.0;
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      const double distance = std::hypot(x - centre, y - centre);
      const bool ring = distance > 18 && distance < 26;
      uint8_t* pixel = &pixels[(static_cast<size_t>(y) * kIconSize + x) * 4];
      pixel[0] = ring ? 255 : 30;
      pixel[1] = ring ? 138 : 60;
      pixel[2] = ring ? 21 : 140;
      pixel[3] = 255;
    }
  }
  return pixels;
}

bool WriteLauncherIcon(const std::string& path) {
  if (!platform::makeParentDirs(path.c_str())) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  bool written = false;
  if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
    const std::vector<uint8_t> pixels = LauncherIconPixels();
    png_init_io(png, file);
    png_set_IHDR(png, info, kIconSize, kIconSize, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < kIconSize; ++y)
      png_write_row(png, const_cast<png_bytep>(&pixels[static_cast<size_t>(y) * kIconSize * 4]));
    png_write_end(png, nullptr);
    written = true;
  }
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0 && written;
}

}  // namespace launcher::core
