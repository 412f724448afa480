// The area selection's effects: the ground effect under the mouse, coloured
// by whether the skill reaches the point, the emission track from the
// caster, and the point an emission skill aims at.
#include <lua.h>

#include <cmath>

#include <luabind/luabind.hpp>
#include "client/characters/client_char_base.h"
#include "client/game/world/game.h"
#include "region_select_skill.h"
#include "script/script_call.h"
#include "script_calls.h"

namespace cvgame::world {

namespace {

using orvix::math::Matrix44f;
using orvix::math::Vector3f;

constexpr int32_t kGroundMode = 25;
constexpr int32_t kEmissionMode = 28;
// The ground under the mouse as the hover takes it.
constexpr uint32_t kHoverContact = 1;
constexpr const char* kOutOfRange = "forbid_select";
constexpr const char* kEmissionInRange = "targetselect02";
constexpr const char* kGroundInRange = "region_select";
constexpr const char* kEmissionTrack = "emission_track";

void pushPoint(lua_State* L, const Vector3f& point) { luabind::object(L, point).push(L); }

// "SKILLEFFECT.testSkillDistance"(skill, level, caster, point): true only
// for a true answer.
bool skillReaches(const RegionSkill& skill, CClientCharBase* caster, const Vector3f& point) {
  return orvix::script::ScriptCallResult(
      "CGame::updateRegionSelectEffect", false, [&](lua_State* L) {
        if (!pushScriptFunction(L, "SKILLEFFECT.testSkillDistance")) return false;
        lua_pushinteger(L, skill.id);
        lua_pushinteger(L, skill.level);
        pushUnit(L, caster);
        pushPoint(L, point);
        if (lua_pcall(L, 4, 1, 0) != 0) throw luabind::error(L);
        const bool reaches = lua_type(L, -1) == LUA_TBOOLEAN && lua_toboolean(L, -1) != 0;
        lua_pop(L, 1);
        return reaches;
      });
}

// "SKILLEFFECT.getSkillEffectRadius"(skill, level); 0 without a number.
double skillRadius(const RegionSkill& skill) {
  return orvix::script::ScriptCallResult("CGame::updateRegionSelectEffect", 0.0, [&](lua_State* L) {
    if (!pushScriptFunction(L, "SKILLEFFECT.getSkillEffectRadius")) return 0.0;
    lua_pushinteger(L, skill.id);
    lua_pushinteger(L, skill.level);
    if (lua_pcall(L, 2, 1, 0) != 0) throw luabind::error(L);
    const double radius =
        lua_type(L, -1) == LUA_TNUMBER ? static_cast<double>(lua_tonumber(L, -1)) : 0.0;
    lua_pop(L, 1);
    return radius;
  });
}

bool usableRadius(double radius) { return std::isfinite(radius) && radius > 0.0; }

// A scaling by (radius, 1, radius) placed at the point.
Matrix44f groundPlacement(const Vector3f& point, float radius) {
  Matrix44f world;
  world.set(0, 0, radius);
  world.set(2, 2, radius);
  world.set(0, 3, point.x);
  world.set(1, 3, point.y);
  world.set(2, 3, point.z);
  return world;
}

// Element i of the table at the stack index, pushed; whether it has the
// type.
bool elementOf(lua_State* L, int table, int i, int type) {
  lua_rawgeti(L, table, i);
  return lua_type(L, -1) == type;
}

// The table on top as (string, integer, finite number, boolean); false for
// anything else. The stack is left as found.
bool readEmissionParams(lua_State* L, CGame::EmissionParams& params) {
  if (lua_type(L, -1) != LUA_TTABLE) return false;
  const int top = lua_gettop(L);
  bool ok = elementOf(L, top, 1, LUA_TSTRING);
  if (ok) params.name = lua_tostring(L, -1);
  ok = ok && elementOf(L, top, 2, LUA_TNUMBER);
  if (ok) {
    const lua_Number value = lua_tonumber(L, -1);
    ok = value == std::floor(value) && std::fabs(value) < 2147483648.0;
    params.point = ok ? static_cast<int32_t>(value) : 0;
  }
  ok = ok && elementOf(L, top, 3, LUA_TNUMBER);
  if (ok) {
    params.speed = static_cast<float>(lua_tonumber(L, -1));
    ok = std::isfinite(params.speed);
  }
  ok = ok && elementOf(L, top, 4, LUA_TBOOLEAN);
  if (ok) params.boneAxis = lua_toboolean(L, -1) != 0;
  lua_settop(L, top);
  return ok;
}

// The shown ground effect removed and the named one made at the point,
// scaled by the radius.
void replaceGroundEffect(const GameServices& services, CGame::RegionSelectEffects& effects,
                         const char* name, const Vector3f& point, double radius) {
  if (effects.effectId >= 0 && services.deleteEffect) services.deleteEffect(effects.effectId, 0.0f);
  effects.radius = radius;
  effects.effectId =
      services.createEffect ? services.createEffect(name, point, static_cast<float>(radius)) : -1;
  effects.name = effects.effectId >= 0 ? name : "";
}

// The named effect at the point: the shown one moved when it is that
// effect, else made anew with the skill's radius. A radius the scripts do
// not give as a positive number shows the out-of-range effect at its own
// size: no scale of it can be drawn.
template <class Radius>
void showGroundEffect(const GameServices& services, CGame::RegionSelectEffects& effects,
                      const char* name, const Vector3f& point, Radius askRadius) {
  const auto shown = [&](const char* effect) {
    return effects.effectId >= 0 && effects.name == effect;
  };
  if (!shown(name)) {
    double radius = askRadius();
    if (!usableRadius(radius)) {
      name = kOutOfRange;
      radius = 1.0;
    }
    if (!shown(name)) {
      replaceGroundEffect(services, effects, name, point, radius);
      return;
    }
  }
  if (services.effectMatrix)
    services.effectMatrix(effects.effectId,
                          groundPlacement(point, static_cast<float>(effects.radius)));
}

}  // namespace

bool CGame::getEmissionTarget(uint16_t skillId, uint8_t level, CClientCharBase* caster,
                              Vector3f& point, EmissionParams& params) {
  if (caster == nullptr) return false;
  const bool given =
      orvix::script::ScriptCallResult("CGame::getEmissionTarget", false, [&](lua_State* L) {
        if (!pushScriptFunction(L, "SKILLEFFECT.getClientEffectEmissionDirParam")) return false;
        lua_pushinteger(L, skillId);
        lua_pushinteger(L, level);
        if (lua_pcall(L, 2, 1, 0) != 0) throw luabind::error(L);
        const bool read = readEmissionParams(L, params);
        lua_pop(L, 1);
        return read;
      });
  if (!given || !services_.emissionPoint) return false;
  Vector3f aim = caster->_vDirection;
  if (!services_.emissionPoint(params.name.c_str(), caster, params.point, params.speed,
                               params.boneAxis, aim) ||
      !std::isfinite(aim.x) || !std::isfinite(aim.y) || !std::isfinite(aim.z))
    return false;
  point = aim;
  return true;
}

void CGame::updateRegionSelectEffect() {
  if (m_pUser == nullptr ||
      (m_nMouseOperation != kGroundMode && m_nMouseOperation != kEmissionMode))
    return;
  RegionSkill skill;
  if (!resolveRegionSkill(*this, m_regionSelection, skill)) return;
  if (!services_.hasSkillRecord || !services_.hasSkillRecord(skill.id, skill.level)) return;
  CClientCharBase* caster = regionSelectCaster();
  Vector3f point;
  EmissionParams params;
  const bool found =
      m_nMouseOperation == kEmissionMode
          ? caster != nullptr && getEmissionTarget(skill.id, skill.level, caster, point, params)
          : services_.groundPick && services_.groundPick(kHoverContact, point);
  if (!found) return;
  const bool reaches = skillReaches(skill, caster, point);
  const char* name = !reaches                             ? kOutOfRange
                     : m_nMouseOperation == kEmissionMode ? kEmissionInRange
                                                          : kGroundInRange;
  showGroundEffect(services_, m_regionEffects, name, point, [&] { return skillRadius(skill); });
  if (m_nMouseOperation != kEmissionMode || m_regionEffects.trackId >= 0 ||
      !services_.emissionEffect)
    return;
  m_regionEffects.trackId =
      services_.emissionEffect(kEmissionTrack, caster, params.point, point, params.speed);
}

void CGame::clearRegionSelectEffects() {
  if (services_.deleteEffect) {
    if (m_regionEffects.trackId >= 0) services_.deleteEffect(m_regionEffects.trackId, 0.0f);
    if (m_regionEffects.effectId >= 0) services_.deleteEffect(m_regionEffects.effectId, 0.0f);
  }
  m_regionEffects.trackId = -1;
  m_regionEffects.effectId = -1;
  m_regionEffects.name.clear();
}

}  // namespace cvgame::world
