// Item grids in dialogs: the "cell" keys of both layout forms, an item
// dragged from the grid of one dialog onto the grid of another (the target
// dialog gets event 6, the source dialog onDragItemFromHere, which moves
// the item), a drag onto the desktop, and icons put in through the dialog
// manager's icon call-out.
#include <algorithm>
#include <string>
#include <vector>

#include "orvix/engine/gui/dialogs/dialog_fixture.h"
#include "orvix/engine/gui/gui_cell.h"
#include "support/cell_style_fixture.h"
#include "support/recording_dialog.h"

namespace cell_dialog_tests {

using orvix::engine::CDlgMgr;
using orvix::engine::GUI_cell;
using orvix::engine::kButtonLeft;
using orvix::test::LayoutControl;
using orvix::test::PlainRecordingDialog;

// A dialog that moves an item dragged out of its grid into the target
// slot, as inventory dialogs do once the server agrees.
class ItemDialog : public PlainRecordingDialog {
 public:
  // The base class logs the call first, so a refused move still shows in the hooks. low is the
  // slot the item leaves and high the slot it goes to. A widget that is no grid, or an empty
  // source slot, gives false before anything has changed.
  bool onDragItemFromHere(orvix::engine::Widget* source, orvix::engine::Widget* target,
                          uint16_t low, uint16_t high) override {
    PlainRecordingDialog::onDragItemFromHere(source, target, low, high);
    auto* from = dynamic_cast<GUI_cell*>(source);
    auto* to = dynamic_cast<GUI_cell*>(target);
    if (from == nullptr || to == nullptr || from->getItemAt(low) == nullptr) return false;
    // Copied into a string of its own, since the item is taken out of its slot before the name is
    // used again.
    const std::string texture = from->getItemAt(low)->getImageName();
    const int32_t rect[4] = {0, 0, 32, 32};
    // Removing comes before setting: with source and target the same slot, the other order would
    // take away the item just placed.
    from->removeItem(low);
    return to->setItem(texture.c_str(), rect, 1, false, high, rect, 0);
  }
};

class CellDialogs : public orvix::test::DialogTest {
 public:
  void SetUp() override {
    DialogTest::SetUp();
    // The layouts name the grid style "items", so the style text has to be loaded before a dialog
    // is created.
    orvix::engine::GUIStyleMgr::instance().loadGUIStyleText(orvix::test::CellStyleXml());
  }

  void TearDown() override {
    // The dialog manager is a singleton, so a call-out left in it would reach the next test;
    // IconsComeThroughTheCallout starts by checking that none is installed.
    CDlgMgr::instance().setIconCallout(nullptr);
    DialogTest::TearDown();
  }

  // A shown dialog whose window at (10, y) holds one grid at (5, 5).
  ItemDialog* makeDialog(const std::string& prefix, int32_t y,
                         std::vector<std::pair<std::string, std::string>> cellKeys,
                         bool attributeForm = true, const std::string& innerXml = "") {
    // prefix goes into the window, grid and file names, so two dialogs of one test need different
    // prefixes. The offsets add up: with y 100 the grid starts at screen (15, 105), and its 96 x
    // 32 pixels hold three 32 pixel cells in one row.
    LayoutControl window{"window", prefix + "Win", {10, y, 110, 50}, {0, 0, 8, 8}};
    LayoutControl cell{"cell", prefix + "Grid", {5, 5, 96, 32}, {0, 0, 8, 8}, "", "items"};
    cell.attributes = std::move(cellKeys);
    cell.innerXml = innerXml;
    window.children.push_back(cell);
    const std::string text = attributeForm ? orvix::test::WriteAttributeLayout({window})
                                           : orvix::test::WriteElementLayout({window});
    const std::string file = writeLayout(prefix + ".xml", text);
    auto* dialog = new ItemDialog();
    // An ASSERT returns without a value and cannot stand in a function that returns a pointer;
    // EXPECT notes the failure and goes on.
    EXPECT_TRUE(dialog->Create(file.c_str(), true, false));
    return dialog;
  }

  GUI_cell* gridOf(ItemDialog* dialog, const std::string& prefix) {
    return dynamic_cast<GUI_cell*>(dialog->findCtrl((prefix + "Grid").c_str()));
  }

  // Hands every queued event to the dialog manager, as the frame does.
  void deliver() {
    // The queue is asked again after each delivery, so an event queued by a dialog hook goes out
    // in the same call.
    orvix::engine::GUIEvent event;
    while (root_->takeEvent(&event)) CDlgMgr::instance().onGUIEvent(&event);
  }

