// The display object on Xvfb: the OpenGL pair opens, the OpenGL device gets
// its starting state and is published, and the failures leave the display
// closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "orvix/glrender/gl_window.h"
#include "orvix/glrender/render_config.h"
#include "orvix/glrender/render_display.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/object_factory.h"
#include "platform/d3d9/d3d9.h"
#include "support/capture_appender.h"

namespace {

using namespace orvix::glrender;
using orvix::kernel::q5Object;
using orvix::test::CaptureAppender;

// Compares whole messages, line end included. This is stricter than the appender's own contains,
// which also finds a part of a line.
bool contains(const std::vector<std::string>& lines, const std::string& text) {
  return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// Resets the process-wide choice of renderer before and after each test, so a test that switches
// to Direct3D 9 cannot affect the next.
class RenderDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();  // false when already done
    // Runs before each test, so it has to report true with the classes already registered. It
    // comes after Initialize because the factory that holds the classes belongs to the kernel
    // server.
    ASSERT_TRUE(RegisterRenderClasses());
    useDirect3D9 = 0;
  }
  void TearDown() override { useDirect3D9 = 0; }

  static bool open(q5RenderGL& display) {
    return display.OpenDisplay(64, 64, 32, 24, 8, 0, "display", true, 0);
  }
};

TEST_F(RenderDisplay, OpensPublishesAndGivesTheStartingState) {
  q5RenderGL display;
  ASSERT_TRUE(open(display));
  auto device = display.GetRenderDevice();
  ASSERT_NE(device.get(), nullptr);
  // The device is cast to q5Object first, so both sides are addresses of the same base object.
  EXPECT_EQ(q5Kernel_FindObject("$RenderDevice").get(), static_cast<q5Object*>(device.get()));
  auto window = display.GetRenderWindow();
  ASSERT_NE(window.get(), nullptr);
  EXPECT_EQ(window->GetDevice(), device.get());
  EXPECT_EQ(window->GetClientWidth(), 64);

  // The OpenGL device holds the starting state in OpenGL itself.
  int x, y, width, height;
  device->GetViewport(&x, &y, &width, &height);
  EXPECT_EQ(width, 64);
  EXPECT_EQ(height, 64);
  float clear[4];
  device->GetClearColor(&clear[0], &clear[1], &clear[2], &clear[3]);
  // Copied into a vector because comparing two arrays would compare addresses. Exact equality is
  // fine here, as 0 and 1 have exact float values.
  EXPECT_EQ(std::vector<float>(clear, clear + 4), (std::vector<float>{0, 0, 0, 1}));
  EXPECT_EQ(device->GetCullMode(), CULLMODE_BACK);
  EXPECT_EQ(device->GetFrontFace(), FRONTFACE_CCW);
  EXPECT_EQ(device->GetFillMode(), FILLMODE_SOLID);
  EXPECT_FALSE(device->IsAlphaBlendEnabled());
  EXPECT_FALSE(device->IsLightingEnabled());
  EXPECT_FALSE(device->IsFogEnabled());
  EXPECT_EQ(device->GetActiveTextureLayer(), 0);
  EXPECT_TRUE(device->HasStateChanged());  // every default was set marked

  display.CloseDisplay();
  // The test's own reference keeps the window object alive after CloseDisplay, so it can still be
  // asked whether it is open.
  EXPECT_FALSE(dynamic_cast<IGLWindow*>(window.get())->IsOpen());
  device.reset();  // the test's own references were the last ones
  window.reset();
  EXPECT_EQ(display.GetRenderDevice().get(), nullptr);
  EXPECT_EQ(display.GetRenderWindow().get(), nullptr);
  // The published name must not keep the device alive: once the last reference is dropped, the
  // lookup finds nothing.
  EXPECT_EQ(q5Kernel_FindObject("$RenderDevice").get(), nullptr);
}

