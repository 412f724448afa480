// An entry script written as a data file reads one member of every class
// that the character, NPC, pet, item-set and buff steps register, on
// objects the native side hands it, after the steps ran in their order.
#include <gtest/gtest.h>
#include <lauxlib.h>
#include <lua.h>

#include <fstream>
#include <luabind/luabind.hpp>
#include <string>

#include "actor_fixture.h"
#include "client/bindings/item_functions.h"
#include "client/bindings/record_classes.h"
#include "client/characters/actor_move.h"
#include "client/characters/char_model_config.h"
#include "client/characters/client_char_mercenary.h"
#include "client/characters/client_char_monster.h"
#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_pet.h"
#include "client/characters/client_char_user.h"
#include "client/characters/client_pet_data.h"
#include "client/data/item_db.h"
#include "support/temp_dir.h"
#include "zephrin/game_records.h"
#include "zephrin/item_info_script.h"

namespace cvchars::test {
namespace {

using namespace client::characters;

// One line per class: the class, then what its member read.
constexpr const char* kEntryScript = R"(
local seen = {}
local function note(class, v) seen[#seen + 1] = class .. "=" .. tostring(v) end
note("ClientChar", base.Ptr == base.Ptr)
note("ClientPlayer", player:getDrivePetSwitch())
note("ClientUser", user:getVipDataValue(37))
note("CClientCharMonster", monster:GetMobType())
note("CClientCharMercenary", mercenary:getAIState())
local v = CClientCharBaseVector()
v:push_back(base)
note("CClientCharBaseVector", v:size())
note("CharModelConfig", look._nLookID)
note("ActorMove", mover:isHaveState(8))
note("ClientNPC", npc:GetType())
note("ClientNPCData", npcData.nNPCType)
note("ClientPetData", petData.Sex)
note("ClientPet", pet._nType)
note("CDlgPet", DLG_PET:getPetDataPtr(41))
note("ItemInfoClient", info.sName)
note("CDlgManufacture", type(CDlgManufacture))
note("ItemSetClient", set:getItemID(5))
note("BuffInfoClient", buff._sName)
return table.concat(seen, "\n")
)";

class CharacterClassesEntryTest : public CharClassTest {};

TEST_F(CharacterClassesEntryTest, EntryScriptReadsAMemberOfEveryClass) {
  lua_State* state = LuaManager::getInstance()->getMainState();
  const luabind::object globals = luabind::globals(state);
  // The main state belongs to a singleton and can already hold these records from an earlier test,
  // so each group is registered only while its name is missing.
  if (luabind::type(globals["ItemInfoBase"]) == LUA_TNIL) zephrin::registerItemInfoScript(state);
  if (luabind::type(globals["BuffInfo"]) == LUA_TNIL) zephrin::registerBuffRecords(state);
  if (luabind::type(globals["PetData"]) == LUA_TNIL) zephrin::registerPetRecords(state);
  // Steps 11, 12, 14 and 24 after step 6 of the fixture: every base is
  // there before the classes derived from it.
  regClientNPCLua();
  regPetLua();
  cvbind::regItemSetLua();
  cvbind::regBuffInfoLua();

  // The script gets plain pointers to these locals, so they have to outlive its run; Lua does not
  // own them.
  CClientCharBase base(kCreateWorld);
  CClientCharPlayer player(kCreateWorld);
  // Reading getVipDataValue(37) on this fresh user is expected to give 4294967295, the largest
  // uint32_t, not -1.
  CClientCharUser user(kCreateWorld);
  CClientCharMonster monster;
  CClientCharMercenary mercenary;
  CClientCharNPC npc;
  CClientCharPet pet(kCreateWorld, false);
  ActorMove mover;
  CharModelConfig look{};
  look._nLookID = 17;
  zephrin::NPC_In_Map npcData{};
  npcData.nNPCType = 3;
  // Left as constructed: the 1 the script reads for Sex is the initial value.
  ClientPetData petData;
  zephrin::ItemInfoClient info;
  info.sName = "Herb";
  // An empty set answers getItemID(5) with 0 rather than an error.
  cvdata::ItemSetClient set;
  cvdata::BuffInfoClient buff{};
  buff._sName = "Haste";
  globals["base"] = &base;
  globals["player"] = &player;
  globals["user"] = &user;
  globals["monster"] = &monster;
  globals["mercenary"] = &mercenary;
  globals["npc"] = &npc;
  globals["pet"] = &pet;
  globals["mover"] = &mover;
  globals["look"] = &look;
  globals["npcData"] = &npcData;
  globals["petData"] = &petData;
  globals["info"] = &info;
  globals["set"] = &set;
  globals["buff"] = &buff;

  orvix::test::TempDir folder;
  const std::string path = (folder.path() / "entry.lua").string();
  // The stream is a temporary that closes at the end of this statement, so the whole script is on
  // disk before luaL_dofile opens it.
  std::ofstream(path) << kEntryScript;
  ASSERT_EQ(luaL_dofile(state, path.c_str()), 0) << lua_tostring(state, -1);
  // Copied into a std::string before the pop, since the characters belong to Lua and may be
  // collected once the value leaves the stack.
  const std::string seen = lua_tostring(state, -1);
  lua_pop(state, 1);
  // Lines come in the order of the script's note calls. The AI state and the NPC type are asked of
  // the native objects, so those two lines check that script and native side agree; the others are
  // fixed values. The vector gives 1 after one push_back, and CDlgPet gives nil since no pet data
  // is found for 41.
  EXPECT_EQ(seen,
            "ClientChar=true\nClientPlayer=0\nClientUser=4294967295\nCClientCharMonster=0\n"
            "CClientCharMercenary=" +
                std::to_string(mercenary.getAIState()) +
                "\nCClientCharBaseVector=1\nCharModelConfig=17\n"
                "ActorMove=false\nClientNPC=" +
                std::to_string(npc.getNPCType()) +
                "\nClientNPCData=3\nClientPetData=1\nClientPet=3\nCDlgPet=nil\n"
                "ItemInfoClient=Herb\nCDlgManufacture=userdata\nItemSetClient=0\n"
                "BuffInfoClient=Haste");
  // A single nil clears all fourteen names, as Lua fills missing values with nil. It has to happen
  // while the objects still exist: the state outlives this test and would otherwise keep pointers
  // to destroyed locals.
  EXPECT_TRUE(
      run("base, player, user, monster, mercenary, npc, pet, mover, look, npcData, petData, "
          "info, set, buff = nil"));
}

}  // namespace
}  // namespace cvchars::test
