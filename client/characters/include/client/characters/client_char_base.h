#pragma once
// CClientCharBase, the client-side character that every kind (players, the
// local player, NPCs, pets, vehicles) and the interface's preview
// characters derive from. It adds the character's state to the actor table
// of ActorLua: identity, properties, equipment, buffs, target, team, seat,
// timers and the collision body, with the per-frame update. Main thread
// only: construction, update and destruction run in the main loop's idle
// pass.
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "client/characters/actor_lua.h"
#include "client/characters/attack_record.h"
#include "client/characters/char_body.h"
#include "client/characters/char_buffers.h"
#include "client/characters/cosplay_id_mgr.h"
#include "client/characters/hit_info.h"
#include "orvix/engine/gui/widget.h"
#include "orvix/kernel/autoref.h"
#include "orvix/kernel/bx_mpid.h"
#include "orvix/math/matrix44f.h"
#include "orvix/math/vector3f.h"
#include "zephrin/item.h"

namespace orvix::engine {
struct Action;
class Character;
class CharacterPlayer;
class Group;
class Node;
class Ntransform;
class RenderCallback;
}  // namespace orvix::engine

namespace orvix::kernel {
class RandomGenerator;
}

namespace orvix::math {
class Matrix44f;
}

namespace zephrin {
struct MobBaseInfo;
class Team;
}  // namespace zephrin

namespace client::characters {

class ActorMove;
class CClientCharPet;
struct CharModelConfig;
struct MagicEffectConfig;

// What a seat's record says to the vehicle tool bar: whether its rider may
// leave, its eight skills with their base levels and the default skill.
struct VehicleSeatRecord {
  bool leavevehicle = false;
  uint32_t skill[8] = {};
  uint32_t skilllevel[8] = {};
  int32_t effectskillindex = 0;
};

// A seat of a vehicle, as the characters see it.
class VehicleSeat {
 public:
  virtual ~VehicleSeat() = default;
  // The seat's position in its vehicle.
  virtual uint8_t position() const { return 255; }
  // Skill i's level on this seat (the record's plus the seat's points); 0
  // for an index above 7.
  virtual uint32_t skillLevel(uint32_t /*index*/) const { return 0; }
  // The seat's record; null without one.
  virtual const VehicleSeatRecord* record() const { return nullptr; }
  // Whether the one who sits here drives the vehicle.
  virtual bool isDriver() const = 0;
  // Whether the one who sits here may use the ability; no seat allows one
  // unless its vehicle says so.
  virtual bool canUseAbility(int32_t /*abilityId*/) const { return false; }
  // Whether the seat steers its vehicle, and its steering flag (set when
  // the one who sits here aims by the mouse).
  virtual bool steers() const { return false; }
  virtual void setSteering(bool /*steering*/) {}
  // The bone of the vehicle's model that the first-person eye of the one
  // who sits here follows (empty: the seat names none), and the eye's
  // offset from it.
  virtual std::string eyeBone() const { return {}; }
  virtual orvix::math::Vector3f eyeOffset() const { return {}; }
};

// The largest coordinate a character's position may have.
inline constexpr float kPositionBound = 1000000.0f;
// The custom event of a character's arrival at the end of its path, and
// the request that tells the server the local player arrived.
inline constexpr uint32_t CUSTOMEVENT_ARRIVE_DEST = 48;
inline constexpr uint16_t kArriveRequestId = 1178;

// The kinds' character types, read by GetCharType.
enum CharType : int32_t {
  CHARTYPE_PLAYER = 0,
  CHARTYPE_USER = 1,
  CHARTYPE_PET = 2,
  CHARTYPE_NPC = 3,
  CHARTYPE_NPCCORPSE = 4,
  CHARTYPE_MONSTER = 5,
  CHARTYPE_LANSQUENET = 6,
  CHARTYPE_MERCENARY = 7,
  CHARTYPE_VEHICLE = 8,
};

// How a character was made: for the world, or as an interface preview.
inline constexpr int32_t kCreateWorld = 0;
inline constexpr int32_t kCreatePreview = 2;

inline constexpr int kEquipCount = 28;
inline constexpr int kHeadIconCount = 10;
inline constexpr int kHeadSlotCount = 10;
inline constexpr int kEmbedEffectCount = 23;
inline constexpr int kSpeedKindCount = 8;
inline constexpr int32_t kSpeedFactorKind = 1;
inline constexpr uint8_t kNoTargetIndex = 127;
inline constexpr uint8_t kNoSeat = 255;
inline constexpr uint32_t CUSTOMEVENT_PLAYER_MOVED = 56;
inline constexpr uint32_t CUSTOMEVENT_INWATER_STATE = 0x33;

struct NameColorDef {
  float text[4];
  float outline[4];
};

struct HeadIconInfo {
  int32_t x = 0, y = 0, width = 0, height = 0;
  uint8_t inUse = 0;
};

// What the head layout projects with: the main camera's view-projection
// matrix and its viewport's size in pixels.
struct HeadScreenProjection {
  orvix::math::Matrix44f viewProjection;
  int32_t width = 0, height = 0;
};

struct CosplayDelay {
  int32_t lookId = -1;
  float seconds = 0.0f;
};

// The generator that the characters draw from: the process-wide one unless
// a test sets its own (null sets the process-wide one again).
orvix::kernel::RandomGenerator& charRandom();
void setCharRandom(orvix::kernel::RandomGenerator* generator);

// A trace of the steps of construction, update and destruction, for the
// checks of their order; none unless set. Main thread only.
using CharStepTrace = std::function<void(std::string_view step)>;
void setCharStepTrace(CharStepTrace trace);
// Hands a step to the trace when one is set.
void traceCharStep(std::string_view step);

// The model-refresh flag of the action table (100 entries by action id);
// all clear until the action table is loaded.
bool actionRefreshesModel(int32_t actionId);
void setActionRefreshesModel(int32_t actionId, bool refresh);

// The creation counter: the index the next character gets.
uint32_t nextCharIndex();

class CClientCharBase : public ActorLua {
 public:
  explicit CClientCharBase(int32_t createKind);
  ~CClientCharBase() override;

  // Own entry of the actor's initialiser.
  void luaInitialize() override;
  // The actor's bone answer; for the effect positions 9 to 13 the model is
  // the weapon model that the player model carries instead. False, with
  // no model, when the actor answers none or there is no such weapon.
  bool getBone(int32_t boneId, orvix::utils::AutoRef<orvix::engine::Character>& model,
               std::string& boneName) override;
  // True while the character moves or its movement controller reports
  // movement.
  bool isMoving() override;
  // Stores the state, resets the action and raises the in-water event.
  void setInWaterState(int32_t state) override;

