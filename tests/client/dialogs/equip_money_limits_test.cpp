// The money limits the scripts give, against stubs written as script text
// in four forms: good, missing, of the wrong type, raising.
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>
#include <string>

#include "equip_fixture.h"
#include "script/lua_manager.h"

namespace client::dialogs::test {
namespace {

// The limits are read by calling functions of the global table Max_Money_Onbody with the user's
// script object, which a small Lua table stands in for here.
class EquipMoneyLimitsTest : public EquipTest {
 public:
  void SetUp() override {
    EquipTest::SetUp();
    // These services replace the whole set from EquipTest, so its recording of requests, hints and
    // properties is off in these tests.
    EquipServices services;
    services.userScriptObject = [](lua_State* L) -> luabind::object {
      // The global is looked up at each call, so the functions get the table that theUser holds at
      // that moment.
      return luabind::globals(L)["theUser"];
    };
    SetEquipServices(std::move(services));
    run("theUser = { money = 5000, deposit = 90000 }");
  }
  void TearDown() override {
    run("Max_Money_Onbody = nil theUser = nil");
    EquipTest::TearDown();
  }
  static bool run(const std::string& chunk) {
    return LuaManager::getInstance()->DoString(chunk.c_str());
  }
};

struct LimitCase {
  const char* name;
  const char* script;
  int32_t money;
  int32_t deposit;
  const char* logged;  // a text some line holds, or null
};

// Every form but the good one must give 0 for both limits and log it, without the script error
// reaching the caller.
TEST_F(EquipMoneyLimitsTest, BothLimitsInTheirFourForms) {
  // The wrong type comes in two ways: getMaxMoney is a function that returns a text, and
  // getMaxDeposit is a number that cannot be called.
  const LimitCase cases[] = {
      {"good",
       "Max_Money_Onbody = { getMaxMoney = function(u) return u.money end, "
       "getMaxDeposit = function(u) return u.deposit end }",
       5000, 90000, nullptr},
      {"missing", "Max_Money_Onbody = nil", 0, 0, "GetMaxMoneyOnBody Error!"},
      {"wrong type",
       "Max_Money_Onbody = { getMaxMoney = function() return 'many' end, getMaxDeposit = 3 }", 0, 0,
       "Max_Money_Onbody.getMaxDeposit"},
      {"raising",
       "Max_Money_Onbody = { getMaxMoney = function() error('no money') end, "
       "getMaxDeposit = function() error('no deposit') end }",
       0, 0, "CDlgEquip::luaGetMaxDepositOnBody"},
  };
  CDlgEquip& dialog = equip();
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The lines are counted per row, so those of the row before must be gone.
    log_.clear();
    ASSERT_TRUE(run(c.script));
    EXPECT_EQ(dialog.luaGetMaxMoneyOnBody(), c.money);
    EXPECT_EQ(dialog.luaGetMaxDepositOnBody(), c.deposit);
    if (c.logged != nullptr) {
      EXPECT_GE(logLines(c.logged), 1);
      EXPECT_EQ(logLines("luaGetMaxDepositOnBody Error!"), 1);
    } else {
      EXPECT_EQ(logLines("Error!"), 0);
    }
  }
}

}  // namespace
}  // namespace client::dialogs::test
