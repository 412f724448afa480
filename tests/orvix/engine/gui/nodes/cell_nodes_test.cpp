// The nodes of the item cell grid: one body quad per visible cell, the
// cool-down fan over the part not yet swept (nothing above 0.999 of the
// total) advanced by the frame time, and the autocast ring of 64 sparks
// moving every 0.1 s in its shared material.
#include <string>
#include <vector>

#include "gui_node_fixture.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_services.h"
#include "orvix/engine/gui/nodes/cell_nodes.h"

namespace cell_nodes_tests {

using namespace orvix::engine;
using orvix::test::GuiNodeTest;

uint32_t g_frameMs = 0;
uint32_t testFrameInterval() { return g_frameMs; }

class CellNodes : public GuiNodeTest {
 public:
  void SetUp() override {
    GuiNodeTest::SetUp();
    std::vector<orvix::test::StyleGroupPlan> styles = orvix::test::NodeStyleFixture();
    styles.push_back({"cell",
                      {{"default",
                        "",
                        "parts.png",
                        {orvix::test::StylePart("bodysquar", "8,16,8,8"),
                         orvix::test::StylePart("select", "16,16,8,8")}}}});
    GUIStyleMgr::instance().loadGUIStyleText(orvix::test::WriteGuiStyleXml(styles));
    g_frameMs = 0;
    SetGuiFrameIntervalSource(&testFrameInterval);
  }
  void TearDown() override {
    SetGuiFrameIntervalSource(nullptr);
    GuiNodeTest::TearDown();
  }

  // Point p of the cool-down fan: the centre, then the rim; triangle t is
  // (centre, rim point t + 1, rim point t + 2).
  std::vector<int> fanPoint(const orvix::test::RecordingCollector::Batch& batch, size_t point) {
    if (point == 0) return pixel(batch, 0);
    const size_t vertex = point <= 8 ? 3 * (point - 1) + 1 : 3 * 7 + 2;
    const std::vector<int> at = pixel(batch, vertex);
    if (point >= 2 && point <= 8) EXPECT_EQ(pixel(batch, 3 * (point - 2) + 2), at) << point;
    return at;
  }

