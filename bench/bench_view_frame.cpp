// A frame of 10 000 batches through View::renderScene on the OpenGL device:
// each frame the view's collection queues small quads with one of four
// Skin2 materials (vertex colour, two of them blended) into the main
// camera's collector, which sorts and draws them, once synchronously on the
// main thread and once on the render thread; against the same stream drawn
// with plain GL calls on the same context. The plain side draws what the
// queue draws, in its order, from the same data: each quad's positions,
// colours and indices in buffers of their own (as render data keep them),
// the opaque batches by material, the blended ones back to front with a
// material's state set again wherever the material changes, each batch's
// matrix and draw. Runs on its own Xvfb when DISPLAY is unset. Prints both
// time ratios and the thread-wait counters of the threaded frames.
#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench_display.h"
#include "interleaved_frames.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/render_datas.h"
#include "orvix/engine/view.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/gl_capabilities.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/render_display.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "support/colour_quads.h"
#include "support/x_display_leaks.h"
#include "timing_reporter.h"

namespace {

using orvix::engine::RenderDatas;
using orvix::engine::Skin2;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;

constexpr int kBatches = 10000;
constexpr int kMaterials = 4;
constexpr int kQuads = 16;
constexpr int kSide = 64;

std::vector<std::unique_ptr<RenderDatas>> quads;
std::vector<Skin2::Ref> materials;
const Matrix44f kIdentity;

// Quad i of a 4 by 4 grid in clip space, of one vertex colour.
void QuadCorners(int i, Vector3f (&corners)[4], uint32_t& abgr) {
  const float x0 = -1.0f + static_cast<float>(i % 4) * 0.5f;
  const float y0 = -1.0f + static_cast<float>(i / 4) * 0.5f;
  corners[0] = {x0, y0, 0};
  corners[1] = {x0 + 0.25f, y0, 0};
  corners[2] = {x0 + 0.25f, y0 + 0.25f, 0};
  corners[3] = {x0, y0 + 0.25f, 0};
  abgr = 0x80000000u | static_cast<uint32_t>(i * 15) << 8 | 0xFFu;
}

const uint16_t kIndices[6] = {0, 1, 2, 0, 2, 3};

void MakeQuads() {
  for (int i = 0; i < kQuads; ++i) {
    Vector3f corners[4];
    uint32_t abgr = 0;
    QuadCorners(i, corners, abgr);
    quads.push_back(orvix::test::ColourQuad(corners, abgr));
  }
}

// Material m shows the vertex colour; odd ones blend.
void MakeMaterial(int m) {
  materials.push_back(orvix::test::VertexColourSkin2(static_cast<uint32_t>(m + 1), (m % 2) == 1));
}

float BatchDistance(int i) { return 5.0f + static_cast<float>(i % 97); }

// Each collection queues the stream: batch i has quad i % 16 and material
// i % 4, opaque ones in the state list, blended ones in the blended list.
class BenchView : public orvix::engine::View {
 public:
  void onSceneCollected(orvix::engine::Camera* camera, orvix::engine::Node*) override {
    orvix::engine::RenderCollector* collector = camera->getRenderCollector();
    for (int i = 0; i < kBatches; ++i) {
      const int m = i % kMaterials;
      const bool blended = (m % 2) == 1;
      collector->queueSkin2Batch(quads[static_cast<size_t>(i % kQuads)].get(), kIdentity, kIdentity,
                                 materials[static_cast<size_t>(m)].get(), nullptr, 1,
                                 blended ? 4 : 2, BatchDistance(i), static_cast<uint32_t>(m + 1), 0,
                                 orvix::engine::TextureRef());
    }
  }
};

BenchView* view = nullptr;

// The same stream as plain GL, with buffers of our own laid out as the
// quads' render data lay theirs out.
using GenBuffers = void (*)(GLsizei, GLuint*);
using BindBuffer = void (*)(GLenum, GLuint);
using BufferData = void (*)(GLenum, GLsizeiptr, const void*, GLenum);
struct PlainQuad {
  GLuint positions = 0;
  GLuint colours = 0;
  GLuint indices = 0;
};
PlainQuad plainQuads[kQuads];
BindBuffer bindBuffer = nullptr;
// The batches in the queue's drawing order.
std::vector<int> plainOrder;

void MakePlainBuffers() {
  auto* caps = orvix::glrender::GetGLCapabilities();
  auto gen = caps->entry<GenBuffers>("glGenBuffersARB");
  auto data = caps->entry<BufferData>("glBufferDataARB");
  bindBuffer = caps->entry<BindBuffer>("glBindBufferARB");
  for (PlainQuad& quad : plainQuads) {
    gen(1, &quad.positions);
    gen(1, &quad.colours);
    gen(1, &quad.indices);
  }
  for (int i = 0; i < kQuads; ++i) {
    Vector3f corners[4];
    uint32_t abgr = 0;
    QuadCorners(i, corners, abgr);
    const uint32_t colours[4] = {abgr, abgr, abgr, abgr};
    bindBuffer(GL_ARRAY_BUFFER_ARB, plainQuads[i].positions);
    data(GL_ARRAY_BUFFER_ARB, sizeof corners, corners, GL_STATIC_DRAW_ARB);
    bindBuffer(GL_ARRAY_BUFFER_ARB, plainQuads[i].colours);
    data(GL_ARRAY_BUFFER_ARB, sizeof colours, colours, GL_STATIC_DRAW_ARB);
    bindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, plainQuads[i].indices);
    data(GL_ELEMENT_ARRAY_BUFFER_ARB, sizeof kIndices, kIndices, GL_STATIC_DRAW_ARB);
  }
  bindBuffer(GL_ARRAY_BUFFER_ARB, 0);
  bindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
  // Opaque batches by material (the state list's order); blended ones
  // sorted by distance as the queue sorts them (the same keys in the same
  // order give the same order) and drawn from the far end.
  for (int m : {0, 2})
    for (int i = m; i < kBatches; i += kMaterials) plainOrder.push_back(i);
  std::vector<int> blended;
  for (int i = 0; i < kBatches; ++i)
    if ((i % kMaterials) % 2 == 1) blended.push_back(i);
  std::sort(blended.begin(), blended.end(),
            [](int a, int b) { return BatchDistance(a) < BatchDistance(b); });
  plainOrder.insert(plainOrder.end(), blended.rbegin(), blended.rend());
}

