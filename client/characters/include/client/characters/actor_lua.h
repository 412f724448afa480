#pragma once
// ActorLua, the base of every client character: most of its operations call
// a method of the character's own script table (its actor table) under one
// protected-call protocol and turn the answer into a native value, or into
// the operation's neutral result when the table or the method is missing,
// the script raises an error or answers a value of the wrong type. The
// native side keeps only what other native code reads without asking the
// scripts: the avatar component ids, three look colours, the in-water state
// and three flags. Main thread only: the actor table lives in the script
// manager's current state.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include <luabind/object.hpp>

#include "orvix/kernel/autoref.h"
#include "orvix/math/vector3f.h"
#include "orvix/math/vector4f.h"

class TiXmlElement;

namespace orvix::engine {
class Character;
class Node;
class Ntransform;
}  // namespace orvix::engine

namespace client::characters {

// In-water states, the scripts' "IN_WATER_STATE".
enum InWaterState : int32_t {
  INWATER_NONE = 0,
  INWATER_TREAD = 1,
  INWATER_NOSWIM = 2,
  INWATER_SWIM = 3,
  INWATER_DIVE = 4,
};

// Results of the ability operations, the scripts' "Actor.USE_ABILITY_*".
enum UseAbilityResult : int32_t {
  USE_ABILITY_SUCCESS = 0,
  USE_ABILITY_FAILED = 1,
  USE_ABILITY_SERVERCHECK = 2,
};

inline constexpr int kAvataComponentCount = 17;
inline constexpr int kLookColorCount = 3;
inline constexpr int kActionMethodCount = 44;

// The actor table's method names by action id; "action" reads them.
extern const char* const kActionMethodNames[kActionMethodCount];

class ActorLua {
 public:
  // A new empty actor table in the manager's current state; the kind's
  // constructor fills _objUnit and the table's "_pUnit".
  ActorLua();
  ActorLua(const ActorLua&) = delete;
  ActorLua& operator=(const ActorLua&) = delete;

  // Runs destroy while the script side of it has not run, then releases
  // both script references.
  virtual ~ActorLua();
  // Builds the model through "Actor.modelInitialize", tearing an old one
  // down first; position must not be null.
  virtual bool createModel(const TiXmlElement* config, const orvix::math::Vector3f* position);
  virtual void failured();
  // Tears the script side down: the model, "failure", "destroy", then the
  // actor table becomes nil.
  virtual void destroy();
  // "Actor.initialize"(actor) through the cached reference.
  virtual void luaInitialize();
  virtual void initData();
  // Resets the look, then "Actor.modelInitialize"(actor, config, position);
  // position must not be null.
  virtual bool modelInitialize(const TiXmlElement* config, const orvix::math::Vector3f* position);
  virtual void modelDestroy();
  virtual int32_t useAbility(int32_t abilityId, uint8_t first, uint8_t second, uint8_t third);
  virtual int32_t abilityTestConditon(int32_t abilityId);
  virtual int32_t abilityForceUse(int32_t abilityId);
  virtual bool equip(int32_t position, int32_t componentId);
  virtual bool mount(const TiXmlElement* config, const orvix::math::Vector3f* position);
  virtual bool getBone(int32_t boneId, orvix::utils::AutoRef<orvix::engine::Character>& model,
                       std::string& boneName);
  virtual bool getCharacter(orvix::utils::AutoRef<orvix::engine::Ntransform>& transform);
  virtual bool getNode(orvix::utils::AutoRef<orvix::engine::Node>& node);
  virtual void setMoveDir(float direction);
  virtual void setBattleState(bool first, bool second);
  virtual void stand(int32_t value);
  virtual void relax(int32_t value);
  virtual void walk(int32_t value);
  virtual void run(int32_t value);
  virtual void sit(int32_t value);
  virtual void sat(int32_t value);
  virtual void sleep(int32_t value);
  virtual void slept(int32_t value);
  virtual void jump(int32_t value);
  virtual void attack(int32_t value);
  virtual void cast(int32_t value);
  virtual void spell(int32_t value);
  virtual void hurted(int32_t value);
  virtual void die(int32_t value);
  virtual void dead(int32_t value);
  virtual void dance(int32_t value);
  virtual void crtatkHurted(int32_t value);
  virtual void block(int32_t value);
  virtual void dodge(int32_t value);
  virtual void resetAct(int32_t value);
  virtual void resetActByType(const char* actionType);
  virtual void runWallLeft(int32_t value);
  virtual void runWallRight(int32_t value);
  virtual void setHairColor(const orvix::math::Vector4f& colour);
  virtual void setSkinColor(const orvix::math::Vector4f& colour);
  virtual void setEyeColor(const orvix::math::Vector4f& colour);
  virtual void setHead(int32_t headId);
  // Kept empty in every kind; nothing calls it.
  virtual void reservedSlot45() {}
  virtual bool isMoving();
  virtual bool isFlying();
  virtual float getMoveSpeed();
  virtual bool isRunWalling();
  virtual bool isJumping();
  virtual bool isStand();
  virtual void doActionFromSequence();
  virtual void fall(float value);
  virtual void setInWaterState(int32_t state);
  // The passenger's flag changes only when the script call went through.
  virtual bool attachPassenger(ActorLua* passenger);
  virtual bool detachPassenger(ActorLua* passenger);

