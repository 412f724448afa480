/*
 * Runs movement code on a character whose surroundings are all recorded and whose answers a test
 * sets through plain fields. MovementTest installs the world, effects and random source as
 * process-wide peers and loads the Lua stub; the test makes its own MoveChar and, where needed,
 * links it and a vehicle to the world. World, effects and character each keep their own log, so
 * order can be checked within one log but not across them. State-end callbacks from Lua are
 * collected separately through installStateEnd and ends. TearDown must undo the globals before the
 * members go.
 */
#pragma once
// Characters that record what movement asks of them, a world that records
// what movement asks of the game, recording effects, a fake vehicle kind
// with a recording seat, and ability ids by name through a stub "Ability"
// table.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "actor_fixture.h"
#include "client/characters/actor_move.h"
#include "client/characters/char_effects.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_base.h"
#include "client/scripts/cached_functions.h"
#include "client/scripts/script_values.h"
#include "orvix/kernel/random.h"
#include "orvix/math/matrix44f.h"
#include "zephrin/ability_cache.h"

namespace cvchars::test {

using client::characters::ActorMove;
using client::characters::CClientCharBase;
using client::characters::CharacterWorld;
using orvix::math::Vector3f;

// %g keeps six significant digits and drops trailing zeros, so (1, 0.5, 0) becomes "(1 0.5 0)" and
// small rounding errors do not show in the expected text.
inline std::string vecText(const Vector3f& v) {
  char text[96];
  std::snprintf(text, sizeof text, "(%g %g %g)", v.x, v.y, v.z);
  return text;
}

// A world that records camera turns, requests and map dots, and answers
// paths from a list it is given.
class MoveWorld : public CharacterWorld {
 public:
  CClientCharBase* user = nullptr;
  CClientCharBase* vehicle = nullptr;
  int32_t level = 1;
  int32_t stage = 4;
  bool autoMove = true;
  bool onMesh = true;
  Vector3f camera{0, 0, 1};
  bool hasCamera = true;
  // The path findPath answers: the start, then these points.
  std::vector<Vector3f> route;
  // Makes findPath answer an empty path. That differs from an empty route, which still yields a
  // path holding the start alone.
  bool noRoute = false;
  std::vector<std::string> log;

  CClientCharBase* GetUser() override { return user; }
  // Whatever id is asked for, the answer is the one vehicle, or null when the test sets none.
  CClientCharBase* LookupChar(const orvix::kernel::bxMPID&) override { return vehicle; }
  int32_t getLevel() override { return level; }
  int32_t getStage() override { return stage; }
  void onCharPositionChanged(CClientCharBase*) override {}
  void removeAttachedEffects(const CClientCharBase*) override {}
  void rotateCamera(float angle) override {
    char text[48];
    // Four decimals fix the text of an angle: a quarter turn in radians reads "camera 1.5708".
    std::snprintf(text, sizeof text, "camera %.4f", angle);
    log.push_back(text);
  }
  bool cameraDirection(Vector3f& direction) override {
    // The direction is written even when the answer is false, so code that ignores the answer
    // would still see the set camera.
    direction = camera;
    return hasCamera;
  }
  void sendRequest(const uint8_t* bytes, uint32_t length) override {
    std::string text = "send";
    for (uint32_t i = 0; i < length; ++i) text += " " + std::to_string(bytes[i]);
    log.push_back(text);
  }
  bool canAutoMove() override { return autoMove; }
  std::vector<Vector3f> findPath(const Vector3f& start, const Vector3f& end) override {
    // Logged before the answer is chosen, so a search that finds no route is recorded too.
    log.push_back("path " + vecText(start) + " " + vecText(end));
    if (noRoute) return {};
    // The end point is logged but not added: start (0 0 0) with route (3 0 0), (3 0 4) gives three
    // points whatever end was asked for. A test that wants the path to reach the end puts it in
    // the route.
    std::vector<Vector3f> path{start};
    path.insert(path.end(), route.begin(), route.end());
    return path;
  }
  bool isOnMesh(const Vector3f&, float) override { return onMesh; }
  void setUserDirAngle(float x, float z) override {
    char text[48];
    std::snprintf(text, sizeof text, "map %g %g", x, z);
    log.push_back(text);
  }
  void onMapWalkStarted(const Vector3f& start, const Vector3f& target) override {
    log.push_back("map walk " + vecText(start) + " to " + vecText(target));
  }
};

// Effects and sounds with their arguments.
class RecordingEffects : public client::characters::CharEffects {
 public:
  std::vector<std::string> log;
  void playEffect(const char* name, const Vector3f& position, const Vector3f&,
                  float scale) override {
    char text[128];
    // The direction is not recorded. A name too long for the buffer is cut off by snprintf, scale
    // included.
    std::snprintf(text, sizeof text, "%s at %s x%g", name, vecText(position).c_str(), scale);
    log.push_back(text);
  }
  void playSound(const char* name, const Vector3f& position) override {
    log.push_back(std::string("sound ") + name + " at " + vecText(position));
  }
};

class RecordingSeat : public client::characters::VehicleSeat {
 public:
  bool driver = true;
  bool isDriver() const override { return driver; }
};

// A character that records the calls movement makes of its kind.
class MoveChar : public CClientCharBase {
 public:
  explicit MoveChar(int32_t createKind = 0) : CClientCharBase(createKind) {}
  int32_t type = 0;
  uint32_t dbid = 0;
  bool jumping = false;
  bool hasWall = false;
  Vector3f wallNormal{1, 0, 0};
  bool hasMatrix = false;
  orvix::math::Matrix44f matrix;
  RecordingSeat* seat = nullptr;
  std::vector<std::string> log;

