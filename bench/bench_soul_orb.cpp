// The soul orb's collection with its fill unchanged (the per-pass work of
// the tool bar's orb: the fill test, the matrices, two quads handed on)
// against a plain widget node of one 4-vertex quad collected into the same
// collector by the toolkit's own per-pass step (placement, matrices, the
// widget's animated values, one quad handed on).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "client/hud/toolbars/soul_orb_node.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "quiet_log.h"
#include "support/gui_test_manager.h"
#include "timing_reporter.h"

namespace {

using orvix::engine::RenderDatas;

// A collector that only counts what it is handed.
class CountingCollector : public orvix::engine::RenderCollector {
 public:
  CountingCollector() {
    camera.setViewport(0, 0, 640, 480);
    _mainCamera = &camera;
  }
  ~CountingCollector() override { _mainCamera = nullptr; }
  void addSkin2RenderDatas(orvix::glrender::IRenderDevice*, int, RenderDatas* data,
                           const orvix::math::Matrix44f&, const orvix::math::Matrix44f& world,
                           orvix::engine::Node*, orvix::engine::Skin2*, int) override {
    added += data != nullptr ? 1 : 0;
    benchmark::DoNotOptimize(world.data()[3]);
  }
  orvix::engine::PassCamera camera;
  size_t added = 0;
};

// A widget node of one quad and no material: the toolkit's ordinary
// collection of a plain widget.
class PlainQuadNode : public orvix::engine::NodeContainerV {
 public:
  void setupGeometry() override {
    markStreamsDirty();
    _indexed = false;
    _primitiveType = orvix::glrender::PRIMITIVE_TRIANGLE_STRIP;
    _primitiveCount = 2;
    _streamFlags = RenderDatas::kPositionFlag;
    _positions.assign(4, orvix::math::Vector3f(0.0f, 0.0f, 0.0f));
  }
  void buildPositions() override {
    if (_positions.size() < 4) return;
    for (int i = 0; i < 4; ++i)
      _positions[i] = orvix::math::Vector3f(float(i & 1), float(i >> 1), 0.5f);
    _positionDirty = true;
  }
};

orvix::utils::AutoRef<orvix::engine::Widget> progressBar(orvix::test::GuiTestManager& manager,
                                                         int32_t left) {
  orvix::utils::AutoRef<orvix::engine::Widget> bar(q5Kernel_CreateObject("GUI_progressbar"));
  bar->setManager(&manager);
  manager.addChild(bar.get());
  const int32_t place[4] = {left, 400, 44, 44};
  bar->setRect(place);
  dynamic_cast<orvix::engine::GUI_progressbar*>(bar.get())->setRange(0, 100, 88);
  return bar;
}

struct Scene {
  Scene() {
    q5Kernel_GetKernelServer()->Initialize();
    orvix::engine::RegisterGUIClasses();
    orvix::engine::RegisterGUINodeClasses();
    orvix::engine::Skin2::registerClass();
    const int32_t screen[4] = {0, 0, 640, 480};
    manager.setRect(screen);
    bar = progressBar(manager, 500);
    orb = client::hud::MakeSoulOrb();
    orb->setWidget(bar.get());
    plainBar = progressBar(manager, 400);
    q5Kernel_RegisterObjectType(
        "BenchPlainQuadNode", &orvix::engine::createEngineObject<PlainQuadNode>,
        &orvix::engine::destroyEngineObject<PlainQuadNode>,
        &orvix::engine::NodeContainerV::NodeContainerV_ScriptInterface::instance());
    orvix::kernel::AutorefObject made = q5Kernel_CreateObject("BenchPlainQuadNode");
    plain = orvix::utils::AutoRef<PlainQuadNode>(dynamic_cast<PlainQuadNode*>(made.get()));
    plain->setWidget(plainBar.get());
    plain->setupGeometry();
    // The first pass builds the quads and the materials.
    orb->collectSelf(nullptr, &collector);
    plain->collectSelf(nullptr, &collector);
  }
  orvix::test::GuiTestManager manager;
  orvix::utils::AutoRef<orvix::engine::Widget> bar, plainBar;
  orvix::utils::AutoRef<client::hud::GUIVSoulOrb> orb;
  orvix::utils::AutoRef<PlainQuadNode> plain;
  CountingCollector collector;
};

Scene& scene() {
  static Scene made;
  return made;
}

void orbPass(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) s.orb->collectSelf(nullptr, &s.collector);
}

void plainQuad(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) s.plain->collectSelf(nullptr, &s.collector);
}

BENCHMARK(orbPass)->Unit(benchmark::kNanosecond);
BENCHMARK(plainQuad)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
  orvix::bench::SilenceConsoleLog();
  benchmark::Initialize(&argc, argv);
  scene();
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nGoogle Benchmark, best times (ns), one pass with the fill unchanged:\n");
  reporter.printRatio("soul orb / plain quad", "orbPass", "plainQuad");
  benchmark::Shutdown();
  return 0;
}
