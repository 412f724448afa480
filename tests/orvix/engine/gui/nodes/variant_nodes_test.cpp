// The small node variants: each refuses a widget of another class and binds
// its own; a window with a pending layout is laid out in the next frame; a
// popup menu lays its items out when its caption changed and leaves the
// flag for the caption step.
#include <string>
#include <vector>

#include "gui_node_fixture.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_listbox.h"
#include "orvix/engine/gui/gui_listview.h"
#include "orvix/engine/gui/gui_popupmenu.h"
#include "orvix/engine/gui/nodes/variant_nodes.h"

namespace variant_nodes_tests {

using namespace orvix::engine;
using orvix::test::GuiNodeTest;

class VariantNodes : public GuiNodeTest {
 public:
  // A widget of the type bound to the node class.
  WidgetRef makeWith(const char* type, const char* nodeClass, std::vector<int32_t> rect) {
    return makeWithNode(type, nodeClass, std::move(rect));
  }
};

TEST_F(VariantNodes, EachVariantRefusesAWidgetOfAnotherClass) {
  struct Case {
    const char* nodeClass;
    const char* ownType;
  };
  const Case cases[] = {{"GUIVNode_window", "window"},     {"GUIVNode_listbox", "listbox"},
                        {"GUIVNode_listview", "listview"}, {"GUIVNode_popupmenu", "popupmenu"},
                        {"GUIVNode_edit", "edit"},         {"GUIVNode_progressbar", "progressbar"},
                        {"GUIVNode_pagebar", "pagebar"}};
  WidgetRef button(q5Kernel_CreateObject("GUI_button"));
  for (const Case& c : cases) {
    NodeRef node(q5Kernel_CreateObject(c.nodeClass));
    ASSERT_TRUE(node) << c.nodeClass;
    EXPECT_FALSE(node->setWidget(button.get())) << c.nodeClass;
    EXPECT_EQ(node->getWidget(), nullptr) << c.nodeClass;
    WidgetRef own(q5Kernel_CreateObject((std::string("GUI_") + c.ownType).c_str()));
    EXPECT_TRUE(node->setWidget(own.get())) << c.nodeClass;
    EXPECT_EQ(own->getNode(), node.get()) << c.nodeClass;
  }
  NodeRef row(q5Kernel_CreateObject("GUIVNode_listview_item"));
  ASSERT_TRUE(row);
  EXPECT_TRUE(row->setWidget(button.get())) << "a row node takes any widget";
}

TEST_F(VariantNodes, AWindowIsLaidOutInTheNextFrame) {
  WidgetRef window = makeWith("window", "GUIVNode_window", {10, 10, 100, 80});
  auto* own = dynamic_cast<GUI_window*>(window.get());
  const int32_t rect[4] = {10, 10, 120, 90};
  own->setRect(rect);
  frame();
  EXPECT_FALSE(own->isLayoutDirty());
}

TEST_F(VariantNodes, APopupMenuLaysItsItemsOutWhenItsCaptionChanged) {
  WidgetRef menu = makeWith("popupmenu", "GUIVNode_popupmenu", {10, 10, 100, 80});
  auto* own = dynamic_cast<GUI_popupmenu*>(menu.get());
  own->setItemSize(80, 20);
  GUI_button* item = own->appendItem("one");
  ASSERT_NE(item, nullptr);
  const int32_t before[4] = {item->getX(), item->getY(), item->getWidth(), item->getHeight()};
  own->setCaptionChanged(true);
  nodeOf(own)->syncFromWidget();
  EXPECT_TRUE(own->isCaptionChanged()) << "left for the caption step";
  EXPECT_EQ(item->getWidth(), 80) << before[2];
  EXPECT_EQ(item->getHeight(), 20) << before[3];
}

// Min 0, max 256: value 128 fills half the width, 300 all of it, and a
// range of nothing all of it; the bar quad takes the style's "bar" part.
// The node styles with a progress bar's parts, the bar's own among them.
void LoadProgressBarStyle() {
  using orvix::test::StylePart;
  std::vector<orvix::test::StyleGroupPlan> styles = orvix::test::NodeStyleFixture();
  styles.push_back({"progressbar",
                    {{"default",
                      "normal",
                      "parts.png",
                      {StylePart("enable", "0,0,16,8"), StylePart("mouseon", "16,0,16,8"),
                       StylePart("mousedown", "32,0,16,8"), StylePart("disable", "48,0,16,8"),
                       StylePart("bar", "0,40,16,8")}}}});
  GUIStyleMgr::instance().loadGUIStyleText(orvix::test::WriteGuiStyleXml(styles));
}

TEST_F(VariantNodes, AProgressBarFillsItsShare) {
  LoadProgressBarStyle();
  WidgetRef widget = makeWith("progressbar", "GUIVNode_progressbar", {10, 20, 100, 10});
  auto* bar = dynamic_cast<GUI_progressbar*>(widget.get());
  struct Case {
    int32_t min, max, value, right;
  };
  for (const Case& c : {Case{0, 256, 128, 60}, Case{0, 256, 300, 110}, Case{5, 5, 0, 110}}) {
    bar->setRange(c.min, c.max, c.value);
    frame();
    ASSERT_EQ(collector_.batches.size(), 1u);
    const auto& batch = collector_.batches[0];
    ASSERT_EQ(batch.positions.size(), 12u) << "4 triangles";
    EXPECT_EQ(orvix::test::QuadPixels(batch, 1), (std::vector<int>{10, 20, c.right, 30}))
        << c.value;
    EXPECT_EQ(orvix::test::QuadTexels(batch, 1), (std::vector<int>{0, 40, 16, 48}));
  }
}

// A bar moved in every frame is rebuilt by the main thread's collection of
// the next frame while the render thread still draws the one before with
// the device arrays its update wrote: they stay, and the next update
// writes the new positions into them.
TEST_F(VariantNodes, AProgressBarMovedEveryFrameKeepsTheArraysTheFrameBeforeDraws) {
  LoadProgressBarStyle();
  device_.addRef();  // found by name below, never freed by that
  device_.SetObjectName("$RenderDevice");
  WidgetRef widget = makeWith("progressbar", "GUIVNode_progressbar", {10, 20, 100, 10});
  auto* bar = dynamic_cast<GUI_progressbar*>(widget.get());
  bar->setRange(0, 256, 64);
  frame();
  ASSERT_EQ(collector_.batches.size(), 1u);
  auto* data = const_cast<RenderDatas*>(collector_.batches[0].data);
  data->update(&device_);
  const orvix::glrender::IVertexArray* drawn = data->_positionArray;
  ASSERT_NE(drawn, nullptr);
  device_.calls.clear();
  bar->setRange(0, 256, 128);
  frame();
  EXPECT_EQ(data->_positionArray, drawn) << "the frame before would draw nothing";
  EXPECT_EQ(device_.callsStartingWith("FreeVertexArray"), std::vector<std::string>{});
  data->update(&device_);
  EXPECT_EQ(data->_positionArray, drawn);
  EXPECT_EQ(device_.callsStartingWith("AllocVertexArray"), std::vector<std::string>{});
  const auto* written = static_cast<const orvix::test::RecordedVertexArray*>(drawn);
  EXPECT_EQ(written->updates.size(), 2u) << "the first positions and the moved ones";
  EXPECT_EQ(orvix::test::QuadPixels(collector_.batches[0], 1), (std::vector<int>{10, 20, 60, 30}));
  device_.SetObjectName(nullptr);
}

}  // namespace variant_nodes_tests
