// The inventory's tooltips (a control's own text, the money and token
// labels, the item cells with the repair price and the comparison), the
// price line of other dialogs, and the action bar's drag description.
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include <string>
#include <utility>
#include <vector>

#include "client/data/item_texts.h"
#include "client/data/string_res.h"
#include "client/dialogs/character/equip_dialog.h"
#include "inventory_fixture.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_prompt.h"

namespace client::dialogs::test {
namespace {

using orvix::engine::SuPrompt;

// The expected text is made by the same formatter the dialog's strings come from, so the tests
// check which amount is shown and not how its digits are written.
std::string money(int32_t amount) {
  std::string out;
  cvdata::StringRes::instance().getMoneyString(amount, out, 14);
  return out;
}

std::string tokens(int32_t amount) {
  std::string out;
  cvdata::StringRes::instance().getTokenMoneyString(amount, out, 14);
  return out;
}

// The texts of the tooltip's lines (the fixture's texts are ASCII).
std::vector<std::string> linesOf(const SuPrompt& prompt) {
  std::vector<std::string> lines;
  for (const SuPrompt::Line& line : prompt.lines) {
    std::string text;
    for (char16_t unit : line.text) text += static_cast<char>(unit);
    lines.push_back(text);
  }
  return lines;
}

// Compares whole lines. A line that merely contains the text does not count.
bool holds(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines)
    if (line == text) return true;
  return false;
}

class InventoryPromptTest : public InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    writeData("stringres.xml",
              "<root><string id=\"STRING_MAX_MONEY\" str=\"most money %s\"/>"
              "<string id=\"STRING_MAX_DEPOSIT\" str=\"most deposit %s\"/>"
              "<string id=\"STRING_MAX_TOKEN\" str=\"most tokens %s\"/>"
              "<string id=\"PRICE_TO_FIX\" str=\"repair %s\"/>"
              "<string id=\"PRICE_INFO_TOKEN\" str=\"[tokens]\"/>"
              "<string id=\"PRICE_INFO_GOLD\" str=\"[gold]\"/></root>");
    // The strings can be loaded only after the file above is written, and the same holds for the
    // colours below.
    cvdata::StringRes::instance().load();
    // Colours whose red is small: the markup keeps six digits.
    writeData("itemInfoColor.xml",
              "<root><itemInfoColor id=\"21\" color=\"0x00A0B0FF\"/>"
              "<itemInfoColor id=\"25\" color=\"0x0000FFFF\"/></root>");
    cvdata::ItemDBClient::instance().loadItemInfoColor();
    // The user that scripts receive is the global table theUser, read anew at each call. Its money
    // of 5000 and deposit of 90000 are what the money label shows.
    EquipServices services;
    services.userScriptObject = [](lua_State* L) -> luabind::object {
      return luabind::globals(L)["theUser"];
    };
    SetEquipServices(std::move(services));
    // Notes the item id and slot of each comparison and adds the line "worn", whose position in
    // the tooltip can then be checked.
    cvdata::GetItemTextWorld().addEquipComparePrompt = [this](uint32_t id, int32_t slot,
                                                              cvdata::IPromptLines& lines) {
      compared.push_back(std::to_string(id) + " " + std::to_string(slot));
      lines.AddLine("%s", "worn");
    };
    // Ten times the endurance, so a sword with 40 left costs 400 to repair.
    Neighbours().npcShop.fixPrice = [](const zephrin::Item& item) {
      return item.wCountOrEndure * 10u;
    };
    runScript(
        "theUser = { money = 5000, deposit = 90000 } "
        "ItemManager.setItemExtraEnchantPrompt = function(slot) "
        "table.insert(calls, 'enchant ' .. slot) end");
  }
  void TearDown() override {
    runScript(
        "Max_Money_Onbody = nil ClassExt = nil theUser = nil userTable = nil userTokens = nil");
    // The function captures the fixture, so it must be gone before the fixture is.
    cvdata::GetItemTextWorld().addEquipComparePrompt = nullptr;
    SetEquipServices({});
    CDlgEquip::destroy();
    cvdata::StringRes::instance().clearStrings();
    InventoryTest::TearDown();
  }

  // A user whose actor table answers the tokens of "userTokens".
  void addUser() {
    auto* user = new cvgame::world::test::NotedUser(recorder_, "user", cvgame::world::bxMPID{1, 1});
    game_->setUser(user);
    // The token count is looked up in the global userTokens at the time of the call, so a test can
    // change the balance without building a new user.
    runScript(
        "userTable = { funcGetClassExtValue = function(self, key) "
        "if key == 'TOKEN' then return userTokens end return 0 end }");
    // Copies the table from the script globals, so the script above has to run first.
    user->_objActor = LuaManager::getInstance()->getGlobals()["userTable"];
  }
  // The two balances live in different places: tokens are answered by the script table, gold is
  // read from the user record.
  void setBalance(int32_t tokenCount, int32_t gold) {
    runScript("userTokens = " + std::to_string(tokenCount));
    game_->userRecord()->dwGold = gold;
  }

  // The tooltip of the control, with the hovered cell given.
  std::pair<bool, std::vector<std::string>> prompt(CDlgItem& items, orvix::engine::Widget* control,
                                                   int32_t cell = 0) {
    SuPrompt content;
    // OnPrompt receives the control but not the cell, so the hovered cell must be set beforehand.
    items.setPromptTarget(control, cell, 0);
    const bool built = items.OnPrompt(control, &content);
    return {built, linesOf(content)};
  }

  std::vector<std::string> compared;
};

