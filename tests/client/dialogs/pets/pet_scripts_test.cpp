// The pet record's script calls with stubs that are good, missing, of the
// wrong type and raising: the class extension's set-up and extension
// data, attributes by group name and their clearing, extension values,
// the experience ceiling, the initial name and quality text, and the
// link record.
#include "client/dialogs/character/pet_scripts.h"

#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include <string>

#include "client/dialogs/script_calls.h"
#include "script/lua_manager.h"
#include "support/capture_appender.h"
#include "support/character_script_bindings.h"
#include "zephrin/game_records.h"
#include "zephrin/lua_enum.h"

namespace client::dialogs::test {
namespace {

// The number registered under the name "EXTRA". Scripts receive this 4 instead of the name, and
// the link record test uses it as its table key.
constexpr int32_t kExtraGroup = 4;

// The tests share one Lua state, so each one starts with fresh function lookups and removes its
// global tables at the end.
class PetScriptsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The static initializer runs the registration once per process. The checks for PetData and
    // MobBaseInfo skip classes that the state already has, so they are not registered twice.
    static const bool registered = [] {
      lua_State* state = orvix::test::RegisterCharacterScriptBindings();
      if (luabind::type(luabind::globals(state)["PetData"]) == LUA_TNIL)
        zephrin::registerPetRecords(state);
      if (luabind::type(luabind::globals(state)["MobBaseInfo"]) == LUA_TNIL)
        zephrin::registerMobRecords(state);
      characters::regPetLua();
      return true;
    }();
    (void)registered;
    L = LuaManager::getInstance()->getCurrentState();
    ASSERT_NE(L, nullptr);
    zephrin::attributeTypeEnum().push("EXTRA", kExtraGroup);
    // Looked-up functions are kept between calls. Without this reset a test could still call a
    // function that an earlier one defined.
    ResetPetScriptFunctions();
    ASSERT_TRUE(RunChunk(L, "calls = {}"));
  }
  void TearDown() override {
    ResetPetScriptFunctions();
    zephrin::attributeTypeEnum().clear();
    // Releases the record's reference to the script table, so that the table is not kept alive by
    // it.
    pet._Actor = luabind::object();
    EXPECT_TRUE(RunChunk(
        L, "calls = nil ClassExt = nil Attribute = nil Pet_Exp_Config = nil PetManage = nil"));
  }
  std::string calls() { return TakeScriptCalls(L); }

  lua_State* L = nullptr;
  ClientPetData pet;
};

// The call succeeds when the whole path of tables exists and initActor returns without an error.
// Otherwise it answers false and logs the first part of the path that is missing or of the wrong
// type, or the error.
TEST_F(PetScriptsTest, TheClassExtensionSetsUpTheRecord) {
  const struct {
    const char* script;
    bool done;
    const char* line;
  } cases[] = {
      {"ClassExt = {ClassExt_C_Pet = {initActor = function(p, s)\n"
       "  table.insert(calls, tostring(p.petData._nMobID) .. ' ' .. tostring(s ~= nil)) end}}",
       true, nullptr},
      {"ClassExt = nil", false, "ClassExt"},
      {"ClassExt = {}", false, "ClassExt_C_Pet"},
      {"ClassExt = {ClassExt_C_Pet = {initActor = 5}}", false, "initActor"},
      {"ClassExt = {ClassExt_C_Pet = {initActor = function() error('boom') end}}", false,
       "[LUA]error occurred when call [CDlgPet::ClientPetData::luaInitData]"},
  };
  pet.petData._nMobID = 1001;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_TRUE(RunChunk(L, c.script));
    orvix::test::CaptureAppender log;
    EXPECT_EQ(PetLuaInitData(pet, nullptr), c.done);
    if (c.line != nullptr) EXPECT_TRUE(log.contains(c.line));
    calls();
  }
  // The cases passed a null source. Here a real one is given, and the recorded "true" shows that
  // the script receives it as a value other than nil.
  ASSERT_TRUE(RunChunk(L, cases[0].script));
  const ClientPetData source;
  EXPECT_TRUE(PetLuaInitData(pet, &source));
  EXPECT_EQ(calls(), "1001 true");
}

