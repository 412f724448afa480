// A left click on a character in the game view: the scripts hear it
// first, then the mouse operation decides what it does with the
// character's type (a team invitation, a trade, a gift, an item or skill
// used on it, a duel, ...). Operations above 32 belong to the scripts.
#include <lua.h>

#include <algorithm>
#include <iterator>

#include <luabind/luabind.hpp>

#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "client/data/absent_part_notes.h"
#include "client/game/world/game.h"
#include "client/game/world/game_dialog_port.h"
#include "client/game/world/game_notices.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"
#include "script_calls.h"
#include "zephrin/item_info.h"

namespace cvgame::world {

namespace {

using client::characters::CClientCharNPC;

// The limit itself is not a script operation: 32 is dropped by LuaControlMouseOperation, 33 is
// passed on.
constexpr int32_t kScriptModes = 32;
constexpr int32_t kClickType = 1;  // MOUSEOPERATIONTYPE_MOUSECLICK
// The target kinds of an inventory item used on a clicked character.
constexpr uint8_t kItemOnCharacter = 1;
constexpr uint8_t kItemOnNpc = 2;
constexpr uint8_t kItemOnPet = 5;
constexpr uint8_t kItemOnVehicle = 9;
// Passed as the slot when the target is a player, an NPC or a vehicle, where no pet slot applies.
constexpr uint8_t kNoPetSlot = 0x7F;
// The caster kinds of a selection: the user's mercenary and its vehicle.
constexpr uint8_t kCasterMercenary = 0x7E;
// Compared with the selection's casterKind in useSkillOnClicked, to keep these casters apart from
// the user's own skill use.
constexpr uint8_t kCasterVehicle = 0x7D;
// A selection whose source is an item, and the item function that holds
// its skill (X the skill id, Y its level).
constexpr uint8_t kSourceItem = 24;
constexpr uint16_t kItemSkillFunction = 25;

void closeNpcDialog(GamePoints* points) {
  // Asks first whether the dialog is shown, so hide is called only on an open one; without the
  // points there is nothing to do.
  if (points != nullptr && points->dialogs.call("CDlgNPC", "isShow") != 0)
    points->dialogs.call("CDlgNPC", "hide");
}

}  // namespace

namespace {

// "LuaMouseOperationEvent"(click type, operation, event kind, subject)
// with the subject pushed by push.
template <class Push>
void sendMouseOperationEvent(int32_t clickType, int32_t eventKind, int32_t operation, Push&& push) {
  // The script receives the operation before the event kind, the reverse of this function's own
  // parameters. push must leave exactly one value on the stack, because the call counts four
  // arguments.
  orvix::script::ScriptCall("CGame::LuaControlMouseOperation", [&](lua_State* L) {
    if (!pushGlobalFunction(L, "LuaMouseOperationEvent")) return;
    lua_pushnumber(L, clickType);
    lua_pushinteger(L, operation);
    lua_pushnumber(L, eventKind);
    push(L);
    callPushed(L, 4);
  });
}

}  // namespace

void CGame::LuaControlMouseOperation(int32_t clickType, int32_t eventKind, int32_t operation,
                                     CClientCharBase* subject) {
  if (operation <= kScriptModes) return;
  // The event kind decides what the script gets as subject: 0 to 3, 8 and 13 give a unit, 9 to 12
  // give nil, and 14 gives the subject as a luabind object, or nil without one. Kinds 4 to 7
  // belong to the index overload and are logged and dropped here, as are unknown ones.
  const bool character = (eventKind >= 0 && eventKind <= 3) || eventKind == 8 || eventKind == 13;
  const bool record = eventKind >= 9 && eventKind <= 12;
  if (!character && !record && eventKind != 14) {
    orvix::kernel::LogInfo("[CGame::LuaControlMouseOperation]: nMouseOperation(%d) error! \r\n",
                           operation);
    return;
  }
  sendMouseOperationEvent(clickType, eventKind, operation, [&](lua_State* L) {
    if (character)
      pushUnit(L, subject);
    else if (eventKind == 14 && subject != nullptr)
      luabind::object(L, subject).push(L);
    else
      lua_pushnil(L);
  });
}

void CGame::LuaControlMouseOperation(int32_t clickType, int32_t eventKind, int32_t operation,
                                     int32_t index) {
  if (operation <= kScriptModes) return;
  if (eventKind < 4 || eventKind > 7) {
    // Kinds outside 4 to 7 carry no index, so the index is given up. nullptr does not convert to
    // an integer, so this picks the overload that takes a character and cannot call itself again.
    LuaControlMouseOperation(clickType, eventKind, operation, nullptr);
    return;
  }
  sendMouseOperationEvent(clickType, eventKind, operation,
                          [index](lua_State* L) { lua_pushinteger(L, index); });
}

// Returns true when the click is used up and false when OnMouseLBClickChar should go on to handle
// it by the character's type. The caller has already ruled out a null character, whose position is
// read below.
bool CGame::useSkillOnClicked(CClientCharBase* character) {
  if (services_.points == nullptr) return false;
  GamePoint& dialogs = services_.points->dialogs;
  // The key packs the skill id above an 8-bit level: skill 1203 at level 5 is 1203 * 256 + 5 =
  // 307973, and the shift and mask further down give 1203 and 5 back.
  int64_t key = m_regionSelection.skillKey;
  uint32_t itemId = 0;
  if (m_nRegionSelectKind == kSourceItem) {
    // The item's first skill function names the skill and its level.
    itemId = m_regionSelection.sourceValue;
    const zephrin::ItemInfoClient* item = itemInfo(itemId);
    // An unknown item, or one without a skill function, uses up the click but leaves the mouse
    // operation running.
    if (item == nullptr) return true;
    const auto* slot =
        std::find(std::begin(item->functionId), std::end(item->functionId), kItemSkillFunction);
    if (slot == std::end(item->functionId)) return true;
    // functionId, valueX and valueY are parallel arrays, so the position of the function also
    // finds its values.
    const size_t at = static_cast<size_t>(slot - std::begin(item->functionId));
    // The id is widened before the shift so that its high bits are kept, and the level is masked
    // so that it cannot spill into the id.
    key = static_cast<int64_t>(item->valueX[at]) << 8 | (item->valueY[at] & 0xFF);
  }
  // Without a skill record, operation 25 still swallows the click, while operation 11 passes it
  // on, which lets clickPet send its own skill request.
  if (dialogs.call("CDlgSkill", "hasRecord", key) == 0) return m_nMouseOperation == 25;
  if (m_pUser == nullptr) return false;
  const int32_t skill = static_cast<int32_t>(key >> 8);
  const int32_t level = static_cast<int32_t>(key & 0xFF);
  if (m_regionSelection.casterKind == kCasterMercenary ||
      m_regionSelection.casterKind == kCasterVehicle) {
    // The mercenary's and the vehicle's skill operations come with them.
    static cvdata::AbsentPartNotes notes("CGame");
    notes.note("OnMouseLBClickChar", "a mercenary's or vehicle's skill on a clicked character");
  } else {
    // itemId is 0 unless the selection's source is an item.
    m_pUser->useSkillAsAbility(m_nRegionSelectKind, m_regionSelection.sourceValue, skill, level,
                               static_cast<int32_t>(itemId), character, &character->_vPosition,
                               false);
  }
  if (m_nMouseOperation != 0) stopMouseOperation();
  return true;
}

void CGame::OnMouseLBClickChar(CClientCharBase* character) {
  if (character == nullptr) return;
  // The script runs before the operation is read below, so an operation that it starts or stops
  // already applies to this click.
  orvix::script::ScriptCall("CGame::OnMouseLBClickChar", [&](lua_State* L) {
    if (!pushTableFunction(L, "TARGETINFO_LUA_C", "onMouseLBClickChar")) return;
    pushUnit(L, character);
    callPushed(L, 1);
  });
  const int32_t mode = m_nMouseOperation;
  // Operation 28 ignores clicks on characters once the script has heard them.
  if (mode == 28) return;
  // When the skill is not taken here, the click falls through to the handling by type.
  if ((mode == 11 || mode == 25) && useSkillOnClicked(character)) return;
  switch (character->GetCharType()) {
    case client::characters::CHARTYPE_PLAYER:
    case client::characters::CHARTYPE_USER: clickPlayer(character); return;
    case client::characters::CHARTYPE_NPC: clickNpc(character); return;
    case client::characters::CHARTYPE_PET:
    case client::characters::CHARTYPE_LANSQUENET: clickPet(character); return;
    case client::characters::CHARTYPE_VEHICLE:
      if (mode == 0)
        closeNpcDialog(services_.points);
      else if (mode == 18)
        dialogPort().useSelectedItemOn(character, kItemOnVehicle, kNoPetSlot);
      else
        LuaControlMouseOperation(kClickType, 14, mode, character);
      return;
    default: return;
  }
}

void CGame::clickPlayer(CClientCharBase* character) {
  const int32_t mode = m_nMouseOperation;
  // The user arrives here as well as other players; a trade with oneself is refused, and the
  // script is told the two apart by event kind 1 or 0.
  const bool self = character == m_pUser;
  auto* player = dynamic_cast<CClientCharPlayer*>(character);
  switch (mode) {
    case 0: closeNpcDialog(services_.points); return;
    case 1:
      // The invitation ends its operation before the request goes out, whatever becomes of it.
      // Trade, gift and duel end theirs only when the request succeeds, so after a refusal the
      // user can click someone else.
      stopMouseOperation();
      TeamRequest(character);
      return;
    case 2:
      if (!self && player != nullptr && requestTrade(player)) stopMouseOperation();
      return;
    case 3:
    case 4:
    case 9: stopMouseOperation(); return;
    case 6:
    case 7:
    case 10: return;
    case 8:
      if (player != nullptr && Give(player)) stopMouseOperation();
      return;
    case 18: dialogPort().useSelectedItemOn(character, kItemOnCharacter, kNoPetSlot); return;
    case 19:
    case 23:
    case 24:
      // The three duel operations differ only in the kind they request: 19 asks for 4, 23 for 8
      // and 24 for 9.
      if (PKRequest(character, mode == 19 ? 4 : mode == 23 ? 8 : 9)) stopMouseOperation();
      return;
    case 21: requestBattleAudience(character); return;
    // Operations without a case above, such as 11 and 25, also arrive here, but only those above
    // 32 reach the script.
    default: LuaControlMouseOperation(kClickType, self ? 1 : 0, mode, character); return;
  }
}

void CGame::clickNpc(CClientCharBase* character) {
  auto* npc = dynamic_cast<CClientCharNPC*>(character);
  if (npc == nullptr) {
    orvix::kernel::LogInfo(
        "[CGame::OnMouseLBClickChar]:dynamic_cast<CClientCharNPC*>(pChar) is NULL!");
    return;
  }
  // The script can claim the click before any mouse operation sees it. Any result but nil and
  // false counts as taken, so a returned 0 does too.
  const bool taken =
      orvix::script::ScriptCallResult("CGame::OnMouseLBClickChar", false, [&](lua_State* L) {
        if (!pushTableFunction(L, "Common", "OnMouseLBClickNPC")) return false;
        pushUnit(L, npc);
        callPushedFor(L, 1, 1);
        return lua_toboolean(L, -1) != 0;
      });
  if (taken) return;
  // Read after the script call, so a change of operation made by the script is respected.
  const int32_t mode = m_nMouseOperation;
  if (mode == 0) return;
  if (mode == 9)
    stopMouseOperation();
  else if (mode == 18)
    dialogPort().useSelectedItemOn(npc, kItemOnNpc, kNoPetSlot);
  else
    LuaControlMouseOperation(kClickType, 3, mode, npc);
}

void CGame::clickPet(CClientCharBase* pet) {
  const int32_t mode = m_nMouseOperation;
  const bool lansquenet = pet->GetCharType() == client::characters::CHARTYPE_LANSQUENET;
  // The two kinds take their slot from different places, and the slot goes with both the skill
  // request and the item use below.
  const uint8_t slot = lansquenet ? dialogPort().lansquenetIndex() : dialogPort().currentPetIndex();
  if (mode == 0) {
    closeNpcDialog(services_.points);
    return;
  }
  // Only a skill (11) and an item (18) need the owner and the battle check; the rest goes to the
  // script as event kind 2.
  if (mode != 11 && mode != 18) {
    LuaControlMouseOperation(kClickType, 2, mode, pet);
    return;
  }
  // The pet's MPID is used as a key into the player map, so it finds the owner and not the pet.
  const auto found = m_mapPlayer.find(pet->MPID);
  CClientCharBase* owner = found != m_mapPlayer.end() ? found->second : nullptr;
  // A battling owner blocks both uses with a hint, and the operation stays active.
  if (owner != nullptr && owner->_bBattling == 1) {
    notices().hint("SKILL_USE_NOT_BATTLING_TARGET");
    return;
  }
  if (mode == 11) {
    // The skill request names the pet itself and ends the operation only when it succeeds.
    if (requestSkillOnTarget(pet, slot)) stopMouseOperation();
    return;
  }
  // The item goes to the owner together with the slot, which tells which pet is meant; the pet's
  // own pointer is not passed.
  dialogPort().useSelectedItemOn(owner, kItemOnPet, slot);
}

}  // namespace cvgame::world
