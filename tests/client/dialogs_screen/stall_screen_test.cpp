// The stalls on a real window under Xvfb, over the inventory: the own
// stall's title edit drawn greyed once the stall is open, and another
// player's stall with its title centred over the window, the price of
// goods above the user's gold in red and the buy button drawn disabled.
// A failed check keeps the drawn frame's picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// The game's headers before the screen fixture's X headers, whose macros
// would replace their enumerators.
#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/items/dlg_stall.h"
#include "client/dialogs/items/dlg_stall_buy.h"
#include "client/game/messages/inventory_messages.h"
#include "inventory_screen_fixture.h"

namespace inventory_screen {
namespace {

namespace msg = cvgame::msg;
using client::dialogs::CDlgStall;
using client::dialogs::CDlgStallBuy;

// Both stall windows at the same place over the inventory, inside the
// screen of 320 x 240.
constexpr int kLeft = 8, kTop = 0, kWidth = 300, kHeight = 236;
// The own stall's title edit, and the other stall's title, price field
// and buy button.
constexpr int kEditLeft = 10, kEditTop = 180, kEditWidth = 200, kEditHeight = 18;
constexpr int kTitleTop = 6, kTitleHeight = 16;
constexpr int kPriceLeft = 10, kPriceTop = 180, kPriceWidth = 120, kPriceHeight = 18;
constexpr int kBuyLeft = 200, kBuyTop = 180, kBuyWidth = 60, kBuyHeight = 20;
constexpr orvix::kernel::bxMPID kVendor{43, 1};

std::string StallScreenLayout() {
  using orvix::test::LayoutControl;
  LayoutControl window{"window", "stall", {kLeft, kTop, kWidth, kHeight}, {}, "", "default"};
  LayoutControl items{"cell", "stall.cell.item", {10, 30, 160, 128}, {}, "", ""};
  items.attributes = {{"cellwidth", std::to_string(kCell)}, {"cellheight", std::to_string(kCell)}};
  window.children.push_back(items);
  LayoutControl pets{"cell", "stall.cell.pet", {180, 30, 32, 160}, {}, "", ""};
  pets.attributes = items.attributes;
  window.children.push_back(pets);
  window.children.push_back({"edit",
                             "stall.edit.stallnametext",
                             {kEditLeft, kEditTop, kEditWidth, kEditHeight},
                             {},
                             "",
                             ""});
  window.children.push_back({"edit", "stall.edit.stalladtext", {10, 204, 200, 18}, {}, "", ""});
  window.children.push_back({"button", "stall.button.start", {220, 170, 60, 20}, {}, "", ""});
  window.children.push_back({"button", "stall.button.cancel", {220, 194, 60, 20}, {}, "", ""});
  window.children.push_back({"button", "stall.button.adrenew", {220, 216, 60, 20}, {}, "", ""});
  return orvix::test::WriteAttributeLayout({window});
}

std::string StallBuyScreenLayout() {
  using orvix::test::LayoutControl;
  LayoutControl window{"window", "stallbuy", {kLeft, kTop, kWidth, kHeight}, {}, "", "default"};
  // The title's text from the control's left edge, which the dialog
  // places.
  LayoutControl title{
      "label", "stallbuy.statictext.title", {0, kTitleTop, 200, kTitleHeight}, {}, "", ""};
  title.attributes = {{"capalignH", "left"}};
  window.children.push_back(title);
  LayoutControl items{"cell", "stallbuy.cell.item", {10, 30, 160, 128}, {}, "", ""};
  items.attributes = {{"cellwidth", std::to_string(kCell)}, {"cellheight", std::to_string(kCell)}};
  window.children.push_back(items);
  LayoutControl pets{"cell", "stallbuy.cell.pet", {180, 30, 32, 160}, {}, "", ""};
  pets.attributes = items.attributes;
  window.children.push_back(pets);
  window.children.push_back({"edit",
                             "stallbuy.edit.moneynum",
                             {kPriceLeft, kPriceTop, kPriceWidth, kPriceHeight},
                             {},
                             "",
                             ""});
  window.children.push_back(
      {"button", "stallbuy.button.buy", {kBuyLeft, kBuyTop, kBuyWidth, kBuyHeight}, {}, "", ""});
  window.children.push_back({"editlog", "stallbuy.editlog.ad", {10, 210, 280, 24}, {}, "", ""});
  return orvix::test::WriteAttributeLayout({window});
}

class StallOnScreen : public InventoryOnScreen {
 protected:
  // The button drawn in the picture's yellow block while enabled and in
  // its magenta one while disabled.
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    using orvix::test::StylePart;
    std::vector<orvix::test::StyleGroupPlan> groups = dialog_screen::WindowAndCellStyles(kFolder);
    groups.push_back({"button",
                      {{"default",
                        "normal",
                        std::string(kFolder) + "/blocks.png",
                        {StylePart("enable", "36,4,4,4"), StylePart("mouseon", "36,4,4,4"),
                         StylePart("mousedown", "36,4,4,4"), StylePart("disable", "52,4,4,4")}}}});
    return groups;
  }
  void SetUp() override {
    InventoryOnScreen::SetUp();
    if (HasFatalFailure()) return;
    folder_.write("stall.xml", StallScreenLayout());
    folder_.write("stall_buy.xml", StallBuyScreenLayout());
    folder_.write("pet.xml", orvix::test::WriteAttributeLayout({orvix::test::LayoutControl{
                                 "window", "pet", {600, 400, 10, 10}, {}, "", "default"}}));
    std::string strings = StringTable();
    strings.insert(strings.find("<string"),
                   "<string id=\"STRING_STALL_BUY_TITLE\" str=\"'s stall\"/>");
    folder_.write("stringres.xml", strings);
    cvdata::StringRes::instance().load();
    game_->setUser(new cvgame::world::test::NotedUser(recorder_, "user", {1, 1}));
    game_->addPlayer(new cvgame::world::test::NotedPlayer(recorder_, "Rolf", kVendor));
    game_->userRecord()->dwGold = 100;
    client::dialogs::FillStallNeighbours(true);
  }
  void TearDown() override {
    CDlgStallBuy::destroy();
    CDlgStall::destroy();
    client::dialogs::CDlgPet::destroy();
    client::dialogs::FillStallNeighbours(false);
    client::dialogs::SetPetDialogServices({});
    folder_.write("stringres.xml", StringTable());
    cvdata::StringRes::instance().load();
    InventoryOnScreen::TearDown();
  }