  virtual int32_t getType() { return 0; }
  virtual uint32_t getDBID() { return 0; }
  virtual void setDBID(uint32_t) {}
  // The per-frame update (dt in seconds); returns whether it moves.
  virtual bool update(float dt, int32_t a, int32_t b);
  // Moves the character to the position and tells those who follow it.
  virtual void updateExtra(bool flag, const orvix::math::Vector3f& position);
  // The character stands: the destination is its position and, when it
  // moved, it plays stand (relax for kind 1) and sends "StopMove".
  virtual void updateStopMove(float);
  virtual void setName(const char* name);
  // Speed of a speed kind; kind 1 sets the factor that every speed is
  // scaled by.
  virtual void setMoveSpeed(float speed, int32_t kind);
  virtual float getSpeed(int32_t kind);
  // Sets the facing; a direction that is not finite is refused with a
  // line. Seated on a vehicle, the vehicle-relative facing is kept too.
  virtual void setDirection(const orvix::math::Vector3f& direction);
  virtual void onMoveVectors(const orvix::math::Vector3f&, const orvix::math::Vector3f&) {}
  // Empties the 28 records, then decodes items one after another until the
  // length is used up or an item does not decode; an item is stored at its
  // position when that is below 28. Returns the bytes read.
  virtual uint32_t setEquipData(const uint8_t* bytes, uint32_t length);
  virtual zephrin::Item* getEquipArray() { return _aEquip; }
  // The durability of the record at a position 0..27 (another position
  // changes nothing, with an Info line); an item that breaks or is
  // repaired in the shown set is shown again, the embed effects rebuilt.
  virtual void updateEquipState(int32_t position, uint16_t durability, uint16_t durabilityMax,
                                uint32_t playerDBID);
  // The equipment record at a position 0..27; null for any other.
  virtual zephrin::Item* getEquipSlot(int32_t position);
  virtual zephrin::Item* GetEquip(int32_t position);
  // The server put the record on from the inventory slot, or took the
  // position's record off into the slot (255: none); true when the
  // character's records followed. A character keeps the record at its
  // position (SetEquip, the slot is not used), then rebuilds the embed
  // effects; false for a position outside 0..27. The local player's
  // equipment dialog moves its own records.
  virtual bool addEquip(const zephrin::Item& item, uint8_t inventorySlot);
  virtual bool removeEquip(int32_t position, uint8_t inventorySlot);
  virtual bool canTurnToCamera() { return true; }
  virtual void StopMove();
  virtual void stopTurn();
  virtual bool isAutoMove() { return false; }
  // Turns towards the position through turnToDir.
  virtual bool turnToPos(const orvix::math::Vector3f& position);
  // The point being run to is reached: on to the next, or the end.
  virtual bool OnArriveDestPos();
  // The end of a path: stop, event 48, the arrival request of the local
  // player, "Ai.onArrived".
  virtual bool onArriveDest();
  // Writes the transform's matrix from position, facing, move angle,
  // slope, scale and the timed hit reaction; true when it wrote one.
  virtual bool updateMove(float dt);
  virtual void clearPath() { _vecPath.clear(); }
  // Sets the position; a position with a component that is not finite or
  // beyond the bound is refused with a line. A change of at most 0.001 on
  // every axis changes nothing.
  virtual bool setPosition(const orvix::math::Vector3f& position);
  virtual void clearLinkedId(uint32_t soundHandle);
  virtual void onUnMount() {}
  virtual bool hasHitModelEffect() { return false; }
  virtual uint32_t getStateFlags() { return _nStateFlags; }
  // With a target its type, id and index, and true; else 0, a zero id,
  // 127 and false.
  virtual bool getTargetInfo(uint8_t& type, orvix::kernel::bxMPID& id, uint8_t& index);
  // A vehicle target must exist and accept being targeted; the same
  // target again does nothing; a type above 8 is stored as 0. Another
  // character than the local player tells
  // "TARGET_OF_TARGET.onCharSetTarget".
  virtual void setTargetInfo(uint8_t type, uint8_t index, const orvix::kernel::bxMPID& id);
  // A target type 1..8 and a non-zero target id.
  virtual bool hasTarget();
  virtual CClientCharBase* getTargetObj();
  virtual bool isSameTarget(const orvix::kernel::bxMPID& id, uint8_t type, uint8_t index) {
    return TargetID == id && TargetType == type && TargetIndex == index;
  }
  virtual void setTeamMPID(const orvix::kernel::bxMPID& id);
  virtual int32_t getLevel() { return Level; }
  virtual void setLevel(int32_t level) { Level = level; }
  virtual int32_t getSex() { return Sex; }
  virtual void setSex(int32_t sex);
  virtual int32_t getClasses() { return Classes; }
  virtual void setClasses(int32_t classes) { Classes = static_cast<uint8_t>(classes); }
  virtual int32_t getMobType() { return 0; }
  virtual int32_t getMobSubType() { return 0; }
  virtual int32_t getHP() { return HP; }
  virtual int32_t getMP() { return MP; }
  virtual int32_t getEP() { return EP; }
  virtual void setHP(int32_t value);
  virtual void setMP(int32_t value);
  virtual void setEP(int32_t value);
  virtual int32_t getMaxHP() { return MaxHP; }
  virtual int32_t getMaxMP() { return MaxMP; }
  virtual int32_t getMaxEP() { return MaxEP; }
  virtual void setMaxHP(int32_t value);
  virtual void setMaxMP(int32_t value);
  virtual void setMaxEP(int32_t value);
  virtual int32_t getRage() { return Rage; }
  virtual int32_t getMaxRage() { return MaxRage; }
  virtual void setRage(int32_t value) { Rage = value; }
  virtual void setMaxRage(int32_t value) { MaxRage = value; }
  virtual void setHPRecover(int32_t rate);
  virtual void setMPRecover(int32_t rate);
  virtual void setEPRecover(int32_t rate);
  virtual void setRageRecover(int32_t rate);
  virtual const void* getSkillInfoByIndex(int32_t) { return nullptr; }
  // One property update from the server (ids 23 to 69); false for an id
  // it does not handle.
  virtual bool updatePro(int32_t id, int32_t value);
  virtual uint32_t getFaction() { return 0; }
  // Stores a changed faction, rebuilds the head text and tells the target
  // portraits when the local player targets this character; false when
  // the faction is the one held.
  virtual bool setFaction(uint32_t faction);
  // Shows or hides the character: while shown its transform hangs under
  // the parent node; the head text follows. The same value again does
  // nothing.
  virtual void setVisible(bool visible);
  // The opacity that the fades and the scripts' render alpha give the
  // character (1 opaque): its transform takes the colour (1, 1, 1,
  // opacity), and a figure drawn for it elsewhere reads it. Below 1 the
  // node blends; at 1 it draws as an untouched node.
  void setOpacity(float opacity);
  float getOpacity() const { return _fOpacity; }
  // The model shown or hidden (setVisible) and whether the head text
  // shows the name; the head text and the stall display are refreshed.
  void setPetShowVisible(bool modelShown, int32_t nameShown);
  // A changed state: the skill bar's time on idle, the model refresh on
  // death, and the revival dust with "REVIVE" when it leaves the dead
  // states.
  virtual void setState(int32_t state);
  // Into battle; a pending end is cancelled instead.
  virtual void onBattleStart();
  // Out of battle: pending (the end comes after "mylib.waitBattleEndTime"),
  // or at once.
  virtual void onBattleFinish(int32_t pending);
  virtual bool canEndBattleStance() { return true; }
  // A skill commanded with its level, target byte, target type, key word
  // and extra value; whether it was taken (see the local player's).
  virtual bool useSkill(int32_t /*skill*/, int32_t /*level*/, int32_t /*target*/,
                        int32_t /*targetType*/, int32_t /*key*/, int32_t /*extra*/) {
    return false;
  }
  // A skill offered for selection from a bar, with the same arguments as
  // useSkill; whether an area selection started. Only a vehicle takes it.
  virtual bool selectSkill(int32_t /*skill*/, int32_t /*level*/, int32_t /*target*/,
                           int32_t /*targetType*/, int32_t /*key*/, int32_t /*extra*/) {
    return false;
  }
  virtual bool isUserControlled() { return false; }
  virtual uint32_t getPeerageExp() { return _nPeerageExp; }
  virtual void setPeerageExp(uint32_t value) { _nPeerageExp = value; }
  virtual CClientCharBase* getRootVehicle();
  virtual void onVehicleSyncA() {}
  virtual void onVehicleSyncB() {}
  // A skill used at the target (none: null) and point (none: null);
  // whether its request was sent. Quiet leaves the AI script's auto-attack
  // and failure answers out.
  virtual bool useSkillAsAbility(int32_t /*targetType*/, int32_t /*key*/, int32_t /*skill*/,
                                 int32_t /*level*/, int32_t /*extra*/, CClientCharBase* /*target*/,
                                 const orvix::math::Vector3f* /*point*/, bool /*quiet*/) {
    return false;
  }
  // Asks the server to cancel the skill being cast; only the local player
  // and what it drives cast skills of their own.
  virtual void useSkillCancel() {}
  // Reports an ability to the server (the local player's own rule);
  // force reports it whatever the thresholds say. Whether it was sent.
  virtual bool synchronizeAbility(int32_t /*abilityId*/, bool /*force*/) { return false; }
  // Sends the ability's report unconditionally.
  virtual void sendAbilityMsg(int32_t /*abilityId*/, bool /*force*/) {}
  // Reports a jump with the jump script's three words.
  virtual bool onLuaUseAbilityJump(uint32_t, uint32_t, uint32_t) { return false; }
  virtual uint32_t getRace() { return Race; }
  virtual void setRace(uint32_t race) { Race = race; }
  virtual float getBodyWidth() { return 0.0f; }
  virtual const orvix::math::Vector3f* getModelInfo();
  // A vehicle's seat by index; none in the base.
  virtual VehicleSeat* getSeat(uint8_t) { return nullptr; }
  // Whether a vehicle lets itself be targeted; a vehicle kind answers from
  // its record, any other vehicle never does.
  virtual bool isSelectable() { return _nCharType != CHARTYPE_VEHICLE; }
  // The matrix of the character's engine model; false without one.
  virtual bool getModelMatrix(orvix::math::Matrix44f&) { return false; }
  // The footstep of step `stepIndex` of the walk cycle: the swim sound in
  // deep water, else the kind of the ground (or shallow water) to the
  // effects' point on even steps.
  virtual void footstep(int32_t stepIndex);
  // The deepest solid contact around the character (a sphere of 0.75);
  // false without one.
  virtual bool CheckJumpEx(orvix::math::Vector3f& outPoint, orvix::math::Vector3f& outNormal);
  // The local player's hook for the character under its feet after a
  // landed step; nothing in the base.
  virtual void onVehicleTouched(CClientCharBase*) {}

