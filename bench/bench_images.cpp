// Image decoding against plain references in the same run: a 1024 x 1024
// RGBA PNG through an image's stream decode against libpng's simplified
// reader on the same bytes (target ratio at most 1.2), and 1024 x 1024 DXT1
// and DXT5 DDS files through the DDS codec against a plain block decoder
// loop written here (target at most 1.5).
#include <benchmark/benchmark.h>
#include <png.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "orvix/basic/base_image.h"
#include "orvix/basic/library_fixtures.h"
#include "orvix/basic/q5_image.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/logger.h"
#include "quiet_log.h"
#include "timing_reporter.h"

namespace {

using orvix::test::Bytes;
// Builds test pictures in memory, then times two decoders on the same bytes: the engine's own
// image class and a reference. The PNG and DDS builders keep their files in function statics, so a
// codec and its reference get identical input and building it stays out of the timed loops. DDS
// input is random blocks rather than a compressed picture. main sets up the kernel and image
// classes, runs the benchmarks and then prints one ratio per format. The side length must stay a
// multiple of 4 because the block loops divide it by 4.
constexpr uint32_t kSize = 1024;

Bytes Picture() {
  // A photo-like mix of gradients and noise, so the file is neither trivial
  // nor incompressible.
  Bytes rgba(size_t{kSize} * kSize * 4);
  uint32_t noise = 12345;
  for (uint32_t y = 0; y < kSize; ++y)
    for (uint32_t x = 0; x < kSize; ++x) {
      // Unsigned arithmetic wraps, so the fixed seed gives the same picture in each run.
      noise = noise * 1103515245u + 12345u;
      uint8_t* p = &rgba[(size_t{y} * kSize + x) * 4];
      // The sum can pass 255 and wraps in the cast: x = 1023 gives 255, and with noise 15 the 270
      // is stored as 14.
      p[0] = static_cast<uint8_t>(x / 4 + (noise >> 28));
      p[1] = static_cast<uint8_t>(y / 4 + (noise >> 29));
      p[2] = static_cast<uint8_t>((x + y) / 8);
      p[3] = static_cast<uint8_t>(255 - (noise >> 30));
    }
  return rgba;
}

const Bytes& PngFile() {
  static const Bytes file =
      orvix::test::WritePng(kSize, kSize, PNG_COLOR_TYPE_RGB_ALPHA, 8, Picture());
  return file;
}

// Both files are built on the first call from one noise sequence. Each DXT1 block is the first 8
// bytes of the matching 16-byte DXT5 block, so 65536 blocks give 524288 and 1048576 bytes of data.
const Bytes& DdsFile(bool dxt5) {
  static const std::array<Bytes, 2> files = [] {
    Bytes blocks1, blocks5;
    uint32_t noise = 777;
    for (uint32_t i = 0; i < kSize / 4 * (kSize / 4); ++i) {
      Bytes block(16);
      // The top byte is taken because the low bits of such a generator repeat after short periods.
      for (auto& b : block) b = static_cast<uint8_t>((noise = noise * 1103515245u + 12345u) >> 24);
      blocks1.insert(blocks1.end(), block.begin(), block.begin() + 8);
      blocks5.insert(blocks5.end(), block.begin(), block.end());
    }
    return std::array<Bytes, 2>{
        orvix::test::WriteDds(kSize, kSize, orvix::test::kDdsDXT1, blocks1),
        orvix::test::WriteDds(kSize, kSize, orvix::test::kDdsDXT5, blocks5)};
  }();
  return files[dxt5 ? 1 : 0];
}

// The file is copied before the loop, but the image and the stream are made anew in each pass, so
// their construction and destruction count in the time.
void BM_PngImageInit(benchmark::State& state) {
  Bytes file = PngFile();
  for (auto _ : state) {
    orvix::basic::BaseImage image;
    orvix::kernel::IRWopsMem source(file.data(), static_cast<uint32_t>(file.size()));
    if (!image.Init(&source, orvix::basic::IMAGE_PNG)) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(image.getData());
  }
}
BENCHMARK(BM_PngImageInit)->Unit(benchmark::kMillisecond);

void BM_PngSimplified(benchmark::State& state) {
  const Bytes& file = PngFile();
  std::vector<uint8_t> pixels(size_t{kSize} * kSize * 4);
  for (auto _ : state) {
    // libpng wants the structure zeroed and its version set before reading begins; the output
    // format is chosen between the two read calls.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_memory(&image, file.data(), file.size());
    image.format = PNG_FORMAT_RGBA;
    png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_PngSimplified)->Unit(benchmark::kMillisecond);

void DecodeDds(benchmark::State& state, bool dxt5) {
  Bytes file = DdsFile(dxt5);
  for (auto _ : state) {
    orvix::basic::BaseImage image;
    orvix::kernel::IRWopsMem source(file.data(), static_cast<uint32_t>(file.size()));
    if (!image.Init(&source, orvix::basic::IMAGE_DDS)) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(image.getData());
  }
}
void BM_Dxt1Codec(benchmark::State& state) { DecodeDds(state, false); }
void BM_Dxt5Codec(benchmark::State& state) { DecodeDds(state, true); }
BENCHMARK(BM_Dxt1Codec)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dxt5Codec)->Unit(benchmark::kMillisecond);

// The plain reference: a direct loop over the blocks into 32-bit pixels.
void ReferenceDecode(const uint8_t* blocks, uint32_t* out, bool dxt5) {
  for (uint32_t by = 0; by < kSize / 4; ++by)
    for (uint32_t bx = 0; bx < kSize / 4; ++bx) {
      const uint8_t* b = blocks;
      blocks += dxt5 ? 16 : 8;
      uint32_t alphas[8] = {};
      uint64_t alphaBits = 0;
      if (dxt5) {
        alphas[0] = b[0];
        alphas[1] = b[1];
        // Six steps between the two end values, with 3 added to round to nearest: for 255 and 0,
        // entry 2 is 1533 / 7 = 219 and entry 7 is 258 / 7 = 36.
        for (uint32_t i = 1; i <= 6; ++i) alphas[i + 1] = ((7 - i) * b[0] + i * b[1] + 3) / 7;
        // Going from the highest byte down leaves b[2] in the lowest bits, so pixel i finds its
        // 3-bit index at bit 3 * i.
        for (int i = 5; i >= 0; --i) alphaBits = alphaBits << 8 | b[2 + i];
        // Past the alpha half, the colour code below serves both formats.
        b += 8;
      }
      const uint32_t c0 = b[0] | b[1] << 8, c1 = b[2] | b[3] << 8;
      uint32_t e[2][3] = {{(c0 >> 8) & 0xF8, (c0 >> 3) & 0xFC, (c0 << 3) & 0xF8},
                          {(c1 >> 8) & 0xF8, (c1 >> 3) & 0xFC, (c1 << 3) & 0xF8}};
      uint32_t palette[4];
      for (int k = 0; k < 2; ++k) palette[k] = 0xFF000000 | e[k][0] << 16 | e[k][1] << 8 | e[k][2];
      uint32_t m2 = 0, m3 = 0;
      for (int c = 0; c < 3; ++c) {
        m2 |= ((2 * e[0][c] + e[1][c] + 1) / 3) << (16 - 8 * c);
        m3 |= ((e[0][c] + 2 * e[1][c] + 1) / 3) << (16 - 8 * c);
      }
      palette[2] = 0xFF000000 | m2;
      palette[3] = 0xFF000000 | m3;
      // The cast keeps the top byte from being shifted into the sign bit of an int.
      const uint32_t indices = b[4] | b[5] << 8 | b[6] << 16 | uint32_t(b[7]) << 24;
      for (int i = 0; i < 16; ++i) {
        uint32_t v = palette[(indices >> (2 * i)) & 3];
        if (dxt5) v = (v & 0xFFFFFF) | alphas[(alphaBits >> (3 * i)) & 7] << 24;
        // Block row 1, block column 2, pixel 6 lands in row 5, column 10, which is index 5130.
        out[(by * 4 + i / 4) * kSize + bx * 4 + i % 4] = v;
      }
    }
}

void ReferenceDds(benchmark::State& state, bool dxt5) {
  const Bytes& file = DdsFile(dxt5);
  std::vector<uint32_t> pixels(size_t{kSize} * kSize);
  for (auto _ : state) {
    // The magic and header of a DDS file take 4 + 124 bytes; the blocks follow.
    ReferenceDecode(file.data() + 128, pixels.data(), dxt5);
    benchmark::DoNotOptimize(pixels.data());
  }
}
void BM_Dxt1Reference(benchmark::State& state) { ReferenceDds(state, false); }
void BM_Dxt5Reference(benchmark::State& state) { ReferenceDds(state, true); }
BENCHMARK(BM_Dxt1Reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dxt5Reference)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  orvix::bench::KeepKernelLogPrivate();
  q5Kernel_GetKernelServer()->Initialize();
  orvix::basic::RegisterImageClasses();
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio("PNG (target <= 1.2)", "BM_PngImageInit", "BM_PngSimplified");
  reporter.printRatio("DXT1 (target <= 1.5)", "BM_Dxt1Codec", "BM_Dxt1Reference");
  reporter.printRatio("DXT5 (target <= 1.5)", "BM_Dxt5Codec", "BM_Dxt5Reference");
  benchmark::Shutdown();
  return 0;
}
