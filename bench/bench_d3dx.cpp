// A 1024 x 1024 RGBA PNG made into a texture through D3DX on the recording
// Direct3D 9 fake (image information, decode, the full mipmap chain by the
// box filter), against libpng's simplified reader on the same bytes in the
// same run. Target ratio: at most 1.6.
#include <benchmark/benchmark.h>
#include <png.h>

#include <vector>

#include "orvix/basic/library_fixtures.h"
#include "platform/d3d9/d3dx9.h"
#include "quiet_log.h"
#include "support/d3d9_fake/fake_d3d9.h"
#include "timing_reporter.h"

namespace {

using orvix::test::Bytes;

// The mipmap chain check below depends on this size: 1024 is 2^10, so halving down to 1 x 1 gives
// levels of 1024, 512, ... 1, which is 11 in all. Another size needs another count there.
constexpr uint32_t kD3DXBenchSize = 1024;

const Bytes& D3DXBenchPng() {
  // Built on the first call and kept, so both benchmarks decode the same bytes, and neither times
  // the drawing and encoding because each calls this before its loop.
  static const Bytes file = [] {
    Bytes rgba(size_t{kD3DXBenchSize} * kD3DXBenchSize * 4);
    uint32_t noise = 4242;
    for (uint32_t y = 0; y < kD3DXBenchSize; ++y) {
      for (uint32_t x = 0; x < kD3DXBenchSize; ++x) {
        // A fixed seed and arithmetic modulo 2^32 give the same picture in every run. The channels
        // take only the top bits, as the low bits of such a generator repeat with short periods.
        noise = noise * 1103515245u + 12345u;
        uint8_t* p = &rgba[(size_t{y} * kD3DXBenchSize + x) * 4];
        // The cast wraps: at x = 1023 with noise 15, 255 + 15 = 270 is stored as 14.
        p[0] = static_cast<uint8_t>(x / 4 + (noise >> 28));
        p[1] = static_cast<uint8_t>(y / 4 + (noise >> 29));
        p[2] = static_cast<uint8_t>((x + y) / 8);
        p[3] = static_cast<uint8_t>(255 - (noise >> 30));
      }
    }
    return orvix::test::WritePng(kD3DXBenchSize, kD3DXBenchSize, PNG_COLOR_TYPE_RGB_ALPHA, 8, rgba);
  }();
  return file;
}

void BM_D3DXTextureFromPng(benchmark::State& state) {
  const Bytes& file = D3DXBenchPng();
  orvix::test::d3d9::FakeD3D9 fake;
  fake.SetCountingOnly(true);
  IDirect3D9* direct3d = fake.Create();
  D3DPRESENT_PARAMETERS parameters{};
  parameters.Windowed = TRUE;
  parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
  parameters.hDeviceWindow = 1;
  IDirect3DDevice9* device = nullptr;
  direct3d->CreateDevice(0, D3DDEVTYPE_HAL, 1, D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters,
                         &device);
  for (auto _ : state) {
    D3DXIMAGE_INFO info{};
    D3DXGetImageInfoFromFileInMemory(file.data(), static_cast<UINT>(file.size()), &info);
    IDirect3DTexture9* texture = nullptr;
    // Zero width, height and level count ask for the file's own size and a full mipmap chain.
    const HRESULT made = D3DXCreateTextureFromFileInMemoryEx(
        device, file.data(), static_cast<UINT>(file.size()), 0, 0, 0, 0, D3DFMT_A8R8G8B8,
        D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &texture);
    // FAILED is tested first, so a failed call never reaches the texture pointer.
    if (FAILED(made) || texture->GetLevelCount() != 11) state.SkipWithError("no texture");
    if (texture != nullptr) texture->Release();
  }
  device->Release();
  direct3d->Release();
}
BENCHMARK(BM_D3DXTextureFromPng)->Unit(benchmark::kMillisecond);

void BM_D3DXPngSimplified(benchmark::State& state) {
  const Bytes& file = D3DXBenchPng();
  std::vector<uint8_t> pixels(size_t{kD3DXBenchSize} * kD3DXBenchSize * 4);
  for (auto _ : state) {
    // libpng needs a zeroed image with its version set before each read; finishing the read frees
    // its internal state, so every iteration starts anew.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_memory(&image, file.data(), file.size());
    // Set between the two calls, since the first fills in the file's own format. BGRA is the byte
    // order of A8R8G8B8 in little-endian memory, and its 4 bytes a pixel fill the buffer exactly.
    image.format = PNG_FORMAT_BGRA;
    png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_D3DXPngSimplified)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  orvix::bench::SilenceConsoleLog();
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio("D3DX PNG (target <= 1.6)", "BM_D3DXTextureFromPng", "BM_D3DXPngSimplified");
  benchmark::Shutdown();
  return 0;
}
