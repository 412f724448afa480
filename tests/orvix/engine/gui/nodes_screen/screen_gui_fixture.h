#pragma once
// A fixture for drawing the toolkit on a real window under Xvfb: the GUI
// manager on a 320x240 test host, the OpenGL device with the interface
// shader, the desktop node, a render collector, and the style image and
// styles that a test supplies, mounted as files. XTest input goes through
// the screen reader; a frame is collected and drawn on request and read
// back pixel by pixel.
#include <array>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gl_device/gl_device.h"
#include "orvix/basic/q5_image.h"
#include "orvix/engine/font/text_map.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/gui_style.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/interface_shader_text.h"
#include "orvix/glrender/render_display.h"
#include "orvix/glrender/shader.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/gui_style_writer.h"
#include "support/gui_test_fixture.h"
#include "support/gui_test_host.h"
#include "support/screen_reader.h"
#include "support/temp_dir.h"

// Last: the image libraries' headers define FAR and NEAR.
#include "orvix/basic/library_fixtures.h"

namespace orvix::test {

using namespace orvix::engine;
using Rgba = std::array<int, 4>;

constexpr int kScreenWidth = GuiTestHost::kWidth;
constexpr int kScreenHeight = GuiTestHost::kHeight;

// A 64x64 image of solid 12x12 blocks, block k at x 16 k, so that the 4x4
// square in a block's middle (the part "16 k + 4, 4, 4, 4") reads its own
// colour even where filtering reaches past the part's edge.
inline std::vector<uint8_t> SolidBlocksImage(const std::vector<Rgba>& colours) {
  std::vector<uint8_t> rows(64 * 64 * 4, 0);
  for (size_t k = 0; k < colours.size(); ++k)
    for (int y = 0; y < 12; ++y)
      for (int x = static_cast<int>(16 * k); x < static_cast<int>(16 * k) + 12; ++x)
        for (int c = 0; c < 4; ++c)
          rows[(y * 64 + x) * 4 + c] = static_cast<uint8_t>(colours[k][c]);
  return WritePng(64, 64, PNG_COLOR_TYPE_RGB_ALPHA, 8, rows);
}

// The nine parts of a nine-part style, all the same part.
inline std::vector<StyleChildPlan> NineSameParts(const char* part) {
  std::vector<StyleChildPlan> nine;
  for (const char* name : {"lefttop", "top", "righttop", "left", "body", "right", "leftbottom",
                           "bottom", "rightbottom"})
    nine.push_back(StylePart(name, part));
  return nine;
}

class ScreenGuiTest : public ::testing::Test {
 protected:
  // What a test draws: the window title, the folder its files are mounted
  // at, the style image (a PNG) and the styles that name it.
  virtual const char* title() const = 0;
  virtual const char* mountFolder() const = 0;
  virtual std::vector<uint8_t> styleImage() const = 0;
  virtual std::vector<orvix::test::StyleGroupPlan> styles() const = 0;

  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    orvix::glrender::RegisterRenderClasses();
    orvix::basic::RegisterImageClasses();
    Skin2::registerClass();
    RegisterGUIClasses();
    RegisterGUINodeClasses();
    orvix::glrender::g_FrameTick = 1;
    orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    folder_.write("blocks.png", styleImage());
    q5Kernel_CreateDirectory(mountFolder());
    ASSERT_TRUE(
        q5Kernel_MountVFS(mountFolder(), orvix::kernel::VFS_TYPE_PHYSICS, folder_.root().c_str()));
    GUIStyleMgr::instance().loadGUIStyleText(orvix::test::WriteGuiStyleXml(styles()));

