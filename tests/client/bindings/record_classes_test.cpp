// The client's item-information, item-set and buff records as the scripts
// see them: their own fields over their game-logic bases, the item set's
// pieces and embed effects by index, and their two registration steps.
#include <gtest/gtest.h>
#include <lua.h>

#include <cstdint>
#include <luabind/luabind.hpp>
#include <string>
#include <utility>
#include <vector>

#include "binding_fixture.h"
#include "client/bindings/binding_steps.h"
#include "client/bindings/item_functions.h"
#include "client/bindings/record_classes.h"
#include "client/data/item_db.h"
#include "zephrin/game_records.h"
#include "zephrin/item_info_script.h"

namespace cvbind::test {
namespace {

// Each test hands a C++ object to the main Lua state under a global name and then reads or calls
// it through script expressions, so the bindings are judged from the script's side. The Lua state
// outlives the single test, which is why classes are registered once per process while the exposed
// globals are cleared after each test. The records stay owned by the test body. The last test
// leaves scripts aside and asks the master binding table whether both steps are taken.
class RecordClassesTest : public BindingTest {
 protected:
  void SetUp() override {
    BindingTest::SetUp();
    // A function-local static runs this once, because binding a class twice in the shared state
    // must be avoided. The nil checks cover another test in the same program having bound the
    // bases already. Bases go in before the client steps, as luabind has to know a base class
    // before a class derived from it.
    static const bool registered = [] {
      lua_State* L = LuaManager::getInstance()->getCurrentState();
      const luabind::object globals = LuaManager::getInstance()->getGlobals();
      if (luabind::type(globals["ItemInfoBase"]) == LUA_TNIL) zephrin::registerItemInfoScript(L);
      if (luabind::type(globals["BuffInfo"]) == LUA_TNIL) zephrin::registerBuffRecords(L);
      regItemSetLua();
      regBuffInfoLua();
      return true;
    }();
    (void)registered;
  }
  void TearDown() override {
    run("set = nil; info = nil; buff = nil");
    BindingTest::TearDown();
  }
  // Lua receives a raw pointer to const and does not own it, so the record must outlive every
  // script use of the name.
  void expose(const char* name, const auto* record) {
    luabind::globals(LuaManager::getInstance()->getCurrentState())[name] = record;
  }
};

TEST_F(RecordClassesTest, ItemSetPiecesAndEffectsByIndex) {
  cvdata::ItemSetClient set;
  set.functionId[0] = 9;
  // Every slot gets its own value, 11 to 15 and "a" to "e", so a wrong index shows up as a wrong
  // answer.
  for (int i = 0; i < 5; ++i) {
    set.items[i] = 11 + i;
    set.embedEffects[i] = std::string(1, static_cast<char>('a' + i));
  }
  expose("set", &set);
  struct Case {
    const char* expression;
    std::string expected;
  };
  // Indexes 4 and 5 sit on both sides of the upper end, and -1 lies below the lower one. Outside
  // the range an item id reads as 0, but an effect name reads as nil.
  const Case cases[] = {
      {"set:getItemID(0)", "11"},
      {"set:getItemID(4)", "15"},
      {"set:getItemID(5)", "0"},
      {"set:getItemID(-1)", "0"},
      {"set:getEmbedEffectName(4)", "e"},
      {"set:getEmbedEffectName(5)", "nil"},
      {"set:getEmbedEffectName(-1)", "nil"},
      // The game-logic base's members.
      {"set:GetItemSetFunc(0)", "9"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(value<std::string>("tostring(" + std::string(c.expression) + ")"), c.expected)
        << c.expression;
}

TEST_F(RecordClassesTest, ItemInformationAndBuffRecordsReadOnly) {
  zephrin::ItemInfoClient info;
  info.nID = 60;
  info.sName = "Herb";
  info.sDesc = "green";
  info.wIcon = 3;
  info.wSoundPick = -2;
  info.wShow = 1;
  expose("info", &info);
  EXPECT_EQ(value<std::string>("info.sName .. info.sDesc .. info.wIcon .. info.wSoundPick .. "
                               "info.wShow .. info.nID"),
            "Herbgreen3-2160");
  cvdata::BuffInfoClient buff{};
  buff._nID = 12;
  buff._nIcon = 400;
  buff._nFx_Init_Pos = 1;
  buff._nFx_Hold_Pos = 2;
  buff._sName = "Haste";
  buff._sDesc = "fast";
  buff._sFx_Init = "fx_a";
  buff._sFx_Hold = "fx_b";
  buff._sSound_Init = "snd";
  expose("buff", &buff);
  // The numbers run together without separators: 12, 400, 1 and 2 become "1240012" before the
  // first text.
  EXPECT_EQ(value<std::string>("buff._nID .. buff._nIcon .. buff._nFx_Init_Pos .. "
                               "buff._nFx_Hold_Pos .. buff._sName .. buff._sDesc .. "
                               "buff._sFx_Init .. buff._sFx_Hold .. buff._sSound_Init"),
            "1240012Hastefastfx_afx_bsnd");
  // Read only, and no constructors: scripts only receive the records.
  EXPECT_FALSE(run("buff._sName = 'x'"));
  EXPECT_FALSE(run("info.sName = 'x'"));
  EXPECT_EQ(buff._sName, "Haste");
  EXPECT_FALSE(run("local r = BuffInfoClient()"));
  EXPECT_FALSE(run("local r = ItemSetClient()"));
}

// The record keeps a signed icon; scripts read its 32 bits as unsigned.
TEST_F(RecordClassesTest, TheBuffIconReadsAsAnUnsignedNumber) {
  // Negative icons come out 2^32 higher: -1 reads as 4294967295 and INT32_MIN as 2147483648. A Lua
  // number is a double and holds these values exactly.
  const struct {
    int32_t icon;
    const char* shown;
  } cases[] = {{0, "0"},
               {4001, "4001"},
               {-1, "4294967295"},
               {INT32_MIN, "2147483648"},
               {INT32_MAX, "2147483647"}};
  cvdata::BuffInfoClient buff;
  expose("buff", &buff);
  for (const auto& c : cases) {
    // The script holds a pointer, so a change made here is seen by the next read without exposing
    // the record again.
    buff._nIcon = c.icon;
    EXPECT_EQ(value<std::string>("tostring(buff._nIcon)"), c.shown) << c.icon;
  }
  EXPECT_FALSE(run("buff._nIcon = 5")) << "read only";
  EXPECT_EQ(buff._nIcon, INT32_MAX);
}

// "CDlgManufacture" hands "show" to the manufacture point; without one it
// does nothing and writes one line however often it is called.
TEST_F(RecordClassesTest, ManufactureShowGoesToItsPoint) {
  ManufactureDialogScript dialog;
  expose("dialog", &dialog);
  // In Lua 201 * 65536 + 4 is 13172740, the same key that the C++ side writes as (201 << 16) | 4.
  EXPECT_TRUE(run("dialog:show(201 * 65536 + 4, 201) dialog:show(7, 101)"));
  EXPECT_EQ(
      count("[ItemScriptPoints]no feature yet: showManufacture answers its neutral result\r\n"),
      1u);
  std::vector<std::pair<int32_t, int32_t>> shown;
  itemScriptPoints().showManufacture = [&shown](int32_t key, int32_t type) {
    shown.emplace_back(key, type);
  };
  EXPECT_TRUE(run("dialog:show(201 * 65536 + 4, 201) dialog:show(-1, 4)"));
  // The hook captures a local vector by reference and sits in a shared object, so it has to go
  // before the test returns.
  itemScriptPoints().showManufacture = nullptr;
  EXPECT_EQ(shown, (std::vector<std::pair<int32_t, int32_t>>{{(201 << 16) | 4, 201}, {-1, 4}}));
  EXPECT_FALSE(run("dialog:show(1)"));
  EXPECT_FALSE(run("local d = CDlgManufacture()"));
  run("dialog = nil");
}

TEST_F(RecordClassesTest, TheRecordsTakeStepsFourteenAndTwentyFour) {
  EXPECT_TRUE(installRecordClasses());
  // Installing a second time still succeeds, while adding directly to a filled step below is
  // refused.
  EXPECT_TRUE(installRecordClasses());
  EXPECT_FALSE(masterBindingTable().empty(14));
  EXPECT_FALSE(masterBindingTable().empty(24));
  EXPECT_FALSE(masterBindingTable().add(14, &regItemSetLua));
  EXPECT_FALSE(masterBindingTable().add(24, &regBuffInfoLua));
}

}  // namespace
}  // namespace cvbind::test
