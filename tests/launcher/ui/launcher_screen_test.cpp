// The launcher on the screen, from its page to the game frame: the real
// program under the suite's X display, its page from nginx on 127.0.0.1,
// the client's stand-in as the game. A failed run keeps its screenshot as
// a PNG beside the test log.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#include "launcher/sample_server.h"
#include "platform/child_process.h"
#include "support/screen_reader.h"
#include "support/temp_dir.h"
#include "support/x_display_server.h"
#include "web_sandbox.h"

namespace {

using orvix::test::ScreenRect;
using orvix::test::within;

// The sample page's colours and places (data/launcher-sample).
constexpr int64_t kPageBackground = 0x1e3c8c, kPicture = 0xd03020, kPlay = 0xf0c020;
constexpr int64_t kLoadingBackground = 0x102030, kProgress = 0xff8a15, kStandIn = 0x20c040;

class LauncherScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(display_.start(&error)) << error;
    ASSERT_TRUE(screen_.open());
    ASSERT_TRUE(server_.start(root_, error)) << error;
    root_.folder("home/.cache");
  }

  void TearDown() override {
    if (HasFailure()) {
      const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      screen_.savePng("launcher_screen_" + name + ".png");
    }
    if (launcher_.pid() > 0 && !launcher_.reaped()) {
      ::kill(launcher_.pid(), SIGTERM);
      int ignored = 0;
      launcher_.reap(ignored);
    }
    server_.stop();
  }

  void startLauncher(const std::string& script) {
    const std::string home = root_.file("home");
    platform::SpawnRequest request{ORVIX_LAUNCHER, {"-config", root_.file("launcher.xml")}};
    request.environment = {{"HOME", home},
                           {"XDG_CONFIG_HOME", home + "/.config"},
                           {"XDG_DATA_HOME", home + "/.local/share"},
                           {"XDG_CACHE_HOME", home + "/.cache"},
                           {"XDG_CONFIG_DIRS", root_.file("etc-xdg")},
                           {"http_proxy", ""},
                           {"https_proxy", ""},
                           {"HTTP_PROXY", ""},
                           {"HTTPS_PROXY", ""},
                           {"NO_AT_BRIDGE", "1"},
                           {"G_SLICE", "always-malloc"},
                           {"LSAN_OPTIONS", std::string("suppressions=") + ORVIX_LEAK_SUPPRESSIONS},
                           {"ORVIX_STANDIN_SCRIPT", script},
                           {"ORVIX_STANDIN_RECORD", root_.file("standin.txt")}};
    for (auto& variable : orvix::test::WebSandboxEnvironment())
      request.environment.push_back(std::move(variable));
    // The launcher's log lines go to its standard output, kept in a file.
    const int output =
        ::open(root_.file("launcher.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(output, 0);
    request.handOverFrom = output;
    request.handOverAt = STDOUT_FILENO;
    int code = 0;
    const bool spawned = launcher_.spawn(request, code);
    ::close(output);
    ASSERT_TRUE(spawned) << code;
  }

  bool journalHas(const std::string& line) const {
    return root_.read("standin.txt").find(line + "\n") != std::string::npos;
  }

  orvix::test::XDisplayServer display_;
  orvix::test::ScreenReader screen_;
  orvix::test::TempDir root_;
  orvix::test::SampleServer server_;
  platform::ChildProcess launcher_;
};

TEST_F(LauncherScreenTest, FromThePageThroughTheLoadingWindowToTheGameFrame) {
  const std::string goAhead = root_.file("go-ahead"), end = root_.file("end");
  const std::string full = root_.file("full"), back = root_.file("back"),
                    refused = root_.file("refused");
  startLauncher("startup;waitfile:" + goAhead + ";window:20c040;ready;waitfile:" + full +
                ";fullscreen:100,100;waitfile:" + back + ";cmd:6,0;waitfile:" + refused +
                ";hostmsg:4095,0;stranger:1;mode:0,0,1;waitfile:" + end + ";exit:0");

  // The main window: 795 x 600, centred, undecorated, showing the page.
  ScreenRect page;
  ASSERT_TRUE(within(90, [&] { return screen_.findWindow("Orvix", page); }))
      << "no launcher window";
  int screenWidth = 0, screenHeight = 0;
  screen_.screenSize(screenWidth, screenHeight);
  EXPECT_EQ(page.width, 795);
  EXPECT_EQ(page.height, 600);
  EXPECT_EQ(page.x, (screenWidth - 795) / 2);
  EXPECT_EQ(page.y, (screenHeight - 600) / 2);
  ASSERT_TRUE(within(60, [&] { return screen_.pixel(page.x + 100, page.y + 100) == kPicture; }))
      << "page not shown";
  EXPECT_EQ(screen_.pixel(page.x + 600, page.y + 100), kPageBackground);
  EXPECT_EQ(screen_.pixel(page.x + 500, page.y + 490), kPlay);

  // A mouse-down on the picture drags the window: once the page has asked
  // for the move, the window follows the pointer.
  screen_.moveTo(page.x + 200, page.y + 200);
  screen_.button(true);
  ScreenRect moved = page;
  int step = 0;
  const bool followed = within(20, [&] {
    ++step;
    screen_.moveTo(page.x + 200 + step, page.y + 200 + step);
    return screen_.findWindow("Orvix", moved) && moved.x > page.x && moved.y > page.y;
  });
  screen_.button(false);
  ASSERT_TRUE(followed) << "the window stayed at " << moved.x << "," << moved.y;
  ASSERT_TRUE(within(20, [&] { return screen_.pointerFree(); })) << "the move did not end";

  // A mouse-down on the link does not: a one-pixel move (far below the
  // distance that starts dragging a link) leaves the window where it is,
  // and the release clicks the link, which launches the game.
  ScreenRect settled;
  ASSERT_TRUE(screen_.findWindow("Orvix", settled));
  const int linkX = settled.x + 600, linkY = settled.y + 460;
  screen_.moveTo(linkX, linkY);
  screen_.button(true);
  screen_.moveTo(linkX + 1, linkY);
  ScreenRect still;
  EXPECT_FALSE(within(2, [&] {
    return screen_.findWindow("Orvix", still) && still.x != settled.x;
  })) << "a link must not drag";
  screen_.moveTo(linkX, linkY);
  screen_.button(false);
  ASSERT_TRUE(within(20, [&] { return screen_.pointerFree(); }));

  // The loading window at loading_rect (170, 560, 480 x 25) in the page's
  // background and progress colours.
  ScreenRect loading;
  ASSERT_TRUE(within(60, [&] { return screen_.findWindow("Client: sample", loading); }))
      << "no loading window";
  EXPECT_EQ(loading.x, settled.x + 170);
  EXPECT_EQ(loading.y, settled.y + 560);
  EXPECT_EQ(loading.width, 480);
  EXPECT_EQ(loading.height, 25);
  EXPECT_TRUE(within(
      30, [&] { return screen_.pixel(loading.x + 5, loading.y + 5) == kLoadingBackground; }));
  // The bar's line lies at y = 20 in a window under 60 pixels high and
  // fills from 10 % of the width.
  EXPECT_TRUE(
      within(30, [&] { return screen_.pixel(loading.x + 50, loading.y + 20) == kProgress; }));
  root_.write("go-ahead", "");

  // After the stand-in's embedded ready: the game frame, 1024 x 768 (800 x
  // 600 on a small screen), centred, showing the stand-in's colour.
  const bool small = screenWidth <= 1024 || screenHeight <= 768;
  const int frameWidth = small ? 800 : 1024, frameHeight = small ? 600 : 768;
  ScreenRect frame;
  ASSERT_TRUE(within(60, [&] {
    return screen_.findWindow("Client: sample", frame) && frame.width == frameWidth &&
           frame.height == frameHeight;
  })) << "no game frame";
  EXPECT_EQ(frame.x, (screenWidth - frameWidth) / 2);
  EXPECT_EQ(frame.y, (screenHeight - frameHeight) / 2);
  EXPECT_TRUE(within(20, [&] { return screen_.pixel(frame.x + 10, frame.y + 10) == kStandIn; }));
  EXPECT_TRUE(within(20, [&] {
    return screen_.pixel(frame.x + frameWidth / 2, frame.y + frameHeight / 2) == kStandIn;
  })) << "the client's window keeps the frame's size";
  EXPECT_FALSE(screen_.findWindow("Orvix", page)) << "the main window is hidden";

  // The client's window goes full screen by itself: its mode notice alone
  // tells the launcher, whose frame then paints what the window left.
  root_.write("full", "");
  EXPECT_TRUE(within(20, [&] { return journalHas("mode own 1 100x100"); }));
  EXPECT_TRUE(within(20, [&] { return screen_.pixel(50, 50) == kStandIn; }));
  EXPECT_TRUE(within(20, [&] {
    return screen_.pixel(frame.x + 10, frame.y + 10) == kLoadingBackground;
  })) << "the notice did not set the full-screen flag";

  // Leaving full screen (copy 6 with 0, which only counts in full screen):
  // the launcher asks the game window for the frame's size, and the window
  // comes back under the frame.
  root_.write("back", "");
  EXPECT_TRUE(within(20, [&] {
    return journalHas("mode request 0 " + std::to_string(frameWidth) + "x" +
                      std::to_string(frameHeight));
  })) << root_.read("standin.txt");
  EXPECT_TRUE(within(20, [&] {
    return screen_.pixel(frame.x + frameWidth / 2, frame.y + frameHeight / 2) == kStandIn;
  })) << "the window did not come back";

  // A message the launcher does not take, and a mode notice from another
  // window than the game's, are refused with log lines (read at the end); the client's full-screen
  // request reaches the window at the desktop's size.
  root_.write("refused", "");
  EXPECT_TRUE(within(20, [&] {
    return journalHas("mode request 1 " + std::to_string(screenWidth) + "x" +
                      std::to_string(screenHeight));
  })) << root_.read("standin.txt");
  EXPECT_TRUE(
      within(20, [&] { return screen_.pixel(screenWidth - 5, screenHeight - 5) == kStandIn; }));

  // The client ends: the launcher ends with it, cleanly (a leak report
  // would change its exit code).
  root_.write("end", "");
  ASSERT_TRUE(within(60, [&] { return launcher_.hasEnded(); })) << "the launcher did not end";
  int code = -1;
  ASSERT_TRUE(launcher_.reap(code));
  EXPECT_EQ(code, 0);
  // Its log, complete once it has ended.
  const std::string log = root_.read("launcher.log");
  for (const char* line :
       {"[GameWindow] Refused host message: window message 0xfff is not taken here.",
        "[GameWindow] Refused host message: mode notice from another window."})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

// Where bubblewrap cannot start, the launcher under test gets the relaxing
// variable; it is never set for a helper that works.
TEST(WebSandbox, AHelperThatCannotStartRelaxesTheSandbox) {
  using Environment = std::vector<std::pair<std::string, std::string>>;
  const Environment relaxed{{orvix::test::kWebSandboxOff, "1"}};
  EXPECT_EQ(orvix::test::WebSandboxEnvironment("/bin/false"), relaxed);
  EXPECT_EQ(orvix::test::WebSandboxEnvironment("/nonexistent/bwrap"), relaxed);
  EXPECT_EQ(orvix::test::WebSandboxEnvironment("/bin/true"), Environment{});
}

}  // namespace