// Tries a good actor, one that raises, one without the function and no actor at all. Just the
// first answers true, and the extension table must reach the script with its content, as "accept
// 7" shows.
TEST_F(PetScriptsTest, TheActorTakesItsExtensionData) {
  ASSERT_TRUE(RunChunk(L,
                       "actor = {funcChangeAccept2Data = function(self, t)\n"
                       "  table.insert(calls, 'accept ' .. t.x) end}\n"
                       "bad = {funcChangeAccept2Data = function() error('no') end}\n"
                       "ext = {x = 7}"));
  const luabind::object ext = luabind::globals(L)["ext"];
  pet._Actor = luabind::globals(L)["actor"];
  EXPECT_TRUE(PetAcceptClassExt(pet, ext));
  EXPECT_EQ(calls(), "accept 7");
  orvix::test::CaptureAppender log;
  pet._Actor = luabind::globals(L)["bad"];
  EXPECT_FALSE(PetAcceptClassExt(pet, ext));
  EXPECT_TRUE(log.contains("[CDlgPet::ClientPetData::acceptClassExt]"));
  ASSERT_TRUE(RunChunk(L, "empty = {}"));
  pet._Actor = luabind::globals(L)["empty"];
  EXPECT_FALSE(PetAcceptClassExt(pet, ext));
  EXPECT_TRUE(log.contains("funcChangeAccept2Data"));
  pet._Actor = luabind::object();
  EXPECT_FALSE(PetAcceptClassExt(pet, ext));
  EXPECT_TRUE(RunChunk(L, "actor = nil bad = nil ext = nil empty = nil"));
}

TEST_F(PetScriptsTest, AttributesByGroupName) {
  orvix::test::CaptureAppender log;
  // Runs before the Attribute table exists. The read after it succeeds without a reset, so a
  // failed lookup is not remembered, while a successful one is.
  EXPECT_EQ(PetNumberAttribute(pet, "EXTRA", "_nStr"), 0.0) << "no Attribute table";
  ASSERT_TRUE(
      RunChunk(L,
               "Attribute = {luaGetEntityAttribute = function(p, g, k)\n"
               "  table.insert(calls, 'get ' .. g .. ' ' .. k) return 41.5 end,\n"
               "luaSetEntityAttribute = function(p, g, k, v)\n"
               "  table.insert(calls, 'set ' .. g .. ' ' .. k .. ' ' .. tostring(v)) end}"));
  EXPECT_EQ(PetNumberAttribute(pet, "EXTRA", "_nStr"), 41.5);
  // Clearing is a set call with nil as the value, which is why the recorded line ends in "nil".
  PetClearAttribute(pet, "EXTRA", "_nAgi");
  EXPECT_EQ(calls(), "get 4 _nStr, set 4 _nAgi nil");
  // An unknown group name is logged and read as 0 without asking the script.
  EXPECT_EQ(PetNumberAttribute(pet, "NOPE", "_nStr"), 0.0);
  EXPECT_TRUE(log.contains("sAtrTypeName=NOPE is not index of"));
  PetClearAttribute(pet, "NOPE", "_nStr");
  EXPECT_TRUE(log.contains("[Entity::setAttributeNilByName]:sAtrTypeName=NOPE"));
  // Looked up once: a later replacement is not seen until a reset.
  ASSERT_TRUE(RunChunk(L, "Attribute = {luaGetEntityAttribute = function() error('x') end}"));
  EXPECT_EQ(PetNumberAttribute(pet, "EXTRA", "_nStr"), 41.5);
  ResetPetScriptFunctions();
  EXPECT_EQ(PetNumberAttribute(pet, "EXTRA", "_nStr"), 0.0);
  EXPECT_TRUE(log.contains("[LUA]error occurred when call getNumberAttributeByName"));
  // A result that is not a number also reads as 0.
  ASSERT_TRUE(RunChunk(L, "Attribute = {luaGetEntityAttribute = function() return 'text' end}"));
  ResetPetScriptFunctions();
  EXPECT_EQ(PetNumberAttribute(pet, "EXTRA", "_nStr"), 0.0);
}

// A key for which the script returns nothing reads as 0, and so does a record without an actor.
TEST_F(PetScriptsTest, ExtensionValuesReadZeroWhenMissing) {
  ASSERT_TRUE(RunChunk(L,
                       "actor = {funcGetClassExtValue = function(self, k)\n"
                       "  if k == 'TITLE' then return 3 end end}"));
  pet._Actor = luabind::globals(L)["actor"];
  EXPECT_EQ(PetClassExtValue(pet, "TITLE"), 3);
  EXPECT_EQ(PetClassExtValue(pet, "QUA"), 0);
  pet._Actor = luabind::object();
  EXPECT_EQ(PetClassExtValue(pet, "TITLE"), 0);
  EXPECT_TRUE(RunChunk(L, "actor = nil"));
}

