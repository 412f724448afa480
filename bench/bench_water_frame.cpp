// A frame on llvmpipe with one reflecting water plane against the same
// scene without water: 20 vertex-coloured panels above a 64 x 64 water grid,
// the main camera collected and drawn into a 512 x 512 window, the size of the reflection target;
// with water the frame also runs the water steps (entries, the refresh with the reflection camera's
// collection, the hand-over and the draw into the 512 x 512 target). Every frame refreshes the
// reflection (frames 200 ms apart), the dearer case. The two kinds of frame alternate; each figure
// is the median of its frames; the ratio (with water / without) has the target at most 2.2. The
// water update and the reflection's draw (waited for) are printed too.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench_display.h"
#include "bench_gl_window.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/environment/nwater.h"
#include "orvix/engine/environment/water_manager.h"
#include "orvix/engine/group.h"
#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/view.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/render_display.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "quiet_log.h"
#include "support/colour_panel_node.h"
#include "support/recording_window.h"

namespace {

using orvix::engine::WaterManager;
using orvix::math::Vector3f;

// The kernel's clock reads this counter and not real time, so the frame step seen by the kernel is
// the same on each run.
uint32_t g_tick = 1000;
uint32_t benchTick() { return g_tick; }

// Takes a copy because it sorts. With an even count it returns the upper of the two middle values:
// for 40 figures, index 20, the 21st smallest. The list must not be empty.
double medianOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Reading a pixel back makes GL finish the drawing queued before it. Without this the clock would
// stop once the commands were handed over, not when they were rendered.
void waitForGl(orvix::glrender::IRenderDevice& device) {
  uint8_t pixel[4];
  device.ReadColorBuffer(0, 0, 1, 1, static_cast<orvix::glrender::PixelFormat>(0),
                         static_cast<orvix::glrender::PixelType>(5), pixel);
}

}  // namespace

