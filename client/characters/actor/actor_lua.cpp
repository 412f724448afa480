// ActorLua: construction, the forwarding operations and the native logic
// around the model, the look and the passengers.
#include "client/characters/actor_lua.h"

#include <lua.h>

#include <tinyxml.h>

#include <luabind/luabind.hpp>
#include <utility>

#include "actor_call.h"
#include "client/scripts/cached_functions.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/node.h"
#include "orvix/engine/ntransform.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::characters {

// The position of each name is its action id. The pose methods below pass bare numbers into
// action(), so 11 must stay "act_stand" and 33 "reset_act", and the colour setters read entries 34
// to 36 directly. Inserting or removing a name in the middle silently redirects every id after it.
// A list shorter than kActionMethodCount would compile and leave null names at the end.
const char* const kActionMethodNames[kActionMethodCount] = {"destroy",
                                                            "testAbilityCondition",
                                                            "useAbility",
                                                            "update",
                                                            "equip",
                                                            "mount",
                                                            "getBone",
                                                            "getTransform",
                                                            "getNode",
                                                            "setMoveDir",
                                                            "setBattleState",
                                                            "act_stand",
                                                            "relax",
                                                            "act_walk",
                                                            "act_run",
                                                            "sit",
                                                            "sat",
                                                            "sleep",
                                                            "slept",
                                                            "jump",
                                                            "attack",
                                                            "cast",
                                                            "spell",
                                                            "hurted",
                                                            "die",
                                                            "dead",
                                                            "dance",
                                                            "act_crtatk_hurted",
                                                            "act_block",
                                                            "act_dodge",
                                                            "isMoving",
                                                            "getMoveSpeed",
                                                            "getMoveDir",
                                                            "reset_act",
                                                            "setHairColor",
                                                            "setSkinColor",
                                                            "setEyeColor",
                                                            "setHead",
                                                            "actRunWallLeft",
                                                            "actRunWallRight",
                                                            "doActionByID",
                                                            "removeAllAction",
                                                            "clearAllCycle",
                                                            "standWithoutDelay"};

