// The inventory's bridges to the scripts, each against stubs written as
// script text in four forms: good, missing, of the wrong type, raising;
// the count of items at a script level; and the pending confirmation that
// goes whatever the scripts do.
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include <functional>
#include <string>
#include <utility>

#include "client/dialogs/character/equip_dialog.h"
#include "inventory_fixture.h"
#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "support/gui_script_support.h"

namespace client::dialogs::test {
namespace {

// Runs the inventory's calls into the scripts against stubs that note their arguments in the Lua
// table calls, which takeCalls then reads and empties. Most of the work is a table of Bridge rows
// sent through one loop: install the stub, drop old calls and log lines, make the call, compare
// answer, calls and log. The other tests take what a row cannot hold: argument identity, the
// pending box and item counts. The scripts live in global tables shared by the tests, so a stub
// stays until another script replaces it or TearDown clears it.
class InventoryBridgeTest : public InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    orvix::test::GuiScriptState();  // widgets go to the scripts as themselves
    EquipServices services;
    services.userScriptObject = [](lua_State* L) -> luabind::object {
      // Looked up at each call, not captured once, so a test can drop the user midway by running
      // "theUser = nil".
      return luabind::globals(L)["theUser"];
    };
    SetEquipServices(std::move(services));
    runScript("theUser = { name = 'me' }");
  }
  void TearDown() override {
    // These are the globals the base TearDown leaves alone; it clears ItemManager, calls,
    // copyAnswer and Container itself. The Lua state is shared by the process, so a leftover stub
    // would answer in a later test.
    runScript(
        "theUser = nil Ensure = nil FmtExpExtract = nil FmtExpInject = nil ItemStrengthen = nil "
        "Func = nil Sociality = nil");
    // Empty services take the lookup of theUser away again, so it does not outlast this fixture.
    SetEquipServices({});
    InventoryTest::TearDown();
  }

  // A dialog the manager holds, as a confirmation box would be.
  static orvix::engine::CDlgBase* openBox() {
    auto* box = new orvix::engine::CDlgBase();
    // From here the manager holds the box, and the tests get rid of it through the manager or
    // through tryCloseEnsureGUI instead of deleting it.
    orvix::engine::CDlgMgr::instance().registerDialog(box, false);
    return box;
  }
};

// One form of a bridge: the script text run first, the bridge's answer,
// the calls the stubs recorded and a text the log then holds (or null).
struct Form {
  const char* script;
  // One type for every kind of bridge: a bool arrives as 1 or 0, and a bridge without a result is
  // wrapped to give 0.
  int64_t answer;
  // Matched whole against the calls joined by ", ", so "" demands that no stub noted anything.
  const char* calls;
  // Null leaves the log unchecked; it does not demand an empty log.
  const char* logged;
};

struct Bridge {
  const char* name;
  std::function<int64_t(CDlgItem&)> call;
  // Filled by position in the rows below, so the order of these four has to match the order the
  // rows are written in.
  Form good, missing, wrongType, raising;
};

// The place a widget no dialog knows has for the scripts: code x 1000 +
// position, -1 for none.
int64_t scriptPlace(CDlgItem& items) {
  uint8_t code = 0;
  int32_t position = 0;
  // The scripts are asked about this button because the dialogs do not know it as an item place; a
  // false result covers a missing table, a reply that is no table and a raised error alike.
  if (!items.getWidgetLocation(items.findCtrl("item.button.give"), 0, code, position)) return -1;
  // Both outputs are folded into one number for the row's answer: code 30 and position 7 give 30 *
  // 1000 + 7 = 30007.
  return code * 1000 + position;
}

// dialog() builds a fresh table per dialog. Both functions go through self, so they work only when
// called as methods: addItem with slot 9 notes "add 9 true", where true is read from self.shown.
// Called without self, the 9 would land in self and the missing slot would raise.
const char* const kStrengthen =
    "local function dialog() return { shown = true, "
    "isVisible = function(self) table.insert(calls, 'visible') return self.shown end, "
    "addItem = function(self, slot) table.insert(calls, 'add ' .. slot .. ' ' .. "
    "tostring(self.shown)) end } end "
    "ItemStrengthen = { ComposeDlg = dialog(), UpgradeQualityDlg = dialog() }";
