// The client's interface input: a click the main view takes reaches the
// GUI manager, the view's frame pass delivers the queued events to the
// dialog that owns the clicked button, and the pointer's moves reach the
// interface, which tells the view whether the pointer is over a control.
// The view's clear takes the interface down before its device.
#include "client/shell/interface_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

#include "client/view/my_view.h"
#include "orvix/engine/font/ov_font.h"
#include "orvix/engine/font/text_map.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/view.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/gui_font_support.h"
#include "support/gui_test_fixture.h"
#include "support/layout_writer.h"
#include "support/recording_dialog.h"
#include "support/recording_window.h"
#include "support/temp_dir.h"
#include "support/texel_device.h"

namespace client::shell {
namespace {

using orvix::engine::TeardownStep;

// What ConnectInterfaceInput installs for the view's clear goes again with
// the test, so that no later view of this program meets it.
struct InterfaceTeardownOff {
  ~InterfaceTeardownOff() {
    for (TeardownStep step :
         {TeardownStep::kGuiManager, TeardownStep::kTextTextures, TeardownStep::kGlyphFonts})
      orvix::engine::SetTeardownStep(step, nullptr);
  }
};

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

  InterfaceTeardownOff teardownOff;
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

class ClientViewWindow : public orvix::test::RecordingWindow {
 public:
  ClientViewWindow() : RecordingWindow(320, 240) { addRef(); }  // the test owns it
};

size_t callIndex(const std::vector<std::string>& calls, const std::string& call) {
  return static_cast<size_t>(std::find(calls.begin(), calls.end(), call) - calls.begin());
}

// The client's main view, cleared as the program ends (its last release):
// the GUI manager has taken its widgets down, no glyph page is left, the
// page's texture map went back to the device before the device shut down,
// and the font system has stopped.
TEST(InterfaceTeardown, TheViewsClearTakesTheInterfaceDownBeforeItsDevice) {
  orvix::test::StartGuiKernel();
  InterfaceTeardownOff teardownOff;
  ASSERT_TRUE(orvix::test::StartGuiTestFont());
  orvix::utils::AutoRef<orvix::test::TexelDevice> device = orvix::test::TexelDevice::publish();
  ASSERT_TRUE(device);
  ClientViewWindow window;
  auto view = std::make_unique<client::view::MyView>();
  view->attach(device.get(), &window);
  ConnectInterfaceInput(*view);

  const int32_t rect[4] = {10, 10, 60, 20};
  orvix::utils::AutoRef<orvix::engine::Widget> label =
      orvix::engine::GUIManager::instance().createWidget("label", "itLabel", "A", nullptr, rect, 3);
  ASSERT_TRUE(label);
  ASSERT_NE(label->getParent(), nullptr);
  orvix::font::GlyphRequest request;
  request.character = u'A';
  request.font = orvix::test::GuiTestFont();
  const char* pageName = orvix::font::TextMapRegistry::instance().getGlyphTexMap(&request);
  ASSERT_NE(pageName, nullptr);
  const std::string page = pageName;
  ASSERT_FALSE(orvix::font::TextMapRegistry::instance().empty());

  view.reset();
  EXPECT_EQ(label->getParent(), nullptr) << "the GUI manager took its widgets down";
  EXPECT_TRUE(orvix::font::TextMapRegistry::instance().empty());
  EXPECT_FALSE(ovFont_IsStarted());
  const std::vector<std::string>& calls = device->calls;
  const size_t freed = callIndex(calls, "FreeTexMap " + page);
  const size_t shutdown = callIndex(calls, "Shutdown");
  ASSERT_LT(shutdown, calls.size()) << "the view shut its device down";
  EXPECT_LT(freed, shutdown) << "the page's texture map goes back before the device";

  label = nullptr;
  orvix::font::TextMapRegistry::instance().clearPages();
  orvix::engine::SetGUIFontLookup(nullptr);
  orvix::test::GuiTestFont() = nullptr;
  ovFont_Shutdown();
  orvix::engine::SetViewInputSink(nullptr);
  orvix::engine::GUIManager::destroyInstance();
  device->unpublish();
}

}  // namespace
}  // namespace client::shell