namespace {

using detail::protectedCall;
using detail::pushActorMethod;
using detail::pushObject;
using orvix::kernel::LogError;
using orvix::script::ScriptCall;
using orvix::script::ScriptCallResult;

template <class Value>
void pushNew(lua_State* L, const Value& value) {
  // The temporary object lives only to the end of the statement. The pushed stack slot is what
  // keeps the script value alive for the call.
  luabind::object(L, value).push(L);
}

// The element reaches the script as a plain pointer without const, and luabind takes no ownership
// of it. It must outlive any use the script makes of it.
void pushElement(lua_State* L, const TiXmlElement* element) {
  if (element == nullptr)
    lua_pushnil(L);
  else
    luabind::object(L, const_cast<TiXmlElement*>(element)).push(L);
}

// A character is handed to scripts as its _objUnit, not as the _objActor table on which methods
// are called here. A null character and an empty unit reference both arrive as nil.
void pushUnit(lua_State* L, const ActorLua* actor) {
  if (actor == nullptr)
    lua_pushnil(L);
  else
    pushObject(L, actor->_objUnit);
}

// One overload for each type the forwarding templates accept. The const char* overload matters:
// without it a string would convert to bool and reach the script as true. A null string is pushed
// as nil.
void pushArgument(lua_State* L, int32_t value) { lua_pushnumber(L, value); }
void pushArgument(lua_State* L, float value) { lua_pushnumber(L, value); }
void pushArgument(lua_State* L, double value) { lua_pushnumber(L, value); }
void pushArgument(lua_State* L, bool value) { lua_pushboolean(L, value); }
void pushArgument(lua_State* L, const char* value) { lua_pushstring(L, value); }

// Calls actor:method(arguments...) and converts its answer; the neutral
// result when the table or the method is missing or the call failed.
template <class Result, class Convert, class... Args>
Result forward(const luabind::object& actor, const char* label, const char* method, Result neutral,
               Convert convert, const Args&... args) {
  // Result is deduced from the neutral value, so callers choose its type with care: 0.0f gives
  // float, while 0.0 would give double.
  return ScriptCallResult(label, neutral, [&](lua_State* L) -> Result {
    // A missing table or method writes no line here. The caller just receives the neutral value.
    if (!pushActorMethod(L, actor, method)) return neutral;
    (pushArgument(L, args), ...);
    // The extra argument is the actor table that pushActorMethod left above the function. With one
    // argument, as in abilityForceUse, the count is 1 + 1 = 2. A count that disagrees with the
    // pushes would make Lua take the wrong slot as the function.
    protectedCall(L, 1 + static_cast<int>(sizeof...(Args)));
    return convert(L);
  });
}

// Calls actor:method(arguments...) and ignores its answer.
template <class... Args>
void forwardVoid(const luabind::object& actor, const char* label, const char* method,
                 const Args&... args) {
  ScriptCall(label, [&](lua_State* L) {
    if (!pushActorMethod(L, actor, method)) return;
    (pushArgument(L, args), ...);
    // The count again includes the actor table: setBattleState passes three values, so the call
    // takes four arguments. The single result is left unread, so a script may answer anything.
    protectedCall(L, 1 + static_cast<int>(sizeof...(Args)));
  });
}

// Converters for forward. They are strict: a script that answers nil where a boolean or number is
// due produces a failed call, not a false or a zero. An ability result is rounded rather than cut,
// so 1.9 becomes 2.
bool asBoolean(lua_State* L) { return detail::toBoolean(L); }
int32_t asAbilityResult(lua_State* L) { return detail::toRoundedInteger(L); }
float asFloat(lua_State* L) { return static_cast<float>(detail::toNumber(L)); }

// The cached "Actor.*" initialisers, looked up by name once.
luabind::object& cachedInitializer(const char* name, int& index) {
  // A negative index means that the name has not been looked up yet. The reference parameter
  // writes the result back into the caller's static, so later calls skip the lookup.
  if (index < 0) index = client::scripts::cachedFunctionIndex(name);
  // Only the index is remembered. The function object itself is fetched from the cache on each
  // call.
  return client::scripts::cachedFunction(index);
}
// Each initialiser needs its own static index. Sharing one would make the second name answer with
// the first one's function.
luabind::object& actorInitialize() {
  static int index = -1;
  return cachedInitializer("Actor.initialize", index);
}
luabind::object& actorModelInitialize() {
  static int index = -1;
  return cachedInitializer("Actor.modelInitialize", index);
}

// Converts the value on top to a T*: null for nil, a failure for a value of
// another class.
template <class T>
T* toEngineObject(lua_State* L) {
  if (lua_isnil(L, -1)) return nullptr;
  const luabind::object value(luabind::from_stack(L, -1));
  // The nothrow cast answers an empty optional for a class mismatch. The offending value is then
  // still on top of the stack, where raiseFailure expects its text.
  boost::optional<T*> converted = luabind::object_cast_nothrow<T*>(value);
  if (!converted) detail::raiseFailure(L);
  return *converted;
}

// The engine object that actor:method() answers: false without a line for
// anything but a userdata, a failure for a userdata of another class.
template <class T>
bool engineObjectOf(const luabind::object& actor, const char* label, const char* method,
                    orvix::utils::AutoRef<T>& out) {
  return ScriptCallResult(label, false, [&](lua_State* L) {
    // The early returns leave the output reference untouched, so a caller must look at the
    // returned bool before using it.
    if (!pushActorMethod(L, actor, method)) return false;
    protectedCall(L, 1);
    // This test runs before the cast so that nil, a number or a table counts as "no object"
    // quietly. Only a userdata of the wrong class gets as far as the raised failure.
    if (lua_type(L, -1) != LUA_TUSERDATA) return false;
    out = toEngineObject<T>(L);
    return out != nullptr;
  });
}

}  // namespace

