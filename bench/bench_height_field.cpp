// The terrain's height field: loading a 1025 x 1025 16-bit grey PNG through
// the resource loader (the file read, the decode, the positions, the
// eight-fan normals and the box), against libpng's own decode of the same
// bytes from memory into 16-bit rows. Prints the time ratio (height field /
// libpng); the target is at most 3.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <vector>

#include "orvix/basic/library_fixtures.h"
#include "orvix/basic/q5_image.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/landscape/height_field.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "quiet_log.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"

namespace {

using orvix::engine::HeightField;
using orvix::test::Bytes;

// One more than 1024: the samples are the corners of 1024 x 1024 cells, which is why the load
// check expects a size of kSide - 1.
constexpr uint32_t kSide = 1025;

// Rolling hills with a little noise, as big-endian 16-bit samples.
Bytes hills() {
  // The braces make the product a size_t: 1025 * 1025 * 2 = 2101250 bytes.
  Bytes samples(size_t{kSide} * kSide * 2);
  uint32_t noise = 4321;
  for (uint32_t r = 0; r < kSide; ++r)
    for (uint32_t c = 0; c < kSide; ++c) {
      // Unsigned arithmetic wraps modulo 2^32, and the fixed seed gives the same picture on every
      // run.
      noise = noise * 1103515245u + 12345u;
      // The waves stay between 0.1 and 0.9 and the noise adds at most 255 / 65536, about 0.004.
      // The height is therefore never negative and the cap at 1.0 is not reached.
      const double h = 0.5 + 0.3 * std::sin(c * 0.013) * std::cos(r * 0.017) +
                       0.1 * std::sin((c + 2 * r) * 0.071) + (noise >> 24) / 65536.0;
      const auto v = static_cast<uint16_t>(std::lround(std::fmin(h, 1.0) * 65535));
      uint8_t* p = &samples[(size_t{r} * kSide + c) * 2];
      p[0] = static_cast<uint8_t>(v >> 8);
      p[1] = static_cast<uint8_t>(v & 0xFF);
    }
  return samples;
}

// The class must be registered under its name before the loader is asked for a "HeightField", and
// the picture must be in the folder by then. The same PNG bytes stay in memory for the libpng run.
struct FieldSetup {
  FieldSetup() {
    orvix::bench::KeepKernelLogPrivate();
    q5Kernel_GetKernelServer()->Initialize();
    orvix::basic::RegisterImageClasses();
    orvix::engine::registerWorldClasses();
    const auto entry =
        orvix::engine::engineClassEntry(orvix::engine::engineClassIndex("HeightField"));
    q5Kernel_RegisterObjectType("HeightField", entry.create, entry.destroy, entry.typeId);
    file = orvix::test::WritePng(kSide, kSide, PNG_COLOR_TYPE_GRAY, 16, hills());
    std::ofstream(folder.path() / "hills.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    q5Kernel_CreateDirectory("/bench");
    q5Kernel_MountVFS("/bench", orvix::kernel::VFS_TYPE_PHYSICS, folder.path().c_str());
    auto resource = orvix::kernel::ResLoader::instance().Load("HeightField", "/bench/", "hills.png",
                                                              true, 0, true);
    // The cast gives null for a failed load or another class; the benchmark then reports an error
    // instead of running.
    field = orvix::utils::AutoRef<HeightField>(dynamic_cast<HeightField*>(resource.get()));
  }
  orvix::test::TempDir folder;
  Bytes file;
  orvix::utils::AutoRef<HeightField> field;
};

// Built on the first call, which both benchmarks make ahead of their timed loops.
FieldSetup& setup() {
  static FieldSetup all;
  return all;
}

void BM_HeightFieldLoad(benchmark::State& state) {
  FieldSetup& s = setup();
  if (!s.field) {
    state.SkipWithError("no height field");
    return;
  }
  for (auto _ : state) {
    // Loads into the same object each time, so creating the object is not part of the measured
    // time.
    orvix::kernel::ResLoader::instance().load(s.field.get(), true);
    benchmark::DoNotOptimize(s.field->normals.data());
  }
  // Checked once after the loop: 1024 for the size and 1050625 positions.
  if (s.field->size != static_cast<int32_t>(kSide - 1) ||
      s.field->positions.size() != size_t{kSide} * kSide)
    state.SkipWithError("the field was refused");
}

// A read cursor over borrowed bytes. at never passes size, so size - at cannot wrap below zero.
struct MemoryRead {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
};

void BM_LibpngDecode(benchmark::State& state) {
  const Bytes& file = setup().file;
  std::vector<uint8_t> pixels(size_t{kSide} * kSide * 2);
  std::vector<png_bytep> rows(kSide);
  // Each row is 2050 bytes, which is libpng's row size for 16-bit grey when no transformation is
  // set.
  for (uint32_t r = 0; r < kSide; ++r) rows[r] = &pixels[size_t{r} * kSide * 2];
  for (auto _ : state) {
    // A libpng read struct serves one picture only, so each pass creates and destroys its own.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    MemoryRead source{file.data(), file.size()};
    png_set_read_fn(png, &source, [](png_structp p, png_bytep out, size_t n) {
      auto* in = static_cast<MemoryRead*>(png_get_io_ptr(p));
      // png_error does not return, so a short source never reaches the copy. With 4 bytes left and
      // 8 wanted, the read ends here.
      if (in->size - in->at < n) png_error(p, "short");
      std::memcpy(out, in->data + in->at, n);
      in->at += n;
    });
    png_read_info(png, info);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    benchmark::DoNotOptimize(pixels.data());
  }
}

BENCHMARK(BM_HeightFieldLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibpngDecode)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio("1025^2 16-bit height field (target <= 3)", "BM_HeightFieldLoad",
                      "BM_LibpngDecode");
  benchmark::Shutdown();
  // The fixture is static and would hold the field until after main, so its reference is dropped
  // before the cache is cleared.
  setup().field = nullptr;
  orvix::kernel::q5Resource::clearCache();
  return 0;
}
