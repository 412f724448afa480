// The sample's client script (data/client-sample/script/entry.lua with the
// files its DoFile lines run) in the manager's main state, then the copy of
// the script configuration values: the program finds every value and
// function it reads without an Error line, the values the sample's own
// scripts set stay as they are, every other one stays the program's
// default, and the outline factories the material variants ask for are
// there.
#include <lua.h>

#include <fstream>
#include <iterator>
#include <luabind/luabind.hpp>
#include <set>
#include <string>
#include <vector>

#include "scripts_fixture.h"
#include "support/sample_entry_script.h"
#include "zephrin/item_ex.h"
#include "zephrin/lua_msg_buffer.h"
#include "zephrin/lua_table_codec.h"

namespace cvscripts::test {
namespace {

using client::scripts::kCachedFunctionCount;
using client::scripts::kCachedFunctionNames;
using client::scripts::loadLuaConstValue;
using client::scripts::ScriptConfigValues;
using client::scripts::scriptConfigValues;

constexpr const char kTablesLine[] = "DoFile(\"/script/client/sample_tables.lua\")";

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The sample's scripts lie below its templates' script folder by the
// names the client runs them under.
std::string sampleScript(const std::string& path) {
  const std::string prefix = "/script/client/";
  if (path.rfind(prefix, 0) != 0) return std::string();
  return readText(std::string(ORVIX_SAMPLE_SCRIPTS) + "/" + path.substr(prefix.size()));
}

// The entry script with the files it runs; without the line that runs the
// tables' file when asked.
std::string entryScript(bool withTables) {
  std::string entry = sampleScript("/script/client/entry.lua");
  if (!withTables) {
    const size_t line = entry.find(kTablesLine);
    if (line != std::string::npos) entry.erase(line, sizeof kTablesLine - 1);
  }
  return orvix::test::WithFilesItRuns(entry, sampleScript);
}

class SampleScriptTables : public ScriptsTest {
 protected:
  void SetUp() override {
    ScriptsTest::SetUp();
    before_ = globalNames();
  }
  // Every global the sample's scripts made goes again.
  void TearDown() override {
    for (const std::string& name : globalNames())
      if (before_.count(name) == 0) {
        lua_pushnil(L);
        lua_setglobal(L, name.c_str());
      }
    ScriptsTest::TearDown();
  }

  std::set<std::string> globalNames() const {
    std::set<std::string> names;
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
      if (lua_type(L, -2) == LUA_TSTRING) names.insert(lua_tostring(L, -2));
      lua_pop(L, 1);
    }
    return names;
  }

  // Runs the entry script, with stand-ins of the ability bindings its top
  // level calls and of the character type constants its rules name, and
  // then the copy; the copied values' text.
  std::string runAndCopy(bool withTables) {
    EXPECT_TRUE(
        run("function setAbilityLuaType() end\n"
            "function setAbilityCache() end\n"
            "function renewActionObj() end\n"
            "CHARTYPE_PLAYER = 0 CHARTYPE_NPC = 3\n"));
    const std::string entry = entryScript(withTables);
    EXPECT_NE(entry.find("Global_Config"), std::string::npos) << "no entry script";
    EXPECT_TRUE(run(entry));
    loadLuaConstValue();
    ScriptConfigValues copied = scriptConfigValues();
    // The two formulas are compared on their own.
    copied.formulaForEquipLook = luabind::object();
    copied.formulaForProfessionColor = luabind::object();
    return describe(copied);
  }