  // The component id at position 0..16; -1 with an Error line above that.
  int32_t getAvataComponent(uint32_t position) const;
  // Colour 0 hair, 1 skin, 2 eye; any other index gives the hair colour.
  const orvix::math::Vector4f& getAvataColor(int32_t index) const;
  bool isSwimming() const {
    return _nInWaterState == INWATER_SWIM || _nInWaterState == INWATER_DIVE;
  }
  // abilityForceUse without the kinds' checks of useAbility.
  int32_t useAbilityById(int32_t abilityId) { return abilityForceUse(abilityId); }
  // Calls the action method of the id with (actor, value).
  void action(int32_t actionId, int32_t value);
  void doActionByID(int32_t value) { action(40, value); }
  void removeAllAction() { action(41, 0); }
  void standWithoutDelay() { action(43, 0); }
  // Tells the scripts that a property of the character changed.
  void updateObj(const char* propertyName);
  // The value the actor's cooldown manager holds for the id; nil when any
  // step fails.
  luabind::object getCDManagerValue(int32_t id);
  // "passenger_jumpdown"; true when the call went through. position must
  // not be null.
  bool passengerJumpDown(ActorLua* passenger, const orvix::math::Vector3f* position, float first,
                         float second);

  // Attributes by name, through the global "Attribute" and "CallBack"
  // tables with the character's own script value.
  double getNumberAttributeByName(const char* typeName, const char* key);
  double getAttributeByName(const char* typeName, const char* key) {
    return getNumberAttributeByName(typeName, key);
  }
  void setAttributeByName(const char* typeName, const char* key, double value);
  void addAttributeByName(const char* typeName, const char* key, int32_t delta);
  // Only positions below 14, the first equipment set, are passed on.
  void setAttributeByAddEquip(int32_t position);
  void setAttributeByRemoveEquip(int32_t position);
  void setAttributeByAddSkill(int32_t skillId);
  void setAttributeByRemoveSkill(int32_t skillId);

  // The flag that every script object of the actor shares: true while the
  // actor is in the world.
  const std::shared_ptr<const bool>& scriptLife() const { return _scriptLife; }

  // The actor table; scripts see it as "_Actor".
  luabind::object _objActor;
  // The character's own script value, which the kinds' constructors set.
  luabind::object _objUnit;
  uint8_t _bModelCreated = 0;
  uint8_t _bNeedDestroy = 1;
  int32_t _nInWaterState = INWATER_NONE;
  uint8_t _bPassenger = 0;
  int32_t _anAvataComponent[kAvataComponentCount];
  orvix::math::Vector4f _avLookColor[kLookColorCount];

 protected:
  // Called by equip when a component changed, before the script's "equip":
  // the character base refreshes the views that show its look.
  virtual void onLookComponentChanged() {}
  // From here on every script object of the actor holds nothing; the
  // destructors call it once their scripts have run.
  void leaveScripts() { *_scriptAlive = false; }

 private:
  std::shared_ptr<bool> _scriptAlive = std::make_shared<bool>(true);
  std::shared_ptr<const bool> _scriptLife = _scriptAlive;
  void resetLook();
  void setLookColor(int index, const char* method, const orvix::math::Vector4f& colour);
  bool callPassengerMethod(const char* method, ActorLua* passenger);
  void notifyAttributeChange(const char* label, const char* function, int32_t argument);
};

// What a member called on a script object whose actor has left the world
// raises; scripts see its text.
class ActorLeftWorld : public std::runtime_error {
 public:
  ActorLeftWorld() : std::runtime_error("character has left the world") {}
};

// A script object of an actor: the actor with its life flag. Once the
// actor has left the world the object holds nothing, so a script that kept
// it never reaches freed memory through it.
template <class T>
class ActorScriptHandle {
 public:
  explicit ActorScriptHandle(T* actor) : actor_(actor), life_(actor->scriptLife()) {}
  T* get() const { return *life_ ? actor_ : nullptr; }

 private:
  T* actor_;
  std::shared_ptr<const bool> life_;
};

template <class T>
T* get_pointer(const ActorScriptHandle<T>& handle) {
  return handle.get();
}

}  // namespace client::characters

