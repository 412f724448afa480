// The NPC shop on a real window under Xvfb, right of the inventory: a page
// of ten goods stands on the two-column grid with each goods' icon in its
// cell; while an asked page is awaited the loading window stands over the
// entries with its text, and goes with the page; a sale answered by the
// server's count message shows the sold stack in the buy-back cell. A
// failed check keeps the drawn frame's picture. On the sample's own layout,
// whose loading window stands over the entries cloned after it was read,
// the loading window is drawn above them while a page is awaited. A right
// click on a stack's entry with Shift held through XTest, read as the
// running client reads it (the window's key state behind the interface's
// isKeyDown), opens the count box and buys nothing yet.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/data/goods_list.h"
#include "client/dialogs/held_keys.h"
#include "client/dialogs/items/dlg_trade_npc.h"
#include "client/game/messages/npc_messages.h"
#include "client/game/world/game_dialog_port.h"
#include "client/hud/common/input_box.h"
#include "item_use_screen_fixture.h"

namespace inventory_screen {
namespace {

namespace msg = cvgame::msg;
using client::dialogs::CDlgTradeNPC;

// The shop right of the inventory: ten entries of 68 x 36 from 4, 20, two
// to a row; the buy-back cell under them and the loading window beside it.
constexpr int kShopLeft = 176, kShopTop = 0, kShopWidth = 144, kShopHeight = 240;
constexpr int kEntryLeft = 4, kEntryTop = 20, kEntryWidth = 68, kEntryHeight = 36;
constexpr int kEntryCellAt = 2;
constexpr int kRestoreLeft = 4, kRestoreTop = 204;
constexpr int kLoadingLeft = 40, kLoadingTop = 202, kLoadingWidth = 100, kLoadingHeight = 36;
// The top left quarter of a cell, clear of its labels.
constexpr int kShopClearX = 5, kShopClearY = 7;

std::string ShopScreenLayout() {
  using orvix::test::LayoutControl;
  LayoutControl window{"window", "npctrade", {kShopLeft, kShopTop, kShopWidth, kShopHeight},
                       {},       "",         "default"};
  LayoutControl entry{
      "window", "npctrade.window.templete", {kEntryLeft, kEntryTop, kEntryWidth, kEntryHeight}};
  LayoutControl cell{
      "cell", "npctrade.cell.item.templete", {kEntryCellAt, kEntryCellAt, kCell, kCell}};
  cell.attributes = {{"cellwidth", std::to_string(kCell)},
                     {"cellheight", std::to_string(kCell)},
                     {"count", "1"},
                     {"show", "1"}};
  entry.children.push_back(cell);
  entry.children.push_back({"label", "npctrade.label.item.templete", {36, 2, 30, 14}});
  entry.children.push_back({"editlog", "npctrade.editlog.gold.templete", {36, 18, 30, 14}});
  window.children.push_back(entry);
  LayoutControl loading{"window",
                        "npctrade.window.loading",
                        {kLoadingLeft, kLoadingTop, kLoadingWidth, kLoadingHeight},
                        {},
                        "",
                        "default"};
  loading.children.push_back({"label", "npctrade.label.loading", {8, 10, 84, 16}, {}, "Loading"});
  window.children.push_back(loading);
  LayoutControl restore{"cell", "npctrade.cell.restore", {kRestoreLeft, kRestoreTop, kCell, kCell}};
  restore.attributes = {{"cellwidth", std::to_string(kCell)},
                        {"cellheight", std::to_string(kCell)},
                        {"count", "1"},
                        {"show", "1"}};
  window.children.push_back(restore);
  return orvix::test::WriteAttributeLayout({window});
}

// The client's shop group of the dialog port.
class ShopScreenPort : public cvgame::world::GameDialogPort {
 public:
  bool shopShown() override { return client::dialogs::NpcShopPortShown(); }
  uint32_t shopListId() override { return client::dialogs::NpcShopPortListId(); }
  void refreshShopPage() override { client::dialogs::NpcShopPortRefreshPage(); }
};

class ShopOnScreen : public ItemUseOnScreen {
 protected:
  void adjustServices(cvgame::world::GameServices& services) override {
    services.goodsLists = &lists_;
    services.dialogPort = &port_;
  }

