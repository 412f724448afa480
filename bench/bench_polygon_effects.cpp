// The polygon and ribbon effects per frame: 200 ribbons of 500 living
// samples drawn (their strips rewritten) against memcpy of the same vertex
// bytes (target at most 8), and 2,000 playing polygon effects collected
// against the same matrix products done with the math library in a plain
// loop (target at most 3). The collector takes the batches and queues
// nothing, so the nodes' own work is measured.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "orvix/engine/effects/black_background.h"
#include "orvix/engine/effects/ndynatape.h"
#include "orvix/engine/effects/npolygon.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/material/skin.h"
#include "orvix/engine/render_collector.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/resource.h"
#include "timing_reporter.h"

namespace {

using orvix::engine::Ndynatape;
using orvix::engine::Npolygon;
using orvix::kernel::AttribValue;
using orvix::math::Matrix44f;
using orvix::math::Vector2f;
using orvix::math::Vector3f;

// Four benchmarks share one World, built on the first call of world() and outside the timed loops.
// Building it plays the ribbons frame by frame until they are full and gives each polygon its own
// rotation. The timed loops then only collect and never update, so every pass repeats the same
// work. The two anchors take their sizes and figures from the same constants and the same
// collector matrix, so a change to the nodes' setup has to be carried over to them.
constexpr int kRibbons = 200;
constexpr int kSamples = 500;
constexpr int kPolygons = 2000;
// Per ribbon vertex: a position, a texture coordinate and a colour.
constexpr size_t kVertexBytes = sizeof(Vector3f) + sizeof(Vector2f) + sizeof(uint32_t);

// Takes every batch and queues nothing.
class CountingCollector : public orvix::engine::RenderCollector {
 public:
  uint64_t batches = 0;
  void addRenderDatas(orvix::glrender::IRenderDevice*, int, orvix::engine::RenderDatas*,
                      const Matrix44f&, const Matrix44f&, orvix::engine::Node*,
                      orvix::engine::RenderSkin*, int) override {
    // None of the arguments is used or kept, so this collector has no need of the device, which is
    // passed as null throughout.
    ++batches;
  }
};

struct World {
  std::vector<orvix::utils::AutoRef<Ndynatape>> ribbons;
  std::vector<orvix::utils::AutoRef<Npolygon>> polygons;
  orvix::engine::Skin::Ref skin;
  CountingCollector collector;
  std::vector<uint8_t> source, target;
  std::vector<Matrix44f> plainOut;
};

// The static pointer is set once by the lambda, and the World stays for the life of the process,
// so no node is torn down during exit.
World& world() {
  static World* made = [] {
    // Done before the kernel starts, so that its start-up messages do not reach the console
    // through this appender.
    orvix::kernel::LOGGER::instance().removeAppender(&orvix::kernel::Appender_Console::instance());
    q5Kernel_GetKernelServer()->Initialize();
    orvix::engine::registerEffectClasses();
    orvix::engine::registerEngineObjectTypes();
    auto* w = new World;
    w->skin = orvix::engine::Skin::Ref(q5Kernel_CreateObject("Skin", "/bench/effect.skin"));
    // The state is set by hand, as no skin file is loaded here. The nodes below are given this
    // same path as their skin.
    w->skin->setState(orvix::kernel::RES_STATE_ON_DEVICE);
    const AttribValue skinName(std::string("/bench/effect.skin"));
    for (int i = 0; i < kRibbons; ++i) {
      orvix::utils::AutoRef<Ndynatape> ribbon(q5Kernel_CreateObject("Ndynatape"));
      // The frames below span only 14,970 ms, so a life of a million outlasts them whether it
      // counts seconds or milliseconds, and no sample runs out.
      q5Kernel_SetObjectAttrib(ribbon.get(), "Life", AttribValue(1.0e6f));
      q5Kernel_SetObjectAttrib(ribbon.get(), "Skin", skinName);
      q5Kernel_SetObjectAttrib(ribbon.get(), "IsEffect", AttribValue(int32_t{300}));
      ribbon->setUpdateEnabled(true);
      // 500 samples: steps of 0.05 (one sample each) in 30 ms frames; the
      // clock then stands, so the count stays.
      for (int s = 0; s < kSamples; ++s) {
        Matrix44f at, back;
        at.MakeTranslation(0.05f * static_cast<float>(s), static_cast<float>(i), 0.0f);
        // The exact inverse of the matrix above, since the two are handed over as a pair; both
        // must change together.
        back.MakeTranslation(-0.05f * static_cast<float>(s), -static_cast<float>(i), 0.0f);
        ribbon->setMatrices(at, back, false);
        // The clock in milliseconds and the step in seconds describe the same 30 ms frame; the
        // last one is at 1000 + 30 * 499 = 15970.
        ribbon->update(1000 + 30 * static_cast<uint32_t>(s), 0.03f);
        ribbon->collectRenderDatas(nullptr, &w->collector);
      }
      w->ribbons.push_back(ribbon);
    }
    for (int i = 0; i < kPolygons; ++i) {
      orvix::utils::AutoRef<Npolygon> polygon(q5Kernel_CreateObject("Npolygon"));
      q5Kernel_SetObjectAttrib(polygon.get(), "Skin", skinName);
      q5Kernel_SetObjectAttrib(polygon.get(), "IsEffect", AttribValue(int32_t{300}));
      q5Kernel_SetObjectAttrib(polygon.get(), "RotateSpeed", AttribValue(1.0f));
      q5Kernel_SetObjectAttrib(polygon.get(), "Width", AttribValue(2.0f));
      polygon->setUpdateEnabled(true);
      // With a speed of 1, polygon i is advanced by 0.001 * i, the figure BM_PlainMatrixProducts
      // uses as its angle. The width of 2 above is likewise its x scale.
      polygon->update(0, 0.001f * static_cast<float>(i));
      w->polygons.push_back(polygon);
    }
    // Each sample gives two vertices, so this is 200 * 2 * 500 = 200,000 vertices; at 12 + 8 + 4
    // bytes each, 4,800,000 bytes.
    const size_t bytes = static_cast<size_t>(kRibbons) * 2 * kSamples * kVertexBytes;
    w->source.assign(bytes, 7);
    // Filling both buffers touches their memory now, so the first timed copy does not pay for
    // mapping it in.
    w->target.assign(bytes, 0);
    w->plainOut.resize(kPolygons);
    w->collector._world.MakeTranslation(1.0f, 2.0f, 3.0f);
    return w;
  }();
  return *made;
}

void BM_RibbonsDrawn(benchmark::State& state) {
  World& w = world();
  for (auto _ : state) {
    for (auto& ribbon : w.ribbons) ribbon->collectRenderDatas(nullptr, &w.collector);
    benchmark::DoNotOptimize(w.ribbons[0]->_positions.data());
  }
  // The anchor copies the bytes of exactly kSamples samples, so the ratio means nothing if the
  // count changed. One ribbon stands for all, as they were built by the same steps.
  if (w.ribbons[0]->pairCount() != kSamples) state.SkipWithError("the sample count moved");
}
BENCHMARK(BM_RibbonsDrawn);

void BM_MemcpyRibbonBytes(benchmark::State& state) {
  World& w = world();
  for (auto _ : state) {
    std::memcpy(w.target.data(), w.source.data(), w.source.size());
    benchmark::DoNotOptimize(w.target.data());
    // Makes the compiler treat the copied bytes as read, so that no copy can be dropped.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyRibbonBytes);

void BM_PolygonsCollected(benchmark::State& state) {
  World& w = world();
  for (auto _ : state)
    for (auto& polygon : w.polygons) polygon->collectRenderDatas(nullptr, &w.collector);
}
BENCHMARK(BM_PolygonsCollected);

// Per polygon: W · T(offset) · R(angle about z) · Scale(sx, sy, 1).
void BM_PlainMatrixProducts(benchmark::State& state) {
  World& w = world();
  for (auto _ : state) {
    for (int i = 0; i < kPolygons; ++i) {
      Matrix44f t, r, s, out;
      t.MakeTranslation(0.0f, 0.0f, 0.0f);
      r.MakeRotation(0.001f * static_cast<float>(i), 0.0f, 0.0f, 1.0f);
      s.MakeScale(2.0f, 1.0f, 1.0f);
      // The products are built from the right: scale, rotation, offset, world. For i = 0 the point
      // (0.5, 0, 0) becomes (1, 0, 0) and ends at (2, 2, 3).
      Matrix44f::Multiply(out, r, s);
      // The result is also the right operand here and below, which relies on Multiply() allowing
      // that overlap.
      Matrix44f::Multiply(out, t, out);
      Matrix44f::Multiply(out, w.collector._world, out);
      w.plainOut[static_cast<size_t>(i)] = out;
    }
    benchmark::DoNotOptimize(w.plainOut.data());
  }
}
BENCHMARK(BM_PlainMatrixProducts);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf(
      "\n%d ribbons of %d samples drawn against memcpy of their vertex bytes "
      "(target at most 8)\n",
      kRibbons, kSamples);
  // Both names must be those of registered benchmarks, with the ribbons' time first as the one
  // being judged.
  reporter.printRatio("ribbons", "BM_RibbonsDrawn", "BM_MemcpyRibbonBytes");
  std::printf(
      "%d polygon effects collected against the plain matrix products "
      "(target at most 3)\n",
      kPolygons);
  reporter.printRatio("polygons", "BM_PolygonsCollected", "BM_PlainMatrixProducts");
  benchmark::Shutdown();
  return 0;
}
