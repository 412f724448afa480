// The sample's client script (data/script/client/entry.lua) run in a
// plain Lua state, as its top level needs no binding: the tables the role
// creation dialog asks. "PlayerRace.checkRaceClasses" allows exactly the
// classes that newchar.xml lists for each race, by the bits the dialog
// asks with (race r is the bit r, class k of a race the bit 2^(k - 1));
// "Random_Name" answers the three calls the dialog makes. The files the
// script runs with "DoFile" are the tree's own, put in place of their
// lines. The player avatar's script builds a player core's look as a
// player avatar wearing its default parts, and plays the cycles of the
// moves with their footstep counts, and the simple figure wears the hat's
// cap on its head bone, through stand-ins of the engine's objects that
// note every call. The mailbox's and the mall's script side answers the
// recharge page, the mail writer's item checks and the mailed extras.
#include <gtest/gtest.h>
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
#include <tinyxml.h>

#include <cstdint>
#include <map>
#include <string>

#include "sample_tree.h"

namespace orvix::sample {
namespace {

class SampleScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tree_.ok()) << tree_.error();
    L_ = luaL_newstate();
    ASSERT_NE(L_, nullptr);
    luaL_openlibs(L_);
    // The ability functions the program registers before the script runs,
    // here as stand-ins that take nothing.
    ASSERT_EQ(luaL_dostring(L_,
                            "function setAbilityLuaType() end\n"
                            "function setAbilityCache() end\n"
                            "function renewActionObj() end\n"
                            "custom = {}\n"
                            "function RegCustomEventHandler(type, name, fn)\n"
                            "  custom[type] = {name = name, fn = fn}\n"
                            "end\n"
                            "keyHandlers = {}\n"
                            "function RegKeyDownHandler(name, fn) keyHandlers[name] = fn end\n"),
              0);
    // The constants the showcase's rules name.
    ASSERT_EQ(luaL_dostring(L_, "CHARTYPE_PLAYER = 0 CHARTYPE_NPC = 3"), 0);
    const std::string entry = test::ServedEntryScript(tree_);
    ASSERT_FALSE(entry.empty());
    ASSERT_EQ(luaL_loadbuffer(L_, entry.data(), entry.size(), "entry.lua"), 0)
        << lua_tostring(L_, -1);
    ASSERT_EQ(lua_pcall(L_, 0, 0, 0), 0) << lua_tostring(L_, -1);
  }
  void TearDown() override {
    if (L_ != nullptr) lua_close(L_);
  }

  // Calls table.function with the integer arguments; false when it is not
  // there or raises an error, else true with its first result in result.
  bool call(const char* table, const char* function, std::initializer_list<uint32_t> arguments,
            int& result) {
    const int top = lua_gettop(L_);
    lua_getglobal(L_, table);
    if (!lua_istable(L_, -1)) return lua_settop(L_, top), false;
    lua_getfield(L_, -1, function);
    if (!lua_isfunction(L_, -1)) return lua_settop(L_, top), false;
    for (const uint32_t argument : arguments) lua_pushnumber(L_, argument);
    if (lua_pcall(L_, static_cast<int>(arguments.size()), 1, 0) != 0) {
      ADD_FAILURE() << lua_tostring(L_, -1);
      return lua_settop(L_, top), false;
    }
    result = lua_isboolean(L_, -1) ? lua_toboolean(L_, -1) : -1;
    lua_settop(L_, top);
    return true;
  }

  // Runs the chunk; its string result, or the error as a failure.
  std::string run(const std::string& chunk) {
    const int top = lua_gettop(L_);
    std::string result;
    if (luaL_loadbuffer(L_, chunk.data(), chunk.size(), "chunk") != 0 ||
        lua_pcall(L_, 0, 1, 0) != 0) {
      ADD_FAILURE() << lua_tostring(L_, -1);
    } else if (lua_isstring(L_, -1)) {
      result = lua_tostring(L_, -1);
    }
    lua_settop(L_, top);
    return result;
  }

  test::SampleTree tree_;
  lua_State* L_ = nullptr;
};

// Stand-ins of the engine: the model, the mover and the loader note each
// call with its arguments ("%g" numbers); a look element answers its class
// and file.
constexpr const char* kEngineStandIns = R"(
calls = {}
local function text(value)
  if type(value) == 'number' then return string.format('%g', value) end
  if value == avatarModel then return 'avatar' end
  if value == simpleModel then return 'simple' end
  if value == holderModel then return 'holder' end
  return tostring(value)