  // Ground following and water.
  // The ground-snapped form of the position.
  void RegulatePos(orvix::math::Vector3f& out, const orvix::math::Vector3f& position, float range);
  // The height of a water surface below; false without water there.
  static bool waterSurfaceTest(const orvix::math::Vector3f& position, float length, float& outY);
  // The in-water state of a position; the water contact goes to outContact.
  int32_t waterState(const orvix::math::Vector3f& position, orvix::math::Vector3f& outContact);
  void updateWaterState(const orvix::math::Vector3f* position);
  void waterRipples(const orvix::math::Vector3f& previous, const orvix::math::Vector3f& current);
  CClientCharBase* findCharacterUnderFeet();
  // The steps of the ground move, on the collision parameters of the
  // character being moved.
  bool stepCollide(orvix::math::Vector3f& position, const orvix::math::Vector3f& direction,
                   bool mayClimb, uint32_t& outFlags);
  void slideMove(const orvix::math::Vector3f& old, orvix::math::Vector3f& next, bool& landed,
                 orvix::math::Vector3f& normal);
  void slopeSlide(const orvix::math::Vector3f& old, orvix::math::Vector3f& next, bool& landed,
                  orvix::math::Vector3f& normal, float dt);
  bool sweepBody(const orvix::math::Vector3f& old, orvix::math::Vector3f& next,
                 orvix::math::Vector3f& outNormal, bool* outWater,
                 orvix::math::Vector3f* outWaterContact, bool stepOver);
  void groundProbe(const orvix::math::Vector3f& old, orvix::math::Vector3f& next, bool& landed,
                   orvix::math::Vector3f& outNormal, bool wasLanded, uint32_t& outFlags);
  void simpleCollide(const orvix::math::Vector3f& old, orvix::math::Vector3f& next, bool& landed,
                     orvix::math::Vector3f& normal, uint32_t& flags);
  static bool hasGroundBelow(const orvix::math::Vector3f& point, float depth);
  static bool navMeshHeight(const orvix::math::Vector3f& old, const orvix::math::Vector3f& next,
                            float& outY);
  // Sets the collision parameters of this character for the steps above;
  // the destructor clears them when they are this character's.
  void setCollisionParams();
  void clearCollisionParams();

  // Position, direction and facing.
  bool setPositionDirectly(const orvix::math::Vector3f& position);
  bool snapToPosition(const orvix::math::Vector3f& position);
  void setDirectionDirectly(const orvix::math::Vector3f& direction);
  // A smoothed turn to the direction (0.3 s, or none while running straight).
  void SetDir(const orvix::math::Vector3f& direction);
  void setDirImmediately(const orvix::math::Vector3f& direction, bool snap);
  void setDirXZ(float x, float z) { SetDir(orvix::math::Vector3f(x, 0, z)); }
  void setDirByAngle(float degrees, bool snap);
  void faceToPos(const CClientCharBase* other);
  void faceDestination();
  void setDestPos(const orvix::math::Vector3f& position);
  // Faces the camera; true when the camera is to the left or ahead.
  bool turnToCamera();
  bool isAtDest() const;
  // Faces a character met on contact, remembering the facing, and turns
  // back to it afterwards (only with _bFaceOnContact set).
  void faceCharacterTemporarily(const CClientCharBase* other);
  void restoreFacing();
  void getDirXZ(float& x, float& z) const {
    x = _vDirection.x;
    z = _vDirection.z;
  }
  // Bone rotations of the character's model (the actor's bone 0 model);
  // nothing happens without a model.
  void setCharacterBoneRotation(const char* bone, const orvix::math::Vector3f& rotation);
  void addBoneRotationX(const char* bone, float delta);
  void stepBoneRotationY(const char* bone, float target, float step);
  // The bone angles that turn the bone towards the direction: while the
  // game aims (its aiming mode 2), the direction's three angles in
  // [0, 2 pi) plus the bone's current rotation, each wrapped into
  // [0, 2 pi); false without a model or outside the aiming mode.
  bool setBoneRotationFromDir(const char* bone, const orvix::math::Vector3f& direction,
                              orvix::math::Vector3f& out);
  // The bone's transform in the model, and that times the model's world
  // matrix; false without a model or bone.
  bool getBoneTransform(const char* bone, orvix::math::Matrix44f& out);
  bool getBoneWorldTransform(const char* bone, orvix::math::Matrix44f& out);
  ActorMove* getActorMove() { return _pActorMove; }
  void SetSpeed(float value) { setMoveSpeed(value, 1); }
  void setMoveMode(int32_t mode);
  void setMoveTowards(int32_t value);
  void setTurnTowards(int32_t value);
  // The basic actions by number, with the timed hit reactions.
  void setAction(int32_t action, int32_t flag);
  void startTimedAction(int32_t action);
  // Runs the timed hit reaction's clock; the knock-back hands over to a
  // hurt reaction from its end point.
  virtual void updateTimedAction(float dt);
  float getDistance(const orvix::math::Vector3f& position) const;
  float getDistanceSq(const orvix::math::Vector3f& position) const;
  bool isWithinDistance(const CClientCharBase* other, float r) const;
  bool isWithinHorizontalDistance(const CClientCharBase* other, float r) const;
  bool isTargetFront(const orvix::math::Vector3f& position, float degrees) const;
  CClientCharBase* getVehicle();
  VehicleSeat* getVehicleSeat();

