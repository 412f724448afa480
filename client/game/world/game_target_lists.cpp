// The target lists of Tab: the attackable characters in front of the user
// and the members of its team near it, nearest first, and the cycling
// through them.
#include <lua.h>

#include <algorithm>
#include <cmath>

#include <luabind/luabind.hpp>
#include "client/characters/client_char_user.h"
#include "client/game/team/team_manager_client.h"
#include "client/game/world/game.h"
#include "script/lua_manager.h"
#include "script/script_call.h"
#include "script_calls.h"
#include "zephrin/team.h"
#include "zephrin/team_manager.h"

namespace cvgame::world {

namespace {

using orvix::math::Vector3f;
using TargetList = std::vector<CGame::TargetEntry>;

constexpr float kHostileDistance = 25.0f;
constexpr float kHostileHalfAngle = 60.0f;
constexpr float kTeamDistance = 16.0f;
// The cone's angle is converted with this value, not with full pi.
constexpr float kConePi = 3.1415f;
constexpr uint8_t kNoIndex = 127;

// Before the first entry whose distance is not smaller: an entry goes
// before the earlier ones of equal distance.
void insertByDistance(TargetList& list, const CGame::TargetEntry& entry) {
  const auto at = std::find_if(list.begin(), list.end(), [&](const CGame::TargetEntry& e) {
    return !(e.distance < entry.distance);
  });
  list.insert(at, entry);
}

// Whether the target lies within the user's horizontal view cone. A target
// at the user's own place has no direction and counts as inside.
bool insideCone(const CClientCharBase& user, const Vector3f& target, float cosine) {
  Vector3f toward(target.x - user._vPosition.x, 0.0f, target.z - user._vPosition.z);
  if (toward.Normalize() == 0.0f) return true;
  const Vector3f facing(user._vDirection.x, 0.0f, user._vDirection.z);
  return facing.Dot(toward) >= cosine;
}

// "Actor.isHostile" checked once per list: false (with the type check's
// Error line) when the table or the function is missing.
bool hostileTestExists(lua_State* L) {
  LuaManager* scripts = LuaManager::getInstance();
  luabind::object actor = luabind::globals(L)["Actor"];
  if (!scripts->checkObjType(actor, LUA_TTABLE, true, "[CGame::SelectTargetList] - Actor"))
    return false;
  luabind::object test = actor["isHostile"];
  return scripts->checkObjType(test, LUA_TFUNCTION, true,
                               "[CGame::SelectTargetList] - Actor.isHostile");
}

bool hostileTo(CClientCharBase& user, CClientCharBase& other) {
  return orvix::script::ScriptCallResult("CGame::SelectTargetList", false, [&](lua_State* L) {
    if (!pushScriptFunction(L, "Actor.isHostile")) return false;
    pushUnit(L, &user);
    pushUnit(L, &other);
    if (lua_pcall(L, 2, 1, 0) != 0) throw luabind::error(L);
    const bool hostile = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    return hostile;
  });
}

// The entry after the current target in the list, else the first; the
// list is not empty.
const CGame::TargetEntry& nextOf(const TargetList& list, CClientCharBase& user) {
  uint8_t type = 0, index = 0;
  bxMPID current;
  if (!user.getTargetInfo(type, current, index)) return list.front();
  const auto found = std::find_if(list.begin(), list.end(), [&](const CGame::TargetEntry& e) {
    return e.type == type && e.id == current;
  });
  if (found == list.end() || std::next(found) == list.end()) return list.front();
  return *std::next(found);
}

void targetNext(const TargetList& list, CClientCharBase& user) {
  if (list.empty()) return;
  const CGame::TargetEntry& next = nextOf(list, user);
  user.setTargetInfo(next.type, kNoIndex, next.id);
}

}  // namespace

const std::vector<CGame::TargetEntry>& CGame::SelectTargetList(float maxDistance,
                                                               float halfAngleDegrees) {
  static TargetList list;
  list.clear();
  CClientCharUser* user = m_pUser;
  if (user == nullptr) return list;
  const bool scripted =
      orvix::script::ScriptCallResult("CGame::SelectTargetList", false, &hostileTestExists);
  if (!scripted) return list;
  const float angle = std::min(std::fabs(halfAngleDegrees), 90.0f) * kConePi / 180.0f;
  const float cosine = std::cos(angle);
  const auto consider = [&](CClientCharBase* character, uint8_t type, bool byFaction) {
    if (character == nullptr || character == user) return;
    CClientCharBase& other = *character;
    const float distance = other.getDistance(user->_vPosition);
    if (!(distance <= maxDistance) || !insideCone(*user, other._vPosition, cosine)) return;
    const bool attackable =
        hostileTo(*user, other) ||
        (byFaction && user->getAttackable(static_cast<int32_t>(other.getFaction())));
    if (attackable) insertByDistance(list, {type, other.MPID, distance});
  };
  for (const auto& [id, player] : m_mapPlayer) consider(player, ENTITY_PLAYER, false);
  for (const auto& [id, npc] : m_mapNPC) consider(npc, ENTITY_NPC, true);
  for (const auto& [id, vehicle] : m_mapVehicle) consider(vehicle, ENTITY_VEHICLE, true);
  return list;
}

void CGame::selectNextHostileTarget() {
  if (m_pUser == nullptr) return;
  targetNext(SelectTargetList(kHostileDistance, kHostileHalfAngle), *m_pUser);
}

void CGame::selectNextTeamTarget() {
  if (m_pUser == nullptr) return;
  static TargetList list;
  list.clear();
  zephrin::Team* team =
      services_.teams != nullptr ? services_.teams->getTeam(m_pUser->_mpidTeamLocal) : nullptr;
  if (team != nullptr) {
    for (const zephrin::TeamMember& member : team->_members) {
      if (!member.isValid() || member._mpidSA == bxMPID{}) continue;
      const auto found = m_mapPlayer.find(member._mpidSA);
      if (found == m_mapPlayer.end() || found->second == nullptr) continue;
      const float distance = found->second->getDistance(m_pUser->_vPosition);
      if (distance <= kTeamDistance)
        insertByDistance(list, {ENTITY_PLAYER, member._mpidSA, distance});
    }
  }
  targetNext(list, *m_pUser);
}

}  // namespace cvgame::world