void PlainMaterial(int m) {
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  if (m % 2) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
  glMatrixMode(GL_MODELVIEW);
}

void PlainFrame() {
  glViewport(0, 0, kSide, kSide);
  glClearColor(0, 0, 0, 1);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  int material = -1;
  for (int i : plainOrder) {
    if (i % kMaterials != material) {
      material = i % kMaterials;
      PlainMaterial(material);
    }
    const PlainQuad& quad = plainQuads[i % kQuads];
    glLoadMatrixf(kIdentity.data());
    bindBuffer(GL_ARRAY_BUFFER_ARB, quad.positions);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    bindBuffer(GL_ARRAY_BUFFER_ARB, quad.colours);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, nullptr);
    bindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, quad.indices);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
  }
  bindBuffer(GL_ARRAY_BUFFER_ARB, 0);
  bindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
  glDisableClientState(GL_COLOR_ARRAY);
  view->getDevice()->Present();
  glFinish();
}

void BM_PlainGLFrame(benchmark::State& state) {
  for (auto _ : state) PlainFrame();
  state.SetItemsProcessed(state.iterations() * kBatches);
}
BENCHMARK(BM_PlainGLFrame)->Unit(benchmark::kMillisecond);

void SynchronousFrame() {
  view->renderScene(nullptr, nullptr, true);
  glFinish();
}

void BM_ViewFrameSynchronous(benchmark::State& state) {
  for (auto _ : state) SynchronousFrame();
  state.SetItemsProcessed(state.iterations() * kBatches);
}
BENCHMARK(BM_ViewFrameSynchronous)->Unit(benchmark::kMillisecond);

// Threaded frames overlap: the collection of one with the draw of the one
// before. The time per frame is the steady rate of that pipeline; the
// frame still in flight at the end is waited for by the next synchronous
// frame, outside the timing.
void BM_ViewFrameThreaded(benchmark::State& state) {
  view->setAsynRender(true);
  orvix::engine::EnableStatThreadWait(true);
  for (auto _ : state) view->renderScene(nullptr, nullptr, false);
  // After the loop: untimed.
  std::printf("threaded frames: main thread waited %u ticks, render thread %u ticks\n",
              orvix::engine::MainThreadWaitTicks(), orvix::engine::RenderThreadWaitTicks());
  orvix::engine::ReportStatThreadWait();
  orvix::engine::EnableStatThreadWait(false);
  view->setAsynRender(false);
  state.SetItemsProcessed(state.iterations() * kBatches);
}
BENCHMARK(BM_ViewFrameThreaded)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
  orvix::test::XDisplayServer server;
  if (!orvix::bench::StartDisplay(server)) return 1;
  q5Kernel_GetKernelServer()->Initialize();
  orvix::glrender::RegisterRenderClasses();
  Skin2::registerClass();
  auto owned = std::make_unique<BenchView>();
  view = owned.get();
  if (!view->open(kSide, kSide, false, 0)) return 1;
  view->getDevice()->SetObjectName("$RenderDevice");
  view->getMainCamera().setClearColour(true);
  view->getMainCamera().setClearColourValue(0, 0, 0, 1);
  orvix::glrender::g_FrameTick = 1;
  MakeQuads();
  for (int m = 0; m < kMaterials; ++m) MakeMaterial(m);
  MakePlainBuffers();

  // Both sides before timing: the software rasteriser compiles code for
  // each new combination of states it meets, and the quads upload in the
  // first frame.
  for (int warm = 0; warm < 3; ++warm) {
    SynchronousFrame();
    PlainFrame();
  }
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf(
      "\n%d batches a frame through renderScene / plain GL (target at most 1.5 for the "
      "synchronous frame):\n",
      kBatches);
  reporter.printRatio("synchronous frame", "BM_ViewFrameSynchronous", "BM_PlainGLFrame");
  reporter.printRatio("render-thread frame", "BM_ViewFrameThreaded", "BM_PlainGLFrame");
  orvix::bench::PrintInterleavedBest(20, &SynchronousFrame, &PlainFrame);
  std::fflush(stdout);
  benchmark::Shutdown();
  view->clear();
  quads.clear();
  materials.clear();
  orvix::engine::releaseSharedRenderDatas();
  owned.reset();
  return 0;
}