  // Paths and moving to positions.
  // 0 nothing to do, 1 a path started, 2 no way.
  virtual int32_t moveToPos(const orvix::math::Vector3f& target, bool flag, float tolerance);
  bool moveToTarget(CClientCharBase* other);
  int32_t moveNearPos(const orvix::math::Vector3f& target, float distance, bool flag);
  float getPathLength(const orvix::math::Vector3f& target);
  float getPathDistance(CClientCharBase* other);
  void setPetFollowOffset(const orvix::math::Vector3f& offset, bool lansquenet);
  // The creation step of a shown companion, the lansquenet slot's when
  // second is set, else the pet slot's: the slot's pet, else its spare,
  // else a new pet of this owner (initialised, with the owner's speeds of
  // kinds 1, 0 and 2, its position, its MPID and itself as master). The
  // pet then hangs under the parent node (the owner's when null), its
  // actions reset, shows the record's look, takes the name (the record's
  // when none is given), the three values and the owner's database id.
  // A pet of the pet slot shows the glow of its quality.
  // Null, with nothing changed, without a record.
  CClientCharPet* showPet(const zephrin::MobBaseInfo* mob, uint16_t valueA, uint8_t valueB,
                          uint32_t valueC, uint32_t ownerDBID, const char* name,
                          orvix::engine::Node* parent, bool second, uint8_t quality = 0);
  // Stops the glow shown (with a fade) and, for quality 4, 5 or 6, shows
  // "petquality<N>" at the transform's origin at the look's effect scale.
  void showQualityGlow(uint8_t quality);
  // The shown pet, and the lansquenet slot's pet.
  CClientCharBase* GetPetShow() const { return _pPetShow; }
  CClientCharPet* getSecondPet() const;
  // Hides the shown lansquenet (second) or pet into its spare pointer and
  // tells "ClientPet_ExtDataInLua.clearPetStarLevelIcon"(pet, index).
  void HidePetShow(int32_t index, bool second);
  // Puts the shown companion beside the character and sends it to its
  // follow point.
  virtual void placePetShow(bool lansquenet);
  // Runs the path point by point; a path with a point that is not finite
  // is refused with an Error line and the run goes on as it was.
  void runToPos(const std::vector<orvix::math::Vector3f>& path, int32_t syncFlag);
  bool getAutoMoveDestPos(orvix::math::Vector3f& out) const;
  // Turns to face the direction; false, with an Error line and the turn
  // left as it was, for a direction that is not finite.
  bool turnToDir(const orvix::math::Vector3f& direction);
  // The displacement of a hit reaction from "CharAction.getOffsetAttacked";
  // the outputs stay as they were when the script gives none.
  void getActionOffset(int32_t action, float t, float& x, float& y, float& z);
  // Whether this is the game's local player (same type and id).
  bool isGameUser();
  // The ground height under a position: a ray from range above down over
  // twice the range (a range below 0.001 is 5.0), water skipped; the
  // highest contact, or the one nearest in height (one at most 0.5 above
  // wins). False without a contact.
  static bool testSegment(const orvix::math::Vector3f& position, float* outY,
                          orvix::math::Vector3f* outNormal, uint32_t* outFlags, float range,
                          bool highest);

  // The buff list from a server message's buff-list body of `length`
  // bytes; returns the bytes of the records read.
  uint32_t setBuffers(uint32_t count, const uint8_t* records, uint32_t length);
  bool setBodySize(float height, float radius) { return _body.setBodySize(height, radius); }
  float getStepCheckHeight() const { return _body.getStepCheckHeight(); }
  // Hang a scene node under the model node, or take it away again.
  bool Append(orvix::engine::Node* node);
  bool Remove(orvix::engine::Node* node);
  // The actor table's "canUseSkillOnTarget"(actor, skill, flagsA, flagsB).
  bool canUseSkillOnTarget(int32_t skill, uint32_t flagsA, uint32_t flagsB);
  // The character a node belongs to: the first user data found walking
  // from the node to its parents.
  static CClientCharBase* ownerOfNode(orvix::engine::Node* node);
  int32_t GetCharType() const { return _nCharType; }
  // The state rule's answer for an action in the current state: 1 when the
  // action is not allowed.
  int32_t canDoActionInState(int32_t action);
  // The custom events of the mount look: one was set, or none is.
  static constexpr uint32_t CUSTOMEVENT_MOUNT_LOOK_SET = 44;
  static constexpr uint32_t CUSTOMEVENT_MOUNT_LOOK_NONE = 45;
  // Rides the look (0 or more) or dismounts (below 0) through the actor's
  // "mount" with the look's model description and scale, and answers what
  // that gives. A look above 0 needs the character's own look to allow
  // riding; otherwise an Error line, false, and nothing changed.
  bool ShowPetRide(int32_t lookId);
  // The mount item: its ride look is what "HORSE.getHorseLookID"(the
  // item's look, the item) answers (none for 0, or for an answer that is
  // no number); the look is ridden (ShowPetRide) and the event of a look
  // set or none is raised with the character's type and database id.
  void setHorse(int32_t itemId);
  // The state that the state rule gives the action, taken through
  // setState; false, with the state as it was, when the rule refuses the
  // action (1).
  bool changeStateByAction(int32_t action);
  // Tells the target scripts that a character changed:
  // "TARGET_OF_TARGET.updateTOTInfo"(this, true), then
  // "TARGETINFO_LUA_C.updateUserTargetInfo"(type, id, false).
  void updateTargetPortrait(const orvix::kernel::bxMPID& id, int32_t type);
  // The per-frame regeneration of players (dt in seconds; one that is not
  // finite or below 0 counts as 0).
  void updateRecover(float dt);
  // A model variant 0..6 of an engine player model.
  void setModelVariant(int32_t variant);
  void refreshPortraits();
  // The actor's "setSpellValues" with the values of a spell in progress.
  void setSpellValues(int32_t a, int32_t b, int32_t c, int32_t d, float e, float f, bool g);
  // Whether this is the local player or the vehicle it rides.
  bool isUserOrUserVehicle();
  // The skill the actor's "getSkillUsing" reports as being cast; 0 when it
  // reports no number.
  uint32_t getSkillUsing();
  // The actor's "playerSkillBarChangeTime"(a, b).
  void playerSkillBarChangeTime(int32_t a, int32_t b);
  // ---- look and model helpers (char_look_helpers.cpp) ----
  // Stores the seven bytes of the look record and shows the first five
  // with the look in force: head (byte 4), hair style (0), hair, skin and
  // eye colours (1 to 3), each an index into the look's list; an index
  // beyond its list shows nothing. Bytes 5 and 6 are only kept.
  void setLookInfo(const uint8_t (&info)[7]);
  // The icon of the hair style that the look record chooses; 0 without a
  // look or for an index beyond the look's hair styles.
  int32_t getHairStyleIcon() const;
  // The stall look of a player keeping a stall: while it is in sight its
  // stall line over the head shows and the stall board does not; out of
  // sight the board shows in its place. Any other character or state
  // shows neither.
  virtual void refreshStallLook();
  // The action that follows the current one while the current action's
  // animation runs; -1 otherwise.
  int32_t getNextAction() const;
  // Keeps the node as the parent; a shown transform moves from the old
  // parent to the new one, a hidden one only remembers it. The same node
  // again does nothing.
  void setParentNode(orvix::engine::Node* node);
  // Holds the model in place of the one held (none: holds none).
  void setModel(orvix::engine::Character* model);
  // The model as an engine player model; null for any other model or
  // none. The character owns it.
  orvix::engine::CharacterPlayer* getPlayerModel() const;
  // The group of that name among the player model's own nodes (the model
  // itself or a node carried on one of its bones); null without a player
  // model or such a group. The model owns it.
  orvix::engine::Group* getPlayerModelGroup(const std::string& id) const;
  // The render callback put on (attach) or taken off every leaf of the
  // nodes, groups descended into. A null callback does nothing.
  static void visitModelParts(const std::vector<orvix::utils::AutoRef<orvix::engine::Node>>& nodes,
                              orvix::engine::RenderCallback* callback, bool attach);