// Every actor, of whatever kind, goes to the scripts as a handle. Passed
// back as an actor pointer argument, a handle of a departed actor is nil;
// as the object a member is called on (an actor reference), it raises
// ActorLeftWorld before the member runs; where any other class is asked
// for, it matches nothing.
namespace luabind {
namespace detail {

template <class T>
inline constexpr bool kIsActor = std::is_base_of_v<client::characters::ActorLua, T>;

// The class a departed handle answers to, so that the actor converters can
// tell it from an object of another class.
struct departed_actor {};
// The class that asks a handle for its live actor as an ActorLua, found by
// a static cast instead of a walk of the cast graph; the quick property
// reads ask for it on every read.
struct live_actor {};

template <class T>
class pointer_holder<client::characters::ActorScriptHandle<T>, void const>
    : public instance_holder {
 public:
  using Handle = client::characters::ActorScriptHandle<T>;
  pointer_holder(Handle handle, class_id dynamicId, void* dynamicPtr)
      : instance_holder(std::is_const_v<T>),
        handle_(std::move(handle)),
        dynamicId_(dynamicId),
        dynamicPtr_(dynamicPtr) {}

  std::pair<void*, int> get(cast_graph const& casts, class_id target) const override {
    if (target == registered_class<Handle>::id) return {&handle_, 0};
    T* actor = handle_.get();
    // The converters ask for the tag on every actor argument: answered
    // without a walk of the cast graph.
    if (target == registered_class<departed_actor>::id) return {nullptr, actor == nullptr ? 0 : -1};
    if (target == registered_class<live_actor>::id) {
      const client::characters::ActorLua* live = actor;
      return {const_cast<client::characters::ActorLua*>(live), actor == nullptr ? -1 : 0};
    }
    if (actor == nullptr) return {nullptr, -1};
    return casts.cast(const_cast<void*>(static_cast<void const*>(actor)),
                      registered_class<std::remove_cv_t<T>>::id, target, dynamicId_, dynamicPtr_);
  }
  void release() override {
    throw std::runtime_error("luabind: smart pointer does not allow ownership transfer");
  }

 private:
  mutable Handle handle_;
  class_id dynamicId_;
  void* dynamicPtr_;
};

inline bool isDepartedActor(lua_State* L, int index) {
  const object_rep* instance = get_instance(L, index);
  return instance != nullptr &&
         instance->get_instance(registered_class<departed_actor>::id).second == 0;
}

template <class T>
void pushActor(lua_State* L, T* actor) {
  if (actor == nullptr || !*actor->scriptLife()) {
    lua_pushnil(L);
    return;
  }
  make_instance(L, client::characters::ActorScriptHandle<T>(actor));
}

template <class Base>
struct actor_pointer_converter : Base {
  using Base::apply;
  template <class Tag>
  int match(lua_State* L, Tag tag, int index) {
    if (isDepartedActor(L, index)) {
      this->result = nullptr;
      return 0;
    }
    return Base::match(L, tag, index);
  }
};

template <class Base>
struct actor_ref_converter : Base {
  using Base::apply;
  template <class Tag>
  int match(lua_State* L, Tag tag, int index) {
    if (isDepartedActor(L, index)) throw client::characters::ActorLeftWorld();
    return Base::match(L, tag, index);
  }
};

}  // namespace detail

template <class T>
struct default_converter<T*, std::enable_if_t<detail::kIsActor<T>>>
    : detail::actor_pointer_converter<std::conditional_t<
          std::is_const_v<T>, detail::const_pointer_converter, detail::pointer_converter>> {
  using detail::actor_pointer_converter<std::conditional_t<
      std::is_const_v<T>, detail::const_pointer_converter, detail::pointer_converter>>::apply;
  void apply(lua_State* L, T* actor) { detail::pushActor(L, actor); }
};
// The forms a pointer takes on its way through luabind's pushes.
template <class T>
struct default_converter<T* const, std::enable_if_t<detail::kIsActor<T>>> : default_converter<T*> {
};
template <class T>
struct default_converter<T* const&, std::enable_if_t<detail::kIsActor<T>>> : default_converter<T*> {
};

template <class T>
struct default_converter<T&, std::enable_if_t<detail::kIsActor<T>>>
    : detail::actor_ref_converter<std::conditional_t<
          std::is_const_v<T>, detail::const_ref_converter, detail::ref_converter>> {
  using detail::actor_ref_converter<std::conditional_t<
      std::is_const_v<T>, detail::const_ref_converter, detail::ref_converter>>::apply;
  void apply(lua_State* L, T& actor) { detail::pushActor(L, &actor); }
};

}  // namespace luabind