// The token label normally has a text of its own making. Once a prompt is set on the control, that
// prompt is the whole tooltip. Without a control or without a place for the content the answer is
// false.
TEST_F(InventoryPromptTest, AControlsOwnTextComesFirstAndAnUnknownControlHasNone) {
  CDlgItem& items = inventory();
  orvix::engine::Widget* label = items.findCtrl("item.statictext.token");
  label->setPrompt("own text");
  EXPECT_EQ(prompt(items, label), (std::pair<bool, std::vector<std::string>>{true, {"own text"}}));
  EXPECT_EQ(prompt(items, items.findCtrl("item.button.give")).first, false);
  EXPECT_EQ(prompt(items, nullptr).first, false);
  EXPECT_FALSE(items.OnPrompt(items.getCellGrid(), nullptr));
}

TEST_F(InventoryPromptTest, TheMoneyLabelShowsTheMostMoneyAndDepositTheScriptsAllow) {
  runScript(
      "Max_Money_Onbody = { getMaxMoney = function(u) return u.money end, "
      "getMaxDeposit = function(u) return u.deposit end }");
  CDlgItem& items = inventory();
  EXPECT_EQ(prompt(items, items.findCtrl("item.statictext.money")),
            (std::pair<bool, std::vector<std::string>>{
                true, {"most money " + money(5000), "most deposit " + money(90000)}}));
}

// The limit is read step by step from ClassExt.Config_Player.ENUM.MAX_TOKEN. If a step is missing,
// is no table or raises an error, or the value is no number, 1000000001 is shown and the tooltip
// is still built.
TEST_F(InventoryPromptTest, TheTokenLabelShowsTheScriptsMostTokensOrTheDefault) {
  const struct {
    const char* name;
    const char* script;
    int32_t most;
    const char* logged;
  } cases[] = {
      {"no ClassExt", "ClassExt = nil", 1000000001, nullptr},
      {"given", "ClassExt = { Config_Player = { ENUM = { MAX_TOKEN = 500 } } }", 500, nullptr},
      {"a step no table", "ClassExt = { Config_Player = 5 }", 1000000001, nullptr},
      {"no number", "ClassExt = { Config_Player = { ENUM = { MAX_TOKEN = 'many' } } }", 1000000001,
       nullptr},
      {"raising", "ClassExt = setmetatable({}, { __index = function() error('boom') end })",
       1000000001, "[LUA]error occurred when call CDlgItem::createPromptInfo. bug: "},
  };
  CDlgItem& items = inventory();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    runScript(c.script);
    log_.clear();
    EXPECT_EQ(prompt(items, items.findCtrl("item.statictext.token")),
              (std::pair<bool, std::vector<std::string>>{true, {"most tokens " + tokens(c.most)}}));
    if (c.logged != nullptr) {
      EXPECT_EQ(errorLines(c.logged), 1u);
    }
  }
}