  // ---- equipment display (char_equip_display.cpp) ----
  // The record at a position 0..27 kept (a copy of item) or emptied (null,
  // and the scripts' "ItemManager.delEquipItem"(position)), then the
  // position shown again, the embed effects rebuilt when the model took
  // it. A position outside 0..27 changes nothing: an Info line and false.
  bool SetEquip(int32_t position, const zephrin::Item* item, uint32_t playerDBID);
  // The set shown (0 the normal, 1 the fashion set; above 1 is kept as
  // 1); with refresh the 14 positions are shown again and the embed
  // effects rebuilt once when any reached the model.
  void setEquipShowSet(uint8_t set, bool refresh, bool refreshLook, uint32_t playerDBID);
  // The item mall's try-on: the id written into the record of the shown
  // set at the position and its look (none for id 0) shown. A position
  // outside 0..27, a record past the 28 or a shown set above 1 changes
  // nothing, with an Info line; positions 14..27 of the normal set are
  // written but not shown.
  void tryOnItem(int32_t position, uint32_t itemId, int32_t unused);
  // The id of the item that the visible position shows (0 none), by the
  // shown set, the fashion rules and the display mask; the position may
  // be rewritten to the record's own position. The weapon positions may
  // clear or refresh the other weapon position on the model.
  uint32_t GetAttachEquipID(int32_t& position);
  // Shows the item of a position 0..27 on the model, its look by quality
  // (the scripts' "ItemManager.getEquipQualityLevel" and
  // "Global_Config.formulaForEquipLook"), or nothing (the hair style at
  // position 0); true when the model took it. A position outside 0..27
  // gives false with an Info line; a fashion position while the normal
  // set is shown leaves the model as it is (false).
  bool RefreshEquip(int32_t position, bool refresh, uint32_t playerDBID);
  // One look at a visible position through the actor's equip, or at
  // position 0 with the head equipment hidden the hair style of the look
  // record; true without a change under a cosplay look that takes no
  // equipment. refresh is not used.
  bool applyEquipLook(uint8_t position, int32_t look, bool refresh);
  // Whether equipment shows: no cosplay look, or one that allows it.
  bool canAttachEquip() const;
  // The character's own look id: the one kept aside while a cosplay look
  // is shown, else the look in force; 0 without either.
  uint32_t getLook() const;

  // ---- look loading, cosplay and the stall board (char_look_loading.cpp) ----
  // The look of a stall keeper.
  static constexpr uint32_t kStallLookId = 35000;
  // The custom events of a stall opened and closed, with the MPID's two
  // words.
  static constexpr uint32_t CUSTOMEVENT_STALL = 18;
  static constexpr uint32_t CUSTOMEVENT_CANCEL_STALL = 19;
  // Shows the look entry (an unknown id shows look 0; none without look 0):
  // the scene nodes made on first use, the model built through the actor
  // with the entry's element and scale, the name colour, head text and
  // look record shown again. The look already in force does nothing.
  void setLook(uint32_t lookId, int32_t x);
  // Shows a cosplay look over the own look, or the own look again (0;
  // false without one kept); a stall keeper goes back to the stall look.
  // A mount is taken off, and a look that does not allow riding dismounts.
  bool applyCosplayLook(uint32_t lookId, int32_t x);
  // The cosplay in force (0: none); a cosplay over another ends that one
  // first. A look above 0 shown is put on the cosplay stack.
  bool setCosplay(uint32_t lookId, bool active);
  // The own look shown while a cosplay is kept, and the cosplay again.
  void pauseCosplay();
  void continueCosplay();
  // One request more or fewer of a cosplay look; the look on top of the
  // requests is shown.
  void addCosplay(int32_t lookId);
  void removeCosplay(int32_t lookId);
  // Opens (a name) or closes (null or empty) the stall board over the
  // head: the board's button, the head text, the stall look and the
  // stall's custom event.
  void setStallBoard(const char* name);

  // ---- skill use (char_skill_use.cpp) ----
  // The attacker of a hit as its record names it.
  struct HitAttacker {
    uint8_t entityType = 0;
    orvix::kernel::bxMPID id;
    uint16_t skillId = 0;
    uint8_t level = 0;
  };
  // Sends the skill-use request of this character (the local player, its
  // mercenary or a vehicle) through the connection, aimed at the target
  // (none: type and id 0) and the point (none: this character's position).
  // Nothing without a local player; another kind writes an Error line and
  // sends nothing. The local player records the report first and then
  // tells "SKILLEFFECT.checkAndSetInBattle"(skill, level).
  void sendUseSkill(uint32_t skill, uint8_t level, uint8_t a, uint8_t b, uint32_t parameter,
                    CClientCharBase* target, const orvix::math::Vector3f* point);
  // The server broke off the cast: the actor's "clearSpellSkillInfo"(skill),
  // the reset of the "SKILLBROKEN" acts, and the state that action 6 leads
  // to; true when the state changed.
  bool onSkillBroken(uint32_t skill);
  // Whether a hit's effect may be shown while its attacker is in a coma:
  // with the script switch "Ability.b_check_coma_for_effect" on (read once
  // per run), an attacker in a coma shows it only for a skill of the skill
  // book's kind 7. True without an attacker or when the world has none.
  static bool checkCanPlaySkillEffect(const HitAttacker* attacker);
  // Forgets the switch read, so that the next check reads it again.
  static void forgetComaEffectSwitch();
  // A copy of buff entry 0..59; an empty entry, with an Error line, for
  // any other index.
  zephrin::LuaBufferData getLuaBuffer(int32_t index) const;
  bool hasLuaBuffer(int32_t buffId) const { return _buffers.has(buffId); }
  bool isDead() const { return _eState == 7 || _eState == 12; }
  bool canAct() const { return !_bComa && !_bUnMovable; }
  bool isLeavingBattle() const { return _fBattleLeaveTime >= 1e-7f; }
  bool isNeedDoDeadAction() const { return isDead() && _fDeadTime < 1e-7f; }
  bool isIdleReady() const { return (_nCharType == 0 || _nCharType == 1) && _eState == 10; }
  bool isInTeam() const { return _mpidTeamLocal != orvix::kernel::bxMPID{}; }
  bool isCosplay() const { return _nCosplayLook != 0; }
  // Whether the head position shows the head equipment (set) or the
  // look's hair style (clear). A change shows it at once: the worn head
  // item's look, or, without one or when clear, the hair style that the
  // look record chooses; the same value again does nothing.
  void setShowHeadEquip(uint8_t show);
  static bool isActionInSet(int32_t action);
  orvix::kernel::bxMPID getMPID() const { return MPID; }
  // Sets the MPID of the character and, through them, of its shown and
  // kept companions.
  void setMPID(const orvix::kernel::bxMPID& id);

