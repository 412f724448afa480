// The actor's forwarding operations against answers the input chooses:
// each step picks an operation and the answer its method gives (a missing
// method, nil, a boolean, a number, a numeric string, a table, a raised
// error or a value that is no function). Every result must be the answer
// converted or the operation's neutral result, the stack height must not
// change, each failed call writes exactly one failure line and no
// exception leaves an operation. The local player's skill and ability use
// meets the skill, AI and actor scripts answering the same way: a request
// goes out only after a test answered a strict 0 or true.
#include <lauxlib.h>
#include <lua.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <luabind/luabind.hpp>
#include <string>

#include "client/characters/actor_lua.h"
#include "client/characters/actor_lua_script.h"
#include "client/characters/char_kind_points.h"
#include "client/characters/character_script.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_user.h"
#include "client/characters/user_dialogs.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/ntransform.h"
#include "quiet_log.h"
#include "script/kernel_script.h"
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

// Pushes the chosen answer's method: nil when missing, a number for a value
// that is no function, else a function answering the value.
void pushAnswer(lua_State* L, const Answer& answer) {
  switch (answer.kind) {
    case kMissing: lua_pushnil(L); break;
    case kNotFunction: lua_pushnumber(L, answer.number); break;
    default: {
      // The number is the chunk's argument, kept by each function made.
      static const char* const bodies[kKinds] = {nullptr,
                                                 "return function() return nil end",
                                                 "return function() return true end",
                                                 "return function() return false end",
                                                 "local n = ... return function() return n end",
                                                 "return function() return '3' end",
                                                 "return function() return {} end",
                                                 "return function() error('fuzz') end",
                                                 nullptr};
      if (luaL_loadstring(L, bodies[answer.kind]) != 0) __builtin_trap();
      lua_pushnumber(L, answer.number);
      if (lua_pcall(L, 1, 1, 0) != 0) __builtin_trap();
    }
  }
}

// Sets actor[method] to the chosen answer's method.
void setMethod(lua_State* L, const ActorLua& actor, const char* method, const Answer& answer) {
  actor._objActor.push(L);
  pushAnswer(L, answer);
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

// Sets the global table's field (the table made when missing) as
// setMethod sets an actor's method.
void setGlobalMethod(lua_State* L, const char* table, const char* field, const Answer& answer) {
  lua_getglobal(L, table);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setglobal(L, table);
  }
  pushAnswer(L, answer);
  lua_setfield(L, -2, field);
  lua_pop(L, 1);
}

// A strict 0: a number that is exactly zero.
bool strictZero(const Answer& answer) {
  return called(answer) && answer.kind == kNumber && answer.number == 0;
}

// The skill book knows every skill; the world knows the user alone.
class AnyKindDialogs : public client::characters::UserDialogs {
 public:
  int32_t skillKind(int32_t, int32_t) override { return 1; }
};

class UserOnlyWorld : public client::characters::CharacterWorld {
 public:
  client::characters::CClientCharBase* user = nullptr;
  client::characters::CClientCharBase* GetUser() override { return user; }
  client::characters::CClientCharBase* LookupChar(const orvix::kernel::bxMPID&) override {
    return nullptr;
  }
  int32_t getLevel() override { return 0; }
  int32_t getStage() override { return 4; }
  void onCharPositionChanged(client::characters::CClientCharBase*) override {}
  void removeAttachedEffects(const client::characters::CClientCharBase*) override {}
};

// Counts the requests; the skill's need of a target is the input's.
class CountingPoints : public client::characters::CharKindPoints {
 public:
  int requests = 0;
  int32_t need = 1;
  void sendRequest(const uint8_t*, uint32_t) override { ++requests; }
  int32_t getSkillNeedTarget(int32_t, int32_t) override { return need; }
  bool isKeyPressed(uint32_t) override { return false; }
  void beginRegionSelect(int32_t, uint32_t, uint32_t, uint8_t, int32_t, int32_t) override {}
  void showStringHint(const char*, const char*) override {}
};

