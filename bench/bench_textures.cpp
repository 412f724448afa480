// Texture uploads on Mesa: LoadTexImage of a 1024 x 1024 RGBA image with
// mipmaps against glTexImage2D plus glGenerateMipmap on the same context,
// and the whole file path (a PNG through the resource loader to an uploaded
// texture) against libpng's simplified read plus the same two calls. Each
// side ends with glFinish. Runs on its own Xvfb when DISPLAY is unset.
// Prints both ratios (engine / plain) at the end.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "orvix/basic/library_fixtures.h"
#include "orvix/basic/q5_image.h"
#include "orvix/glrender/gl_texture.h"
#include "orvix/glrender/gl_texture_manager.h"
#include "orvix/glrender/gl_window.h"
#include "orvix/glrender/render_display.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "platform/window/gl_context.h"
#include "platform/window/video.h"
#include "quiet_log.h"
#include "support/x_display_server.h"
#include "timing_reporter.h"

namespace {

using namespace orvix::glrender;
// Times two pairs of benchmarks that share the namespace variables below. main opens a window for
// its GL context, then fills in the manager, the mipmap entry point, the raw pixels and the
// encoded PNG, and only after that runs the benchmarks, which read this state without changing it.
// Both plain benchmarks end in plainUpload, so they differ by the PNG decode alone. The ratios are
// looked up by benchmark name once all runs are over.
constexpr uint32_t kEdge = 1024;

// Points at a local of main, so it is valid only between its assignment there and main's return.
IGLTextureManager* manager = nullptr;
std::vector<uint8_t> pixels;
std::vector<uint8_t> pngFile;
void (*generateMipmap)(GLenum) = nullptr;

// Calls with the same name respecify the same texture's level 0. The bind must come first, because
// both the upload and the mipmap call act on the bound texture; glFinish then makes the timing
// include work the driver has only queued.
void plainUpload(GLuint name, const void* rgba) {
  glBindTexture(GL_TEXTURE_2D, name);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kEdge, kEdge, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  generateMipmap(GL_TEXTURE_2D);
  glFinish();
}

void BM_LoadTexImage(benchmark::State& state) {
  // Allocated once outside the loop, so the iterations time uploads into an existing texture, as
  // the plain side reuses one name.
  AutoRef<ITexture> texture =
      manager->AllocateTexture(nullptr, kEdge, kEdge, 0, 0, TEXTURE_2D, "bench_upload");
  for (auto _ : state) {
    texture->LoadTexImage(pixels.data(), kEdge, kEdge, 1, 0);
    glFinish();
  }
}
BENCHMARK(BM_LoadTexImage)->Unit(benchmark::kMillisecond);

void BM_PlainTexImageAndGenerateMipmap(benchmark::State& state) {
  GLuint name = 0;
  glGenTextures(1, &name);
  for (auto _ : state) plainUpload(name, pixels.data());
  glDeleteTextures(1, &name);
}
BENCHMARK(BM_PlainTexImageAndGenerateMipmap)->Unit(benchmark::kMillisecond);

void BM_PngFileToTexture(benchmark::State& state) {
  for (auto _ : state) {
    orvix::kernel::loadToDeviceTicks = 0;
    // The reference lives for one iteration, so dropping it is part of the measured time.
    AutoRef<ITexture> texture = manager->LoadTextureFile("bench_file", "/bench/big.png", 0, 0);
    glFinish();
    if (texture->getState() != orvix::kernel::RES_STATE_ON_DEVICE)
      state.SkipWithError("not loaded");
  }
}
BENCHMARK(BM_PngFileToTexture)->Unit(benchmark::kMillisecond);

void BM_PlainPngReadAndUpload(benchmark::State& state) {
  GLuint name = 0;
  glGenTextures(1, &name);
  std::vector<uint8_t> decoded(kEdge * kEdge * 4);
  for (auto _ : state) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_memory(&image, pngFile.data(), pngFile.size());
    // The begin call fills in the format found in the file; setting it between begin and finish
    // asks libpng to convert to RGBA. The row stride of 0 below means tightly packed rows, 4096
    // bytes each here.
    image.format = PNG_FORMAT_RGBA;
    png_image_finish_read(&image, nullptr, decoded.data(), 0, nullptr);
    plainUpload(name, decoded.data());
  }
  glDeleteTextures(1, &name);
}
BENCHMARK(BM_PlainPngReadAndUpload)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  orvix::test::XDisplayServer server;
  std::string error;
  // The X server has to be up before video starts; the short circuit leaves error describing
  // whichever step failed.
  if (!server.start(&error) || !platform::window::initialiseVideo(&error)) {
    std::fprintf(stderr, "no display: %s\n", error.c_str());
    return 1;
  }
  orvix::bench::KeepKernelLogPrivate();
  q5Kernel_GetKernelServer()->Initialize();
  RegisterRenderClasses();
  orvix::basic::RegisterImageClasses();
  IGLWindow window;
  WindowRequest request;
  request.width = 64;
  request.height = 64;
  request.naked = 1;
  if (!window.Open("bench", &request, true, 0)) return 1;
  generateMipmap =
      reinterpret_cast<void (*)(GLenum)>(platform::window::glProcAddress("glGenerateMipmap"));
  // Declared after the window, so it is destroyed first, while the window still exists.
  IGLTextureManager textures(nullptr, &platform::window::glProcAddress);
  manager = &textures;
  // With loading synchronous, the texture should be on the device when LoadTextureFile returns,
  // which BM_PngFileToTexture checks.
  orvix::kernel::ResLoader::instance().setAsyncLoad(false);

  // A smooth image, so that the PNG is compressed as real art is.
  pixels.resize(kEdge * kEdge * 4);
  for (uint32_t y = 0; y < kEdge; ++y)
    for (uint32_t x = 0; x < kEdge; ++x) {
      uint8_t* p = &pixels[(y * kEdge + x) * 4];
      // No channel wraps: x = 1023 gives 255, and (1023 + 1023) / 8 is 255 too. The pixel at x =
      // 8, y = 16 becomes 2, 4, 3, 255.
      p[0] = static_cast<uint8_t>(x / 4);
      p[1] = static_cast<uint8_t>(y / 4);
      p[2] = static_cast<uint8_t>((x + y) / 8);
      p[3] = 255;
    }
  pngFile = orvix::test::WritePng(kEdge, kEdge, PNG_COLOR_TYPE_RGB_ALPHA, 8, pixels);
  q5Kernel_CreateDirectory("/bench");
  orvix::kernel::q5File* file = q5Kernel_OpenFile("/bench/big.png", 2);
  if (file == nullptr) return 1;
  // The file gets the same bytes that the plain side decodes from memory, so only the engine side
  // also pays for opening and reading a file.
  q5Kernel_WriteFile(file, pngFile.data(), static_cast<uint32_t>(pngFile.size()));
  q5Kernel_CloseFile(file);

  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n1024 x 1024 RGBA with mipmaps, engine / plain:\n");
  std::printf("LoadTexImage (target at most 1.2):\n");
  reporter.printRatio("upload", "BM_LoadTexImage", "BM_PlainTexImageAndGenerateMipmap");
  std::printf("PNG file to texture (target at most 1.3):\n");
  reporter.printRatio("file path", "BM_PngFileToTexture", "BM_PlainPngReadAndUpload");
  textures.RemoveAllTextures();
  benchmark::Shutdown();
  return 0;
}