  void SetUp() override {
    ItemUseOnScreen::SetUp();
    if (HasFatalFailure()) return;
    CDlgEquip::Instance()->Show(false, false);
    folder_.write("npctrade.xml", ShopScreenLayout());
    // The potions sell for 5 each and may be sold.
    std::vector<cvdata::test::TestItem> types = ItemTable();
    types[0].npcPrice = 5;
    types[0].flags = 0x4;
    folder_.write("item.bin", cvdata::test::itemBin(types));
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    ASSERT_NO_FATAL_FAILURE(
        runScript("ItemManager.checkNeedShowEnsure = function() return false end "
                  "ItemManager.setLastSellItem = function() end "
                  "ItemManager.clearLastSellItem = function() end"));
    client::dialogs::FillNpcShopNeighbours(true);
  }

  void TearDown() override {
    CDlgTradeNPC::destroy();
    client::dialogs::FillNpcShopNeighbours(false);
    ItemUseOnScreen::TearDown();
  }

  // List 7 of count goods: potions and swords in turn, their data known
  // from known on, not limited.
  void stock(int32_t count, int32_t known) {
    cvdata::GoodsList& goods = lists_.getList(7);
    goods.resize(static_cast<uint32_t>(count));
    for (int32_t i = 0; i < known; ++i) {
      const uint32_t item = i % 2 == 0 ? kPotion : kSword;
      uint8_t record[cvdata::ClientGoods::kRecordBytes] = {};
      record[0] = static_cast<uint8_t>(item);
      record[1] = static_cast<uint8_t>(item >> 8);
      goods.getGoods(i)->setGoodsData(record);
      goods.getGoods(i)->setSlot(i);
    }
  }
  CDlgTradeNPC& openShop() {
    CDlgTradeNPC& shop = *CDlgTradeNPC::Instance();
    shop.setGoodsListId(7);
    shop.openAsShop();
    connection_.requests.clear();
    return shop;
  }
  void drawShop() {
    drawFrame("item");
    drawFrame("npctrade");
  }

  static int entryCellX(int entry) {
    return kShopLeft + kEntryLeft + entry % 2 * kEntryWidth + kEntryCellAt;
  }
  static int entryCellY(int entry) {
    return kShopTop + kEntryTop + entry / 2 * kEntryHeight + kEntryCellAt;
  }
  // Pixels of the loading window's middle far from its ground: its text.
  int loadingInk() {
    return ink(kShopLeft + kLoadingLeft + 4, kShopTop + kLoadingTop + 6, kLoadingWidth - 8,
               kLoadingHeight - 12, kWindowNavy);
  }

