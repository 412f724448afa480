// The jump of a passenger leaving a seat: away from the vehicle's side
// that the seat is nearer, far enough to clear the vehicle's box.
#include <luabind/luabind.hpp>

#include <cmath>

#include "client/game/vehicle/client_char_vehicle.h"
#include "client/game/vehicle/client_seat.h"
#include "client/game/vehicle/vehicle_db.h"
#include "client/game/vehicle/vehicle_world.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"

namespace cvgame::vehicle {

using client::characters::CClientCharBase;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;

namespace {

// These two stand in when the script library gives no number of its own.
constexpr float kDefaultMuzzleSpeed = 12.0f;
constexpr float kDefaultGravity = 9.8f;
constexpr float kHalfPi = 1.5707963705062866f;
constexpr float kLeastDrop = 0.0000001f;

// The script number "mylib.<name>", or the fallback when it is none.
float mylibNumber(const char* name, float fallback) {
  // The type must be a real number; a string such as "12" also yields the fallback.
  return orvix::script::ScriptCallResult("ClientSeat::preJumpDown", fallback, [&](lua_State* L) {
    luabind::object lib = luabind::globals(L)["mylib"];
    if (luabind::type(lib) != LUA_TTABLE) return fallback;
    luabind::object value = lib[name];
    if (luabind::type(value) != LUA_TNUMBER) return fallback;
    return luabind::object_cast<float>(value);
  });
}

}  // namespace

bool ClientSeat::groundBelow(CClientCharBase& character, float& height) const {
  return CClientCharBase::testSegment(character._vPosition, &height, nullptr, nullptr, 0.0f, false);
}

// Direction, speed and yaw are written only at the very end, so after a false they still hold what
// the caller put in.
bool ClientSeat::preJumpDown(Vector3f& direction, float& speed, float& yaw) {
  CClientCharBase* passenger = getPassenger();
  if (passenger == nullptr) {
    orvix::kernel::LogError("[ClientSeat::preJumpDown]: NULL == passenger! \r\n");
    return false;
  }
  Matrix44f bone;
  if (info_ == nullptr || !boneMatrix(info_->_sAttachBone, bone)) return false;
  const float px = bone.get(0, 3), pz = bone.get(2, 3);
  const int32_t mode = vehicleWorld().axisMode();
  const Vector3f forward = forwardAxis(mode);
  Vector3f turned;
  Matrix44f::transformPoint(turned, bone, forward);
  turned.Normalize();

  float ground = 0.0f;
  if (!groundBelow(*passenger, ground)) return false;
  const float drop = passenger->_vPosition.y - ground;
  // Written as a negated test so that a NaN drop is refused along with a passenger on or under the
  // ground.
  if (!(drop > kLeastDrop)) return false;

  // Used as half widths along x and z. In mode 2, a half width of 1.5 and a seat at x = -0.5 leave
  // 1.0 to the left side.
  const float halfX = vehicle_->_modelBox[3], halfZ = vehicle_->_modelBox[5];
  float side = 0.0f;
  bool left = false;
  switch (mode) {
    case 1:
      side = halfZ - std::fabs(pz);
      left = pz > 0.0f;
      break;
    case 2:
      side = halfX - std::fabs(px);
      left = px < 0.0f;
      break;
    case 3:
      side = halfZ - std::fabs(pz);
      left = pz < 0.0f;
      break;
    case 4:
      side = halfX - std::fabs(px);
      left = px > 0.0f;
      break;
    default: break;
  }
  const ClientVehicleInfo* record = vehicle_->getVehicleInfo();
  // A squared contact distance of 4 adds 0.5 * 2 = 1.0 to the way.
  if (record != nullptr && record->_fContactDisSq > 0.0f)
    side += 0.5f * std::sqrt(record->_fContactDisSq);

  float dot = forward.Dot(turned);
  // Rounding can push the dot product just past 1, where acos would give NaN.
  dot = std::fmax(-1.0f, std::fmin(1.0f, dot));
  float angle = std::acos(dot);
  Vector3f cross = forward;
  cross.Cross(turned);
  // acos gives no sign, so the cross product's y tells which way the bone is turned. The quarter
  // turn added next points the jump sideways.
  if (cross.y > 0.0f) angle = -angle;
  angle = left ? angle - kHalfPi : angle + kHalfPi;

  Matrix44f turn;
  turn.MakeRotation(angle, 0.0f, 1.0f, 0.0f);
  Vector3f out;
  Matrix44f::transformPoint(out, turn, passenger->_vDirection);

  const float v = mylibNumber("JUMPUP_MUZZLE_V", kDefaultMuzzleSpeed);
  const float g = mylibNumber("GRAVITY", kDefaultGravity);
  // Time to rise at v and fall to the ground: v = 12, g = 9.8 and a drop of 2 give about 2.61
  // seconds. A way of 3 then needs a speed of about 1.15.
  const float flight = (v + std::sqrt(v * v + 2.0f * g * drop)) / g;
  // Must come before the division below; it also catches a script gravity of 0.
  if (!std::isfinite(flight) || flight <= 0.0f) return false;
  direction = out;
  speed = side / flight;
  yaw = angle;
  return true;
}

}  // namespace cvgame::vehicle
