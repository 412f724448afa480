// The video player's frames on a view's window through its render device:
// the clip the test makes (red, then blue from frame 15) fills the window,
// and after a resize the new destination rectangle fills the new size.
// The pixels are read back from the X server, as shown.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "orvix/engine/audio/video_player.h"
#include "orvix/engine/audio/video_screen.h"
#include "orvix/engine/view.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/render_display.h"
#include "orvix/glrender/render_window.h"
#include "orvix/glrender/window_request.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/threads.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/capture_appender.h"
#include "support/temp_dir.h"
#include "support/video_clip.h"

namespace orvix::test {
namespace {

using orvix::engine::VideoPlayer;

// 0xRRGGBB of the window at (x, y) as the X server shows it; each channel
// rounded to its nearest full level (Theora's conversion rounds).
uint32_t shownPixel(Display* display, orvix::glrender::IRenderWindow* window, int x, int y) {
  XSync(display, False);
  XImage* image = XGetImage(display, static_cast<Window>(window->GetWindowHandle()), x, y, 1, 1,
                            AllPlanes, ZPixmap);
  if (image == nullptr) return 0xFFFFFFFFu;
  const unsigned long value = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  const auto level = [&](int shift) { return ((value >> shift) & 0xFF) > 127 ? 0xFFu : 0u; };
  return level(16) << 16 | level(8) << 8 | level(0);
}

// With and without the view's render thread: beside it, each video frame
// takes the context over.
class VideoScreenTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    orvix::glrender::RegisterRenderClasses();
    ASSERT_TRUE(writeVideoClip(disk_.file("clip.ogv")));
    q5Kernel_CreateDirectory("/videos");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/videos", orvix::kernel::VFS_TYPE_PHYSICS, disk_.root().c_str()));
    VideoPlayer::instance().setAudioSink("fakesink");
  }
  void TearDown() override {
    VideoPlayer::instance().stop();
    VideoPlayer::instance().setDrawer(nullptr);
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/videos");
  }
  TempDir disk_;
};

TEST_P(VideoScreenTest, TheClipFillsTheWindowAndAResizedWindowAfterItsNewPosition) {
  CaptureAppender log;
  orvix::engine::View view;
  ASSERT_TRUE(view.open(96, 72, false, 0));
  view.setAsynRender(GetParam());
  orvix::glrender::IRenderWindow* window = view.getWindow();
  orvix::engine::VideoScreen screen(view);
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  VideoPlayer& player = VideoPlayer::instance();

  // Each drawn frame: the centre and the four corners as shown.
  struct Shown {
    uint64_t frame;
    uint32_t centre;
    std::array<uint32_t, 4> corners;
  };
  std::vector<Shown> shown;
  player.setDrawer([&](const VideoPlayer::Frame& frame, const VideoPlayer::Rect& where) {
    screen.draw(frame, where);
    const int w = window->GetClientWidth();
    const int h = window->GetClientHeight();
    shown.push_back(
        {frame.number,
         shownPixel(display, window, w / 2, h / 2),
         {shownPixel(display, window, 1, 1), shownPixel(display, window, w - 2, 1),
          shownPixel(display, window, 1, h - 2), shownPixel(display, window, w - 2, h - 2)}});
  });
  ASSERT_TRUE(player.play("/videos/clip.ogv", window));
  player.setVideoPosition(0, 0, 96, 72);

  // Polled as the frame loop does, until the first blue frame shows.
  bool playing = true;
  for (int i = 0; i < 2000 && playing && (shown.empty() || shown.back().centre != 0x0000FFu); ++i) {
    player.checkEvents(&playing);
    q5Kernel_Sleep(5);
  }
  ASSERT_TRUE(playing);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front().centre, 0xFF0000u);
  EXPECT_EQ(shown.back().centre, 0x0000FFu);
  for (const Shown& one : shown) {
    SCOPED_TRACE(one.frame);
    EXPECT_TRUE(one.centre == 0xFF0000u || one.centre == 0x0000FFu);
    for (uint32_t corner : one.corners) EXPECT_EQ(corner, one.centre);  // filled, not cleared
  }

  // Held still, the window grows; the new rectangle fills it on repaint.
  player.togglePause();
  ASSERT_TRUE(window->SetDisplayMode(160, 120, 32, 24, 8, orvix::glrender::kDisplayResizable));
  ASSERT_EQ(window->GetClientWidth(), 160);
  player.setVideoPosition(0, 0, 160, 120);
  shown.clear();
  player.repaint(window);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].centre, 0x0000FFu);
  EXPECT_EQ(shown[0].corners,
            (std::array<uint32_t, 4>{0x0000FFu, 0x0000FFu, 0x0000FFu, 0x0000FFu}));

  // The left half only: the right half is the cleared window.
  player.setVideoPosition(0, 0, 80, 120);
  shown.clear();
  player.repaint(window);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].corners, (std::array<uint32_t, 4>{0x0000FFu, 0u, 0x0000FFu, 0u}));

  player.stop();
  screen.release();
  view.setAsynRender(false);
  // Every frame was drawn where the context was current.
  EXPECT_FALSE(log.contains("does not hold the GL context"));
  view.clear();
  XCloseDisplay(display);
}

INSTANTIATE_TEST_SUITE_P(RenderThread, VideoScreenTest, ::testing::Values(false, true));

}  // namespace
}  // namespace orvix::test