int main() {
  orvix::bench::KeepKernelLogPrivate();
  q5Kernel_GetKernelServer()->Initialize();
  // The classes are registered before the scene is built, because the groups, panels and water are
  // created by class name further down.
  orvix::glrender::RegisterRenderClasses();
  orvix::engine::Skin2::registerClass();
  orvix::test::registerWaterSceneClasses();
  // The clock is installed before the first UpdateFrame, so both updates read g_tick: 1000, then
  // 1200.
  q5Kernel_GetKernelServer()->setClock({&benchTick, nullptr, nullptr});
  q5Kernel_GetKernelServer()->UpdateFrame();
  g_tick += 200;
  q5Kernel_GetKernelServer()->UpdateFrame();

  orvix::test::XDisplayServer server;
  // Without a display or a device the program ends with 0, so such a machine does not count as a
  // failure.
  if (!orvix::bench::StartDisplay(server)) return 0;
  orvix::glrender::IGLWindow window;
  std::unique_ptr<orvix::glrender::IGLDevice> device = orvix::bench::OpenBenchDevice(window, 512);
  if (device == nullptr) return 0;
  device->addRef();  // the program owns it
  device->SetObjectName("$RenderDevice");
  device->SetCullMode(orvix::glrender::CULLMODE_NONE, false);
  orvix::glrender::g_FrameTick = 1;
  orvix::engine::Skin2Config::getInstance().SetTechName(5, "refl_refr");
  {
    orvix::test::RecordingWindow stand(512, 512);
    // The object lives on the stack, so this extra reference keeps its count from reaching zero
    // when the view lets go of it.
    stand.addRef();
    orvix::engine::View view;
    view.attach(device.get(), &stand);
    orvix::engine::Camera& camera = view.getMainCamera();
    camera.setViewport(0, 0, 512, 512);
    // The angle is 60 degrees in radians; the aspect of 1 fits the square 512 x 512 viewport.
    camera.setPerspective(1.0471976f, 1.0f, 0.5f, 200.0f);
    camera.setLookAt(Vector3f(0, 8, 20), Vector3f(0, 0, -10), Vector3f(0, 1, 0));
    orvix::utils::AutoRef<orvix::engine::Group> dry(q5Kernel_CreateObject("Group"));
    orvix::utils::AutoRef<orvix::engine::Group> wet(q5Kernel_CreateObject("Group"));
    for (int i = 0; i < 20; ++i) {
      // Each root gets its own panel with the same values, so the two scenes differ only by the
      // water.
      for (orvix::engine::Group* root : {dry.get(), wet.get()}) {
        orvix::utils::AutoRef<orvix::test::ColourPanelNode> panel(
            q5Kernel_CreateObject("ColourPanel"));
        // Five columns, 5 apart and centred on zero, in four rows 6 apart. For i = 7 the column is
        // 2 and x is 0, while the row is 1 and the depth -6.
        const float x = static_cast<float>(i % 5) * 5 - 10;
        panel->place(x - 1, 1, x + 1, 4, static_cast<float>(i / 5) * -6, 0xFF2040E0u);
        root->append(orvix::engine::Group::NodeRef(panel.get()));
      }
    }
    orvix::utils::AutoRef<orvix::engine::Nwater> water(q5Kernel_CreateObject("Nwater"));
    water->load(nullptr, nullptr);
    wet->append(orvix::engine::Group::NodeRef(water.get()));

    WaterManager& manager = WaterManager::getInstance();
    std::vector<double> withWater, withoutWater, updateMs, drawMs;
    // Round 0 warms things up and is left out of the figures, so 41 rounds give 40 values for each
    // kind of frame.
    for (int round = 0; round < 41; ++round) {
      // Even rounds draw the wet frame first, odd rounds the dry one, so neither kind gains from a
      // fixed place in the round.
      for (const bool wetFrame : {round % 2 == 0, round % 2 != 0}) {
        view.setRootNode(wetFrame ? wet.get() : dry.get());
        const auto start = std::chrono::steady_clock::now();
        device->BeginFrame();
        // The entries of the previous wet frame are dropped before the scene is collected, and the
        // update then works on those of this frame only.
        if (wetFrame) manager.clearWaterEntries();
        view.collectScene(&camera, nullptr);
        const auto beforeUpdate = std::chrono::steady_clock::now();
        if (wetFrame) manager.update(view, camera);
        if (wetFrame && round > 0)
          updateMs.push_back(std::chrono::duration<double, std::milli>(
                                 std::chrono::steady_clock::now() - beforeUpdate)
                                 .count());
        // Runs in both kinds of frame. It counts in the frame's total but in neither the update
        // nor the reflection figure.
        orvix::engine::RenderQueue::updatePendingRenderDatas(device.get());
        // The parity flip and the collector swap stand between collecting and drawing; moving
        // either past the draw would change which collection is drawn.
        orvix::engine::g_FrameParity = !orvix::engine::g_FrameParity;
        camera.swapRenderCollectors();
        if (wetFrame) {
          manager.assignSkins(view);
          const auto beforeDraw = std::chrono::steady_clock::now();
          // The reflection is drawn before the main camera, whose picture uses it. The wait gives
          // the reflection a time of its own, and its cost also falls into the wet frame's total.
          manager.drawReflections(view);
          waitForGl(*device);
          if (round > 0)
            drawMs.push_back(std::chrono::duration<double, std::milli>(
                                 std::chrono::steady_clock::now() - beforeDraw)
                                 .count());
        }
        camera.draw(device.get());
        device->EndFrame();
        // This wait comes before the frame's time is taken, so rendering of the main picture is
        // included.
        waitForGl(*device);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        if (round > 0) (wetFrame ? withWater : withoutWater).push_back(ms);
      }
    }
    const double wetMs = medianOf(withWater);
    const double dryMs = medianOf(withoutWater);
    std::printf(
        "llvmpipe frame with one reflecting plane %7.2f ms vs without water %7.2f ms "
        "(medians of %zu)   ratio %.2f (target <= 2.2)\n",
        wetMs, dryMs, withWater.size(), wetMs / dryMs);
    std::printf("reflection renders: %u; update %.2f ms, reflection draw %.2f ms\n",
                manager.reflectionRenders(), medianOf(updateMs), medianOf(drawMs));
    // Teardown goes from users to resources: the manager, the view's root and the camera let go
    // first, then the groups are emptied and the update lists cleared, all while the device still
    // exists.
    manager.releaseAll();
    view.setRootNode(nullptr);
    camera.releaseRenderData();
    dry->clear();
    wet->clear();
    orvix::engine::Node::clearUpdateLists();
  }
  orvix::engine::releaseSharedRenderDatas();
  // The name is taken off before the device is destroyed, and the window closes last because the
  // device was opened on it.
  device->SetObjectName(nullptr);
  device.reset();
  window.Close();
  return 0;
}
