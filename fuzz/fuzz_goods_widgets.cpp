// The goods widgets on a headless dialog: a 34-byte goods record from the
// server, its stock, the player (present or not, money, item count,
// discount, reputation rank) and the scripts' rarity answer (a number of
// any value, a string, nil or an error) come from the input. Two clones of
// a template entry show it: one whole, one whose template lacks the money
// field and the price window. Oracle: the money field shows exactly when
// a gold or token price is there and a player is; the price slots shown
// are the first ones, one per other known price, at most four; the money
// field and the price window stand at the two places, swapped exactly when
// there is no money price; a blank entry shows nothing; every tooltip line
// is at most 511 units and the tooltip colour is back to white after the
// price and condition lines; a widget of the other entry gets no tooltip;
// the script stack is as it was; nothing is undefined.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "client/data/goods.h"
#include "client/data/goods_template.h"
#include "client/data/item_texts.h"
#include "client/data/item_writer.h"
#include "client/data/trade_ui/goods_ui.h"
#include "data_folder_fuzz.h"
#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_style.h"
#include "script/lua_manager.h"
#include "support/gui_style_writer.h"

namespace {

using cvdata::ClientGoods;
using cvdata::GoodsUI;

constexpr size_t kInput = 34 + 4 + 1 + 8 + 4 + 4 + 4 + 1 + 8;

void fail(const char* what) {
  std::fprintf(stderr, "goods widget invariant broken: %s\n", what);
  std::abort();
}

uint64_t little(const uint8_t* at, int width) {
  uint64_t value = 0;
  for (int i = 0; i < width; ++i) value |= uint64_t{at[i]} << (8 * i);
  return value;
}

struct Player {
  int64_t money = 0;
  int32_t items = 0;
};

Player& player() {
  static Player current;
  return current;
}

constexpr const char* kScripts = R"lua(
RARE = 0
ItemManager = { getItemRareForMake = function(id)
  if RARE == 'error' then error('rare') end
  return RARE
end }
lua_buffer = {
  checkStackByID = function(who, id, stacks) return stacks < 3 end,
  getBuffIcon = function(id) return id end,
  getBuffName = function(id) return 'Buff' .. id end,
}
Sociality = {
  getGuildMemberGlory = function() return 100 end,
  getPlayerTeachValue = function() return 100 end,
}
REPUTATION = { getReputationConditionString = function(id, rank) return 'rep ' .. id end }
Peerage = {
  checkPeerage = function(who, v) return v % 2 == 0 end,
  makeConditionString = function(flag, v) if v % 3 == 0 then return nil end return 'peer' end,
}
)lua";

// The trade configuration with a prompt of every kind, some of them
// mismatched to their kind's values.
constexpr const char* kTradeConfig =
    "<root><color_n r=\"255\" g=\"0\" b=\"0\" a=\"255\"/>"
    "<color_y r=\"0\" g=\"255\" b=\"0\" a=\"255\"/>"
    "<price id=\"1\" icon=\"11\" prompt=\"glory %d\"/>"
    "<price id=\"2\" icon=\"12\" prompt=\"gold %s\"/>"
    "<price id=\"3\" prompt=\"buff %s x%d\"/>"
    "<price id=\"4\" prompt=\"%s x%d %n %s\"/>"
    "<price id=\"5\" prompt=\"token %d\"/>"
    "<price id=\"7\" icon=\"17\" prompt=\"battle %s %s %s\"/></root>";

struct Page {
  std::unique_ptr<orvix::engine::CDlgBase> dialog;
  GoodsUI source, whole, partial;
};