    GUIManager& manager = GUIManager::instance();
    const int32_t screen[4] = {0, 0, kScreenWidth, kScreenHeight};
    manager.setRect(screen);
    host_ = std::make_unique<orvix::test::GuiTestHost>(manager);
    ASSERT_TRUE(host_->open(title()));
    device_ = std::make_unique<orvix::glrender::IGLDevice>();
    device_->addRef();
    device_->SetObjectName("$RenderDevice");
    device_->SetViewport(0, 0, kScreenWidth, kScreenHeight);
    int errorLine = 0;
    ASSERT_NE(device_->LoadShader(orvix::glrender::InterfaceShaderText(0).c_str(), &errorLine),
              nullptr);
    desktop_ = orvix::utils::AutoRef<GUIVNode_desktop>(q5Kernel_CreateObject("GUIVNode_desktop"));
    desktop_->setWidget(&manager);
    camera_.setViewport(0, 0, kScreenWidth, kScreenHeight);
    collector_ = std::make_unique<RenderCollector>();
    collector_->_mainCamera = &camera_;

    ASSERT_TRUE(screen_.open());
    ASSERT_TRUE(host_->pumpUntil([this] { return screen_.findWindow(title(), where_); }))
        << "the window never showed";
    ASSERT_TRUE(screen_.parkPointerOff(where_)) << "the window covers the screen's far corner";
  }

  void TearDown() override {
    CDlgMgr::instance().destroyAll();
    collector_.reset();
    RenderQueue::pendingUpdates().clear();
    desktop_.reset();
    GUIManager::destroyInstance();
    // Glyph pages of drawn captions hold textures of the device: they go
    // first, as the view empties them before the font system stops.
    orvix::font::TextMapRegistry::instance().clearPages();
    device_->SetObjectName(nullptr);
    device_.reset();
    host_.reset();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS(mountFolder());
  }

  // What the main view does with the GUI events of a frame.
  void deliverEvents() {
    GUIEvent event;
    while (GUIManager::instance().takeEvent(&event)) CDlgMgr::instance().onGUIEvent(&event);
  }

  // Collects and draws a frame, after the style image of the named widget
  // (none when the name is empty) reached the device.
  void drawFrame(const char* waitFor) {
    for (int attempt = 0; attempt < 50; ++attempt) {
      collectFrame();
      Widget* widget = waitFor != nullptr && *waitFor != '\0' ? named(waitFor) : nullptr;
      auto* window = widget != nullptr ? dynamic_cast<NodeContainerV*>(widget->getNode()) : nullptr;
      if (window == nullptr || !window->getWidget()->isShown() || window->textureSize()[0] == 64)
        break;
    }
    device_->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    device_->Clear(true, true, false);
    collector_->sortQueue();
    RenderQueue::updatePendingRenderDatas(device_.get());
    collector_->draw(device_.get());
  }

  void collectFrame() {
    collector_->reset();
    collector_->_clipRect[0] = 0;
    collector_->_clipRect[1] = 0;
    collector_->_clipRect[2] = kScreenWidth;
    collector_->_clipRect[3] = kScreenHeight;
    desktop_->collectRenderDatas(device_.get(), collector_.get());
  }

