// The script class "ActorMove" and the tables of its states, run states
// and the characters' move and turn directions.
#include <lua.h>

#include <luabind/luabind.hpp>

#include "client/characters/actor_move.h"
#include "move/actor_move_scope.h"
#include "orvix/engine/character/character.h"
#include "script/registration_once.h"

namespace client::characters {
namespace {

// Makes the character mover usable from Lua: four global tables give names to the integer codes
// for directions and states, and one luabind class exposes the mover's methods. The tables are
// written straight into the state's globals, while the class is built as a scope that takes effect
// only when a luabind module receives it. Small free functions stand in for the methods with
// several call forms. The guarded entry point at the end runs both steps in order, and other
// registration code can instead call the two steps itself.
void setConstantTable(lua_State* L, const char* name,
                      std::initializer_list<std::pair<const char*, int>> fields) {
  luabind::object table = luabind::newtable(L);
  // Assigning a Lua table shares it rather than copying it, so the fields written afterwards show
  // up under the global name. An existing global of that name is replaced, not merged.
  luabind::globals(L)[name] = table;
  for (const auto& [key, value] : fields) table[key] = value;
}

// The member's name alone would not tell luabind which overload to bind, so each call form gets a
// plain function with one signature. The first parameter receives the script's self.
void setRunInfoVector(ActorMove& m, uint8_t state, const orvix::math::Vector3f& v) {
  m.setRunInfo(state, v);
}
// The script must pass all three arguments after self: a state and a number without the flag match
// none of the registered forms, and luabind raises an error.
void setRunInfoAngle(ActorMove& m, uint8_t state, float angle, bool kind) {
  m.setRunInfo(state, angle, kind);
}
void setRunInfoState(ActorMove& m, uint8_t state) { m.setRunInfo(state); }
void setTurnInfoSpeed(ActorMove& m, float speed) { m.setTurnInfo(speed); }
void setTurnInfoTarget(ActorMove& m, float speed, const orvix::math::Vector3f& target) {
  m.setTurnInfo(speed, target);
}

}  // namespace

void regActorMoveTables(lua_State* L) {
  // These numbers are literals that no C++ enum checks here, so a change must be matched wherever
  // the values are interpreted. Scripts read them as MOVETOWARDS.MOVETOWARDS_LEFT, which gives 7.
  // Lua treats 0 as true, so a script has to compare with MOVETOWARDS_NONE explicitly.
  setConstantTable(L, "MOVETOWARDS",
                   {{"MOVETOWARDS_NONE", 0},
                    {"MOVETOWARDS_FORWARD", 1},
                    {"MOVETOWARDS_FORWARDLEFT", 2},
                    {"MOVETOWARDS_FORWARDRIGHT", 3},
                    {"MOVETOWARDS_BACKWARD", 4},
                    {"MOVETOWARDS_BACKWARDLEFT", 5},
                    {"MOVETOWARDS_BACKWARDRIGHT", 6},
                    {"MOVETOWARDS_LEFT", 7},
                    {"MOVETOWARDS_RIGHT", 8}});
  setConstantTable(L, "TURNTOWARDS",
                   {{"TURNTOWARDS_NONE", 0}, {"TURNTOWARDS_LEFT", 1}, {"TURNTOWARDS_RIGHT", 2}});
  // Unlike in the direction tables, 0 is a real state here (freeze), not "none".
  setConstantTable(L, "ACTOR_MOVESTATE",
                   {{"MOVE_STATE_FREEZE", 0},
                    {"MOVE_STATE_KNOCKFLY", 1},
                    {"MOVE_STATE_ROLL", 2},
                    {"MOVE_STATE_RUNWALL", 3},
                    {"MOVE_STATE_JUMP", 4},
                    {"MOVE_STATE_BOUND", 5},
                    {"MOVE_STATE_TURN", 6},
                    {"MOVE_STATE_RUN", 7}});
  setConstantTable(L, "ACTOR_RUNSTATE",
                   {{"RUN_STATE_NORMAL", 0},
                    {"RUN_STATE_ANGLE", 1},
                    {"RUN_STATE_DEST", 2},
                    {"RUN_STATE_DIR", 3}});
}

luabind::scope actorMoveScope() {
  using luabind::class_;
  // No constructor is defined, so scripts can only use movers handed to them from C++. The quoted
  // names are what scripts call, so respelling one breaks its callers even where the C++ method
  // has another name, as with removeMoveState. Definitions sharing a name form an overload set:
  // setRunInfo is told apart by one, two or three arguments, setTurnInfo by one or two.
  return class_<ActorMove>("ActorMove")
      .def("setChar", &ActorMove::setChar)
      .def("removeChar", &ActorMove::removeChar)
      .def("setMountChar", &ActorMove::setMountChar)
      .def("removeMountChar", &ActorMove::removeMountChar)
      .def("setHeartThrob", &ActorMove::setHeartThrob)
      .def("setUpdateSpeed", &ActorMove::setUpdateSpeed)
      .def("addMoveState", &ActorMove::addMoveState)
      .def("removeMoveState", &ActorMove::scriptRemoveMoveState)
      .def("isHaveState", &ActorMove::isHaveState)
      .def("setMoveStartPos", &ActorMove::setMoveStartPos)
      .def("setMoveDestPos", &ActorMove::setMoveDestPos)
      .def("setModelMoveSpeed", &ActorMove::setModelMoveSpeed)
      .def("setModelScale", &ActorMove::setModelScale)
      .def("setCheckFall", &ActorMove::setCheckFall)
      .def("setFreezeInfo", &ActorMove::setFreezeInfo)
      .def("setKnockFlyInfo", &ActorMove::setKnockFlyInfo)
      .def("setKnockFlyStepInfo", &ActorMove::setKnockFlyStepInfo)
      .def("getKnockFlyCureTime", &ActorMove::getKnockFlyCureTime)
      .def("setRollInfo", &ActorMove::setRollInfo)
      .def("setRollMoveAngle", &ActorMove::setRollMoveAngle)
      .def("setRunWallInfo", &ActorMove::setRunWallInfo)
      .def("stopRunWall", &ActorMove::stopRunWall)
      .def("setJumpInfo", &ActorMove::setJumpInfo)
      .def("resetJumpSpeed", &ActorMove::resetJumpSpeed)
      .def("setJumpLeftTime", &ActorMove::setJumpLeftTime)
      .def("getJumpingTime", &ActorMove::getJumpingTime)
      .def("setBoundInfo", &ActorMove::setBoundInfo)
      .def("setRunInfo", &setRunInfoVector)
      .def("setRunInfo", &setRunInfoAngle)
      .def("setRunInfo", &setRunInfoState)
      .def("setRunup", &ActorMove::setRunup)
      .def("isRunuping", &ActorMove::isRunuping)
      .def("isInRunState", &ActorMove::isInRunState)
      .def("setTurnInfo", &setTurnInfoSpeed)
      .def("setTurnInfo", &setTurnInfoTarget)
      .def("setTurnToCamera", &ActorMove::setTurnToCamera)
      .def("stopTurn", &ActorMove::stopTurn)
      .def("resetTurnTime", &ActorMove::resetTurnTime)
      .def("isTrunToLeft", &ActorMove::isTrunToLeft)
      .def("getTurnSpeed", &ActorMove::getTurnSpeed)
      .def("setWaitActionSequeue", &ActorMove::setWaitActionSequeue)
      .def("setCureActionTime", &ActorMove::setCureActionTime)
      .def("getCureActionTimeLeft", &ActorMove::getCureActionTimeLeft)
      .def("setBoneRotation", &ActorMove::setBoneRotation)
      .def("setMovingCycleBegin", &ActorMove::setMovingCycleBegin)
      .def("setMovingDuration", &ActorMove::setMovingDuration);
}

// Only this path consults the once-per-state guard; code that calls the table and scope functions
// directly must prevent repeats itself.
void regActorMoveLua(lua_State* L) {
  if (L == nullptr || !orvix::script::beginScriptRegistration(L, "regActorMoveLua")) return;
  regActorMoveTables(L);
  // A module without a name puts the class among the globals.
  luabind::module(L)[actorMoveScope()];
}

}  // namespace client::characters
