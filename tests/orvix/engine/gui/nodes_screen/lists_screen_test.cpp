// A list box and a tree drawn on a real window under Xvfb: their rows are
// labels placed where the layout puts them, an XTest click selects a list
// row, which is then drawn in the "selected" style, and an XTest double
// click on a tree folder selects and opens it.
#include "orvix/engine/gui/gui_listbox.h"
#include "orvix/engine/gui/gui_tree.h"
#include "screen_gui_fixture.h"

namespace lists_screen {

using namespace orvix::engine;
using orvix::test::Rgba;

const Rgba kFrameBlue{0, 0, 255, 255};
const Rgba kToggleYellow{255, 255, 0, 255};
const Rgba kSelectedCyan{0, 255, 255, 255};

// Blue frames, yellow buttons, cyan selected labels.
std::vector<uint8_t> ListBlocksImage() {
  return orvix::test::SolidBlocksImage({kFrameBlue, kToggleYellow, kSelectedCyan});
}

std::vector<orvix::test::StyleGroupPlan> ListStyles() {
  using orvix::test::StylePart;
  const std::vector<orvix::test::StyleChildPlan> nine = orvix::test::NineSameParts("4,4,4,4");
  std::vector<orvix::test::StyleChildPlan> three;
  for (const char* state : {"enable", "on", "down", "disable"})
    for (const char* side : {"left", "center", "right"})
      three.push_back(StylePart(std::string(side) + state, "20,4,4,4"));
  std::vector<orvix::test::StyleChildPlan> selected;
  for (const char* state : {"enable", "mouseon", "mousedown", "disable"})
    selected.push_back(StylePart(state, "36,4,4,4"));
  const char* image = "/listscreen/blocks.png";
  return {{"listbox", {{"default", "partition_nine", image, nine}}},
          {"window", {{"default", "partition_nine", image, nine}}},
          {"button", {{"default", "partition_three", image, three}}},
          {"label", {{"selected", "normal", image, selected}}}};
}

class ListsScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "lists screen test"; }
  const char* mountFolder() const override { return "/listscreen"; }
  std::vector<uint8_t> styleImage() const override { return ListBlocksImage(); }
  std::vector<orvix::test::StyleGroupPlan> styles() const override { return ListStyles(); }

  template <class T>
  T* create(const char* type, const char* name, std::array<int32_t, 4> rect) {
    created_.push_back(
        GUIManager::instance().createWidget(type, name, "", nullptr, rect.data(), 3));
    return dynamic_cast<T*>(created_.back().get());
  }

  void clickAt(int x, int y) {
    pointAt(x, y);
    host_->pumpUntil(
        [this, x, y] {
          int32_t cx = 0, cy = 0;
          host_->window().GetCursorPos(&cx, &cy);
          return cx == x && cy == y;
        },
        1000);
    screen_.button(true);
    screen_.button(false);
    ASSERT_TRUE(pumpUntil([] {
      return GUIManager::instance().getCapture() == nullptr && GUIManager::instance().hasEvents();
    })) << "the click never arrived";
  }

  void TearDown() override {
    for (auto& widget : created_) GUIManager::instance().destroyWidget(widget.get());
    created_.clear();
    ScreenGuiTest::TearDown();
  }

  std::vector<orvix::utils::AutoRef<Widget>> created_;
};

TEST_F(ListsScreen, ClickSelectsAListRowAndADoubleClickOpensAFolder) {
  // The list box at (20, 20): its rows start inside the 4x4 top-left part,
  // 15 high and 1 apart, so row 1 spans y 40 to 54 on screen.
  auto* list = create<GUI_listbox>("listbox", "lbScreen", {20, 20, 120, 100});
  ASSERT_NE(list, nullptr);
  for (const char* row : {"first", "second", "third"}) list->addItem(row);
  // The tree at (160, 20): the folder's toggle at x 160 to 179, its label
  // from x 180, rows 20 high.
  auto* tree = create<GUI_tree>("tree", "treeScreen", {160, 20, 150, 100});
  ASSERT_NE(tree, nullptr);
  const TreeHandle folder = tree->addNode("folder", kTreeFolder, kNoTreeNode, -1);
  const TreeHandle child = tree->addNode("child", 0, folder, -1);
  tree->updateLayout();

  drawFrame("lbScreen");
  expectPixel(80, 31, kSelectedCyan, "row 0, selected when it was added");
  expectPixel(80, 47, kFrameBlue, "row 1 before the click");
  expectPixel(170, 30, kToggleYellow, "the folder's toggle");
  expectPixel(240, 30, kFrameBlue, "the folder's label before it is selected");

  clickAt(80, 47);
  EXPECT_EQ(list->getSelect(), 1);
  drawFrame("lbScreen");
  expectPixel(80, 47, kSelectedCyan, "row 1 after the click");
  expectPixel(80, 31, kFrameBlue, "row 0 after the click");

  clickAt(240, 30);
  clickAt(240, 30);
  EXPECT_EQ(tree->getSelected(), folder);
  EXPECT_TRUE(tree->isExpanded(folder)) << "the double click never opened the folder";
  tree->updateLayout();
  ASSERT_TRUE(tree->getLabel(child)->isShown());
  EXPECT_EQ(tree->getLabel(child)->getY(), 20);
  drawFrame("lbScreen");
  expectPixel(240, 30, kSelectedCyan, "the selected folder");
  expectPixel(240, 50, kFrameBlue, "the child's row, not selected");
}

}  // namespace lists_screen