// Page 1 and cell 3 mean slot 30 + 3 = 33. The price needs both the repair mouse operation and a
// tooltip that was built, so repairing over an empty slot shows none.
TEST_F(InventoryPromptTest, ACellShowsItsItemAndTheRepairPriceOnlyWhenTheTooltipWasBuilt) {
  const struct {
    const char* name;
    int32_t mouseOperation;
    bool filled;
    bool built;
    bool priced;
  } cases[] = {
      {"repairing", CDlgItem::kRepairMouseOperation, true, true, true},
      {"repairing an empty slot", CDlgItem::kRepairMouseOperation, false, false, false},
      {"not repairing", 0, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CDlgItem& items = inventory(15);
    items.setPage(1);
    *items.GetInvItem(33) = record(c.filled ? kSword : 0, 33, 40);
    // The record was written directly, so the grid's cell has to be brought up to date before its
    // item is used for the rectangle below.
    items.updateCell(3);
    game_->SetMouseOperation(c.mouseOperation, false);
    takeCalls();
    compared.clear();
    const auto [built, lines] = prompt(items, items.getCellGrid(), 3);
    EXPECT_EQ(built, c.built);
    EXPECT_EQ(takeCalls(), "enchant 33") << "the scripts prepare the slot's enchant lines";
    EXPECT_EQ(holds(lines, "repair " + tokens(400)), c.priced);
    // The comparison is asked for even over an empty slot, with id 0, and its slot argument is -1
    // in both situations.
    EXPECT_EQ(compared, std::vector<std::string>{(c.filled ? "1004" : "0") + std::string(" -1")});
    if (c.filled) {
      EXPECT_EQ(lines.back(), "worn") << "the comparison comes last";
      SuPrompt content;
      // Uses the target left by the prompt call above. The content must carry the screen rectangle
      // of the hovered cell.
      items.OnPrompt(items.getCellGrid(), &content);
      int32_t rect[4] = {};
      items.getCellGrid()->getItemAt(3)->getScreenRect(rect);
      EXPECT_EQ(std::vector<int32_t>(content.rect, content.rect + 4),
                std::vector<int32_t>(rect, rect + 4));
    }
    // The next case starts with a newly made dialog.
    CDlgItem::destroy();
  }
}

// On page 1 cell 3 means slot 33, past the room of 30. Cell -1 would work out as slot 29, which is
// inside the room, so the cell must be checked before the page is added. Slot 3 holds a sword,
// which would show up if the page were ignored.
TEST_F(InventoryPromptTest, ACellOutsideTheRoomOrThePageHasNoTooltip) {
  CDlgItem& items = inventory();  // room 30
  items.setPage(1);
  *items.GetInvItem(3) = record(kSword, 3, 40);
  for (int32_t cell : {3, -1, 30}) {
    SCOPED_TRACE(cell);
    EXPECT_EQ(prompt(items, items.getCellGrid(), cell),
              (std::pair<bool, std::vector<std::string>>{false, {}}));
  }
  // The scripts are not asked to prepare enchant lines for a refused cell.
  EXPECT_EQ(takeCalls(), "");
}

// The colours are the first six digits of the configured values, with leading zeros kept:
// 0x00A0B0FF becomes 00a0b0. Source 1 pays in gold, 2 in tokens and 3 in both together, so 100
// tokens and 40 gold cover 140 but not 150. With source 2 the 400 gold does not help, and -20
// tokens must count as too few rather than wrap to a huge number. Source 0 adds the colours alone.
TEST_F(InventoryPromptTest, ThePriceLineIsShortColouredWhenTheUserCannotPay) {
  const std::string normal = "\\c00a0b0";
  const std::string shortOf = "\\c0000ff";
  const struct {
    uint32_t sources, price;
    int32_t tokenCount, gold;
    std::string line;
  } cases[] = {
      {3, 150, 100, 40, normal + shortOf + "[tokens]" + tokens(150) + normal},
      {3, 140, 100, 40, normal + "[tokens]" + tokens(140) + normal},
      {2, 150, 100, 400, normal + shortOf + "[tokens]" + tokens(150) + normal},
      {2, 150, -20, 400, normal + shortOf + "[tokens]" + tokens(150) + normal},
      {1, 50, 100, 40, normal + shortOf + "[gold]" + money(50) + normal},
      {1, 40, 0, 40, normal + "[gold]" + money(40) + normal},
      {0, 40, 0, 40, normal + normal},
  };
  CDlgItem& items = inventory();
  std::string line = "before";
  // Without a user there is no balance to compare, and the text stays as it was.
  items.appendPriceInfo(line, 150, 3, nullptr, nullptr, 0);
  EXPECT_EQ(line, "before") << "no user";
  addUser();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.sources) + " " + std::to_string(c.price));
    setBalance(c.tokenCount, c.gold);
    line = "price ";
    items.appendPriceInfo(line, c.price, c.sources, nullptr, nullptr, 0);
    EXPECT_EQ(line, "price " + c.line);
  }
  line.clear();
  // The gold is still 40 from the last case, so a price of 50 is short and the second given colour
  // is used. The first one opens and closes the piece.
  items.appendPriceInfo(line, 50, 1, "<n>", "<s>", 0);
  EXPECT_EQ(line, "<n><s>[gold]" + money(50) + "<n>") << "the colours given";
}