struct UserScene {
  AnyKindDialogs dialogs;
  UserOnlyWorld world;
  CountingPoints points;
  client::characters::CClientCharUser* user = nullptr;
};

UserScene& userScene(lua_State* L) {
  static UserScene& scene = *[L] {
    orvix::script::regKernelFunctions(L);
    client::characters::regCharacterLua();
    auto* made = new UserScene;
    made->user = new client::characters::CClientCharUser(0);
    made->user->MPID = orvix::kernel::bxMPID{7, 1};
    made->world.user = made->user;
    return made;
  }();
  client::characters::setUserDialogs(&scene.dialogs);
  client::characters::setCharacterWorld(&scene.world);
  client::characters::setCharKindPoints(&scene.points);
  return scene;
}

void leaveUserScene() {
  client::characters::setUserDialogs(nullptr);
  client::characters::setCharacterWorld(nullptr);
  client::characters::setCharKindPoints(nullptr);
}

// The user's skill and ability use against answers of two scripts; the
// operation's low bits choose what runs.
[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "fuzz_actor_answers: %s\n", what);
  std::abort();
}

void useAsUser(lua_State* L, uint8_t operation, const Answer& first, const Answer& second) {
  UserScene& scene = userScene(L);
  client::characters::CClientCharUser& user = *scene.user;
  scene.points.requests = 0;
  switch ((operation / 12) % 4) {
    case 0: {  // a skill that needs a target
      scene.points.need = 1;
      setGlobalMethod(L, "SKILLEFFECT", "testNeedSelfCasting", first);
      setGlobalMethod(L, "SKILLEFFECT", "testSkillCondition", second);
      user.useSkill(8, operation & 3, 0, 1, 2, 3);
      const bool self = called(first) && first.kind == kTrue;
      if (scene.points.requests != (self || strictZero(second) ? 1 : 0))
        fail("a skill command sent against its tests' answers");
      break;
    }
    case 1: {  // a skill used as an ability, quiet or not
      const bool quiet = (operation & 1) != 0;
      setGlobalMethod(L, "SKILLEFFECT", "isAutoUse", first);
      setGlobalMethod(L, "SKILLEFFECT", "testSkillCondition", second);
      setGlobalMethod(L, "Ai", "onUseSkillFailed", first);
      user.useSkillAsAbility(1, 2, 8, 1, 0, nullptr, nullptr, quiet);
      const bool autoAttack = called(first) && first.kind == kTrue && !quiet;
      if (scene.points.requests != (!autoAttack && strictZero(second) ? 1 : 0))
        fail("a skill used as an ability sent against its tests' answers");
      break;
    }
    case 2: {  // an ability: the actor's condition test and its use
      setMethod(L, user, "testAbilityCondition", first);
      setMethod(L, user, "useAbility", second);
      user.resetSynchronizeState();
      user.useAbility(operation, 1, 0, 1);
      // Sent for a test passed (0) or left to the server (2).
      const bool passedOrServer =
          called(first) && first.kind == kNumber && (first.number == 0 || first.number == 2);
      if (scene.points.requests > 0 && !passedOrServer)
        fail("an ability reported though its test did not pass");
      break;
    }
    default: {  // the jump the actor script names
      setGlobalMethod(L, "Actor", "getJumpAbility", first);
      setGlobalMethod(L, "Actor", "resetJumpModel", second);
      setMethod(L, user, "testAbilityCondition", second);
      const int32_t result = user.useAbilityJump();
      if (result != 0 && result != 1) fail("a jump answered neither 0 nor 1");
      if (scene.points.requests > 0 && !(called(first) && first.kind == kText))
        fail("a jump reported though no jump was named");
      break;
    }
  }
  leaveUserScene();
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
      if (data[at + 1] >= 0xF0) {
        // The user's turns take the second answer from the number's sign.
        const Answer second{static_cast<Kind>((answer.kind + 3 + (answer.number < 0)) % kKinds),
                            std::signbit(answer.number) ? 0.0 : answer.number};
        useAsUser(L, operation, answer, second);
        if (lua_gettop(L) != check.top) fail("the stack height changed");
        log.clear();
        continue;
      }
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
