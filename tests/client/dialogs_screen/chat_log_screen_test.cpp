// The chat log on a real window under Xvfb: invisible (alpha 0) until the
// pointer, moved over it by XTest, makes it whole (255) on the next frame
// update; and a received link drawn in the colour its link text gives. A
// failed check keeps the drawn frame's picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/dialogs/social/dlg_chat_log.h"
#include "dialog_screen_looks.h"
#include "orvix/engine/gui/gui_manager.h"
#include "screen_gui_fixture.h"
#include "screen_text_support.h"
#include "support/layout_writer.h"

namespace chat_log_screen {
namespace {

using client::dialogs::CDlgChatLog;
using orvix::test::Rgba;

constexpr const char* kFolder = "/chatlogscreen";
const Rgba kWindowNavy{0, 0, 128, 255};
const Rgba kCellGrey{128, 128, 128, 255};
const Rgba kBlack{0, 0, 0, 255};

constexpr int kLeft = 20, kTop = 20, kWidth = 280, kHeight = 200;
// The main pane's place in the window.
constexpr int kPaneLeft = 10, kPaneTop = 110, kPaneWidth = 260, kPaneHeight = 80;

std::string ChatLogScreenLayout() {
  orvix::test::LayoutControl window{"window", "chatlog", {kLeft, kTop, kWidth, kHeight},
                                    {},       "",        "default"};
  window.children.push_back(
      {"editlog", "chatlog.edit.chatlog", {kPaneLeft, kPaneTop, kPaneWidth, kPaneHeight}});
  window.children.push_back({"editlog", "chatlog.edit.public_chatlog", {10, 10, 260, 60}});
  window.children.push_back({"label", "chatlog.window.mouseon", {0, 0, kWidth, kHeight}});
  return orvix::test::WriteAttributeLayout({window});
}

class ChatLogOnScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "chat log screen test"; }
  const char* mountFolder() const override { return kFolder; }
  std::vector<uint8_t> styleImage() const override {
    return orvix::test::SolidBlocksImage({kWindowNavy, kCellGrey, kCellGrey, kCellGrey});
  }
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    return dialog_screen::WindowAndCellStyles(kFolder);
  }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(orvix::test::StartScreenText(*device_, 12));
    // The pointer as the window has it.
    orvix::engine::GUIManager::instance().setRenderWindow(&host_->window());
    folder_.write("chatlog.xml", ChatLogScreenLayout());
    folder_.write("stringres.xml", "<root><string id=\"CHATLOG_NORMAL_LUA\" str=\"%s\"/></root>");
    folders_ =
        std::make_unique<dialog_screen::ClientFolders>(folder_.root(), kFolder, device_.get());
    ASSERT_TRUE(folders_->mounted());
    CDlgChatLog* log = CDlgChatLog::Instance();
    ASSERT_NE(log, nullptr);
    ASSERT_NE(log->mainPane(), nullptr);
    log->Show(true, false);
  }

  void TearDown() override {
    dialog_screen::KeepDrawnOnFailure([this](const std::string& name) { return saveDrawn(name); });
    CDlgChatLog::destroy();
    orvix::engine::GUIManager::instance().setRenderWindow(nullptr);
    folders_.reset();
    ScreenGuiTest::TearDown();
    orvix::test::StopGuiTestFont();
  }

  // The window's body beside the panes.
  Rgba bodyPixel() { return pixelAt(kLeft + 140, kTop + 90); }
  // The main pane's pixels near the colour.
  int panePixelsNear(const Rgba& colour) {
    int found = 0;
    for (int y = kTop + kPaneTop; y < kTop + kPaneTop + kPaneHeight; ++y)
      for (int x = kLeft + kPaneLeft; x < kLeft + kPaneLeft + kPaneWidth; ++x)
        found += dialog_screen::NearColour(pixelAt(x, y), colour, 60);
    return found;
  }
  // The pointer over the log and one frame update.
  void hover() {
    ASSERT_NO_FATAL_FAILURE(movePointerTo(kLeft + 140, kTop + 60));
    CDlgChatLog::Instance()->update(1.0f);
  }

 private:
  std::unique_ptr<dialog_screen::ClientFolders> folders_;
};

TEST_F(ChatLogOnScreen, TheLogShowsOnlyOnceHovered) {
  CDlgChatLog* log = CDlgChatLog::Instance();
  log->update(0.1f);
  EXPECT_EQ(log->alpha(), 0);
  drawFrame("chatlog");
  EXPECT_TRUE(dialog_screen::NearColour(bodyPixel(), kBlack, 8)) << "alpha 0 draws nothing";
  ASSERT_NO_FATAL_FAILURE(hover());
  EXPECT_EQ(log->alpha(), 255);
  drawFrame("chatlog");
  EXPECT_TRUE(dialog_screen::NearColour(bodyPixel(), kWindowNavy, 8)) << "alpha 255: the window";
}

TEST_F(ChatLogOnScreen, AReceivedLinkIsDrawnInItsColour) {
  ASSERT_NO_FATAL_FAILURE(hover());
  CDlgChatLog::Instance()->AddChatLog(0, "[^c=ff0000ff^h=12:7][Sword of dawn][^]", "", 0, false, 2,
                                      -1);
  drawFrame("chatlog");
  EXPECT_GT(panePixelsNear({255, 0, 0, 255}), 20) << "the link's red letters";
}

}  // namespace
}  // namespace chat_log_screen