end
-- Notes each method call; the methods answer the value given.
local function recorder(prefix, answer)
  return setmetatable({}, {__index = function(_, name)
    return function(_, ...)
      local words = {}
      for i = 1, select('#', ...) do words[#words + 1] = text(select(i, ...)) end
      calls[#calls + 1] = prefix .. name .. '(' .. table.concat(words, ',') .. ')'
      return answer
    end
  end})
end
avatarModel = recorder('')
simpleModel = {}
holderModel = recorder('holder:')
function LoadObject(class, file)
  calls[#calls + 1] = 'LoadObject(' .. class .. ',' .. tostring(file) .. ')'
  return class
end
function AutorefObject2CharacterPlayer(object)
  if object == 'CharacterPlayer' then return avatarModel end
end
function AutorefObject2Character(object) return simpleModel end
function AutorefObject2Ntransform(object)
  if object == 'Ntransform' then return holderModel end
end
function lookOf(class, file)
  return {GetAttribute = function(_, name)
    if name == 'class' then return class end
    if name == 'file' then return file end
  end}
end
-- A character's actor: its unit hangs nodes under its model node; one
-- without a model node (a screen's figure) hangs none.
function newActor(withoutModelNode)
  local actor = {_pActorMove = recorder('move:'), _pUnit = recorder('unit:', not withoutModelNode)}
  Actor.initialize(actor)
  return actor
end
function taken()
  local all = table.concat(calls, ' ')
  calls = {}
  return all
end
)";

TEST_F(SampleScriptTest, RaceClassesAllowWhatTheCreationTableListsAndNothingElse) {
  // newchar.xml: race id → the bits of its classes.
  TiXmlDocument document;
  document.Parse(tree_.served("/data/config/newchar.xml").c_str());
  ASSERT_FALSE(document.Error()) << document.ErrorDesc();
  std::map<uint32_t, uint32_t> listed;
  for (const TiXmlElement* race = document.RootElement()->FirstChildElement("race");
       race != nullptr; race = race->NextSiblingElement("race")) {
    int raceId = 0;
    ASSERT_EQ(race->QueryIntAttribute("id", &raceId), TIXML_SUCCESS);
    for (const TiXmlElement* entry = race->FirstChildElement("classes"); entry != nullptr;
         entry = entry->NextSiblingElement("classes")) {
      int classId = 0;
      ASSERT_EQ(entry->QueryIntAttribute("id", &classId), TIXML_SUCCESS);
      ASSERT_GE(classId, 1);
      listed[static_cast<uint32_t>(raceId)] |= 1u << (classId - 1);
    }
  }
  ASSERT_EQ(listed, (std::map<uint32_t, uint32_t>{{1, 3}, {2, 1}}));
  // The three race boxes' bits and the four class boxes' bits, and a race
  // bit no box asks with.
  for (const uint32_t race : {1u, 2u, 4u, 8u})
    for (const uint32_t classBit : {1u, 2u, 4u, 8u}) {
      int allowed = -1;
      ASSERT_TRUE(call("PlayerRace", "checkRaceClasses", {race, classBit}, allowed));
      const bool expected = listed.count(race) != 0 && (listed[race] & classBit) != 0;
      EXPECT_EQ(allowed, expected ? 1 : 0) << "race " << race << ", class bit " << classBit;
    }
}

TEST_F(SampleScriptTest, RandomNameAnswersTheDialogsThreeCalls) {
  int result = 0;
  EXPECT_TRUE(call("Random_Name", "initWidget", {}, result));
  EXPECT_TRUE(call("Random_Name", "randomName", {1, 0}, result));
  EXPECT_TRUE(call("Random_Name", "cleanCache", {}, result));
}

// The showcase's rules (script/sample_others.lua, run by entry.lua): a
// monster (an NPC of NPC type 211) is hostile, nobody else is; a click on
// a hostile character makes it the user's target as an NPC (entity type
// 2, index 127), a click on anyone else sets nothing. Each case clicks a
// stand-in character of the script's fields and methods.
TEST_F(SampleScriptTest, AClickTargetsTheMonstersAndNobodyElse) {
  ASSERT_EQ(luaL_dostring(L_, R"(
    SampleNotes = {}
    function LogInfo(text) SampleNotes[#SampleNotes + 1] = text end
    SampleUser = {TargetType = 0}
    function SampleUser.setTargetInfo(self, flag, type, id, index)
      self.set = {flag, type, id, index}
      self.TargetType = type
      self.TargetID = id
    end
    function GetUser() return {_pUnit = SampleUser} end
    function SampleChar(charType, npcType)
      return {Name = 'Someone', MPID = 'mpid of someone',
              GetCharType = function() return charType end,
              GetType = function() return npcType end}
    end
    function SampleClick(charType, npcType)
      SampleUser.set = nil
      SampleNotes = {}
      local who = SampleChar(charType, npcType)
      local hostile = Actor.isHostile(SampleUser, who)
      TARGETINFO_LUA_C.onMouseLBClickChar(who)
      return hostile, SampleUser.set, SampleNotes[1]
    end)"),
            0)
      << lua_tostring(L_, -1);
  struct Case {
    int charType, npcType;
    bool targeted;
  };
  for (const Case& c :
       {Case{3, 211, true}, Case{3, 1, false}, Case{3, 212, false}, Case{0, 211, false}}) {
    SCOPED_TRACE(testing::Message() << c.charType << "/" << c.npcType);
    lua_getglobal(L_, "SampleClick");
    lua_pushnumber(L_, c.charType);
    lua_pushnumber(L_, c.npcType);
    ASSERT_EQ(lua_pcall(L_, 2, 3, 0), 0) << lua_tostring(L_, -1);
    EXPECT_EQ(lua_toboolean(L_, -3) != 0, c.targeted);
    ASSERT_EQ(lua_istable(L_, -2), c.targeted);
    if (c.targeted) {
      const char* expected[] = {"true", "2", "mpid of someone", "127"};
      for (int k = 1; k <= 4; ++k) {
        lua_rawgeti(L_, -2, k);
        lua_getglobal(L_, "tostring");
        lua_insert(L_, -2);
        lua_call(L_, 1, 1);
        EXPECT_STREQ(lua_tostring(L_, -1), expected[k - 1]) << k;
        lua_pop(L_, 1);
      }
    }
    ASSERT_TRUE(lua_isstring(L_, -1));
    EXPECT_STREQ(lua_tostring(L_, -1),
                 c.targeted ? "[sample] the user targets Someone: target type 2, the same true\r\n"
                            : "[sample] a click on Someone, who is no target\r\n");
    lua_pop(L_, 3);
  }
}

// The loot list of the user's target corpse (script/entry.lua): a box
// with the number of items its bag (the corpse's key, index 9) holds; the
// bag's release closes it. Each stand-in notes its call.
TEST_F(SampleScriptTest, TheLootListBoxCountsTheItemsOfTheTargetsBag) {
  ASSERT_EQ(luaL_dostring(L_, R"(
    SampleBoxes = {}
    SampleClosed = {}
    function MPID(key, index) return {key = key, index = index} end
    function GetUser() return {_pUnit = {TargetID = {_Key = 1003, _Index = 6}}} end
    g_pClientGame = {}
    function g_pClientGame.getItemBySN(self, bag, entry)
      if bag.key == 1003 and bag.index == 9 and entry < 2 then return {} end
      return nil
    end
    function luaGetNewMsgBox(text, title, style, flag, seconds)
      SampleBoxes[#SampleBoxes + 1] = text
      return 7
    end
    function luaCloseMsgBox(key) SampleClosed[#SampleClosed + 1] = key end
    LOOT.getLootsList(true)
    LOOT.onResReleased(MPID(1003, 9))
    LOOT.onResReleased(MPID(1003, 9))
    return SampleBoxes[1], #SampleBoxes, SampleClosed[1], #SampleClosed)"),
            0)
      << lua_tostring(L_, -1);
  EXPECT_STREQ(lua_tostring(L_, -4), "2 items");
  EXPECT_EQ(lua_tointeger(L_, -3), 1);
  EXPECT_EQ(lua_tointeger(L_, -2), 7);
  EXPECT_EQ(lua_tointeger(L_, -1), 1) << "the second release finds no box";
  lua_settop(L_, 0);
}

TEST_F(SampleScriptTest, ThePlayerCoreLookBuildsTheAvatarAndItsMovesPlayItsCycles) {
  ASSERT_EQ(run(kEngineStandIns), "");
  struct Step {
    const char* chunk;
    const char* calls;
  };
  const Step steps[] = {
      {"avatar = newActor()\n"
       "assert(Actor.modelInitialize(avatar, lookOf('CharacterPlayer', "
       "'/data/char/avatar/avatar.xml'), nil))\n"
       "assert(avatar._model == avatarModel)",
       "LoadObject(CharacterPlayer,/data/char/avatar/avatar.xml) LoadObject(Ntransform,nil) "
       "unit:Append(holder) holder:Append(avatar) setTou(0) setBody(0) setWaist(0) "
       "clearCycle(1,0.2) clearCycle(2,0.2) doCycle(0,1,0.2) move:setMovingDuration(0) "
       "move:setMovingCycleBegin(false)"},
      {"SampleActor.act_walk(avatar, 0)",
       "clearCycle(0,0.2) clearCycle(2,0.2) doCycle(1,1,0.2) move:setMovingDuration(500) "
       "move:setMovingCycleBegin(true)"},
      {"avatar:act_run(0)",
       "clearCycle(0,0.2) clearCycle(1,0.2) doCycle(2,1,0.2) move:setMovingDuration(300) "
       "move:setMovingCycleBegin(true)"},
      {"avatar:relax(0)",
       "clearCycle(1,0.2) clearCycle(2,0.2) doCycle(0,1,0.2) move:setMovingDuration(0) "
       "move:setMovingCycleBegin(false)"},
      {"avatar:setSkinColor('light') avatar:setHairColor('dark')",
       "setSkinColor(light) setHairColor(dark)"},
      // The older looks: a simple character's file keeps the simple figure,
      // whatever class the look names; its moves play nothing.
      {"figure = newActor()\n"
       "assert(Actor.modelInitialize(figure, lookOf('CharacterPlayer', "
       "'/data/char/figure/FIGURE.charsimple'), nil))\n"
       "assert(figure._model == simpleModel)\n"
       "figure:act_walk(0) figure:act_stand(0) figure:setSkinColor('tan')\n"
       "assert(simpleModel._vColor == 'tan')",
       "LoadObject(Ncharsimple,/data/char/figure/FIGURE.charsimple) LoadObject(Ntransform,nil) "
       "unit:Append(holder) holder:Append(simple)"},
      // A figure that shows the model itself: nothing is hung.
      {"assert(Actor.modelInitialize(newActor(true), lookOf('CharacterPlayer', "
       "'/data/char/figure/figure.charsimple'), nil))",
       "LoadObject(Ncharsimple,/data/char/figure/figure.charsimple) LoadObject(Ntransform,nil) "
       "unit:Append(holder)"},
      {"assert(not Actor.modelInitialize(newActor(), lookOf('CharacterPlayer', ''), nil))", ""},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.chunk);
    ASSERT_EQ(run(std::string(step.chunk) + "\nreturn taken()"), step.calls);
  }
}

// What a figure wears: the hat's look at the head puts the cap (the keyframe
// cube of the set) on the bone at the top of the head; another look there
// takes it off again, and other positions change nothing. A model built
// again wears nothing until it is told again; without a model nothing is
// worn.
TEST_F(SampleScriptTest, TheHatsLookPutsTheCapOnTheHeadAndAnyOtherLookTakesItOff) {
  ASSERT_EQ(run(kEngineStandIns), "");
  ASSERT_EQ(run("return SampleActor.headLooks[100]"), "/data/char/figure/cap.kfm");
  EXPECT_FALSE(tree_.served("/data/char/figure/cap.kfm").empty());
  struct Step {
    const char* chunk;
    const char* calls;
  };
  const Step steps[] = {
      {"function AutorefObject2Node(object) return 'cap' end\n"
       "function boneModel(name)\n"
       "  local function note(call) return function(_, bone, node)\n"
       "    calls[#calls + 1] = name .. ':' .. call .. '(' .. bone .. ',' .. node .. ')' end end\n"
       "  return {attach = note('attach'), detach = note('detach')}\n"
       "end\n"
       "figure = newActor()\n"
       "figure._model = boneModel('model')\n"
       "assert(figure:equip(0, 100))",
       "LoadObject(Nkeyframe,/data/char/figure/cap.kfm) model:attach(top,cap)"},
      {"assert(figure:equip(7, 100)) assert(figure:equip(13, 0))", ""},
      {"assert(figure:equip(0, 1))", "model:detach(top,cap)"},
      {"assert(figure:equip(0, 2))", ""},
      {"assert(figure:equip(0, 100)) figure:modelDestroy()\n"
       "figure._model = boneModel('again')\n"
       "assert(figure:equip(0, 1))",
       "LoadObject(Nkeyframe,/data/char/figure/cap.kfm) model:attach(top,cap)"},
      {"figure:modelDestroy() assert(not figure:equip(0, 100))", ""},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.chunk);
    ASSERT_EQ(run(std::string(step.chunk) + "\nreturn taken()"), step.calls);
  }
}

// The script buffs: one accept table for every call, and a gain logs the
// buff and its stack from that table.
TEST_F(SampleScriptTest, TheScriptBuffsAcceptTableIsOneAndAGainIsLogged) {
  EXPECT_EQ(
      run("lines = {}\n"
          "function LogInfo(line) lines[#lines + 1] = line end\n"
          "return tostring(lua_buffer.getAcceptBuffData() == lua_buffer.getAcceptBuffData())"),
      "true");
  EXPECT_EQ(run("local accept = lua_buffer.getAcceptBuffData()\n"
                "accept._nID, accept._nStack = 41, 3\n"
                "lua_buffer.onA2CLuaBuffGain(1, nil)\n"
                "lua_buffer.onA2CLuaBuffUpdate(1, nil, 2)\n"
                "lua_buffer.onA2CLuaBuffLost(1, nil, 2)\n"
                "return table.concat(lines, '|')"),
            "[sample] script buff 41 gained, stack 3");
}

// The money limits of the inventory's money line (script/entry.lua):
// what a player carries and keeps in the bank, for any player.
TEST_F(SampleScriptTest, TheMoneyLimitsAreTheSamplesForAnyPlayer) {
  EXPECT_EQ(run("return tostring(Max_Money_Onbody.getMaxMoney({}))"), "10000000");
  EXPECT_EQ(run("return tostring(Max_Money_Onbody.getMaxDeposit(nil))"), "50000000");
}

// The NPC shop's side (script/entry.lua): no sale asks for a confirmation,
// the buy-back's item is noted and forgotten with a line each, and the
// repair price (formula 15) is the wear's part of the price at the rate.
// The pet page's script side: any pet may fight, the release question
// lets the pet go at once through "doDiscardPet", and the attribute
// points' three steps are there (the confirm notes itself).
TEST_F(SampleScriptTest, ThePetPageLetsAnyPetFightAndReleasesAtOnce) {
  ASSERT_EQ(run("lines = {}\n"
                "function LogInfo(line) lines[#lines + 1] = line end\n"
                "released = 0\n"
                "function doDiscardPet() released = released + 1 end\n"
                "return 'ok'"),
            "ok");
  struct Case {
    const char* expression;
    const char* value;
  } cases[] = {
      {"return CanPutPetToBattle(5, 20, 2)", "true"},
      {"return CanPutPetToBattle(80, 1, 0)", "true"},
      {"Ensure.showDropPetEnsure(true, 1, 'Sample Cat') return released .. ' ' .. lines[1]",
       "1 [sample] releasing pet 1 \"Sample Cat\"\r\n"},
      // The shown pet is noted once each time another one shows.
      {"lines = {} local shown = nil\n"
       "DLG_PET = {getPetShow = function() return shown end}\n"
       "SamplePets.noteShown()\n"
       "shown = {petData = {getName = function() return 'Sample Cat' end}}\n"
       "SamplePets.noteShown() SamplePets.noteShown()\n"
       "shown = nil SamplePets.noteShown() DLG_PET = nil SamplePets.noteShown()\n"
       "return #lines .. ' ' .. lines[1]",
       "1 [sample] pet shown beside the user: \"Sample Cat\"\r\n"},
      {"ClientPet_ExtDataInLua.UIOperation.CancelAddPoint()\n"
       "ClientPet_ExtDataInLua.afterCChangePoint({})\n"
       "lines = {} ClientPet_ExtDataInLua.UIOperation.send2SA({}) return lines[1]",
       "[sample] pet points confirmed\r\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(run(std::string("return tostring((function() ") + c.expression + " end)())"), c.value)
        << c.expression;
}

TEST_F(SampleScriptTest, TheShopsScriptSideAndTheRepairPrice) {
  EXPECT_EQ(run("return tostring(ItemManager.checkNeedShowEnsure(1001, 3))"), "false");
  EXPECT_EQ(
      run("lines = {}\n"
          "function LogInfo(line) lines[#lines + 1] = line end\n"
          "ItemManager.setLastSellItem(4)\n"
          "ItemManager.clearLastSellItem()\n"
          "return table.concat(lines, '|')"),
      "[sample] ItemManager.setLastSellItem 4\r\n|[sample] ItemManager.clearLastSellItem\r\n");
  struct Case {
    const char* arguments;  // endurance, maximum, rate, price
    const char* price;
  } cases[] = {
      {"0, 100, 100, 400", "400"}, {"50, 100, 100, 400", "200"}, {"99, 100, 100, 400", "4"},
      {"100, 100, 100, 400", "0"}, {"0, 100, 50, 400", "200"},   {"0, 0, 100, 400", "0"},
      {"25, 60, 100, 300", "175"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(run(std::string("return tostring(formula_fix_price(") + c.arguments + "))"), c.price)
        << c.arguments;
}

// The pets' and professions' script side (script/entry.lua): a pet's
// actor keeps its attributes by type and key and answers the star level
// that the extension list gave its index; the list is noted, and reported
// again to the user once the first report went; the pet dialog's set-up
// names the pets and the battle index; the experience ceiling is 100 a
// level, and a profession's level one for each 100 of its experience; the
// professions are noted once, after their list came.
TEST_F(SampleScriptTest, ThePetsAndProfessionsScriptSide) {
  ASSERT_EQ(run("lines = {}\n"
                "function LogInfo(line) lines[#lines + 1] = line end\n"
                "reports = 0\n"
                "user = {luaExtDataOK = function() reports = reports + 1 end,\n"
                "        getPet = function(_, i) return ({[0] = cat, [1] = hound})[i] end}\n"
                "function GetUser() return {_pUnit = user} end\n"
                "cat = {petData = {_cPos = 0}}\n"
                "hound = {petData = {_cPos = 1}}\n"
                "ClassExt.ClassExt_C_Pet.initActor(cat)\n"
                "hound._Actor = {_pUnit = hound}\n"
                "ClassExt.ClassExt_C_Pet.initActor(hound)\n"
                "return 'ok'"),
            "ok");
  struct Case {
    const char* expression;
    const char* value;
  } cases[] = {
      {"cat._Actor._tAttribute:set(4, '_nHPMax', 120) return cat._Actor._tAttribute:get(4, "
       "'_nHPMax')",
       "120"},
      {"return cat._Actor._tAttribute:get(4, '_nMPMax')", "nil"},
      {"return cat._Actor._tAttribute:get(5, '_nHPMax')", "nil"},
      {"return hound._Actor._tAttribute:get(4, '_nHPMax')", "nil"},
      // A new actor keeps the record's script object.
      {"return tostring(cat._Actor._pUnit) .. ' ' .. tostring(hound._Actor._pUnit == hound)",
       "nil true"},
      {"return cat._Actor:funcGetClassExtValue('QUA')", "1"},
      {"return cat._Actor:funcGetClassExtValue('TITLE')", "0"},
      {"return cat._Actor:funcGetClassExtValue('STARLEVEL')", "0"},
      {"SampleActor.funcChangeAcceptPetList2Data({}, {{0, 3}})\n"
       "return cat._Actor:funcGetClassExtValue('STARLEVEL') .. ' ' .. "
       "hound._Actor:funcGetClassExtValue('STARLEVEL') .. ' ' .. reports .. ' ' .. lines[1]",
       "3 0 1 [sample] pet extensions: pet 0 star level 3\r\n"},
      // The list sets up each listed pet's actor anew and reports the
      // user's data each time.
      {"hound._Actor.marked = true\n"
       "SampleActor.funcChangeAcceptPetList2Data({}, {{1, 2}})\n"
       "return reports .. ' ' .. hound._Actor:funcGetClassExtValue('STARLEVEL') .. ' ' .. "
       "tostring(hound._Actor.marked) .. ' ' .. tostring(hound._Actor._pUnit == hound)",
       "2 2 nil true"},
      {"lines = {}\n"
       "local records = {[0] = {_cLevel = 5, _wFaith = 950, getName = function() return "
       "'Sample Cat' end},\n"
       "                 [1] = {_cLevel = 12, _wFaith = 420, getName = function() return '' "
       "end}}\n"
       "local owner = {getPetJoinBattle = function() return 127 end,\n"
       "               getPet = function(_, i) return records[i] and {petData = records[i]} end}\n"
       "PetManage.PetDataInitialize(owner)\n"
       "return table.concat(lines, '|')",
       "[sample] pets: 0 \"Sample Cat\" level 5 faith 950, 1 \"\" level 12 faith 420; battle "
       "127\r\n"},
      {"return Pet_Exp_Config.getExpValue(5, 3105)", "500"},
      {"return PROFESSION.exp2Level(101, 30) .. ' ' .. PROFESSION.exp2Level(201, 250) .. ' ' .. "
       "PROFESSION.expUpper2Level(101, 100) .. ' ' .. PROFESSION.expUpper2Level(201, 1000)",
       "1 3 1 10"},
      {"lines = {}\n"
       "user.checkProfessionNoLearn = function(_, id) return id ~= 101 and id ~= 201 end\n"
       "user.checkProfession = function(_, id, exp, limit) return id == 101 and exp == 30 and "
       "limit == 100 end\n"
       "SampleProfessions.noteOnce()\n"
       "SampleProfessions.listCame = true\n"
       "SampleProfessions.noteOnce()\n"
       "SampleProfessions.noteOnce()\n"
       "return table.concat(lines, '|')",
       "[sample] professions: 101, 201; mining at 30 of 100: true\r\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(run(std::string("return tostring((function() ") + c.expression + " end)())"), c.value)
        << c.expression;
}

// The friends' script side (script/entry.lua): the social window is the
// client's friends window, asked for through showFriendWindow (and a line
// when the client has none); the rows' four colours are four components
// each; the temporary friends' calls are noted with their arguments;
// every summon and travel may go, and with no checkFriendSummon each asks
// first.
TEST_F(SampleScriptTest, TheFriendsScriptSide) {
  struct Case {
    const char* expression;
    const char* value;
  } cases[] = {
      {"lines = {}\n"
       "function LogInfo(line) lines[#lines + 1] = line end\n"
       "showFriendWindow = nil\n"
       "Sociality.ShowSocialityWindow()\n"
       "return lines[1]",
       "[sample] Sociality.ShowSocialityWindow: no showFriendWindow\r\n"},
      {"local shown = 0\n"
       "showFriendWindow = function(...) shown = shown + 1 + select('#', ...) end\n"
       "Sociality.ShowSocialityWindow()\n"
       "Sociality.ShowSocialityWindow()\n"
       "showFriendWindow = nil\n"
       "return shown",
       "2"},
      {"local parts = {}\n"
       "for _, key in ipairs({'colorOnline', 'colorOffline', 'colorSelectOnline', "
       "'colorSelectOffline'}) do\n"
       "  local c = Sociality.SocFriendColor[key]\n"
       "  local ok = #c == 4\n"
       "  for i = 1, 4 do ok = ok and c[i] == math.floor(c[i]) and c[i] >= 0 and c[i] <= 255 end\n"
       "  parts[#parts + 1] = tostring(ok and c[4] == 255)\n"
       "end\n"
       "return table.concat(parts, ' ')",
       "true true true true"},
      {"local c = Sociality.SocFriendColor\n"
       "return tostring(c.colorOnline[1] ~= c.colorOffline[1] and c.colorSelectOnline[3] ~= "
       "c.colorOnline[3])",
       "true"},
      {"lines = {}\n"
       "function LogInfo(line) lines[#lines + 1] = line end\n"
       "FriendTemporary.UpdataBtns('Bree')\n"
       "FriendTemporary.UpdataBtns(0)\n"
       "FriendTemporary.UpdataBtns()\n"
       "FriendTemporary.onSelectChange()\n"
       "FriendTemporary.AddFriend(77, 'Dee', 101, 0, 0, 0)\n"
       "FriendTemporary.DelFromTmpList('Dee')\n"
       "return table.concat(lines, '|')",
       "[sample] FriendTemporary.UpdataBtns(Bree)\r\n|[sample] FriendTemporary.UpdataBtns(0)\r\n|"
       "[sample] FriendTemporary.UpdataBtns()\r\n|[sample] FriendTemporary.onSelectChange()\r\n|"
       "[sample] FriendTemporary.AddFriend(77, Dee, 101, 0, 0, 0)\r\n|"
       "[sample] FriendTemporary.DelFromTmpList(Dee)\r\n"},
      {"return tostring(CallBack.canSummonFriend()) .. ' ' .. "
       "tostring(CallBack.canTeleportFriend())",
       "true true"},
      {"return type(Sociality.checkFriendSummon)", "nil"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(run(std::string("return tostring((function() ") + c.expression + " end)())"), c.value)
        << c.expression;
}

// The stalls' script side: every stall may open, and the stall goods'
// item functions keep nothing.
TEST_F(SampleScriptTest, TheStallsScriptSide) {
  EXPECT_EQ(run("return tostring(CallBack.canStall())"), "true");
  for (const char* function : {"clearStallItemDlg", "setStallItem", "setStallItemEnchantPrompt"})
    EXPECT_EQ(run(std::string("return type(ItemManager.") + function + ") .. ' ' .. select('#', " +
                  "ItemManager." + function + "(3, 4))"),
              "function 0")
        << function;
}

// The guild's script side: the guild data's event (28) is handled under
// its name and notes the guild's id with whether the user, as the client
// answers, is in a guild (no user: not); joining a guild is noted.
TEST_F(SampleScriptTest, TheGuildScriptSide) {
  struct Case {
    const char* expression;
    const char* value;
  } cases[] = {
      {"return custom[28].name", "SampleGuild.onGuildData"},
      {"lines = {}\n"
       "function LogInfo(line) lines[#lines + 1] = line end\n"
       "local asked = 0\n"
       "function GetUser() return {_pUnit = {isJoinedGuild = function(self) asked = asked + 1 "
       "return true end}} end\n"
       "custom[28].fn({Type = 28, Data1 = 31, Data2 = 0})\n"
       "function GetUser() return nil end\n"
       "custom[28].fn({Type = 28, Data1 = 0, Data2 = 0})\n"
       "return table.concat(lines, '|') .. asked",
       "[sample] guild data 31: joined true\r\n|[sample] guild data 0: joined false\r\n1"},
      {"lines = {}\n"
       "function LogInfo(line) lines[#lines + 1] = line end\n"
       "NPC.PlayerJoinGuild()\n"
       "return lines[1]",
       "[sample] NPC.PlayerJoinGuild()\r\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(run(std::string("return tostring((function() ") + c.expression + " end)())"), c.value)
        << c.expression;
}
// The manufacture window's script side: a recipe's level is one for each
// 100 of experience above the recipe's, from 1; its row's colour falls from
// red through orange, yellow and green to grey as the level rises, each a
// whole colour; the teacher's proficiency is none yet and each level above
// the first needs 100; the Y key (code 68) opens the window on gunsmithing's
// first recipe and no other key does.
TEST_F(SampleScriptTest, TheManufactureScriptSide) {
  struct Case {
    const char* expression;
    const char* value;
  } cases[] = {
      {"local f = PROFESSION.formula_calcExp_manufacture_level\n"
       "return f(250, 0) .. ' ' .. f(250, 200) .. ' ' .. f(250, 250) .. ' ' .. f(250, 251) .. "
       "' ' .. f(0, 5000)",
       "3 1 1 0 -49"},
      {"local parts = {}\n"
       "for _, recipeExp in ipairs({300, 250, 150, 50, -150}) do\n"
       "  local c = PROFESSION.formulaForCalcProfessionColor(250, recipeExp)\n"
       "  local ok = #c == 4 and c[4] == 255\n"
       "  for i = 1, 4 do ok = ok and c[i] == math.floor(c[i]) and c[i] >= 0 and c[i] <= 255 end\n"
       "  parts[#parts + 1] = ok and string.format('%d,%d,%d', c[1], c[2], c[3]) or 'bad'\n"
       "end\n"
       "return table.concat(parts, ' ')",
       "200,0,0 255,128,0 248,241,63 89,152,0 128,128,128"},
      {"return SkillManager.getProficiency(1001) .. ' ' .. formula_caculate_proficiency(1) .. "
       "' ' .. formula_caculate_proficiency(3)",
       "0 0 200"},
      {"local opened = {}\n"
       "SetManufactureShow = function(key, profession) opened[#opened + 1] = key .. '/' .. "
       "profession end\n"
       "for _, key in ipairs({67, 68, 69, 21}) do keyHandlers.SampleManufacture(key) end\n"
       "SetManufactureShow = nil\n"
       "keyHandlers.SampleManufacture(68)\n"
       "return table.concat(opened, ' ')",
       "13172737/201"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(run(std::string("return tostring((function() ") + c.expression + " end)())"), c.value)
        << c.expression;
}

// The emote book's script side: the three owned emotes read back with
// their names and icons, an unknown one as nothing; only known emotes can
// be learnt; an emote plays its action on its performer; the O key (code
// 58) shows the book and no other key does, nor O without the book.
TEST_F(SampleScriptTest, TheEmoteScriptSide) {
  struct Case {
    const char* expression;
    const char* value;
  } cases[] = {
      {"local parts = {}\n"
       "for _, id in ipairs({1, 2, 17}) do\n"
       "  local info = Emote.readEmoteInfo(id)\n"
       "  parts[#parts + 1] = id .. '=' .. info._sName .. '/' .. info._nIcon .. '/' .. "
       "type(info._sDesc)\n"
       "end\n"
       "return table.concat(parts, ' ') .. ' ' .. tostring(Emote.readEmoteInfo(3))",
       "1=Cheer/6301/string 2=Bow/6302/string 17=Salute/6303/string nil"},
      {"local parts = {}\n"
       "for _, id in ipairs({1, 17, 3, 0}) do\n"
       "  parts[#parts + 1] = tostring(Emote.checkLearnCondition({}, id, false))\n"
       "end\n"
       "return table.concat(parts, ' ')",
       "true true false false"},
      {"local played = {}\n"
       "local player = {setAction = function(self, action, flag) "
       "played[#played + 1] = action .. '/' .. flag end}\n"
       "Emote.doEmote(player, 1) Emote.doEmote(player, 17) Emote.doEmote(player, 3)\n"
       "return table.concat(played, ' ')",
       "5/1 6/1"},
      {"local shown = {}\n"
       "DLG_EMOTE = {Show = function(self, show) shown[#shown + 1] = tostring(show) end}\n"
       "for _, key in ipairs({57, 58, 59, 48, 68}) do keyHandlers.SampleEmoteBook(key) end\n"
       "DLG_EMOTE = nil\n"
       "keyHandlers.SampleEmoteBook(58)\n"
       "return table.concat(shown, ' ')",
       "true"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(run(std::string("return tostring((function() ") + c.expression + " end)())"), c.value)
        << c.expression;
}
// The home's F9 (key code 105): it lists the chief keys afresh and logs
// one line with the home's zone, the count of the listed keys, the id of
// the home's first item and the home check of map instance 5, then asks to
// enter home 7 of zone 1 and pays two weeks with the first key, logging
// the payment's answer; without a key nothing is paid, without the home's
// object and for any other key nothing happens.
TEST_F(SampleScriptTest, TheHomeKeyTellsWhatTheHomeKnowsAndAsksForIt) {
  // A stand-in of the home's object: its key list iterates the given
  // slots, its methods note their calls, its first item is the given id.
  const std::string home =
      "local lines, calls = {}, {}\n"
      "function LogInfo(line) lines[#lines + 1] = line end\n"
      "function isPlayerHome(id, unused) return id == 5 end\n"
      "local function homeOf(slots, itemId)\n"
      "  local methods = {\n"
      "    getItem = function(self, slot) if itemId then return {_nID = itemId} end end,\n"
      "    payrental = function(self, slot, weeks) return 1 end,\n"
      "  }\n"
      "  return setmetatable({_nZone = 1}, {__index = function(_, name)\n"
      "    if name == 'chiefkeys' then\n"
      "      local i = 0\n"
      "      return function() i = i + 1 if slots[i] then return {nPos = slots[i]} end end\n"
      "    end\n"
      "    return function(self, ...)\n"
      "      calls[#calls + 1] = name .. '(' .. table.concat({...}, ',') .. ')'\n"
      "      if methods[name] then return methods[name](self, ...) end\n"
      "    end\n"
      "  end})\n"
      "end\n";
  struct Case {
    const char* name;
    const char* setup;
    const char* keys;
    const char* value;
  } cases[] = {
      {"two keys", "g_ClientHome = homeOf({5, 9}, 1001)", "{105}",
       "freshchiefkey(-1) getItem(0) requestEnterHome(1,7) payrental(5,2) | "
       "[sample] home: zone 1, chief keys 2, item 1001, home 5 true\r\n"
       "[sample] home rent: 1\r\n"},
      {"no key, no item", "g_ClientHome = homeOf({}, nil)", "{105}",
       "freshchiefkey(-1) getItem(0) requestEnterHome(1,7) | "
       "[sample] home: zone 1, chief keys 0, item 0, home 5 true\r\n"},
      {"other keys", "g_ClientHome = homeOf({5}, 1001)", "{104, 106, 58, 68}", " | "},
      {"no home object", "g_ClientHome = nil", "{105}", " | "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string chunk = home + c.setup + "\nfor _, key in ipairs(" + c.keys +
                              ") do keyHandlers.SampleHome(key) end\n"
                              "g_ClientHome = nil\n"
                              "return table.concat(calls, ' ') .. ' | ' .. table.concat(lines)";
    EXPECT_EQ(run(chunk), c.value);
  }
}

// The mailbox's and the item mall's script side: the recharge page is the
// sample's own address with the server index it is asked with (no other
// key has a page); any unbound item may be mailed, and none of the
// sample's is bound; a mailed item's extras start as a common item's and
// keep the decoded list in its order.
TEST_F(SampleScriptTest, TheMailAndMallScriptSide) {
  struct Case {
    const char* expression;
    const char* value;
  } cases[] = {
      {"Global_Config_GameUrl.getGameUrl('MALL_RECHARGE_URL', 7)",
       "https://127.0.0.1/recharge?sm=7"},
      {"Global_Config_GameUrl.getGameUrl('MALL_RECHARGE_URL', 0)",
       "https://127.0.0.1/recharge?sm=0"},
      {"Global_Config_GameUrl.getGameUrl('MALL_RECHARGE_URL', 12)",
       "https://127.0.0.1/recharge?sm=12"},
      {"Global_Config_GameUrl.getGameUrl('mall_recharge_url', 7)", "nil"},
      {"Global_Config_GameUrl.getGameUrl('GUILD_URL', 7)", "nil"},
      {"CallBack.canItemTrade(nil, 0)", "true"},
      {"CallBack.canItemTrade(nil, 29)", "true"},
      {"ItemManager.getItemExtraBind(0) ~= 4", "true"},
      {"ItemManager.getItemExtraBind(29) ~= 4", "true"},
      {"ItemManager.ItemExtra:new() ~= ItemManager.ItemExtra:new()", "true"},
      {"ItemManager.ItemExtra.getValue(ItemManager.ItemExtra:new(), '_nBind')", "0"},
      {"ItemManager.ItemExtra:new()._bIdentify", "true"},
      {"(function() local e = ItemManager.ItemExtra:new() "
       "ItemManager.itemArrayToItemExtra(e, {7, 'x'}) "
       "return e[1] .. e[2] .. ' ' .. e._nBind .. ' ' .. tostring(e._bIdentify) end)()",
       "7x 0 true"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(run(std::string("return tostring((") + c.expression + "))"), c.value) << c.expression;
}

}  // namespace
}  // namespace orvix::sample
