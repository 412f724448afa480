// A frame of 10 000 small draws through the OpenGL device (SetStreamSource
// and RenderStreams with one simple pass, the states mostly unchanged from
// draw to draw) against the same draw stream as plain GL calls on the same
// context. Runs on its own Xvfb when DISPLAY is unset. Prints the time ratio
// (device / plain GL) at the end.
#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "arrays/vertex_buffer.h"
#include "bench_display.h"
#include "gl_device/gl_device.h"
#include "interleaved_frames.h"
#include "orvix/glrender/gl_capabilities.h"
#include "orvix/glrender/gl_window.h"
#include "orvix/glrender/shader.h"
#include "orvix/glrender/vertex_array.h"
#include "orvix/glrender/window_request.h"
#include "support/x_display_leaks.h"
#include "timing_reporter.h"

namespace {

using namespace orvix::glrender;

constexpr int kDraws = 10000;
constexpr int kQuads = 16;  // different small quads the draws cycle through

struct Vertex {
  float x, y, z;
  uint32_t color;
};

IGLDevice* device = nullptr;
IShader* shader = nullptr;
IVertexArray* arrays[kQuads];

// Quad i: a 4×4-pixel square on a 64×64 viewport.
void FillQuad(int i, Vertex (&out)[4]) {
  const float x0 = -1.0f + (i % 8) * 0.25f;
  const float y0 = -1.0f + (i / 8) * 0.25f;
  const float side = 0.125f;
  const uint32_t color = 0xFF000000u | uint32_t(i * 15) << 8 | 0xFF;
  out[0] = {x0, y0, 0, color};
  out[1] = {x0 + side, y0, 0, color};
  out[2] = {x0 + side, y0 + side, 0, color};
  out[3] = {x0, y0 + side, 0, color};
}

void DeviceFrame() {
  for (int i = 0; i < kDraws; ++i) {
    device->SetStreamSource(arrays[i % kQuads], 0);
    device->RenderStreams(PRIMITIVE_QUADS, 1, 0);
  }
  glFinish();
}

void BM_DeviceDraws(benchmark::State& state) {
  device->SetShader(shader);
  for (auto _ : state) DeviceFrame();
  device->SetShader(nullptr);
  state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK(BM_DeviceDraws)->Unit(benchmark::kMillisecond);

// The same buffers, pointers and draws as plain calls.
void PlainFrame() {
  static auto bind = GetGLCapabilities()->entry<void (*)(GLenum, GLuint)>("glBindBufferARB");
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  for (int i = 0; i < kDraws; ++i) {
    bind(GL_ARRAY_BUFFER_ARB, arrays[i % kQuads]->GetVertexBuffer()->store().name());
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), nullptr);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), reinterpret_cast<void*>(12));
    glDrawArrays(GL_QUADS, 0, 4);
  }
  glFinish();
}

void BM_PlainGLDraws(benchmark::State& state) {
  for (auto _ : state) PlainFrame();
  state.SetItemsProcessed(state.iterations() * kDraws);
}

BENCHMARK(BM_PlainGLDraws)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  orvix::test::XDisplayServer server;
  if (!orvix::bench::StartDisplay(server)) return 1;
  IGLWindow window;
  WindowRequest request;
  request.width = 64;
  request.height = 64;
  if (!window.Open("bench", &request, true, 0)) return 1;
  auto owned = std::make_unique<IGLDevice>();
  device = owned.get();
  device->SetViewport(0, 0, 64, 64);
  device->SetCullMode(CULLMODE_NONE, false);
  shader = device->AllocShader("bench");
  IShaderPass* pass = shader->AddPass();
  pass->Desc().SetStreamMask(STREAM_POSITION | STREAM_COLOR0);
  pass->Desc().SetLightEnable(false);
  pass->Desc().SetNoFog(true);
  for (int i = 0; i < kQuads; ++i) {
    Vertex vertices[4];
    FillQuad(i, vertices);
    arrays[i] = device->AllocVertexArray(STREAM_POSITION | STREAM_COLOR0, BUFFER_STATIC, 4);
    arrays[i]->UpdateData(vertices, sizeof vertices);
  }

  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%d draws a frame, device / plain GL (target at most 1.3):\n", kDraws);
  reporter.printRatio("frame", "BM_DeviceDraws", "BM_PlainGLDraws");
  orvix::bench::PrintInterleavedBest(
      40,
      [] {
        device->SetShader(shader);
        DeviceFrame();
        device->SetShader(nullptr);
      },
      &PlainFrame);
  benchmark::Shutdown();
  device->FreeShader(shader);
  owned.reset();
  return 0;
}
