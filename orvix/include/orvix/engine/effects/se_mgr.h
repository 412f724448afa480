#pragma once
// The one manager of the game's managed effects. A managed effect is an
// effect node (normally an effect cluster) inside a carrier node of class
// "Ntransdyna" that hangs under a parent group (the scene's effect root by
// default) or on a character's bone. Each has an id that only grows; the
// game and the scripts create, move, time and remove effects by id. Every
// frame the manager ages its effects, plays their timed sounds through the
// sound callback, drops effects whose lifetime ran out or whose anchors died,
// and lets them fade for half a second instead of vanishing.
//
// The manager also runs effect scripts: Lua texts started as coroutines of
// the main state that sleep through "SESleep" and are resumed by the frame
// update (se_mgr_scripts.cpp), places effects on bones, flies emissions
// between characters and stretches ribbons (se_mgr_bones.cpp).
//
// Threads: main thread only. The sound callback runs during the walk over
// the effects; what it creates or removes is carried out after the walk.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "orvix/engine/group.h"
#include "orvix/engine/ntransdyna.h"
#include "orvix/kernel/weak_object_ref.h"
#include "orvix/math/matrix44f.h"
#include "orvix/math/vector3f.h"

struct lua_State;
class TiXmlElement;

namespace orvix::glrender {
class IRenderDevice;
}

namespace orvix::engine {

class Character;

// What the manager reads and asks of characters. The defaults use the
// character's model and bone binds; tests put figures of their own here.
struct SEMgrCharacterOps {
  // The skeleton's id of the bone; -1 without model or for no such bone.
  int32_t (*boneId)(Character* character, const std::string& bone) = nullptr;
  // The bone's absolute transform in model space; false (out untouched)
  // without model or for an id that names no bone.
  bool (*boneTransform)(Character* character, int32_t bone, orvix::math::Matrix44f& out) = nullptr;
  // Queue binding the node to the named bone, or undoing it.
  bool (*attach)(Character* character, const std::string& bone, Node* node) = nullptr;
  bool (*detach)(Character* character, const std::string& bone, Node* node) = nullptr;
  // The character's model is loaded.
  bool (*loaded)(Character* character) = nullptr;
};

class SEMgr {
 public:
  using Matrix44f = orvix::math::Matrix44f;
  using Vector3f = orvix::math::Vector3f;
  using NodeRef = orvix::utils::AutoRef<Node>;
  using CarrierRef = orvix::utils::AutoRef<Ntransdyna>;
  using WeakRef = orvix::kernel::WeakObjectRef;
  using SoundCallback = std::function<void(const char* name, const float position[3])>;

  enum EffectKind : int32_t {
    SEK_PLACED = 0,
    SEK_BONE = 1,
    SEK_TO_POS = 2,
    SEK_HOMING = 3,
    SEK_CHANNEL = 4,
    SEK_CHANNEL_ARC = 5,
  };

  struct EffectSound {
    std::string name;
    float start = 0.0f;
    bool fired = false;
  };

  struct EffectRecord {
    int32_t id = -1;
    int32_t kind = SEK_PLACED;
    CarrierRef carrier;
    WeakRef parent;
    WeakRef node;
    float lifetime = 0.0f;
    float elapsed = 0.0f;
    std::vector<EffectSound> sounds;
    WeakRef source;
    WeakRef target;
    int32_t sourceBone = -1;
    int32_t targetBone = -1;
    std::string sourceBoneName;
    std::string targetBoneName;
    bool arrived = false;
    CarrierRef hitEffect;
    float hitLifetime = 0.0f;
    bool hitAttach = true;
    bool fading = false;
    float speed = 0.0f;
    float gravity = 0.0f;
    float hitPoint[3] = {0.0f, 0.0f, 0.0f};
    bool followBoneAxis = false;
    // Removal asked for while the frame update walked the records; carried
    // out after the walk.
    bool removeAfterWalk = false;
  };

