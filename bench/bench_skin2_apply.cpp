// A frame of 10 000 batches through Skin2 passes on the OpenGL device: each
// batch loads and applies one of four test materials of two textured stages
// (Pass2::loadToDevice, Pass2::apply) and draws a small quad with raw
// streams; against the same state changes and draws as plain GL calls on
// the same context. Runs on its own Xvfb when DISPLAY is unset. Prints the
// time ratio (passes / plain GL) at the end.
#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "arrays/vertex_buffer.h"
#include "bench_display.h"
#include "bench_gl_window.h"
#include "gl_device/gl_device.h"
#include "interleaved_frames.h"
#include "orvix/engine/material/pass2.h"
#include "orvix/glrender/gl_capabilities.h"
#include "orvix/glrender/gl_window.h"
#include "orvix/glrender/render_config.h"
#include "orvix/glrender/render_display.h"
#include "orvix/glrender/vertex_array.h"
#include "orvix/kernel/kernel_server.h"
#include "support/x_display_leaks.h"
#include "timing_reporter.h"

namespace {

using namespace orvix::glrender;
using orvix::engine::Pass2;

constexpr int kBatches = 10000;
constexpr int kMaterials = 4;
constexpr int kQuads = 16;

// Interleaved layout of 24 bytes: position at 0, colour at 12, texture coordinates at 16.
// PlainFrame passes the 12 as a literal, so moving the colour means changing it there too.
struct Vertex {
  float x, y, z;
  uint32_t color;
  float s, t;
};
constexpr uint32_t kFormat = STREAM_POSITION | STREAM_COLOR0 | 0x80000000u;

// Borrowed from the owner in main, which sets it before any material is made and destroys the
// device at the end.
IGLDevice* device = nullptr;
IVertexArray* arrays[kQuads];
std::vector<std::unique_ptr<Pass2>> passes;
std::vector<AutoRef<ITexture>> textures;
// Separate texture objects with the same texels as the device's, indexed by material and stage, so
// the plain side binds its own names.
GLuint plainTextures[kMaterials][2];
// Replaced in main by the configured count. PlainFrame resets units 2 and up, so with two or fewer
// that loop does nothing.
int textureUnits = 1;

// Places quad i on a grid of eight columns: i = 9 lands in column 1, row 1, with its corner at
// (-0.75, -0.75). The side is half the 0.25 spacing, so quads never overlap.
void FillQuad(int i, Vertex (&out)[4]) {
  const float x0 = -1.0f + (i % 8) * 0.25f;
  const float y0 = -1.0f + (i / 8) * 0.25f;
  const float side = 0.125f;
  // i * 15 reaches 225 at most and stays within its byte. Quad 10 gives 0xFF0096FF, which a
  // little-endian machine stores as FF 96 00 FF, read by GL as red 255, green 150, blue 0, alpha
  // 255.
  const uint32_t color = 0xFF000000u | uint32_t(i * 15) << 8 | 0xFF;
  out[0] = {x0, y0, 0, color, 0, 0};
  out[1] = {x0 + side, y0, 0, color, 1, 0};
  out[2] = {x0 + side, y0 + side, 0, color, 1, 1};
  out[3] = {x0, y0 + side, 0, color, 0, 1};
}

// Material m: two stages, modulate then add, over textures of its own.
void MakeMaterial(int m) {
  auto pass = std::make_unique<Pass2>();
  pass->_device = device;
  pass->_bEnableLight = false;
  pass->_bEnableFog = false;
  pass->_nCullMode = 2;
  // Odd materials blend; the m % 2 branch in PlainFrame has to follow the same rule.
  pass->_bEnableAlphaBlend = (m % 2) == 1;
  pass->_nStageCount = 2;
  pass->getStage(0)->_OpColor = {2, 3, 2, 0, 1};
  pass->getStage(0)->_OpAlpha = {1, 3, 0, 0, 1};
  pass->getStage(1)->_OpColor = {5, 3, 1, 0, 1};
  pass->getStage(1)->_OpAlpha = {1, 1, 0, 0, 1};
  for (int stage = 0; stage < 2; ++stage) {
    char name[32];
    std::snprintf(name, sizeof name, "$bench%d_%d", m, stage);
    // 4 by 4 texels of four equal bytes. The largest value, for material 3 and stage 1, is 180 +
    // 40 + 30 = 250, so the cast loses nothing.
    std::vector<uint8_t> texels(16 * 4, static_cast<uint8_t>(60 * m + 40 * stage + 30));
    textures.push_back(
        device->CreateTexture(name, texels.data(), 4, 4, 0, 0, TEXTURE_2D | TEXTURE_NOMIPMAP));
    // The pass is given only the name, the same string the texture was created under just above.
    pass->getTextureDef(stage)->addFile(name);
    glGenTextures(1, &plainTextures[m][stage]);
    glBindTexture(GL_TEXTURE_2D, plainTextures[m][stage]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  }
  passes.push_back(std::move(pass));
}

// Neighbouring batches always differ in material, so state changes on every draw. Batch 21 uses
// material 1 and quad 5; as 4 divides 16, a quad always meets the same material.
void PassFrame() {
  for (int i = 0; i < kBatches; ++i) {
    Pass2& pass = *passes[i % kMaterials];
    pass.loadToDevice(nullptr, nullptr);
    pass.apply(nullptr);
    device->SetStreamSource(arrays[i % kQuads], 0);
    device->RenderStreams(PRIMITIVE_QUADS, 1);
  }
  // Waits until GL has completed the frame, so the time covers the drawing and not just the
  // queueing of commands. PlainFrame ends the same way.
  glFinish();
}

void BM_PassBatches(benchmark::State& state) {
  for (auto _ : state) PassFrame();
  state.SetItemsProcessed(state.iterations() * kBatches);
}
BENCHMARK(BM_PassBatches)->Unit(benchmark::kMillisecond);

// Sets one half of the combiner, colour or alpha, on whichever texture unit is active, so the
// caller has to select the unit first.
void PlainCombiner(GLenum which, GLenum function, GLenum source0, GLenum source1) {
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
  glTexEnvi(GL_TEXTURE_ENV, which == GL_COMBINE_RGB ? GL_COMBINE_RGB : GL_COMBINE_ALPHA, function);
  glTexEnvi(GL_TEXTURE_ENV, which == GL_COMBINE_RGB ? GL_SOURCE0_RGB : GL_SOURCE0_ALPHA, source0);
  glTexEnvi(GL_TEXTURE_ENV, which == GL_COMBINE_RGB ? GL_SOURCE1_RGB : GL_SOURCE1_ALPHA, source1);
}

// The same state changes as plain calls: render states, two stages with
// their combiners, textures and samplers, the unused units reset, the
// fixed-function tail, then the draw.
void PlainFrame() {
  // Looked up by name on the first call and kept, so the lookup is not repeated for each frame.
  static auto activeTexture = GetGLCapabilities()->entry<void (*)(GLenum)>("glActiveTextureARB");
  static auto bind = GetGLCapabilities()->entry<void (*)(GLenum, GLuint)>("glBindBufferARB");
  static const float white[4] = {1, 1, 1, 1};
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  for (int i = 0; i < kBatches; ++i) {
    const int m = i % kMaterials;
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_FOG);
    if (m % 2) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
      glDisable(GL_BLEND);
    }
    glDisable(GL_ALPHA_TEST);
    for (int stage = 0; stage < 2; ++stage) {
      activeTexture(GL_TEXTURE0 + stage);
      // Stage 0 multiplies its texture by the vertex colour; stage 1 adds its texture to that
      // result.
      PlainCombiner(GL_COMBINE_RGB, stage ? GL_ADD : GL_MODULATE, GL_TEXTURE,
                    stage ? GL_PREVIOUS : GL_PRIMARY_COLOR);
      // GL_REPLACE reads only source 0: stage 0 takes the texture's alpha and stage 1 passes it on
      // unchanged. The second source has no effect here.
      PlainCombiner(GL_COMBINE_ALPHA, GL_REPLACE, stage ? GL_PREVIOUS : GL_TEXTURE, GL_TEXTURE);
      glBindTexture(GL_TEXTURE_2D, plainTextures[m][stage]);
      glEnable(GL_TEXTURE_2D);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_R, GL_REPEAT);
      // GL's default minifying filter expects mipmaps, and these textures have level 0 only;
      // without a plain filter they would be incomplete and not be applied.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    for (int unit = 2; unit < textureUnits; ++unit) {
      activeTexture(GL_TEXTURE0 + unit);
      glBindTexture(GL_TEXTURE_2D, 0);
      glMatrixMode(GL_TEXTURE);
      glLoadIdentity();
      glDisable(GL_TEXTURE_GEN_S);
      glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
      glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
    }
    // The loop above leaves the texture matrix selected whenever it runs.
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_LIGHTING);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, white);
    // The buffer has to be bound before the pointer calls: with one bound, their last argument is
    // a byte offset into it, so nullptr means the start and 12 skips the three position floats.
    bind(GL_ARRAY_BUFFER_ARB, arrays[i % kQuads]->GetVertexBuffer()->store().name());
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), nullptr);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), reinterpret_cast<void*>(12));
    glDrawArrays(GL_QUADS, 0, 4);
  }
  glFinish();
}

