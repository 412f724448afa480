// Widget nodes drawn through the render collector and the queue on the
// OpenGL device under Xvfb: a window with a nine-part style and a button
// with a three-part style, each style part a distinct solid colour of one
// PNG, read back where the geometry puts each part.
#include <memory>

#include "orvix/basic/q5_image.h"
#include "orvix/engine/gui/gui_style.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/gl_device/device_fixture.h"
#include "orvix/glrender/interface_shader_text.h"
#include "orvix/glrender/render_display.h"
#include "orvix/glrender/shader.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "support/gui_style_writer.h"
#include "support/gui_test_manager.h"
#include "support/temp_dir.h"

// Last: the image libraries' headers define FAR and NEAR.
#include "orvix/basic/library_fixtures.h"

namespace orvix::test {
namespace {

using namespace orvix::engine;

// Twelve solid colours: nine window parts, then the button's left, centre
// and right part.
const std::array<Rgba, 12> kPartColours = {{{255, 0, 0, 255},
                                            {0, 255, 0, 255},
                                            {0, 0, 255, 255},
                                            {255, 255, 0, 255},
                                            {0, 255, 255, 255},
                                            {255, 0, 255, 255},
                                            {128, 0, 0, 255},
                                            {0, 128, 0, 255},
                                            {0, 0, 128, 255},
                                            {255, 128, 0, 255},
                                            {128, 128, 255, 255},
                                            {255, 255, 255, 255}}};

// A 64x64 image: part k a 4x4 block; window parts at (4 (k % 3), 4 (k / 3)),
// button parts at (4 k, 16).
std::vector<uint8_t> PartsImage() {
  std::vector<uint8_t> rows(64 * 64 * 4, 0);
  auto block = [&](int x0, int y0, const Rgba& colour) {
    for (int y = y0; y < y0 + 4; ++y)
      for (int x = x0; x < x0 + 4; ++x)
        for (int c = 0; c < 4; ++c) rows[(y * 64 + x) * 4 + c] = static_cast<uint8_t>(colour[c]);
  };
  for (int k = 0; k < 9; ++k) block(4 * (k % 3), 4 * (k / 3), kPartColours[k]);
  for (int k = 0; k < 3; ++k) block(4 * k, 16, kPartColours[9 + k]);
  return WritePng(64, 64, PNG_COLOR_TYPE_RGB_ALPHA, 8, rows);
}

std::vector<StyleGroupPlan> ScreenStyles() {
  std::vector<StyleChildPlan> nine;
  const char* const names[9] = {"lefttop", "top",        "righttop", "left",       "body",
                                "right",   "leftbottom", "bottom",   "rightbottom"};
  for (int k = 0; k < 9; ++k)
    nine.push_back(StylePart(
        names[k], std::to_string(4 * (k % 3)) + "," + std::to_string(4 * (k / 3)) + ",4,4"));
  return {{"window", {{"default", "partition_nine", "/screen/parts.png", nine}}},
          {"button",
           {{"default",
             "partition_three",
             "/screen/parts.png",
             {StylePart("leftenable", "0,16,4,4"), StylePart("centerenable", "4,16,4,4"),
              StylePart("rightenable", "8,16,4,4")}}}}};
}

class StyledWidgetsScreen : public GLDeviceTest {
 protected:
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    orvix::glrender::RegisterRenderClasses();
    orvix::basic::RegisterImageClasses();
    Skin2::registerClass();
    RegisterGUIClasses();
    RegisterGUINodeClasses();
    GLDeviceTest::SetUp();
    device->addRef();
    device->SetObjectName("$RenderDevice");
    orvix::glrender::g_FrameTick = 1;
    orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    folder_.write("parts.png", PartsImage());
    q5Kernel_CreateDirectory("/screen");
    ASSERT_TRUE(q5Kernel_MountVFS("/screen", 2, folder_.root().c_str()));
    int errorLine = 0;
    ASSERT_NE(device->LoadShader(orvix::glrender::InterfaceShaderText(0).c_str(), &errorLine),
              nullptr);
    GUIStyleMgr::instance().loadGUIStyleText(WriteGuiStyleXml(ScreenStyles()));
    manager_ = std::make_unique<GuiTestManager>();
    const int32_t screen[4] = {0, 0, kSize, kSize};
    manager_->setRect(screen);
    desktop_ = orvix::utils::AutoRef<GUIVNode_desktop>(q5Kernel_CreateObject("GUIVNode_desktop"));
    desktop_->setWidget(manager_.get());
    camera_.setViewport(0, 0, kSize, kSize);
    collector_ = std::make_unique<RenderCollector>();
    collector_->_mainCamera = &camera_;
  }
  void TearDown() override {
    collector_.reset();
    RenderQueue::pendingUpdates().clear();
    widgets_.clear();
    manager_.reset();
    desktop_.reset();
    device->SetObjectName(nullptr);
    GLDeviceTest::TearDown();
  }

