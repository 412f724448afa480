// The OpenGL render window inside a host program's window (tools/x11-host):
// the notices it sends its parent, the requests it hands to its host, the
// host's mode requests, what it refuses from outside, and real input
// through the host's window.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "orvix/glrender/gl_window.h"
#include "platform/window/host_link.h"
#include "platform/window/window.h"
#include "support/capture_appender.h"
#include "support/cursor_hash.h"
#include "support/x_host_process.h"

namespace og = orvix::glrender;
namespace pw = platform::window;
using Lines = std::vector<std::string>;

namespace {

// Embeds an IGLWindow in a window of the separate x11-host process and compares the lines the host
// reports with what the game window should have sent. This function writes window ids in the form
// used in those lines. host.received() returns the lines since its last call, so each check sees
// only what is new; host.ask() makes the host act, and pumpUntil() then pumps until the game
// window has reacted. Two tests also open an X connection of their own, one to send malformed
// messages and one to produce real input.
std::string hex(unsigned long id) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%lx", id);
  return text;
}

og::WindowRequest nakedWindow() {
  og::WindowRequest r;
  r.width = 64;
  r.height = 64;
  r.naked = 1;
  return r;
}

// Pumps until the condition holds; the messages are already on their way
// when this is called, so a few passes bring them in.
bool pumpUntil(og::IGLWindow& window, const std::function<bool()>& done) {
  // The limit of 200 passes turns a message that never comes into a failed expectation instead of
  // an endless wait.
  for (int pass = 0; pass < 200 && !done(); ++pass) window.PumpMessages();
  return done();
}

// The test's host with a game window embedded in it.
class HostedWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(host.window(), 0u) << "x11-host did not start";
    const auto r = nakedWindow();
    ASSERT_TRUE(window.Open("hosted", &r, true, host.window()));
    // Taken before any SetHostWindow call, after which GetWindowHandle answers with the host's
    // window and no longer with this one.
    game = hex(window.GetWindowHandle());
  }

  orvix::test::CaptureAppender log;
  // Members are destroyed in reverse order, so the game window closes while the host process and
  // the log still exist.
  orvix::test::XHostProcess host{X11_HOST_PROGRAM};
  og::IGLWindow window;
  std::string game;
};

TEST_F(HostedWindow, ParentHearsAttachDelegatedRequestsCursorAndDetach) {
  EXPECT_EQ(host.received(), Lines{"attach " + game});
  EXPECT_EQ(window.GetParentWindow(), host.window());

  // Without a host window the requests stay with the platform.
  window.SetCapture();
  window.ReleaseCapture();
  EXPECT_EQ(host.received(), Lines{});

  // The parent given to Open hears of attach and detach, but requests are handed over only after
  // this separate call.
  window.SetHostWindow(host.window());
  EXPECT_EQ(window.GetWindowHandle(), host.window());
  const bool textInputBefore = pw::textInputActive();
  window.SetCapture();
  window.ReleaseCapture();
  window.ShowCursor(false);
  EXPECT_FALSE(pw::cursorShown()) << "the window's own cursor is switched too";
  window.ShowCursor(true);
  // Asks for the opposite of the present state, so the check below would notice if the window
  // switched the input method itself.
  window.SetImeOpen(!textInputBefore);
  EXPECT_EQ(pw::textInputActive(), textInputBefore) << "the host opens the input method";
  EXPECT_EQ(host.received(),
            (Lines{"command 11 1 " + game, "command 11 0 " + game, "command 12 0 " + game,
                   "command 12 1 " + game,
                   "command 13 " + std::string(textInputBefore ? "0 " : "1 ") + game}));

  uint32_t pixels[32 * 32];
  // The factor is odd, so all 1024 pixels differ in their low 24 bits, and a shifted or shortened
  // picture would show in the hash.
  for (uint32_t i = 0; i < 32 * 32; ++i) pixels[i] = 0xFF000000u | i * 0x010203u;
  // The cursor is 32 pixels wide, so 31 is the last column and 32 the first value outside. The
  // refused image is not sent: the host reports only the later one.
  EXPECT_FALSE(window.SetHostCursorImage(32, 0, pixels));
  EXPECT_TRUE(log.contains("[IGLWindow::SetHostCursorImage] Hot spot 32, 0 outside the cursor.\n"));
  ASSERT_TRUE(window.SetHostCursorImage(3, 7, pixels));
  const std::string hash = orvix::test::CursorImageHash(pixels);
  EXPECT_EQ(host.received(), Lines{"cursor 3 7 " + hash + " " + game});

  window.Close();
  EXPECT_EQ(host.received(), Lines{"detach " + game});
}

