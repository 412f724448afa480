// "type TEXT" and "key NAME" of ov_x_probe, as scripts/run uses them on the
// login screen: a window of our own holds the focus and records the key
// presses that reach it, with the text X makes of them. "close TITLE", with
// which the run ends the game, sends that window the close request of the
// window protocols.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/x_display_leaks.h"
#include "support/x_display_server.h"

namespace {

// Runs the probe with the arguments; its exit code, or -1 when it did not
// end within ten seconds (then it is stopped by its id).
int runProbe(const std::vector<std::string>& arguments) {
  std::vector<char*> argv{const_cast<char*>(ORVIX_X_PROBE)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    execv(ORVIX_X_PROBE, argv.data());
    _exit(127);
  }
  if (child < 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class XProbeKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(server_.start(&error)) << error;
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr);
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 200, 100, 0, 0, 0);
    XSelectInput(display_, window_, KeyPressMask | ExposureMask | StructureNotifyMask);
    XMapRaised(display_, window_);
    // Wait (bounded) until the window is mapped, then give it the focus.
    bool mapped = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!mapped && std::chrono::steady_clock::now() < deadline) {
      XEvent event;
      if (XCheckTypedWindowEvent(display_, window_, MapNotify, &event))
        mapped = true;
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(mapped);
    XStoreName(display_, window_, "Probe Target (build 1)");
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    XSync(display_, False);
  }
  void TearDown() override {
    if (display_ != nullptr) XCloseDisplay(display_);
    server_.stop();
  }

  // The text and key names of the presses that reach the window until
  // count presses came or five seconds passed.
  std::vector<std::string> presses(size_t count) {
    std::vector<std::string> seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (seen.size() < count && std::chrono::steady_clock::now() < deadline) {
      XEvent event;
      if (!XCheckTypedWindowEvent(display_, window_, KeyPress, &event)) {
        pollfd ready{ConnectionNumber(display_), POLLIN, 0};
        poll(&ready, 1, 20);
        continue;
      }
      char text[8] = {};
      KeySym symbol = NoSymbol;
      const int length = XLookupString(&event.xkey, text, sizeof text, &symbol, nullptr);
      if (symbol == XK_Shift_L) continue;
      const char* name = XKeysymToString(symbol);
      seen.push_back(symbol == XK_Return ? std::string("<") + (name ? name : "?") + ">"
                                         : std::string(text, static_cast<size_t>(length)));
    }
    return seen;
  }

  orvix::test::XDisplayServer server_;
  Display* display_ = nullptr;
  Window window_ = 0;
};

TEST_F(XProbeKeys, TypedTextArrivesCharacterByCharacterWithShiftWhereNeeded) {
  ASSERT_EQ(runProbe({"type", "Ab1!z@ ."}), 0);
  EXPECT_EQ(presses(8), (std::vector<std::string>{"A", "b", "1", "!", "z", "@", " ", "."}));
}

TEST_F(XProbeKeys, AKeyByItsNameIsPressedOnce) {
  ASSERT_EQ(runProbe({"key", "Return"}), 0);
  EXPECT_EQ(presses(1), (std::vector<std::string>{"<Return>"}));
}

TEST_F(XProbeKeys, RefusesTextItCannotTypeAndUnknownKeyNames) {
  EXPECT_EQ(runProbe({"type", "caf\xc3\xa9"}), 1);
  EXPECT_EQ(runProbe({"key", "NoSuchKeyName"}), 1);
  EXPECT_EQ(runProbe({"key"}), 2);
}

// The close request goes to the innermost window whose title begins with
// the text: a frame that holds a window and carries its title, as the
// launcher's game frame holds the client's, is passed over.
TEST_F(XProbeKeys, CloseAsksTheInnermostWindowWhoseTitleBeginsWithTheText) {
  const Atom protocols = XInternAtom(display_, "WM_PROTOCOLS", False);
  const Atom deleteWindow = XInternAtom(display_, "WM_DELETE_WINDOW", False);
  // The close requests that reached a window. The probe has ended, so its
  // request was handled before this connection's round trip, and any event
  // it made is queued here ahead of the reply.
  auto requests = [&](Window window) {
    XSync(display_, False);
    int seen = 0;
    XEvent event;
    while (XCheckTypedWindowEvent(display_, window, ClientMessage, &event))
      seen += event.xclient.message_type == protocols && event.xclient.format == 32 &&
              static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow;
    return seen;
  };
  ASSERT_EQ(runProbe({"close", "Probe Target"}), 0);
  EXPECT_EQ(requests(window_), 1);
  // No window's title begins so: nothing is sent.
  EXPECT_EQ(runProbe({"close", "Probe Targets"}), 1);
  EXPECT_EQ(runProbe({"close", "Target"}), 1);
  EXPECT_EQ(runProbe({"close"}), 2);
  // A window inside it with the same title's start takes the request.
  const Window inner = XCreateSimpleWindow(display_, window_, 10, 10, 50, 50, 0, 0, 0);
  XStoreName(display_, inner, "Probe Target (inner)");
  XSelectInput(display_, inner, StructureNotifyMask);
  XMapWindow(display_, inner);
  XSync(display_, False);
  bool mapped = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!mapped && std::chrono::steady_clock::now() < deadline) {
    XEvent event;
    mapped = XCheckTypedWindowEvent(display_, inner, MapNotify, &event);
    if (!mapped) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(mapped);
  ASSERT_EQ(runProbe({"close", "Probe Target"}), 0);
  EXPECT_EQ(requests(inner), 1);
  EXPECT_EQ(requests(window_), 0);
}

}  // namespace
