// The soul orb's collection with its fill unchanged (the per-pass work of
// the tool bar's orb: the fill test, the matrices, two quads handed on)
// against one plain 4-vertex quad handed to the same collector with an
// identity world and the camera's view.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "client/hud/toolbars/soul_orb_node.h"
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

struct Scene {
  Scene() {
    q5Kernel_GetKernelServer()->Initialize();
    orvix::engine::RegisterGUIClasses();
    orvix::engine::RegisterGUINodeClasses();
    orvix::engine::Skin2::registerClass();
    const int32_t screen[4] = {0, 0, 640, 480};
    manager.setRect(screen);
    bar = orvix::utils::AutoRef<orvix::engine::Widget>(q5Kernel_CreateObject("GUI_progressbar"));
    orb = client::hud::MakeSoulOrb();
    orb->setWidget(bar.get());
    bar->setManager(&manager);
    manager.addChild(bar.get());
    const int32_t place[4] = {500, 400, 44, 44};
    bar->setRect(place);
    dynamic_cast<orvix::engine::GUI_progressbar*>(bar.get())->setRange(0, 100, 88);
    // The first pass builds the quads and the materials.
    orb->collectSelf(nullptr, &collector);
    for (int i = 0; i < 4; ++i) quad.addPosition(float(i & 1), float(i >> 1), 0.5f);
    quad._primitiveType = orvix::glrender::PRIMITIVE_TRIANGLE_STRIP;
    quad._primitiveCount = 2;
  }
  orvix::test::GuiTestManager manager;
  orvix::utils::AutoRef<orvix::engine::Widget> bar;
  orvix::utils::AutoRef<client::hud::GUIVSoulOrb> orb;
  CountingCollector collector;
  RenderDatas quad;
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
  for (auto _ : state) {
    orvix::math::Matrix44f view;
    std::memcpy(view.data(), s.collector.camera.getViewMatrix(), 16 * sizeof(float));
    orvix::math::Matrix44f world;
    s.collector.addSkin2RenderDatas(nullptr, 3, &s.quad, view, world, nullptr, nullptr, 0);
  }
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