// Both methods raise here, so the same text serves the visibility rows and the add rows.
const char* const kStrengthenRaising =
    "local function dialog() return { isVisible = function() error('boom') end, "
    "addItem = function() error('boom') end } end "
    "ItemStrengthen = { ComposeDlg = dialog(), UpgradeQualityDlg = dialog() }";

// The rows also fix how strict each bridge is about the script's reply.
// getLuaFmtExpExtractDlgVisible takes the number 1 as shown, while isComposeDlgVisible and
// isItemCanSigned turn a 1 into 0 because they want a boolean. luaCheckItemUseFunc differs in its
// fallback: without a usable function, or when it raises, it answers 1, so the use is allowed; the
// visibility checks fall back to 0.
std::vector<Bridge> Bridges() {
  // Two rows depend on how arguments are passed. luaCheckItemUseFunc(3, 7) reaches the script with
  // the second number first, hence "7 3 me". testConditionSpouseFavor splits 0x00030064 into its
  // low half, 0x64 = 100, and its high half, 3, hence "me 100 3". The ItemManager rows replace a
  // single field and so need the table the base fixture installed.
  return {
      {"tryCloseEnsureGUI",
       [](CDlgItem& items) {
         // No confirmation is pending in this row, so it shows the script half alone; the box has
         // its own test below.
         items.tryCloseEnsureGUI();
         return 0;
       },
       {"Ensure = { tryCloseEnsureGUI = function() table.insert(calls, 'close') end }", 0, "close",
        nullptr},
       {"Ensure = nil", 0, "", nullptr},
       {"Ensure = { tryCloseEnsureGUI = 'close' }", 0, "", nullptr},
       {"Ensure = { tryCloseEnsureGUI = function() error('boom') end }", 0, "",
        "[LUA]error occurred when call CDlgItem::tryCloseEnsureGUI. bug: "}},
      {"getLuaFmtExpExtractDlgVisible",
       [](CDlgItem& items) { return items.getLuaFmtExpExtractDlgVisible(); },
       {"FmtExpExtract = { getDlgState = function() table.insert(calls, 'state') return 1 end }", 1,
        "state", nullptr},
       {"FmtExpExtract = nil", 0, "", nullptr},
       {"FmtExpExtract = 'shown'", 0, "", nullptr},
       {"FmtExpExtract = { getDlgState = function() error('boom') end }", 0, "",
        "[LUA]error occurred when call CDlgItem::getLuaFmtExpExtractDlgVisible. bug: "}},
      {"getLuaFmtExpInjectDlgVisible",
       [](CDlgItem& items) { return items.getLuaFmtExpInjectDlgVisible(); },
       {"FmtExpInject = { getDlgState = function() table.insert(calls, 'state') return true end }",
        1, "state", nullptr},
       {"FmtExpInject = {}", 0, "", nullptr},
       {"FmtExpInject = { getDlgState = function() table.insert(calls, 'state') return 'yes' "
        "end }",
        0, "state", nullptr},
       {"FmtExpInject = { getDlgState = function() error('boom') end }", 0, "",
        "[LUA]error occurred when call CDlgItem::getLuaFmtExpInjectDlgVisible. bug: "}},
      {"isComposeDlgVisible",
       [](CDlgItem& items) { return items.isComposeDlgVisible(); },
       {kStrengthen, 1, "visible", nullptr},
       {"ItemStrengthen = nil", 0, "", "[CDlgItem::isComposeDlgVisible] - ItemStrengthen"},
       {"ItemStrengthen = { ComposeDlg = { isVisible = function() "
        "table.insert(calls, 'visible') return 1 end } }",
        0, "visible", nullptr},
       {kStrengthenRaising, 0, "",
        "[LUA]error occurred when call [CDlgItem::isComposeDlgVisible] - "
        "ItemStrengthen.ComposeDlg:isVisible. bug: "}},
      {"addItemToComposeDlg",
       [](CDlgItem& items) {
         // The slot comes back in the noted call, "add 9 true".
         items.addItemToComposeDlg(9);
         return 0;
       },
       {kStrengthen, 0, "add 9 true", nullptr},
       {"ItemStrengthen = {}", 0, "",
        "[CDlgItem::addItemToComposeDlg] - ItemStrengthen.ComposeDlg"},
       {"ItemStrengthen = { ComposeDlg = { addItem = 4 } }", 0, "",
        "[CDlgItem::addItemToComposeDlg] - ItemStrengthen.ComposeDlg:addItem"},
       {kStrengthenRaising, 0, "",
        "[LUA]error occurred when call [CDlgItem::addItemToComposeDlg] - "
        "ItemStrengthen.ComposeDlg:addItem. bug: "}},
      {"isUpgradeQualityDlgVisible",
       [](CDlgItem& items) { return items.isUpgradeQualityDlgVisible(); },
       {kStrengthen, 1, "visible", nullptr},
       {"ItemStrengthen = { UpgradeQualityDlg = {} }", 0, "",
        "[CDlgItem::isUpgradeQualityDlgVisible] - ItemStrengthen.UpgradeQualityDlg:isVisible"},
       {"ItemStrengthen = { UpgradeQualityDlg = 'open' }", 0, "",
        "[CDlgItem::isUpgradeQualityDlgVisible] - ItemStrengthen.UpgradeQualityDlg"},
       {kStrengthenRaising, 0, "",
        "[LUA]error occurred when call [CDlgItem::isUpgradeQualityDlgVisible] - "
        "ItemStrengthen.UpgradeQualityDlg:isVisible. bug: "}},
      {"additemToUpgradeQualityDlg",
       [](CDlgItem& items) {
         // A different slot from the compose row, so the noted text is "add 4 true".
         items.additemToUpgradeQualityDlg(4);
         return 0;
       },
       {kStrengthen, 0, "add 4 true", nullptr},
       {"ItemStrengthen = nil", 0, "", "[CDlgItem::additemToUpgradeQualityDlg] - ItemStrengthen"},
       {"ItemStrengthen = 7", 0, "", "[CDlgItem::additemToUpgradeQualityDlg] - ItemStrengthen"},
       {kStrengthenRaising, 0, "",
        "[LUA]error occurred when call [CDlgItem::additemToUpgradeQualityDlg] - "
        "ItemStrengthen.UpgradeQualityDlg:addItem. bug: "}},
      {"luaGetItemCellWidget",
       scriptPlace,
       {"Container = { getItemCellWidget = function(w) table.insert(calls, 'place') "
        "return { _cType = 30, _cPos = 7, _bReturn = true } end }",
        30007, "place", nullptr},
       {"Container = nil", -1, "", "Container"},
       {"Container = { getItemCellWidget = function(w) table.insert(calls, 'place') "
        "return 5 end }",
        -1, "place", nullptr},
       {"Container = { getItemCellWidget = function(w) error('boom') end }", -1, "",
        "[LUA]error occurred when call [CDlgItem::luaGetItemCellWidget] "
        "Container.getItemCellWidget. bug: "}},
      {"luaCheckItemUseFunc",
       [](CDlgItem& items) { return items.luaCheckItemUseFunc(3, 7); },
       {"Func = { checkConditionExe = function(y, x, user) "
        "table.insert(calls, y .. ' ' .. x .. ' ' .. user.name) return 0 end }",
        0, "7 3 me", nullptr},
       {"Func = nil", 1, "", nullptr},
       {"Func = 'checks'", 1, "", nullptr},
       {"Func = { checkConditionExe = function() error('boom') end }", 1, "",
        "[LUA]error occurred when call [CDlgItem::luaCheckItemUseFunc] . bug: "}},
      {"isItemCanSigned",
       [](CDlgItem& items) { return items.isItemCanSigned(12); },
       {"ItemManager.checkItemCanSigned = function(slot) table.insert(calls, 'sign ' .. slot) "
        "return true end",
        1, "sign 12", nullptr},
       {"ItemManager.checkItemCanSigned = nil", 0, "", nullptr},
       {"ItemManager.checkItemCanSigned = function(slot) table.insert(calls, 'sign ' .. slot) "
        "return 1 end",
        0, "sign 12", nullptr},
       {"ItemManager.checkItemCanSigned = function() error('boom') end", 0, "",
        "[LUA]error occurred when call [CDlgItem::isItemCanSigned] "
        "ItemManager.checkItemCanSigned. bug: "}},
      {"checkNeedShowEnsure",
       [](CDlgItem& items) { return items.checkNeedShowEnsure(1001, 5); },
       {"ItemManager.checkNeedShowEnsure = function(id, slot) "
        "table.insert(calls, 'ensure ' .. id .. ' ' .. slot) return true end",
        1, "ensure 1001 5", nullptr},
       {"ItemManager.checkNeedShowEnsure = nil", 0, "", "ItemManager.checkNeedShowEnsure"},
       {"ItemManager.checkNeedShowEnsure = true", 0, "", "ItemManager.checkNeedShowEnsure"},
       {"ItemManager.checkNeedShowEnsure = function() error('boom') end", 0, "",
        "[LUA]error occurred when call CDlgItem::checkNeedShowEnsure. bug: "}},
      {"testConditionSpouseFavor",
       [](CDlgItem& items) { return items.testConditionSpouseFavor(0x00030064, 0x102, 2); },
       {"Sociality = { testConditionSpouseFavor = function(user, favour, partner, kind, show) "
        "table.insert(calls, user.name .. ' ' .. favour .. ' ' .. partner .. ' ' .. kind .. ' ' "
        ".. tostring(show)) return true end }",
        1, "me 100 3 2 true", nullptr},
       {"Sociality = nil", 0, "", "Sociality"},
       {"Sociality = { testConditionSpouseFavor = {} }", 0, "",
        "Sociality.testConditionSpouseFavor"},
       {"Sociality = { testConditionSpouseFavor = function() error('boom') end }", 0, "",
        "[LUA]error occurred when call [CDlgItem::testConditionSpouseFavor] "
        "Sociality.testConditionSpouseFavor. bug: "}},
      {"isLuaContainerVisible",
       [](CDlgItem& items) { return items.isLuaContainerVisible(2); },
       {"Container = { isLuaContainerVisiable = function(n) table.insert(calls, 'shown ' .. n) "
        "return true end }",
        1, "shown 2", nullptr},
       {"Container = nil", 0, "", "Container"},
       {"Container = { isLuaContainerVisiable = 1 }", 0, "", nullptr},
       {"Container = { isLuaContainerVisiable = function() error('boom') end }", 0, "",
        "[LUA]error occurred when call [CDlgItem::isLuaContainerVisible] "
        "Container.isLuaContainerVisiable. bug: "}},
  };
}

