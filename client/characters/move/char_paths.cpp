// CClientCharBase: moving to positions over the navigation mesh, the
// companions' follow points, running a path point by point, the arrival
// and turning towards a position or direction.
#include <lua.h>

#include <cfloat>
#include <cmath>
#include <luabind/luabind.hpp>

#include "actor/actor_call.h"
#include "client/characters/actor_move.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_base.h"
#include "move/move_math.h"
#include "orvix/kernel/finite_numbers.h"
#include "script/event_dispatcher.h"
#include "script/script_call.h"
#include "zephrin/ability_cache.h"

namespace client::characters {

using orvix::math::Vector3f;

namespace {

int32_t abilityId(const char* name) {
  return zephrin::LuaAbilityCommon::getInstance().abilityName2ID(name);
}

// A path of one point or none has the length 0.
float pathLength(const std::vector<Vector3f>& path) {
  float sum = 0;
  for (size_t i = 1; i < path.size(); ++i) sum += move_math::sub(path[i], path[i - 1]).length();
  return sum;
}

}  // namespace

// Returns 2 when the target is refused or has no path, 0 when the character is already there and 1
// when it starts to run.
int32_t CClientCharBase::moveToPos(const Vector3f& target, bool flag, float tolerance) {
  if (!move_math::finite(target)) return 2;
  CharacterWorld& world = characterWorld();
  if (world.getLevel() != 0 && !world.isOnMesh(target, tolerance)) {
    // A target off the mesh is still accepted when there is ground within the tolerance. In level
    // 0 neither test is made.
    if (!testSegment(target, nullptr, nullptr, nullptr, tolerance, false)) return 2;
  }
  if (VehicleSeat* seat = getVehicleSeat(); seat != nullptr && seat->isDriver()) {
    CClientCharBase* vehicle = getVehicle();
    // The driver does not walk; the vehicle makes the move and its result is handed back.
    return vehicle->moveToPos(target, flag, 5.0f);
  }
  // The length is squared, so this means closer than 0.1.
  if (move_math::sub(target, _vPosition).LengthSquared() < 0.01f) return 0;
  std::vector<Vector3f> path = world.findPath(_vPosition, target);
  if (path.size() < 2) return 2;
  // The path begins at the character's own place, which is no point to run to.
  path.erase(path.begin());
  runToPos(path, flag);
  return 1;
}

bool CClientCharBase::moveToTarget(CClientCharBase* other) {
  if (other == nullptr) return false;
  moveToPos(other->_vPosition, true, 5.0f);
  return true;
}

float CClientCharBase::getPathLength(const Vector3f& target) {
  std::vector<Vector3f> path = characterWorld().findPath(_vPosition, target);
  // FLT_MAX stands for no path, so a comparison with a range treats the target as out of reach.
  if (path.size() < 2) return FLT_MAX;
  // The path may end short of the target; a gap of more than 0.1 is added as a straight last leg.
  if (move_math::sub(path.back(), target).LengthSquared() > 0.01f) path.push_back(target);
  return pathLength(path);
}

float CClientCharBase::getPathDistance(CClientCharBase* other) {
  if (other == nullptr) return FLT_MAX;
  return getPathLength(other->_vPosition);
}

int32_t CClientCharBase::moveNearPos(const Vector3f& target, float distance, bool flag) {
  // Written as a negation so that NaN also becomes 0.1.
  if (!(distance >= 0.1f)) distance = 0.1f;
  // The slack of 0.5 avoids tiny moves: for a distance of 2, a path of 2.4 is near enough, and the
  // arrival is reported without a run.
  if (getPathLength(target) < distance + 0.5f) {
    turnToPos(target);
    onArriveDest();
    return 0;
  }
  std::vector<Vector3f> path = characterWorld().findPath(_vPosition, target);
  if (path.size() < 2) return 2;
  if (move_math::sub(path.back(), target).length() > distance) return 2;
  if (distance > 0.2f) {
    // Walk back from the target through the points until the length behind
    // reaches the distance; the new end lies on that segment.
    auto lerp = [](const Vector3f& from, const Vector3f& to, float t) {
      return Vector3f(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
                      from.z + (to.z - from.z) * t);
    };
    // The gap between the path's end and the target counts towards the distance. With no gap, a
    // distance of 3 and last segments of 2 and 4, the walk back uses up 2 and puts the new end at
    // (3 - 2) / 4 = 0.25 of the longer one.
    float sum = move_math::sub(path.back(), target).length();
    if (sum >= distance) {
      path.push_back(lerp(target, path.back(), sum > 1e-7f ? distance / sum : 0.0f));
    } else {
      bool cut = false;
      for (size_t i = path.size() - 1; i >= 1; --i) {
        const float segment = move_math::sub(path[i], path[i - 1]).length();
        if (sum + segment >= distance) {
          if (i == 1) return 0;
          const Vector3f end =
              lerp(path[i], path[i - 1], segment > 1e-7f ? (distance - sum) / segment : 0.0f);
          // Drops point i and those after it, as they lie closer to the target than the new end.
          path.resize(i);
          path.push_back(end);
          cut = true;
          break;
        }
        sum += segment;
      }
      if (!cut) return 2;
    }
  }
  path.erase(path.begin());
  runToPos(path, flag);
  return 1;
}

void CClientCharBase::setPetFollowOffset(const Vector3f& offset, bool lansquenet) {
  // The offset is stored before the checks, so a companion shown later still gets it from
  // placePetShow.
  _vPetFollowOffset[lansquenet ? 1 : 0] = offset;
  CClientCharBase* companion = lansquenet ? _pLansquenetShow : _pPetShow;
  if (_nCreateKind != kCreateWorld || companion == nullptr || companion == this) return;
  companion->moveToPos(move_math::add(_vDestination, offset), true, 5.0f);
}

void CClientCharBase::placePetShow(bool lansquenet) {
  CClientCharBase* companion = lansquenet ? _pLansquenetShow : _pPetShow;
  if (_nCreateKind != kCreateWorld || companion == nullptr || companion == this) return;
  const Vector3f& offset = _vPetFollowOffset[lansquenet ? 1 : 0];
  companion->setPosition(move_math::add(_vPosition, offset));
  // After the jump to the owner's side the companion heads for the owner's destination, not for
  // the place where the owner stands now.
  companion->moveToPos(move_math::add(_vDestination, offset), true, 5.0f);
}

void CClientCharBase::runToPos(const std::vector<Vector3f>& path, int32_t syncFlag) {
  // The whole path is checked before anything changes, so a refused path leaves the current run as
  // it is.
  for (const Vector3f& point : path)
    if (orvix::kernel::RefuseNonFinite("CClientCharBase::runToPos", {point.x, point.y, point.z}))
      return;
  if (_nCharType == CHARTYPE_USER) {
    if (characterWorld().getLevel() == 0 || !characterWorld().canAutoMove()) return;
  }
  _vecPath = path;
  if (_vecPath.empty()) {
    StopMove();
    return;
  }
  // The front of the path is the point being run to; OnArriveDestPos removes it on arrival.
  _vDestination = _vecPath.front();
  faceDestination();
  const int32_t id = abilityId("RunToPos");
  if (_nCharType == CHARTYPE_USER && isGameUser()) synchronizeAbility(id, false);
  useAbility(id, 1, 0, static_cast<uint8_t>(syncFlag));
}

bool CClientCharBase::OnArriveDestPos() {
  if (!_vecPath.empty()) _vecPath.erase(_vecPath.begin());
  if (!_vecPath.empty()) {
    // The running ability goes on between points; it is not used again here, just synchronised for
    // the game's user.
    _vDestination = _vecPath.front();
    faceDestination();
    if (_nCharType == CHARTYPE_USER && isGameUser())
      synchronizeAbility(abilityId("RunToPos"), false);
    return true;
  }
  return onArriveDest();
}

bool CClientCharBase::onArriveDest() {
  // The actor move may take the arrival for itself; then there is no stop, event, request or
  // script call.
  if (_pActorMove != nullptr && _pActorMove->_syn.onArrived()) return true;
  // Stopping comes before the event and the script, so a new run started by one of them is not
  // cancelled here.
  StopMove();
  orvix::kernel::getScriptListenerRegistry().postCustomEvent(CUSTOMEVENT_ARRIVE_DEST, getType(),
                                                             static_cast<int32_t>(getDBID()));
  if (isGameUser()) {
    // The request id is sent as two bytes, the low one first.
    const uint8_t request[2] = {static_cast<uint8_t>(kArriveRequestId & 0xFF),
                                static_cast<uint8_t>(kArriveRequestId >> 8)};
    characterWorld().sendRequest(request, sizeof request);
  }
  orvix::script::ScriptCall("[CClientCharBase::onArriveDest] Ai.onArrived", [&](lua_State* L) {
    luabind::object ai = luabind::globals(L)["Ai"];
    if (luabind::type(ai) != LUA_TTABLE) return;
    luabind::object function = ai["onArrived"];
    if (luabind::type(function) != LUA_TFUNCTION) return;
    // The function must be on the stack before its one argument, as the protected call expects
    // that order.
    function.push(L);
    detail::pushObject(L, _objUnit);
    detail::protectedCall(L, 1);
  });
  return true;
}

bool CClientCharBase::getAutoMoveDestPos(Vector3f& out) const {
  if (_vecPath.empty()) return false;
  // The final point of the path, while _vDestination holds the next one.
  out = _vecPath.back();
  return true;
}

bool CClientCharBase::turnToPos(const Vector3f& position) {
  return turnToDir(move_math::sub(position, _vPosition));
}

bool CClientCharBase::turnToDir(const Vector3f& direction) {
  if (orvix::kernel::RefuseNonFinite("CClientCharBase::turnToDir",
                                     {direction.x, direction.y, direction.z}))
    return false;
  Vector3f d = direction;
  d.Normalize();
  _vTurnDestDir = d;
  _vDirection.Normalize();
  float c = _vDirection.Dot(d);
  // Rounding can push the dot product of two unit vectors slightly past 1 or -1, where acos would
  // give NaN.
  if (c > 0.9999989867f) c = 1.0f;
  if (c < -0.9999989867f) c = -1.0f;
  const float angle = std::acos(c);
  float speed = 6.28f;
  orvix::script::ScriptCall("CHARACTION_TURN", [&](lua_State* L) {
    luabind::object actor = luabind::globals(L)["ActorLua"];
    if (luabind::type(actor) != LUA_TTABLE) return;
    luabind::object value = actor["AvgTurnSpeed"];
    if (luabind::type(value) != LUA_TNUMBER) return;
    const float read = luabind::object_cast<float>(value);
    // A speed that is not finite or about zero would give a turn without
    // end: the default stays.
    if (std::isfinite(read) && std::fabs(read) > 1e-7f) speed = read;
  });
  // The angle from acos has no side, so the sign comes from the cross product. Facing (0, 0, 1), a
  // turn to (1, 0, 0) gives 1 and one to (-1, 0, 0) gives -1.
  const float s = _vDirection.z * d.x - _vDirection.x * d.z;
  if (s < 0) speed = -speed;
  // With a positive speed the sign of the time carries the side of the turn: a quarter turn at
  // 6.28 takes 0.25, or -0.25 to the other side.
  _fTurnTime = angle / speed;
  useAbility(abilityId("TurnToDir"), 0, 0, 1);
  return true;
}

}  // namespace client::characters
