// The pet dialog's script set-up after the pet list: the scripts' own pet
// set-up with stubs that are good, missing, of the wrong type and raising;
// the shown pet and lansquenet characters with their values and follow
// offsets; the lines of empty shown and battle records; the portrait's
// battle pet. And the pet slots' script side: each slot's actor holds the
// slot itself under "_pUnit".
#include <gtest/gtest.h>
#include <lauxlib.h>
#include <lua.h>

#include <luabind/luabind.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "client/characters/client_pet_data.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/script_calls.h"
#include "client/game/world/game.h"
#include "pet_dialog_fixture.h"
#include "script/lua_manager.h"
#include "support/capture_appender.h"
#include "support/character_script_bindings.h"
#include "zephrin/game_records.h"

namespace client::dialogs::test {
namespace {

class PetGuiInitTest : public PetDialogFixture {
 protected:
  void SetUp() override {
    PetDialogFixture::SetUp();
    static const bool registered = [] {
      lua_State* state = orvix::test::RegisterCharacterScriptBindings();
      if (luabind::type(luabind::globals(state)["PetData"]) == LUA_TNIL)
        zephrin::registerPetRecords(state);
      characters::regPetLua();
      return true;
    }();
    (void)registered;
    L = LuaManager::getInstance()->getCurrentState();
    ASSERT_NE(L, nullptr);
    ASSERT_TRUE(RunChunk(L, "calls = {}"));
    PetDialogServices services;
    services.showCompanion = [this](const PetCompanion& c) {
      char line[160];
      std::snprintf(line, sizeof line,
                    "companion %d mob %d faith %u rebirth %u star %u %s q%u %g %g %g",
                    c.second ? 1 : 0, c.mobId, unsigned{c.faith}, unsigned{c.rebirth}, c.starLevel,
                    c.name.c_str(), unsigned{c.quality}, c.offset[0], c.offset[1], c.offset[2]);
      calls.emplace_back(line);
    };
    services.updatePortraitPet = [this](const ClientPetData* pet, int32_t style) {
      calls.push_back(pet == nullptr ? "portrait none"
                                     : "portrait " + std::to_string(pet->petData._nMobID) + " " +
                                           std::to_string(style));
    };
    SetPetDialogServices(services);
    makeGame();
  }

  void TearDown() override {
    EXPECT_TRUE(RunChunk(L, "calls = nil PetManage = nil"));
    PetDialogFixture::TearDown();
  }

  // An occupied record; its actor answers the extension values.
  void store(int32_t index, int32_t mob, const char* name, uint16_t faith, int32_t star,
             int32_t quality) {
    ClientPetData* slot = dialog().table().slot(index);
    ASSERT_NE(slot, nullptr);
    slot->petData._nMobID = mob;
    slot->petData._cPos = static_cast<uint8_t>(index);
    std::snprintf(slot->petData.name, sizeof slot->petData.name, "%s", name);
    slot->petData._wFaith = faith;
    slot->petData._nRebirth = 2;
    ASSERT_TRUE(slot->_Actor.is_valid());
    char chunk[200];
    std::snprintf(chunk, sizeof chunk,
                  "return function(a) a.funcGetClassExtValue = function(self, k)\n"
                  "  return ({STARLEVEL = %d, QUA = %d})[k] end end",
                  star, quality);
    ASSERT_EQ(luaL_loadstring(L, chunk), 0);
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
    luabind::object setter(luabind::from_stack(L, -1));
    lua_pop(L, 1);
    luabind::call_function<void>(setter, slot->_Actor);
  }

