#include <gtest/gtest.h>

#include <latch>
#include <thread>

#include "orvix/glrender/cursor_image.h"
#include "support/recording_device.h"
#include "support/recording_window.h"

namespace orvix::glrender {
namespace {

using orvix::test::FakeTexture;
using orvix::test::RecordingDevice;
using orvix::test::RecordingWindow;

TEST(DeviceCursor, TextureAndHotSpot) {
  RecordingDevice device;
  RecordingWindow window(800, 600);
  device.SetWindow(&window);
  EXPECT_EQ(window.GetDevice(), &device);
  FakeTexture texture(32, 24, true);
  EXPECT_TRUE(device.SetCursorTexture(&texture, 3, 4));
  EXPECT_TRUE(device.cursorActive());
  EXPECT_TRUE(device.cursorLoaded());
  EXPECT_EQ(device.cursorTexture(), &texture);
  EXPECT_EQ(device.hotSpotX(), 3);
  EXPECT_EQ(device.cursorWidth(), 32);
  EXPECT_EQ(device.cursorHeight(), 24);
  EXPECT_FALSE(window.cursorShown);  // the device draws the cursor now

  EXPECT_TRUE(device.SetCursorTexture(nullptr, 0, 0));
  EXPECT_FALSE(device.cursorActive());
  EXPECT_EQ(device.cursorTexture(), nullptr);
  EXPECT_TRUE(window.cursorShown);
  device.SetWindow(nullptr);
  EXPECT_EQ(window.GetDevice(), nullptr);
}

TEST(DeviceCursor, AdvancesOncePerPresentedFrame) {
  FakeTexture texture(16, 16, true);
  RecordingWindow window(800, 600);
  RecordingDevice device;
  device.SetWindow(&window);
  window.SetCursorPos(500, 100);
  device.Present();
  EXPECT_FALSE(device.called("DrawCursor 100 200"));  // no cursor yet
  device.SetCursorTexture(&texture, 0, 0);
  device.calls.clear();
  device.Present();
  EXPECT_EQ(device.calls, (std::vector<std::string>{"Present", "DrawCursor 100 200"}));
  device.SetWindow(nullptr);
}

TEST(DeviceCursor, RectangleFollowsViewportAndLoading) {
  FakeTexture texture(32, 32, false);
  RecordingWindow window(800, 600);
  RecordingDevice device;
  device.SetWindow(&window);
  device.SetCursorTexture(&texture, 8, 4);
  EXPECT_FALSE(device.cursorLoaded());
  EXPECT_TRUE(window.cursorShown);  // not loaded yet: the window's cursor stays
  device.DrawCursor(0, 0);
  EXPECT_EQ(device.cursorWidth(), 16);  // the default until the texture loads
  texture.loaded = true;
  device.DrawCursor(0, 0);
  EXPECT_TRUE(device.cursorLoaded());
  EXPECT_FALSE(window.cursorShown);
  EXPECT_EQ(device.cursorWidth(), 32);
  // Hot spot at the origin, y up, in device units of the 800 × 600 viewport.
  const float* rect = device.cursorRect();
  EXPECT_FLOAT_EQ(rect[0], -8.0f * 2 / 800);
  EXPECT_FLOAT_EQ(rect[1], (4.0f - 32) * 2 / 600);
  EXPECT_FLOAT_EQ(rect[2], (32.0f - 8) * 2 / 800);
  EXPECT_FLOAT_EQ(rect[3], 4.0f * 2 / 600);
  device.SetViewport(0, 0, 400, 300);
  device.DrawCursor(0, 0);
  EXPECT_FLOAT_EQ(device.cursorRect()[0], -8.0f * 2 / 400);
  device.SetWindow(nullptr);
}

// The render thread presents (and draws the cursor, whose texture has just
// loaded) while the main thread sets another cursor: both start at one
// latch, so only the device orders the two. Whichever comes first, the
// other sees it whole, and the new cursor stands with its rectangle.
TEST(DeviceCursor, ACursorSetBesideItsDrawIsSeenWhole) {
  FakeTexture first(32, 32, false);
  FakeTexture second(16, 8, true);
  RecordingWindow window(800, 600);
  RecordingDevice device;
  device.SetWindow(&window);
  device.SetCursorTexture(&first, 8, 4);
  first.loaded = true;
  std::latch start(2);
  std::thread render([&] {
    start.arrive_and_wait();
    device.Present();
  });
  start.arrive_and_wait();
  device.SetCursorTexture(&second, 1, 2);
  render.join();
  EXPECT_EQ(device.cursorTexture(), &second);
  EXPECT_TRUE(device.cursorLoaded());
  EXPECT_EQ(device.cursorWidth(), 16);
  EXPECT_EQ(device.cursorHeight(), 8);
  EXPECT_FALSE(window.cursorShown);
  const float* rect = device.cursorRect();
  EXPECT_FLOAT_EQ(rect[0], -1.0f * 2 / 800);
  EXPECT_FLOAT_EQ(rect[1], (2.0f - 8) * 2 / 600);
  EXPECT_FLOAT_EQ(rect[2], (16.0f - 1) * 2 / 800);
  EXPECT_FLOAT_EQ(rect[3], 2.0f * 2 / 600);
  EXPECT_EQ(device.callsStartingWith("DrawCursor").size(), 1u);
  device.SetCursorTexture(nullptr, 0, 0);
  device.SetWindow(nullptr);
}

// The window's size messages (main thread) change the client size that
// the drawing device reads for its viewport (render thread): both start at
// one latch, and the reader sees each side as it was before or after.
TEST(DeviceCursor, TheClientSizeChangesBesideTheViewportsRead) {
  struct ResizedWindow : RecordingWindow {
    ResizedWindow() : RecordingWindow(800, 600) {}
    using RecordingWindow::SetClientSize;
  } window;
  RecordingDevice device;
  device.SetWindow(&window);
  std::latch start(2);
  int width = 0, height = 0;
  std::thread render([&] {
    start.arrive_and_wait();
    width = window.GetClientWidth();
    height = window.GetClientHeight();
  });
  start.arrive_and_wait();
  window.SetClientSize(1024, 768);
  render.join();
  EXPECT_TRUE((width == 800 || width == 1024) && (height == 600 || height == 768))
      << width << " x " << height;
  EXPECT_EQ(window.GetClientWidth(), 1024);
  EXPECT_EQ(window.GetClientHeight(), 768);
  device.SetWindow(nullptr);
}

struct FakeImage : orvix::kernel::q5Resource {
  unsigned char pixels[4 * 4 * 4] = {};
};

bool ReadFakeImage(orvix::kernel::q5Resource* resource, CursorImage* out) {
  auto* image = dynamic_cast<FakeImage*>(resource);
  if (image == nullptr) return false;
  *out = CursorImage{image->pixels, 4, 4, 3};
  return true;
}

TEST(DeviceCursor, ImageBecomesATwoDimensionalTexture) {
  FakeTexture texture(4, 4, true);
  FakeImage image;
  RecordingDevice device;
  image.setPath("/data/cursor/");
  image.setFileName("arrow.tga");
  SetCursorImageReader(nullptr);
  EXPECT_FALSE(device.SetCursorImage(&image, 1, 1));
  SetCursorImageReader(ReadFakeImage);
  device.createdTexture = &texture;
  EXPECT_TRUE(device.SetCursorImage(&image, 1, 2));
  EXPECT_TRUE(device.called("CreateTexture /data/cursor/arrow.tga 4x4 1 3 128"));
  EXPECT_EQ(device.cursorTexture(), &texture);
  EXPECT_EQ(device.hotSpotY(), 2);
  EXPECT_TRUE(device.SetCursorImage(nullptr, 0, 0));
  EXPECT_FALSE(device.cursorActive());
  SetCursorImageReader(nullptr);
}

}  // namespace
}  // namespace orvix::glrender
