// Seeds of the image decoder targets: images of every kind the codecs read,
// written by the tests' own image writers.
#include <png.h>

#include <filesystem>

#include "orvix/basic/image_fixtures.h"
#include "orvix/basic/library_fixtures.h"
#include "seed_output.h"
#include "support/pack_fixtures.h"

namespace orvix::seeds {

namespace {
using orvix::test::Bytes;
using namespace orvix::test;

void seed(const std::string& target, const std::string& name, const Bytes& bytes) {
  WriteSeed(target, name, bytes);
}
}  // namespace

void ImageSeeds() {
  const Bytes rgb = noiseBytes(6 * 5 * 3, 21), rgba = noiseBytes(6 * 5 * 4, 22);
  seed("fuzz_bmp", "bottom_up", WriteBmp(rgb, 6, 5));
  seed("fuzz_bmp", "top_down", WriteBmp(rgb, 6, 5, {false, true}));
  seed("fuzz_bmp", "short_header", WriteBmp(rgb, 6, 5, {true}));
  seed("fuzz_dds", "dxt1", WriteDds(8, 4, kDdsDXT1, noiseBytes(16, 23)));
  seed("fuzz_dds", "dxt3", WriteDds(4, 4, kDdsDXT3, noiseBytes(16, 24)));
  seed("fuzz_dds", "dxt5", WriteDds(4, 8, kDdsDXT5, noiseBytes(32, 25)));
  seed("fuzz_dds", "argb", WriteDds(6, 5, kDdsARGB8, rgba));
  seed("fuzz_dds", "r5g6b5", WriteDds(3, 2, kDdsR5G6B5, noiseBytes(12, 26)));
  // Sides that are not multiples of 4: the level holds the edge blocks too.
  seed("fuzz_dds", "dxt1_edges", WriteDds(6, 6, kDdsDXT1, noiseBytes(4 * 8, 29)));
  seed("fuzz_dds", "dxt5_edges", WriteDds(5, 3, kDdsDXT5, noiseBytes(2 * 16, 30)));
  const Bytes palette = noiseBytes(12, 27);
  GifFrame frame;
  frame.width = 6;
  frame.height = 5;
  frame.indices = noiseBytes(30, 28);
  for (auto& v : frame.indices) v &= 3;
  GifFrame control = frame;
  control.control = true;
  control.transparent = 1;
  control.interlaced = true;
  control.delay = 7;
  control.disposal = 2;
  seed("fuzz_gif", "frames", WriteGif("89a", 8, 8, palette, 0, {frame, control}));
  seed("fuzz_gif", "old", WriteGif("87a", 6, 5, palette, 0, {frame}, false));
  seed("fuzz_tga", "true_colour", WriteTga(rgba, 6, 5));
  seed("fuzz_tga", "run_length", WriteTga(rgba, 6, 5, {10, 24, true}));
  seed("fuzz_tga", "grey", WriteTga(rgba, 6, 5, {3, 8}));
  seed("fuzz_image_any", "bmp", WriteBmp(rgb, 6, 5));
  seed("fuzz_image_any", "gif", WriteGif("89a", 8, 8, palette, 0, {frame}));
  seed("fuzz_image_any", "tga", WriteTga(rgba, 6, 5, {10, 32}));
  // D3DX image files: one of each kind, and a run-length grey file taller
  // than a device takes.
  seed("fuzz_d3dx_images", "png", WritePng(6, 5, PNG_COLOR_TYPE_RGB_ALPHA, 8, rgba));
  seed("fuzz_d3dx_images", "bmp", WriteBmp(rgb, 6, 5));
  seed("fuzz_d3dx_images", "tga_grey_run_length", WriteTga(rgba, 6, 5, {11, 8}));
  seed("fuzz_d3dx_images", "dds_dxt5", WriteDds(4, 8, kDdsDXT5, noiseBytes(32, 25)));
  seed("fuzz_d3dx_images", "tga_taller_than_a_device",
       WriteTga(Bytes(2 * 4608 * 4, 0x40), 2, 4608, {11, 8}));
  seed("fuzz_png", "rgba", WritePng(6, 5, PNG_COLOR_TYPE_RGB_ALPHA, 8, rgba));
  seed("fuzz_png", "palette",
       WritePng(6, 5, PNG_COLOR_TYPE_PALETTE, 8, frame.indices, palette, {7}));
  seed("fuzz_png", "grey16", WritePng(3, 5, PNG_COLOR_TYPE_GRAY, 16, rgb));
  seed("fuzz_jpeg", "rgb", WriteJpeg(6, 5, 3, rgb));
  // The height field's target takes its format from the first byte (0 PNG,
  // 1 TGA, 2 BMP, 3 DDS): fields of the smallest size a side, in 8 and 16
  // bits, and sides it refuses.
  auto field = [&](uint8_t kind, const Bytes& image) {
    Bytes bytes{kind};
    bytes.insert(bytes.end(), image.begin(), image.end());
    return bytes;
  };
  const Bytes grey33 = noiseBytes(33 * 33, 31), wide33 = noiseBytes(33 * 33 * 2, 32);
  seed("fuzz_height_field", "png_grey8",
       field(0, WritePng(33, 33, PNG_COLOR_TYPE_GRAY, 8, grey33)));
  seed("fuzz_height_field", "png_grey16",
       field(0, WritePng(33, 33, PNG_COLOR_TYPE_GRAY, 16, wide33)));
  seed("fuzz_height_field", "tga_grey",
       field(1, WriteTga(noiseBytes(33 * 33 * 4, 33), 33, 33, {3, 8})));
  seed("fuzz_height_field", "bmp_colour", field(2, WriteBmp(noiseBytes(33 * 33 * 3, 34), 33, 33)));
  seed("fuzz_height_field", "png_not_square",
       field(0, WritePng(65, 33, PNG_COLOR_TYPE_GRAY, 8, noiseBytes(65 * 33, 35))));
  seed("fuzz_height_field", "png_even_side",
       field(0, WritePng(32, 32, PNG_COLOR_TYPE_GRAY, 8, noiseBytes(32 * 32, 36))));
  seed("fuzz_jpeg", "grey", WriteJpeg(6, 5, 1, Bytes(rgb.begin(), rgb.begin() + 30)));
  const std::filesystem::path tiff = SeedRoot() / "seed.tif";
  seed("fuzz_tiff", "little", WriteTiff(6, 5, rgba, "l", tiff.string()));
  seed("fuzz_tiff", "big", WriteTiff(6, 5, rgba, "b", tiff.string()));
  std::filesystem::remove(tiff);
}

}  // namespace orvix::seeds
