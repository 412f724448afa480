// The goods widgets headless on the interface toolkit: a template entry
// built in a dialog, clones of it, the entries shown with their prices and
// conditions, and their tooltips, over the goods fixture.
#include "client/data/trade_ui/goods_ui.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "client/data/item_texts.h"
#include "client/data/su_prompt_lines.h"
#include "goods_fixture.h"
#include "goods_template.h"
#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_style.h"
#include "orvix/kernel/codepage.h"
#include "support/gui_test_fixture.h"
#include "tooltip_fixture.h"

namespace cvdata::test {
namespace goods_widgets {

using orvix::engine::CDlgBase;
using orvix::engine::CDlgMgr;
using orvix::engine::GUI_cell;
using orvix::engine::GUI_cell_data;
using orvix::engine::SuPrompt;
using orvix::engine::Widget;
using Rect = std::array<int32_t, 4>;

// The scripts in SetUp and the expected log messages write this id out as 20, so they must change
// along with it.
constexpr uint32_t kSword = 20;
const GoodsTemplatePlan kPlan;
const Rect kEntry = kPlan.entry;
const Rect kMoneyPlace = kPlan.moneyPlace;
const Rect kPricePlace = kPlan.pricePlace;

Rect rectOf(const Widget* widget) {
  const int32_t* r = widget->getRect();
  return {r[0], r[1], r[2], r[3]};
}

Rect rect4(const int32_t* r) { return {r[0], r[1], r[2], r[3]}; }

// Only the position counts here; the zeros let it be compared with a Rect, as the size may differ
// from that of the place a widget has moved to.
Rect positionOf(const Widget* widget) { return {widget->getX(), widget->getY(), 0, 0}; }

TradeConfigClient::Colour textColour(const Widget* widget) {
  TradeConfigClient::Colour colour{};
  widget->getColor(&colour[0], &colour[1], &colour[2], &colour[3]);
  return colour;
}

std::string moneyText(int32_t amount) {
  std::string out;
  StringRes::instance().getMoneyString(amount, out, 14);
  return out;
}

// Each UTF-16 unit is cut to one char, which holds for ASCII text alone. Lines come out in order
// with their colours, so a comparison checks order, text and colour together.
std::vector<std::pair<uint32_t, std::string>> linesOf(const SuPrompt& prompt) {
  std::vector<std::pair<uint32_t, std::string>> lines;
  for (const SuPrompt::Line& line : prompt.lines) {
    std::string text;
    for (char16_t unit : line.text) text += static_cast<char>(unit);  // the fixture's ASCII
    lines.emplace_back(line.colour, text);
  }
  return lines;
}

// A tooltip colour (0xAARRGGBB) of a trade colour.
uint32_t argbOf(const TradeConfigClient::Colour& colour) {
  // Moves the alpha byte from the low end to the top. The can-pay colour {20, 210, 30, 255} is
  // 0x14D21EFF and becomes 0xFF14D21E.
  const uint32_t rgba = TradeColourRgba(colour);
  return rgba >> 8 | rgba << 24;
}

// Adds the interface toolkit and the item scripts to the goods fixture. A test makes a clone of
// template_ in dialog_, gives it an entry with setGoods, and reads the widgets back. The trade
// user, the item text callbacks and the icon lookup are set outside the fixture, so TearDown has
// to undo each of them.
class GoodsUiTest : public GoodsTest {
 protected:
  void SetUp() override {
    // Comes first, since it makes the data folder and the script tables that the steps below write
    // over and add to.
    GoodsTest::SetUp();
    orvix::test::StartGuiKernel();
    root_ = &orvix::engine::GUIManager::instance();
    const int32_t screen[4] = {0, 0, 800, 600};
    root_->setRect(screen);
    TestItem ore;
    ore.id = 1234;
    ore.name = "Ore";
    ore.icon = 321;
    TestItem sword;
    sword.id = kSword;
    sword.name = "Sword";
    sword.icon = 7;
    sword.type = 0x200;
    sword.condition[0] = 1;
    sword.conditionValue[0] = 30;
    sword.race = 2;
    // Replaces the item table of the base fixture, so the ore has to be in it again for the item
    // prices to find their name and icon.
    write("item.bin", itemBin({ore, sword}));
    write("itemInfoColor.xml", colourTable());
    // The function reads RARE when it is called, so a test can change the rarity by replacing the
    // table alone.
    run("RARE = { [20] = 2 }\n"
        "ItemManager = { getItemRareForMake = function(id) return RARE[id] end }\n"
        "Func = { doExe = function() return '' end }");
    savedLookup_ = CDlgMgr::instance().iconCallout();
    // Names each image after its id, so iconsOf can tell which icon a cell was given without any
    // image files: icon 321 becomes "icon321".
    CDlgMgr::instance().setIconCallout([](int32_t id, int32_t rect[4]) {
      rect[0] = id;
      rect[1] = 0;
      rect[2] = 32;
      rect[3] = 32;
      return "icon" + std::to_string(id);
    });
    // Records the question before answering it, so tested_ holds the failed condition as well.
    // With level_ at 100 the sword's conditions pass unless unmetKind_ names their kind.
    GetItemTextWorld().testCondition = [this](uint8_t kind, uint32_t value,
                                              const zephrin::ItemInfoClient*) {
      tested_.emplace_back(kind, value);
      return kind != unmetKind_ && value <= level_;
    };
    buildTemplate();
    SetTradeUser(&user);
    // Drops what the setup logged, so that tests can compare the whole log with what they expect.
    log_.clear();
  }
  void TearDown() override {
    // The order matters: the user and the callbacks point into this fixture and go first, then the
    // widget handles, then the dialog that made the widgets, and the GUI manager after them. The
    // base fixture comes down last, as it was set up first.
    SetTradeUser(nullptr);
    GetItemTextWorld() = ItemTextWorld{};
    template_ = GoodsUI{};
    dialog_.reset();
    CDlgMgr::instance().setIconCallout(savedLookup_);
    orvix::engine::GUIManager::destroyInstance();
    GoodsTest::TearDown();
  }

