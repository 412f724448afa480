// The pet dialog's script set-up once the pet list's extension data has
// reached the scripts: the scripts' own pet set-up, the local player's
// shown pet and lansquenet characters, and the portrait's battle pet.
#include <lua.h>

#include <luabind/luabind.hpp>

#include "client/characters/client_char_user.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/character/pet_scripts.h"
#include "client/game/world/game.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::dialogs {
namespace {

using orvix::kernel::LogError;

// Brings the scripts and the game world in line with the pet table. luaInitPetGUI first hands the
// local player to the script's own set-up, then builds a companion from the record of the shown
// pet and of the shown lansquenet, and finally updates the portrait for the battle pet. The
// records must already be in the table, as each step reads them by index. An index that points at
// an empty record is logged and ends the sequence there.
constexpr const char* kLabel = "CDlgPet::luaInitPetGUI";
// The two offsets mirror each other on the first axis, 3 against -3, so the companions do not
// share one place.
constexpr float kPetOffset[3] = {3.0f, 0.0f, 3.0f};
constexpr float kLansquenetOffset[3] = {-3.0f, 0.0f, 3.0f};

// "PetManage.PetDataInitialize" with the local player (nil without one).
void initialiseScripts() {
  const cvgame::world::CGame* game = cvgame::world::currentGame();
  client::characters::CClientCharUser* user = game != nullptr ? game->getUser() : nullptr;
  orvix::script::ScriptCall(kLabel, [&](lua_State* L) {
    LuaManager* manager = LuaManager::getInstance();
    const luabind::object manage = luabind::globals(L)["PetManage"];
    // Both lookups are checked before use: a missing table or function ends only this script step,
    // and luaInitPetGUI carries on with the companions.
    if (!manager->checkObjType(manage, LUA_TTABLE, true, "CDlgPet::luaInitPetGUI -- PetManage"))
      return;
    const luabind::object initialise = manage["PetDataInitialize"];
    if (!manager->checkObjType(initialise, LUA_TFUNCTION, true,
                               "CDlgPet::luaInitPetGUI -- PetManage.PetDataInitialize"))
      return;
    if (user != nullptr)
      luabind::call_function<void>(initialise, user);
    else
      luabind::call_function<void>(initialise, luabind::object());
  });
}

// second tells the lansquenet from the pet: it picks the offset and leaves quality at its default,
// since that value is read for the pet alone.
PetCompanion companionOf(const ClientPetData& pet, bool second) {
  PetCompanion companion;
  companion.second = second;
  companion.mobId = pet.petData._nMobID;
  companion.faith = pet.petData._wFaith;
  companion.rebirth = pet.petData._nRebirth;
  companion.starLevel = static_cast<uint32_t>(PetClassExtValue(pet, "STARLEVEL"));
  companion.name = PetRecordName(pet.petData);
  if (!second) companion.quality = static_cast<uint8_t>(PetClassExtValue(pet, "QUA"));
  const float* offset = second ? kLansquenetOffset : kPetOffset;
  for (int axis = 0; axis < 3; ++axis) companion.offset[axis] = offset[axis];
  return companion;
}

}  // namespace

// The three parts run in a fixed order, and an early return skips those after it: an empty shown
// pet also means no lansquenet and no portrait update.
void CDlgPet::luaInitPetGUI() {
  initialiseScripts();
  // Group 1 is required here, so an index of the other group, or none at all, passes over this
  // step without a log line.
  if (PetGroup(table_.shown()) == 1) {
    const ClientPetData* shown = table_.pet(table_.shown());
    if (shown == nullptr) {
      LogError("[CDlgPet::OnA2CPetList]: _Pet[_nShow].empty() == true\r\n");
      return;
    }
    pet_services::ShowCompanion(companionOf(*shown, false));
  }
  if (IsPetIndex(table_.shownLansquenet())) {
    const ClientPetData* shown = table_.pet(table_.shownLansquenet());
    if (shown == nullptr) {
      LogError("[CDlgPet::OnA2CPetList]: _Pet[_nShowLansquenet].empty() == true\r\n");
      return;
    }
    pet_services::ShowCompanion(companionOf(*shown, true));
  }
  if (PetGroup(table_.battle()) == 1) {
    if (table_.pet(table_.battle()) == nullptr) {
      LogError("[CDlgPet::luaInitPetGUI]: _Pet[_nBattle].empty() == true\r\n");
      return;
    }
    // Reached only with a group 1 battle index whose record exists.
    updatePortraitPetInfo();
  }
}

}  // namespace client::dialogs