// A component of -1 marks an empty slot, and white is the starting colour. These are the values
// that equip, setHead and setLookColor compare against to detect a change.
ActorLua::ActorLua() {
  for (int32_t& component : _anAvataComponent) component = -1;
  for (orvix::math::Vector4f& colour : _avLookColor) colour.Set(1.0f, 1.0f, 1.0f, 1.0f);
  // Without a current script state no table is created here, and the later forwards find no table
  // to call.
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L != nullptr) _objActor = luabind::newtable(L);
}

ActorLua::~ActorLua() {
  // destroy() needs the script table, so it runs before leaveScripts.
  if (_bNeedDestroy) destroy();
  leaveScripts();
}

// An existing model is torn down before a new one is built, so the script does not initialise over
// a live model. The position must not be null, because modelInitialize dereferences it. The flag
// set on success is what makes destroy() tear the model down later.
bool ActorLua::createModel(const TiXmlElement* config, const orvix::math::Vector3f* position) {
  if (_bModelCreated) modelDestroy();
  const bool made = modelInitialize(config, position);
  if (made) _bModelCreated = 1;
  return made;
}

void ActorLua::failured() { forwardVoid(_objActor, "ActorLua::failured", "failure"); }

// The order matters: the model goes first, then the script's "failure" and "destroy" methods run,
// and only then is the table released, since all three calls read their method from it. With no
// script state or no table the function stops after the model step. A second call therefore ends
// at the table test.
void ActorLua::destroy() {
  if (_bModelCreated) modelDestroy();
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr || !detail::isTable(L, _objActor)) return;
  failured();
  bool called = false;
  ScriptCall("ActorLua::destroy", [&](lua_State* state) {
    if (!pushActorMethod(state, _objActor, "destroy")) return;
    // Set before the call on purpose of the flag below: finding the method is enough to clear
    // _bNeedDestroy, even if the script then raises an error. The destructor will not run the
    // script's destroy again in that case.
    called = true;
    protectedCall(state, 1);
  });
  if (called) _bNeedDestroy = 0;
  // Once the table reference is dropped, later forwards on this object find no table and return
  // their neutral results without calling a script.
  _objActor = LuaManager::getInstance()->emptyValue();
  _bModelCreated = 0;
}

// The cached function gets the actor table as a plain argument. While the scripts have not defined
// "Actor.initialize", nil is pushed in its place and the call fails as an error, unlike a missing
// actor method, which is skipped.
void ActorLua::luaInitialize() {
  ScriptCall("ActorLua::luaInitialize", [&](lua_State* L) {
    pushObject(L, actorInitialize());
    pushObject(L, _objActor);
    protectedCall(L, 1);
  });
}

void ActorLua::initData() {
  LuaManager* manager = LuaManager::getInstance();
  // This check is needed for its log line: pushActorMethodLogged reports a missing method but
  // stays silent when the actor itself is not a table.
  if (!manager->checkObjType(_objActor, LUA_TTABLE, true, "[ActorLua::initData]:_objActor")) return;
  ScriptCall("ActorLua::initData", [&](lua_State* L) {
    if (!detail::pushActorMethodLogged(L, _objActor, "initData",
                                       "[ActorLua::initData]:_objActor.initData"))
      return;
    protectedCall(L, 1);
  });
}

// A new model starts without any look, so the remembered values must go back to their starting
// state. If slot 0 still held 100 from the previous model, setHead(100) would return early and the
// new model would never get its head. The reverse also holds: after a reset, setting white is
// taken as no change and does not reach the script.
void ActorLua::resetLook() {
  for (int32_t& component : _anAvataComponent) component = -1;
  for (orvix::math::Vector4f& colour : _avLookColor) colour.Set(1.0f, 1.0f, 1.0f, 1.0f);
}

bool ActorLua::modelInitialize(const TiXmlElement* config, const orvix::math::Vector3f* position) {
  // The reset comes before the script call, so whatever look is set on this object while the
  // script runs is kept.
  resetLook();
  return ScriptCallResult("ActorLua::modelInitialize", false, [&](lua_State* L) {
    pushObject(L, actorModelInitialize());
    pushObject(L, _objActor);
    pushElement(L, config);
    // The position is dereferenced here and must not be null.
    pushNew(L, *position);
    protectedCall(L, 3);
    // Only a script boolean counts as an answer. A script function that ends without returning one
    // is a failed call, and the result is false.
    return detail::toBoolean(L);
  });
}