Page& setUp() {
  static FuzzDataFolder folder;
  // Kept for the whole run: the widgets stay with the interface's manager.
  static Page& page = *new Page;
  static const bool ready = [] {
    if (!folder.mount("/fuzzgoodsui")) return false;
    cvdata::test::TestItem ore;
    ore.id = 1234;
    ore.name = "Ore";
    ore.icon = 40;
    cvdata::test::TestItem sword;
    sword.id = 20;
    sword.name = "Sword";
    sword.type = 0x200;
    sword.condition[0] = 1;
    sword.conditionValue[0] = 30;
    folder.write("item.bin", cvdata::test::itemBin({ore, sword}));
    folder.write("trade_config.xml", kTradeConfig);
    lua_State* L = LuaManager::getInstance()->getCurrentState();
    if (L == nullptr || luaL_dostring(L, kScripts) != 0) return false;
    orvix::engine::RegisterGUIClasses();
    orvix::engine::GUIStyleMgr::instance().loadGUIStyleText(
        orvix::test::WriteGuiStyleXml(orvix::test::FirstGuiStyleFixture()));
    const int32_t screen[4] = {0, 0, 800, 600};
    orvix::engine::GUIManager::instance().setRect(screen);
    orvix::engine::CDlgMgr::instance().setIconCallout([](int32_t id, int32_t rect[4]) {
      rect[0] = rect[1] = 0;
      rect[2] = rect[3] = 32;
      return id % 5 == 0 ? std::string() : "icon" + std::to_string(id);
    });
    cvdata::TradeInventory& inventory = cvdata::GetTradeInventory();
    inventory.checkMoneyEnough = [](int32_t need, bool) { return player().money >= need; };
    inventory.getItemCount = [](uint32_t) { return player().items; };
    cvdata::GetItemTextWorld().testCondition = [](uint8_t, uint32_t value,
                                                  const zephrin::ItemInfoClient*) {
      return static_cast<int64_t>(value) <= player().items;
    };
    page.dialog = std::make_unique<orvix::engine::CDlgBase>();
    if (!cvdata::test::BuildGoodsTemplate(*page.dialog, page.source)) return false;
    const int32_t second[4] = {190, 10, 180, 60};
    const int32_t third[4] = {10, 70, 180, 60};
    GoodsUI lacking = page.source;
    lacking._pEditLogGold.reset();
    lacking._pPriceWindow.reset();
    return page.whole.createWidget(page.dialog.get(), page.source, second) &&
           page.partial.createWidget(page.dialog.get(), lacking, third);
  }();
  if (!ready) std::abort();
  return page;
}

bool known(uint8_t type) { return type >= 1 && type <= 8; }
bool money(uint8_t type) { return type == 2 || type == 5; }

bool at(const orvix::engine::Widget* widget, const int32_t* place) {
  return widget->getX() == place[0] && widget->getY() == place[1];
}

void checkShown(const GoodsUI& ui, const ClientGoods& goods, bool withUser) {
  bool moneyPrice = false;
  int others = 0;
  for (int i = 0; i < ClientGoods::kPricePlaces; ++i) {
    const uint8_t type = goods.price(i).type;
    if (!known(type)) continue;
    if (money(type))
      moneyPrice = true;
    else
      ++others;
  }
  const bool moneyShown =
      ui._pEditLogGold && ui._pEditLogGold->isShown() && !ui._pEditLogGold->getCaption().empty();
  if (ui._pEditLogGold && moneyShown != (withUser && moneyPrice))
    fail("the money field shows exactly a money price");
  const int expected = withUser ? std::min(others, GoodsUI::kPriceSlots) : 0;
  // Without a price window the slots are not cleared between entries.
  for (int i = 0; ui._pPriceWindow && i < GoodsUI::kPriceSlots; ++i) {
    const cvdata::PriceUI& slot = ui._PriceUI[i];
    if (!slot._pCell || !slot._pLabel) fail("a clone has all its price slots");
    if (slot._pLabel->isShown() != (i < expected)) fail("the first price slots are shown");
    if (slot._pCell->isShown() != (i < expected)) fail("a slot's cell goes with its label");
  }
  if (!withUser && ui._pLabelCover && ui._pLabelCover->isShown()) fail("no cover without a player");
  if (withUser && ui._pEditLogGold && ui._pPriceWindow) {
    const bool swapped = !moneyPrice;
    if (!at(ui._pEditLogGold.get(), swapped ? ui.pricePlace() : ui.moneyPlace()))
      fail("the money field's place");
    if (!at(ui._pPriceWindow.get(), swapped ? ui.moneyPlace() : ui.pricePlace()))
      fail("the price window's place");
  }
}