TEST_F(HostedWindow, HostModeRequestsSwitchTheWindowAndAreAnswered) {
  // Throws away the attach line, so the later checks start from an empty list.
  host.received();
  window.SetHostWindow(host.window());
  EXPECT_EQ(host.ask("mode 1 1280 1024"), Lines{});
  ASSERT_TRUE(pumpUntil(window, [&] { return window.IsFullscreen(); }));
  EXPECT_FALSE(window.IsEmbedded());
  EXPECT_EQ(window.GetClientWidth(), 1280);
  EXPECT_EQ(host.received(), Lines{"mode-notice 1"});
  // Fullscreen by the host's wish: the window answers for itself.
  EXPECT_NE(window.GetWindowHandle(), host.window());

  // The host is resized while the game is fullscreen. Back in its parent the window is 48 by 40,
  // the host's new size, and not the 100 by 100 named in the mode request.
  EXPECT_EQ(host.ask("resize 48 40"), Lines{});
  EXPECT_EQ(host.ask("mode 0 100 100"), Lines{});
  ASSERT_TRUE(pumpUntil(window, [&] { return !window.IsFullscreen(); }));
  EXPECT_TRUE(window.IsEmbedded());
  EXPECT_EQ(window.GetClientWidth(), 48) << "a child takes its parent's size";
  EXPECT_EQ(window.GetClientHeight(), 40);
  EXPECT_EQ(host.received(), Lines{"mode-notice 0"});
  // The host window set before the switch is still remembered and answers again once the game is
  // windowed.
  EXPECT_EQ(window.GetWindowHandle(), host.window());
}

TEST(HostedFullscreenWindow, KeepsItsParentForWhenItIsWindowed) {
  orvix::test::XHostProcess host{X11_HOST_PROGRAM};
  ASSERT_NE(host.window(), 0u) << "x11-host did not start";
  og::IGLWindow window;
  og::WindowRequest r;
  r.fullscreen = 1;
  r.naked = 1;
  ASSERT_TRUE(window.Open("fullscreen", &r, true, host.window()));
  const std::string game = hex(window.GetWindowHandle());
  EXPECT_TRUE(window.IsFullscreen());
  EXPECT_FALSE(window.IsEmbedded());
  EXPECT_EQ(host.received(), Lines{"attach " + game});
  // Going windowed puts the window into the parent it was opened with. The 32 by 24 asked for here
  // does not count: the width becomes the parent's 64.
  ASSERT_TRUE(window.SetDisplayMode(10, 10, 32, 24, 8, og::kDisplayNaked));
  EXPECT_TRUE(window.IsEmbedded());
  EXPECT_EQ(window.GetClientWidth(), 64);
  EXPECT_EQ(host.received(), Lines{"mode-notice 0"});
}

// Sends a ClientMessage from a connection of the test's own.
void sendRaw(Display* display, unsigned long to, Atom type, int format,
             std::initializer_list<long> words) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = to;
  event.xclient.message_type = type;
  event.xclient.format = format;
  int i = 0;
  // data.l has room for five longs, so at most five words may be passed; those not given stay
  // zero.
  for (long word : words) event.xclient.data.l[i++] = word;
  // With an empty event mask the X server delivers the event to the client that created the
  // window, whatever events that client has selected.
  XSendEvent(display, to, False, NoEventMask, &event);
}

