// The frame copy of an 800 × 600 viewport into a 1024 × 1024 render texture
// through the OpenGL device (CopyColorBufferToTexture) against one bare
// glBlitFramebuffer of the same rectangle into a framebuffer holding the
// same texture, on the same context. Runs on its own Xvfb when DISPLAY is
// unset. Prints the time ratio (device / bare blit) at the end.
#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "bench_display.h"
#include "bench_gl_window.h"
#include "orvix/glrender/gl_capabilities.h"
#include "orvix/glrender/gl_texture.h"
#include "orvix/glrender/render_display.h"
#include "orvix/glrender/texture_flags.h"
#include "orvix/kernel/kernel_server.h"
#include "quiet_log.h"
#include "support/x_display_leaks.h"
#include "timing_reporter.h"

namespace {

using namespace orvix::glrender;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kTexture = 1024;
// What the post-effect queue copies before each effect: the viewport, rows
// from the top.
constexpr RenderRect kViewport{0, 0, kWidth, kHeight};

IGLDevice* device = nullptr;
AutoRef<ITexture> scene;
GLuint framebuffer = 0;
void (*bindFramebuffer)(GLenum, GLuint) = nullptr;
void (*blitFramebuffer)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield,
                        GLenum) = nullptr;

void BM_DeviceFrameCopy(benchmark::State& state) {
  for (auto _ : state) {
    device->CopyColorBufferToTexture(nullptr, &kViewport, scene.get(), &kViewport, 1);
    glFinish();
  }
}
BENCHMARK(BM_DeviceFrameCopy)->Unit(benchmark::kMicrosecond);

// The same rectangle, turned the same way up, into the same texture.
void BM_BareBlit(benchmark::State& state) {
  for (auto _ : state) {
    bindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    blitFramebuffer(0, kHeight, kWidth, 0, 0, 0, kWidth, kHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glFinish();
  }
}
BENCHMARK(BM_BareBlit)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  orvix::test::XDisplayServer server;
  if (!orvix::bench::StartDisplay(server)) return 1;
  orvix::bench::KeepKernelLogPrivate();
  q5Kernel_GetKernelServer()->Initialize();
  RegisterRenderClasses();
  IGLWindow window;
  std::unique_ptr<IGLDevice> owned = orvix::bench::OpenBenchDevice(window, kWidth);
  if (!owned) return 1;
  device = owned.get();
  device->SetViewport(0, 0, kWidth, kHeight);
  device->SetClearColor(0.2f, 0.4f, 0.6f, 1.0f);
  device->Clear(true, true, false);
  scene = device->CreateTexture("$scene", nullptr, kTexture, kTexture, 0, 0,
                                TEXTURE_2D | TEXTURE_RENDERTARGET | TEXTURE_NOMIPMAP);
  const GLCapabilities* capabilities = GetGLCapabilities();
  bindFramebuffer = capabilities->entry<decltype(bindFramebuffer)>("glBindFramebuffer");
  blitFramebuffer = capabilities->entry<decltype(blitFramebuffer)>("glBlitFramebuffer");
  auto genFramebuffers = capabilities->entry<void (*)(GLsizei, GLuint*)>("glGenFramebuffers");
  auto attach = capabilities->entry<void (*)(GLenum, GLenum, GLenum, GLuint, GLint)>(
      "glFramebufferTexture2D");
  if (!scene || bindFramebuffer == nullptr || blitFramebuffer == nullptr ||
      genFramebuffers == nullptr || attach == nullptr) {
    std::fprintf(stderr, "no framebuffer objects\n");
    return 1;
  }
  genFramebuffers(1, &framebuffer);
  bindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  attach(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
         dynamic_cast<IGLTexture*>(scene.get())->GetGLName(), 0);
  bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);

  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%d x %d frame copy, device / bare blit (target at most 1.1):\n", kWidth, kHeight);
  reporter.printRatio("copy", "BM_DeviceFrameCopy", "BM_BareBlit");
  benchmark::Shutdown();
  scene = nullptr;
  owned.reset();
  return 0;
}
