// "type TEXT" and "key NAME" of ov_x_probe, as scripts/run uses them on the
// login screen: a window of our own holds the focus and records the key
// presses that reach it, with the text X makes of them. "close TITLE", with
// which the run ends the game, sends that window the close request of the
// window protocols.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <string>
#include <vector>

#include "probe_run.h"
#include "probe_window_test.h"
#include "support/x_display_leaks.h"

namespace {

using x_probe_test::AwaitMapped;
using x_probe_test::RunProbe;

class XProbeKeys : public x_probe_test::ProbeWindowTest {
 protected:
  XProbeKeys() : ProbeWindowTest(KeyPressMask | ExposureMask) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ProbeWindowTest::SetUp());
    XStoreName(display_, window_, "Probe Target (build 1)");
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    XSync(display_, False);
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
};

TEST_F(XProbeKeys, TypedTextArrivesCharacterByCharacterWithShiftWhereNeeded) {
  ASSERT_EQ(RunProbe({"type", "Ab1!z@ ."}), 0);
  EXPECT_EQ(presses(8), (std::vector<std::string>{"A", "b", "1", "!", "z", "@", " ", "."}));
}

TEST_F(XProbeKeys, AKeyByItsNameIsPressedOnce) {
  ASSERT_EQ(RunProbe({"key", "Return"}), 0);
  EXPECT_EQ(presses(1), (std::vector<std::string>{"<Return>"}));
}

TEST_F(XProbeKeys, RefusesTextItCannotTypeAndUnknownKeyNames) {
  EXPECT_EQ(RunProbe({"type", "caf\xc3\xa9"}), 1);
  EXPECT_EQ(RunProbe({"key", "NoSuchKeyName"}), 1);
  EXPECT_EQ(RunProbe({"key"}), 2);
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
  ASSERT_EQ(RunProbe({"close", "Probe Target"}), 0);
  EXPECT_EQ(requests(window_), 1);
  // No window's title begins so: nothing is sent.
  EXPECT_EQ(RunProbe({"close", "Probe Targets"}), 1);
  EXPECT_EQ(RunProbe({"close", "Target"}), 1);
  EXPECT_EQ(RunProbe({"close"}), 2);
  // A window inside it with the same title's start takes the request.
  const Window inner = XCreateSimpleWindow(display_, window_, 10, 10, 50, 50, 0, 0, 0);
  XStoreName(display_, inner, "Probe Target (inner)");
  XSelectInput(display_, inner, StructureNotifyMask);
  XMapWindow(display_, inner);
  XSync(display_, False);
  ASSERT_TRUE(AwaitMapped(display_, inner));
  ASSERT_EQ(RunProbe({"close", "Probe Target"}), 0);
  EXPECT_EQ(requests(inner), 1);
  EXPECT_EQ(requests(window_), 0);
}

}  // namespace
