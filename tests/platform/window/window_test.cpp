// Windows of the window layer: the three kinds the render windows open
// (framed and resizable, naked, fullscreen at the desktop's size), a refused
// fullscreen size, lookup by id, and the mouse, cursor and text-input calls.
#include "platform/window/window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/window/x11_embed.h"
#include "support/x_window_state.h"

namespace pw = platform::window;

namespace {

// Checks the window layer against a live X server from two sides: what the pw calls and the window
// object report, and what a separate connection to the server reads for the full-screen state and
// class hint. The expected sizes are fixed numbers, so the tests need a server whose screen is
// 1280x1024. Each test opens its own windows and holds them by an owning pointer, so they are gone
// before the next test. The mode comes from the server at each call, which lets a test ask again
// after a refused switch and see that nothing moved.
pw::DisplayMode desktop() {
  pw::DisplayMode mode;
  EXPECT_TRUE(pw::desktopMode(&mode));
  return mode;
}

TEST(Window, DisplayOffersTheServersOneMode) {
  const pw::DisplayMode mode = desktop();
  EXPECT_EQ(mode.width, 1280);
  EXPECT_EQ(mode.height, 1024);
  // The 24-bit screen keeps its pixels in 4 bytes.
  EXPECT_EQ(mode.bitsPerPixel, 24);
  EXPECT_EQ(mode.bytesPerPixel, 4);
  // The list must be proved non-empty first, because front() on an empty vector is undefined.
  const auto modes = pw::displayModes();
  ASSERT_FALSE(modes.empty());
  EXPECT_EQ(modes.front().width, 1280);
  EXPECT_EQ(modes.front().bytesPerPixel, 4);
  pw::Rect bounds;
  ASSERT_TRUE(pw::usableBounds(&bounds));
  EXPECT_GT(bounds.width, 0);
  // Only a range is checked, since the usable area may be smaller than the screen.
  EXPECT_LE(bounds.width, 1280);
}

// One row of the table: what is passed to create and which of the three flags must come back. The
// name is both window title and test name suffix, so it must be unique and hold only letters,
// digits or underscores.
struct KindCase {
  const char* name;
  uint32_t flags;
  bool fullscreenAtDesktop;
  uint32_t expectedFlags;  // of kResizable | kBorderless | kFullscreen
};

class WindowKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(WindowKinds, OpenWithTheirFlagsAndSize) {
  const KindCase& kind = GetParam();
  int width = 64;
  int height = 64;
  // Full screen is granted only at the desktop's size; the 64x64 of the other kinds would be
  // refused.
  if (kind.fullscreenAtDesktop) {
    width = desktop().width;
    height = desktop().height;
  }
  auto window = pw::Window::create(kind.name, 0, 0, width, height, kind.flags);
  ASSERT_NE(window, nullptr) << pw::lastError();
  // The mask keeps the comparison to these three bits, so other flags the window reports do not
  // matter.
  const uint32_t mask = pw::kResizable | pw::kBorderless | pw::kFullscreen;
  EXPECT_EQ(window->flags() & mask, kind.expectedFlags);
  int w = 0;
  int h = 0;
  window->clientSize(&w, &h);
  EXPECT_EQ(w, width);
  EXPECT_EQ(h, height);
  EXPECT_NE(window->nativeId(), 0u);
  EXPECT_EQ(pw::Window::fromId(window->id()), window.get());
  // The id is copied first, because after reset() there is no window left to ask. The lookup found
  // the window a moment ago and must now give null.
  const uint32_t id = window->id();
  window.reset();
  EXPECT_EQ(pw::Window::fromId(id), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    All, WindowKinds,
    ::testing::Values(KindCase{"framed", pw::kResizable, false, pw::kResizable},
                      KindCase{"naked", pw::kBorderless, false, pw::kBorderless},
                      KindCase{"fullscreen", pw::kFullscreen | pw::kBorderless, true,
                               pw::kFullscreen | pw::kBorderless}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Window, FullscreenOfAnotherSizeIsRefusedAndChangesNothing) {
  EXPECT_EQ(pw::Window::create("refused", 0, 0, 640, 480, pw::kFullscreen), nullptr);
  EXPECT_NE(pw::lastError().find("640x480"), std::string::npos);

  auto window = pw::Window::create("windowed", 10, 10, 64, 64, pw::kResizable);
  ASSERT_NE(window, nullptr);
  // 800x600 is not the desktop's 1280x1024, so the switch must fail and leave the window at 64x64.
  const pw::DisplayMode mode{800, 600, 0, 32};
  EXPECT_FALSE(window->setFullscreen(true, &mode));
  EXPECT_FALSE(window->isFullscreen());
  int w = 0;
  int h = 0;
  window->clientSize(&w, &h);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 64);
  // The desktop is asked anew, which would show a mode switch made before the refusal.
  EXPECT_EQ(desktop().width, 1280);
  EXPECT_EQ(desktop().height, 1024);
}

// What another client of the X server sees of a window: its place on the
// screen, its size and whether its state names full screen.
struct XView {
  // The place starts at -1,-1 so that a failed read cannot pass for a window covering the screen
  // from 0,0.
  int x = -1;
  int y = -1;
  int width = 0;
  int height = 0;
  bool fullscreenState = false;
};

// The rectangle comes through the window layer, the state over a second connection that is closed
// again here. If that connection cannot be opened, the rectangle is still returned and
// fullscreenState stays false.
XView xViewOf(unsigned long xWindow) {
  XView view;
  EXPECT_TRUE(pw::xWindowScreenRect(xWindow, &view.x, &view.y, &view.width, &view.height));
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return view;
  view.fullscreenState = orvix::test::statesFullScreen(display, xWindow);
  XCloseDisplay(display);
  return view;
}

// The test server runs no window manager: nobody else answers the request
// for full screen, yet the window covers the screen and comes back to its
// windowed place and size.
TEST(Window, FullscreenCoversTheScreenAndLeavingRestoresTheWindow) {
  for (const uint32_t flags : {pw::kResizable, pw::kBorderless}) {
    SCOPED_TRACE(flags);
    // The start at 40,30 differs from the 0,0 of full screen, so the later checks can tell a
    // restored window from one merely shrunk in the corner.
    auto window = pw::Window::create("switch", 40, 30, 640, 480, flags);
    ASSERT_NE(window, nullptr);
    const pw::DisplayMode mode = desktop();
    ASSERT_TRUE(window->setFullscreen(true, &mode)) << pw::lastError();
    EXPECT_TRUE(window->isFullscreen());
    XView view = xViewOf(window->nativeId());
    EXPECT_EQ(view.x, 0);
    EXPECT_EQ(view.y, 0);
    EXPECT_EQ(view.width, 1280);
    EXPECT_EQ(view.height, 1024);
    EXPECT_TRUE(view.fullscreenState);
    int w = 0;
    int h = 0;
    window->clientSize(&w, &h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 1024);

    // Nothing passed here says where to return to; 40,30 and 640x480 must come back without the
    // caller's help.
    ASSERT_TRUE(window->setFullscreen(false));
    EXPECT_FALSE(window->isFullscreen());
    view = xViewOf(window->nativeId());
    EXPECT_EQ(view.x, 40);
    EXPECT_EQ(view.y, 30);
    EXPECT_EQ(view.width, 640);
    EXPECT_EQ(view.height, 480);
    EXPECT_FALSE(view.fullscreenState);
    window->clientSize(&w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
  }
}

TEST(Window, FrameAndSizeChange) {
  // Flags 0 ask for neither bit, so both bits checked below must come from the two setters.
  auto window = pw::Window::create("frame", 0, 0, 64, 64, 0);
  ASSERT_NE(window, nullptr);
  window->setBordered(false);
  window->setResizable(true);
  window->setClientSize(48, 32);
  EXPECT_EQ(window->flags() & (pw::kBorderless | pw::kResizable), pw::kBorderless | pw::kResizable);
  int w = 0;
  int h = 0;
  window->clientSize(&w, &h);
  EXPECT_EQ(w, 48);
  EXPECT_EQ(h, 32);
}

TEST(Window, WarpedMouseReadsBackInClientCoordinates) {
  auto window = pw::Window::create("mouse", 100, 100, 64, 64, pw::kBorderless);
  ASSERT_NE(window, nullptr);
  // The window stands at 100,100, so an answer in screen coordinates would read 110,120 instead of
  // 10,20.
  window->warpMouse(10, 20);
  int x = -1;
  int y = -1;
  EXPECT_EQ(window->mouseState(&x, &y), 0u);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
}

TEST(Window, CursorAndTextInputSwitches) {
  // These switches belong to the process, not to a window. Each pair ends with the cursor shown
  // and text input off, so later tests start from there.
  pw::showCursor(false);
  EXPECT_FALSE(pw::cursorShown());
  pw::showCursor(true);
  EXPECT_TRUE(pw::cursorShown());
  pw::startTextInput();
  EXPECT_TRUE(pw::textInputActive());
  pw::stopTextInput();
  EXPECT_FALSE(pw::textInputActive());
  EXPECT_FALSE(pw::keyDown(4));
  EXPECT_FALSE(pw::keyDown(0));
  EXPECT_FALSE(pw::keyDown(100000));
}

}  // namespace

namespace {

// The class hint and map state of an X window, read on a connection of the
// test's own.
struct ClassHintSeen {
  // Tells a window without a hint from one whose hint holds empty strings.
  bool found = false;
  std::string name;
  std::string windowClass;
  bool viewable = false;
};

ClassHintSeen classHintOf(unsigned long xWindow) {
  ClassHintSeen seen;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return seen;
  XClassHint hint{};
  if (XGetClassHint(display, xWindow, &hint) != 0) {
    seen.found = true;
    seen.name = hint.res_name != nullptr ? hint.res_name : "";
    seen.windowClass = hint.res_class != nullptr ? hint.res_class : "";
    // Xlib allocates the two strings for the caller. They were copied above and must be freed one
    // by one.
    if (hint.res_name != nullptr) XFree(hint.res_name);
    if (hint.res_class != nullptr) XFree(hint.res_class);
  }
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, xWindow, &attributes) != 0)
    seen.viewable = attributes.map_state == IsViewable;
  XCloseDisplay(display);
  return seen;
}

TEST(WindowClassHint, EveryWindowCarriesTheGameClassHiddenOrShown) {
  const uint32_t kinds[] = {pw::kHidden | pw::kOpenGL, pw::kOpenGL, pw::kBorderless};
  for (const uint32_t flags : kinds) {
    auto window = pw::Window::create("hint", 0, 0, 64, 48, flags);
    ASSERT_NE(window, nullptr) << flags;
    ASSERT_NE(window->nativeId(), 0u);
    // Requests wait in the window layer's own connection, and the server keeps no order between
    // connections. Without this sync the second connection could look before the hint is set or
    // the window mapped.
    pw::syncWithServer(*window);
    const ClassHintSeen seen = classHintOf(window->nativeId());
    ASSERT_TRUE(seen.found) << flags;
    EXPECT_EQ(seen.name, "cv_clients");
    EXPECT_EQ(seen.windowClass, "ORVIX_WCLASS");
    // With kOpenGL alone the window must be viewable; with kHidden added it must carry the same
    // hint yet stay unmapped.
    EXPECT_EQ(seen.viewable, (flags & pw::kHidden) == 0) << "shown as asked, after its hint";
    EXPECT_EQ((window->flags() & pw::kHidden) != 0, (flags & pw::kHidden) != 0);
  }
}

}  // namespace