  // Head icons and texts: ten slots, each a widget over the head with its
  // place relative to the head point (x, y, width, height). A new one takes
  // the first free slot and answers it (-1: none free); a reset needs a
  // slot in use (-1 otherwise). The widgets are made while the interface
  // runs; the slots and their places are kept without it.
  int32_t setHeadIcon(int32_t icon, const HeadIconInfo& place);
  int32_t resetHeadIcon(int32_t slot, int32_t icon, const HeadIconInfo& place);
  int32_t setHeadText(const char* text, const HeadIconInfo& place, const int32_t colour[4]);
  int32_t resetHeadText(int32_t slot, const char* text, const HeadIconInfo& place,
                        const int32_t colour[4]);
  void removeHeadIcon(int32_t slot);
  int32_t headIconCount() const;
  // The reputation icon right of the name: 0 hides it, another icon shows
  // (the widget made on first use); the icon in force again does nothing.
  void changeReputationIcon(uint32_t icon);
  // Once a frame: the foot and head points projected into the screen
  // fields, and everything over the head placed from the head point: the
  // name, guild and prefix lines, the team title, the stall board, the
  // reputation and peerage icons, the head icons, the team head icon and
  // the head tags (none while the projection cannot be inverted).
  void updateHeadScreenLayout(const HeadScreenProjection& projection);

  // ---- hits and magic effects ----
  // A hit, heal, miss or other result of the magic effect table shown on
  // the character; held back until the attacker's hit point when the
  // attack is timed.
  virtual void AddMagicEffect(int16_t func, int32_t value, int32_t func2, const AttackRecord* atk);
  // One effect; mode bit 0 plays the start half, bit 1 the hit half.
  void playMagicEffect(int32_t func, int32_t value, int32_t func2, const AttackRecord* atk,
                       const HitInfo& hit, bool playSub, uint32_t mode);
  bool queueHitInfo(HitInfo& hit, int32_t func, int32_t value, int32_t func2,
                    const AttackRecord& atk);
  // The model's colour flash of the hit model effect table, and its end.
  virtual void playHitModelEffect(uint32_t func);
  void clearHitModelEffect();
  void addBattleInfoToChatlog(int32_t func, int32_t value, int32_t func2, const AttackRecord& atk,
                              CClientCharBase* attacker, int32_t kind);
  // The blob shadow of the look's effect case (the shown pet's first).
  virtual void setShadowVisible(bool show);
  // The render callback added to (A) or removed from (B) every model part.
  void applyToModelPartsA(orvix::engine::RenderCallback* callback);
  void applyToModelPartsB(orvix::engine::RenderCallback* callback);
  static bool LoadMagicEffectConfig();
  static bool loadHitModelEffectMap();
  static const MagicEffectConfig* getMagicEffectConfig(int32_t func);
  // The start half's reaction action of a result, and the hit half's
  // floating text of a record (sub: the critical record, or null).
  void playReaction(int32_t func, int32_t func2, CClientCharBase* attacker, CClientCharBase* user);
  void showHitText(int32_t func, int32_t value, int32_t func2, const AttackRecord* atk,
                   CClientCharBase* attacker, const MagicEffectConfig& record,
                   const MagicEffectConfig* sub);

  // ---- floating combat texts ----
  // A text rising from the character in the colour (0x00RRGGBB; -1 white)
  // and motion style 0..5.
  void AddEffectText(const char* text, int32_t color, int32_t style);
  void showMagicNumber(int32_t func, int32_t value);
  // Once a frame: every text moved, and those whose time is up removed.
  static void layoutHeadTexts(float dt);
  // Every text of every character removed.
  static void clearEffectTexts();
  // This character's texts removed; the destructor calls it, so that no
  // text reads the screen points of a character that is gone.
  void removeOwnEffectTexts();

  // ---- equipment embed effects ----
  bool changeEmbedEffect();
  bool selectEmbedLevel(std::string& name, int32_t level, std::string* skillText);
  bool showEmbedEffect(const char* name, int32_t level, int32_t slot);
  void detachEmbedEffect(const char* name, int32_t slot);
  void showEmbedGlow(const char* name, int32_t level, bool armour);
  int32_t playEmbedEffectAsSkillEffect(const char* name, int32_t level);
  void stopSetEffects();

  // ---- name colours, head texts and tags ----
  static bool loadCharTagConfig();
  void SetNameColor();
  int32_t getNameColor();
  void setHeadTag(int32_t index, bool show);
  virtual void refreshHeadText();
  void setGuildName(const char* text);
  void SetDesc(const char* text);
  void setTitle(uint8_t titleId);
  void setTeam(const zephrin::Team* team);
  void setTeamHeadIcon(int32_t iconId);
  void hideTeamHeadIcon();
  void updateTeamHeadIcon();
  // Whether a vehicle's information lets its name show; every other kind
  // answers true.
  virtual bool showsVehicleName() { return true; }
  // The head-text nodes this character hung on the main view's overlay,
  // taken off it again when the character goes.
  struct OverlayTexts {
    OverlayTexts() = default;
    OverlayTexts(const OverlayTexts&) = delete;
    OverlayTexts& operator=(const OverlayTexts&) = delete;
    ~OverlayTexts();
    orvix::utils::AutoRef<orvix::engine::Node> root;
    orvix::utils::AutoRef<orvix::engine::Node> nodes[3];
  };

  // ---- head screen layout and team title ----
  // The team title over a team's captain: made on first need, filled with
  // the team's name and size, shown or hidden; hidden for a character out
  // of the scene, without a team or not its captain.
  virtual void updateTeamTitle();
  // Whether the team title shows: the captain of a team whose title flag
  // is set, seen by the local player itself or with the team titles
  // switched on in its options.
  bool teamTitleShown();
  // The peerage icon right of the name: 0 hides it, another icon shows
  // (the widget made on first use); the icon in force again does nothing.
  void changePeerageIcon(uint32_t iconId);
  // The team title's and the peerage icon's widgets taken off the
  // interface (the destructor's part).
  void removeHeadTitleWidgets();

