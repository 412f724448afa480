// Stalls from the local player's side: opening another player's stall
// (request 503, walking there when far) and the rules for opening its own.
#include <lua.h>

#include "actor/actor_call.h"
#include "base/user_requests.h"
#include "client/characters/char_kind_points.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_user.h"
#include "client/data/maps/client_region.h"
#include "client/data/maps/map_info.h"
#include "script/script_call.h"
#include "zephrin/server_region.h"

namespace client::characters {
namespace {

constexpr int32_t kStateIdle = 2;
constexpr int32_t kStateStall = 10;
constexpr int32_t ACTION_STALL = 20;
constexpr int32_t kStallLevel = 10;
constexpr int32_t kOpenStallAction = 22;
constexpr uint16_t kOpenStallRequest = 503;
// Another player's stall opens from this far.
constexpr float kStallReach = 10.0f;

// Both conditions count: the state alone isn't enough, as a character of another type in state 10
// is not accepted.
bool keepsStall(CClientCharBase& c) {
  const int32_t type = c.GetCharType();
  return (type == CHARTYPE_PLAYER || type == CHARTYPE_USER) && c._eState == kStateStall;
}

// Returns false so that a rule can show its hint and refuse in one statement.
bool refuse(const char* key) {
  charKindPoints().showStringHint(key, "");
  return false;
}

// Property 3 of the region the server confirmed; 0 without one.
int32_t stallProperty(const CClientCharUser& user) {
  const cvdata::MapInfo* map = characterWorld().currentMapInfo();
  if (map == nullptr || user._nRegionIndex < 0) return 0;
  // A region of another class gives a null pointer here and ends as 0, the same as no region.
  const auto* region =
      dynamic_cast<const zephrin::CClientRegion*>(map->regions.getRegion(user._nRegionIndex));
  return region != nullptr ? region->property().getProperty(zephrin::REGION_PRO_CAN_STALL) : 0;
}

}  // namespace

// An owner that is null or keeps no stall is ignored without a hint. Too far away, an idle user
// starts walking with the open-stall action and no request is sent yet; in another state only the
// hint appears.
void CClientCharUser::OpenStall(CClientCharBase* owner) {
  if (owner == nullptr || !keepsStall(*owner)) return;
  // Compares squares, so the limit is 100: a distance of exactly 10 still opens the stall.
  if (getDistanceSq(owner->_vPosition) > kStallReach * kStallReach) {
    if (_eState == kStateIdle)
      characterWorld().moveToEntity(owner, kOpenStallAction, true, 0, false);
    else
      charKindPoints().showStringHint("OUT_OF_RANGE", "");
    return;
  }
  // Runs before the request goes out, so what it clears can't come from the answer. A missing
  // function doesn't stop the request.
  orvix::script::ScriptCall("[CClientCharUser::OpenStall]", [](lua_State* L) {
    if (!detail::pushGlobalFunction(L, "ClientPet_ExtDataInLua", "clearExtData4PromptData")) return;
    detail::protectedCall(L, 0);
  });
  UserRequest request(kOpenStallRequest);
  request.mpid(owner->MPID);
  request.send();
}

// The order decides which hint appears when several rules fail, as the first refusal ends the
// check. A result of 1 from canDoActionInState means refused. Level 9 is turned down, level 10
// passes.
bool CClientCharUser::canOpenStall() {
  if (canDoActionInState(ACTION_STALL) == 1) return refuse("STRING_STALL_PLAYER_STATE");
  if (_bBattling != 0) return refuse("STRING_STALL_STATE_CANNOT");
  // A stored duel id alone doesn't block: the opponent must also be found.
  if (_mpidDuelTarget != orvix::kernel::bxMPID{} && getDuelTarget() != nullptr)
    return refuse("STRING_STALL_STATE_CANNOT");
  if (getLevel() < kStallLevel) return refuse("STRING_STALL_NOTENOUGH_LV");
  if (stallProperty(*this) == 1) return true;
  return refuse("STRING_STALL_PLAYER_REGION");
}

}  // namespace client::characters