  std::vector<int> pixel(const orvix::test::RecordingCollector::Batch& batch, size_t vertex) {
    const orvix::test::PixelPoint point = orvix::test::ToPixels(batch, vertex);
    auto r = [](float v) { return static_cast<int>(v < 0 ? v - 0.5f : v + 0.5f); };
    return {r(point.x), r(point.y)};
  }
};

TEST_F(CellNodes, TheCellNodeDrawsABodyQuadPerVisibleCell) {
  WidgetRef button(q5Kernel_CreateObject("GUI_button"));
  NodeRef refused(q5Kernel_CreateObject("GUIVNode_cell"));
  EXPECT_FALSE(refused->setWidget(button.get()));
  WidgetRef widget = makeWithNode("cell", "GUIVNode_cell", {10, 20, 100, 40});
  auto* grid = dynamic_cast<GUI_cell*>(widget.get());
  grid->setItemSize(32, 32);
  grid->setColSpacing(2);
  grid->setItemCount(2);
  frame();
  ASSERT_EQ(collector_.batches.size(), 1u);
  EXPECT_EQ(collector_.batches[0].triangles, 4u) << "two cells";
  EXPECT_EQ(orvix::test::QuadPixels(collector_.batches[0], 1),
            (std::vector<int>{10 + 34, 20, 10 + 66, 52}));
  EXPECT_EQ(orvix::test::QuadTexels(collector_.batches[0], 1), (std::vector<int>{8, 16, 16, 24}));
  // More slots than fit: the three visible cells.
  grid->setItemCount(10);
  frame();
  ASSERT_EQ(collector_.batches.size(), 1u);
  EXPECT_EQ(collector_.batches[0].triangles, 6u);
  EXPECT_EQ(orvix::test::QuadPixels(collector_.batches[0], 2),
            (std::vector<int>{10 + 68, 20, 10 + 100, 52}));
}

TEST_F(CellNodes, TheCooldownFanCoversWhatTheSweepHasNotPassed) {
  WidgetRef widget = makeWithNode("cooldown", "GUIVNode_cooldown", {10, 10, 40, 20});
  auto* cooldown = dynamic_cast<GUI_cooldown*>(widget.get());
  auto* node = dynamic_cast<GUIVNode_cooldown*>(widget->getNode());
  ASSERT_NE(node, nullptr);
  cooldown->start(10.0f, 5.0f);
  frame();
  ASSERT_EQ(collector_.batches.size(), 1u);
  const auto& batch = collector_.batches[0];
  EXPECT_TRUE(batch.material);
  EXPECT_EQ(batch.triangles, 8u);
  ASSERT_EQ(batch.positions.size(), 24u) << "the fan's eight triangles";
  // Half way: the sweep stands at the bottom centre; the fan keeps the
  // left half, from the top centre round the left side.
  const std::vector<std::vector<int>> half = {{30, 20}, {30, 10}, {10, 10}, {10, 20}, {10, 30},
                                              {30, 30}, {30, 30}, {30, 30}, {30, 30}, {30, 30}};
  for (size_t v = 0; v < half.size(); ++v) EXPECT_EQ(fanPoint(batch, v), half[v]) << v;
  // A quarter of a second a frame moves it on; a quarter way in, P is on
  // the right edge half way down.
  cooldown->start(4.0f, 0.75f);
  g_frameMs = 250;
  frame();
  EXPECT_FLOAT_EQ(cooldown->getElapsed(), 1.0f);
  EXPECT_FLOAT_EQ(node->fraction(), 0.25f);
  ASSERT_EQ(collector_.batches.size(), 1u);
  EXPECT_EQ(fanPoint(collector_.batches[0], 9), (std::vector<int>{50, 20}));
  EXPECT_EQ(fanPoint(collector_.batches[0], 6), (std::vector<int>{50, 30})) << "not yet passed";
  // Shown but past its end: nothing drawn.
  g_frameMs = 0;
  cooldown->start(5.0f, 6.0f);
  frame();
  EXPECT_TRUE(collector_.batches.empty());
  cooldown->start(10000.0f, 9999.5f);
  frame();
  EXPECT_TRUE(collector_.batches.empty()) << "0.99995 of the total";
  // The colour of the render configuration, in one shared material.
  WidgetRef other = makeWithNode("cooldown", "GUIVNode_cooldown", {60, 10, 40, 20});
  dynamic_cast<GUI_cooldown*>(other.get())->start(2.0f, 1.0f);
  frame();
  ASSERT_EQ(collector_.batches.size(), 1u);
  EXPECT_EQ(dynamic_cast<NodeContainerV*>(other->getNode())->material(), node->material());
  EXPECT_STREQ(node->material()->GetObjectName(), GUIVNode_cooldown::kMaterialName);
}

TEST_F(CellNodes, AutocastSparksStepEveryTenthOfASecond) {
  WidgetRef widget = makeWithNode("label", "GUIVNode_autocast", {10, 10, 32, 32});
  auto* node = dynamic_cast<GUIVNode_autocast*>(widget->getNode());
  ASSERT_NE(node, nullptr);
  g_frameMs = 60;
  frame();
  ASSERT_EQ(collector_.batches.size(), 1u);
  EXPECT_EQ(collector_.batches[0].triangles, 256u);
  EXPECT_EQ(collector_.batches[0].positions.size(), 512u);
  EXPECT_EQ(node->phase(), 0);
  frame();
  EXPECT_EQ(node->phase(), 1) << "0.12 s have passed";
  // Spark 0 at the top-left corner: size 1 + 0.125 * ((0 - 1) mod 16).
  const float t = 1.0f + 0.125f * 15.0f;
  const orvix::test::PixelPoint outer = orvix::test::ToPixels(collector_.batches[0], 4);
  EXPECT_NEAR(outer.x, 10.0f - t, 0.6f);
  EXPECT_NEAR(outer.y, 10.0f - t, 0.6f);
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(node->phase(), (1 + 15) % 16);
  EXPECT_STREQ(node->material()->GetObjectName(), GUIVNode_autocast::kMaterialName);
}

}  // namespace cell_nodes_tests