void ActorLua::modelDestroy() {
  // The silent table test comes first: after destroy there is no table to
  // read the method from.
  ScriptCall("ActorLua::modelDestroy", [&](lua_State* L) {
    // A missing "modelDestroy" method is logged, in contrast to the forwards, which skip a missing
    // method silently.
    if (!detail::pushActorMethodLogged(L, _objActor, "modelDestroy", "Actor.modelDestroy")) return;
    protectedCall(L, 1);
  });
}

// The three byte arguments are ignored. Only the ability id reaches the script.
int32_t ActorLua::useAbility(int32_t abilityId, uint8_t, uint8_t, uint8_t) {
  return abilityForceUse(abilityId);
}

int32_t ActorLua::abilityTestConditon(int32_t abilityId) {
  // The braces turn the enumerator into an int32_t, so the deduced result type matches what
  // asAbilityResult returns. The same value stands for a missing table, a missing method and a
  // failed call.
  return forward(_objActor, "ActorLua::abilityTestConditon", "testAbilityCondition",
                 int32_t{USE_ABILITY_FAILED}, asAbilityResult, abilityId);
}

int32_t ActorLua::abilityForceUse(int32_t abilityId) {
  // The script method is the plain "useAbility", and nothing in the arguments tells it that the
  // use is forced.
  return forward(_objActor, "ActorLua::abilityForceUse", "useAbility", int32_t{USE_ABILITY_FAILED},
                 asAbilityResult, abilityId);
}

bool ActorLua::equip(int32_t position, int32_t componentId) {
  // The cast folds both range checks into one: a position of -1 becomes 4294967295 and is rejected
  // with the values that are too large.
  if (static_cast<uint32_t>(position) >= kAvataComponentCount) {
    LogError("[ActorLua::equip] invalid pos %d\r\n", position);
    return false;
  }
  // Equipping what the slot already holds counts as success without a notification or a script
  // call.
  if (_anAvataComponent[position] == componentId) return true;
  // The slot is updated first, so onLookComponentChanged and the script both see the new component
  // when they ask getAvataComponent.
  _anAvataComponent[position] = componentId;
  onLookComponentChanged();
  return forward(_objActor, "ActorLua::equip", "equip", false, asBoolean, position, componentId);
}

bool ActorLua::mount(const TiXmlElement* config, const orvix::math::Vector3f* position) {
  return ScriptCallResult("ActorLua::mount", false, [&](lua_State* L) {
    if (!pushActorMethod(L, _objActor, "mount")) return false;
    pushElement(L, config);
    // Unlike modelInitialize, a null position is allowed and becomes nil. Otherwise the pointer
    // itself is handed over, not the vector's value, so the script must not keep it beyond the
    // life of the caller's vector.
    if (position == nullptr)
      lua_pushnil(L);
    else
      luabind::object(L, position).push(L);
    protectedCall(L, 3);
    return detail::toBoolean(L);
  });
}

// The script answers a table with the model at index 1 and the bone name at index 2. The outputs
// are meaningful only when the result is true: a nil model still lets the name be written, and a
// bad name fails the call after the model was assigned.
bool ActorLua::getBone(int32_t boneId, orvix::utils::AutoRef<orvix::engine::Character>& model,
                       std::string& boneName) {
  return ScriptCallResult("ActorLua::getBone", false, [&](lua_State* L) {
    if (!pushActorMethod(L, _objActor, "getBone")) return false;
    pushArgument(L, boneId);
    protectedCall(L, 2);
    if (lua_type(L, -1) != LUA_TTABLE) return false;
    // The absolute index is needed because each read pushes a value. After the model is pushed, -1
    // would mean the model and no longer the answer table.
    const int answer = lua_gettop(L);
    lua_rawgeti(L, answer, 1);
    model = toEngineObject<orvix::engine::Character>(L);
    lua_rawgeti(L, answer, 2);
    // lua_tolstring would also accept a number and convert it in place, so the type is tested
    // first.
    if (lua_type(L, -1) != LUA_TSTRING) detail::raiseFailure(L);
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    // The text belongs to Lua and is only sure to exist while its value is on the stack, so it is
    // copied here. Using the length keeps any embedded zero bytes.
    boneName.assign(text, length);
    return model != nullptr;
  });
}

