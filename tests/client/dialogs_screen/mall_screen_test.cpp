// The item mall on a real window under Xvfb: a page of three goods shows
// the sword's icon with its stock "3" and its badge, the potion of
// unlimited stock without a count, and an XTest click on the sword puts
// it into cart line 7 and writes the points needed. A failed check keeps
// the drawn frame's picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/dialogs/items/dlg_item_mall.h"
#include "client/game/messages/mall_messages.h"
#include "item_use_screen_fixture.h"

namespace inventory_screen {
namespace {

namespace msg = cvgame::msg;
using client::dialogs::CItemMall;

// The mall over the whole screen (the sword of the tables' cyan icon, as
// the counts are drawn white): the goods grid of 2 x 5 cells at 8, 24,
// the cart's 4 x 2 cells at 160, 24, the points needed under the cart.
constexpr int kGoodsLeft = 8, kGoodsTop = 24;
constexpr int kCartLeft = 160, kCartTop = 24;
constexpr int kNeedLeft = 160, kNeedTop = 100, kNeedWidth = 60, kNeedHeight = 14;
constexpr uint32_t kBadgeIcon = 311;
const Rgba kBadgeColour{255, 128, 0, 255};

orvix::test::LayoutControl MallCell(const std::string& id, std::array<int32_t, 4> rect) {
  orvix::test::LayoutControl cell{"cell", id, rect};
  cell.attributes = {{"cellwidth", std::to_string(kCell)},
                     {"cellheight", std::to_string(kCell)},
                     {"count", "1"},
                     {"show", "1"}};
  return cell;
}

std::string MallScreenLayout() {
  using orvix::test::LayoutControl;
  LayoutControl window{"window", "mall", {0, 0, 320, 240}, {}, "", "default"};
  window.children.push_back(
      MallCell("mall.cell.itemlist.item", {kGoodsLeft, kGoodsTop, 2 * kCell, 5 * kCell}));
  window.children.push_back(
      MallCell("mall.cell.cart.container", {kCartLeft, kCartTop, 4 * kCell, 2 * kCell}));
  window.children.push_back(
      {"label", "mall.cost.needPrice", {kNeedLeft, kNeedTop, kNeedWidth, kNeedHeight}});
  window.children.push_back({"label", "mall.label.itemlist.page", {160, 200, 40, 14}});
  window.children.push_back({"button", "mall.button.cart.buy", {220, 200, 40, 16}});
  return orvix::test::WriteAttributeLayout({window});
}

class MallOnScreen : public ItemUseOnScreen {
 protected:
  void SetUp() override {
    ItemUseOnScreen::SetUp();
    if (HasFatalFailure()) return;
    CDlgEquip::Instance()->Show(false, false);
    CDlgItem::Instance()->Show(false, false);
    folder_.write("item_mall.xml", MallScreenLayout());
    folder_.write("orange_badge.png", SolidIcon(kBadgeColour));
    std::string icons = IconTable();
    icons.insert(icons.find("</icons>"), "<icon id=\"" + std::to_string(kBadgeIcon) + "\" file=\"" +
                                             kFolder +
                                             "/orange_badge.png\" rect=\"0,0,32,32\"/>\n");
    folder_.write("icon.xml", icons);
    cvdata::CIconRes::instance().Unload();
  }
  void TearDown() override {
    CItemMall::destroy();
    folder_.write("icon.xml", IconTable());
    cvdata::CIconRes::instance().Unload();
    ItemUseOnScreen::TearDown();
  }

  CItemMall& openWithGoods() {
    CItemMall& mall = *CItemMall::Instance();
    const msg::Bytes account = Encoded(msg::MallAccount{1000, 50});
    mall.OnA2CQueryAccount(account.data(), static_cast<uint32_t>(account.size()));
    msg::MallPage page;
    page.lastPage = 0;
    auto good = [](uint32_t id, uint32_t icon, int32_t stock, uint32_t badge, uint32_t item) {
      msg::MallGood g;
      g.mallId = id;
      g.price = 100;
      g.icon = icon;
      g.stock = stock;
      g.badge = badge;
      g.name = "Good";
      g.contained = {{item, 1}};
      return g;
    };
    for (const msg::MallGood& g :
         {good(12, kOldSword - 1000, 3, 1, kOldSword), good(13, kPotion - 1000, -1, 0, kPotion),
          good(14, kRing - 1000, -1, 0, kRing)}) {
      const msg::Bytes record = msg::encodeMallGood(g);
      page.data.insert(page.data.end(), record.begin(), record.end());
    }
    page.dataLength = static_cast<uint32_t>(page.data.size());
    page.recordCount = 3;
    const msg::Bytes bytes = Encoded(page);
    mall.OnA2CQueryMallItem(bytes.data(), static_cast<uint32_t>(bytes.size()));
    connection_.requests.clear();
    return mall;
  }
  static int goodsX(int slot) { return kGoodsLeft + slot % 2 * kCell; }
  static int goodsY(int slot) { return kGoodsTop + slot / 2 * kCell; }
  static int cartX(int line) { return kCartLeft + line % 4 * kCell; }
  static int cartY(int line) { return kCartTop + line / 4 * kCell; }
  // Glyph pixels in the bottom right quarter of a cell over its icon.
  int countInk(int x, int y, const Rgba& icon) {
    return ink(x + kCell / 2, y + kCell / 2, kCell / 2 - 1, kCell / 2 - 1, icon);
  }
};

TEST_F(MallOnScreen, TheThreeGoodsShowTheirIconsStockAndBadge) {
  openWithGoods();
  drawFrame("mall");
  expectPixel(goodsX(0) + 4, goodsY(0) + 4, kCyan, "the sword's icon");
  expectPixel(goodsX(0) + kCell * 3 / 4, goodsY(0) + 4, kBadgeColour, "the sword's badge");
  EXPECT_GT(countInk(goodsX(0), goodsY(0), kCyan), 4) << "the sword's stock \"3\"";
  expectPixel(goodsX(1) + 4, goodsY(1) + 4, kRed, "the potion's icon");
  EXPECT_EQ(countInk(goodsX(1), goodsY(1), kRed), 0) << "no count for an unlimited stock";
  expectPixel(goodsX(1) + kCell * 3 / 4, goodsY(1) + 4, kRed, "no badge on the potion");
  expectPixel(goodsX(2) + 4, goodsY(2) + 4, kGreen, "the third good's icon");
}

TEST_F(MallOnScreen, AClickOnTheSwordFillsCartLineSevenAndTheNeedText) {
  CItemMall& mall = openWithGoods();
  drawFrame("mall");
  const int before = ink(kNeedLeft, kNeedTop, kNeedWidth, kNeedHeight, kWindowNavy);
  ASSERT_NO_FATAL_FAILURE(clickWith(1, goodsX(0) + kCell / 2, goodsY(0) + kCell / 2));
  EXPECT_EQ(mall.store().line(7).quantity, 1);
  drawFrame("mall");
  expectPixel(cartX(7) + 4, cartY(7) + 4, kCyan, "the sword in cart line 7");
  EXPECT_GT(countInk(cartX(7), cartY(7), kCyan), 2) << "the line's quantity 1";
  EXPECT_GT(ink(kNeedLeft, kNeedTop, kNeedWidth, kNeedHeight, kWindowNavy), before + 4)
      << "the need text \"100\"";
}

}  // namespace
}  // namespace inventory_screen