void BM_PlainGLBatches(benchmark::State& state) {
  for (auto _ : state) PlainFrame();
  state.SetItemsProcessed(state.iterations() * kBatches);
}
BENCHMARK(BM_PlainGLBatches)->Unit(benchmark::kMillisecond);

}  // namespace

// Sets up in dependency order: display, kernel, render classes, window and device, then the arrays
// and materials that need the device. A missing display or device ends the run with 1 before
// anything is measured.
int main(int argc, char** argv) {
  orvix::test::XDisplayServer server;
  if (!orvix::bench::StartDisplay(server)) return 1;
  q5Kernel_GetKernelServer()->Initialize();
  RegisterRenderClasses();
  IGLWindow window;
  std::unique_ptr<IGLDevice> owned = orvix::bench::OpenBenchDevice(window, 64);
  if (!owned) return 1;
  device = owned.get();
  device->SetViewport(0, 0, 64, 64);
  textureUnits = static_cast<int>(GetRenderConfig()->textureUnits);
  for (int i = 0; i < kQuads; ++i) {
    Vertex vertices[4];
    FillQuad(i, vertices);
    arrays[i] = device->AllocVertexArray(kFormat, BUFFER_STATIC, 4);
    arrays[i]->UpdateData(vertices, sizeof vertices);
  }
  for (int m = 0; m < kMaterials; ++m) MakeMaterial(m);

  // Both sides once before timing: the software rasteriser compiles code
  // for each new combination of fixed-function states it meets.
  for (int warm = 0; warm < 3; ++warm) {
    PassFrame();
    PlainFrame();
  }
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%d batches a frame, passes / plain GL (target at most 1.5):\n", kBatches);
  reporter.printRatio("frame", "BM_PassBatches", "BM_PlainGLBatches");
  orvix::bench::PrintInterleavedBest(20, &PassFrame, &PlainFrame);
  benchmark::Shutdown();
  // Passes, textures and vertex arrays go while the device still exists, since the arrays are
  // freed through it. The window and display server were declared earlier, so they outlive the
  // device.
  passes.clear();
  textures.clear();
  for (IVertexArray* array : arrays) device->FreeVertexArray(array);
  owned.reset();
  return 0;
}