  // The shop's template entry, bound as the shop binds its layout, with a
  // look of its own to copy.
  void buildTemplate() {
    dialog_ = std::make_unique<CDlgBase>();
    ASSERT_TRUE(BuildGoodsTemplate(*dialog_, template_));
    // These values give the template a look that a clone does not get just by being made, so the
    // clone test can see that style, sizes and font are copied.
    template_._pWindow->setStyle("default");
    template_._pCellItem->setItemSize(36, 36);
    template_._pCellItem->setRowSpacing(2);
    template_._pLabelItem->setFont("namefont");
    template_._pLabelItem->setCapAlignH(0);
  }

  ClientGoods entry(std::array<uint8_t, 4> types, std::array<uint32_t, 4> values,
                    int32_t stock = -1) {
    TestGoods record;
    record.id = kSword;
    for (int i = 0; i < 4; ++i) {
      record.priceType[i] = types[i];
      record.priceValue[i] = values[i];
    }
    // The stock is no part of the record, so it is set once the record has been loaded. The
    // default of -1 means unlimited.
    ClientGoods made = goods(record);
    made.setStock(stock);
    return made;
  }

  static std::vector<std::string> iconsOf(const GUI_cell* cell) {
    std::vector<std::string> names;
    for (const auto& [slot, item] : cell->items()) names.push_back(item->getImageName());
    return names;
  }