  cvdata::GoodsListManager lists_;
  ShopScreenPort port_;
};

TEST_F(ShopOnScreen, APagesTenGoodsStandOnTheTwoColumnGrid) {
  stock(12, 12);
  CDlgTradeNPC& shop = openShop();
  ASSERT_TRUE(CDlgTradeNPC::isShow());
  ASSERT_FALSE(shop.waitingForPage());
  drawShop();
  for (int entry = 0; entry < CDlgTradeNPC::kPageGoods; ++entry)
    expectPixel(entryCellX(entry) + kShopClearX, entryCellY(entry) + kShopClearY,
                entry % 2 == 0 ? kRed : kWhite, ("entry " + std::to_string(entry)).c_str());
  // Between the rows' cells: the entries' ground, no icon.
  expectPixel(entryCellX(0) + kShopClearX, entryCellY(0) + kCell + 1, kWindowNavy, "under entry 0");
  EXPECT_EQ(loadingInk(), 0) << "no loading window while nothing is awaited";
  expectPixel(kShopLeft + kRestoreLeft + kShopClearX, kShopTop + kRestoreTop + kShopClearY,
              kCellGrey, "the empty buy-back cell");
}

TEST_F(ShopOnScreen, TheLoadingWindowStandsWhileAPageIsAwaited) {
  stock(12, 0);
  CDlgTradeNPC& shop = openShop();
  ASSERT_TRUE(shop.waitingForPage());
  drawShop();
  EXPECT_GT(loadingInk(), 10) << "the loading window's text over the entries";
  // The server's page: the ten goods, the loading window gone.
  msg::NpcGoodsList page;
  page.listId = 7;
  page.first = 0;
  for (int i = 0; i < CDlgTradeNPC::kPageGoods; ++i) {
    std::array<uint8_t, msg::NpcGoodsList::kGoodsBytes> record{};
    record[0] = static_cast<uint8_t>(kSword);
    record[1] = static_cast<uint8_t>(kSword >> 8);
    page.goods.push_back(record);
  }
  ASSERT_EQ(game_->handleMessage(msg::kNpcGoodsList, nullptr, Encoded(page).data(),
                                 static_cast<uint32_t>(Encoded(page).size())),
            0);
  EXPECT_FALSE(shop.waitingForPage());
  drawShop();
  EXPECT_EQ(loadingInk(), 0) << "the loading window went with the page";
  expectPixel(entryCellX(9) + kShopClearX, entryCellY(9) + kShopClearY, kWhite, "entry 9's sword");
}

TEST_F(ShopOnScreen, ASoldStackShowsInTheBuyBackCell) {
  ASSERT_EQ(sendList(), 0);
  stock(12, 12);
  CDlgTradeNPC& shop = openShop();
  shop.SellItem(0);
  EXPECT_EQ(requests(), std::vector<Bytes>{Encoded(msg::ShopSellRequest{.slot = 0, .count = 5})});
  drawShop();
  expectPixel(kShopLeft + kRestoreLeft + kShopClearX, kShopTop + kRestoreTop + kShopClearY,
              kCellGrey, "the buy-back cell before the answer");
  ASSERT_EQ(
      send(&CDlgItem::OnA2CItemCount, Encoded(msg::ItemCount{.reason = 9, .slot = 0, .count = 0})),
      0);
  ASSERT_NE(shop.getLastSellGood(), nullptr);
  clearSelections();
  drawShop();
  expectPixel(kShopLeft + kRestoreLeft + kShopClearX, kShopTop + kRestoreTop + kShopClearY, kRed,
              "the sold potions in the buy-back cell");
  expectPixel(cellX(0) + kShopClearX, cellY(0) + kShopClearY, kCellGrey,
              "inventory cell 0 emptied");
}

// The count box (inputbox.xml): its window over the inventory's lower
// part, the count's edit box in it.
constexpr int kCountBoxLeft = 8, kCountBoxTop = 150, kCountBoxWidth = 160, kCountBoxHeight = 60;
constexpr int kCountEditLeft = 10, kCountEditTop = 30, kCountEditWidth = 60, kCountEditHeight = 20;

std::string CountBoxLayout() {
  using orvix::test::LayoutControl;
  LayoutControl window{
      "window", "inputbox", {kCountBoxLeft, kCountBoxTop, kCountBoxWidth, kCountBoxHeight},
      {},       "",         "default"};
  window.children.push_back({"label", "input.label.text", {10, 6, 140, 16}});
  window.children.push_back({"edit",
                             "inputbox.edit.input",
                             {kCountEditLeft, kCountEditTop, kCountEditWidth, kCountEditHeight}});
  window.children.push_back({"button", "inputbox.button.ok", {90, 30, 60, 20}});
  return orvix::test::WriteAttributeLayout({window});
}

// The shop with the interface's key state read from the test window, as
// the client's interface reads it from its view's window.
class ShiftShopOnScreen : public ShopOnScreen {
 protected:
  void SetUp() override {
    ShopOnScreen::SetUp();
    if (HasFatalFailure()) return;
    folder_.write("inputbox.xml", CountBoxLayout());
    orvix::engine::GUIManager::instance().setRenderWindow(&host_->window());
  }
  void TearDown() override {
    if (shiftDown_) screen_.key(XK_Shift_L, false);
    client::hud::CInputBox::destroy();
    orvix::engine::GUIManager::instance().setRenderWindow(nullptr);
    ShopOnScreen::TearDown();
  }
  // Shift pressed through XTest, pumped until the interface holds it.
  void holdShift() {
    ASSERT_TRUE(screen_.key(XK_Shift_L, true));
    shiftDown_ = true;
    ASSERT_TRUE(pumpUntil([] { return client::dialogs::shiftHeld(); }))
        << "Shift never showed as held";
  }
  void releaseShift() {
    screen_.key(XK_Shift_L, false);
    shiftDown_ = false;
    ASSERT_TRUE(pumpUntil([] { return !client::dialogs::shiftHeld(); }))
        << "Shift never showed as released";
  }