// Level and monster id reach the script in this order: 12 * 100 + 7 = 1207. A missing table, a
// wrong type, a text result or an error all give a ceiling of 0.
TEST_F(PetScriptsTest, TheExperienceCeiling) {
  const struct {
    const char* script;
    int64_t ceiling;
  } cases[] = {
      {"Pet_Exp_Config = {getExpValue = function(l, m) return l * 100 + m end}", 1207},
      {"Pet_Exp_Config = nil", 0},
      {"Pet_Exp_Config = {getExpValue = 'x'}", 0},
      {"Pet_Exp_Config = {getExpValue = function() return 'x' end}", 0},
      {"Pet_Exp_Config = {getExpValue = function() error('x') end}", 0},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(RunChunk(L, c.script));
    EXPECT_EQ(PetExpCeiling(12, 7), c.ceiling) << c.script;
  }
}

TEST_F(PetScriptsTest, TheInitialNameAndTheQualityText) {
  pet.petData._nMobID = 0;  // no monster record: an empty monster name
  ASSERT_TRUE(RunChunk(L,
                       "PetManage = {getInitPetName = function(mob, title)\n"
                       "  return string.rep('n', 40) end,\n"
                       "getQualityStringByID = function(q) return 'quality ' .. q end}"));
  // The script returns forty characters and the name is cut to thirty.
  EXPECT_EQ(PetInitName(pet), std::string(30, 'n'));
  EXPECT_EQ(PetQualityText(3), "quality 3");
  // An empty name from the script is taken as it is, and an error in the quality text gives an
  // empty text and a log line.
  ASSERT_TRUE(RunChunk(L,
                       "PetManage = {getInitPetName = function() return '' end,\n"
                       "getQualityStringByID = function() error('q') end}"));
  EXPECT_EQ(PetInitName(pet), "");
  orvix::test::CaptureAppender log;
  EXPECT_EQ(PetQualityText(3), "");
  EXPECT_TRUE(log.contains("[CDlgPet::getQualityStringValue]PetManage.getQualityStringByID"));
  ASSERT_TRUE(RunChunk(L, "PetManage = nil"));
  EXPECT_EQ(PetInitName(pet), "");
  EXPECT_EQ(PetQualityText(3), "");
}

// The attributes come from the actor's table for group 4, while ids, health, mana and rates come
// from the stored record. An attribute missing from the table, here vitality and intelligence,
// becomes 0.
TEST_F(PetScriptsTest, TheLinkRecordCarriesTheEffectiveValues) {
  ASSERT_TRUE(
      RunChunk(L,
               "actor = { _tAttribute = { v = {[4] = {_nStr = 70000, _nSta = 12.9, _nAgi = 3}},\n"
               "  get = function(self, g, k) return self.v[g] and self.v[g][k] end } }"));
  pet._Actor = luabind::globals(L)["actor"];
  pet.petData._nMobID = 1001;
  pet.petData._nHP = 50;
  pet.petData._nMP = 9;
  pet.petData._wStrRate = 1;
  pet.petData._wVitRate = 2;
  pet.petData._wAgiRate = 3;
  pet.petData._wIntRate = 4;
  pet.petData._wStaRate = 5;
  const PetLinkRecord link = MakePetLink(pet);
  EXPECT_EQ(link.mobId, 1001u);
  EXPECT_EQ(link.hp, 50u);
  EXPECT_EQ(link.mp, 9u);
  // The field keeps the low 16 bits, so 70000 becomes 70000 - 65536 = 4464. Fractions are dropped,
  // so 12.9 below gives 12.
  EXPECT_EQ(uint32_t{link.str}, 70000u & 0xFFFFu);
  EXPECT_EQ(uint32_t{link.vit}, 0u);
  EXPECT_EQ(uint32_t{link.sta}, 12u);
  EXPECT_EQ(uint32_t{link.agi}, 3u);
  EXPECT_EQ(uint32_t{link.intel}, 0u);
  // The five rates have different values, so two swapped fields would fail. The list is in the
  // order strength, vitality, stamina, agility, intelligence, unlike the assignments above, hence
  // 1, 2, 5, 3, 4.
  EXPECT_EQ(
      (std::vector<uint32_t>{link.strRate, link.vitRate, link.staRate, link.agiRate, link.intRate}),
      (std::vector<uint32_t>{1, 2, 5, 3, 4}));
  EXPECT_TRUE(RunChunk(L, "actor = nil"));
}

}  // namespace
}  // namespace client::dialogs::test
