// CClientCharBase::updateMove: the world matrix of the character's
// transform from its position, facing, move angle, slope, scale and timed
// hit reaction.
#include <lua.h>

#include <cmath>
#include <luabind/luabind.hpp>

#include "actor/actor_call.h"
#include "client/characters/actor_move.h"
#include "client/characters/char_model_config.h"
#include "client/characters/client_char_base.h"
#include "client/scripts/script_values.h"
#include "orvix/engine/group.h"
#include "orvix/engine/ntransform.h"
#include "orvix/math/matrix44f.h"
#include "script/script_call.h"

namespace client::characters {

using orvix::math::Matrix44f;
using orvix::math::Vector3f;

namespace {

// The tilt flag of a look entry ("tanground"); the look table fills the
// entries, so until then no entry asks for tilting.
// The look's ground rule (1 lies along the ground, 0 when long enough),
// -1 without a look.
int32_t tanGroundOf(const CharModelConfig* look) {
  // The -1 matches neither value that updateMove tests, so a character without a look is never
  // tilted to the ground.
  return look != nullptr ? static_cast<int32_t>(look->_bTanGround) : -1;
}

Matrix44f rotation(float angle, float x, float y, float z) {
  Matrix44f m;
  m.MakeRotation(angle, x, y, z);
  return m;
}

}  // namespace

// Asks the Lua function CharAction.getOffsetAttacked for the offset of an action at time t.
// Without that table or function the call ends early and x, y and z keep what the caller put
// there, so callers set them to 0 first.
void CClientCharBase::getActionOffset(int32_t action, float t, float& x, float& y, float& z) {
  orvix::script::ScriptCall("CClientCharBase::getActionOffset", [&](lua_State* L) {
    luabind::object table = luabind::globals(L)["CharAction"];
    if (luabind::type(table) != LUA_TTABLE) return;
    luabind::object function = table["getOffsetAttacked"];
    if (luabind::type(function) != LUA_TFUNCTION) return;
    function.push(L);
    lua_pushnumber(L, action);
    lua_pushnumber(L, t);
    detail::protectedCall(L, 2);
    if (!lua_istable(L, -1)) detail::raiseFailure(L);
    float out[3];
    for (int i = 0; i < 3; ++i) {
      // Each number read stays on the stack and pushes the result table one slot down, hence -1 -
      // i: the third read finds it at -3. Lua counts the elements from 1.
      lua_rawgeti(L, -1 - i, i + 1);
      if (!lua_isnumber(L, -1)) detail::raiseFailure(L);
      out[i] = static_cast<float>(lua_tonumber(L, -1));
    }
    x = out[0];
    y = out[1];
    z = out[2];
  });
}

// Returns true only when a new matrix was written. The heading comes first, then the pitch or
// ground tilt, then the scale, and last the position with the offset of a timed reaction.
bool CClientCharBase::updateMove(float dt) {
  if (_transform == nullptr) return false;
  float a = std::fabs(_fMoveAngleTarget) >= 1e-7f ? _fMoveAngleTarget : _fMoveAngle;
  // An angle past about a quarter turn is folded by half a turn, so the body leans to the nearer
  // side: 2.36 becomes -0.78. What is left is held to 1.5 either way.
  if (a > 1.58f)
    a -= 3.14f;
  else if (a < -1.58f)
    a += 3.14f;
  if (a > 1.5f) a = 1.5f;
  if (a < -1.5f) a = -1.5f;
  Vector3f d = _vDirection;
  if (_fTurnDuration > 0 && _vTurnFromDir != Vector3f(0, 0, 1)) {
    const float r = _fTurnDuration - dt;
    if (r < 0) {
      _fTurnDuration = 0;
    } else {
      _fTurnDuration = r;
      // t is the share of the 0.3 second turn still to go, so it runs from 1 down to 0; with 0.15
      // left, old and new direction count half each.
      const float t = r / 0.3f;
      d = Vector3f(d.x * (1 - t) + _vTurnFromDir.x * t, d.y * (1 - t) + _vTurnFromDir.y * t,
                   d.z * (1 - t) + _vTurnFromDir.z * t);
      d.Normalize();
      // _fTurnElapsed holds the move angle shown when the turn began, not a time; SetDir stores
      // it.
      a = a * (1 - t) + _fTurnElapsed * t;
      _bTransformDirty = 1;
    }
  }
  // The shown angle and direction are kept so that the next SetDir can start its blend from them.
  // The direction is stored before the move angle is applied, or that angle would count twice in
  // the next turn.
  _fMoveAngleLerped = a;
  _vTurnToDir = d;
  if (std::fabs(a) > 0.01f) {
    Matrix44f::TransformPoint(d, rotation(a, 0, 1, 0), d);
    _bTransformDirty = 1;
  }
  float hx = d.x, hz = d.z;
  if (m_MoveMode == MOVEMODE_ROTATE) {
    hx = std::cos(_fSpinAngle);
    hz = std::sin(_fSpinAngle);
    _bTransformDirty = 1;
  }
  if (!_bTransformDirty && !_bActionTimed) return false;
  Vector3f h(hx, 0, hz);
  // A heading without length gives no facing: the last matrix stays.
  if (h.length() < 1e-5f || !std::isfinite(h.x) || !std::isfinite(h.z)) return false;
  h.Normalize();
  // Cleared only after the heading test, so a change that could not be placed stays pending for
  // the next call.
  _bTransformDirty = 0;
  if (m_MoveMode == MOVEMODE_REVERSE) h = h * -1.0f;
  // The sideways axis of the level heading: for h = (0, 0, 1) it is (1, 0, 0), and the matrix
  // below becomes the identity.
  const Vector3f r(h.z, 0, -h.x);
  const float rows[16] = {r.x, 0, h.x, 0, r.y, 1, h.y, 0, r.z, 0, h.z, 0, 0, 0, 0, 1};
  Matrix44f m(rows);
  if (m_MoveMode == MOVEMODE_FLY && !_bLanded && isMoving() && _MoveTowards != 0 &&
      _pActorMove != nullptr) {
    Vector3f v = _pActorMove->_vDelta;
    v.Normalize();
    Vector3f w(v.x, 0, v.z);
    w.Normalize();
    float c = v.Dot(w);
    // Rounding can lift the product of two unit vectors just above 1, where acos gives NaN. For v
    // = (0.6, 0.8, 0) it is 0.6, so b is 0.927, negated because the character climbs.
    if (c > 1.0f) c = 1.0f;
    if (c < -1.0f) c = -1.0f;
    float b = std::acos(c);
    if (v.y > 0) b = -b;
    m.PostMultiply(rotation(b, 1, 0, 0));
  } else {
    bool probe = false;
    if (!_bLanded || _nInWaterState == INWATER_SWIM || _nInWaterState == INWATER_DIVE) {
      _fTurnRate = 0;
    } else {
      const CharModelConfig* entry =
          _bUseMountNode && _pMountModelConfig != nullptr ? _pMountModelConfig : _pModelConfig;
      const int32_t tan = tanGroundOf(entry);
      const float ey = _modelBox[4], ez = _modelBox[5];
      // With rule 0 the box must be more than 2.5 times as long as high: extents of 3 and 1 tilt,
      // 2 and 1 do not.
      if (tan == 1 || (tan == 0 && ez > ey * 2.5f))
        probe = true;
      else
        _fTurnRate = 0;
    }
    if (probe) {
      const float cz = _modelBox[2], ey = _modelBox[4], ez = _modelBox[5];
      if (ez > 0.01f) {
        auto* group = dynamic_cast<orvix::engine::Group*>(_parentNode.get());
        orvix::utils::AutoRef<orvix::engine::Node> self(_transform.get());
        // The node is out of its parent group while the segment is tested. An exit added before
        // the append below would leave the character out of the scene.
        if (group != nullptr) group->remove(self);
        const float l = cz + ez;
        const Vector3f p(_vPosition.x + l * hx, _vPosition.y, _vPosition.z + l * hz);
        float y = 0;
        if (testSegment(p, &y, nullptr, nullptr, ey + 1.0f, false)) {
          // The height difference over the length is taken as the sine of the slope and held to
          // 0.5, at most 30 degrees. Ground 0.4 higher with a length of 2 gives 0.2, about 0.201
          // radians. If the test finds nothing, the last tilt stays.
          float s = (y - _vPosition.y) / ez;
          if (s > 0.5f) s = 0.5f;
          if (s < -0.5f) s = -0.5f;
          _fTurnRate = std::asin(s);
        }
        if (group != nullptr) group->append(self);
      } else if (std::fabs(ez) < 1e-7f) {
        // A box without length cannot be probed, so the flag is set again and the next call
        // retries.
        _bTransformDirty = 1;
      }
    }
    if (std::fabs(_fTurnRate) > 0.001f) m.PostMultiply(rotation(-_fTurnRate, 1, 0, 0));
  }
  Matrix44f scale;
  scale.MakeScale(_vScale.x, _vScale.y, _vScale.z);
  m.PostMultiply(scale);
  float tx = _vPosition.x, ty = _vPosition.y, tz = _vPosition.z;
  // The offsets move only the drawn matrix; _vPosition is not changed.
  if (_bActionTimed) {
    const auto& config = client::scripts::scriptConfigValues();
    const float t = _fActionTime;
    const Vector3f& f = _vDirection;
    switch (_nTimedAction) {
      case 6: {
        float ox = 0, oy = 0, oz = 0;
        getActionOffset(6, t, ox, oy, oz);
        if (_bFromKnockBackEnd) {
          tx = _vKnockBackEnd.x;
          ty = _vKnockBackEnd.y;
          tz = _vKnockBackEnd.z;
        }
        tx -= ox * f.x;
        ty -= oy * f.y;
        tz -= oz * f.z;
        break;
      }
      case 31: {
        const float total = config.charShiftTimeTotal;
        const float v = config.charShiftVelocity;
        // A zero total time would divide by zero, so the speed then stays constant. With total 1,
        // velocity 4 and parameter -1 the acceleration is -4, and at t = 1 the distance is 4 - 2 =
        // 2.
        const float accel = std::fabs(total) > 1e-7f ? config.charShiftPara * v / total : 0.0f;
        const float dist = v * t + 0.5f * accel * t * t;
        tx -= dist * f.x;
        tz -= dist * f.z;
        break;
      }
      // A hop of 0.3 seconds: no height at 0, about 0.155 at 0.15, and back to none at 0.3.
      case 32: ty += 6.9f * (0.0225f - (0.15f - t) * (0.15f - t)); break;
      case 33: {
        float ox = 0, oy = 0, oz = 0;
        getActionOffset(33, t, ox, oy, oz);
        tx -= ox * f.x;
        ty -= oy * f.y;
        tz -= oz * f.z;
        // Stored on every placement, so the last one is where the follow-up action 6 begins.
        _vKnockBackEnd = Vector3f(tx, ty, tz);
        break;
      }
      case 34: {
        // Out and back: 1.5 at 0.15 seconds, and about 0 again at 0.3.
        const float dist = 20.0f * t - 133.33333f * t * t * 0.5f;
        tx -= dist * f.x;
        tz -= dist * f.z;
        break;
      }
      default: break;
    }
  }
  m.set(0, 3, tx);
  m.set(1, 3, ty);
  m.set(2, 3, tz);
  _transform->setMatrix(m.data());
  return true;
}

}  // namespace client::characters