// One inventory serves all rows, so a form that raised must leave it usable for the next one. Each
// form's script overwrites what the form before it installed.
TEST_F(InventoryBridgeTest, EachBridgeInItsFourForms) {
  CDlgItem& items = inventory();
  for (const Bridge& bridge : Bridges()) {
    // The pair type decays the literals to const char*, which gives the four elements one type
    // although the names differ in length.
    for (const auto& [form, c] :
         {std::pair{"good", bridge.good}, std::pair{"missing", bridge.missing},
          std::pair{"wrong type", bridge.wrongType}, std::pair{"raising", bridge.raising}}) {
      SCOPED_TRACE(std::string(bridge.name) + ", " + form);
      // The ASSERT inside runScript leaves that helper only, so a stub that does not compile is
      // reported and the loop goes on with the old stub in place.
      runScript(c.script);
      // Discards what was noted before the bridge runs, so that the comparison below sees this
      // call alone.
      takeCalls();
      // Without this, a line logged by an earlier form could satisfy the check for this one.
      log_.clear();
      EXPECT_EQ(bridge.call(items), c.answer);
      EXPECT_EQ(takeCalls(), c.calls);
      if (c.logged != nullptr) {
        // At least one line, since a bridge may log the text more than once.
        EXPECT_GE(logLines(c.logged), 1) << c.logged;
      }
      // Compared as a string because two const char* would compare addresses. Every raising form
      // must carry the script's own message, "boom", into the log beside the bridge's prefix.
      if (std::string(form) == "raising") {
        EXPECT_GE(logLines("boom"), 1);
      }
    }
  }
}