// A device still held after its display closed keeps drawing into nothing:
// a display opened later gets a device of its own, published in its place
// (it used to be handed the old one, whose window is closed).
TEST_F(RenderDisplay, ADisplayOpenedAfterAnotherClosedGetsADeviceOfItsOwn) {
  // Declared outside the block, so the device outlives the display that made it.
  AutoRef<IRenderDevice> held;
  {
    q5RenderGL first;
    ASSERT_TRUE(open(first));
    held = first.GetRenderDevice();
    first.CloseDisplay();
  }
  ASSERT_NE(held.get(), nullptr);
  q5RenderGL second;
  ASSERT_TRUE(open(second));
  auto device = second.GetRenderDevice();
  ASSERT_NE(device.get(), nullptr);
  // Both devices are alive at this point, so different addresses really mean different objects.
  // Had the old one been freed, its memory could have been used again.
  EXPECT_NE(device.get(), held.get());
  EXPECT_EQ(q5Kernel_FindObject("$RenderDevice").get(), static_cast<q5Object*>(device.get()));
  // The temporary reference ends with this statement, so the plain pointer relies on the open
  // display to keep the window alive. It is not used after CloseDisplay.
  auto* window = dynamic_cast<IGLWindow*>(second.GetRenderWindow().get());
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsOpen());
  EXPECT_EQ(window->GetDevice(), device.get());
  second.CloseDisplay();
  device.reset();
  held.reset();
  EXPECT_EQ(q5Kernel_FindObject("$RenderDevice").get(), nullptr);
}

TEST_F(RenderDisplay, ASecondDisplayIsRefusedAndTheFirstKept) {
  CaptureAppender log;
  q5RenderGL display;
  ASSERT_TRUE(open(display));
  auto first = display.GetRenderDevice();
  // The same display object is opened twice. The second call must fail without touching the device
  // that the first one made, which is compared below.
  EXPECT_FALSE(open(display));
  EXPECT_TRUE(contains(log.messages(), "[q5RenderGL::OpenDisplay] Display already opened.\n"));
  EXPECT_EQ(display.GetRenderDevice().get(), first.get());
  display.CloseDisplay();
  // The first close ends the display. The second finds nothing open and only logs that.
  display.CloseDisplay();
  EXPECT_TRUE(contains(log.messages(), "[q5RenderGL::CloseDisplay] Display not opened.\n"));
}

TEST_F(RenderDisplay, FailuresLeaveTheDisplayClosed) {
  struct Case {
    const char* name;
    uint8_t direct3D9;
    int width;
    const char* line;
  };
  const Case cases[] = {
      // Direct3DCreate9 answers null here: the window opens, the device
      // cannot.
      {"direct3d9", 1, 64, "[q5RenderGL::_OpenD3D9Diplay] CreateDevice failed.\n"},
      {"too wide", 0, 100000, "[q5RenderGL::OpenDisplay] Couldn't setup display mode.\n"},
  };
  // Replaces the creation of Direct3D for the whole process, so the earlier hook is kept and put
  // back after the loop. The checks inside the loop are EXPECTs for that reason: a failing ASSERT
  // would return before the hook is restored.
  const auto previous =
      platform::d3d9::SetCreationHook([](UINT) -> IDirect3D9* { return nullptr; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CaptureAppender log;
    // Set before OpenDisplay, which picks the Direct3D 9 or the OpenGL path by it. The second case
    // stays on OpenGL and fails on its width of 100000.
    useDirect3D9 = c.direct3D9;
    q5RenderGL display;
    EXPECT_FALSE(display.OpenDisplay(c.width, 64, 32, 24, 8, 0, "refused", true, 0));
    EXPECT_TRUE(contains(log.messages(), c.line));
    EXPECT_EQ(display.GetRenderDevice().get(), nullptr);
    EXPECT_EQ(q5Kernel_FindObject("render window").get(), nullptr);
  }
  platform::d3d9::SetCreationHook(previous);
}

TEST_F(RenderDisplay, WithoutADeviceClassTheOpenedWindowIsClosedAgain) {
  CaptureAppender log;
  // Only the device class is removed, so the window is still created and opened before the
  // failure, and there is something to undo. The next SetUp registers the classes again.
  q5Kernel_GetKernelServer()->GetFactory()->UnregisterObjectType("IGLDevice");
  q5RenderGL display;
  EXPECT_FALSE(open(display));
  EXPECT_TRUE(
      contains(log.messages(), "[q5RenderGL::OpenDisplay] Couldn't create render device.\n"));
  EXPECT_EQ(display.GetRenderDevice().get(), nullptr);
  EXPECT_EQ(q5Kernel_FindObject("render window").get(), nullptr);
  EXPECT_EQ(q5Kernel_FindObject("$RenderDevice").get(), nullptr);
}

TEST_F(RenderDisplay, ClassesAreCreatedByName) {
  auto display = q5Kernel_CreateObject("q5RenderGL");
  // A dynamic_cast of a null pointer gives null, so a class that cannot be created fails this
  // check instead of crashing.
  EXPECT_NE(dynamic_cast<q5RenderGL*>(display.get()), nullptr);
  auto window = q5Kernel_CreateObject("IGLWindow");
  EXPECT_NE(dynamic_cast<IRenderWindow*>(window.get()), nullptr);
}

}  // namespace
