// The Direct3D 9 render window on a real X display with the recording
// Direct3D 9 fake installed: the requests it refuses, the display object's
// Direct3D 9 path, the device following the window's size, focus events,
// closing, and the hardware cursor handed to a host program's window.
#include "orvix/glrender/d3d9_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "d3d9_device/d3d9_device.h"
#include "orvix/basic/pixel_format.h"
#include "orvix/glrender/gl_window.h"
#include "orvix/glrender/render_config.h"
#include "orvix/glrender/render_display.h"
#include "orvix/glrender/texture_flags.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "platform/window/messages.h"
#include "support/capture_appender.h"
#include "support/cursor_hash.h"
#include "support/d3d9_fake/fake_d3d9.h"
#include "support/x_host_process.h"
#include "texture/d3d9_texture_manager.h"

namespace {

namespace og = orvix::glrender;
namespace pw = platform::window;
using orvix::kernel::q5Object;
using orvix::test::CaptureAppender;
using orvix::test::d3d9::FakeD3D9;
using Lines = std::vector<std::string>;

// Opens Direct3D 9 render windows, mostly through the display object, and checks them from three
// sides: what window and device report, which lines are logged, and which calls and objects the
// fake has recorded. The D3D9WindowOnFake fixture puts the fake in place and turns the Direct3D 9
// switch on before a test opens its display. Tests then send messages, change modes, run the main
// loop or set a cursor. Where the fake's violations are read, the display has been closed first,
// so that the shutdown is covered too.
std::string d3d9WindowHex(unsigned long id) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%lx", id);
  return text;
}

// Sets the size alone and leaves the other fields at the defaults of WindowRequest; callers raise
// single flags on their own copy.
og::WindowRequest d3d9Request(int width, int height) {
  og::WindowRequest r;
  r.width = width;
  r.height = height;
  return r;
}

// The kernel with the render classes, and a fake machine that
// Direct3DCreate9 hands out for the test's length.
class D3D9WindowOnFake : public ::testing::Test {
 protected:
  // The adapter and the fake are in place before the switch is set, so a display opened by the
  // test body finds both.
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();  // false when already done
    ASSERT_TRUE(og::RegisterRenderClasses());
    fake.SetAdapters({orvix::test::d3d9::StandardAdapter("Fake adapter")});
    fake.Install();
    og::useDirect3D9 = 1;
  }
  // The switch is a global that outlives the test, and later tests in the process would otherwise
  // open Direct3D 9 windows.
  void TearDown() override { og::useDirect3D9 = 0; }

  CaptureAppender log;
  // Displays are locals of the test bodies, so they are gone before TearDown runs and before the
  // fake is destroyed.
  FakeD3D9 fake;
};