// The stub notes the user only if it is the very object in theUser, and answers y > x, so the
// result also depends on the order and sign of the numbers.
TEST_F(InventoryBridgeTest, TheNumbersAndTheUserTheBridgesPassOn) {
  CDlgItem& items = inventory();
  runScript(
      "Func = { checkConditionExe = function(y, x, user) "
      "table.insert(calls, y .. ' ' .. x .. ' ' .. tostring(user == theUser and user or nil)) "
      "return y > x end } "
      "Sociality = { testConditionSpouseFavor = function() table.insert(calls, 'favour') "
      "return true end }");
  // The script sees y = 4000000000 and x = 1, and y > x holds. Passed as a signed 32-bit value, y
  // would be -294967296 and both the answer and the noted text would change.
  EXPECT_TRUE(items.luaCheckItemUseFunc(1, 4000000000u)) << "32-bit values stay unsigned";
  EXPECT_EQ(takeCalls(), "4000000000 1 " + orvix::test::GuiScriptValue("theUser"));
  runScript("theUser = nil");
  // Here y = 2 and x = 5, so the script says false. The bridge's fallback is true, which makes
  // this false proof that the script's answer was used.
  EXPECT_FALSE(items.luaCheckItemUseFunc(5, 2));
  EXPECT_EQ(takeCalls(), "2 5 nil") << "without a user the script gets nil";
  // The stub would return true, so the false comes from the bridge, which stops before calling the
  // script; the empty calls below confirm it.
  EXPECT_FALSE(items.testConditionSpouseFavor(1, 1, 1)) << "no user";
  EXPECT_EQ(takeCalls(), "");
}

