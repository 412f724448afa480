// Two shop goods entries on a real window under Xvfb, read back through
// the window system (XGetImage): the template entry shows a gold and an
// item price the player can pay, its clone two item prices the player
// cannot pay. The price window (magenta) stands at its own place in the
// first entry and in the money field's place in the second; the amounts
// are drawn in the trade configuration's can-pay (green) and cannot-pay
// (red) colours; the item cells show the icon sheet's colour. A failed
// check keeps the screen's picture.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "client/data/data_files.h"
#include "client/data/goods.h"
#include "client/data/goods_template.h"
#include "client/data/goods_writer.h"
#include "client/data/icon_res.h"
#include "client/data/item_writer.h"
#include "client/data/trade_ui/goods_ui.h"
#include "data_screen_styles.h"
#include "screen_gui_fixture.h"
#include "screen_text_support.h"
#include "support/gui_font_support.h"

namespace goods_screen {

using namespace orvix::engine;
using cvdata::GoodsUI;
using orvix::test::PackedRgb;
using orvix::test::Rgba;

const Rgba kWindowNavy{0, 0, 128, 255};
const Rgba kCellGrey{128, 128, 128, 255};
const Rgba kPricesMagenta{255, 0, 255, 255};
const Rgba kOrange{255, 128, 0, 255};
const Rgba kCyan{0, 255, 255, 255};
const Rgba kWhite{255, 255, 255, 255};

constexpr const char* kFolder = "/goodsscreen";
constexpr uint32_t kSword = 20, kOre = 1234, kGem = 1300;

// The entry's places, inside a 155 x 80 frame.
cvdata::test::GoodsTemplatePlan screenPlan() {
  cvdata::test::GoodsTemplatePlan plan;
  plan.dialog = {0, 0, 320, 240};
  plan.entry = {5, 5, 155, 80};
  plan.cell = {0, 0, 40, 40};
  plan.name = {45, 0, 105, 18};
  plan.condition = {45, 20, 105, 18};
  plan.moneyPlace = {40, 42, 45, 20};
  plan.pricePlace = {88, 42, 66, 34};
  plan.slotSize = 18;
  plan.labelHeight = 16;
  return plan;
}

class GoodsOnScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "goods screen test"; }
  const char* mountFolder() const override { return kFolder; }
  std::vector<uint8_t> styleImage() const override {
    return orvix::test::SolidBlocksImage({kWindowNavy, kCellGrey, kPricesMagenta});
  }
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    const std::string image = std::string(kFolder) + "/blocks.png";
    return {
        {"window",
         {{"default", "partition_nine", image, orvix::test::NineSameParts("4,4,4,4")},
          {"prices", "partition_nine", image, orvix::test::NineSameParts("36,4,4,4")}}},
        {"cell", {{"default", "", image, orvix::test::PlainCellStyle("20,4,4,4", "20,4,4,4")}}}};
  }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(orvix::test::StartScreenText(*device_, 14));
    folder_.write("icons.png", orvix::test::SolidBlocksImage({kOrange, kCyan, kWhite}));
    folder_.write("icon.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<icons>\n"
                  "<icon id=\"3\" file=\"/goodsscreen/icons.png\" rect=\"3,3,6,6\"/>\n"
                  "<icon id=\"4\" file=\"/goodsscreen/icons.png\" rect=\"19,3,6,6\"/>\n"
                  "<icon id=\"5\" file=\"/goodsscreen/icons.png\" rect=\"35,3,6,6\"/>\n"
                  "</icons>\n");
    cvdata::test::TestItem sword, ore, gem;
    sword.id = kSword;
    sword.name = "Sword";
    sword.icon = 3;
    ore.id = kOre;
    ore.name = "Ore";
    ore.icon = 4;
    gem.id = kGem;
    gem.name = "Gem";
    gem.icon = 5;
    folder_.write("item.bin", cvdata::test::itemBin({sword, ore, gem}));
    folder_.write("trade_config.xml",
                  "<root><color_n r=\"255\" g=\"0\" b=\"0\" a=\"255\"/>"
                  "<color_y r=\"0\" g=\"255\" b=\"0\" a=\"255\"/></root>");
    cvdata::SetDataDirectory(std::string(kFolder) + "/");
    device_->SetWindow(&host_->window());
    cvdata::CIconRes::setRenderDevice(device_.get());
    icons_ = std::make_unique<cvdata::CIconRes>();
    cvdata::TradeInventory& inventory = cvdata::GetTradeInventory();
    inventory.checkMoneyEnough = [](int32_t need, bool) { return need <= 1000; };
    inventory.getItemCount = [](uint32_t id) { return id == kOre ? 5 : 0; };
    cvdata::SetTradeUser(&user_);
    dialog_ = std::make_unique<CDlgBase>();
    ASSERT_TRUE(cvdata::test::BuildGoodsTemplate(*dialog_, first_, plan_));
    dialog_->getWindow()->setStyle("default");
    first_._pWindow->setStyle("default");
    first_._pPriceWindow->setStyle("prices");
    first_._pCellItem->setStyle("default");
    first_._pCellItem->setItemSize(32, 32);
    for (cvdata::PriceUI& slot : first_._PriceUI) {
      slot._pCell->setStyle("default");
      slot._pCell->setItemSize(plan_.slotSize, plan_.slotSize);
    }
  }

  void TearDown() override {
    if (HasFailure() && screen_.savePng("goods_screen.png"))
      std::fprintf(stderr, "the screen's picture: %s\n",
                   (std::filesystem::current_path() / "goods_screen.png").c_str());
    cvdata::SetTradeUser(nullptr);
    cvdata::GetTradeInventory() = cvdata::TradeInventory{};
    second_ = GoodsUI{};
    first_ = GoodsUI{};
    dialog_.reset();
    cvdata::ReleaseIconDeviceImages();
    icons_.reset();
    device_->SetWindow(nullptr);
    ScreenGuiTest::TearDown();
    orvix::test::StopGuiTestFont();
  }

  cvdata::ClientGoods goods(std::array<uint8_t, 4> types, std::array<uint32_t, 4> values) {
    cvdata::test::TestGoods record;
    record.id = kSword;
    for (int i = 0; i < 4; ++i) {
      record.priceType[i] = types[i];
      record.priceValue[i] = values[i];
    }
    const std::string bytes = cvdata::test::goodsRecord(record);
    cvdata::ClientGoods entry;
    entry.setGoodsData(reinterpret_cast<const uint8_t*>(bytes.data()));
    entry.setStock(-1);
    return entry;
  }

  // Draws and presents a frame; the pixel at (x, y) of the window as the
  // window system shows it, waited for (bounded) until it is the colour.
  uint32_t shownPixel(int x, int y, uint32_t colour) {
    int64_t value = -1;
    pumpUntil([&]() -> bool {
      value = screen_.pixel(where_.x + x, where_.y + y);
      return value == static_cast<int64_t>(colour);
    });
    return static_cast<uint32_t>(value);
  }
  void present() {
    drawFrame(dialog_->getWindow()->GetObjectName());
    drawFrame(dialog_->getWindow()->GetObjectName());
    device_->Present();
  }
  // The label's text shows in its colour and nowhere in the other: some
  // pixel of the area is near pure green (or red), none near the other.
  // Over the magenta price window a glyph's edge blends into magenta, which
  // is neither.
  void expectTextColour(int x0, int y0, int width, int height, bool green, const char* what) {
    int greens = 0, reds = 0;
    for (int y = y0; y < y0 + height; ++y)
      for (int x = x0; x < x0 + width; ++x) {
        const int64_t p = screen_.pixel(where_.x + x, where_.y + y);
        if (p < 0) continue;
        const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
        greens += g > 200 && r < 90 && b < 90 ? 1 : 0;
        reds += r > 200 && g < 90 && b < 90 ? 1 : 0;
      }
    EXPECT_GT(green ? greens : reds, 0) << what << ": no text in its colour";
    EXPECT_EQ(green ? reds : greens, 0) << what << ": text in the other colour";
  }

  const cvdata::test::GoodsTemplatePlan plan_ = screenPlan();
  cvdata::test::PlainTradeUser user_;
  std::unique_ptr<cvdata::CIconRes> icons_;
  std::unique_ptr<CDlgBase> dialog_;
  GoodsUI first_, second_;
};

