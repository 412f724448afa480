// The OpenGL render window on a real X display: the kinds it opens with
// their log lines, refused requests, its events from window-system events,
// the message loop, and what it shows on the screen, also inside a host.
#include "orvix/glrender/gl_window.h"

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/window/event_pump.h"
#include "platform/window/window.h"
#include "platform/window/x11_embed.h"
#include "support/capture_appender.h"
#include "support/x_host_window.h"
#include "support/x_screen.h"

namespace og = orvix::glrender;

namespace {

// Fields not set here keep the defaults of WindowRequest, so each test names just the flags it is
// about.
og::WindowRequest request(int width, int height) {
  og::WindowRequest r;
  r.width = width;
  r.height = height;
  return r;
}

// One window kind of the parameterised test. The name becomes the test's suffix through the lambda
// at the end of the instantiation, so it has to be unique and made of letters, digits or
// underscores.
struct KindCase {
  const char* name;
  og::WindowRequest request;
  const char* modeLine;
};

og::WindowRequest framed() {
  auto r = request(64, 64);
  r.resizable = 1;
  return r;
}
og::WindowRequest naked() {
  auto r = request(64, 64);
  r.naked = 1;
  return r;
}
// A fullscreen request of size 0 by 0 takes the desktop's size. The tests expect that to be
// 1280x1024, so they need an X display of exactly this size.
og::WindowRequest fullscreenAtDesktop() {
  auto r = request(0, 0);
  r.fullscreen = 1;
  r.naked = 1;
  return r;
}

class GLWindowKinds : public ::testing::TestWithParam<KindCase> {};

// The log capture is created before the window, so it is already listening when Open writes its
// lines. The last argument of Open is the id of a host window, with 0 for a window that stands
// alone.
TEST_P(GLWindowKinds, OpenWithTheirLogLines) {
  orvix::test::CaptureAppender log;
  og::IGLWindow window;
  ASSERT_TRUE(window.Open("kind", &GetParam().request, true, 0));
  EXPECT_TRUE(window.IsOpen());
  EXPECT_TRUE(log.contains(GetParam().modeLine)) << GetParam().modeLine;
  // These are fragments, not whole lines. The number of formats and the driver's strings differ
  // between machines, so the text around the count is looked up in two pieces and the GL lines
  // stop at their prefix. The version must still start with 4.
  for (const char* line :
       {"Found ", " matching pixel formats.\n", "IGLWindow: bpp=32\n", "IGLWindow: depth=24\n",
        "IGLWindow: stencil=8\n", "IGLWindow: GL Vendor=", "IGLWindow: GL Renderer=",
        "IGLWindow: GL Version=4.", "IGLWindow: GL Extensions=GL_"}) {
    EXPECT_TRUE(log.contains(line)) << line;
  }
  EXPECT_EQ(window.IsFullscreen(), GetParam().request.fullscreen != 0);
  window.Close();
  EXPECT_FALSE(window.IsOpen());
  window.Close();  // a closed window ignores it
}

// The framed and the naked kind expect the same mode line, since that line tells windowed from
// fullscreen and says nothing of the frame. The fullscreen case asks for 0 by 0 and is logged with
// the desktop's 1280x1024.
INSTANTIATE_TEST_SUITE_P(
    All, GLWindowKinds,
    ::testing::Values(
        KindCase{"framed", framed(), "IGLWindow: mode=64x64x32 [windowed double-buffered]\n"},
        KindCase{"naked", naked(), "IGLWindow: mode=64x64x32 [windowed double-buffered]\n"},
        KindCase{"fullscreen", fullscreenAtDesktop(),
                 "IGLWindow: mode=1280x1024x32 [fullscreen double-buffered]\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GLWindow, ImpossibleRequestsAreRefusedBeforeAnyWindow) {
  struct Refusal {
    og::WindowRequest request;
    const char* line;
  };
  // This request is naked as well, because fullscreenAtDesktop sets both flags, so it breaks two
  // rules at once. The line expected for it is the fullscreen one, which fixes the order of the
  // two checks: fullscreen with resizable is tested before naked with resizable.
  auto fullscreenResizable = fullscreenAtDesktop();
  fullscreenResizable.resizable = 1;
  auto nakedResizable = naked();
  nakedResizable.resizable = 1;
  // Nothing is contradictory in the flags here; the request fails because 640x480 is not a
  // fullscreen mode of this display.
  auto otherSize = request(640, 480);
  otherSize.fullscreen = 1;
  auto tooLarge = request(4000, 64);
  for (const Refusal& refusal :
       {Refusal{fullscreenResizable,
                "[IGLWindow::Open] Window couldn't be both fullscreen and resizable.\n"},
        Refusal{nakedResizable, "[IGLWindow::Open] Window couldn't be both naked and resizable.\n"},
        Refusal{otherSize, "[CreateRenderWindow] Fullscreen mode not support: 640x480x32.\n"},
        Refusal{tooLarge, "[CreateRenderWindow] Invalid window size.\n"}}) {
    // A new capture and a new window for each case, so a line logged by an earlier refusal cannot
    // satisfy a later one.
    orvix::test::CaptureAppender log;
    og::IGLWindow window;
    EXPECT_FALSE(window.Open("refused", &refusal.request, true, 0));
    EXPECT_FALSE(window.IsOpen());
    EXPECT_TRUE(log.contains(refusal.line)) << refusal.line;
  }
}

TEST(GLWindow, FailedFullscreenChangeLeavesTheWindowAsItWas) {
  orvix::test::CaptureAppender log;
  og::IGLWindow window;
  const auto r = naked();
  ASSERT_TRUE(window.Open("mode", &r, true, 0));
  // The numbers are width, height, colour bits, depth bits and stencil bits. The last three fit
  // the framebuffer, so the size alone is the reason for the refusal. The checks below then find
  // the 64 pixel width and windowed state from before the call.
  EXPECT_FALSE(window.SetDisplayMode(800, 600, 32, 24, 8, og::kDisplayFullscreen));
  EXPECT_TRUE(log.contains("[CreateRenderWindow] Fullscreen mode not support: 800x600x32.\n"));
  EXPECT_FALSE(window.IsFullscreen());
  EXPECT_EQ(window.GetClientWidth(), 64);
  EXPECT_TRUE(window.SetDisplayMode(1280, 1024, 32, 24, 8, og::kDisplayFullscreen));
  EXPECT_TRUE(window.IsFullscreen());
  // Leaving fullscreen needs no call of its own: flags without kDisplayFullscreen bring the window
  // back at the size given. The window was opened naked and becomes resizable here, so the change
  // also covers the frame.
  EXPECT_TRUE(window.SetDisplayMode(48, 40, 32, 24, 8, og::kDisplayResizable));
  EXPECT_FALSE(window.IsFullscreen());
  EXPECT_EQ(window.GetClientWidth(), 48);
  EXPECT_EQ(window.GetClientHeight(), 40);
}

TEST(GLWindow, AFramebufferNoFormatOffersFailsTheOpen) {
  orvix::test::CaptureAppender log;
  og::IGLWindow window;
  auto r = naked();
  // The request passes the checks on flags and size and fails later, when no pixel format has 200
  // stencil bits. Open must then report false and leave nothing open.
  r.stencilBits = 200;
  EXPECT_FALSE(window.Open("no format", &r, true, 0));
  EXPECT_FALSE(window.IsOpen());
  for (const char* line :
       {"Found 0 matching pixel formats.\n", "[CreateGLContext] No matching pixel format.\n",
        "[CreateGLContext] Couldn't open device: No matching pixel format.\n"}) {
    EXPECT_TRUE(log.contains(line)) << line;
  }
}

TEST(GLWindow, ModeChangesKeepToWhatTheFramebufferHolds) {
  orvix::test::CaptureAppender log;
  og::IGLWindow window;
  const auto r = naked();
  ASSERT_TRUE(window.Open("depth", &r, true, 0));
  // The context has 24 depth and 8 stencil bits for the window's life.
  EXPECT_FALSE(window.SetDisplayMode(48, 40, 32, 32, 8, og::kDisplayNaked));
  // Each of the two refused calls goes over one limit: the first asks for 32 depth bits where 24
  // exist, this one for 16 stencil bits where 8 exist. The line looked up next belongs to the
  // first call, as its "32 and 8" shows.
  EXPECT_FALSE(window.SetDisplayMode(48, 40, 32, 24, 16, og::kDisplayNaked));
  EXPECT_TRUE(log.contains(
      "[IGLWindow::SetDisplayMode] The framebuffer has 24 depth and 8 stencil bits, 32 and 8 "
      "asked.\n"));
  EXPECT_EQ(window.GetClientWidth(), 64) << "a refused change leaves the window as it was";
  // Asking for less than the framebuffer holds is accepted: 16 depth bits fit in 24, and 0 stencil
  // bits fit in 8.
  EXPECT_TRUE(window.SetDisplayMode(48, 40, 32, 16, 0, og::kDisplayNaked));
  EXPECT_EQ(window.GetClientWidth(), 48);
  // Fullscreen of size 0 is the desktop's size.
  EXPECT_TRUE(window.SetDisplayMode(0, 0, 32, 24, 8, og::kDisplayFullscreen | og::kDisplayNaked));
  EXPECT_EQ(window.GetClientWidth(), 1280);
  EXPECT_EQ(window.GetClientHeight(), 1024);
}

TEST(GLWindow, MainLoopOfAClosedWindowFails) {
  orvix::test::CaptureAppender log;
  og::IGLWindow window;
  EXPECT_EQ(window.MainLoop(), -1);
  EXPECT_TRUE(log.contains("[IGLWindow::MainLoop] Display not opened.\n"));
}

// Drives the loop: the first idle posts a quit message, the third ends the
// loop with Quit.
struct LoopScript {
  // Borrowed from the test. The address of the whole script is the context of both handlers, so it
  // has to stay valid while the loop runs.
  og::IGLWindow* window;
  int idles = 0;
  int quitMessagesSeen = 0;
};

// The second idle matters although nothing is done in it: reaching it shows that the loop went on
// after the quit message posted in the first. The third passes 7 to Quit, which becomes the result
// of MainLoop.
uint32_t onIdle(orvix::kernel::NamedHandlerTable*, void*, void* context, void*) {
  auto* script = static_cast<LoopScript*>(context);
  ++script->idles;
  if (script->idles == 1) platform::window::postQuit();
  if (script->idles == 3) script->window->Quit(7);
  return 1;
}

// Other messages may pass through here while the loop runs, so only the quit message is counted.
uint32_t onPreTrans(orvix::kernel::NamedHandlerTable*, void* argument, void* context, void*) {
  const auto* record = static_cast<const og::PreTransMsgRecord*>(argument);
  if (record->message == platform::window::kMsgQuit) {
    ++static_cast<LoopScript*>(context)->quitMessagesSeen;
  }
  return 1;
}

TEST(GLWindow, MainLoopFiresIdleAndEndsOnlyOnQuit) {
  og::IGLWindow window;
  const auto r = naked();
  ASSERT_TRUE(window.Open("loop", &r, true, 0));
  LoopScript script{&window};
  window.Connect("idle", onIdle, &script, nullptr);
  window.Connect("pre_trans_msg", onPreTrans, &script, nullptr);
  EXPECT_EQ(window.MainLoop(), 7);
  EXPECT_EQ(script.idles, 3);
  EXPECT_EQ(script.quitMessagesSeen, 1);
}

// Needs an open window whose GL context is current. 0x33 is 51, and 51/255 is 0.2, which an 8-bit
// channel stores as 51 again, so the bytes can be compared exactly.
void clearToKnownColour(og::IGLWindow& window) {
  glClearColor(0x33 / 255.0f, 0x66 / 255.0f, 0xCC / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  unsigned char rgba[4] = {};
  // Read before the swap, because the contents of the back buffer are undefined after it. One RGBA
  // pixel fills the four bytes.
  glReadPixels(8, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  EXPECT_EQ(rgba[0], 0x33);
  EXPECT_EQ(rgba[1], 0x66);
  EXPECT_EQ(rgba[2], 0xCC);
  window.SwapBuffers();
  // The server has drawn it once it answered the drawing connection.
  platform::window::syncWithServer(*platform::window::Window::fromId(window.GetWindowId()));
}

TEST(GLWindow, ClearedColourShowsOnScreen) {
  og::IGLWindow window;
  const auto r = naked();
  ASSERT_TRUE(window.Open("screen", &r, true, 0));
  clearToKnownColour(window);
  EXPECT_EQ(og::IGLWindow::FromWindowId(window.GetWindowId()), &window);
  // The screen is read through the X server rather than through GL, as 0xRRGGBB, so this proves
  // that the swap reached the visible window.
  EXPECT_EQ(orvix::test::screenPixel(window.GetWindowHandle(), 32, 32), 0x3366CC);
}

// Copies the record into the SizeRecord given as context, so the test can read the size after the
// event is over.
uint32_t recordSize(orvix::kernel::NamedHandlerTable*, void* argument, void* context, void*) {
  *static_cast<og::SizeRecord*>(context) = *static_cast<const og::SizeRecord*>(argument);
  return 1;
}

TEST(GLWindow, EmbeddedWindowShowsInItsHostAndFollowsItsSize) {
  orvix::test::CaptureAppender log;
  // Declared before the window, so it is destroyed after it and the host outlives the window
  // embedded in it.
  orvix::test::XHostWindow host(64, 64);
  og::IGLWindow window;
  const auto r = naked();
  ASSERT_TRUE(window.Open("embedded", &r, true, host.id()));
  EXPECT_TRUE(window.IsEmbedded());
  EXPECT_TRUE(log.contains("[Embed] size = 64, 64.\r\n"));
  clearToKnownColour(window);
  EXPECT_EQ(orvix::test::screenPixel(host.id(), 40, 40), 0x3366CC);

  // Starts at 0 by 0, so 48 by 40 can come from nowhere but the event.
  og::SizeRecord size{0, 0};
  window.Connect("resize", recordSize, &size, nullptr);
  host.resize(48, 40);
  // The size change reaches the window and comes back as its own event.
  for (int pass = 0; pass < 100 && size.width != 48; ++pass) window.PumpMessages();
  // The loop above gives up after 100 passes, so an event that never arrives fails here instead of
  // hanging the test.
  EXPECT_EQ(size.width, 48);
  EXPECT_EQ(size.height, 40);
  EXPECT_EQ(window.GetClientWidth(), 48);
}

TEST(GLWindow, MissingParentFailsTheOpen) {
  orvix::test::CaptureAppender log;
  orvix::test::XHostWindow host(64, 64);
  // The id is taken while the host still exists and used after it is destroyed, so Open gets a
  // number that no longer names a window. It varies from run to run, which is why the expected
  // line stops at "0x".
  const unsigned long gone = host.id();
  host.destroy();
  og::IGLWindow window;
  const auto r = naked();
  EXPECT_FALSE(window.Open("orphan", &r, true, gone));
  EXPECT_FALSE(window.IsOpen());
  EXPECT_TRUE(log.contains("[CreateRenderWindow] Invalid window handle: 0x"));
}

}  // namespace