// Closing has two halves, the script call and the C++ box. The box must go whether the script
// raises or has no Ensure table at all.
TEST_F(InventoryBridgeTest, ThePendingConfirmationGoesEvenWhenTheScriptRaises) {
  orvix::engine::CDlgMgr& dialogs = orvix::engine::CDlgMgr::instance();
  CDlgItem& items = inventory();
  for (const char* script :
       {"Ensure = { tryCloseEnsureGUI = function() error('boom') end }", "Ensure = nil"}) {
    SCOPED_TRACE(script);
    runScript(script);
    orvix::engine::CDlgBase* box = openBox();
    items.setPendingConfirmation(box);
    items.tryCloseEnsureGUI();
    // The box may be destroyed by now, so its address serves as a lookup key and must not be
    // dereferenced.
    EXPECT_FALSE(dialogs.isRegistered(box));
    EXPECT_EQ(items.pendingConfirmation(), nullptr);
  }
  // A box its own button destroyed already is only forgotten.
  orvix::engine::CDlgBase* box = openBox();
  // The inventory is left with a pointer to a destroyed box, so tryCloseEnsureGUI has to ask the
  // manager about it before touching it.
  items.setPendingConfirmation(box);
  dialogs.destroyDialog(box);
  // Taken after the box is gone; an equal count later shows that closing removed no other dialog
  // in its place.
  const size_t left = dialogs.dialogCount();
  items.tryCloseEnsureGUI();
  EXPECT_EQ(items.pendingConfirmation(), nullptr);
  EXPECT_EQ(dialogs.dialogCount(), left);
  items.tryCloseEnsureGUI();  // nothing pending
}