// Cell 2 on page 1 is slot 32, and the uid of 132 shows that the record of that slot was read.
TEST_F(InventoryPromptTest, TheActionBarDescribesAnItemDraggedFromTheGrid) {
  CDlgItem& items = inventory(15);
  items.setPage(1);
  *items.GetInvItem(32) = record(kPotion, 32, 5);
  EquipDragSource source;
  ASSERT_TRUE(items.getDragActionInfo(items.getCellGrid(), 2, source));
  EXPECT_EQ(source.sourceKind, CDlgItem::kDragSourceInventory);
  EXPECT_EQ(source.itemId, kPotion);
  EXPECT_EQ(source.uid, 132u);
  EXPECT_EQ(source.index, -1);
  // Cell 258 would become slot 32 if 30 + 258 = 288 were cut to one byte, which would describe the
  // potion by mistake. Cell 20 gives slot 50, past the room.
  const struct {
    const char* name;
    orvix::engine::Widget* widget;
    int32_t cell;
  } refused[] = {
      {"an empty slot", items.getCellGrid(), 3},
      {"cell 255", items.getCellGrid(), 255},
      {"a cell that wraps onto slot 32", items.getCellGrid(), 258},
      {"a slot past the room", items.getCellGrid(), 20},
      {"another widget", items.findCtrl("item.button.give"), 2},
      {"no widget", nullptr, 2},
  };
  for (const auto& r : refused) {
    // A new source for each refusal shows that the output is left untouched when the answer is
    // false.
    EquipDragSource untouched;
    EXPECT_FALSE(items.getDragActionInfo(r.widget, r.cell, untouched)) << r.name;
    EXPECT_EQ(untouched.itemId, 0u) << r.name;
  }
}

}  // namespace
}  // namespace client::dialogs::test