  // One running effect script; the coroutine is anchored in the main
  // state's registry while the entry lives.
  struct ScriptState {
    lua_State* thread = nullptr;
    int32_t state = 0;  // 0 running or ready, 1 sleeping
    float sleepTime = 0.0f;
    float slept = 0.0f;
    int32_t anchor = 0;
    // Started by another script during this frame's advance: advanced from
    // the next frame on.
    bool startedInAdvance = false;
    // True while the script goes on; false once it has ended (the entry is
    // then removed).
    bool update(float dt);
  };

  static SEMgr& instance();

  void SetRoot(Node* node);
  Group* GetRoot() const { return root_.get(); }
  void SetSoundCallback(SoundCallback callback) { soundCallback_ = std::move(callback); }

  // The effect node of a scene "node" element; null on failure.
  NodeRef LoadEffectNode(TiXmlElement* description);
  // Stores an effect; the new id. A positive followSpeed is the speed at
  // which a followed node is chased; otherwise the lifetime value is.
  int32_t insertEffect(Node* effect, const Matrix44f* transform, float lifetime, Group* parent,
                       Node* follow, float followSpeed);
  // Loads the description first (-1, no id used, when it does not load)
  // and takes its timed "sound" children.
  int32_t insertEffectFromXml(TiXmlElement* description, const Matrix44f* transform, float lifetime,
                              Group* parent, Node* follow, float followSpeed);
  // A stored record with a carrier scaled by scale (then transform), not
  // appended anywhere and without parent.
  EffectRecord* newEffectRecord(Node* effect, float scale, float lifetime,
                                const Matrix44f* transform);
  void Remove(int32_t id, float fade);
  void SetTransform(int32_t id, const Matrix44f& transform);
  void SetLifetime(int32_t id, float lifetime);
  void replaceCharacter(Character* oldCharacter, Character* newCharacter);
  void clear();
  void report(bool detailed);
  void update(float dt);

  // The script insertions; the manager comes first so that scripts call
  // them as methods.
  static int32_t Add(SEMgr* manager, const char* file, const Vector3f& position, float scale,
                     float lifetime, Group* parent);
  static int32_t AddNode(SEMgr* manager, Node* node, const Vector3f& position, float scale,
                         float lifetime, Group* parent);
  static int32_t AddTransform(SEMgr* manager, const char* description, const Matrix44f& transform,
                              float lifetime, Group* parent);

  // Effect scripts (se_mgr_scripts.cpp).
  void AddScript(const char* text);
  static int Sleep(lua_State* L);
  // "SESleep", the class "SEMgr" with "AddScript", and "g_SEMgr" on the
  // main state.
  static void registerScript(lua_State* L);

  // Bones, emissions and channels (se_mgr_bones.cpp).
  static int32_t getBoneId(const std::string& boneName, Character* character);
  static void getBoneWorldMatrix(Character* character, int32_t boneId, Matrix44f& out);
  static bool calcArcCoefficients(float out[3], float speed, float angle, float gravity);
  static void calcArcThroughPoint(float out[3], float distance, float height, float speed,
                                  float gravity);
  static bool rayCastScene(const Vector3f& start, const Vector3f& ray, void* space, Vector3f& hit);
  static bool collideAlongPath(const Vector3f& start, float coefficients[3], void* space,
                               Vector3f direction, float speed, float gravity, Vector3f& hit);
  bool CalcCollidePosition(Vector3f& hit, Character* character, const std::string& boneName,
                           const Vector3f& direction, float speed, float gravity, bool useBoneAxis,
                           float coefficients[3]);
  int32_t AddEffectToBone(Node* effect, Character* character, const char* boneName, float scale,
                          float lifetime, const Matrix44f* transform, bool bind, bool noRotation);
  int32_t AddEmission(Node* effect, Character* source, const std::string& sourceBone,
                      Character* target, const std::string& targetBone, float speed, float scale,
                      float lifetime, float homingAcceleration, const Vector3f* initialVelocity,
                      float homingDelay, Node* startNode, Node* targetNode);
  int32_t AddEmissionToDir(Node* effect, Character* character, const std::string& boneName,
                           const Vector3f& direction, float speed, float scale, float lifetime,
                           float gravity, bool useBoneAxis);
  int32_t AddEmissionToPos(Node* effect, Character* character, const std::string& boneName,
                           const Vector3f& targetPosition, float speed, float scale, float lifetime,
                           float gravity);
  bool SetHitEffect(int32_t id, Node* effect, float scale, float lifetime, bool attach);
  bool SetCollideEffect(int32_t id, const std::string& effectName, float duration);
  int32_t AddChannel(Node* ribbon, Character* source, const std::string& sourceBone,
                     Character* target, const std::string& targetBone, float scale, float lifetime);
  int32_t AddChannelToPos(Node* ribbon, Character* character, const std::string& boneName,
                          const Vector3f& direction, float speed, float scale, float lifetime,
                          float gravity, bool followBoneAxis);
  int32_t AddChannelToPos2(Node* ribbon, Character* character, const std::string& boneName,
                           const Vector3f& targetPosition, float speed, float scale, float lifetime,
                           float gravity, bool followBoneAxis);