TEST_F(GoodsOnScreen, ThePricesSwapPlacesAndShowWhetherThePlayerCanPay) {
  const int32_t next[4] = {plan_.entry[0] + plan_.entry[2], plan_.entry[1], plan_.entry[2],
                           plan_.entry[3]};
  ASSERT_TRUE(second_.createWidget(dialog_.get(), first_, next));
  // Gold 100 and two ores: payable. Nine ores and a gem: not.
  const cvdata::ClientGoods payable = goods({2, 4, 0, 0}, {100, kOre << 16 | 2, 0, 0});
  const cvdata::ClientGoods unpayable = goods({4, 0, 4, 0}, {kOre << 16 | 9, 0, kGem << 16 | 1, 0});
  first_.setGoods(&payable);
  second_.setGoods(&unpayable);
  present();

  const int ax = plan_.entry[0], bx = next[0], y = plan_.entry[1];
  const auto& money = plan_.moneyPlace;
  const auto& prices = plan_.pricePlace;
  const uint32_t magenta = PackedRgb(kPricesMagenta);
  // The third slot is free in both entries: the price window shows there.
  EXPECT_EQ(shownPixel(ax + prices[0] + 60, y + prices[1] + 5, magenta), magenta)
      << "the first entry's price window at its own place";
  EXPECT_NE(screen_.pixel(where_.x + ax + money[0] + 30, where_.y + y + money[1] + 5), magenta)
      << "the first entry's money place";
  EXPECT_EQ(shownPixel(bx + money[0] + 60, y + money[1] + 5, magenta), magenta)
      << "the second entry's price window in the money place";
  EXPECT_NE(screen_.pixel(where_.x + bx + prices[0] + 60, where_.y + y + prices[1] + 5), magenta)
      << "the second entry's own price place";

  // The item cells and the price cells show the icon sheet.
  EXPECT_EQ(shownPixel(ax + 16, y + 16, PackedRgb(kOrange)), PackedRgb(kOrange)) << "first item";
  EXPECT_EQ(shownPixel(bx + 16, y + 16, PackedRgb(kOrange)), PackedRgb(kOrange)) << "second item";
  const int slot = plan_.slotSize / 2;
  EXPECT_EQ(shownPixel(ax + prices[0] + slot, y + prices[1] + slot, PackedRgb(kCyan)),
            PackedRgb(kCyan))
      << "the first entry's ore price";
  EXPECT_EQ(shownPixel(bx + money[0] + 19 + slot, y + money[1] + slot, PackedRgb(kWhite)),
            PackedRgb(kWhite))
      << "the second entry's gem price in its second slot";

  // The amounts under the price icons, in the payable colours.
  const int labelTop = plan_.slotSize;
  expectTextColour(ax + prices[0], y + prices[1] + labelTop, plan_.slotSize, plan_.labelHeight,
                   true, "two ores, payable");
  expectTextColour(bx + money[0], y + money[1] + labelTop, plan_.slotSize, plan_.labelHeight, false,
                   "nine ores, not payable");
  expectTextColour(bx + money[0] + 19, y + money[1] + labelTop, plan_.slotSize, plan_.labelHeight,
                   false, "a gem, not payable");
}

}  // namespace goods_screen