void checkBlank(const GoodsUI& ui) {
  if (ui._pCellItem && !ui._pCellItem->items().empty()) fail("a blank entry shows no item");
  if (!ui._pLabelItem->getCaption().empty() || !ui._pLabelCondition->getCaption().empty())
    fail("a blank entry has no captions");
  if (ui._pEditLogGold && !ui._pEditLogGold->getCaption().empty())
    fail("a blank entry shows no money");
  if (ui._pLabelCover->isShown()) fail("a blank entry has no cover");
  for (const cvdata::PriceUI& slot : ui._PriceUI)
    if (ui._pPriceWindow && (slot._pCell->isShown() || slot._pLabel->isShown()))
      fail("a blank entry shows no price");
}

void checkPrompt(const orvix::engine::SuPrompt& prompt) {
  for (const orvix::engine::SuPrompt::Line& line : prompt.lines)
    if (line.text.size() > 511) fail("a tooltip line is at most 511 units");
}

void prompts(GoodsUI& ui, const GoodsUI& other) {
  orvix::engine::Widget* widgets[] = {ui._pCellItem.get(),          ui._pEditLogGold.get(),
                                      ui._pLabelItem.get(),         ui._PriceUI[0]._pCell.get(),
                                      ui._PriceUI[1]._pLabel.get(), ui._PriceUI[2]._pCell.get(),
                                      ui._PriceUI[3]._pLabel.get(), nullptr};
  for (orvix::engine::Widget* widget : widgets) {
    orvix::engine::SuPrompt prompt;
    ui.createPrompt(widget, &prompt);
    checkPrompt(prompt);
  }
  orvix::engine::SuPrompt lines;
  ui.createPricePormpt(&lines);
  if (lines.colour != orvix::engine::SuPrompt::kDefaultColour) fail("price lines reset the colour");
  ui.createConditionPrompt(&lines);
  if (lines.colour != orvix::engine::SuPrompt::kDefaultColour)
    fail("the condition line resets the colour");
  checkPrompt(lines);
  orvix::engine::SuPrompt foreign;
  if (ui.createPrompt(other._pCellItem.get(), &foreign) ||
      ui.createPrompt(other._pEditLogGold.get(), &foreign))
    fail("a widget of another entry gets no tooltip");
}

void setRare(lua_State* L, uint8_t kind, const uint8_t* bits) {
  switch (kind % 4) {
    case 0: {
      double value = 0;
      std::memcpy(&value, bits, sizeof value);
      lua_pushnumber(L, value);
      break;
    }
    case 1: lua_pushstring(L, "error"); break;
    case 2: lua_pushnil(L); break;
    default: lua_pushstring(L, "rare"); break;
  }
  lua_setglobal(L, "RARE");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Page& page = setUp();
  if (size < kInput) return 0;
  ClientGoods goods;
  goods.setGoodsData(data);
  const uint8_t* in = data + 34;
  goods.setStock(static_cast<int32_t>(little(in, 4)));
  const uint8_t flags = in[4];
  player().money = static_cast<int64_t>(little(in + 5, 8));
  player().items = static_cast<int32_t>(little(in + 13, 4));
  cvdata::test::PlainTradeUser user;
  const uint32_t discountBits = static_cast<uint32_t>(little(in + 17, 4));
  std::memcpy(&user.discount, &discountBits, sizeof user.discount);
  user.rank = static_cast<int32_t>(little(in + 21, 4));
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  setRare(L, in[25], in + 26);
  const bool withUser = (flags & 1) != 0;
  cvdata::SetTradeUser(withUser ? &user : nullptr);

  const int top = lua_gettop(L);
  for (GoodsUI* ui : {&page.whole, &page.partial}) {
    ui->setGoods(&goods);
    checkShown(*ui, goods, withUser);
  }
  prompts(page.whole, page.partial);
  prompts(page.partial, page.whole);
  if (lua_gettop(L) != top) fail("the script stack is as it was");
  for (GoodsUI* ui : {&page.whole, &page.partial}) {
    ui->setGoods(nullptr);
    checkBlank(*ui);
    orvix::engine::SuPrompt none;
    if (ui->createPrompt(ui->_pCellItem.get(), &none)) fail("a blank entry has no tooltip");
  }
  cvdata::SetTradeUser(nullptr);
  return 0;
}
