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

using VariantNodes = GuiNodeTest;

TEST_F(VariantNodes, EachVariantRefusesAWidgetOfAnotherClass) {
  struct Case {
    const char* nodeClass;
    const char* ownType;
  };
  const Case cases[] = {{"GUIVNode_window", "window"},     {"GUIVNode_listbox", "listbox"},
                        {"GUIVNode_listview", "listview"}, {"GUIVNode_popupmenu", "popupmenu"},
                        {"GUIVNode_edit", "edit"},         {"GUIVNode_progressbar", "progressbar"}};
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
TEST_F(VariantNodes, AProgressBarFillsItsShare) {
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

}  // namespace variant_nodes_tests