  // ---- script hooks, mounts, bones and picking ----
  void luaCharInitialize();
  void luaCharRelease();
  bool hasAttributeTable();
  uint32_t playLimitedSound(const char* name, const orvix::math::Vector3f& position);
  static int32_t getEquipLookByFormula(int32_t look, int32_t quality, int32_t flag);
  static bool splitAtComma(const char* text, std::string& first, std::string& second);
  void unMount();
  void MountPetRide(bool ride);
  // The number of capped sounds still playing.
  static size_t limitedSoundCount();
  // Restarts the current action cycle on the model and, while riding, on
  // the mount (the rider's actions are then the base ids plus 100).
  void refreshRideAction();
  orvix::math::Vector3f getBonePosition(const char* boneName);
  orvix::math::Vector3f getEffectPosition(int32_t posIndex);
  void getEffectPosition(int32_t posIndex, orvix::math::Vector3f& out) {
    out = getEffectPosition(posIndex);
  }
  // The attach point of an effect position: the model and bone that
  // getBone answers, else the group of that bone name in the player
  // model (positions 9 to 13: in its first weapon model); false without.
  bool getEffectAttach(int32_t posIndex, orvix::utils::AutoRef<orvix::engine::Character>& outNode,
                       std::string& outBoneName,
                       orvix::utils::AutoRef<orvix::engine::Group>& outGroup);
  void setBoneRotateDir(const char* boneName, const orvix::math::Vector3f& direction);
  void setActionFromServer(int32_t action);
  // Whether the ray (origin, direction, length) meets the character: its
  // model's box (useModelShape), else its collision cylinder. A hidden
  // character, or a ray with a zero or non-finite direction, meets
  // nothing.
  bool pickTest(const orvix::math::Vector3f& origin, const orvix::math::Vector3f& direction,
                float length, float& outDistance, bool useModelShape);
  // Seconds until the next idle action, and until the next speech, drawn
  // from a range in milliseconds; the minimum alone when the maximum is
  // not above it.
  static float rollIdleTime(int32_t minMs, int32_t maxMs);
  static float rollRandSoundTime(int32_t minMs, int32_t maxMs);
  // The idle range of the look (milliseconds); none until the look table.
  int32_t _nIdleMinMs = 0, _nIdleMaxMs = 0;
  int32_t _nSpeakMinMs = 0, _nSpeakMaxMs = 0;

  // Identity and text.
  int32_t _nCreateKind;
  int32_t _nCharType = -1;
  uint32_t _nCharIndex;
  uint8_t _bPKState = 0;
  uint8_t _bEvilPK = 0;
  uint32_t _nPetQualityEffect = 0;
  orvix::kernel::bxMPID MPID;
  std::string Name, GuildName, _strStallName;
  NameColorDef _aHeadTextColor[4] = {{{0.8f, 1, 1, 1}, {0, 0, 0, 1}},
                                     {{0.8f, 1, 1, 1}, {0, 0, 0, 1}},
                                     {{0.5f, 1, 1, 1}, {0, 0, 0, 1}},
                                     {{0.5f, 0.8f, 1, 1}, {0, 0, 0, 1}}};
  int8_t Sex = 0;
  int32_t Level = 1;
  uint8_t Classes = 0;
  uint8_t _cPrefixKind = 0xFF;