bool ActorLua::getCharacter(orvix::utils::AutoRef<orvix::engine::Ntransform>& transform) {
  // The script method behind this is "getTransform", and the answer must be an Ntransform.
  return engineObjectOf(_objActor, "ActorLua::getCharacter", "getTransform", transform);
}

bool ActorLua::getNode(orvix::utils::AutoRef<orvix::engine::Node>& node) {
  return engineObjectOf(_objActor, "ActorLua::getNode", "getNode", node);
}

void ActorLua::setMoveDir(float direction) {
  ScriptCall("ActorLua::setMoveDir", [&](lua_State* L) {
    if (!pushActorMethod(L, _objActor, "setMoveDir")) return;
    lua_pop(L, 1);  // the script function takes the direction alone
    pushArgument(L, direction);
    // The count is 1 because the actor table was popped. An ordinary forward with one value would
    // pass 2.
    protectedCall(L, 1);
  });
}

void ActorLua::setBattleState(bool first, bool second) {
  // The script receives a constant false between the two flags, so second arrives as its third
  // value after the actor table.
  forwardVoid(_objActor, "ActorLua::setBattleState", "setBattleState", first, false, second);
}

// The numbers of these methods are positions in kActionMethodNames, and the C++ name can differ
// from the script's: walk is 13, "act_walk". A new pose method needs an id that matches the table.
void ActorLua::stand(int32_t value) { action(11, value); }
void ActorLua::relax(int32_t value) { action(12, value); }
void ActorLua::walk(int32_t value) { action(13, value); }
void ActorLua::run(int32_t value) { action(14, value); }
void ActorLua::sit(int32_t value) { action(15, value); }
void ActorLua::sat(int32_t value) { action(16, value); }
void ActorLua::sleep(int32_t value) { action(17, value); }
void ActorLua::slept(int32_t value) { action(18, value); }
void ActorLua::jump(int32_t value) { action(19, value); }
void ActorLua::attack(int32_t value) { action(20, value); }
void ActorLua::cast(int32_t value) { action(21, value); }
void ActorLua::spell(int32_t value) { action(22, value); }
void ActorLua::hurted(int32_t value) { action(23, value); }
void ActorLua::die(int32_t value) { action(24, value); }
void ActorLua::dead(int32_t value) { action(25, value); }
void ActorLua::dance(int32_t value) { action(26, value); }
void ActorLua::crtatkHurted(int32_t value) { action(27, value); }
void ActorLua::block(int32_t value) { action(28, value); }
void ActorLua::dodge(int32_t value) { action(29, value); }
// The ids jump from 29 to 33 because entries 30 to 32 are the queries isMoving, getMoveSpeed and
// getMoveDir. Entries 34 to 37 are skipped likewise, being the colour and head setters.
void ActorLua::resetAct(int32_t value) { action(33, value); }
void ActorLua::runWallLeft(int32_t value) { action(38, value); }
void ActorLua::runWallRight(int32_t value) { action(39, value); }

void ActorLua::resetActByType(const char* actionType) {
  // The table is tested here only to get a log line, since forwardVoid would skip a missing table
  // silently. A missing "resetaction" method is still skipped without one.
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr || !detail::isTable(L, _objActor)) {
    LogError("[ActorLua::resetActByType]: objActor is not lua table! \r\n");
    return;
  }
  forwardVoid(_objActor, "ActorLua::resetActByType", "resetaction", actionType);
}