  std::set<std::string> before_;
};

TEST_F(SampleScriptTables, TheProgramFindsEveryValueAndFunctionItReadsWithoutAnErrorLine) {
  ASSERT_NE(entryScript(true).find("OutlineAlphaTestOpacity"), std::string::npos)
      << "the entry script does not run the tables' file";
  runAndCopy(true);
  EXPECT_EQ(log_.errorMessages(), std::vector<std::string>{});
  for (int i = 0; i < kCachedFunctionCount; ++i)
    EXPECT_TRUE(client::scripts::isCachedFunctionDefined(i)) << kCachedFunctionNames[i];
  // The functions with an answer of their own: the equipment's look is the
  // one asked for, a new item extra an empty table; every other answers
  // nothing.
  const ScriptConfigValues& values = scriptConfigValues();
  ASSERT_EQ(luabind::type(values.formulaForEquipLook), LUA_TFUNCTION);
  const int look = luabind::call_function<int>(values.formulaForEquipLook, 17, 2, 0);
  EXPECT_EQ(look, 17);
  EXPECT_EQ(luabind::type(values.formulaForProfessionColor), LUA_TFUNCTION);
  const luabind::object extra = luabind::call_function<luabind::object>(
      client::scripts::cachedFunction("ItemManager.getItemExtraNewObj"));
  ASSERT_EQ(luabind::type(extra), LUA_TTABLE);
  EXPECT_FALSE(luabind::iterator(extra) != luabind::iterator()) << "the new item extra is empty";
  const luabind::object nothing = luabind::call_function<luabind::object>(
      client::scripts::cachedFunction("SKILLEFFECT.getSkillCDID"), 1, 1);
  EXPECT_EQ(luabind::type(nothing), LUA_TNIL);
  // No battle music.
  EXPECT_EQ(hookCalls(), (std::vector<std::string>{"swim values", "magic values"}));
  // The material variants' outline factories.
  for (const char* factory :
       {"createSkin2_OutlineOpacity", "createSkin2_OutlineCharacterGPU",
        "createSkin2_OutlineAlphaTestOpacity", "createSkin2_OutlineAlphaTestCharacterGPU"}) {
    lua_getglobal(L, factory);
    EXPECT_EQ(lua_type(L, -1), LUA_TFUNCTION) << factory;
    lua_pop(L, 1);
  }
}

// The values with the tables' file are those without it: the sample's own
// and, for every name the sample leaves unset, the program's default.
TEST_F(SampleScriptTables, TheFilledValuesAreTheDefaultsAndTheSamplesOwnStay) {
  ASSERT_NE(entryScript(true), entryScript(false)) << "the entry script runs no tables' file";
  const std::string without = runAndCopy(false);
  EXPECT_GT(log_.errorMessages().size(), 0u) << "without the tables' file names are missing";
  // A fresh state for the run with the tables' file.
  TearDown();
  SetUp();
  EXPECT_EQ(runAndCopy(true), without);
  // The sample's own value, which differs from the default, stayed.
  EXPECT_FLOAT_EQ(scriptConfigValues().sightAlphaLength, 1.0f);
  EXPECT_FLOAT_EQ(ScriptConfigValues{}.sightAlphaLength, 1.5f);
}

// The mall's recharge page through the program's kept copy of the
// sample's function, called as the mall calls it with the key and the
// server index: the sample's address with the index; no page for another
// key.
TEST_F(SampleScriptTables, TheKeptGameUrlFunctionAnswersTheRechargePageWithTheIndex) {
  runAndCopy(true);
  EXPECT_EQ(log_.errorMessages(), std::vector<std::string>{});
  const luabind::object& getGameUrl =
      client::scripts::cachedFunction("Global_Config_GameUrl.getGameUrl");
  ASSERT_EQ(luabind::type(getGameUrl), LUA_TFUNCTION);
  struct Case {
    const char* key;
    int index;
    const char* address;  // null: no page
  } cases[] = {{"MALL_RECHARGE_URL", 1, "https://127.0.0.1/recharge?sm=1"},
               {"MALL_RECHARGE_URL", 0, "https://127.0.0.1/recharge?sm=0"},
               {"MALL_RECHARGE_URL", 255, "https://127.0.0.1/recharge?sm=255"},
               {"SHOP_URL", 1, nullptr},
               {"", 1, nullptr}};
  for (const Case& c : cases) {
    const luabind::object answer =
        luabind::call_function<luabind::object>(getGameUrl, c.key, c.index);
    if (c.address == nullptr) {
      EXPECT_EQ(luabind::type(answer), LUA_TNIL) << c.key;
      continue;
    }
    ASSERT_EQ(luabind::type(answer), LUA_TSTRING) << c.key << " " << c.index;
    EXPECT_EQ(luabind::object_cast<std::string>(answer), c.address);
  }
}

// A mailed item's extras as the mail reader makes them from the bytes the
// server sends: the sample's extra of a common item, unbound, keeping the
// decoded list in its order, without an error line.
TEST_F(SampleScriptTables, AMailedItemsExtrasDecodeIntoACommonItemsExtra) {
  runAndCopy(true);
  ASSERT_TRUE(run("mailedList = {7, 'x'}"));
  LuaMsgBuffer bytes(64);
  ASSERT_TRUE(LuaUtil::encodeTable(manager_->getGlobals()["mailedList"], bytes, "mailedList"));
  const luabind::object extra =
      zephrin::buffer2ItemExt(bytes.data(), static_cast<size_t>(bytes.used()));
  EXPECT_EQ(log_.errorMessages(), std::vector<std::string>{});
  ASSERT_TRUE(extra.is_valid()) << "no extra made";
  ASSERT_EQ(luabind::type(extra), LUA_TTABLE);
  EXPECT_EQ(luabind::object_cast<int>(extra["_nBind"]), 0);
  EXPECT_EQ(luabind::object_cast<int>(extra["_nRareLevel"]), 0);
  EXPECT_TRUE(luabind::object_cast<bool>(extra["_bIdentify"]));
  EXPECT_EQ(luabind::object_cast<int>(extra[1]), 7);
  EXPECT_EQ(luabind::object_cast<std::string>(extra[2]), "x");
}

}  // namespace
}  // namespace cvscripts::test
