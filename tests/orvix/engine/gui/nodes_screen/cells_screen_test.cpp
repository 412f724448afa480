// Item grids and a dot map drawn on a real window under Xvfb. Two dialogs
// hold one grid each; icons come through the dialog manager's icon
// call-out from a picture of solid colours. An XTest press on an item of
// grid A, held past the drag delay on the test clock, a move over a slot
// of grid B and a release: the item is drawn under the pointer while it is
// dragged, B's dialog gets event 6, A's dialog moves the item, and the
// next frame shows the icon in B's slot and A's slot empty. A cool-down
// started at half its time is drawn by its node at that fraction; the dot map
// shows the part of its picture under the camera with a dot on its world
// position.
#include <algorithm>
#include <string>
#include <vector>

#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_dotmap.h"
#include "orvix/engine/gui/nodes/cell_nodes.h"
#include "screen_gui_fixture.h"
#include "support/layout_writer.h"
#include "support/recording_dialog.h"

namespace cells_screen {

using namespace orvix::engine;
using orvix::test::Rgba;

const Rgba kWindowNavy{0, 0, 128, 255};
const Rgba kCellGrey{128, 128, 128, 255};
const Rgba kSelectYellow{255, 255, 0, 255};
const Rgba kLockMagenta{255, 0, 255, 255};
const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kWhite{255, 255, 255, 255};
// White under the sweep's default colour, black at three quarters.
const Rgba kCooldownShade{64, 64, 64, 255};

constexpr const char* kFolder = "/cellscreen";

std::vector<orvix::test::StyleGroupPlan> CellScreenStyles() {
  using orvix::test::StylePart;
  const char* image = "/cellscreen/blocks.png";
  std::vector<orvix::test::StyleChildPlan> cell = {
      StylePart("bodysquar", "20,4,4,4"), StylePart("select", "36,4,4,4"),
      StylePart("lock", "52,4,4,4"), StylePart("active", "52,4,4,4")};
  for (int edge = 0; edge < 8; ++edge)
    cell.push_back(StylePart("edge" + std::to_string(edge), "20,4,4,4"));
  return {{"window", {{"default", "partition_nine", image, orvix::test::NineSameParts("4,4,4,4")}}},
          {"cell", {{"default", "", image, cell}}},
          {"dot", {{"mark", "normal", image, {StylePart("enable", "36,4,4,4")}}}}};
}

// A 64 x 64 map: red, green, blue and white quadrants.
std::vector<uint8_t> QuadrantMap() {
  std::vector<uint8_t> rows(64 * 64 * 4, 255);
  const Rgba quadrants[4] = {kRed, kGreen, kBlue, kWhite};
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      for (int c = 0; c < 4; ++c)
        rows[(y * 64 + x) * 4 + c] = static_cast<uint8_t>(quadrants[(y / 32) * 2 + x / 32][c]);
  return orvix::test::WritePng(64, 64, PNG_COLOR_TYPE_RGB_ALPHA, 8, rows);
}

// The frame interval the cool-down nodes read: none, so a sweep stays put.
uint32_t noFrameTime() { return 0; }

class CellsScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "cells screen test"; }
  const char* mountFolder() const override { return kFolder; }
  std::vector<uint8_t> styleImage() const override {
    return orvix::test::SolidBlocksImage({kWindowNavy, kCellGrey, kSelectYellow, kLockMagenta});
  }
  std::vector<orvix::test::StyleGroupPlan> styles() const override { return CellScreenStyles(); }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    folder_.write("icons.png", orvix::test::SolidBlocksImage({kRed, kGreen, kBlue, kWhite}));
    folder_.write("map.png", QuadrantMap());
    SetGuiFrameIntervalSource(&noFrameTime);
    // Icon k is the middle of block k of the icon picture.
    CDlgMgr::instance().setIconCallout([](int32_t id, int32_t rect[4]) -> std::string {
      if (id < 0 || id > 3) return "";
      rect[0] = 16 * id + 3;
      rect[1] = 3;
      rect[2] = rect[3] = 6;
      return "/cellscreen/icons.png";
    });
  }

  void TearDown() override {
    CDlgMgr::instance().setIconCallout(nullptr);
    SetGuiFrameIntervalSource(nullptr);
    for (auto& widget : created_) GUIManager::instance().destroyWidget(widget.get());
    created_.clear();
    ScreenGuiTest::TearDown();
  }

  // A dialog whose window at (x, y), 110 x 50, holds a grid of three
  // 32-pixel cells at (5, 5).
  orvix::test::PlainRecordingDialog* openDialog(const std::string& prefix, int32_t x, int32_t y,
                                                bool manualSelect) {
    orvix::test::LayoutControl window{"window", prefix + "Win", {x, y, 110, 50}};
    orvix::test::LayoutControl cell{"cell", prefix + "Grid", {5, 5, 96, 32}};
    cell.attributes = {{"cellwidth", "32"}, {"cellheight", "32"}, {"count", "3"}};
    if (manualSelect) cell.attributes.push_back({"select", "1"});
    window.children.push_back(cell);
    folder_.write(prefix + ".xml", orvix::test::WriteAttributeLayout({window}));
    auto* dialog = new ItemDialog();
    EXPECT_TRUE(
        dialog->Create((std::string(kFolder) + "/" + prefix + ".xml").c_str(), true, false));
    return dialog;
  }

  // Moves the item dragged out of this dialog's grid into the target slot.
  class ItemDialog : public orvix::test::PlainRecordingDialog {
   public:
    bool onDragItemFromHere(Widget* source, Widget* target, uint16_t low, uint16_t high) override {
      PlainRecordingDialog::onDragItemFromHere(source, target, low, high);
      auto* from = dynamic_cast<GUI_cell*>(source);
      auto* to = dynamic_cast<GUI_cell*>(target);
      GUI_cell_data* item = from != nullptr ? from->getItemAt(low) : nullptr;
      if (item == nullptr || to == nullptr) return false;
      const std::string texture = item->getImageName();
      int32_t rect[4];
      for (int i = 0; i < 4; ++i) rect[i] = static_cast<int32_t>(item->getImageRect(0)[i]);
      from->removeItem(low);
      return to->setItem(texture.c_str(), rect, 1, false, high, rect, 0);
    }
  };

  void moveTo(int x, int y) { movePointerTo(x, y); }

  std::vector<orvix::utils::AutoRef<Widget>> created_;
};

