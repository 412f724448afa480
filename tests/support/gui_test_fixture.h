#pragma once
// Fixture of the toolkit's tests: the kernel with the widget classes, the
// first style fixture loaded, a test manager of 320x240 with its clock, and
// a check at the end that the test left no widget alive.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_style.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "support/gui_style_writer.h"
#include "support/gui_test_manager.h"

namespace orvix::test {

// One drained event, with the widget's name in place of the widget.
struct SeenEvent {
  uint32_t type;
  std::string widget;
  uint32_t data1;
  uint32_t data2;
};

// The kernel with the widget classes and the first style fixture loaded.
inline void StartGuiKernel() {
  q5Kernel_GetKernelServer()->Initialize();
  orvix::engine::RegisterGUIClasses();
  orvix::engine::GUIStyleMgr::instance().loadGUIStyleText(WriteGuiStyleXml(FirstGuiStyleFixture()));
}

class GuiTest : public ::testing::Test {
 public:
  using WidgetRef = orvix::utils::AutoRef<orvix::engine::Widget>;

  void SetUp() override {
    StartGuiKernel();
    factory_ = q5Kernel_GetKernelServer()->GetFactory();
    liveAtStart_ = factory_->GetLiveObjectCount();
    manager_ = std::make_unique<GuiTestManager>();
  }

  void TearDown() override {
    manager_.reset();
    EXPECT_EQ(factory_->GetLiveObjectCount(), liveAtStart_) << "widgets left alive";
  }

  // A widget of the type with its default style, under parent (the manager
  // when null).
  template <class T = orvix::engine::Widget>
  orvix::utils::AutoRef<T> make(const char* type, std::vector<int32_t> rect,
                                orvix::engine::Widget* parent = nullptr, int32_t z = 3,
                                const char* name = "") {
    rect.resize(4, 0);
    WidgetRef widget = manager_->createWidget(
        type, name, "", dynamic_cast<orvix::engine::Container*>(parent), rect.data(), z);
    if (widget) widget->setStyle(nullptr);
    return orvix::utils::AutoRef<T>(widget);
  }

  // Every queued event, oldest first; the queue is emptied.
  std::vector<SeenEvent> drain() {
    std::vector<SeenEvent> seen;
    orvix::engine::GUIEvent event;
    while (manager_->takeEvent(&event))
      seen.push_back({event.type, event.widget ? event.widget->GetObjectName() : "", event.data1,
                      event.data2});
    return seen;
  }

  std::vector<uint32_t> drainTypes() {
    std::vector<uint32_t> types;
    for (const SeenEvent& event : drain()) types.push_back(event.type);
    return types;
  }

  // A left press and release at the point.
  void click(int32_t x, int32_t y, uint32_t buttons = orvix::engine::kButtonLeft) {
    manager_->inputButtonDown(buttons, x, y);
    manager_->inputButtonUp(buttons, x, y);
  }

  GuiTestClock clock_;
  std::unique_ptr<GuiTestManager> manager_;
  orvix::kernel::q5ObjectFactory* factory_ = nullptr;
  size_t liveAtStart_ = 0;
};

}  // namespace orvix::test
