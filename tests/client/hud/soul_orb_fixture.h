#pragma once
// The soul orb's fixture: the kernel with the widget, node and material
// classes, a test manager of the screen size with its desktop node, one
// progress bar (or another widget) drawn by a new orb, and the recording
// collector with a camera viewport of the same size.
#include <gtest/gtest.h>

#include <memory>

#include "client/hud/toolbars/soul_orb_node.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "support/gui_test_manager.h"
#include "support/recording_collector.h"

namespace client::hud::test {

class SoulOrbTest : public ::testing::Test {
 public:
  // The widget's place on the screen.
  static constexpr int32_t kLeft = 100, kTop = 40, kWidth = 64, kHeight = 80;

  void SetUp() override { start(320, 240); }
  void TearDown() override { stop(); }

  void start(int32_t width, int32_t height, const char* type = "GUI_progressbar") {
    q5Kernel_GetKernelServer()->Initialize();
    orvix::engine::RegisterGUIClasses();
    orvix::engine::RegisterGUINodeClasses();
    orvix::engine::Skin2::registerClass();
    screen_[0] = width;
    screen_[1] = height;
    manager_ = std::make_unique<orvix::test::GuiTestManager>();
    const int32_t rect[4] = {0, 0, width, height};
    manager_->setRect(rect);
    desktop_ = orvix::utils::AutoRef<orvix::engine::GUIVNode_desktop>(
        q5Kernel_CreateObject("GUIVNode_desktop"));
    desktop_->setWidget(manager_.get());
    collector_ = std::make_unique<orvix::test::RecordingCollector>(width, height);
    widget_ = orvix::utils::AutoRef<orvix::engine::Widget>(q5Kernel_CreateObject(type));
    orb_ = MakeSoulOrb();
    ASSERT_TRUE(orb_);
    orb_->setWidget(widget_.get());
    widget_->setManager(manager_.get());
    manager_->addChild(widget_.get());
    const int32_t place[4] = {kLeft, kTop, kWidth, kHeight};
    widget_->setRect(place);
  }

  void stop() {
    if (widget_) manager_->destroyWidget(widget_.get());
    widget_.reset();
    orb_.reset();
    manager_.reset();
    desktop_.reset();
    collector_.reset();
  }

  void restart(int32_t width, int32_t height, const char* type = "GUI_progressbar") {
    stop();
    start(width, height, type);
  }

  orvix::engine::GUI_progressbar* bar() const {
    return dynamic_cast<orvix::engine::GUI_progressbar*>(widget_.get());
  }
  void setBar(int32_t position, int32_t maximum) { bar()->setRange(0, maximum, position); }

  void frame() {
    collector_->batches.clear();
    desktop_->collectRenderDatas(nullptr, collector_.get());
  }

  // A vertex's y in screen pixels (from the top), through the last world
  // matrix.
  float pixelY(const orvix::engine::RenderDatas& quad, size_t vertex) const {
    const float* m = orb_->lastWorld().data();
    const auto& p = quad._positions[vertex];
    const float ny = m[4] * p.x + m[5] * p.y + m[7];
    return (1.0f - ny) * static_cast<float>(screen_[1]) / 2.0f;
  }
  float pixelX(const orvix::engine::RenderDatas& quad, size_t vertex) const {
    const float* m = orb_->lastWorld().data();
    const auto& p = quad._positions[vertex];
    const float nx = m[0] * p.x + m[1] * p.y + m[3];
    return (nx + 1.0f) * static_cast<float>(screen_[0]) / 2.0f;
  }

  // Marks every array of both quads as uploaded, so that a later rebuild
  // shows in the flags.
  void markUploaded() {
    for (orvix::engine::RenderDatas* quad : {&orb_->orbQuad(), &orb_->surfaceQuad()}) {
      quad->_positionDirty = false;
      quad->_texCoordDirty[0] = quad->_texCoordDirty[1] = false;
    }
  }
  bool anyRebuilt() {
    bool rebuilt = false;
    for (orvix::engine::RenderDatas* quad : {&orb_->orbQuad(), &orb_->surfaceQuad()})
      rebuilt =
          rebuilt || quad->_positionDirty || quad->_texCoordDirty[0] || quad->_texCoordDirty[1];
    return rebuilt;
  }

 protected:
  int32_t screen_[2] = {320, 240};
  std::unique_ptr<orvix::test::GuiTestManager> manager_;
  orvix::utils::AutoRef<orvix::engine::GUIVNode_desktop> desktop_;
  std::unique_ptr<orvix::test::RecordingCollector> collector_;
  orvix::utils::AutoRef<orvix::engine::Widget> widget_;
  orvix::utils::AutoRef<GUIVSoulOrb> orb_;
};

}  // namespace client::hud::test
