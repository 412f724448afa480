#pragma once
// The widget nodes' fixture: the kernel with the widget and node classes, a
// style table with one style of each kind, a 320x240 test manager with its
// desktop node, a recording device whose textures the test names, and the
// recording collector.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "orvix/engine/gui/gui_style.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "support/gui_style_writer.h"
#include "support/gui_test_manager.h"
#include "support/recording_collector.h"
#include "support/stub_texture.h"
#include "support/tex_map_device.h"

namespace orvix::test {

// A texture that reports itself loaded, made by the object factory (which
// then also destroys it) as "NodeTestTexture".
class SizedTexture : public StubTexture {};

inline void RegisterSizedTexture() {
  static orvix::kernel::ScriptInterfaceTable table;
  q5Kernel_RegisterObjectType(
      "NodeTestTexture", []() -> orvix::kernel::q5Object* { return new SizedTexture(); },
      [](orvix::kernel::q5Object* object) { delete dynamic_cast<SizedTexture*>(object); }, &table);
}

// The recording device with named textures: FindTexture and file loads
// answer the texture of that name, or null.
class NodeTestDevice : public TexMapDevice {
 public:
  AutoRef<ITexture> FindTexture(const char* name) override {
    const auto found = named.find(name);
    return found != named.end() ? found->second : nullptr;
  }
  AutoRef<ITexture> LoadTextureFile(const char* name, const char*, uint32_t, int,
                                    uint32_t) override {
    ++fileLoads;
    return FindTexture(name);
  }
  void add(const char* name, uint32_t width, uint32_t height) {
    AutoRef<ITexture> texture(q5Kernel_CreateObject("NodeTestTexture"));
    texture->SetName(name);
    texture->SetSize(width, height, 1);
    texture->setState(orvix::kernel::RES_STATE_ON_DEVICE);
    named[name] = texture;
  }
  std::map<std::string, AutoRef<ITexture>> named;
  int fileLoads = 0;
};

// The style parts, each a distinct texel rectangle of a 64x64 image.
inline std::vector<StyleGroupPlan> NodeStyleFixture() {
  std::vector<StyleGroupPlan> groups;
  groups.push_back({"label",
                    {{"default",
                      "normal",
                      "parts.png",
                      {StylePart("enable", "0,0,16,8"), StylePart("mouseon", "16,0,16,8"),
                       StylePart("mousedown", "32,0,16,8"), StylePart("disable", "48,0,16,8")}}}});
  groups.push_back(
      {"button",
       {{"default",
         "partition_three",
         "parts.png",
         {StylePart("leftenable", "0,16,4,12"), StylePart("centerenable", "4,16,8,12"),
          StylePart("rightenable", "12,16,6,12"), StylePart("leftdown", "0,32,4,12"),
          StylePart("centerdown", "4,32,8,12"), StylePart("rightdown", "12,32,6,12")}}}});
  groups.push_back({"window",
                    {{"default",
                      "partition_nine",
                      "parts.png",
                      {StylePart("lefttop", "0,48,5,6"), StylePart("top", "5,48,4,6"),
                       StylePart("righttop", "9,48,7,6"), StylePart("left", "0,54,5,4"),
                       StylePart("body", "5,54,4,4"), StylePart("right", "9,54,7,4"),
                       StylePart("leftbottom", "0,58,5,3"), StylePart("bottom", "5,58,4,3"),
                       StylePart("rightbottom", "9,58,7,3")}}}});
  groups.push_back({"checkbox", {{"default", "", "", {}}}});
  return groups;
}

class GuiNodeTest : public ::testing::Test {
 public:
  using WidgetRef = orvix::utils::AutoRef<orvix::engine::Widget>;
  using NodeRef = orvix::utils::AutoRef<orvix::engine::NodeContainerV>;

  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    orvix::engine::RegisterGUIClasses();
    orvix::engine::RegisterGUINodeClasses();
    orvix::engine::Skin2::registerClass();
    orvix::glrender::RegisterTexMapClasses();
    RegisterSizedTexture();
    orvix::engine::GUIStyleMgr::instance().loadGUIStyleText(WriteGuiStyleXml(NodeStyleFixture()));
    device_.add("parts.png", 64, 64);
    manager_ = std::make_unique<GuiTestManager>();
    desktop_ = orvix::utils::AutoRef<orvix::engine::GUIVNode_desktop>(
        q5Kernel_CreateObject("GUIVNode_desktop"));
    desktop_->setWidget(manager_.get());
  }

