#pragma once
// Fixture of the dialog screen tests: the kernel with the render, image,
// material, widget and node classes; a style image of solid blocks (the
// window's nine parts blue; the button's enabled, mouse-over and pressed
// parts yellow, magenta and cyan) for the styles "default" of windows and
// buttons and "sysprompt" of windows; the GUI manager on a real window under
// Xvfb with the OpenGL device and the desktop node; frames collected and
// drawn on demand; XTest input at window points.
#include <memory>

#include "gl_device/gl_device.h"
#include "orvix/basic/q5_image.h"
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
#include "support/layout_writer.h"
#include "support/recording_dialog.h"
#include "support/screen_reader.h"
#include "support/temp_dir.h"

// Last: the image libraries' headers define FAR and NEAR.
#include "orvix/basic/library_fixtures.h"

namespace orvix::test::dialog_screen {

using namespace orvix::engine;
using Rgba = std::array<int, 4>;

constexpr int kWidth = orvix::test::GuiTestHost::kWidth;
constexpr int kHeight = orvix::test::GuiTestHost::kHeight;

// Solid 12x12 blocks of a 64x64 image, each part the 4x4 square in its
// block's middle, so that filtering at a part's edge still reads its own
// colour: the window's nine parts share the blue block; the button's
// enabled, mouse-over and pressed parts are yellow, magenta and cyan.
constexpr const char* kTitle = "dialog screen test";

const Rgba kWindowBlue{0, 0, 255, 255};
const Rgba kEnabledYellow{255, 255, 0, 255};
const Rgba kOverMagenta{255, 0, 255, 255};
const Rgba kPressedCyan{0, 255, 255, 255};
const Rgba kDesktopBlack{0, 0, 0, 255};

inline std::vector<uint8_t> BlocksImage() {
  std::vector<uint8_t> rows(64 * 64 * 4, 0);
  auto block = [&](int x0, const Rgba& colour) {
    for (int y = 0; y < 12; ++y)
      for (int x = x0; x < x0 + 12; ++x)
        for (int c = 0; c < 4; ++c) rows[(y * 64 + x) * 4 + c] = static_cast<uint8_t>(colour[c]);
  };
  block(0, kWindowBlue);
  block(16, kEnabledYellow);
  block(32, kOverMagenta);
  block(48, kPressedCyan);
  return orvix::test::WritePng(64, 64, PNG_COLOR_TYPE_RGB_ALPHA, 8, rows);
}

inline std::vector<orvix::test::StyleGroupSpec> BlockStyles() {
  using orvix::test::StylePart;
  std::vector<orvix::test::StyleChildSpec> nine;
  for (const char* name : {"lefttop", "top", "righttop", "left", "body", "right", "leftbottom",
                           "bottom", "rightbottom"})
    nine.push_back(StylePart(name, "4,4,4,4"));
  std::vector<orvix::test::StyleChildSpec> three;
  const std::pair<const char*, const char*> states[] = {
      {"enable", "20,4,4,4"}, {"on", "36,4,4,4"}, {"down", "52,4,4,4"}, {"disable", "20,4,4,4"}};
  for (const auto& [state, part] : states)
    for (const char* side : {"left", "center", "right"})
      three.push_back(StylePart(std::string(side) + state, part));
  return {{"window",
           {{"default", "partition_nine", "/dlgscreen/blocks.png", nine},
            {"sysprompt", "partition_nine", "/dlgscreen/blocks.png", nine}}},
          {"button", {{"default", "partition_three", "/dlgscreen/blocks.png", three}}}};
}

class DialogScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    orvix::glrender::RegisterRenderClasses();
    orvix::basic::RegisterImageClasses();
    Skin2::registerClass();
    RegisterGUIClasses();
    RegisterGUINodeClasses();
    orvix::glrender::g_FrameTick = 1;
    orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    folder_.write("blocks.png", BlocksImage());
    q5Kernel_CreateDirectory("/dlgscreen");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/dlgscreen", orvix::kernel::VFS_TYPE_PHYSICS, folder_.root().c_str()));
    GUIStyleMgr::instance().loadGUIStyleText(orvix::test::WriteGuiStyleXml(BlockStyles()));

    GUIManager& manager = GUIManager::instance();
    const int32_t screen[4] = {0, 0, kWidth, kHeight};
    manager.setRect(screen);
    host_ = std::make_unique<orvix::test::GuiTestHost>(manager);
    ASSERT_TRUE(host_->open(kTitle));
    device_ = std::make_unique<orvix::glrender::IGLDevice>();
    device_->addRef();
    device_->SetObjectName("$RenderDevice");
    device_->SetViewport(0, 0, kWidth, kHeight);
    int errorLine = 0;
    ASSERT_NE(device_->LoadShader(orvix::glrender::InterfaceShaderText(0).c_str(), &errorLine),
              nullptr);
    desktop_ = orvix::utils::AutoRef<GUIVNode_desktop>(q5Kernel_CreateObject("GUIVNode_desktop"));
    desktop_->setWidget(&manager);
    camera_.setViewport(0, 0, kWidth, kHeight);
    collector_ = std::make_unique<RenderCollector>();
    collector_->_mainCamera = &camera_;

    ASSERT_TRUE(screen_.open());
    ASSERT_TRUE(host_->pumpUntil([this] { return screen_.findWindow(kTitle, where_); }))
        << "the window never showed";
  }

  void TearDown() override {
    CDlgMgr::instance().destroyAll();
    collector_.reset();
    RenderQueue::pendingUpdates().clear();
    desktop_.reset();
    GUIManager::destroyInstance();
    device_->SetObjectName(nullptr);
    device_.reset();
    host_.reset();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/dlgscreen");
  }

  // The dialog: a window at (40, 40), 160 x 120, with a button at (20, 20),
  // 80 x 30, inside it: the button spans (60, 60) to (140, 90) on screen.
  orvix::test::PlainRecordingDialog* openDialog() {
    orvix::test::LayoutControl window{"window", "dlgScreenWin", {40, 40, 160, 120}};
    window.children.push_back({"button", "dlgScreenBtn", {20, 20, 80, 30}});
    folder_.write("dialog.xml", orvix::test::WriteAttributeLayout({window}));
    auto* dialog = new orvix::test::PlainRecordingDialog();
    EXPECT_TRUE(dialog->Create("/dlgscreen/dialog.xml", true, false));
    return dialog;
  }

  // What the main view does with the GUI events of a frame.
  void deliverEvents() {
    GUIEvent event;
    while (GUIManager::instance().takeEvent(&event)) CDlgMgr::instance().onGUIEvent(&event);
  }

  // Collects and draws a frame, after the watched window's style image
  // reached the device.
  void drawFrame() {
    for (int attempt = 0; attempt < 50; ++attempt) {
      collectFrame();
      Widget* watched = watched_.empty() ? nullptr : named(watched_.c_str());
      auto* window =
          watched != nullptr ? dynamic_cast<NodeContainerV*>(watched->getNode()) : nullptr;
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
    collector_->_clipRect[2] = kWidth;
    collector_->_clipRect[3] = kHeight;
    desktop_->collectRenderDatas(device_.get(), collector_.get());
  }

  // The drawn pixel at (x, y) counted from the window's top left.
  Rgba pixelAt(int x, int y) {
    uint8_t rgba[4] = {0, 0, 0, 0};
    EXPECT_TRUE(device_->ReadColorBuffer(x, kHeight - 1 - y, 1, 1,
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

  // The window whose style image the next frame waits for.
  std::string watched_ = "dlgScreenWin";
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

}  // namespace orvix::test::dialog_screen