  // Compares whole strings and keeps the order of the rest. The drag test drops messages 1 and 2,
  // enter and leave, so that its lists hold just the steps of the drag.
  static std::vector<std::string> without(const std::vector<std::string>& hooks,
                                          const std::vector<std::string>& dropped) {
    std::vector<std::string> kept;
    for (const std::string& hook : hooks)
      if (std::find(dropped.begin(), dropped.end(), hook) == dropped.end()) kept.push_back(hook);
    return kept;
  }
};

TEST_F(CellDialogs, AttributeFormKeys) {
  ItemDialog* dialog = makeDialog("a", 10,
                                  {{"drag", "0"},
                                   {"select", "1"},
                                   {"cellwidth", "30"},
                                   {"cellheight", "20"},
                                   {"framewidth", "1"},
                                   {"frameheight", "2"},
                                   {"count", "7"},
                                   {"rowspace", "3"},
                                   {"colspace", "4"},
                                   {"labelcolorRT", "255,0,0,128"},
                                   {"labeloutlinecolorLT", "1,2,3,4"},
                                   {"labelfontRB", "bigfont"}});
  GUI_cell* grid = gridOf(dialog, "a");
  ASSERT_NE(grid, nullptr);
  // Only drag is given as 0, so taking drops stays on; the second grid has it the other way round.
  // Neither key touches the other's setting.
  EXPECT_FALSE(grid->getCanDrag());
  EXPECT_TRUE(grid->acceptsDrag());
  EXPECT_TRUE(grid->isManualSelect());
  EXPECT_EQ(grid->getItemWidth(), 30);
  EXPECT_EQ(grid->getItemHeight(), 20);
  EXPECT_EQ(grid->getFrameWidth(), 1);
  EXPECT_EQ(grid->getFrameHeight(), 2);
  EXPECT_EQ(grid->getItemCount(), 7);
  EXPECT_EQ(grid->getRowSpacing(), 3);
  EXPECT_EQ(grid->getColSpacing(), 4);
  EXPECT_EQ(std::vector<int32_t>(grid->getLabelColor(GUI_cell::kCornerRT),
                                 grid->getLabelColor(GUI_cell::kCornerRT) + 4),
            (std::vector<int32_t>{255, 0, 0, 128}));
  EXPECT_EQ(grid->getLabelOutlineColor(GUI_cell::kCornerLT)[3], 4);
  EXPECT_EQ(grid->getLabelFont(GUI_cell::kCornerRB), "bigfont");
  EXPECT_EQ(grid->getStyle()->name, "items");
  ASSERT_NE(grid->getSelectionFrame(), nullptr);

  // cellwidth 30 comes without cellheight, so it is passed over and the width stays at 10.
  ItemDialog* plain = makeDialog("p", 100, {{"cellwidth", "30"}, {"drop", "0"}});
  GUI_cell* plainGrid = gridOf(plain, "p");
  EXPECT_TRUE(plainGrid->getCanDrag()) << "a cell without drag may drag";
  EXPECT_FALSE(plainGrid->acceptsDrag());
  EXPECT_EQ(plainGrid->getItemWidth(), 10) << "the size needs both keys";
  EXPECT_FALSE(plainGrid->isManualSelect());
}

TEST_F(CellDialogs, ElementFormKeys) {
  ItemDialog* dialog = makeDialog(
      "e", 10, {{"dragdrop", "0"}, {"select", "2"}}, false,
      "<itemcandrop value=\"0\"/><property cellwidth=\"20\" cellheight=\"24\" count=\"5\" "
      "rowspace=\"1\" colspace=\"2\" framewidth=\"3\"/><scrollbar kind=\"horizontal\"/>");
  GUI_cell* grid = gridOf(dialog, "e");
  ASSERT_NE(grid, nullptr);
  EXPECT_FALSE(grid->acceptsDrag());
  EXPECT_FALSE(grid->getCanDrag());
  // select is "2" here and "1" in the attribute form; both turn manual selection on.
  EXPECT_TRUE(grid->isManualSelect());
  EXPECT_EQ(grid->getItemWidth(), 20);
  EXPECT_EQ(grid->getItemHeight(), 24);
  EXPECT_EQ(grid->getItemCount(), 5);
  EXPECT_EQ(grid->getRowSpacing(), 1);
  EXPECT_EQ(grid->getColSpacing(), 2);
  EXPECT_EQ(grid->getFrameWidth(), 3);

  // The counterpart of the lone cellwidth: a cellheight of 24 by itself leaves the height at 10.
  // With no drag or drop key both permissions are on.
  ItemDialog* bare = makeDialog("b", 100, {}, false, "<property cellheight=\"24\"/>");
  GUI_cell* bareGrid = gridOf(bare, "b");
  EXPECT_TRUE(bareGrid->acceptsDrag());
  EXPECT_TRUE(bareGrid->getCanDrag());
  EXPECT_EQ(bareGrid->getItemHeight(), 10);
}

TEST_F(CellDialogs, DragFromOneDialogsGridToAnothers) {
  ItemDialog* dialogA =
      makeDialog("a", 10, {{"cellwidth", "32"}, {"cellheight", "32"}, {"count", "3"}});
  ItemDialog* dialogB =
      makeDialog("b", 100, {{"cellwidth", "32"}, {"cellheight", "32"}, {"count", "3"}});
  GUI_cell* gridA = gridOf(dialogA, "a");
  GUI_cell* gridB = gridOf(dialogB, "b");
  const int32_t rect[4] = {0, 0, 32, 32};
  ASSERT_TRUE(gridA->setItem("red", rect, 1, false, 0, rect, 0));
  // Deliver first, then clear: events still queued from setItem would otherwise be logged among
  // those of the drag.
  deliver();
  dialogA->hooks.clear();
  dialogB->hooks.clear();
  // Grid A's slot 0 is at screen (15, 15), grid B's slot 2 at (79, 105).
  root_->inputButtonDown(kButtonLeft, 20, 20);
  clock_.advance(301);
  // One pixel keeps the pointer inside the item, so it is the 301 ms, just past the 300 ms delay,
  // that start the drag.
  root_->inputMouseMove(kButtonLeft, 21, 20);
  EXPECT_TRUE(gridA->getItemAt(0)->isDragging());
  // x 90 is 75 pixels into grid B, and 75 / 32 gives slot 2.
  root_->inputMouseMove(kButtonLeft, 90, 115);
  root_->inputButtonUp(kButtonLeft, 90, 115);
  // The release has only queued events. The item changes grids in here, when event 6 reaches
  // dialog B and leads to onDragItemFromHere on dialog A.
  deliver();
  // 11 is the press, 7 the start of the drag, 8 its end and 15 the selection. The Drag hook stands
  // before 15 because event 6 is queued between 8 and 15.
  EXPECT_EQ(without(dialogA->hooks, {"ProcessMsg 1", "ProcessMsg 2"}),
            (std::vector<std::string>{"ProcessMsg 11", "ProcessMsg 7", "ProcessMsg 8",
                                      "Drag aGrid bGrid 0 2", "ProcessMsg 15"}));
  EXPECT_EQ(without(dialogB->hooks, {"ProcessMsg 1", "ProcessMsg 2"}),
            (std::vector<std::string>{"ProcessMsg 6"}));
  EXPECT_EQ(gridA->getItemAt(0), nullptr);
  ASSERT_NE(gridB->getItemAt(2), nullptr);
  EXPECT_EQ(gridB->getItemAt(2)->getImageName(), "red");

  // Out onto the desktop: event 12, and nothing moves.
  dialogB->hooks.clear();
  // No wait is needed this time: the move leaves the item, which starts the drag at once. Dialog B
  // is now the source, so the drag's events go to it.
  root_->inputButtonDown(kButtonLeft, 90, 115);
  root_->inputMouseMove(kButtonLeft, 300, 220);
  root_->inputButtonUp(kButtonLeft, 300, 220);
  deliver();
  EXPECT_EQ(without(dialogB->hooks, {"ProcessMsg 1", "ProcessMsg 2"}),
            (std::vector<std::string>{"ProcessMsg 11", "ProcessMsg 7", "ProcessMsg 8",
                                      "ProcessMsg 12", "ProcessMsg 15"}));
  EXPECT_NE(gridB->getItemAt(2), nullptr);
}

TEST_F(CellDialogs, IconsComeThroughTheCallout) {
  ItemDialog* dialog =
      makeDialog("i", 10, {{"cellwidth", "32"}, {"cellheight", "32"}, {"count", "3"}});
  GUI_cell* grid = gridOf(dialog, "i");
  EXPECT_FALSE(orvix::engine::SetCellItemIcon(grid, 0, 5)) << "no call-out installed";
  // Icon id 3 gives the name icon3 and the rectangle (96, 0, 32, 32), whose left edge is checked
  // on the item below. A negative id plays the icon that has no texture.
  CDlgMgr::instance().setIconCallout([](int32_t id, int32_t rect[4]) -> std::string {
    if (id < 0) return "";
    rect[0] = id * 32;
    rect[1] = 0;
    rect[2] = rect[3] = 32;
    return "icon" + std::to_string(id);
  });
  EXPECT_FALSE(orvix::engine::SetCellItemIcon(grid, 0, -1)) << "no texture";
  EXPECT_EQ(grid->getItemAt(0), nullptr);
  ASSERT_TRUE(orvix::engine::SetCellItemIcon(grid, 1, 3));
  const auto* item = grid->getItemAt(1);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->getImageName(), "icon3");
  EXPECT_EQ(item->getImageRect(0)[0], 96.0f);
  EXPECT_FALSE(item->getLabelRB()->isShown()) << "icons show no count";
  EXPECT_FALSE(orvix::engine::SetCellItemIcon(nullptr, 1, 3));
}

}  // namespace cell_dialog_tests
