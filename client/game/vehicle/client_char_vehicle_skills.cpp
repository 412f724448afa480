// The vehicle character's seat skills: skill index n names seat n div 10
// and its skill slot n mod 10. The local player uses them from the vehicle
// tool bar: an area selection, or the skill at the current target with the
// skill scripts' checks.
#include <lua.h>

#include <algorithm>

#include <luabind/luabind.hpp>

#include "client/characters/char_kind_points.h"
#include "client/data/skill_info_client.h"
#include "client/game/vehicle/client_char_vehicle.h"
#include "client/game/vehicle/vehicle_db.h"
#include "client/game/vehicle/vehicle_world.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"
#include "vehicle_lua_calls.h"

namespace cvgame::vehicle {

using client::characters::CClientCharBase;
using client::characters::charKindPoints;
using orvix::math::Vector3f;

namespace {

// The skill slots of a seat in a skill index.
constexpr int32_t kSlotsPerSeat = 10;
// The mouse operation of a running area selection, the selection mode of
// a seat skill, and the caster code of a vehicle.
constexpr int32_t kAreaSelection = 28;
constexpr int32_t kSkillSelectionMode = 3;
constexpr int32_t kCasterVehicle = 125;
// The bar kind whose item id is the selection key.
constexpr int32_t kItemBar = 24;
// The skill kind that a blocked vehicle may still use.
constexpr uint8_t kUsableWhenBlocked = 7;

// Two uses count as the same selection when their keys match. An item bar use is keyed by the item
// id alone, so skill and level play no part. Otherwise skill 300 at level 2 gives 300 * 65536 + 2
// = 19660802. The mask on the level keeps a negative one from overwriting the skill's half.
uint32_t selectionKey(int32_t skill, int32_t level, int32_t barKind, int32_t item) {
  if (barKind == kItemBar) return static_cast<uint32_t>(item);
  return ((static_cast<uint32_t>(skill) & 0xFFFFu) << 16) |
         (static_cast<uint32_t>(level) & 0xFFFFu);
}

// Packed like the key, with the kind in the upper half: kind 24 and slot 3 give 1572867.
uint32_t barValue(int32_t barKind, int32_t barSlot) {
  return ((static_cast<uint32_t>(barKind) & 0xFFFFu) << 16) |
         (static_cast<uint32_t>(barSlot) & 0xFFFFu);
}

// A running seat-skill selection of another key ends.
bool sameSelection(uint32_t key) {
  // True only for a running seat-skill selection with this very key, which useSkill takes as the
  // second press that confirms it. Other mouse operations and selection modes are left alone and
  // give false.
  VehicleWorld& world = vehicleWorld();
  if (world.mouseOperation() != kAreaSelection || world.regionSelectMode() != kSkillSelectionMode)
    return false;
  if (world.regionSelectKey() == key) return true;
  world.setMouseOperation(0, true);
  return false;
}

void beginSelection(int32_t skill, int32_t level, int32_t barKind, int32_t barSlot, uint32_t key,
                    int32_t need) {
  // The selection starts in the mode that sameSelection tests for and carries the key along, so a
  // later press can be matched against it.
  charKindPoints().beginRegionSelect(kSkillSelectionMode, barValue(barKind, barSlot), key,
                                     charKindPoints().skillRadius(skill, level), kCasterVehicle,
                                     need);
}

// Exactly one value is pushed in either case, nil standing for no point, so the caller's argument
// count stays right.
void pushPoint(lua_State* L, const Vector3f* point) {
  if (point != nullptr)
    luabind::object(L, *point).push(L);
  else
    lua_pushnil(L);
}

}  // namespace

const void* CClientCharVehicle::getSkillInfoByIndex(int32_t index) {
  // Index 23 names seat 2, slot 3. Negative indexes are sorted out first because integer division
  // truncates toward zero and -3 / 10 would name seat 0. The cap comes before the narrowing cast,
  // as 2560 / 10 = 256 would otherwise wrap round to seat 0.
  ClientSeat* seat =
      index >= 0 ? getSeat(static_cast<uint8_t>(std::min(index / kSlotsPerSeat, 255))) : nullptr;
  if (seat == nullptr) {
    orvix::kernel::LogError(
        "[CClientCharVehicle::getSkillInfoByIndex]: NULL == seat! nPos<%d> \r\n", index);
    return nullptr;
  }
  const ClientSeatInfo* info = seat->getSeatInfo();
  if (info == nullptr) {
    orvix::kernel::LogError(
        "[CClientCharVehicle::getSkillInfoByIndex]: NULL == seatinfo! nPos<%d> \r\n", index);
    return nullptr;
  }
  const auto slot = static_cast<uint32_t>(index % kSlotsPerSeat);
  const uint32_t skill = zephrin::seatSkillId(*info, slot);
  // This level includes the seat's additions, so the skill record found is the one for the raised
  // level.
  const uint32_t level = seat->getSkillLevel(slot);
  return vehicleWorld().skillInfo(static_cast<int32_t>(skill), static_cast<int32_t>(level));
}

bool CClientCharVehicle::useSkill(int32_t skill, int32_t level, int32_t, int32_t barKind,
                                  int32_t barSlot, int32_t item) {
  const uint32_t key = selectionKey(skill, level, barKind, item);
  // Asked before the skill's target need is known, so a selection of another key ends even when
  // the new skill is then refused or goes straight to the target.
  const bool same = sameSelection(key);
  const int32_t need = charKindPoints().getSkillNeedTarget(skill, level);
  switch (need) {
    // The first press of such a skill checks it and opens the selection; the second press with the
    // same key carries it out. Kinds 1 and 2 open a selection on every press that passes the
    // check.
    case 5:
      if (same) {
        vehicleWorld().performRegionSelect();
        return true;
      }
      [[fallthrough]];
    case 1:
    case 2:
      if (!vehicleWorld().skillUseCheck(*this, barKind, barSlot, skill, level, item)) return false;
      beginSelection(skill, level, barKind, barSlot, key, need);
      return true;
    case 4:
    case 6: return false;
    default:
      return useSkillAsAbility(barKind, barSlot, skill, level, item, getTargetObj(), nullptr,
                               false);
  }
}

bool CClientCharVehicle::useRegionSkill(int32_t skill, int32_t level, int32_t, int32_t barKind,
                                        int32_t barSlot, int32_t item) {
  const uint32_t key = selectionKey(skill, level, barKind, item);
  // Called only to end a running selection of another key. The answer is not needed, since this
  // path opens a selection and never performs one.
  sameSelection(key);
  const int32_t need = charKindPoints().getSkillNeedTarget(skill, level);
  if (need != 5) return false;
  beginSelection(skill, level, barKind, barSlot, key, need);
  return true;
}

bool CClientCharVehicle::useSkillAsAbility(int32_t barKind, int32_t barSlot, int32_t skill,
                                           int32_t level, int32_t item, CClientCharBase* target,
                                           const Vector3f* point, bool quiet) {
  static constexpr const char* kLabel = "[CClientCharVehicle::useSkillAsAbility]";
  const cvdata::SkillInfoClient* info = vehicleWorld().skillInfo(skill, level);
  if (info == nullptr) return false;
  // A vehicle in coma is refused before any script runs, unless the skill is of the exempt kind.
  if (info->_cType != kUsableWhenBlocked && _bComa) return false;
  // A missing script function counts as "no self casting", and the chosen target stays.
  const bool self = orvix::script::ScriptCallResult(kLabel, false, [&](lua_State* L) {
    if (!pushTableFunction(L, "SKILLEFFECT", "testNeedSelfCasting")) return false;
    lua_pushinteger(L, skill);
    lua_pushinteger(L, level);
    pushUnit(L, this);
    pushUnit(L, target);
    callPushed(L, 4, 1);
    return lua_toboolean(L, -1) != 0;
  });
  // Replaced before the condition test, so the script judges the same target that is later sent.
  if (self) target = this;
  // Only the code 0 permits the skill. A missing function or an answer that is no number gives -1
  // and so refuses it.
  const int32_t code = orvix::script::ScriptCallResult(kLabel, -1, [&](lua_State* L) {
    if (!pushTableFunction(L, "SKILLEFFECT", "testSkillCondition")) return -1;
    lua_pushinteger(L, barKind);
    lua_pushinteger(L, barSlot);
    lua_pushinteger(L, skill);
    lua_pushinteger(L, level);
    lua_pushinteger(L, item);
    pushUnit(L, this);
    pushUnit(L, target);
    pushPoint(L, point);
    // The 8 must match the pushes above, the point's nil included; the 1 is the result read next.
    callPushed(L, 8, 1);
    return lua_isnumber(L, -1) ? static_cast<int32_t>(lua_tointeger(L, -1)) : -1;
  });
  const bool allowed = code == 0;
  // The level is sent as one byte, where -1 would become 255, so negative levels are kept out of
  // the send.
  if (allowed && level >= 0) {
    sendUseSkill(static_cast<uint32_t>(skill), static_cast<uint8_t>(level),
                 static_cast<uint8_t>(barKind), static_cast<uint8_t>(barSlot),
                 static_cast<uint32_t>(item), target, point);
    return true;
  }
  // Quiet leaves out only the script's notice; the return value is the same either way.
  if (!quiet) {
    orvix::script::ScriptCall(kLabel, [&](lua_State* L) {
      if (!pushTableFunction(L, "Ai", "onUseSkillFailed")) return;
      pushUnit(L, target);
      lua_pushinteger(L, skill);
      lua_pushinteger(L, level);
      lua_pushinteger(L, barKind);
      lua_pushinteger(L, barSlot);
      lua_pushinteger(L, code);
      callPushed(L, 6, 0);
    });
  }
  return allowed;
}

}  // namespace cvgame::vehicle