  // The ribbon class's arc setter (y = a·x² + b·x + c from the ribbon's
  // start to its "DestPoint"), filled by that class; null sets no arc.
  using RibbonArc = void (*)(Node* ribbon, const float coefficients[3]);
  static void SetRibbonArc(RibbonArc arc);
  // A node of the ribbon class "Ntape".
  static bool isRibbon(const Node* node);

  // The character operations in force; null members keep the ones held.
  // Returns the ones held before.
  static SEMgrCharacterOps SetCharacterOps(const SEMgrCharacterOps& ops);
  static const SEMgrCharacterOps& characterOps();

  // For reports and tests.
  const std::map<int32_t, EffectRecord>& effects() const { return effects_; }
  const std::map<lua_State*, ScriptState>& scripts() const { return scripts_; }
  EffectRecord* find(int32_t id);
  int32_t lastId() const { return lastId_; }

 private:
  SEMgr() = default;
  EffectRecord& store(EffectRecord record);
  CarrierRef makeCarrier(Node* effect);
  // Removes the carrier from its live parent and unbinds it from its live
  // source bone.
  void detach(EffectRecord& record);
  void startFade(EffectRecord& record, float seconds);
  void eraseNow(std::map<int32_t, EffectRecord>::iterator at, bool detachFirst);
  // The steps of the frame update for one record; false when it was removed.
  bool updateRecord(std::map<int32_t, EffectRecord>::iterator at, float dt);
  // The sounds due at the record's age (its elapsed time before a fade
  // that started in this frame set it back).
  void fireSounds(EffectRecord& record, float age);
  // The per-frame steps of the homing and channel kinds.
  void stepHoming(EffectRecord& record, Character* target);
  void stepChannel(EffectRecord& record, Character* target);
  void stepChannelArc(EffectRecord& record, Character* source);
  // The carrier appended to the root, which becomes the record's parent.
  void hangUnderRoot(EffectRecord& record);
  static int32_t arcChannelBone(Node* ribbon, Character* character, const std::string& boneName,
                                float speed);
  EffectRecord* storeArcChannel(Node* ribbon, Character* character, const std::string& boneName,
                                int32_t bone, float speed, float scale, float lifetime,
                                float gravity, bool followBoneAxis, const Vector3f& end);
  void updateScripts(float dt);
  void dropScript(std::map<lua_State*, ScriptState>::iterator at);
  // Error line for a call the sound callback made during the walk.
  static void noteCallDuringWalk(const char* call);

  orvix::kernel::AutorefObject renderDevice_;
  std::map<int32_t, EffectRecord> effects_;
  int32_t lastId_ = 0;
  orvix::utils::AutoRef<Group> root_;
  std::map<lua_State*, ScriptState> scripts_;
  SoundCallback soundCallback_;
  // The hit effects made during a frame update, stored after the walk.
  std::vector<EffectRecord> pending_;
  // Records stored during the walk (their ids already given), stored after
  // it.
  std::map<int32_t, EffectRecord> deferred_;
  bool walking_ = false;
  bool advancingScripts_ = false;
};

// The effects subsystem's start-up: the view's frame update and teardown,
// the scene's collision-effect point and the engine's script registration
// reach the manager. Calling it again changes nothing.
void InstallEffectsStartHooks();

}  // namespace orvix::engine