// What a slot adds depends on the item's kind: a stack adds its pieces, a charged item its uses,
// and a sword 1, not its endurance of 50.
TEST_F(InventoryBridgeTest, ItemsCountAtTheScriptsRareOrQualityLevel) {
  CDlgItem& items = inventory();
  *items.GetInvItem(2) = record(kPotion, 2, 7);
  *items.GetInvItem(5) = record(kPotion, 5, 4);
  *items.GetInvItem(6) = record(kCharges, 6, 1);
  // Has to follow the assignment, which overwrites the whole record. The record's count is 1, so
  // the expected 6 can come from the uses alone.
  items.GetInvItem(6)->setNumberOfUses(6);
  *items.GetInvItem(8) = record(kSword, 8, 50);
  // Keyed by slot, with fields left out on purpose: slot 5 has no quality level and reads -1, so
  // asking for quality -1 finds its 4 potions and skips the 7 in slot 2.
  const char* const extras =
      "ItemManager.getItemExtra = function(slot) table.insert(calls, 'extra ' .. slot) "
      "return ({ [2] = { _nRareLevel = 3, _nQualityLevel = 1 }, [5] = { _nRareLevel = 4 }, "
      "[6] = { _nRareLevel = 3 }, [8] = { _nQualityLevel = 1 } })[slot] end";
  const struct {
    const char* name;
    const char* script;
    uint32_t itemId;
    // Mode 1 compares _nRareLevel and mode 0 _nQualityLevel. Any other mode, like the 2 used here,
    // ignores the level and asks no script: 7 + 4 = 11 potions.
    int32_t mode, level;
    uint32_t count;
    // Shows which slots were asked about; slots holding another item are not.
    const char* calls;
  } cases[] = {
      {"a stack of 7 at the rare level", extras, kPotion, 1, 3, 7, "extra 2, extra 5"},
      {"the other stack", extras, kPotion, 1, 4, 4, "extra 2, extra 5"},
      {"uses of a charged item", extras, kCharges, 1, 3, 6, "extra 6"},
      {"the quality level", extras, kSword, 0, 1, 1, "extra 8"},
      {"a field missing reads -1", extras, kPotion, 0, -1, 4, "extra 2, extra 5"},
      {"another mode counts every piece", extras, kPotion, 2, 99, 11, ""},
      {"item id 0", extras, 0, 2, 0, 0, ""},
      {"a level beyond 32 bits held at the range",
       "ItemManager.getItemExtra = function(slot) return { _nRareLevel = 1e300 } end", kPotion, 1,
       2147483647, 11, ""},
      {"no table", "ItemManager.getItemExtra = function(slot) return 3 end", kPotion, 1, 3, 0, ""},
      {"no function", "ItemManager.getItemExtra = nil", kPotion, 1, -1, 11, ""},
      {"raising", "ItemManager.getItemExtra = function() error('boom') end", kPotion, 1, 3, 0, ""},
  };
  // Two fallbacks differ. Without the function each level reads -1, so level -1 matches all 11
  // potions; a reply of 3 instead of a table matches nothing at level 3. A level of 1e300 is held
  // at 2147483647 and matches there.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    runScript(c.script);
    // Clearing in each round means the log check after the loop sees the last case alone, so
    // "raising" has to stay at the end of the table.
    log_.clear();
    EXPECT_EQ(items.getConditionItemCount(c.itemId, c.mode, c.level), c.count);
    EXPECT_EQ(takeCalls(), c.calls);
  }
  EXPECT_GE(logLines("[LUA]error occurred when call [CDlgItem::getConditionItem_RareLevel]. bug: "),
            1);
  // The quality level is read under its own name in the log, so the raising stub is run once more
  // with mode 0.
  runScript("ItemManager.getItemExtra = function() error('boom') end");
  items.getConditionItemCount(kSword, 0, 1);
  EXPECT_GE(
      logLines("[LUA]error occurred when call [CDlgItem::getConditionItem_QualityLevel]. bug: "),
      1);
}

}  // namespace
}  // namespace client::dialogs::test
