// The display steps without a display: the window title's text, the
// program's icon, the status text node under the HUD that ReportStep writes
// to once ready, and FitEmbeddedWindow's answers.
#include "client/shell/client_display.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "client/shell/launcher_link.h"
#include "client/shell/launcher_watchdog.h"
#include "launcher/link/link_block.h"
#include "orvix/engine/font/ntextsegment.h"
#include "orvix/engine/group.h"
#include "orvix/engine/view.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "platform/record_socket.h"
#include "platform/shared_memory.h"
#include "support/capture_appender.h"

namespace client::shell {
namespace {

TEST(ClientDisplayTitle, BuildTimeAndAWholeLastCharacter) {
  EXPECT_EQ(FormatWindowTitle("Orvix Online"), "Orvix Online (BUILDTIME: Dec 27 2012 19:46:46)");
  EXPECT_EQ(FormatWindowTitle(""), " (BUILDTIME: Dec 27 2012 19:46:46)");
  // UTF-8 texts pass as they are.
  EXPECT_EQ(FormatWindowTitle("\xE5\x86\x92\xE9\x99\xA9"),
            "\xE5\x86\x92\xE9\x99\xA9 (BUILDTIME: Dec 27 2012 19:46:46)");
  // A text that fills the room: cut to 255 bytes, never inside a
  // character (each "\xE2\x82\xAC" is one of three bytes).
  for (size_t ascii = 0; ascii < 3; ++ascii) {
    std::string text(ascii, 'a');
    for (int i = 0; i < 100; ++i) text += "\xE2\x82\xAC";
    const std::string title = FormatWindowTitle(text);
    EXPECT_LE(title.size(), 255u) << ascii;
    EXPECT_GE(title.size(), 253u) << ascii;
    EXPECT_EQ((title.size() - ascii) % 3, 0u) << "a cut character is dropped whole: " << ascii;
    EXPECT_EQ(title, text.substr(0, title.size())) << ascii;
  }
}

TEST(ClientDisplayIcon, TheProgramIconHasTransparentCornersAndAnOpaqueMiddle) {
  const client::shell::ProgramIcon& icon = ProgramIconPixels();
  constexpr int side = client::shell::ProgramIcon::kSide;
  ASSERT_EQ(icon.pixels.size(), static_cast<size_t>(side * side));
  for (size_t corner :
       {size_t{0}, size_t{side - 1}, size_t{side * (side - 1)}, icon.pixels.size() - 1})
    EXPECT_EQ(icon.pixels[corner] >> 24, 0u) << "corner " << corner;
  EXPECT_EQ(icon.pixels[side / 2 * side + side / 2] >> 24, 0xFFu) << "an opaque middle";
}

orvix::kernel::q5Object* newTextSegment() { return new orvix::engine::Ntextsegment(); }
void deleteTextSegment(orvix::kernel::q5Object* object) {
  delete dynamic_cast<orvix::engine::Ntextsegment*>(object);
}
// The text node's class, as the engine's start registers it.
void registerTextSegment() {
  static const bool registered = [] {
    q5Kernel_GetKernelServer()->Initialize();
    q5Kernel_RegisterObjectType(
        "Ntextsegment", &newTextSegment, &deleteTextSegment,
        &orvix::engine::Ntextsegment::Ntextsegment_ScriptInterface::instance());
    return true;
  }();
  (void)registered;
}

TEST(ClientDisplaySteps, TheStatusTextHangsUnderTheHudAndShowsTheTextsAfterReady) {
  registerTextSegment();
  orvix::engine::View view;
  orvix::engine::Group hud;
  DisplayHooks hooks;
  std::vector<std::string> ran;
  hooks.hudNode = [&] { return &hud; };
  hooks.startPreDownload = [&] { ran.push_back("pre-download"); };
  hooks.startLogin = [&] { ran.push_back("login"); };
  hooks.markStarted = [&] { ran.push_back("started"); };
  ClientDisplay display(view, hooks);
  StartupSteps steps;
  LauncherWatchdog watchdog;
  display.fill(steps, watchdog);

  steps.createStatusText();
  orvix::engine::Ntextsegment* status = display.statusText();
  ASSERT_NE(status, nullptr);
  ASSERT_EQ(hud.children().size(), 1u);
  EXPECT_EQ(hud.children()[0].get(), status);
  EXPECT_EQ(status->getX(), 10);
  EXPECT_EQ(status->getY(), 10);
  steps.showStatus("Downloading files (1/2).");
  EXPECT_EQ(status->getText(), "Downloading files (1/2).");

  steps.startPreDownload();
  steps.startLogin();
  steps.markStarted();
  EXPECT_EQ(ran, (std::vector<std::string>{"pre-download", "login", "started"}));
  // Without a display the window steps do nothing and the loop ends at once.
  steps.showWindow();
  EXPECT_EQ(steps.runLoop(), 1);
}

TEST(ClientDisplaySteps, WithoutAHudTheStatusTextStillTakesTheTexts) {
  registerTextSegment();
  orvix::test::CaptureAppender log;
  orvix::engine::View view;
  ClientDisplay display(view, DisplayHooks{});
  StartupSteps steps;
  LauncherWatchdog watchdog;
  display.fill(steps, watchdog);
  steps.showStatus("before the node");  // nothing to show it in: ignored
  steps.createStatusText();
  ASSERT_NE(display.statusText(), nullptr);
  steps.showStatus("Ready!");
  EXPECT_EQ(display.statusText()->getText(), "Ready!");
  EXPECT_TRUE(log.contains("[AppStart] No GUI HUD to show the status text in.\r\n"));
}

TEST(ClientDisplayFit, FalseOnlyWhenTheLauncherOfAnEmbeddedWindowHasGone) {
  platform::SharedMemoryBlock block;
  int error = 0;
  ASSERT_TRUE(block.create(launcher::link::kBlockSize, error));
  ASSERT_TRUE(
      launcher::link::FillLinkBlock(block.data(), block.size(), 0x4400001, 0, {"", "/cache/", ""}));
  platform::RecordSocket launcherEnd;
  platform::RecordSocket clientEnd;
  ASSERT_TRUE(platform::RecordSocket::makePair(launcherEnd, clientEnd, error));
  LauncherLink link;
  std::string reason;
  ASSERT_TRUE(link.Open(block.name(), reason)) << reason;
  link.Attach(clientEnd.release());
  LauncherWatchdog watchdog;
  watchdog.start(link, [] {});
  watchdog.setReady();

  orvix::engine::View view;
  ClientDisplay display(view, DisplayHooks{});
  StartupSteps steps;
  display.fill(steps, watchdog);
  struct Case {
    bool embed;
    uint32_t launcherWindow;
    bool afterLeaving;
  };
  const Case cases[] = {{true, 0x4400001, false}, {true, 0, true}, {false, 0x4400001, true}};
  for (const Case& c : cases) {
    steps.placeWindow(c.embed, c.launcherWindow);
    EXPECT_TRUE(display.FitEmbeddedWindow()) << c.embed << " " << c.launcherWindow;
  }

  launcherEnd.close();
  for (int turn = 0; turn < 1000 && !watchdog.launcherGone(); ++turn)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(watchdog.launcherGone());
  for (const Case& c : cases) {
    steps.placeWindow(c.embed, c.launcherWindow);
    EXPECT_EQ(display.FitEmbeddedWindow(), c.afterLeaving) << c.embed << " " << c.launcherWindow;
  }
  watchdog.stop();
}

}  // namespace
}  // namespace client::shell