  // Properties: HP, MP, EP, rage.
  int32_t HP = 0, MaxHP = 10, _nHPRecover = 0;
  int32_t MP = 0, MaxMP = 10, _nMPRecover = 0;
  int32_t EP = 0, MaxEP = 10, _nEPRecover = 0;
  int32_t Rage = 0, MaxRage = 10, _nRageRecover = 0;
  float _afRecoverScale[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  int32_t _anRecoverTime[4] = {};
  uint8_t _lookInfo[7] = {};

  // Equipment and movement.
  zephrin::Item _aEquip[kEquipCount] = {};
  uint32_t _anAttachEquip[11] = {};
  uint8_t _cShowEquipSet = 0;
  uint8_t _bUserControlMoving = 0;
  orvix::math::Vector3f _vPosition{0, 0, 0}, _vDestination{0, 0, 0}, _vDirection{0, 0, 1};
  float _afUserDirWork[5] = {1.0f, 0, 0, 1.0f, 0};
  orvix::math::Vector3f _vTurnFromDir{0, 0, 1}, _vTurnToDir{0, 0, 1};
  float _fTurnElapsed = 0, _fMoveAngleLerped = 0, _fTurnDuration = 0, _fTurnRate = 0;
  uint8_t _bTransformDirty = 0;
  std::vector<orvix::math::Vector3f> _vecPath;
  orvix::math::Vector3f _vPetFollowOffset[2] = {{0, 0, 0}, {0, 0, 0}};
  float _afSpeed[kSpeedKindCount] = {0.5f, 1.0f, 2.0f, 1.0f, 0.5f, 2.5f, 0.5f, 0.0f};
  float _fSpeedScale = 0.0f;
  float _fSpinAngle = 0.0f;
  CharBody _body;
  uint8_t _bBodySizeSet = 0;
  luabind::object _vPos, _vDest, _vDir;
  uint8_t _bGroundFound = 0;
  int32_t _nRegulateDelay = 0;
  CClientCharBase* _pMaster = nullptr;
  orvix::kernel::bxMPID _mpidTeam;
  uint8_t _cTeamMemberIndex = 0;
  const void* _pTeam = nullptr;

  // Model and scene.
  int32_t _nAvatarKind = 3;
  // The look records of the character and of its mount (none: no look).
  const CharModelConfig* _pModelConfig = nullptr;
  const CharModelConfig* _pMountModelConfig = nullptr;
  uint32_t _nWaterStepCount = 0, _nWaterStepTotal = 0;
  orvix::math::Vector3f _vLastWaterPos{1.0f, 0, 0};
  uint8_t _bWaterPosSet = 0;
  const CharModelConfig* _pBaseModelConfig = nullptr;
  uint32_t _nSavedAction = 0, _nSavedActionParam = 0;
  orvix::utils::AutoRef<orvix::engine::Character> _model, _modelPrev, _modelMount;
  orvix::utils::AutoRef<orvix::engine::Ntransform> _transform, _modelNode, _headNode;
  // The blob shadow's polygon under _transform (null: no shadow shown).
  orvix::utils::AutoRef<orvix::engine::Node> _shadowNode;
  orvix::utils::AutoRef<orvix::engine::Node> _parentNode;
  uint8_t _bVisible = 1;
  float _fOpacity = 1.0f;
  float _modelBox[6] = {};
  uint8_t _bModelFlag = 1;
  uint8_t _bModelLoading = 0;
  float _fModelRefreshTime = 0.0f;
  orvix::math::Vector3f _vScale{1, 1, 1};
  CClientCharBase* _pPetShow = nullptr;
  CClientCharBase* _pPetShowSpare = nullptr;
  CClientCharBase* _pLansquenetShow = nullptr;
  CClientCharBase* _pLansquenetSpare = nullptr;
  orvix::utils::AutoRef<orvix::engine::Node> _mountNode;
  uint8_t _bUseMountNode = 1;
  int32_t _nMountActionA = -1, _nMountActionB = -1;
  int32_t m_MoveMode = 1;
  uint8_t _bMoving = 0;
  // The animation of the current action (none: no action runs); the
  // character does not own it.
  const orvix::engine::Action* _pActionAnim = nullptr;
  int32_t _nCurAction = -1, _nNextAction = -1, _nActionParam = 0;
  float _fActionElapsed = 0;
  uint8_t _bActionTimed = 0;
  int32_t _nTimedAction = 0;
  float _fActionTime = 0, _fActionTimeLimit = 0.5f;
  float _fChatTime = 0;
  float _fIdleSpeakDelay = 0;
  int32_t _nModelVariant = 0;
  uint8_t _bHeadNameShown = 0;
  int32_t _nScreenX = -100, _nScreenY = -100;
  int32_t _nHeadScreenX = 1, _nHeadScreenY = 0;
  float _fScreenZ = -2.0f;
  float Height = 1.9f;
  orvix::utils::AutoRef<orvix::engine::Node> _aSceneNodes[3];
  std::list<PendingHit> _listHitInfo;
  uint32_t _anLinkedId[2] = {};
  int32_t _nModelEffectDelayMs = 0;
  uint32_t _nModelEffectKind = 0;
  int32_t _nHitEffectFrames = 0;
  uint8_t _abSlotFlagA[kHeadSlotCount] = {}, _abSlotFlagB[kHeadSlotCount] = {};
  orvix::utils::AutoRef<orvix::engine::Node> _aSlotRef[kHeadSlotCount];
  std::map<uint32_t, std::set<uint32_t>> _mapEffects;
  orvix::utils::AutoRef<orvix::engine::Node> _aEmbedEffect[kEmbedEffectCount];
  uint32_t _nStateFlags = 0;
  uint8_t _bFaceOnContact = 0, _bFacingContact = 0;
  orvix::math::Vector3f _vSavedDir{1.0f, 0, 0};
  CharBuffers _buffers;
  orvix::math::Vector3f _vKnockBackEnd{0, 0, 0};
  uint8_t _bFromKnockBackEnd = 0;
  orvix::utils::AutoRef<orvix::engine::Widget> _aHeadIcon[kHeadIconCount];
  HeadIconInfo _aHeadIconInfo[kHeadIconCount];
  orvix::utils::AutoRef<orvix::engine::Widget> _guiNodeB;
  // The label over the head that names the character's team (none until
  // the labels' drawing makes one); the game object answers its clicks.
  orvix::utils::AutoRef<orvix::engine::Widget> _guiTeamLabel;
  uint8_t _bReputationIconShown = 0;
  uint32_t _nReputationIcon = 0;

  // Target, team, state and the rest.
  uint8_t _abShowFlags[4] = {1, 1, 1, 1};
  uint8_t& _bLanded = _abShowFlags[3];
  orvix::math::Vector3f _vGroundNormal{1.0f, 0, 0};
  uint32_t _nGroundFlags = 0;
  orvix::math::Vector3f _vWaterContact{1.0f, 0, 0};
  uint8_t _bCheckLanded = 1;
  uint8_t TargetType = 0, TargetIndex = kNoTargetIndex;
  orvix::kernel::bxMPID TargetID;
  orvix::kernel::bxMPID _mpidTeamLocal;
  int8_t _cTeamIndex = 0;
  uint8_t _bSameTeamAsUser = 0;
  orvix::math::Vector3f _vTurnDestDir{0, 0, 1};
  float _fTurnTime = 0;
  uint32_t _nFaction = 0;
  uint8_t _bBattling = 0;
  int32_t _eState = 2;
  float _fBattleTime = 0;
  uint8_t _bLeaveBattlePending = 0;
  int32_t _nHorseLook = -1;
  uint32_t _nHorseID = 0;
  uint8_t _nAttackAbleFlag = 0;
  int32_t _nDuelEffectID = 0;
  int32_t _nPKValue = 0;
  uint8_t _bGrayAttacking = 0;
  int32_t _nNameColorDef = -1;
  uint8_t _bComa = 0, _bUnMovable = 0, _bInvincibly = 0;
  // The cosplay looks asked for, with their counts.
  CosplayIDMgr _cosplayIDMgr;
  uint32_t _nCosplayLook = 0;
  uint8_t _bCosplayActive = 1;
  CosplayDelay _aCosplayDelay[2];
  uint32_t _nPeerageExp = 0;
  orvix::kernel::bxMPID _mpidVehicle;
  uint8_t _cSeatPos = kNoSeat;
  orvix::math::Vector3f _vSeatOffset{0, 0, 0}, _vSeatDir{0, 0, 1};
  int32_t _MoveTowards = 0, _TurnTowards = 0;
  int32_t _nJumpFlag = 2;
  uint32_t Race = 0;
  float _fRandSoundTime = 0;
  uint8_t _bRandSound = 0;
  int32_t _nTeamHeadIcon = -1;
  uint8_t _bProtectedWhenOnline = 0;
  uint8_t _bShowHeadEquip = 1;
  float _fIdleTime = 0;
  ActorMove* _pActorMove = nullptr;
  float _fMoveAngle = 0, _fMoveAngleTarget = 0;
  float _fDeadTime = 0;
  float _fBattleLeaveTime = 0;
  uint8_t _bInInterlude = 0;

  // Head texts and icons.
  // The team head icon over the name (made on first use).
  orvix::utils::AutoRef<orvix::engine::Widget> _guiTeamHeadIcon;
  OverlayTexts _overlayTexts;

  // The lock beside the team title of a team with a join password (the
  // title's button is _guiTeamLabel); made with the title.
  orvix::utils::AutoRef<orvix::engine::Widget> _guiTeamLock;
  // The stall board over a character keeping a stall (none until the
  // stall code makes one); the head layout places it.
  orvix::utils::AutoRef<orvix::engine::Widget> _stallBoard;
  // The peerage icon right of the name, whether it is on and its icon.
  orvix::utils::AutoRef<orvix::engine::Widget> _guiNodeE;
  uint8_t _bPeerageIconShown = 0;
  uint32_t _nPeerageIcon = 0;

 protected:
  // Stores the object under "_pUnit" in its actor table and as its script
  // value; a kind's constructor calls it again so that the scripts see the
  // kind's class.
  void publishUnit(const char* label);
  // The steps of update that the later parts of the character fill; the
  // base does nothing in them.
  // The model's box (centre and half extents) into _modelBox and the
  // height: the look's height (its dead height while dead), else the top
  // of the model at bone 1 above the feet; clears _bModelFlag. Without a
  // model node the box stays.
  virtual void updateModelMetrics();
  // The node whose box the metrics take: the model, else the node the
  // world shows the model under, else the transform.
  orvix::engine::Node* metricsNode() const;
  virtual void tickRecover(float dt);
  virtual void updateGroundMove(float dt);
  virtual void updateHitInfos(float dt);
  virtual void playRandSound();
  virtual void playIdleAction() {}
  virtual void startModelEffect() {}

 public:
  // The cosplay look (0: the own look) shown for the change, the character
  // taken off its vehicle seat meanwhile and seated again afterwards.
  virtual void Cosplay(int32_t lookId, bool active);
  // Whether the look is the cosplay look worn on top.
  virtual bool cosplayInUse(int32_t lookId) { return _cosplayIDMgr.isTopLook(lookId); }

 protected:
  virtual void checkWater(bool, const orvix::math::Vector3f&) {}
  virtual void removeAllHeadIcons();
  virtual bool modelLoaded();

  void onLookComponentChanged() override {}

 private:
  // The four scene nodes of the look, made once.
  void makeLookNodes();
  // The model that the actor answers for bone 0.
  orvix::engine::Character* currentLookModel();
  // Takes the stall board off the screen and releases it.
  void removeStallBoard();
  void followCompanion(CClientCharBase* pet, const orvix::math::Vector3f& offset, bool place,
                       float dt);
  // The value with the regeneration since the last settlement added.
  int32_t settleRecover(int index, int32_t value, int32_t rate);
};

}  // namespace client::characters