  // The brightest channel of any pixel in the rectangle.
  int brightest(int left, int top, int width, int height) {
    int most = 0;
    for (int y = top; y < top + height; ++y)
      for (int x = left; x < left + width; ++x) {
        const Rgba got = pixelAt(x, y);
        most = std::max({most, got[0], got[1], got[2]});
      }
    return most;
  }
  // The first and one past the last column holding a letter's pixel over
  // the window's navy; {0, 0} without one.
  std::pair<int, int> inkColumns(int left, int top, int width, int height) {
    int first = -1, last = -1;
    for (int x = left; x < left + width; ++x)
      if (ink(x, top, 1, height, kWindowNavy) > 0) {
        if (first < 0) first = x;
        last = x;
      }
    return first < 0 ? std::pair{0, 0} : std::pair{first, last + 1};
  }
};

TEST_F(StallOnScreen, TheOwnStallsTitleEditIsGreyedOnceOpen) {
  CDlgStall& stall = *CDlgStall::Instance();
  stall.Show(true, false);
  stall.titleEdit()->setCaption("WWWW");
  drawFrame("stall");
  const int closed = brightest(kLeft + kEditLeft, kTop + kEditTop, kEditWidth, kEditHeight);
  ASSERT_GT(closed, 200) << "the title in white";
  stall.onA2CStallStart();
  EXPECT_FALSE(CDlgStall::isShow());
  stall.Show(true, false);
  stall.titleEdit()->setCaption("WWWW");
  drawFrame("stall");
  const int open = brightest(kLeft + kEditLeft, kTop + kEditTop, kEditWidth, kEditHeight);
  EXPECT_LT(open, closed - 60) << "the title edit greyed";
  EXPECT_FALSE(stall.titleEdit()->isEnabled());
}

TEST_F(StallOnScreen, AnotherStallsTitleIsCentredItsDearPriceRedAndItsButtonDisabled) {
  msg::StallItemGoods sword;
  sword.item.nID = kSword;
  sword.item.wCountOrEndure = 1;
  sword.price = 400;
  sword.place = 0;
  msg::StallInfo info;
  info.vendor = {{kVendor.key, kVendor.index}};
  info.items = msg::stallItemBytes({sword});
  info.itemLength = static_cast<uint16_t>(info.items.size());
  Bytes bytes;
  msg::encode(info, bytes);
  CDlgItem::Instance()->Show(false, false);
  CDlgStallBuy& dialog = *CDlgStallBuy::Instance();
  ASSERT_EQ(dialog.onA2CStallInfo(bytes.data(), static_cast<uint32_t>(bytes.size())), 0);
  ASSERT_TRUE(CDlgStallBuy::isShow());
  drawFrame("stallbuy");
  const auto [first, end] = inkColumns(kLeft, kTop + kTitleTop, kWidth, kTitleHeight);
  ASSERT_GT(end - first, 20) << "\"Rolf's stall\"";
  // Centred over the window less its margin of 20.
  const int middle = (first + end) / 2 - kLeft;
  EXPECT_NEAR(middle, (kWidth - CDlgStallBuy::kTitleMargin) / 2, 4);
  dialog.select(CDlgStallBuy::kItem, 0);
  drawFrame("stallbuy");
  EXPECT_GT(redInk(kLeft + kPriceLeft, kTop + kPriceTop, kPriceWidth, kPriceHeight), 10)
      << "400 above the gold of 100";
  EXPECT_GT(
      count(kLeft + kBuyLeft + 2, kTop + kBuyTop + 2, kBuyWidth - 4, kBuyHeight - 4, kLockMagenta),
      (kBuyWidth - 4) * (kBuyHeight - 4) / 2)
      << "the buy button in its disabled look";
  game_->userRecord()->dwGold = 1000;
  dialog.select(CDlgStallBuy::kItem, 0);
  drawFrame("stallbuy");
  EXPECT_EQ(redInk(kLeft + kPriceLeft, kTop + kPriceTop, kPriceWidth, kPriceHeight), 0);
  EXPECT_GT(
      count(kLeft + kBuyLeft + 2, kTop + kBuyTop + 2, kBuyWidth - 4, kBuyHeight - 4, kSelectYellow),
      (kBuyWidth - 4) * (kBuyHeight - 4) / 2)
      << "the buy button enabled";
}

}  // namespace
}  // namespace inventory_screen