// The index picks both the stored colour and the log label: 0 for hair, 1 for skin, 2 for eyes. It
// is not range checked, so callers must pass one of these.
void ActorLua::setLookColor(int index, const char* method, const orvix::math::Vector4f& colour) {
  orvix::math::Vector4f& stored = _avLookColor[index];
  // NaN compares unequal, so a colour holding one always counts as changed.
  if (stored.x == colour.x && stored.y == colour.y && stored.z == colour.z && stored.w == colour.w)
    return;
  // Stored before the call, so a script that asks for the colour during the call gets the new one.
  stored = colour;
  ScriptCall(index == 0   ? "ActorLua::setHairColor"
             : index == 1 ? "ActorLua::setSkinColor"
                          : "ActorLua::setEyeColor",
             [&](lua_State* L) {
               if (!pushActorMethod(L, _objActor, method)) return;
               pushNew(L, colour);
               protectedCall(L, 2);
             });
}

// The slot and the name index must be changed together: slots 0, 1 and 2 pair with entries 34, 35
// and 36 of the name table.
void ActorLua::setHairColor(const orvix::math::Vector4f& colour) {
  setLookColor(0, kActionMethodNames[34], colour);
}
void ActorLua::setSkinColor(const orvix::math::Vector4f& colour) {
  setLookColor(1, kActionMethodNames[35], colour);
}
void ActorLua::setEyeColor(const orvix::math::Vector4f& colour) {
  setLookColor(2, kActionMethodNames[36], colour);
}

void ActorLua::setHead(int32_t headId) {
  // The head shares slot 0 with equip. After equip(0, 5), a setHead(5) is taken as no change and
  // returns without calling "setHead".
  if (_anAvataComponent[0] == headId) return;
  _anAvataComponent[0] = headId;
  forwardVoid(_objActor, "ActorLua::setHead", "setHead", headId);
}

// The queries below ask the script each time and cache nothing. False, or a speed of zero, can
// therefore also mean that the table or method is missing or that the call failed.
bool ActorLua::isMoving() {
  return forward(_objActor, "ActorLua::isMoving", "isMoving", false, asBoolean);
}
bool ActorLua::isFlying() {
  return forward(_objActor, "ActorLua::isFlying", "isFlying", false, asBoolean);
}
float ActorLua::getMoveSpeed() {
  return forward(_objActor, "ActorLua::getMoveSpeed", "getMoveSpeed", 0.0f, asFloat);
}
bool ActorLua::isRunWalling() {
  return forward(_objActor, "ActorLua::isRunWalling", "isRunWalling", false, asBoolean);
}
bool ActorLua::isJumping() {
  return forward(_objActor, "ActorLua::isJumping", "isJumping", false, asBoolean);
}
bool ActorLua::isStand() {
  return forward(_objActor, "ActorLua::isStand", "isStand", false, asBoolean);
}

void ActorLua::doActionFromSequence() {
  forwardVoid(_objActor, "ActorLua::doActionFromSequence", "doActionFromSequence");
}

void ActorLua::fall(float value) { forwardVoid(_objActor, "ActorLua::fall", "fall", value); }

// Only remembers the state. No script is called.
void ActorLua::setInWaterState(int32_t state) { _nInWaterState = state; }

// The method name must not be null or empty, because its first letter selects the log label: 'a'
// gives the attach label, anything else the detach one.
bool ActorLua::callPassengerMethod(const char* method, ActorLua* passenger) {
  bool called = false;
  const bool through =
      ScriptCall(method[0] == 'a' ? "ActorLua::attachPassenger" : "ActorLua::detachPassenger",
                 [&](lua_State* L) {
                   if (!pushActorMethod(L, _objActor, method)) return;
                   pushUnit(L, passenger);
                   protectedCall(L, 2);
                   // Reached only when protectedCall did not raise. This separates a completed
                   // call from a missing method, where the body returns early without an error.
                   called = true;
                 });
  return through && called;
}

// The flag is set on the passenger, not on this carrier, and only after the script call completed.
// A null passenger is passed as nil and can still succeed, with no flag to set.
bool ActorLua::attachPassenger(ActorLua* passenger) {
  if (!callPassengerMethod("attachPassenger", passenger)) return false;
  if (passenger != nullptr) passenger->_bPassenger = 1;
  return true;
}

