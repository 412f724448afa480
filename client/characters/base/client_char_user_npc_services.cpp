// What contacting an NPC does by its NPC type: the game's conversation,
// the contact with request 246, a shop or a selection text, a fly point,
// the home point with its item, a script of the NPC's service, or
// gathering from a resource.
#include <lua.h>

#include <cmath>
#include <string>

#include "actor/actor_call.h"
#include "base/user_requests.h"
#include "client/characters/char_kind_points.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "client/characters/user_dialogs.h"
#include "script/script_call.h"
#include "zephrin/item.h"
#include "zephrin/profession.h"

namespace client::characters {
namespace {

// A contact is dispatched on the NPC's type number; many types first go through contactNPC and
// then open their own dialog or script. Script functions are looked up by table and name at each
// call, and a missing one is skipped. Setting the home point goes through a message box whose
// callback calls useHomeItem, which searches for the item again. Gathering takes two requests:
// gatherFrom checks range, profession and tool before sending the first, and requestStartGather
// sends the second for the NPC held in _mpidContactNPC.
constexpr int32_t kHomeItemFunction = 418;
constexpr uint16_t kSetHomeRequest = 1175;
constexpr uint16_t kGatherRequest = 396;
constexpr uint16_t kStartGatherRequest = 400;
// Bounds item indices as well as tools: a usable index is 0 to 254 and fits the request's single
// byte. In the start request 255 itself is sent to say that there is no tool.
constexpr uint8_t kNoTool = 255;
constexpr uint32_t kBoxNpcType = 4;
// A gathering NPC is reached this far past its contact distance.
constexpr float kGatherMargin = 0.5f;

void hint(const char* key) { charKindPoints().showStringHint(key, ""); }

// The string table's text of the key; empty without one.
std::string text(const char* key) {
  // A null from the lookup must not reach std::string, whose constructor does not accept it.
  const char* found = charKindPoints().findString(key);
  return found != nullptr ? found : "";
}

// table.function(npc's MPID), under the label.
void callWithMpid(const char* label, const char* table, const char* function,
                  const orvix::kernel::bxMPID& npc) {
  orvix::script::ScriptCall(label, [&](lua_State* L) {
    if (!detail::pushGlobalFunction(L, table, function)) return;
    luabind::object(L, npc).push(L);
    detail::protectedCall(L, 1);
  });
}

// "Sociality.guild.onContactNPC"(MPID), each table tested.
void guildContact(const orvix::kernel::bxMPID& npc) {
  orvix::script::ScriptCall("CClientCharUser::ChangeSendNPCCOnMSG:Sociality.guild.onContactNPC",
                            [&](lua_State* L) {
                              lua_getfield(L, LUA_GLOBALSINDEX, "Sociality");
                              // Each level is tested before it is indexed, because lua_getfield on
                              // a nil value raises a Lua error. Every early exit pops the value it
                              // rejected.
                              if (!lua_istable(L, -1)) return lua_pop(L, 1);
                              lua_getfield(L, -1, "guild");
                              // Drops the parent table from under the new value, so one value
                              // stays on the stack at each step.
                              lua_remove(L, -2);
                              if (!lua_istable(L, -1)) return lua_pop(L, 1);
                              lua_getfield(L, -1, "onContactNPC");
                              lua_remove(L, -2);
                              if (!lua_isfunction(L, -1)) return lua_pop(L, 1);
                              luabind::object(L, npc).push(L);
                              detail::protectedCall(L, 1);
                            });
}

// "GuildBuilding.getBaseDoorLink"(): its string, empty for anything else.
std::string baseDoorLink() {
  return orvix::script::ScriptCallResult(
      "CClientCharUser::ChangeSendNPCCOnMSG:GuildBuilding.getBaseDoorLink", std::string(),
      [](lua_State* L) -> std::string {
        if (!detail::pushGlobalFunction(L, "GuildBuilding", "getBaseDoorLink")) return {};
        detail::protectedCall(L, 0);
        // lua_type is used because lua_isstring also accepts numbers; a number here gives the
        // empty string.
        if (lua_type(L, -1) != LUA_TSTRING) return {};
        // The text is copied into the returned std::string while the value is still on the Lua
        // stack; the raw pointer must not outlive it.
        return lua_tostring(L, -1);
      });
}

void flyPointActive(int32_t id) {
  orvix::script::ScriptCall("FLY_POINT::flyPointActive", [id](lua_State* L) {
    if (!detail::pushGlobalFunction(L, "FLY_POINT", "flyPointActive")) return;
    lua_pushnumber(L, id);
    detail::protectedCall(L, 1);
  });
}

// Measures all three axes, unlike the reach test in gatherFrom, which leaves out height.
float distance3(const orvix::math::Vector3f& a, const orvix::math::Vector3f& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

void CClientCharUser::ChangeSendNPCCOnMSG(const orvix::kernel::bxMPID& id, uint8_t choice) {
  // An id that is not found, or whose character is not an NPC, ends the call without a hint.
  auto* npc = dynamic_cast<CClientCharNPC*>(characterWorld().lookupCharByType(kEntityNpc, id));
  if (npc == nullptr) return;
  CharacterWorld& world = characterWorld();
  const uint32_t type = npc->getNPCType();
  // Captures locals by reference, so it may only be used during this call and must not be stored
  // in a callback.
  auto npcDialog = [&](const std::string& content) { world.luaNpcDialog(npc->getDBID(), content); };
  switch (type) {
    case 2:
    case 36:
    case 37:
    case 40:
    case 42: world.clickNPCSelectDialog(id, false); return;
    case 3:
    case 5:
    case 6:
    case 7:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 21:
    case 22:
    case 23:
    case 38: contactNPC(id, choice); return;
    case 4:
    case 41:
      // A look of -1 means not mounted. The dismount comes before the state test, so the test sees
      // the player on foot.
      if (_nHorseLook != -1) unMount();
      // Only the result 1 is taken as a refusal. hint returns void, which lets the refusal be
      // written as one return.
      if (canDoActionInState(ACTION_GATHER) == 1) return hint("FAILED_STATEERROR_CONTACT");
      sendContactRequest(id, choice);
      return;
    case 8: sendContactRequest(id, choice); return;
    case 16: userDialogs().showGambleDialog(); return;
    case 18:
      contactNPC(id, choice);
      npcDialog(text("ITEM_NPC_SELECTION"));
      return;
    case 19:
      contactNPC(id, choice);
      // The text depends on whether the player has any pet at all.
      npcDialog(text(userDialogs().petCount() == 0 ? "PET_NPC_NOPET" : "PET_NPC_SELECTION"));
      return;
    case 20:
      contactNPC(id, choice);
      guildContact(id);
      return;
    case 25: {
      // Tested before the point itself, so in battle no contact is made and the script is not
      // called.
      if (_bBattling != 0) return hint("CANT_USE_FLY_POINT_IN_BATTLE");
      const int32_t point = static_cast<int32_t>(npc->getNPCFunctionId());
      // Function ids outside 1 to 32 count as inactive too, because isFlyPointActive rejects them.
      if (isFlyPointActive(point)) {
        contactNPC(id, choice);
        return;
      }
      hint("FLY_POINT_NOT_ACTIVE");
      // Only tells the script; the player's own mask of active points is not changed here.
      flyPointActive(point);
      return;
    }
    case 26: {
      contactNPC(id, choice);
      const int32_t index = userDialogs().findItemByFunc(kHomeItemFunction);
      const zephrin::Item* item = index != kNoTool ? userDialogs().inventoryItem(index) : nullptr;
      if (item == nullptr) {
        hint("SET_HOME_NO_ITEM");
        // Ends the contact that contactNPC began above, since without the item there is nothing to
        // confirm.
        npcContactOver();
        return;
      }
      const orvix::math::Vector3f home(item->x(), item->y(), item->z());
      // The item carries the stored home's map and coordinates. Both tests are needed, as equal
      // coordinates on another map are a different place.
      if (item->mapId() == world.getLevel() &&
          distance3(home, _vPosition) < static_cast<float>(npc->getContactDis())) {
        world.messageBox(text("ALREADY_IN_HOME"), nullptr);
        return;
      }
      // The callback captures nothing and fetches the user when it runs, so it holds no pointer to
      // a player or NPC that may be gone by then. If the current user is not a CClientCharUser it
      // does nothing.
      world.messageBox(text("CHECK_SET_HOME"), [] {
        if (auto* user = dynamic_cast<CClientCharUser*>(characterWorld().GetUser()))
          user->useHomeItem();
      });
      return;
    }
    case 27:
      contactNPC(id, choice);
      npcDialog(text("HORSE_NPC_SELECTION"));
      return;
    case 30:
      contactNPC(id, choice);
      callWithMpid("CClientCharUser::ChangeSendNPCCOnMSG:GuildBuilding.onClickGuildBuilding",
                   "GuildBuilding", "onClickGuildBuilding", id);
      return;
    case 31:
      contactNPC(id, choice);
      npcDialog(baseDoorLink());
      return;
    case 32:
      contactNPC(id, choice);
      callWithMpid("CClientCharUser::ChangeSendNPCCOnMSG:GuildBuilding.onClickMineDoor",
                   "GuildBuilding", "onClickMineDoor", id);
      return;
    case 33:
      contactNPC(id, choice);
      npcDialog(text("FAMILY_NPC_SELECTION"));
      return;
    case 35:
      contactNPC(id, choice);
      callWithMpid("CClientCharUser::ChangeSendNPCCOnMSG:Emote.showTeachEmoteList", "Emote",
                   "showTeachEmoteList", id);
      return;
    case 39:
      contactNPC(id, choice);
      npcDialog(text("BATTLEFIELD_NPC_SELECTION"));
      return;
    default:
      // Types 101 to 107 are gathered from, and the result is dropped because gatherFrom shows its
      // own hints. Any other type not listed above does nothing.
      if (type >= 101 && type <= 107) gatherFrom(npc);
      return;
  }
}

void CClientCharUser::useHomeItem() {
  // Searched again, not passed in, because the item may have moved or gone while the message box
  // was open.
  const int32_t index = userDialogs().findItemByFunc(kHomeItemFunction);
  if (index < 0 || index >= kNoTool) return;
  UserRequest request(kSetHomeRequest);
  request.u8(static_cast<uint8_t>(index));
  request.send();
  npcContactOver();
}

// Runs its checks in order and changes nothing on the player until all have passed. True means
// that the request was sent, not that the gathering was accepted. Being too far away or not
// targeting an NPC fails silently; the other refusals show a hint.
bool CClientCharUser::gatherFrom(CClientCharBase* target) {
  auto* npc = dynamic_cast<CClientCharNPC*>(target);
  if (npc == nullptr) return false;
  if (canDoActionInState(ACTION_GATHER) == 1) {
    hint("FAILED_STATEERROR_CONTACT");
    return false;
  }
  const float dx = npc->_vPosition.x - _vPosition.x;
  const float dz = npc->_vPosition.z - _vPosition.z;
  const float reach = static_cast<float>(npc->getContactDis()) + kGatherMargin;
  // Compares squares, which saves the root: a contact distance of 3 gives a reach of 3.5 and a
  // limit of 12.25, so dx 2 and dz 3 (13) is too far. Written as a negated <= so that a NaN
  // distance is refused as well.
  if (!(dx * dx + dz * dz <= reach * reach)) return false;
  const int32_t type = static_cast<int32_t>(npc->getNPCType());
  // The NPC's type number also serves as the key of the profession, its name and its tool.
  const ProfessionRecord* record = userDialogs().profession(type);
  if (record == nullptr) {
    hint("GATHER_ERROR_N0SKILL");
    return false;
  }
  const std::string name = userDialogs().professionName(type);
  // A temporary built from the recorded experience, used only to compare the player's skill with
  // the NPC's level.
  const zephrin::Profession profession{static_cast<uint16_t>(type), record->exp};
  if (!profession.isLevelEnough(static_cast<uint32_t>(npc->getLevel()))) {
    const cvdata::FormatArg args[] = {npc->getLevel(), name};
    charKindPoints().showFormattedHint("GATHER_ERROR_N0ENOUGH_EXP", args);
    return false;
  }
  const int32_t tool = userDialogs().gatherTool(type);
  // The upper bound keeps the index within the single byte sent below and away from 255, which
  // stands for no tool.
  if (tool < 0 || tool >= kNoTool) {
    charKindPoints().showStringHint("GATHER_ERROR_NOTOOL", name.c_str());
    return false;
  }
  // Stopping and dismounting wait until here, so a refused gathering leaves a moving or mounted
  // player as it was.
  if (_bMoving != 0) StopMove();
  if (_nHorseLook != -1) unMount();
  UserRequest request(kGatherRequest);
  request.mpid(npc->MPID);
  request.u8(static_cast<uint8_t>(tool));
  request.send();
  faceToPos(npc);
  return true;
}

void CClientCharUser::requestStartGather() {
  if (canDoActionInState(ACTION_GATHER) == 1) return;
  // Without a current contact there is nothing to gather from, and this is the only refusal in
  // this method that shows a hint.
  if (_mpidContactNPC == orvix::kernel::bxMPID{}) return hint("GATHER_ERROR_NOSUCCESSD");
  auto* npc =
      dynamic_cast<CClientCharNPC*>(characterWorld().lookupCharByType(kEntityNpc, _mpidContactNPC));
  if (npc == nullptr) return;
  const int32_t found = userDialogs().gatherTool(static_cast<int32_t>(npc->getNPCType()));
  // Folds every unusable index, negative or too large, into 255 so that the cast cannot turn it
  // into another slot's number.
  const uint8_t tool = found >= 0 && found < kNoTool ? static_cast<uint8_t>(found) : kNoTool;
  // Type 4 may be started without a tool, and the request then carries 255; for any other type a
  // missing tool ends the call.
  if (npc->getNPCType() != kBoxNpcType && tool == kNoTool) return;
  UserRequest request(kStartGatherRequest);
  request.u8(tool);
  request.send();
}

}  // namespace client::characters