  orvix::engine::GUIManager* root_ = nullptr;
  std::unique_ptr<CDlgBase> dialog_;
  GoodsUI template_;
  CDlgMgr::IconCallout savedLookup_;
  uint32_t level_ = 100;
  // 0 blocks nothing here, as the sword's conditions use kinds 1, 3 and 4.
  uint8_t unmetKind_ = 0;  // a condition kind the player never meets
  // The kind and value of each condition asked for, in the order of the calls.
  std::vector<std::pair<uint8_t, uint32_t>> tested_;
};

TEST_F(GoodsUiTest, ClonesLookAndLayOutLikeTheTemplate) {
  GoodsUI clone;
  // Directly right of the template entry, which starts at 10 and is 180 wide. The inner widgets
  // keep the template's rects all the same, because those count from their parent.
  const Rect place = {190, 10, 180, 60};
  ASSERT_TRUE(clone.createWidget(dialog_.get(), template_, place.data()));
  ASSERT_TRUE(clone._pWindow);
  EXPECT_EQ(clone._pWindow->getParent(), template_._pWindow->getParent());
  EXPECT_EQ(rectOf(clone._pWindow.get()), place);
  EXPECT_EQ(clone._pWindow->getStyle(), template_._pWindow->getStyle());
  // The last price slot stands for the four, since a loop that stopped early would leave it empty.
  const std::vector<std::pair<Widget*, Widget*>> pairs = {
      {clone._pCellItem.get(), template_._pCellItem.get()},
      {clone._pLabelItem.get(), template_._pLabelItem.get()},
      {clone._pLabelCondition.get(), template_._pLabelCondition.get()},
      {clone._pEditLogGold.get(), template_._pEditLogGold.get()},
      {clone._pLabelCover.get(), template_._pLabelCover.get()},
      {clone._pPriceWindow.get(), template_._pPriceWindow.get()},
      {clone._PriceUI[3]._pCell.get(), template_._PriceUI[3]._pCell.get()},
      {clone._PriceUI[3]._pLabel.get(), template_._PriceUI[3]._pLabel.get()},
  };
  for (const auto& [made, source] : pairs) {
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(rectOf(made), rectOf(source)) << source->getTypeName();
    EXPECT_STREQ(made->getTypeName(), source->getTypeName());
    EXPECT_EQ(made->getOwnerDialog(), dialog_.get());
  }
  // The clone's widgets must hang in its own frame and price window. Under the template's they
  // would have the right rects and still show in the wrong entry.
  EXPECT_EQ(clone._pCellItem->getParent(), clone._pWindow.get());
  EXPECT_EQ(clone._PriceUI[0]._pLabel->getParent(), clone._pPriceWindow.get());
  EXPECT_EQ(clone._pCellItem->getItemWidth(), 36);
  EXPECT_EQ(clone._pCellItem->getRowSpacing(), 2);
  EXPECT_EQ(clone._pCellItem->getItemCount(), 1);
  EXPECT_FALSE(clone._pCellItem->getCanDrag());
  EXPECT_EQ(clone._pLabelItem->getFont(), "namefont");
  EXPECT_EQ(clone._pLabelItem->getCapAlignH(), 0);
  EXPECT_FALSE(clone._pLabelCover->isEnabled());
  EXPECT_EQ(clone._pLabelCover->getWindowZ(), 6);
  // createWidget has to note both places itself, as the test never calls the save methods on the
  // clone.
  EXPECT_EQ(rect4(clone.moneyPlace()), kMoneyPlace);
  EXPECT_EQ(rect4(clone.pricePlace()), kPricePlace);
  EXPECT_EQ(clone.goods(), nullptr);
  EXPECT_FALSE(clone._pLabelCover->isShown());
  EXPECT_TRUE(log_.messages().empty());
}

TEST_F(GoodsUiTest, MissingTemplateWidgetsAreLoggedAndSkipped) {
  struct Case {
    std::function<void(GoodsUI&)> remove;
    std::function<bool(const GoodsUI&)> missing;
    const char* message;
  };
  const Case cases[] = {
      {[](GoodsUI& ui) { ui._pCellItem.reset(); }, [](const GoodsUI& ui) { return !ui._pCellItem; },
       "[GoodsUI::createWidget] pSource._pCellItem is NULL\r\n"},
      {[](GoodsUI& ui) { ui._pLabelItem.reset(); },
       [](const GoodsUI& ui) { return !ui._pLabelItem; },
       "[GoodsUI::createWidget] pSource._pLabelItem is NULL\r\n"},
      {[](GoodsUI& ui) { ui._pLabelCondition.reset(); },
       [](const GoodsUI& ui) { return !ui._pLabelCondition; },
       "[GoodsUI::createWidget] pSource._pLabelCondition is NULL\r\n"},
      {[](GoodsUI& ui) { ui._pEditLogGold.reset(); },
       [](const GoodsUI& ui) { return !ui._pEditLogGold; },
       "[GoodsUI::createWidget] pSource._pEditLogGold is NULL\r\n"},
      {[](GoodsUI& ui) { ui._pLabelCover.reset(); },
       [](const GoodsUI& ui) { return !ui._pLabelCover; },
       "[GoodsUI::createWidget] pSource._pLabelCover is NULL\r\n"},
      {[](GoodsUI& ui) { ui._pPriceWindow.reset(); },
       [](const GoodsUI& ui) { return !ui._pPriceWindow; },
       "[GoodsUI::createWidget] pSource._pPriceWindow is NULL\r\n"},
      {[](GoodsUI& ui) { ui._PriceUI[2]._pCell.reset(); },
       [](const GoodsUI& ui) { return !ui._PriceUI[2]._pCell; },
       "[GoodsUI::createWidget] pSource._PriceUI[2]._pCell is NULL\r\n"},
      {[](GoodsUI& ui) { ui._PriceUI[1]._pLabel.reset(); },
       [](const GoodsUI& ui) { return !ui._PriceUI[1]._pLabel; },
       "[GoodsUI::createWidget] pSource._PriceUI[1]._pLabel is NULL\r\n"},
  };
  for (const Case& c : cases) {
    // A copy of the handles, not of the widgets: resetting one here leaves template_ complete for
    // the next case.
    GoodsUI source = template_;
    c.remove(source);
    log_.clear();
    GoodsUI clone;
    ASSERT_TRUE(clone.createWidget(dialog_.get(), source, kEntry.data())) << c.message;
    // One missing widget gives exactly one message and the clone is still made, so a layout that
    // lacks a control costs just that control.
    EXPECT_EQ(log_.messages(), std::vector<std::string>{c.message});
    EXPECT_TRUE(c.missing(clone)) << c.message;
    // The other widgets are there.
    EXPECT_TRUE(clone._pWindow);
    EXPECT_EQ(!clone._pLabelItem, !source._pLabelItem) << c.message;
    EXPECT_EQ(!clone._PriceUI[3]._pCell, false) << c.message;
    // A blank clone without the widget shows an entry all the same.
    const ClientGoods shown = entry({2, 4, 0, 0}, {100, (1234u << 16) | 2, 0, 0}, 3);
    // The money price, the item price and the stock count reach for most of the widgets, so this
    // call shows that setGoods gets by without the missing one.
    clone.setGoods(&shown);
  }
  log_.clear();
  GoodsUI clone;
  // Without a dialog or a frame there is nothing to build in, so the call fails. It must do so
  // before it makes other widgets, which the empty item cell below confirms.
  EXPECT_FALSE(clone.createWidget(nullptr, template_, kEntry.data()));
  GoodsUI frameless = template_;
  frameless._pWindow.reset();
  EXPECT_FALSE(clone.createWidget(dialog_.get(), frameless, kEntry.data()));
  EXPECT_FALSE(clone._pCellItem);
  EXPECT_EQ(log_.messages(),
            (std::vector<std::string>{"[GoodsUI::createWidget] pDlg is NULL!\r\n",
                                      "[GoodsUI::createWidget] pSource._pWindow is NULL\r\n"}));
}

TEST_F(GoodsUiTest, AMoneyPriceAndAnItemPriceTakeTheirPlaces) {
  money = 100;
  ores = 1;  // the item price needs 2
  GoodsUI clone;
  ASSERT_TRUE(clone.createWidget(dialog_.get(), template_, kEntry.data()));
  // The money price goes to the money field and takes no slot, so the item price from the second
  // place of the record lands in slot 0.
  const ClientGoods shown = entry({2, 4, 0, 0}, {100, (1234u << 16) | 2, 0, 0}, 5);
  clone.setGoods(&shown);
  const TradeConfigClient& config = TradeConfigClient::getInstance();
  EXPECT_TRUE(clone._pEditLogGold->isShown());
  EXPECT_EQ(clone._pEditLogGold->getCaption(), moneyText(100));
  EXPECT_EQ(textColour(clone._pEditLogGold.get()), config.getColorY());
  EXPECT_EQ(positionOf(clone._pEditLogGold.get()), (Rect{kMoneyPlace[0], kMoneyPlace[1], 0, 0}));
  EXPECT_EQ(positionOf(clone._pPriceWindow.get()), (Rect{kPricePlace[0], kPricePlace[1], 0, 0}));
  EXPECT_TRUE(clone._pPriceWindow->isShown());
  const PriceUI& slot = clone._PriceUI[0];
  EXPECT_TRUE(slot._pCell->isShown());
  EXPECT_EQ(iconsOf(slot._pCell.get()), std::vector<std::string>{"icon321"});
  EXPECT_EQ(slot._pLabel->getCaption(), "2");
  // The colour is chosen for each price by itself: the money field is in the can-pay colour while
  // this label is not, with 1 ore for a need of 2.
  EXPECT_EQ(textColour(slot._pLabel.get()), config.getColorN());
  for (int i = 1; i < GoodsUI::kPriceSlots; ++i) {
    EXPECT_FALSE(clone._PriceUI[i]._pCell->isShown()) << i;
    EXPECT_FALSE(clone._PriceUI[i]._pLabel->isShown()) << i;
  }
  // The item in its rarity colour (key rare + 1) with the stock as count.
  EXPECT_EQ(clone._pLabelItem->getCaption(), "Sword");
  // The sword has rarity 2, so its name takes the colour under key 3.
  EXPECT_EQ(textColour(clone._pLabelItem.get()), (TradeConfigClient::Colour{0, 0, 3, 255}));
  EXPECT_EQ(iconsOf(clone._pCellItem.get()), std::vector<std::string>{"icon7"});
  const GUI_cell_data* item = clone._pCellItem->getItemAt(0);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->getLabelRB()->isShown());
  EXPECT_EQ(item->getLabelRB()->getCaption(), "5");
  EXPECT_FALSE(clone._pLabelCover->isShown());
}

TEST_F(GoodsUiTest, ItemPricesAloneMoveUpIntoTheMoneyPlace) {
  ores = 100;
  // Makes the buff price unpayable while 100 ores cover the item price, so the two slots must show
  // different colours.
  run("lua_buffer.checkStackByID = function() return false end");
  GoodsUI clone;
  ASSERT_TRUE(clone.createWidget(dialog_.get(), template_, kEntry.data()));
  // A place of type 0 between two prices leaves no gap among the slots.
  const ClientGoods shown = entry({0, 4, 0, 3}, {0, (1234u << 16) | 2, 0, (9u << 16) | 4});
  clone.setGoods(&shown);
  const TradeConfigClient& config = TradeConfigClient::getInstance();
  // Without a money price the two controls change places: the price window goes to the money
  // field's place and the empty field to the window's.
  EXPECT_EQ(positionOf(clone._pPriceWindow.get()), (Rect{kMoneyPlace[0], kMoneyPlace[1], 0, 0}));
  EXPECT_EQ(positionOf(clone._pEditLogGold.get()), (Rect{kPricePlace[0], kPricePlace[1], 0, 0}));
  EXPECT_EQ(clone._pEditLogGold->getCaption(), "");
  EXPECT_EQ(iconsOf(clone._PriceUI[0]._pCell.get()), std::vector<std::string>{"icon321"});
  EXPECT_EQ(textColour(clone._PriceUI[0]._pLabel.get()), config.getColorY());
  // The buff price in the record's last place fills the second slot. Its icon is 9 x 2 = 18 from
  // the script, and its label shows the lower half of the value, 4.
  EXPECT_EQ(iconsOf(clone._PriceUI[1]._pCell.get()), std::vector<std::string>{"icon18"});
  EXPECT_EQ(clone._PriceUI[1]._pLabel->getCaption(), "4");
  EXPECT_EQ(textColour(clone._PriceUI[1]._pLabel.get()), config.getColorN());
  EXPECT_TRUE(clone._PriceUI[1]._pLabel->isShown());
  EXPECT_FALSE(clone._PriceUI[2]._pLabel->isShown());
  // The same entry again later (a page change) shows the same.
  clone.setGoods(&shown);
  // The places must come from the saved rects. Swapping the current positions would put the window
  // back on the second call.
  EXPECT_EQ(positionOf(clone._pPriceWindow.get()), (Rect{kMoneyPlace[0], kMoneyPlace[1], 0, 0}));
  // The icon is replaced, not added to the one from the first call.
  EXPECT_EQ(clone._PriceUI[0]._pCell->items().size(), 1u);
}

TEST_F(GoodsUiTest, StockCountsAndTheBlankEntry) {
  GoodsUI clone;
  ASSERT_TRUE(clone.createWidget(dialog_.get(), template_, kEntry.data()));
  struct Case {
    int32_t stock;
    bool counted;
    const char* count;
  };
  // A negative stock is unlimited and shows no count, while 0 is a real count and is shown, so an
  // entry that is sold out can be told from an unlimited one.
  for (const Case& c : {Case{-1, false, ""}, Case{0, true, "0"}, Case{12, true, "12"}}) {
    const ClientGoods shown = entry({4, 0, 0, 0}, {(1234u << 16) | 1, 0, 0, 0}, c.stock);
    clone.setGoods(&shown);
    const GUI_cell_data* item = clone._pCellItem->getItemAt(0);
    ASSERT_NE(item, nullptr) << c.stock;
    EXPECT_EQ(item->getLabelRB()->isShown(), c.counted) << c.stock;
    if (c.counted) EXPECT_EQ(item->getLabelRB()->getCaption(), c.count);
  }
  // The sword asks for 30 and the test passes values up to level_, so its first condition now
  // fails.
  level_ = 0;  // the sword's level condition is not met: the cover shows
  const ClientGoods shown = entry({4, 0, 0, 0}, {(1234u << 16) | 1, 0, 0, 0});
  clone.setGoods(&shown);
  EXPECT_TRUE(clone._pLabelCover->isShown());
  EXPECT_TRUE(clone._PriceUI[0]._pCell->isShown());
  // A null entry blanks the widgets the last one filled, including the cover that was shown a
  // moment ago.
  clone.setGoods(nullptr);
  EXPECT_EQ(clone.goods(), nullptr);
  EXPECT_TRUE(clone._pCellItem->items().empty());
  EXPECT_EQ(clone._pLabelItem->getCaption(), "");
  EXPECT_EQ(clone._pLabelCondition->getCaption(), "");
  EXPECT_EQ(clone._pEditLogGold->getCaption(), "");
  EXPECT_FALSE(clone._pLabelCover->isShown());
  for (const PriceUI& slot : clone._PriceUI) {
    EXPECT_FALSE(slot._pCell->isShown());
    EXPECT_FALSE(slot._pLabel->isShown());
  }
  // Without a player the item shows, no price and no cover.
  SetTradeUser(nullptr);
  clone.setGoods(&shown);
  EXPECT_EQ(clone._pLabelItem->getCaption(), "Sword");
  EXPECT_FALSE(clone._PriceUI[0]._pCell->isShown());
  // level_ is still 0, so the condition would fail if it were tested. Without a player the cover
  // stays away.
  EXPECT_FALSE(clone._pLabelCover->isShown());
}

// Beside the record's three conditions the cover stands for the sex the
// scripts give the item and for the record's race requirement (the sword
// asks for race 2), each through the inventory's condition test.
TEST_F(GoodsUiTest, TheCoverAlsoTestsTheScriptSexAndTheRaceRequirement) {
  GoodsUI clone;
  ASSERT_TRUE(clone.createWidget(dialog_.get(), template_, kEntry.data()));
  const ClientGoods shown = entry({4, 0, 0, 0}, {(1234u << 16) | 1, 0, 0, 0});
  using Tested = std::vector<std::pair<uint8_t, uint32_t>>;
  struct Case {
    const char* getItemSex;
    uint8_t unmetKind;
    bool covered;
    Tested tested;
  };
  // Each row lists the conditions in the order they are asked: the record's own (1, 30), then the
  // sex as kind 3, then the race as kind 4. The first failure ends the row, so an unmet sex leaves
  // out the race. A sex that is 0, no number, or lost to a script error is not asked about at all.
  const Case cases[] = {
      {"nil", 0, false, {{1, 30}, {4, 2}}},
      {"function() return 0 end", 3, false, {{1, 30}, {4, 2}}},
      {"function() return 1 end", 0, false, {{1, 30}, {3, 1}, {4, 2}}},
      {"function() return 1 end", 3, true, {{1, 30}, {3, 1}}},
      {"function() return 2 end", 4, true, {{1, 30}, {3, 2}, {4, 2}}},
      {"function() return 'male' end", 4, true, {{1, 30}, {4, 2}}},
      {"function() error('no sex') end", 0, false, {{1, 30}, {4, 2}}},
      {"nil", 1, true, {{1, 30}}},
  };
  for (const Case& c : cases) {
    run(std::string("ItemManager.getItemSex = ") + c.getItemSex);
    unmetKind_ = c.unmetKind;
    // Each row compares the full list, so the questions of the row before must not remain in it.
    tested_.clear();
    clone.setGoods(&shown);
    EXPECT_EQ(clone._pLabelCover->isShown(), c.covered) << c.getItemSex << " " << +c.unmetKind;
    EXPECT_EQ(tested_, c.tested) << c.getItemSex << " " << +c.unmetKind;
  }
  // The message comes from the row whose getItemSex raises an error; the entry is shown in spite
  // of it.
  EXPECT_TRUE(loggedPrefix("[LUA]error occurred when call [GoodsUI::setGoods]. bug: "));
}

// The check uses the discounted price, the money field the listed one.
TEST_F(GoodsUiTest, PayableWithTheDiscountShowsInTheCanPayColour) {
  GoodsUI clone;
  ASSERT_TRUE(clone.createWidget(dialog_.get(), template_, kEntry.data()));
  const TradeConfigClient& config = TradeConfigClient::getInstance();
  // 100 less a quarter is 75, so 75 is enough and 74 is not, while the caption reads 100 in both
  // rounds.
  user.discount = 0.25f;
  const ClientGoods shown = entry({2, 0, 0, 0}, {100, 0, 0, 0});
  for (const auto& [had, colour] :
       {std::pair{int64_t{75}, config.getColorY()}, std::pair{int64_t{74}, config.getColorN()}}) {
    money = had;
    clone.setGoods(&shown);
    EXPECT_EQ(clone._pEditLogGold->getCaption(), moneyText(100));
    EXPECT_EQ(textColour(clone._pEditLogGold.get()), colour) << had;
  }
}

TEST_F(GoodsUiTest, ConditionsRarityAndUnknownPrices) {
  GoodsUI clone;
  ASSERT_TRUE(clone.createWidget(dialog_.get(), template_, kEntry.data()));
  const TradeConfigClient& config = TradeConfigClient::getInstance();
  TestGoods record;
  record.id = kSword;
  record.conditionType = 38;
  record.conditionValue = (7u << 16) | 3;
  // No price kind has type 9. The item price behind it still takes slot 0, so a skipped price
  // leaves no gap.
  record.priceType[0] = 9;
  record.priceType[1] = 4;
  record.priceValue[1] = (1234u << 16) | 1;
  const ClientGoods shown = goods(record);
  // The label names the wanted rank 3 in both rounds, and only its colour tells whether the player
  // has reached it.
  for (const auto& [rank, colour] :
       {std::pair{3, config.getColorY()}, std::pair{2, config.getColorN()}}) {
    user.rank = rank;
    clone.setGoods(&shown);
    EXPECT_TRUE(clone._pLabelCondition->isShown());
    EXPECT_EQ(clone._pLabelCondition->getCaption(), "rep7>=3");
    EXPECT_EQ(textColour(clone._pLabelCondition.get()), colour) << rank;
  }
  // The unknown price type is logged; the next price still shows.
  EXPECT_TRUE(logged("[GoodsUI::setGoods] price not found! goods<20> index<0> Type<9>\r\n"));
  EXPECT_EQ(iconsOf(clone._PriceUI[0]._pCell.get()), std::vector<std::string>{"icon321"});

  // A condition kind without a text leaves the label as cleared.
  run("Peerage.makeConditionString = function() return nil end");
  // The entry in shown was built earlier and keeps condition 38; only entries made from record
  // after this have 42.
  record.conditionType = 42;
  const ClientGoods peerage = goods(record);
  clone.setGoods(&peerage);
  // The label held "rep7>=3" before, so an empty caption shows that the old text was cleared and
  // not left standing.
  EXPECT_EQ(clone._pLabelCondition->getCaption(), "");

  // The rarity colour: no number or a script error give key 1.
  struct Case {
    const char* script;
    TradeConfigClient::Colour colour;
    const char* logPrefix;
  };
  // The rows build on each other: the first two change RARE and need the function from SetUp that
  // reads it, while the later ones replace that function. The key is the rarity plus 1, so 6 gives
  // key 7, and 3 gives key 4, which falls back to grey.
  const Case cases[] = {
      {"RARE = { [20] = 6 }", {0, 0, 7, 255}, nullptr},
      {"RARE = { [20] = 'x' }",
       {0, 0, 1, 255},
       "[[GoodsUI::setGoods] call ItemManager.getItemRareForMake]: nObjType(4) is not number!"},
      {"ItemManager.getItemRareForMake = function() error('r') end",
       {0, 0, 1, 255},
       "[LUA]error occurred when call [GoodsUI::setGoods]"},
      // A rarity that is no 32-bit number gives key 1, never an undefined
      // conversion.
      {"ItemManager.getItemRareForMake = function() return 0/0 end", {0, 0, 1, 255}, nullptr},
      {"ItemManager.getItemRareForMake = function() return 1e300 end", {0, 0, 1, 255}, nullptr},
      // Key 4 is missing from the colour table.
      {"ItemManager.getItemRareForMake = function() return 3 end",
       {0xC0, 0xC0, 0xC0, 0xFF},
       nullptr},
  };
  for (const Case& c : cases) {
    run(c.script);
    // Cleared for each row, so an expected message cannot come from an earlier one.
    log_.clear();
    clone.setGoods(&shown);
    EXPECT_EQ(textColour(clone._pLabelItem.get()), c.colour) << c.script;
    if (c.logPrefix != nullptr) EXPECT_TRUE(loggedPrefix(c.logPrefix)) << c.script;
  }
}

TEST_F(GoodsUiTest, Tooltips) {
  write("stringres.xml", dataXml({stringEntry("TRADE_PRICE_FAILED", "cannot pay: %s"),
                                  stringEntry("NAME_NULL", "none")}));
  // Has to follow the write, so that texts kept from the base fixture's string table are not used
  // in place of the new ones.
  StringRes::instance().clearStrings();
  std::vector<uint32_t> compared;
  // The callback refers to the local vector, so it must not be called once the test body has
  // ended; TearDown replaces it with the rest of the item texts.
  GetItemTextWorld().addEquipComparePrompt = [&](uint32_t id, int32_t slot, IPromptLines& lines) {
    compared.push_back(id);
    EXPECT_EQ(slot, -1);
    lines.AddLine("%s", "worn");
  };
  // Enough for the price of 100, but no ore for the item price and a rank below the wanted 3, so
  // one line comes in the can-pay colour and two in the other.
  money = 1000;
  ores = 0;
  user.rank = 0;
  GoodsUI clone;
  ASSERT_TRUE(clone.createWidget(dialog_.get(), template_, kEntry.data()));
  TestGoods record;
  record.id = kSword;
  record.priceType[0] = 2;
  record.priceValue[0] = 100;
  // The second place stays free. The item price in the third is the first one without money and so
  // takes slot 0.
  record.priceType[2] = 4;
  record.priceValue[2] = (1234u << 16) | 2;
  record.priceType[3] = 8;  // no configuration: no line
  record.priceValue[3] = 1;
  record.conditionType = 38;
  record.conditionValue = (7u << 16) | 3;
  const ClientGoods shown = goods(record);
  clone.setGoods(&shown);
  const TradeConfigClient& config = TradeConfigClient::getInstance();
  const uint32_t yes = argbOf(config.getColorY());
  const uint32_t no = argbOf(config.getColorN());

  SuPrompt body;
  {
    SuPromptLines lines(body);
    // Builds the item's own text with the same call a tooltip needs, so the test checks what the
    // goods add to it and does not have to repeat the item's lines.
    ASSERT_TRUE(ItemDBClient::instance().createBuyItemPrompt(
        ItemDBClient::instance().getItemInfo(kSword), &lines, 0, 0, 1));
  }
  std::vector<std::pair<uint32_t, std::string>> expected = linesOf(body);
  // The lines follow in a fixed order: prices, condition, then the comparison with the worn item.
  // Prices carry the plain prompt, without the "cannot pay" text around it.
  expected.insert(expected.end(), {{yes, "gold! " + moneyText(100)},
                                   {no, "item Ore x2"},
                                   {no, "rep7>=3"},
                                   {SuPrompt::kDefaultColour, "worn"}});
  SuPrompt prompt;
  ASSERT_TRUE(clone.createPrompt(clone._pCellItem.get(), &prompt));
  EXPECT_EQ(linesOf(prompt), expected);
  // One call with the sword's id; a second one would put the comparison in the tooltip twice.
  EXPECT_EQ(compared, std::vector<uint32_t>{kSword});
  int32_t anchor[4];
  clone._pCellItem->getItemAt(0)->getScreenRect(anchor);
  // The tooltip stands at the item inside the cell, not at the cell widget, whose rect may be
  // another.
  EXPECT_EQ(rect4(prompt.rect), rect4(anchor));
  EXPECT_EQ(prompt.colour, SuPrompt::kDefaultColour);

  // The price widgets: one line each, the one-unit text.
  struct Case {
    Widget* widget;
    Widget* anchor;
    bool answers;
    const char* text;
  };
  // Kept in a variable because the table below stores the pointer from c_str(), which would dangle
  // with a temporary string.
  const std::string gold = "gold! " + moneyText(100);
  // A price label answers with its slot's cell as the anchor, so pointing at either of the two
  // gives the same tooltip in the same place. The template's money field gets no answer, because
  // it does not belong to this clone.
  const Case cases[] = {
      {clone._pEditLogGold.get(), clone._pEditLogGold.get(), true, gold.c_str()},
      {clone._PriceUI[0]._pLabel.get(), clone._PriceUI[0]._pCell.get(), true, "item Ore x2"},
      {clone._PriceUI[0]._pCell.get(), clone._PriceUI[0]._pCell.get(), true, "item Ore x2"},
      // The honour price has no text; the second slot is not one of this
      // entry's prices.
      {clone._PriceUI[1]._pCell.get(), nullptr, false, nullptr},
      {clone._PriceUI[2]._pCell.get(), nullptr, false, nullptr},
      {clone._pLabelItem.get(), nullptr, false, nullptr},
      {template_._pEditLogGold.get(), nullptr, false, nullptr},
  };
  for (const Case& c : cases) {
    SuPrompt one;
    EXPECT_EQ(clone.createPrompt(c.widget, &one), c.answers) << c.widget->getTypeName();
    if (!c.answers) {
      // A refused request must leave the prompt untouched, so a caller does not show an empty or
      // half-filled tooltip.
      EXPECT_TRUE(one.lines.empty());
      continue;
    }
    EXPECT_EQ(linesOf(one),
              (std::vector<std::pair<uint32_t, std::string>>{{SuPrompt::kDefaultColour, c.text}}));
    int32_t at[4];
    c.anchor->getScreenRect(at);
    EXPECT_EQ(rect4(one.rect), rect4(at));
  }

  // Without a player no price or condition lines; no entry or id 0: none.
  SetTradeUser(nullptr);
  // Shared by the calls that follow, each of which must return false; the lines are looked at
  // after the first two.
  SuPrompt none;
  EXPECT_FALSE(clone.createPricePormpt(&none));
  EXPECT_FALSE(clone.createConditionPrompt(&none));
  EXPECT_TRUE(none.lines.empty());
  record.id = 0;
  const ClientGoods nothing = goods(record);
  // An entry with id 0 counts as no goods, so its cell gives no tooltip although an entry is set.
  clone.setGoods(&nothing);
  EXPECT_FALSE(clone.createPrompt(clone._pCellItem.get(), &none));
  clone.setGoods(nullptr);
  EXPECT_FALSE(clone.createPrompt(clone._pEditLogGold.get(), &none));
}

TEST_F(GoodsUiTest, PriceSlotsWithoutWidgetsSayWhich) {
  // A slot without widgets: each setter must log which one it misses and return, instead of using
  // a null pointer.
  PriceUI empty;
  empty.setIcon(3);
  empty.setPrice("1");
  empty.setLabelColor({1, 2, 3, 4});
  EXPECT_EQ(log_.messages(),
            (std::vector<std::string>{"[PriceUI::setIcon] _pCell is NULL!\r\n",
                                      "[PriceUI::setPrice] _pLabel is NULL!\r\n",
                                      "[PriceUI::setLabelColor] _pLabel is NULL!\r\n"}));
  // Typed assignment takes only a widget of the member's type.
  GoodsUI ui;
  // A cell offered to a label member is not taken and the member stays empty, so a layout with the
  // wrong control ends up like one without it.
  GoodsUI::assign(ui._pLabelItem, template_._pCellItem.get());
  EXPECT_FALSE(ui._pLabelItem);
  GoodsUI::assign(ui._pCellItem, template_._pCellItem.get());
  EXPECT_EQ(ui._pCellItem.get(), template_._pCellItem.get());
  // Each part is cut to its low 8 bits, so 0x178 gives 0x78 and does not spill into the blue byte.
  EXPECT_EQ(TradeColourRgba({0x12, 0x34, 0x56, 0x178}), 0x12345678u);
}

}  // namespace goods_widgets
}  // namespace cvdata::test
