// The scroll bar's and the check box's nodes: quads, texture cells by state
// and pressed part, the blinking second arrow, the thumb of an enabled bar
// with a range, and the check box's variants with its icon scale.
#include <string>
#include <vector>

#include "gui_node_fixture.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_scrollbar.h"
#include "orvix/engine/gui/gui_services.h"
#include "orvix/engine/gui/nodes/variant_nodes.h"

namespace bar_nodes_tests {

using namespace orvix::engine;
using orvix::test::GuiNodeTest;
using orvix::test::QuadPixels;
using orvix::test::QuadTexels;
using orvix::test::StylePart;

uint32_t g_barFrameMs = 0;
uint32_t barFrameInterval() { return g_barFrameMs; }

class BarNodes : public GuiNodeTest {
 public:
  void SetUp() override {
    GuiNodeTest::SetUp();
    std::vector<orvix::test::StyleGroupPlan> styles;
    for (auto& group : orvix::test::NodeStyleFixture())
      if (group.guiname != "checkbox") styles.push_back(group);
    // Vertical arrows: 3 columns of 8 by 2 rows of 8; horizontal arrows: 2
    // columns of 8 by 3 rows of 8.
    styles.push_back({"scrollbar",
                      {{"default",
                        "normal",
                        "parts.png",
                        {StylePart("horallow", "24,0,16,24"), StylePart("horbody", "40,0,8,8"),
                         StylePart("horcursor", "48,0,6,8"), StylePart("verallow", "0,0,24,16"),
                         StylePart("verbody", "0,16,8,8"), StylePart("vercursor", "8,16,8,6")}}}});
    styles.push_back(
        {"checkbox",
         {{"default",
           "normal",
           "parts.png",
           {StylePart("uncheckenable", "0,32,16,16"), StylePart("checkenable", "16,32,16,16"),
            StylePart("uncheckdisable", "32,32,16,16"), StylePart("checkdisable", "48,32,16,16"),
            StylePart("uncheckmouseon", "0,48,16,16"), StylePart("checkmouseon", "16,48,16,16")}},
          {"flat", "normal", "parts.png", {StylePart("uncheckenable", "0,32,16,0")}},
          {"three",
           "partition_three",
           "parts.png",
           {StylePart("uncheckenable0", "0,0,2,10"), StylePart("uncheckenable1", "2,0,3,10"),
            StylePart("uncheckenable2", "5,0,4,10"), StylePart("checkenable0", "10,0,2,10"),
            StylePart("checkenable1", "12,0,3,10"), StylePart("checkenable2", "15,0,4,10")}}}});
    GUIStyleMgr::instance().loadGUIStyleText(orvix::test::WriteGuiStyleXml(styles));
    g_barFrameMs = 0;
    SetGuiFrameIntervalSource(&barFrameInterval);
  }
  void TearDown() override {
    SetGuiFrameIntervalSource(nullptr);
    GuiNodeTest::TearDown();
  }

  // A widget of the type with the node class, as its own class.
  template <class T>
  T* makeWith(const char* type, const char* nodeClass, std::vector<int32_t> rect,
              const char* style = nullptr) {
    return dynamic_cast<T*>(makeWithNode(type, nodeClass, std::move(rect), style).get());
  }