  orvix::utils::AutoRef<Widget> make(const char* type, int32_t x, int32_t y, int32_t w, int32_t h,
                                     Widget* parent = nullptr) {
    orvix::utils::AutoRef<Widget> widget(
        q5Kernel_CreateObject((std::string("GUI_") + type).c_str()));
    orvix::utils::AutoRef<NodeContainerV> node(q5Kernel_CreateObject("NodeContainerV"));
    node->setWidget(widget.get());
    widget->setManager(manager_.get());
    if (auto* container = dynamic_cast<Container*>(parent))
      container->addChild(widget.get());
    else
      manager_->addChild(widget.get());
    const int32_t rect[4] = {x, y, w, h};
    widget->setRect(rect);
    widget->setStyle(nullptr);
    widgets_.push_back(widget);
    return widget;
  }

  // Collects and draws frames until the style image is on the device.
  void drawFrame(NodeContainerV* waitFor) {
    for (int attempt = 0; attempt < 50; ++attempt) {
      collector_->reset();
      collector_->_clipRect[0] = 0;
      collector_->_clipRect[1] = 0;
      collector_->_clipRect[2] = kSize;
      collector_->_clipRect[3] = kSize;
      desktop_->collectRenderDatas(device.get(), collector_.get());
      if (waitFor->textureSize()[0] == 64) break;
    }
    ASSERT_EQ(waitFor->textureSize()[0], 64) << "the style image never loaded";
    device->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    device->Clear(true, true, false);
    // The screen-space list groups its entries when sorted and only then
    // lists their render data for the update.
    collector_->sortQueue();
    RenderQueue::updatePendingRenderDatas(device.get());
    collector_->draw(device.get());
  }

  // The pixel at (x, y) counted from the top shows the part's colour as it
  // is: the style image's texel times the white vertex colour.
  void expectTop(int x, int y, const Rgba& colour, const char* what) {
    const Rgba got = pixel(x, kSize - 1 - y);
    EXPECT_TRUE(near(got, colour, 3))
        << what << " at " << x << "," << y << ": " << got[0] << " " << got[1] << " " << got[2]
        << " want " << colour[0] << " " << colour[1] << " " << colour[2];
  }

  TempDir folder_;
  std::unique_ptr<GuiTestManager> manager_;
  orvix::utils::AutoRef<GUIVNode_desktop> desktop_;
  PassCamera camera_;
  std::unique_ptr<RenderCollector> collector_;
  std::vector<orvix::utils::AutoRef<Widget>> widgets_;
};

TEST_F(StyledWidgetsScreen, EachStylePartShowsItsColourWhereTheGeometryPutsIt) {
  auto window = make("window", 4, 4, 56, 40);
  auto button = make("button", 8, 10, 40, 12, window.get());
  drawFrame(dynamic_cast<NodeContainerV*>(window->getNode()));
  // Window: corners 4 pixels, edges stretched, body inside (x 4..60,
  // y 4..44); the button at (12, 14), 40 x 12, over the window's body.
  struct Probe {
    int x, y, part;
    const char* what;
  };
  const Probe probes[] = {
      {6, 6, 0, "top-left"},         {32, 6, 1, "top"},
      {58, 6, 2, "top-right"},       {6, 34, 3, "left"},
      {32, 34, 4, "body"},           {58, 34, 5, "right"},
      {6, 42, 6, "bottom-left"},     {32, 42, 7, "bottom"},
      {58, 42, 8, "bottom-right"},   {14, 20, 9, "button left"},
      {32, 20, 10, "button centre"}, {50, 20, 11, "button right"},
  };
  for (const Probe& probe : probes)
    expectTop(probe.x, probe.y, kPartColours[probe.part], probe.what);
  // Outside the window the clear colour stays.
  expectTop(2, 50, {0, 0, 0, 255}, "outside");
  collector_->clear();
}

}  // namespace
}  // namespace orvix::test
