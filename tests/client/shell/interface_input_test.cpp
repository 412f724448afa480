// The client's interface input: a click the main view takes reaches the
// GUI manager, the view's frame pass delivers the queued events to the
// dialog that owns the clicked button, and the pointer's moves reach the
// interface, which tells the view whether the pointer is over a control.
#include "client/shell/interface_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

#include "client/view/my_view.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/view.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/gui_test_fixture.h"
#include "support/layout_writer.h"
#include "support/recording_dialog.h"
#include "support/temp_dir.h"

namespace client::shell {
namespace {

TEST(InterfaceInput, AClickReachesItsDialogThroughTheFramePass) {
  orvix::test::StartGuiKernel();
  orvix::test::TempDir folder;
  q5Kernel_CreateDirectory("/iigui");
  ASSERT_TRUE(q5Kernel_MountVFS("/iigui", orvix::kernel::VFS_TYPE_PHYSICS, folder.root().c_str()));
  const int32_t screen[4] = {0, 0, 320, 240};
  orvix::engine::GUIManager::instance().setRect(screen);
  orvix::test::LayoutControl window{"window", "iiWin", {10, 10, 100, 80}, {0, 0, 8, 8}};
  window.children.push_back({"button", "iiBtn", {10, 10, 30, 20}, {0, 0, 8, 8}});
  std::ofstream(folder.root() + "/dialog.xml", std::ios::binary)
      << orvix::test::WriteAttributeLayout({window});
  auto* dialog = new orvix::test::PlainRecordingDialog();
  ASSERT_TRUE(dialog->Create("/iigui/dialog.xml", true, false));

  auto view = std::make_unique<client::view::MyView>();
  ConnectInterfaceInput(*view);
  orvix::engine::ViewInputSink* sink = orvix::engine::GetViewInputSink();
  ASSERT_NE(sink, nullptr) << "the view's input goes to the interface";
  EXPECT_TRUE(sink->guiButtonDown(orvix::engine::kButtonLeft, 35, 30));
  EXPECT_TRUE(sink->guiButtonUp(orvix::engine::kButtonLeft, 35, 30));
  const auto clicked = [&] {
    return std::count(dialog->hooks.begin(), dialog->hooks.end(), "ProcessMsg 3");
  };
  EXPECT_EQ(clicked(), 0) << "queued until the frame pass";
  view->dispatchGUIEvents();
  EXPECT_EQ(clicked(), 1);
  EXPECT_FALSE(orvix::engine::GUIManager::instance().hasEvents());
  view->dispatchGUIEvents();
  EXPECT_EQ(clicked(), 1) << "each event once";

  // The pointer's moves reach the interface: over the button the view
  // knows the pointer is over a control, beside the window it is not.
  EXPECT_TRUE(view->onMouseMove(35, 30, 0, 0, 0));
  EXPECT_TRUE(view->mouseOverGui());
  EXPECT_FALSE(view->onMouseMove(200, 200, 0, 0, 0));
  EXPECT_FALSE(view->mouseOverGui());

  orvix::engine::SetViewInputSink(nullptr);
  orvix::engine::CDlgMgr::instance().destroyAll();
  orvix::engine::GUIManager::destroyInstance();
  q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/iigui");
}

}  // namespace
}  // namespace client::shell
