// The give dialog on a real window under Xvfb, right of the inventory:
// its title shows the target's name (a longer name draws a longer line),
// and a count typed above the stack's is drawn as the count kept, as
// narrow as that number set by itself and narrower than the typed one.
// A failed check keeps the drawn frame's picture.
#include <gtest/gtest.h>

#include <string>

#include "client/dialogs/items/dlg_give.h"
#include "inventory_screen_fixture.h"

namespace inventory_screen {
namespace {

using client::dialogs::CDlgGive;

// The give window right of the inventory, its title, count box and gold
// box in it.
constexpr int kGiveLeft = 176, kGiveTop = 0, kGiveWidth = 144, kGiveHeight = 120;
constexpr int kTitleLeft = 6, kTitleTop = 6, kTitleWidth = 132, kTitleHeight = 14;
constexpr int kBoxLeft = 52, kBoxWidth = 86, kBoxHeight = 16;
constexpr int kCountTop = 46, kGoldTop = 68;
constexpr uint8_t kStackSlot = 0;
constexpr uint16_t kStack = 12;
const orvix::kernel::bxMPID kShortName{43, 1};
const orvix::kernel::bxMPID kLongName{44, 1};

std::string GiveScreenLayout() {
  using orvix::test::LayoutControl;
  LayoutControl window{"window", "give", {kGiveLeft, kGiveTop, kGiveWidth, kGiveHeight},
                       {},       "",     "default"};
  window.children.push_back({"label",
                             "give.label.title",
                             {kTitleLeft, kTitleTop, kTitleWidth, kTitleHeight},
                             {},
                             "",
                             ""});
  window.children.push_back({"label", "give.label.item", {6, 24, 132, 14}, {}, "", ""});
  window.children.push_back({"label", "give.label.itemcount", {6, kCountTop, 40, 14}, {}, "", ""});
  window.children.push_back(
      {"edit", "give.edit.item", {kBoxLeft, kCountTop, kBoxWidth, kBoxHeight}, {}, "", ""});
  window.children.push_back(
      {"edit", "give.edit.gold", {kBoxLeft, kGoldTop, kBoxWidth, kBoxHeight}, {}, "", ""});
  window.children.push_back({"button", "give.button.ok", {10, 94, 50, 18}, {}, "", ""});
  window.children.push_back({"button", "give.button.cancel", {84, 94, 50, 18}, {}, "", ""});
  return orvix::test::WriteAttributeLayout({window});
}

class GiveOnScreen : public InventoryOnScreen {
 protected:
  void SetUp() override {
    InventoryOnScreen::SetUp();
    if (HasFatalFailure()) return;
    folder_.write("give.xml", GiveScreenLayout());
    std::string strings = StringTable();
    strings.insert(strings.find("<string"), "<string id=\"GIVE_PLAYER\" str=\"Give to %s\"/>");
    folder_.write("stringres.xml", strings);
    cvdata::StringRes::instance().load();
    game_->setUser(new cvgame::world::test::NotedUser(recorder_, "user", {1, 1}));
    game_->addPlayer(new cvgame::world::test::NotedPlayer(recorder_, "Rolf", kShortName));
    game_->addPlayer(
        new cvgame::world::test::NotedPlayer(recorder_, "Bartholomew Longname", kLongName));
    game_->userRecord()->dwGold = 1000;
    ASSERT_EQ(send(&CDlgItem::OnA2CInventory,
                   Encoded(cvgame::msg::ItemInventory{
                       cvgame::msg::InventoryList::of({record(kPotion, kStackSlot, kStack)})})),
              0);
  }

  void TearDown() override {
    CDlgGive::destroy();
    folder_.write("stringres.xml", StringTable());
    cvdata::StringRes::instance().load();
    InventoryOnScreen::TearDown();
  }

  CDlgGive& openFor(const orvix::kernel::bxMPID& target) {
    CDlgGive& give = *CDlgGive::Instance();
    EXPECT_TRUE(give.open(target, kStackSlot));
    return give;
  }
  void drawGive() {
    drawFrame("item");
    drawFrame("give");
  }

  // The columns from the first to the last that hold a letter's pixel in
  // the rectangle (of the window's navy ground), 0 without one.
  int inkSpan(int left, int top, int width, int height) {
    int first = -1, last = -1;
    for (int x = left; x < left + width; ++x)
      if (ink(x, top, 1, height, kWindowNavy) > 0) {
        if (first < 0) first = x;
        last = x;
      }
    return first < 0 ? 0 : last - first + 1;
  }
  int titleSpan() {
    return inkSpan(kGiveLeft + kTitleLeft, kGiveTop + kTitleTop, kTitleWidth, kTitleHeight);
  }
  int countSpan() {
    return inkSpan(kGiveLeft + kBoxLeft, kGiveTop + kCountTop, kBoxWidth, kBoxHeight);
  }
};

TEST_F(GiveOnScreen, TheTitleShowsTheTargetsName) {
  openFor(kShortName);
  drawGive();
  const int shortTitle = titleSpan();
  EXPECT_GT(shortTitle, 30) << "\"Give to Rolf\"";
  openFor(kLongName);
  drawGive();
  EXPECT_GT(titleSpan(), shortTitle + 30) << "\"Give to Bartholomew Longname\"";
}

TEST_F(GiveOnScreen, ACountTypedAboveTheStackIsDrawnAsTheCountKept) {
  CDlgGive& give = openFor(kShortName);
  orvix::engine::GUI_edit* box = give.countBox();
  ASSERT_NE(box, nullptr);
  // The typed number as it would stand, and the kept one, each set alone.
  box->setCaption("1200");
  drawGive();
  const int typedSpan = countSpan();
  box->setCaption(std::to_string(kStack).c_str());
  drawGive();
  const int keptSpan = countSpan();
  ASSERT_GT(keptSpan, 0) << "the stack's count " << kStack;
  ASSERT_GT(typedSpan, keptSpan + 6) << "four digits against two";
  // Typed: the last key through the box's change callback.
  box->setCaption("120");
  box->insertTextMB("0");
  EXPECT_EQ(give.count(), kStack);
  drawGive();
  EXPECT_EQ(countSpan(), keptSpan) << "the box shows " << kStack;
  EXPECT_GT(inkSpan(kGiveLeft + kBoxLeft, kGiveTop + kGoldTop, kBoxWidth, kBoxHeight), 0)
      << "the gold box's 0";
}

}  // namespace
}  // namespace inventory_screen