  bool shiftDown_ = false;
};

TEST_F(ShiftShopOnScreen, AShiftRightClickOnAStacksEntryOpensTheCountBox) {
  stock(12, 12);
  openShop();
  drawShop();
  const int x = entryCellX(0) + kCell / 2, y = entryCellY(0) + kCell / 2;
  ASSERT_NO_FATAL_FAILURE(movePointerTo(x, y));
  ASSERT_NO_FATAL_FAILURE(holdShift());
  ASSERT_NO_FATAL_FAILURE(clickWith(3, x, y));
  ASSERT_NO_FATAL_FAILURE(releaseShift());
  EXPECT_TRUE(client::hud::CInputBox::isShow()) << "the count box for entry 0's potions";
  EXPECT_EQ(requests(), std::vector<Bytes>{}) << "nothing bought before the count is given";
  EXPECT_EQ(hints_, std::vector<std::string>{});
  drawFrame("inputbox");
  EXPECT_GT(ink(kCountBoxLeft + kCountEditLeft, kCountBoxTop + kCountEditTop, kCountEditWidth,
                kCountEditHeight, kWindowNavy),
            4)
      << "the count box's \"1\"";
  // Without Shift the same click buys one.
  client::hud::CInputBox::hide();
  ASSERT_NO_FATAL_FAILURE(clickWith(3, x, y));
  EXPECT_EQ(requests().size(), 1u);
}

// The shop on the sample's layout (data/client-sample/gui/npctrade.xml):
// the window at 100, 40 with entries of 156 x 48 from 8, 30, two to a row,
// each with its item cell at 6, 8, and the loading window (160 x 40) at
// 86, 130, over entries 4 and 5. Its cells are of the style "items".
constexpr int kSampleShopLeft = 100, kSampleShopTop = 40;
constexpr int kSampleEntryLeft = 8, kSampleEntryTop = 30, kSampleEntryWidth = 156;
constexpr int kSampleEntryHeight = 48, kSampleEntryCellAt[2] = {6, 8};
constexpr int kSampleLoadingLeft = 86, kSampleLoadingTop = 130;
// Entry 5's item cell under the loading window: its top left quarter,
// above the loading text.
constexpr int kCoveredEntry = 5;

std::string SampleShopLayout() {
  std::ifstream file(ORVIX_SAMPLE_SHOP_LAYOUT, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

class SampleShopOnScreen : public ShopOnScreen {
 protected:
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    std::vector<orvix::test::StyleGroupPlan> groups = ShopOnScreen::styles();
    for (orvix::test::StyleGroupPlan& group : groups)
      if (group.guiname == "cell" && !group.styles.empty()) {
        orvix::test::StylePlan items = group.styles.front();
        items.name = "items";
        group.styles.push_back(items);
      }
    return groups;
  }
  void SetUp() override {
    ShopOnScreen::SetUp();
    if (HasFatalFailure()) return;
    const std::string layout = SampleShopLayout();
    ASSERT_NE(layout.find("npctrade.window.loading"), std::string::npos)
        << ORVIX_SAMPLE_SHOP_LAYOUT;
    folder_.write("npctrade.xml", layout);
  }
  static int entryCellX(int entry) {
    return kSampleShopLeft + kSampleEntryLeft + entry % 2 * kSampleEntryWidth +
           kSampleEntryCellAt[0];
  }
  static int entryCellY(int entry) {
    return kSampleShopTop + kSampleEntryTop + entry / 2 * kSampleEntryHeight +
           kSampleEntryCellAt[1];
  }
};

TEST_F(SampleShopOnScreen, TheLoadingWindowStandsAboveTheEntriesWhileAPageIsAwaited) {
  // Page 1's goods known, page 2's not.
  stock(20, 10);
  CDlgTradeNPC& shop = openShop();
  ASSERT_FALSE(shop.waitingForPage());
  drawShop();
  const int x = entryCellX(kCoveredEntry) + kShopClearX, y = entryCellY(kCoveredEntry) + 2;
  ASSERT_GT(y, kSampleShopTop + kSampleLoadingTop) << "the pixel stands under the loading window";
  expectPixel(x, y, kWhite, "entry 5's sword while nothing is awaited");
  shop.turnPage(2);
  ASSERT_TRUE(shop.waitingForPage());
  drawShop();
  expectPixel(x, y, kWindowNavy, "the loading window over entry 5");
  // Page 2 comes: the loading window goes, and its empty entries show.
  shop.refreshPage();
  drawShop();
  expectPixel(x, y, kCellGrey, "entry 5's empty cell on page 2");
}

}  // namespace
}  // namespace inventory_screen