TEST_F(HostedWindow, MalformedMessagesAreRefusedWithALineOnBothSides) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  const pw::HostAtoms atoms = pw::internHostAtoms(display);
  // No host window is set in this test, so this is the game's own window.
  const unsigned long gameWindow = window.GetWindowHandle();
  const Atom stranger = XInternAtom(display, "_ORVIX_SOMETHING_ELSE", False);
  // The five messages to the game each have one fault, in the order of the reasons in expected: a
  // size of 0, a wrong format, an unknown window message, a command meant for the host, and a
  // foreign type.
  sendRaw(display, gameWindow, atoms.windowMessage, 32, {0x5F8, 0, 0, 0, 0});
  sendRaw(display, gameWindow, atoms.windowMessage, 16, {0x5F8, 1, 0, 0, 0});
  sendRaw(display, gameWindow, atoms.windowMessage, 32, {0x590, 1, 0, 0, 0});
  sendRaw(display, gameWindow, atoms.hostCommand, 32, {11, 1, 0, 0, 0});
  sendRaw(display, gameWindow, stranger, 32, {0x5F8, 1, 0, 0, 0});
  // A cursor property of ten bytes, and a capture value the host cannot take.
  const unsigned char shortBlock[10] = {};
  XChangeProperty(display, DefaultRootWindow(display), atoms.cursor, atoms.cardinal, 8,
                  PropModeReplace, shortBlock, 10);
  // The command tells the host where the cursor data lies: the root window and the atom of the
  // property, which holds just ten bytes.
  sendRaw(display, host.window(), atoms.hostCommand, 32,
          {14, 4100, static_cast<long>(DefaultRootWindow(display)), static_cast<long>(atoms.cursor),
           0});
  // Capture is sent as 1 or 0, so the host has to refuse a 2.
  sendRaw(display, host.window(), atoms.hostCommand, 32, {11, 2, 0, 0, 0});
  // Waits until the X server has processed all the requests above, so the messages are on their
  // way before the pumping starts.
  XSync(display, False);

  const Lines expected = {"windowed mode request of size 0", "message of format 16",
                          "window message 0x590 is not taken here", "host command sent to the game",
                          "unknown message type"};
  const auto allLogged = [&] {
    for (const std::string& reason : expected) {
      if (!log.contains("[HostLink] Refused host message: " + reason + ".\n")) return false;
    }
    return true;
  };
  EXPECT_TRUE(pumpUntil(window, allLogged));
  EXPECT_FALSE(window.IsFullscreen());
  EXPECT_EQ(window.GetClientWidth(), 64);
  // The attach line is still here because this test has not read the list before. The two refusals
  // are the host's side of the check.
  EXPECT_EQ(host.received(), (Lines{"attach " + game, "refused cursor property of 10 bytes",
                                    "refused command 11 with value 2"}));
  // A property on the root window outlives the connection that set it, so it is deleted by hand.
  XDeleteProperty(display, DefaultRootWindow(display), atoms.cursor);
  XCloseDisplay(display);
}

// A button or key of 0 means that nothing has arrived yet, which is what the test waits on. The
// position of -1, -1 can't be taken for the click at 20, 30.
struct Input {
  og::ButtonRecord button{-1, -1, 0};
  uint32_t key = 0;
};

// The context is the pointer given to Connect, here the test's Input, into which the record is
// copied.
uint32_t onButton(orvix::kernel::NamedHandlerTable*, void* argument, void* context, void*) {
  static_cast<Input*>(context)->button = *static_cast<og::ButtonRecord*>(argument);
  return 1;
}
uint32_t onKey(orvix::kernel::NamedHandlerTable*, void* argument, void* context, void*) {
  static_cast<Input*>(context)->key = static_cast<og::KeyRecord*>(argument)->key;
  return 1;
}

TEST_F(HostedWindow, RealClickAndKeyInTheHostReachTheEmbeddedWindow) {
  Input input;
  window.Connect("buttondown", onButton, &input, nullptr);
  window.Connect("keydown", onKey, &input, nullptr);
  window.PumpMessages();
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  int major = 0, minor = 0, event = 0, error = 0;
  ASSERT_TRUE(XTestQueryExtension(display, &event, &error, &major, &minor));
  // The keyboard follows the pointer, as a host gives its embedded window the
  // keys; the host's window sits at the screen's corner and the game window
  // fills it. The click is the one that gives the window the focus: it must
  // count as a click too.
  XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
  // The -1 stands for the screen the pointer is on. Since the host sits at the corner and the game
  // fills it, the screen position 20, 30 is also the position inside the game window.
  XTestFakeMotionEvent(display, -1, 20, 30, 0);
  XTestFakeButtonEvent(display, 1, True, 0);
  XTestFakeButtonEvent(display, 1, False, 0);
  // The keycode of a letter depends on the keyboard mapping, so it is asked for and not written
  // down.
  const KeyCode a = XKeysymToKeycode(display, XK_a);
  XTestFakeKeyEvent(display, a, True, 0);
  // Key and button are both released again, so neither stays pressed on the display after the
  // test.
  XTestFakeKeyEvent(display, a, False, 0);
  XSync(display, False);
  XCloseDisplay(display);
  EXPECT_TRUE(pumpUntil(window, [&] { return input.button.button != 0 && input.key != 0; }));
  EXPECT_EQ(input.button.x, 20);
  EXPECT_EQ(input.button.y, 30);
  EXPECT_EQ(input.button.button, 1u) << "the left button";
  EXPECT_EQ(input.key, 44u) << "the engine's code of A";
}

}  // namespace