TEST_F(CellsScreen, DragAnIconFromOneDialogsGridToAnothers) {
  // Grid A spans (25, 25) to (121, 57), grid B (25, 105) to (121, 137).
  auto* dialogA = openDialog("cellA", 20, 20, true);
  auto* dialogB = openDialog("cellB", 20, 100, false);
  auto* gridA = dynamic_cast<GUI_cell*>(named("cellAGrid"));
  auto* gridB = dynamic_cast<GUI_cell*>(named("cellBGrid"));
  ASSERT_NE(gridA, nullptr);
  ASSERT_NE(gridB, nullptr);
  ASSERT_TRUE(SetCellItemIcon(gridA, 0, 0));
  ASSERT_TRUE(SetCellItemIcon(gridA, 1, 1));
  ASSERT_TRUE(SetCellItemIcon(gridB, 0, 2));
  drawFrame("cellAWin");
  expectPixel(41, 41, kRed, "the red icon in A's slot 0");
  expectPixel(73, 41, kGreen, "the green icon in A's slot 1");
  expectPixel(105, 41, kCellGrey, "A's empty slot 2");
  expectPixel(41, 121, kBlue, "the blue icon in B's slot 0");
  expectPixel(105, 121, kCellGrey, "B's empty slot 2");
  expectPixel(22, 22, kWindowNavy, "A's window around the grid");

  moveTo(41, 41);
  screen_.button(true);
  ASSERT_TRUE(pumpUntil([gridA] {
    return GUIManager::instance().getCapture() == gridA->getItemAt(0);
  })) << "the press never reached the item";
  clock_.advance(GUI_cell_data::kDragDelay + 1);
  moveTo(105, 121);
  GUI_cell_data* item = gridA->getItemAt(0);
  ASSERT_TRUE(pumpUntil([item] { return item->isDragging(); })) << "the drag never started";
  EXPECT_EQ(item->getWindowZ(), 6);
  drawFrame("cellAWin");
  expectPixel(105, 121, kRed, "the dragged icon under the pointer, above grid B");
  expectPixel(41, 41, kCellGrey, "A's slot 0 while its item is dragged away");

  screen_.button(false);
  ASSERT_TRUE(pumpUntil([] {
    return GUIManager::instance().getCapture() == nullptr && GUIManager::instance().hasEvents();
  })) << "the release never arrived";
  deliverEvents();
  const auto has = [](const std::vector<std::string>& hooks, const std::string& hook) {
    return std::find(hooks.begin(), hooks.end(), hook) != hooks.end();
  };
  EXPECT_TRUE(has(dialogB->hooks, "ProcessMsg 6"));
  EXPECT_TRUE(has(dialogA->hooks, "Drag cellAGrid cellBGrid 0 2"));
  EXPECT_EQ(gridA->getItemAt(0), nullptr);
  ASSERT_NE(gridB->getItemAt(2), nullptr);

  moveTo(300, 230);
  drawFrame("cellAWin");
  expectPixel(105, 121, kRed, "the red icon now in B's slot 2");
  expectPixel(41, 41, kCellGrey, "A's slot 0, empty");
  expectPixel(73, 41, kGreen, "A's slot 1 untouched");
  expectPixel(41, 121, kBlue, "B's slot 0 untouched");
}