  lua_State* L = nullptr;
};

TEST_F(PetGuiInitTest, TheScriptsPetSetUpIsCalledWithTheLocalPlayer) {
  const struct {
    const char* script;
    const char* scriptCalls;
    const char* line;
  } cases[] = {
      {"PetManage = {PetDataInitialize = function(u)\n"
       "  table.insert(calls, 'init ' .. tostring(u ~= nil)) end}",
       "init true", nullptr},
      {"PetManage = nil", "", "CDlgPet::luaInitPetGUI -- PetManage"},
      {"PetManage = {}", "", "CDlgPet::luaInitPetGUI -- PetManage.PetDataInitialize"},
      {"PetManage = {PetDataInitialize = 'later'}", "",
       "CDlgPet::luaInitPetGUI -- PetManage.PetDataInitialize"},
      {"PetManage = {PetDataInitialize = function() error('boom') end}", "",
       "[LUA]error occurred when call CDlgPet::luaInitPetGUI"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_TRUE(RunChunk(L, c.script));
    orvix::test::CaptureAppender log;
    dialog().luaInitPetGUI();
    EXPECT_EQ(TakeScriptCalls(L), c.scriptCalls);
    if (c.line != nullptr) EXPECT_TRUE(log.contains(c.line));
    // Nothing shown, no battle pet: nothing else happens, whatever the
    // scripts did.
    EXPECT_EQ(takeCalls(), std::vector<std::string>{});
  }
}

TEST_F(PetGuiInitTest, TheShownPetsGetTheirCharactersAndTheBattlePetThePortrait) {
  store(3, 1001, "Rex", 950, 4, 5);
  store(22, 2002, "", 420, 1, 6);
  struct Case {
    int32_t shown, shownLansquenet, battle;
    std::vector<std::string> calls;
    const char* line;
  };
  const Case cases[] = {
      {3,
       127,
       3,
       {"companion 0 mob 1001 faith 950 rebirth 2 star 4 Rex q5 3 0 3", "portrait 1001 1"},
       nullptr},
      // The lansquenet's character has no quality.
      {127, 22, 127, {"companion 1 mob 2002 faith 420 rebirth 2 star 1  q0 -3 0 3"}, nullptr},
      {3,
       22,
       127,
       {"companion 0 mob 1001 faith 950 rebirth 2 star 4 Rex q5 3 0 3",
        "companion 1 mob 2002 faith 420 rebirth 2 star 1  q0 -3 0 3"},
       nullptr},
      // An empty shown record ends the set-up.
      {5, 22, 3, {}, "[CDlgPet::OnA2CPetList]: _Pet[_nShow].empty() == true"},
      {3,
       24,
       3,
       {"companion 0 mob 1001 faith 950 rebirth 2 star 4 Rex q5 3 0 3"},
       "[CDlgPet::OnA2CPetList]: _Pet[_nShowLansquenet].empty() == true"},
      {127, 127, 6, {}, "[CDlgPet::luaInitPetGUI]: _Pet[_nBattle].empty() == true"},
      // A lansquenet in battle has no portrait part here.
      {127, 127, 22, {}, nullptr},
  };
  ASSERT_TRUE(RunChunk(L, "PetManage = nil"));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.shown) + " " + std::to_string(c.shownLansquenet) + " " +
                 std::to_string(c.battle));
    PetTable& table = dialog().table();
    table.setShown(c.shown);
    table.setShownLansquenet(c.shownLansquenet);
    table.setBattle(c.battle);
    orvix::test::CaptureAppender log;
    dialog().luaInitPetGUI();
    EXPECT_EQ(takeCalls(), c.calls);
    if (c.line != nullptr) EXPECT_TRUE(log.contains(c.line));
  }
}

TEST_F(PetGuiInitTest, EachSlotsActorHoldsTheSlotItselfAsItsUnit) {
  ClientPetData* slot = dialog().table().slot(7);
  ASSERT_NE(slot, nullptr);
  ASSERT_TRUE(slot->_Actor.is_valid());
  ASSERT_TRUE(slot->_pUnit.is_valid());
  luabind::globals(L)["actor"] = slot->_Actor;
  slot->petData._nMobID = 4321;
  EXPECT_TRUE(RunChunk(L, "table.insert(calls, tostring(actor._pUnit.petData._nMobID))"));
  EXPECT_EQ(TakeScriptCalls(L), "4321");
  // Clearing makes a fresh actor and zeroes the record; the old actor is
  // no longer the slot's.
  dialog().table().clearRecord(7);
  EXPECT_EQ(+slot->petData._nMobID, 0);
  luabind::globals(L)["fresh"] = slot->_Actor;
  EXPECT_TRUE(RunChunk(L,
                       "table.insert(calls, tostring(rawequal(actor, fresh)))\n"
                       "table.insert(calls, tostring(fresh._pUnit.petData._nMobID))"));
  EXPECT_EQ(TakeScriptCalls(L), "false, 0");
  EXPECT_TRUE(RunChunk(L, "actor = nil fresh = nil"));
  // The working copy has its own unit, not the selected pet's.
  ClientPetData& working = dialog().table().workingCopy();
  ASSERT_TRUE(working._pUnit.is_valid());
  luabind::globals(L)["w"] = working._Actor;
  working.petData._nMobID = 77;
  EXPECT_TRUE(RunChunk(L, "table.insert(calls, tostring(w._pUnit.petData._nMobID)) w = nil"));
  EXPECT_EQ(TakeScriptCalls(L), "77");
}

}  // namespace
}  // namespace client::dialogs::test
