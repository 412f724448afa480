#pragma once
// Fixture of the dialog tests: the kernel with the widget classes and the
// first style fixture, the GUI manager at 320 x 240 as the dialogs' root, a
// real folder mounted at "/gui" for layout files, the log captured, and at
// the end every dialog destroyed and no widget left alive.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/gui_services.h"
#include "orvix/engine/gui/gui_style.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/capture_appender.h"
#include "support/gui_test_fixture.h"
#include "support/layout_writer.h"
#include "support/temp_dir.h"

namespace orvix::test {

class DialogTest : public ::testing::Test {
 public:
  void SetUp() override {
    StartGuiKernel();
    factory_ = q5Kernel_GetKernelServer()->GetFactory();
    liveAtStart_ = factory_->GetLiveObjectCount();
    root_ = &orvix::engine::GUIManager::instance();
    const int32_t screen[4] = {0, 0, 320, 240};
    root_->setRect(screen);
    q5Kernel_CreateDirectory("/gui");
    ASSERT_TRUE(q5Kernel_MountVFS("/gui", orvix::kernel::VFS_TYPE_PHYSICS, folder_.root().c_str()));
  }

  void TearDown() override {
    orvix::engine::CDlgMgr::instance().destroyAll();
    orvix::engine::SetGUIScale(1.0f);
    orvix::engine::GUIManager::destroyInstance();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/gui");
    EXPECT_EQ(orvix::engine::CDlgMgr::instance().dialogCount(), 0u);
    EXPECT_EQ(factory_->GetLiveObjectCount(), liveAtStart_) << "widgets left alive";
  }

  // Writes a layout file into the mounted folder; its virtual path.
  std::string writeLayout(const std::string& name, const std::string& text) {
    std::ofstream(folder_.root() + "/" + name, std::ios::binary) << text;
    return "/gui/" + name;
  }

  orvix::engine::Widget* named(const char* name) {
    orvix::kernel::AutorefObject object = q5Kernel_FindObject(name);
    return dynamic_cast<orvix::engine::Widget*>(object.get());
  }

  // An event record as a widget posts it.
  orvix::engine::GUIEvent event(uint32_t type, orvix::engine::Widget* widget, uint32_t data1 = 0,
                                uint32_t data2 = 0) {
    orvix::engine::GUIEvent record;
    record.type = type;
    record.widget = widget;
    record.data1 = data1;
    record.data2 = data2;
    return record;
  }

  std::vector<int32_t> rectOf(const orvix::engine::Widget* widget) {
    if (widget == nullptr) return {};
    return {widget->getX(), widget->getY(), widget->getWidth(), widget->getHeight()};
  }

  CaptureAppender log_;
  GuiTestClock clock_;
  TempDir folder_;
  orvix::engine::GUIManager* root_ = nullptr;
  orvix::kernel::q5ObjectFactory* factory_ = nullptr;
  size_t liveAtStart_ = 0;
};

}  // namespace orvix::test