bool ActorLua::detachPassenger(ActorLua* passenger) {
  if (!callPassengerMethod("detachPassenger", passenger)) return false;
  // The flag is cleared only after a completed call, so a failed detach leaves the passenger
  // marked as it was.
  if (passenger != nullptr) passenger->_bPassenger = 0;
  return true;
}

int32_t ActorLua::getAvataComponent(uint32_t position) const {
  // A negative position passed by a caller wraps to a large unsigned value and is caught here. The
  // -1 returned is the same value an empty slot holds, so the result alone does not tell the two
  // apart.
  if (position >= kAvataComponentCount) {
    LogError("[ActorLua::getAvataComponent] invalid pos %d\r\n", static_cast<int>(position));
    return -1;
  }
  return _anAvataComponent[position];
}

const orvix::math::Vector4f& ActorLua::getAvataColor(int32_t index) const {
  // An index out of range answers the hair colour instead of failing. The result is a reference
  // into this object, so it changes with later colour calls and must not outlive the object.
  if (index < 0 || index >= kLookColorCount) return _avLookColor[0];
  return _avLookColor[index];
}

void ActorLua::action(int32_t actionId, int32_t value) {
  // The check protects the name table from an index outside it. For example, action(12, 0) passes
  // and calls the script's "relax" with the actor table and 0.
  if (actionId < 0 || actionId >= kActionMethodCount) {
    LogError("[action]:func id(%d) names no action method! \r\n", actionId);
    return;
  }
  // As in resetActByType, the test exists for its log line. A table that merely lacks the method
  // is skipped silently by forwardVoid.
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr || !detail::isTable(L, _objActor)) {
    LogError("[action]:func id(%d), objActor is not lua table! \r\n", actionId);
    return;
  }
  forwardVoid(_objActor, "ActorLua::action", kActionMethodNames[actionId], value);
}

void ActorLua::updateObj(const char* propertyName) {
  ScriptCall("ActorLua::updateObj ", [&](lua_State* L) {
    if (!detail::pushActorMethodLogged(L, _objActor, "updateObj",
                                       "ActorLua::updateObj - Actor:updateObj"))
      return;
    lua_pushstring(L, propertyName);
    protectedCall(L, 2);
  });
}

luabind::object ActorLua::getCDManagerValue(int32_t id) {
  // This empty value is the answer for every path that does not reach the end of the call below.
  luabind::object value = LuaManager::getInstance()->emptyValue();
  ScriptCall("ActorLua::getCDObj", [&](lua_State* L) {
    if (!pushActorMethod(L, _objActor, "getCDManagerTable")) return;
    protectedCall(L, 1);
    if (lua_type(L, -1) != LUA_TTABLE) return;
    // Kept as an absolute index because the pushes that follow move the table away from the top,
    // and it is needed twice: to read "get" and as its first argument.
    const int table = lua_gettop(L);
    // The field is not tested. If the table has no "get", calling nil fails in protectedCall and
    // is raised like any script error.
    lua_getfield(L, table, "get");
    lua_pushvalue(L, table);
    lua_pushnumber(L, id);
    protectedCall(L, 2);
    // The object keeps its own reference to the result, so the value stays valid after the stack
    // slot is gone.
    value = luabind::object(luabind::from_stack(L, -1));
  });
  return value;
}

bool ActorLua::passengerJumpDown(ActorLua* passenger, const orvix::math::Vector3f* position,
                                 float first, float second) {
  bool called = false;
  const bool through = ScriptCall("ActorLua::passengerJumpDown", [&](lua_State* L) {
    if (!pushActorMethod(L, _objActor, "passenger_jumpdown")) return;
    pushUnit(L, passenger);
    // The position is dereferenced and must not be null, unlike the passenger, which may be null
    // and then arrives as nil.
    pushNew(L, *position);
    pushArgument(L, first);
    pushArgument(L, second);
    // Five arguments: the actor table, the passenger, the position and the two numbers.
    protectedCall(L, 5);
    called = true;
  });
  // True means only that the script method existed and ran without an error, as its answer is not
  // read. The passenger's _bPassenger flag is not changed here; detachPassenger is what clears it.
  return through && called;
}

}  // namespace client::characters
