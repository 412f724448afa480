/*
 * Turns raw pixel rows into complete PNG, JPEG and TIFF files held in byte vectors, so that a test
 * can compare known input with what a decoder returns. The PNG and JPEG writers work in memory,
 * while the TIFF writer goes through a file at the path it is given and reads that back. The
 * functions share no state. Their pixel vector must hold height full rows without padding between
 * them, because row pointers are computed straight into it.
 */
#pragma once
// PNG, JPEG and TIFF fixtures made by the libraries' own encoders.
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "image_fixtures.h"

namespace orvix::test {

// data: rows of the given colour type and depth, packed as PNG stores them.
inline Bytes WritePng(uint32_t width, uint32_t height, int colourType, int depth, const Bytes& data,
                      const Bytes& palette = {}, const Bytes& trns = {}, bool interlaced = false) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng delivers the file in pieces, and each is appended to out through the io pointer. The
  // null argument after the callback is the flush function, which a vector does not need.
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep d, size_t n) {
        auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
        o->insert(o->end(), d, d + n);
      },
      nullptr);
  png_set_IHDR(png, info, width, height, depth, colourType,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!palette.empty())
    png_set_PLTE(png, info, reinterpret_cast<png_const_colorp>(palette.data()),
                 static_cast<int>(palette.size() / 3));
  if (!trns.empty()) {
    // For a palette, trns holds one alpha per entry from index 0; entries past its end stay
    // opaque. For other types it names the single transparent colour.
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
      png_set_tRNS(png, info, trns.data(), static_cast<int>(trns.size()), nullptr);
    } else {
      png_color_16 colour{};
      colour.gray = colour.red = trns[0];
      // The remainder lets a one-byte grey key serve here too: with size 1, both indices become 0.
      // With {1, 2, 3} they pick 2 and 3.
      colour.green = trns[1 % trns.size()];
      colour.blue = trns[2 % trns.size()];
      png_set_tRNS(png, info, nullptr, 0, &colour);
    }
  }
  png_write_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  std::vector<png_bytep> rows;
  for (uint32_t y = 0; y < height; ++y)
    rows.push_back(const_cast<png_bytep>(data.data() + y * rowBytes));
  // Takes all row pointers at once because an Adam7 file passes over the rows several times.
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

inline Bytes WriteJpeg(uint32_t width, uint32_t height, int components, const Bytes& pixels,
                       int quality = 95) {
  jpeg_compress_struct c{};
  jpeg_error_mgr error{};
  c.err = jpeg_std_error(&error);
  jpeg_create_compress(&c);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = width;
  c.image_height = height;
  c.input_components = components;
  c.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  jpeg_start_compress(&c, TRUE);
  for (uint32_t y = 0; y < height; ++y) {
    JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + y * width * components);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  // The destroy call leaves the memory destination's buffer to the caller, so it is copied first
  // and then freed.
  Bytes out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

// An RGBA TIFF in the given byte order ("l" little, "b" big), through a
// temporary file.
inline Bytes WriteTiff(uint32_t width, uint32_t height, const Bytes& rgba, const char* order,
                       const std::string& path) {
  const std::string mode = std::string("w") + order;
  TIFF* tiff = TIFFOpen(path.c_str(), mode.c_str());
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  uint16_t extra = EXTRASAMPLE_UNASSALPHA;
  TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &extra);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, height);
  for (uint32_t y = 0; y < height; ++y)
    TIFFWriteScanline(tiff, const_cast<uint8_t*>(rgba.data() + y * width * 4), y, 0);
  // Closing writes the directory, so the file is complete only after this and can then be read
  // back.
  TIFFClose(tiff);
  FILE* file = std::fopen(path.c_str(), "rb");
  Bytes out;
  int c;
  while ((c = std::fgetc(file)) != EOF) out.push_back(static_cast<uint8_t>(c));
  std::fclose(file);
  return out;
}

}  // namespace orvix::test