TEST_F(CellsScreen, CooldownAtHalfTimeStaysAtItsFraction) {
  auto* dialog = openDialog("cool", 20, 20, true);
  (void)dialog;
  auto* grid = dynamic_cast<GUI_cell*>(named("coolGrid"));
  ASSERT_NE(grid, nullptr);
  ASSERT_TRUE(SetCellItemIcon(grid, 0, 3));
  grid->cooldownStart(0, 10.0f, 5.0f);
  GUI_cooldown* cooldown = grid->getItemAt(0)->existingCooldown();
  ASSERT_NE(cooldown, nullptr);
  auto* node = dynamic_cast<GUIVNode_cooldown*>(cooldown->getNode());
  ASSERT_NE(node, nullptr) << "the overlay is drawn by the cool-down node";
  drawFrame("coolWin");
  EXPECT_FLOAT_EQ(node->fraction(), 0.5f);
  // The overlay's fan holds the left half of the 32 x 32 item at (25, 25):
  // from the centre up to the top centre, round the left side to the
  // bottom centre, where the sweep stands.
  EXPECT_EQ(node->_primitiveCount, 8u);
  EXPECT_EQ(cooldown->getWidth(), 32);
  EXPECT_EQ(node->material()->GetObjectName(), std::string(GUIVNode_cooldown::kMaterialName));
  expectPixel(30, 30, kCooldownShade, "the left half, not yet swept, darkened");
  expectPixel(30, 52, kCooldownShade, "the bottom left, not yet swept, darkened");
  expectPixel(52, 30, kWhite, "the right half, swept");
  expectPixel(52, 52, kWhite, "the bottom right, swept");
  expectPixel(105, 41, kCellGrey, "another slot");
  // Run out: the overlay hides itself and the icon shows whole.
  cooldown->update(5.0f);
  EXPECT_FALSE(cooldown->isShown());
  drawFrame("coolWin");
  expectPixel(30, 30, kWhite, "the icon after the cool-down");
}

// A label whose style has no picture is drawn with the flat default
// material, as the cool-down sweep is: a quad in its state colour.
TEST_F(CellsScreen, ALabelWithoutAPictureShowsItsColour) {
  const int32_t rect[4] = {40, 200, 60, 30};
  created_.push_back(
      GUIManager::instance().createWidget("label", "plainScreenLabel", "", nullptr, rect, 3));
  Widget* label = created_.back().get();
  ASSERT_NE(label, nullptr);
  label->setImageTexture("");
  const int32_t green[4] = {0, 255, 0, 255};
  label->setWidgetColor(green, 6);
  drawFrame("plainScreenLabel");
  expectPixel(40 + 30, 200 + 15, kGreen, "the label's quad in its colour");
  expectPixel(40 + 70, 200 + 15, orvix::test::Rgba{0, 0, 0, 255}, "beside the label");
}

TEST_F(CellsScreen, DotMapShowsTheCameraPartAndCentredDots) {
  const int32_t rect[4] = {180, 100, 128, 128};
  created_.push_back(
      GUIManager::instance().createWidget("dotmap", "mapScreen", "", nullptr, rect, 3));
  auto* map = dynamic_cast<GUI_dotmap*>(created_.back().get());
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(map->setMap("/cellscreen/map.png", 0, 0, 64, 64));
  // The view of 32 x 32 around (32, 32): a quarter of each quadrant.
  ASSERT_TRUE(map->setCamera(32, 32, 32, 32));
  ASSERT_NE(map->addDot(1, 40, 24, 8, 8, "mark", "a dot"), nullptr);
  drawFrame("mapScreen");
  expectPixel(180 + 20, 100 + 20, kRed, "top left: the red quadrant");
  expectPixel(180 + 110, 100 + 50, kGreen, "top right: green");
  expectPixel(180 + 20, 100 + 110, kBlue, "bottom left: blue");
  expectPixel(180 + 110, 100 + 110, kWhite, "bottom right: white");
  // World (40, 24) lies 96, 32 pixels into the map: the dot's centre.
  expectPixel(180 + 96, 100 + 32, kSelectYellow, "the dot on its world position");
  expectPixel(180 + 96 + 6, 100 + 32, kGreen, "beside the dot");
}

}  // namespace cells_screen