  const orvix::test::RecordingCollector::Batch& onlyBatch() {
    EXPECT_EQ(collector_.batches.size(), 1u);
    return collector_.batches.at(0);
  }
};

TEST_F(BarNodes, BothVariantsRefuseWidgetsOfAnotherClass) {
  WidgetRef button(q5Kernel_CreateObject("GUI_button"));
  for (const char* nodeClass : {"GUIVNode_scrollbar", "GUIVNode_checkbox"}) {
    NodeRef node(q5Kernel_CreateObject(nodeClass));
    ASSERT_TRUE(node) << nodeClass;
    EXPECT_FALSE(node->setWidget(button.get())) << nodeClass;
    EXPECT_EQ(node->getWidget(), nullptr) << nodeClass;
  }
}

// A vertical bar at (10, 20), 8 wide and 100 high: arrows 8 high at both
// ends, the track between, a thumb 6 high at the position's share.
TEST_F(BarNodes, AVerticalBarDrawsArrowsTrackAndThumbWithTheirCells) {
  auto* bar = makeWith<GUI_scrollbar>("scrollbar", "GUIVNode_scrollbar", {10, 20, 8, 100});
  bar->setBlink(false);
  bar->setMax(10);
  bar->setPosition(5, false, false);
  frame();
  const auto& batch = onlyBatch();
  EXPECT_EQ(batch.triangles, 8u);
  EXPECT_EQ(QuadPixels(batch, 0), (std::vector<int>{10, 20, 18, 28}));
  EXPECT_EQ(QuadPixels(batch, 1), (std::vector<int>{10, 112, 18, 120}));
  EXPECT_EQ(QuadPixels(batch, 2), (std::vector<int>{10, 28, 18, 112}));
  // The thumb stands at 8 + (84 - 6) * 5 / 10 = 47.
  EXPECT_EQ(QuadPixels(batch, 3), (std::vector<int>{10, 67, 18, 73}));
  EXPECT_EQ(QuadTexels(batch, 0), (std::vector<int>{0, 0, 8, 8}));
  EXPECT_EQ(QuadTexels(batch, 1), (std::vector<int>{0, 8, 8, 16}));
  EXPECT_EQ(QuadTexels(batch, 2), (std::vector<int>{0, 16, 8, 24}));
  EXPECT_EQ(QuadTexels(batch, 3), (std::vector<int>{8, 16, 16, 22}));

  // Disabled: both arrows in the disabled column, and no thumb.
  bar->setEnable(false);
  frame();
  EXPECT_EQ(onlyBatch().triangles, 6u);
  EXPECT_EQ(QuadTexels(onlyBatch(), 0), (std::vector<int>{16, 0, 24, 8}));
  EXPECT_EQ(QuadTexels(onlyBatch(), 1), (std::vector<int>{16, 8, 24, 16}));
  bar->setEnable(true);
  frame();
  EXPECT_EQ(onlyBatch().triangles, 8u);
  // A bar whose max equals its min has no thumb either.
  bar->setMax(0);
  frame();
  EXPECT_EQ(onlyBatch().triangles, 6u);
}

TEST_F(BarNodes, AHorizontalBarTakesRowsByStateAndPressedPart) {
  auto* bar = makeWith<GUI_scrollbar>("scrollbar", "GUIVNode_scrollbar", {0, 0, 100, 8});
  bar->setKind(0);
  bar->setStyle(nullptr);
  bar->setBlink(false);
  bar->setMax(4);
  frame();
  const auto& batch = onlyBatch();
  EXPECT_EQ(QuadPixels(batch, 0), (std::vector<int>{0, 0, 8, 8}));
  EXPECT_EQ(QuadPixels(batch, 1), (std::vector<int>{92, 0, 100, 8}));
  EXPECT_EQ(QuadTexels(batch, 0), (std::vector<int>{24, 0, 32, 8}));
  EXPECT_EQ(QuadTexels(batch, 1), (std::vector<int>{32, 0, 40, 8}));
  EXPECT_EQ(QuadTexels(batch, 2), (std::vector<int>{40, 0, 48, 8}));
  EXPECT_EQ(QuadTexels(batch, 3), (std::vector<int>{48, 0, 54, 8}));
  // A press on the first arrow: its pressed row, the second arrow normal.
  orvix::engine::MouseInput press;
  press.action = 1;
  press.value = kButtonLeft;
  press.position = PackPosition(2, 2);
  bar->processMouse(press, manager_.get());
  ASSERT_EQ(bar->getDragPart(), GUI_scrollbar::kPartArrow1);
  frame();
  EXPECT_EQ(QuadTexels(onlyBatch(), 0), (std::vector<int>{24, 8, 32, 16}));
  EXPECT_EQ(QuadTexels(onlyBatch(), 1), (std::vector<int>{32, 0, 40, 8}));
  bar->setEnable(false);
  frame();
  EXPECT_EQ(QuadTexels(onlyBatch(), 0), (std::vector<int>{24, 16, 32, 24}));
  EXPECT_EQ(QuadTexels(onlyBatch(), 1), (std::vector<int>{32, 16, 40, 24}));
}

// Below the end of its range the second arrow alternates between the
// normal and the pressed column every 0.4 s of frame time; at the end it
// stays normal.
TEST_F(BarNodes, TheSecondArrowBlinksWhileThePositionIsBelowTheRange) {
  auto* bar = makeWith<GUI_scrollbar>("scrollbar", "GUIVNode_scrollbar", {10, 20, 8, 100});
  bar->setMax(10);
  bar->setPosition(3, false, false);
  const std::vector<int> normal = {0, 8, 8, 16}, lit = {8, 8, 16, 16};
  frame();
  EXPECT_EQ(QuadTexels(onlyBatch(), 1), normal);
  g_barFrameMs = 200;
  struct Step {
    int frames;
    std::vector<int> expected;
  };
  // 0.2 s a frame: the phase flips on the frame that passes 0.4 s.
  const Step steps[] = {{1, normal}, {1, normal}, {1, lit}, {2, lit}, {1, normal}, {3, lit}};
  int index = 0;
  for (const Step& step : steps) {
    for (int i = 0; i < step.frames; ++i) frame();
    EXPECT_EQ(QuadTexels(onlyBatch(), 1), step.expected) << "step " << index;
    ++index;
  }
  // At the end of the range the arrow shows normal at once and stays so.
  bar->setPosition(10, false, false);
  for (int i = 0; i < 5; ++i) {
    frame();
    EXPECT_EQ(QuadTexels(onlyBatch(), 1), normal) << i;
  }
  // The blink flag off: no blinking either.
  bar->setPosition(2, false, false);
  bar->setBlink(false);
  for (int i = 0; i < 5; ++i) {
    frame();
    EXPECT_EQ(QuadTexels(onlyBatch(), 1), normal) << i;
  }
}

// A 16 x 16 icon on a 20-pixel-high box: scale 1.25, a 20-pixel icon and
// the caption 24 pixels to the right.
TEST_F(BarNodes, ACheckBoxIconScalesToTheWidgetHeight) {
  auto* box = makeWith<GUI_checkbox>("checkbox", "GUIVNode_checkbox", {30, 40, 120, 20});
  frame();
  auto* node = dynamic_cast<GUIVNode_checkbox*>(box->getNode());
  ASSERT_NE(node, nullptr);
  EXPECT_FLOAT_EQ(node->iconScale(), 1.25f);
  EXPECT_EQ(QuadPixels(onlyBatch(), 0), (std::vector<int>{30, 40, 50, 60}));
  EXPECT_EQ(node->textArea()[0], box->getBorder()[0] + 24);
  // A centred caption: the image covers the whole widget, the caption its
  // whole width.
  box->setCaptionCentred(1);
  frame();
  EXPECT_FLOAT_EQ(node->iconScale(), 1.0f);
  EXPECT_EQ(QuadPixels(onlyBatch(), 0), (std::vector<int>{30, 40, 150, 60}));
  EXPECT_EQ(node->textArea()[0], box->getBorder()[0]);
}

TEST_F(BarNodes, ACheckBoxShowsTheVariantOfItsState) {
  auto* box = makeWith<GUI_checkbox>("checkbox", "GUIVNode_checkbox", {30, 40, 16, 16});
  auto* node = dynamic_cast<GUIVNode_checkbox*>(box->getNode());
  struct Case {
    bool checked;
    int32_t state;
    int32_t index;
    std::vector<int> texels;
  };
  const Case cases[] = {
      {false, kStateNormal, 0, {0, 32, 16, 48}},    {true, kStateNormal, 1, {16, 32, 32, 48}},
      {false, kStateDisabled, 2, {32, 32, 48, 48}}, {true, kStateDisabled, 3, {48, 32, 64, 48}},
      {false, kStateMouseOn, 4, {0, 48, 16, 64}},   {true, kStateMouseOn, 5, {16, 48, 32, 64}},
  };
  for (const Case& c : cases) {
    box->setChecked(c.checked);
    box->setState(c.state);
    frame();
    EXPECT_EQ(node->variantIndex(), c.index) << c.index;
    EXPECT_EQ(QuadTexels(onlyBatch(), 0), c.texels) << c.index;
  }
}

TEST_F(BarNodes, AThreePartCheckBoxTakesTheThreePartsOfItsVariant) {
  auto* box = makeWith<GUI_checkbox>("checkbox", "GUIVNode_checkbox", {0, 0, 60, 10}, "three");
  frame();
  // Icon width 2 + 3 + 4 = 9 at scale 1.
  auto* node = dynamic_cast<GUIVNode_checkbox*>(box->getNode());
  EXPECT_FLOAT_EQ(node->iconScale(), 1.0f);
  EXPECT_EQ(QuadTexels(onlyBatch(), 0), (std::vector<int>{0, 0, 2, 10}));
  box->setChecked(true);
  frame();
  EXPECT_EQ(QuadTexels(onlyBatch(), 0), (std::vector<int>{10, 0, 12, 10}));
  EXPECT_EQ(QuadTexels(onlyBatch(), 2), (std::vector<int>{15, 0, 19, 10}));
  EXPECT_EQ(node->textArea()[0], box->getBorder()[0] + 13);
}

// A style part of zero height would divide the widget's height by 0: the
// scale stays 1 and the icon keeps its own width.
TEST_F(BarNodes, AnIconWithoutHeightKeepsScaleOne) {
  auto* box = makeWith<GUI_checkbox>("checkbox", "GUIVNode_checkbox", {0, 0, 80, 20}, "flat");
  frame();
  auto* node = dynamic_cast<GUIVNode_checkbox*>(box->getNode());
  EXPECT_FLOAT_EQ(node->iconScale(), 1.0f);
  EXPECT_EQ(QuadPixels(onlyBatch(), 0), (std::vector<int>{0, 0, 16, 20}));
}

}  // namespace bar_nodes_tests