  void TearDown() override {
    widgets_.clear();
    manager_.reset();
    desktop_.reset();
    orvix::engine::SetGUIScale(1.0f);
  }

  // A widget of the type with its node, under parent (the manager when
  // null), with its default style.
  WidgetRef make(const char* type, std::vector<int32_t> rect,
                 orvix::engine::Widget* parent = nullptr, int32_t z = 3) {
    rect.resize(4, 0);
    WidgetRef widget(q5Kernel_CreateObject((std::string("GUI_") + type).c_str()));
    EXPECT_TRUE(widget);
    if (!widget) return widget;
    widget->setWindowZ(z);
    NodeRef node(q5Kernel_CreateObject("NodeContainerV"));
    node->setWidget(widget.get());
    widget->setManager(manager_.get());
    auto* container = dynamic_cast<orvix::engine::Container*>(parent);
    if (container != nullptr)
      container->addChild(widget.get());
    else
      manager_->addChild(widget.get());
    widget->setRect(rect.data());
    widget->setStyle(nullptr);
    widgets_.push_back(widget);
    return widget;
  }

  // A widget of the type bound to a node of the class, at rect.
  WidgetRef makeWith(const char* type, const char* nodeClass, std::vector<int32_t> rect) {
    rect.resize(4, 0);
    WidgetRef widget(q5Kernel_CreateObject((std::string("GUI_") + type).c_str()));
    NodeRef node(q5Kernel_CreateObject(nodeClass));
    EXPECT_TRUE(node->setWidget(widget.get())) << nodeClass;
    widget->setManager(manager_.get());
    manager_->addChild(widget.get());
    widget->setRect(rect.data());
    widget->setStyle(nullptr);
    widgets_.push_back(widget);
    return widget;
  }

  static orvix::engine::NodeContainerV* nodeOf(orvix::engine::Widget* widget) {
    return dynamic_cast<orvix::engine::NodeContainerV*>(widget->getNode());
  }

  // One frame from the desktop down; the collector's earlier batches are
  // dropped first.
  void frame() {
    collector_.batches.clear();
    desktop_->collectRenderDatas(&device_, &collector_);
  }

 protected:
  NodeTestDevice device_;
  RecordingCollector collector_{320, 240};
  std::unique_ptr<GuiTestManager> manager_;
  orvix::utils::AutoRef<orvix::engine::GUIVNode_desktop> desktop_;
  std::vector<WidgetRef> widgets_;
};

// A vertex of a batch in screen pixels (y from the top), through the
// batch's model matrix.
struct PixelPoint {
  float x, y;
};
inline PixelPoint ToPixels(const RecordingCollector::Batch& batch, size_t vertex, float W = 320,
                           float H = 240) {
  const float* m = batch.model.data();
  const auto& p = batch.positions[vertex];
  const float nx = m[0] * p.x + m[1] * p.y + m[3];
  const float ny = m[4] * p.x + m[5] * p.y + m[7];
  return {(nx + 1.0f) * W / 2.0f, (1.0f - ny) * H / 2.0f};
}

// Quad q of a batch as a pixel rectangle (left, top, right, bottom),
// rounded.
inline std::vector<int> QuadPixels(const RecordingCollector::Batch& batch, size_t quad,
                                   float W = 320, float H = 240) {
  const PixelPoint a = ToPixels(batch, quad * 6 + 0, W, H);  // left, top
  const PixelPoint b = ToPixels(batch, quad * 6 + 2, W, H);  // right, bottom
  auto r = [](float v) { return static_cast<int>(v < 0 ? v - 0.5f : v + 0.5f); };
  return {r(a.x), r(a.y), r(b.x), r(b.y)};
}

// Quad q's texture coordinates times the texture size (u0, v0, u1, v1).
inline std::vector<int> QuadTexels(const RecordingCollector::Batch& batch, size_t quad,
                                   float size = 64) {
  const auto& a = batch.texCoords[quad * 6 + 0];
  const auto& b = batch.texCoords[quad * 6 + 2];
  auto r = [size](float v) { return static_cast<int>(v * size + 0.5f); };
  return {r(a.x), r(a.y), r(b.x), r(b.y)};
}

}  // namespace orvix::test