  int32_t getType() override { return type; }
  uint32_t getDBID() override { return dbid; }
  // Answers 0 without calling the base class, so the ability is noted but not carried out. The
  // uint8_t arguments print as numbers, not as characters.
  int32_t useAbility(int32_t id, uint8_t a, uint8_t b, uint8_t c) override {
    log.push_back("use " + std::to_string(id) + " " + std::to_string(a) + " " + std::to_string(b) +
                  " " + std::to_string(c));
    return 0;
  }
  int32_t abilityForceUse(int32_t id) override {
    log.push_back("force " + std::to_string(id));
    return 0;
  }
  bool synchronizeAbility(int32_t id, bool) override {
    log.push_back("sync " + std::to_string(id));
    return true;
  }
  void fall(float) override { log.push_back("fall"); }
  void doActionFromSequence() override { log.push_back("sequence"); }
  // Like the other actions here, it only notes the call: nothing reaches the base class, so
  // whatever state the real action would set stays unchanged.
  void stand(int32_t) override { log.push_back("stand"); }
  void relax(int32_t) override { log.push_back("relax"); }
  void hurted(int32_t) override { log.push_back("hurted"); }
  void run(int32_t) override { log.push_back("run"); }
  void runWallLeft(int32_t) override { log.push_back("wall left"); }
  void runWallRight(int32_t) override { log.push_back("wall right"); }
  void footstep(int32_t step) override { log.push_back("step " + std::to_string(step)); }
  bool isJumping() override { return jumping; }
  bool CheckJumpEx(Vector3f& point, Vector3f& normal) override {
    // The wall is reported at the character's own position. Both outputs are written even when
    // hasWall is false.
    point = _vPosition;
    normal = wallNormal;
    return hasWall;
  }
  // The same seat for each index; null means that the character has no seat.
  client::characters::VehicleSeat* getSeat(uint8_t) override { return seat; }
  bool getModelMatrix(orvix::math::Matrix44f& out) override {
    out = matrix;
    return hasMatrix;
  }
  // The line is noted before the base class runs, so it precedes lines caused by the base's own
  // calls. With forwardMoveToPos off, nothing moves and moveToPosAnswer is returned, which lets a
  // test look at the caller alone.
  int32_t moveToPos(const Vector3f& target, bool flag, float tolerance) override {
    char text[128];
    std::snprintf(text, sizeof text, "moveToPos %s %d %g", vecText(target).c_str(), flag,
                  tolerance);
    log.push_back(text);
    if (forwardMoveToPos) return CClientCharBase::moveToPos(target, flag, tolerance);
    return moveToPosAnswer;
  }
  bool forwardMoveToPos = true;
  int32_t moveToPosAnswer = 1;

