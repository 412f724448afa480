// The actor's forwarding operations against answers the input chooses:
// each step picks an operation and the answer its method gives (a missing
// method, nil, a boolean, a number, a numeric string, a table, a raised
// error or a value that is no function). Every result must be the answer
// converted or the operation's neutral result, the stack height must not
// change, each failed call writes exactly one failure line and no
// exception leaves an operation.
#include <lauxlib.h>
#include <lua.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <luabind/luabind.hpp>
#include <string>

#include "client/characters/actor_lua.h"
#include "client/characters/actor_lua_script.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/ntransform.h"
#include "quiet_log.h"
#include "script/lua_manager.h"
#include "script/math_script.h"
#include "script/xml_script.h"
#include "support/capture_appender.h"

namespace {

using client::characters::ActorLua;

enum Kind : uint8_t { kMissing, kNil, kTrue, kFalse, kNumber, kText, kTable, kRaise, kNotFunction };
constexpr int kKinds = 9;

struct Answer {
  Kind kind;
  double number;
};

// Sets actor[method] to a function answering the chosen value.
void setMethod(lua_State* L, const ActorLua& actor, const char* method, const Answer& answer) {
  actor._objActor.push(L);
  switch (answer.kind) {
    case kMissing: lua_pushnil(L); break;
    case kNotFunction: lua_pushnumber(L, answer.number); break;
    default: {
      static const char* const bodies[kKinds] = {nullptr,
                                                 "return function() return nil end",
                                                 "return function() return true end",
                                                 "return function() return false end",
                                                 "return function() return FUZZ_NUMBER end",
                                                 "return function() return '3' end",
                                                 "return function() return {} end",
                                                 "return function() error('fuzz') end",
                                                 nullptr};
      lua_pushnumber(L, answer.number);
      lua_setglobal(L, "FUZZ_NUMBER");
      if (luaL_loadstring(L, bodies[answer.kind]) != 0 || lua_pcall(L, 0, 1, 0) != 0)
        __builtin_trap();
    }
  }
  lua_setfield(L, -2, method);
  lua_pop(L, 1);
}

bool called(const Answer& answer) { return answer.kind != kMissing && answer.kind != kNotFunction; }

// Failure lines expected of one call: a raised error, or an answer that the
// operation's conversion refuses.
int expectedFailures(const Answer& answer, bool convertsBoolean, bool convertsNumber) {
  if (!called(answer)) return 0;
  if (answer.kind == kRaise) return 1;
  if (convertsBoolean) return answer.kind == kTrue || answer.kind == kFalse ? 0 : 1;
  if (convertsNumber) {
    if (answer.kind != kNumber) return 1;
    return 0;
  }
  return 0;
}

int failureLines(const orvix::test::CaptureAppender& log) {
  int n = 0;
  for (const std::string& line : log.lines())
    n += line.find("[LUA]error occurred when call ActorLua::") != std::string::npos;
  return n;
}

struct Check {
  lua_State* L;
  int top;
  orvix::test::CaptureAppender& log;
  void done(int failures) {
    if (lua_gettop(L) != top) __builtin_trap();
    if (failureLines(log) != failures) __builtin_trap();
    log.clear();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static lua_State* L = [] {
    silenceLogForFuzzing();
    lua_State* state = LuaManager::getInstance()->getMainState();
    orvix::script::regMathTypes(state);
    orvix::script::regTinyXml(state);
    client::characters::regActorLua();
    return state;
  }();
  static orvix::test::CaptureAppender log;
  log.clear();
  ActorLua actor;
  ActorLua rider;
  int component = 0;
  for (size_t at = 0; at + 10 <= size && at < 10 * 64; at += 10) {
    const uint8_t operation = data[at];
    Answer answer{static_cast<Kind>(data[at + 1] % kKinds), 0.0};
    std::memcpy(&answer.number, data + at + 2, sizeof answer.number);
    Check check{L, lua_gettop(L), log};
    try {
      switch (operation % 12) {
        case 0:
        case 1: {  // the boolean queries
          static const char* const names[5] = {"isMoving", "isFlying", "isRunWalling", "isJumping",
                                               "isStand"};
          static bool (ActorLua::*const ops[5])() = {&ActorLua::isMoving, &ActorLua::isFlying,
                                                     &ActorLua::isRunWalling, &ActorLua::isJumping,
                                                     &ActorLua::isStand};
          const int which = (operation / 12) % 5;
          setMethod(L, actor, names[which], answer);
          const bool result = (actor.*ops[which])();
          if (result != (called(answer) && answer.kind == kTrue)) __builtin_trap();
          check.done(expectedFailures(answer, true, false));
          break;
        }
        case 2: {
          setMethod(L, actor, "getMoveSpeed", answer);
          const float result = actor.getMoveSpeed();
          const bool ok = called(answer) && answer.kind == kNumber;
          const float wanted = ok ? static_cast<float>(answer.number) : 0.0f;
          if (!(result == wanted || (std::isnan(result) && std::isnan(wanted)))) __builtin_trap();
          check.done(expectedFailures(answer, false, true));
          break;
        }
        case 3: {
          setMethod(L, actor, "useAbility", answer);
          const int32_t result = actor.abilityForceUse(operation);
          const double rounded = std::nearbyint(answer.number);
          const bool fits = rounded >= INT32_MIN && rounded <= INT32_MAX;
          const bool ok = called(answer) && answer.kind == kNumber && fits;
          if (result != (ok ? static_cast<int32_t>(rounded) : 1)) __builtin_trap();
          check.done(called(answer) && answer.kind == kNumber && !fits
                         ? 1
                         : expectedFailures(answer, false, true));
          break;
        }
        case 4: {
          setMethod(L, actor, "equip", answer);
          const bool result = actor.equip(operation % 17, ++component);
          if (result != (called(answer) && answer.kind == kTrue)) __builtin_trap();
          if (actor.getAvataComponent(operation % 17) != component) __builtin_trap();
          check.done(expectedFailures(answer, true, false));
          break;
        }
        case 5: {
          setMethod(L, actor, "mount", answer);
          const orvix::math::Vector3f position(1, 2, 3);
          const bool result = actor.mount(nullptr, &position);
          if (result != (called(answer) && answer.kind == kTrue)) __builtin_trap();
          check.done(expectedFailures(answer, true, false));
          break;
        }
        case 6: {  // the actions ignore their answer
          setMethod(L, actor, client::characters::kActionMethodNames[11 + operation % 19], answer);
          actor.action(11 + operation % 19, operation);
          check.done(answer.kind == kRaise ? 1 : 0);
          break;
        }
        case 7: {
          setMethod(L, actor, "setBattleState", answer);
          actor.setBattleState(operation & 16, operation & 32);
          setMethod(L, actor, "fall", answer);
          actor.fall(static_cast<float>(answer.number));
          check.done(answer.kind == kRaise ? 2 : 0);
          break;
        }
        case 8: {
          setMethod(L, actor, "attachPassenger", answer);
          const uint8_t before = rider._bPassenger;
          const bool result = actor.attachPassenger(&rider);
          const bool through = called(answer) && answer.kind != kRaise;
          if (result != through || rider._bPassenger != (through ? 1 : before)) __builtin_trap();
          check.done(answer.kind == kRaise ? 1 : 0);
          break;
        }
        case 9: {
          setMethod(L, actor, "getTransform", answer);
          orvix::utils::AutoRef<orvix::engine::Ntransform> transform;
          if (actor.getCharacter(transform) || transform) __builtin_trap();
          check.done(answer.kind == kRaise ? 1 : 0);
          break;
        }
        case 10: {
          setMethod(L, actor, "getBone", answer);
          orvix::utils::AutoRef<orvix::engine::Character> model;
          std::string bone;
          if (actor.getBone(operation, model, bone) || model) __builtin_trap();
          // An empty table has no name string in entry 2.
          check.done(answer.kind == kRaise || (called(answer) && answer.kind == kTable) ? 1 : 0);
          break;
        }
        default: {
          setMethod(L, actor, "getCDManagerTable", answer);
          if (luabind::type(actor.getCDManagerValue(operation)) != LUA_TNIL) __builtin_trap();
          // A table without "get" fails at the call of nil.
          check.done(answer.kind == kRaise || (called(answer) && answer.kind == kTable) ? 1 : 0);
          break;
        }
      }
    } catch (...) {
      __builtin_trap();
    }
  }
  return 0;
}