  // A frame drawn by draw until two in a row match (glyph pages and
  // pictures reach the device on passes of their own), presented, and the
  // window's pixels (0xRRGGBB, rows from the top) once it shows it.
  std::vector<uint32_t> showDrawnFrame(const std::function<void()>& draw) {
    const size_t count = static_cast<size_t>(kScreenWidth) * kScreenHeight;
    std::vector<uint8_t> drawn(count * 4), last;
    for (int attempt = 0; attempt < 10; ++attempt) {
      draw();
      EXPECT_TRUE(device_->ReadColorBuffer(
          0, 0, kScreenWidth, kScreenHeight, static_cast<orvix::glrender::PixelFormat>(0),
          static_cast<orvix::glrender::PixelType>(5), drawn.data()));
      if (drawn == last) break;
      last = drawn;
    }
    // The drawn rows run from the bottom; the window's from the top.
    std::vector<uint32_t> want(count);
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) {
        const uint8_t* p =
            &drawn[(static_cast<size_t>(kScreenHeight - 1 - y) * kScreenWidth + x) * 4];
        want[static_cast<size_t>(y) * kScreenWidth + x] =
            static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
      }
    device_->Present();
    std::vector<uint32_t> shown;
    const orvix::test::ScreenRect area{where_.x, where_.y, kScreenWidth, kScreenHeight};
    EXPECT_TRUE(pumpUntil([&] { return screen_.area(area, shown) && shown == want; }))
        << "the window never showed the frame drawn";
    shown.resize(count);
    return shown;
  }

  // The drawn pixel at (x, y) counted from the window's top left.
  Rgba pixelAt(int x, int y) {
    uint8_t rgba[4] = {0, 0, 0, 0};
    EXPECT_TRUE(device_->ReadColorBuffer(x, kScreenHeight - 1 - y, 1, 1,
                                         static_cast<orvix::glrender::PixelFormat>(0),
                                         static_cast<orvix::glrender::PixelType>(5), rgba));
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
  }
  void expectPixel(int x, int y, const Rgba& want, const char* what) {
    const Rgba got = pixelAt(x, y);
    bool same = true;
    for (int i = 0; i < 3; ++i) same = same && std::abs(got[i] - want[i]) <= 3;
    EXPECT_TRUE(same) << what << ": " << got[0] << " " << got[1] << " " << got[2] << " want "
                      << want[0] << " " << want[1] << " " << want[2];
  }

  Widget* named(const char* name) {
    orvix::kernel::AutorefObject object = q5Kernel_FindObject(name);
    return dynamic_cast<Widget*>(object.get());
  }

  // XTest input at a point of the window, pumped until done answers true.
  void pointAt(int x, int y) { screen_.moveTo(where_.x + x, where_.y + y); }
  bool pumpUntil(const std::function<bool()>& done) { return host_->pumpUntil(done); }

  // The pointer moved to a point of the window, pumped until it is there.
  void movePointerTo(int x, int y) {
    pointAt(x, y);
    ASSERT_TRUE(pumpUntil([this, x, y] {
      int32_t cx = 0, cy = 0;
      host_->window().GetCursorPos(&cx, &cy);
      return cx == x && cy == y;
    })) << "the pointer never reached "
        << x << "," << y;
  }
  // An XTest click at a point of the window once the pointer is there, its
  // events handed to the dialogs; the pointer parked off the window after.
  void clickAndDeliver(int x, int y) {
    ASSERT_NO_FATAL_FAILURE(movePointerTo(x, y));
    screen_.button(true);
    screen_.button(false);
    ASSERT_TRUE(pumpUntil([] {
      return GUIManager::instance().getCapture() == nullptr && GUIManager::instance().hasEvents();
    })) << "the click never arrived";
    deliverEvents();
    screen_.parkPointerOff(where_);
  }

  // The last drawn frame as a PNG; false when it cannot be written.
  bool saveDrawn(const std::string& path) {
    std::vector<uint8_t> rows(static_cast<size_t>(kScreenWidth) * kScreenHeight * 4);
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) {
        const Rgba got = pixelAt(x, y);
        for (int c = 0; c < 4; ++c)
          rows[(static_cast<size_t>(y) * kScreenWidth + x) * 4 + c] =
              static_cast<uint8_t>(c == 3 ? 255 : got[c]);
      }
    std::ofstream out(path, std::ios::binary);
    const std::vector<uint8_t> png =
        WritePng(kScreenWidth, kScreenHeight, PNG_COLOR_TYPE_RGB_ALPHA, 8, rows);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
  }

  orvix::test::TempDir folder_;
  std::unique_ptr<orvix::test::GuiTestHost> host_;
  std::unique_ptr<orvix::glrender::IGLDevice> device_;
  orvix::utils::AutoRef<GUIVNode_desktop> desktop_;
  PassCamera camera_;
  std::unique_ptr<RenderCollector> collector_;
  orvix::test::ScreenReader screen_;
  orvix::test::ScreenRect where_;
  orvix::test::GuiTestClock clock_;
};

}  // namespace orvix::test