  // Hands over the lines and leaves the log empty, so the next check sees only what came after.
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }
};

// Ability ids by name: StopMove 11, RunToPos 12, TurnToDir 13, StopTurn 14,
// RunForward 15, Attack 16.
class MovementTest : public ActorTest {
 protected:
  void SetUp() override {
    ActorTest::SetUp();
    // Registered once per process, by the first test that gets here, so later tests depend on
    // using the same Lua state.
    static const bool registered = [this] {
      client::characters::regActorMoveLua(L);
      return true;
    }();
    (void)registered;
    client::characters::setCharacterWorld(&world_);
    client::characters::setCharEffects(&effects_);
    client::characters::setCharRandom(&random_);
    // Unknown names give 0, and so does every name once TearDown has set abilityIds to nil,
    // because the function stays in the Ability table and guards against that. Every isAbility
    // question answers false until a test replaces the function.
    ASSERT_TRUE(run(R"lua(
abilityIds = {StopMove = 11, RunToPos = 12, TurnToDir = 13, StopTurn = 14, RunForward = 15,
              Attack = 16}
Ability = {}
function Ability.abilityName2ID(name) return abilityIds and abilityIds[name] or 0 end
for _, f in ipairs({'isAbilityRun', 'isAbilityRunToPos', 'isAbilityTurn', 'isAbilityTurnToCamera',
                    'isAbilityAttack', 'isAbilitySkill', 'isAbilityJump', 'isAbilityStopMove'}) do
  Ability[f] = function() return false end
end
)lua"));
    // Comes after the stub, so that anything it looks up in Ability is found there.
    zephrin::LuaAbilityCommon::getInstance().renewActionObj();
    // Taken as a copy, so a test may change the live values freely; TearDown writes the copy back.
    savedConfig_ = client::scripts::scriptConfigValues();
    log_.clear();
  }
  void TearDown() override {
    // Drops the cached Lua function, which would otherwise still be called in later tests.
    client::scripts::cachedFunction("Actor.callbackStateEnd") = luabind::object();
    client::scripts::scriptConfigValues() = savedConfig_;
    // SetUp installs no tick source; this covers tests that set their own.
    client::characters::setCharTickSource(nullptr);
    client::characters::setCharRandom(nullptr);
    client::characters::setCharEffects(nullptr);
    client::characters::setCharacterWorld(nullptr);
    EXPECT_TRUE(run("abilityIds = nil; Ai = nil; ActorLua = nil; CharAction = nil; ends = nil"));
    ActorTest::TearDown();
  }

  // "Actor.callbackStateEnd" appends "end <state>" to the global "ends";
  // with raise set it raises after recording.
  void installStateEnd(bool raise = false) {
    // An Actor table that already exists is kept and only its callback replaced, while ends starts
    // empty. For state 3 the callback adds "end 3"; with raise the line is in the list before the
    // error is thrown.
    ASSERT_TRUE(run(std::string("ends = {}\nActor = Actor or {}\n"
                                "function Actor.callbackStateEnd(actor, state)\n"
                                "  ends[#ends + 1] = 'end ' .. state\n") +
                    (raise ? "  error('end failed')\n" : "") + "end"));
    // The cache holds the function object itself, so redefining Actor.callbackStateEnd in Lua
    // later does not change what is called.
    client::scripts::cachedFunction("Actor.callbackStateEnd") =
        luabind::globals(L)["Actor"]["callbackStateEnd"];
  }
  std::vector<std::string> ends() {
    std::vector<std::string> out;
    luabind::object list = luabind::globals(L)["ends"];
    // Without installStateEnd there is no such table, and the answer is an empty list.
    if (luabind::type(list) != LUA_TTABLE) return out;
    for (luabind::iterator i(list), end; i != end; ++i)
      out.push_back(luabind::object_cast<std::string>(*i));
    return out;
  }

  MoveWorld world_;
  RecordingEffects effects_;
  // Built anew with the same value for each test, so its numbers do not depend on which tests ran
  // before.
  orvix::kernel::RandomGenerator random_{777};
  client::scripts::ScriptConfigValues savedConfig_;
};

}  // namespace cvchars::test