// Needs neither fixture nor fake, as the window turns these requests down by itself.
TEST(D3D9WindowRequests, ImpossibleRequestsAreRefusedWithTheirLines) {
  struct Case {
    const char* name;
    og::WindowRequest request;
    const char* line;
  };
  auto fullscreenResizable = d3d9Request(64, 64);
  fullscreenResizable.fullscreen = fullscreenResizable.resizable = 1;
  auto nakedResizable = d3d9Request(64, 64);
  nakedResizable.naked = nakedResizable.resizable = 1;
  auto exclusiveFullscreen = d3d9Request(64, 64);
  exclusiveFullscreen.fullscreenExclusive = exclusiveFullscreen.fullscreen = 1;
  const Case cases[] = {
      {"fullscreen and resizable", fullscreenResizable,
       "[ID3D9Window::Open] Window couldn't be both fullscreen and resizable.\n"},
      {"naked and resizable", nakedResizable,
       "[ID3D9Window::Open] Window couldn't be both naked and resizable.\n"},
      {"exclusive and fullscreen", exclusiveFullscreen,
       "[ID3D9Window::Open] Window couldn't be both fullscreen_exclusive and resizable.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new log for each case, so that a line left by an earlier case cannot satisfy the check.
    CaptureAppender log;
    og::ID3D9Window window;
    EXPECT_FALSE(window.Open("refused", &c.request, true, 0));
    EXPECT_TRUE(log.contains(c.line));
    EXPECT_FALSE(window.IsOpen());
  }
}

TEST_F(D3D9WindowOnFake, OpenDisplayOpensTheDirect3D9PairAndPublishesTheDevice) {
  og::q5RenderGL display;
  ASSERT_TRUE(display.OpenDisplay(320, 240, 32, 24, 8, 0, "d3d9", true, 0));
  // This reference and the one to the window are held on purpose: the raw pointers cast from them
  // are still used after CloseDisplay to see what closing did.
  auto device = display.GetRenderDevice();
  auto* d3d9 = dynamic_cast<og::ID3D9Device*>(device.get());
  ASSERT_NE(d3d9, nullptr);
  EXPECT_EQ(q5Kernel_FindObject("$RenderDevice").get(), static_cast<q5Object*>(device.get()));
  auto window = display.GetRenderWindow();
  auto* d3d9Window = dynamic_cast<og::ID3D9Window*>(window.get());
  ASSERT_NE(d3d9Window, nullptr);
  // The window hands out the very device that the display does, not a second one.
  EXPECT_EQ(window->GetDevice(), device.get());

  // The Direct3D device was made on the platform window, windowed, at the
  // window's client size, and the configuration took its capabilities.
  ASSERT_NE(d3d9->D3DDevice(), nullptr);
  // The device has to be bound to the native window of this display, since its size and its
  // presents go there.
  EXPECT_EQ(d3d9->Core().window(), d3d9Window->GetNativeWindow());
  ASSERT_NE(d3d9->Core().settings(), nullptr);
  EXPECT_EQ(d3d9->Core().settings()->pp.Windowed, TRUE);
  EXPECT_EQ(d3d9->Core().backBufferDesc().Width, 320u);
  EXPECT_EQ(d3d9->Core().backBufferDesc().Height, 240u);
  EXPECT_EQ(og::GetRenderConfig()->topLeftPixelOrigin, 1);
  // The 8 stencil bits asked for in OpenDisplay come back in the configuration.
  EXPECT_EQ(og::GetRenderConfig()->stencilBits, 8u);
  EXPECT_TRUE(og::GetRenderConfig()->shaderProfiles.count("vs_2_0"));
  EXPECT_TRUE(log.contains("Device support: "));
  EXPECT_TRUE(log.contains("Create unicode?(1) win\r\n"));
  EXPECT_FALSE(log.contains("[CreateRenderWindow] size")) << "only an embedded window logs it";

  // The starting state: black clear colour, the whole window's viewport.
  float clear[4];
  device->GetClearColor(&clear[0], &clear[1], &clear[2], &clear[3]);
  EXPECT_EQ(std::vector<float>(clear, clear + 4), (std::vector<float>{0, 0, 0, 1}));
  EXPECT_EQ(d3d9->DeviceViewport().Width, 320u);
  EXPECT_EQ(d3d9->DeviceViewport().Height, 240u);

  display.CloseDisplay();
  EXPECT_FALSE(d3d9Window->IsOpen());
  EXPECT_EQ(d3d9->D3DDevice(), nullptr) << "closing the window shuts the device down";
  // The name can only be free, and the fake's list of live objects empty, once the test's own
  // references are gone as well.
  device.reset();
  window.reset();
  EXPECT_EQ(q5Kernel_FindObject("$RenderDevice").get(), nullptr);
  EXPECT_EQ(fake.LiveObjects(), Lines{});
  EXPECT_EQ(fake.Violations(), Lines{});
}

// Opening lowers the process's anisotropy to the hardware's, and the filter
// quality to linear on hardware without anisotropy.
TEST_F(D3D9WindowOnFake, OpeningLowersTheFilterSettingsToTheHardwares) {
  struct Case {
    DWORD hardware;
    DWORD anisotropy;
    int quality;
  };
  // Every case starts from anisotropy 16 and quality 3. Hardware with 4 lowers the first to 4 and
  // leaves the quality; hardware with 0 gives 0 and quality 2; hardware with 32 raises nothing, so
  // 16 stays.
  for (const Case& c : {Case{4, 4, 3}, Case{0, 0, 2}, Case{32, 16, 3}}) {
    SCOPED_TRACE(c.hardware);
    auto adapter = orvix::test::d3d9::StandardAdapter("Fake adapter");
    adapter.caps[D3DDEVTYPE_HAL].MaxAnisotropy = c.hardware;
    // Replaces the adapter from SetUp, and has to come before OpenDisplay, which reads the
    // capabilities.
    fake.SetAdapters({adapter});
    // Both settings are static and opening lowers them, so they are set anew for each case.
    // Without this the third case would start from the 0 left by the second and never reach 16.
    og::ID3D9TextureManager::SetMaxAnisotropy(16);
    og::ID3D9TextureManager::SetTextureFilterQuality(3);
    og::q5RenderGL display;
    ASSERT_TRUE(display.OpenDisplay(64, 64, 32, 24, 8, 0, "filters", true, 0));
    EXPECT_EQ(og::ID3D9TextureManager::MaxAnisotropy(), c.anisotropy);
    EXPECT_EQ(og::ID3D9TextureManager::TextureFilterQuality(), c.quality);
    EXPECT_EQ(og::GetRenderConfig()->anisotropicFiltering, c.hardware > 1 ? 1 : 0);
    display.CloseDisplay();
  }
  // Static values outlive the test, so later tests get the starting values back.
  og::ID3D9TextureManager::SetMaxAnisotropy(16);
  og::ID3D9TextureManager::SetTextureFilterQuality(3);
}

TEST_F(D3D9WindowOnFake, WithoutADirect3DTheDisplayStaysClosed) {
  // No Direct3D at all for this display: Direct3DCreate9 answers null (an
  // empty hook would let the display install the layer over OpenGL).
  const auto previous =
      platform::d3d9::SetCreationHook([](UINT) -> IDirect3D9* { return nullptr; });
  og::q5RenderGL display;
  EXPECT_FALSE(display.OpenDisplay(64, 64, 32, 24, 8, 0, "none", true, 0));
  // The fake's own hook goes back before the checks, whatever their outcome.
  platform::d3d9::SetCreationHook(previous);
  EXPECT_TRUE(log.contains("[CD3D9CoreDevice::CreateDevice]: D3D creating failed.\n"));
  EXPECT_TRUE(log.contains("[q5RenderGL::_OpenD3D9Diplay] CreateDevice failed.\n"));
  // A failed opening leaves nothing behind: no device in the display, and neither the window nor
  // the device to be found by name.
  EXPECT_EQ(display.GetRenderDevice().get(), nullptr);
  EXPECT_EQ(q5Kernel_FindObject("render window").get(), nullptr);
  EXPECT_EQ(q5Kernel_FindObject("$RenderDevice").get(), nullptr);
}

// Size messages resize the back buffer at once (no drag bracket on X11),
// except a minimised or zero-sized client area; focus messages raise
// "active" and "focus"; close leaves the window to its handler.
TEST_F(D3D9WindowOnFake, SizeFocusAndCloseMessages) {
  og::q5RenderGL display;
  ASSERT_TRUE(display.OpenDisplay(320, 240, 32, 24, 8, og::kDisplayResizable, "events", true, 0));
  auto window = display.GetRenderWindow();
  // The temporary reference ends with this statement. The display keeps the device alive, so this
  // pointer holds until CloseDisplay.
  auto* d3d9 = dynamic_cast<og::ID3D9Device*>(display.GetRenderDevice().get());
  ASSERT_NE(d3d9, nullptr);
  // Records the events; on "resize" it sets the viewport to the new size
  // first, as the view does.
  struct Recorder {
    std::vector<std::string> names;
    og::IRenderDevice* device = nullptr;
    // One function serves all four events: owner is the Recorder and extra is the event name, both
    // as given to Connect. What argument points to depends on the event, a FlagRecord for "active"
    // and "focus" and a SizeRecord for "resize", so the name is checked before the cast.
    static uint32_t record(orvix::kernel::Signaler*, void* argument, void* owner, void* extra) {
      auto* self = static_cast<Recorder*>(owner);
      std::string entry = static_cast<const char*>(extra);
      if (argument != nullptr && (entry == "active" || entry == "focus"))
        entry += std::to_string(static_cast<og::FlagRecord*>(argument)->value);
      if (argument != nullptr && entry == "resize") {
        auto* size = static_cast<og::SizeRecord*>(argument);
        entry += " " + std::to_string(size->width) + "x" + std::to_string(size->height);
        // An empty client area is recorded but not passed on as a viewport.
        if (size->width > 0 && size->height > 0)
          self->device->SetViewport(0, 0, size->width, size->height);
      }
      self->names.push_back(entry);
      return 1;
    }
  };
  Recorder recorder;
  recorder.device = d3d9;
  for (const char* name : {"resize", "active", "focus", "close"})
    window->Connect(name, &Recorder::record, &recorder, const_cast<char*>(name));

  struct SizeCase {
    uint32_t kind;
    int width, height;
    UINT backWidth, backHeight;
  };
  // The middle rows carry an empty area, once minimised and once merely restored, and both have to
  // keep 200 by 100. The last row shows that the back buffer follows the window again afterwards.
  const SizeCase sizes[] = {
      {pw::kSizeRestored, 200, 100, 200, 100},
      {pw::kSizeMinimized, 0, 0, 200, 100},
      {pw::kSizeRestored, 0, 0, 200, 100},
      {pw::kSizeMaximized, 300, 150, 300, 150},
  };
  for (const SizeCase& c : sizes) {
    // Width goes in the low 16 bits and height above them, as in the Windows size message: 200 by
    // 100 is 200 + 100 * 65536 = 6553800.
    window->HandleMessage(pw::kMsgSize, c.kind, c.width | c.height << 16);
    ASSERT_NE(d3d9->Core().settings(), nullptr);
    EXPECT_EQ(d3d9->Core().settings()->pp.BackBufferWidth, c.backWidth);
    EXPECT_EQ(d3d9->Core().settings()->pp.BackBufferHeight, c.backHeight);
    EXPECT_EQ(d3d9->Core().backBufferDesc().Width, c.backWidth);
  }
  window->HandleMessage(pw::kMsgSetFocus, 0, 0);
  window->HandleMessage(pw::kMsgKillFocus, 0, 0);
  EXPECT_EQ(window->HandleMessage(pw::kMsgClose, 0, 0), 1);
  // Two of the four size messages carry 0 by 0, yet "resize 0x0" is recorded once. Each focus
  // message raises "active" before "focus", with 1 on gaining and 0 on losing it.
  EXPECT_EQ(recorder.names,
            (Lines{"resize 200x100", "resize 200x100", "resize 0x0", "resize 300x150", "active1",
                   "focus1", "active0", "focus0", "close"}));
  // The handler only recorded the close message, so the window is still open and the device can
  // draw until CloseDisplay.
  EXPECT_TRUE(dynamic_cast<og::ID3D9Window*>(window.get())->IsOpen());
  EXPECT_TRUE(d3d9->CanDraw());
  display.CloseDisplay();
  EXPECT_EQ(fake.Violations(), Lines{});
}

// Flags 8 alone switch the device to exclusive fullscreen and leave the
// window as it is; other flags bring the device back to windowed first and
// then change the window, and the back buffer follows its client size.
TEST_F(D3D9WindowOnFake, ExclusiveFullscreenIsTheDevicesAndOtherModesTheWindows) {
  og::q5RenderGL display;
  ASSERT_TRUE(display.OpenDisplay(320, 240, 32, 24, 8, 0, "modes", true, 0));
  auto window = display.GetRenderWindow();
  auto* d3d9Window = dynamic_cast<og::ID3D9Window*>(window.get());
  auto* d3d9 = dynamic_cast<og::ID3D9Device*>(display.GetRenderDevice().get());
  ASSERT_NE(d3d9, nullptr);
  // The last 8 is the flags argument; the one before it is the stencil depth, as in OpenDisplay.
  ASSERT_TRUE(window->SetDisplayMode(800, 600, 32, 24, 8, 8));
  EXPECT_EQ(d3d9->Core().settings()->pp.Windowed, FALSE);
  EXPECT_EQ(d3d9->Core().settings()->pp.BackBufferWidth, 800u);
  // The mode belongs to the device, so the window does not count as fullscreen and keeps its 320
  // points while the back buffer is 800 wide.
  EXPECT_FALSE(d3d9Window->IsFullscreen());
  EXPECT_EQ(window->GetClientWidth(), 320) << "the window itself is not changed";

  // Called while the device is still in exclusive fullscreen, so this one call has to undo that
  // mode and also resize the window.
  ASSERT_TRUE(window->SetDisplayMode(200, 100, 32, 24, 8, og::kDisplayNaked));
  EXPECT_EQ(d3d9->Core().settings()->pp.Windowed, TRUE);
  EXPECT_TRUE(d3d9Window->IsNaked());
  EXPECT_EQ(window->GetClientWidth(), 200);
  EXPECT_EQ(d3d9->Core().backBufferDesc().Width, 200u);
  EXPECT_EQ(d3d9->Core().backBufferDesc().Height, 100u);
  display.CloseDisplay();
  EXPECT_EQ(fake.Violations(), Lines{});
}

TEST_F(D3D9WindowOnFake, QuitClosesTheWindowAndEndsTheLoop) {
  og::q5RenderGL display;
  ASSERT_TRUE(display.OpenDisplay(64, 64, 32, 24, 8, 0, "quit", true, 0));
  auto window = display.GetRenderWindow();
  struct Quitter {
    // The signaller passed to the handler is the window itself, which is why the cast can reach
    // Quit. The 7 comes out as the result of MainLoop.
    static uint32_t onIdle(orvix::kernel::Signaler* events, void*, void*, void*) {
      static_cast<og::IRenderWindow*>(events)->Quit(7);
      return 1;
    }
  };
  // Connected before MainLoop starts, as this handler is the only thing here that ends the loop.
  window->Connect("idle", &Quitter::onIdle, nullptr, nullptr);
  EXPECT_EQ(window->MainLoop(), 7);
  // Quitting closes the window without CloseDisplay, so a second MainLoop finds nothing open and
  // answers -1 at once.
  EXPECT_FALSE(dynamic_cast<og::ID3D9Window*>(window.get())->IsOpen());
  EXPECT_EQ(window->MainLoop(), -1);
  EXPECT_TRUE(log.contains("[IGLWindow::MainLoop] Display not opened.\n"));
}

// An embedded window's hardware cursor goes to the host as the 4100-byte
// block of command 14; a cursor of another size only sets the device's.
TEST_F(D3D9WindowOnFake, EmbeddedWindowHandsTheCursorImageToTheHost) {
  orvix::test::XHostProcess host{X11_HOST_PROGRAM};
  ASSERT_NE(host.window(), 0u) << "x11-host did not start";
  og::q5RenderGL display;
  // Size 0 by 0 together with a parent window: the size is then taken from the host's window,
  // which is 64 wide.
  ASSERT_TRUE(display.OpenDisplay(0, 0, 32, 24, 8, 0, "hosted", true,
                                  static_cast<og::WindowId>(host.window())));
  auto window = display.GetRenderWindow();
  auto* d3d9Window = dynamic_cast<og::ID3D9Window*>(window.get());
  ASSERT_NE(d3d9Window, nullptr);
  const std::string game = d3d9WindowHex(d3d9Window->GetNativeWindow());
  // received() gives the lines that came since the last call, so each check below sees just what
  // its own step sent.
  EXPECT_EQ(host.received(), Lines{"attach " + game});
  EXPECT_TRUE(d3d9Window->IsEmbedded());
  EXPECT_TRUE(log.contains("[CreateRenderWindow] size = 64, ")) << "an embedded window's size";
  auto device = display.GetRenderDevice();
  auto* d3d9 = dynamic_cast<og::ID3D9Device*>(device.get());
  ASSERT_NE(d3d9, nullptr);
  EXPECT_EQ(d3d9->Core().backBufferDesc().Width, 64u) << "the device takes the parent's size";

  // Blue-first bytes: the texture's A8R8G8B8 words as the host reads them.
  std::vector<uint32_t> pixels(32 * 32);
  // The factor is odd, so the low 24 bits differ in all 1024 pixels and misplaced pixels change
  // the hash. From i = 85 on the product spills into the top byte, where the OR keeps alpha at
  // 0xFF.
  for (uint32_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | (i * 0x00030507u);
  og::AutoRef<og::ITexture> cursor = device->CreateTexture(
      "cursor", pixels.data(), 32, 32, 1, orvix::basic::PF_BGRA8, og::TEXTURE_NOMIPMAP);
  ASSERT_TRUE(cursor);
  ASSERT_TRUE(device->SetCursorTexture(cursor.get(), 5, 9));
  EXPECT_EQ(fake.CallsOf("SetCursorProperties").size(), 1u);
  // Computed here from the source pixels and compared with the hash the host reports, so the image
  // has to arrive unchanged.
  const std::string hash = orvix::test::CursorImageHash(pixels.data());
  EXPECT_EQ(host.received(), Lines{"cursor 5 9 " + hash + " " + game});

  // Takes the first 256 of the same pixels. The device gets this cursor, as the second recorded
  // call shows, while the host hears nothing.
  og::AutoRef<og::ITexture> small = device->CreateTexture(
      "small", pixels.data(), 16, 16, 1, orvix::basic::PF_BGRA8, og::TEXTURE_NOMIPMAP);
  ASSERT_TRUE(device->SetCursorTexture(small.get(), 1, 1));
  EXPECT_EQ(fake.CallsOf("SetCursorProperties").size(), 2u);
  EXPECT_EQ(host.received(), Lines{});

  // The device gives up its cursor before the textures are released, and they go before the
  // display closes.
  device->SetCursorTexture(nullptr, 0, 0);
  cursor.reset();
  small.reset();
  display.CloseDisplay();
  // Detaching is the only line since the last check, so taking the cursor away told the host
  // nothing.
  EXPECT_EQ(host.received(), Lines{"detach " + game});
  EXPECT_EQ(fake.Violations(), Lines{});
}

TEST(D3D9WindowClasses, BothWindowKindsAreCreatedByNameAndFoundById) {
  q5Kernel_GetKernelServer()->Initialize();
  ASSERT_TRUE(og::RegisterRenderClasses());
  // The object returned here owns the window; the cast pointer beside it is only borrowed.
  auto d3d9 = q5Kernel_CreateObject("ID3D9Window");
  auto* window = dynamic_cast<og::ID3D9Window*>(d3d9.get());
  ASSERT_NE(window, nullptr);
  const auto request = d3d9Request(64, 64);
  ASSERT_TRUE(window->Open("by id", &request, true, 0));
  og::IGLWindow gl;
  ASSERT_TRUE(gl.Open("gl", &request, true, 0));
  // Both kinds of window share one lookup, which has to give back the right object for each id
  // while both are open.
  EXPECT_EQ(og::PlatformRenderWindow::FromWindowId(window->GetWindowId()), window);
  EXPECT_EQ(og::PlatformRenderWindow::FromWindowId(gl.GetWindowId()), &gl);
  // Kept from before Close, so that the lookup is asked for an id that was valid a moment ago.
  const uint32_t id = window->GetWindowId();
  window->Close();
  EXPECT_EQ(og::PlatformRenderWindow::FromWindowId(id), nullptr);
}

}  // namespace
