#pragma once
// CClientCharUser, the local player: the player that the person at this
// client steers. It keeps its contact, region, battle-stance and
// synchronisation state; the game object makes it on entering the game and
// deletes it on leaving.
#include <cstdint>
#include <functional>

#include "client/characters/client_char_player.h"
#include "orvix/kernel/bx_mpid.h"
#include "orvix/math/vector3f.h"
#include "zephrin/encourage_record.h"
#include "zephrin/game_logic_records.h"
#include "zephrin/sms_setup.h"

namespace zephrin {
class CClientRegion;
}

namespace client::characters {

class CClientCharNPC;

// A remembered target: kind, index (127 none) and id.
struct UserTargetMemory {
  uint8_t kind = 0;
  uint8_t index = kNoTargetIndex;
  orvix::kernel::bxMPID id;
};

// The clock time after a battle-stance change during which a guarded
// stance request is ignored, in seconds.
inline constexpr float kStanceGuardSeconds = 1.5f;

// Told of each change of a local player's state, after the change, with
// the state it left and the one it took (the parts above the characters
// that follow the player's death and soul set it; empty: nobody is told).
using UserStateHook = std::function<void(int32_t left, int32_t entered)>;
void SetUserStateHook(UserStateHook hook);

// The state of a conversation, shop or teaching list of an NPC.
inline constexpr int32_t STATE_DIALOGNPC = 8;
// The actions whose state rules decide whether the player can contact a
// character, and whether it can gather or deal with an NPC's service.
inline constexpr int32_t ACTION_CONTACT_NPC = 15;
inline constexpr int32_t ACTION_GATHER = 23;

class CClientCharUser : public CClientCharPlayer {
 public:
  explicit CClientCharUser(int32_t createKind);
  ~CClientCharUser() override = default;

  // Notes the time of the change and stops the stance countdowns first.
  void setBattleState(bool first, bool second) override;
  // The stance countdown, the path refresh, then the base update.
  bool update(float dt, int32_t a, int32_t b) override;
  // The equipment dialog holds the local player's equipment: ignored.
  uint32_t setEquipData(const uint8_t*, uint32_t) override { return 0; }
  // The user's equipment is the equipment dialog's 28 records (the user
  // dialogs' answer; the character's own records while they give none).
  zephrin::Item* getEquipArray() override;
  zephrin::Item* getEquipSlot(int32_t position) override;
  zephrin::Item* GetEquip(int32_t position) override;
  // The equipment dialog moves the record between the inventory slot and
  // the record's own position (the user dialogs' rows).
  bool addEquip(const zephrin::Item& item, uint8_t inventorySlot) override;
  bool removeEquip(int32_t position, uint8_t inventorySlot) override;
  bool isAutoMove() override { return hasPath(); }
  bool canEndBattleStance() override { return canLeaveBattleStance(); }
  // A change of state: the base's change, the dialogs that follow the
  // state and the state hook, a death's and a soul's steps, event 46
  // (client_char_user_state.cpp). The same state does nothing.
  void setState(int32_t state) override;
  bool isUserControlled() override { return true; }
  // ---- stops and jumps (client_char_user_stops.cpp) ----
  // On a driving seat the vehicle answers. Otherwise a stop while moving
  // stops, ends the path and an automatic walk (its message over the
  // player hidden); a stop while standing does nothing.
  bool isJumping() override;
  void StopMove() override;
  // The path ends, and the world and small maps drop its dots.
  void clearPath() override;

  // ---- ability use (client_char_user_abilities.cpp) ----
  // Whether the player's state and condition allow the ability: where the
  // state refuses abilities only cached ones pass; runs and jumps need the
  // player free to move (a run-up also move mode 2), turns too, skills and
  // attacks only awake.
  bool canUseAbility(int32_t abilityId);
  // Uses the ability, on the vehicle when seated: 0 used, 1 failed, 2 the
  // server decides. sync reports it at once, force runs it without waiting;
  // a use fromInput is the player's own (none in an interlude) and stops
  // following and an armed contact when it runs.
  int32_t useAbility(int32_t abilityId, uint8_t sync, uint8_t force, uint8_t fromInput) override;
  // The jump the actor script chooses ("Actor.getJumpAbility", with the
  // vehicle's table when driving): 0 when it was used, else 1 and the jump
  // model is reset.
  virtual int32_t useAbilityJump();
  // Remembers a report to the server: its clock time, the position and
  // the move direction over the ground (normalised; the last one kept
  // while the facing has no length over the ground).
  void recordSynchronizeReport();
  // The cooldown id of the weapon worn (equipment position 7); 1 without
  // one or when the item table does not know it.
  virtual uint32_t getWeaponCDID();

  bool hasPath() const { return !_vecPath.empty(); }
  // Not battling, no automatic skill, not spelling, no countdown running.
  bool canLeaveBattleStance() const;
  // "setStandInBattle": enter or leave the battle stance; a guarded request
  // within 1.5 s of the last change does nothing.
  void setStandInBattle(bool on, bool guarded);
  // The actor's "getBattleState"; the base's battling flag when it gives
  // no boolean.
  bool getBattleState();
  // Stops the move; an automatic move ends.
  void pauseAutoMove();
  // A point of a dot map turned into world x and z in place (the map
  // widget's screenToWorld).
  using MapToWorld = std::function<void(float& x, float& z)>;
  // A click on the world map or the small map: the player walks to the
  // clicked point's world x and z at its own height, with the tolerance
  // 1000. When the walk starts the maps show it and the answer is 2;
  // otherwise 0.
  int32_t moveToMapPoint(float x, float z, const MapToWorld& toWorld);
  // Draws the path still to walk as dots on the world and small maps.
  virtual void refreshPathDots();

  // The beginner's guides seen, a set of 256 bits that the server keeps:
  // marking one, clearing all and setting all send their requests. Ids
  // outside 0..255 do nothing and read as unmarked.
  void markBeginnersGuide(int32_t id);
  bool haveBeginnersGuide(int32_t id) const;
  void resetBeginnersGuide();
  void closeBeginnersGuide();
  // While a skill is being cast (state 4, the actor reporting the skill),
  // asks the server to cancel it: request 1125 of 14 bytes, the id, the
  // player's id and index and the skill, little-endian.
  void useSkillCancel() override;
  // The activated fly points 1..32, bit id - 1 of the fly-point mask; any
  // other id is inactive and activates nothing.
  bool isFlyPointActive(int32_t id) const;
  void activeFlyPoint(int32_t id);
  // The state bytes of the new rewards 0..255: storing one sends it; read
  // back, 1 gives 2, 2 gives 1, 0 gives 3 and anything else 0.
  void markNewEncourage(int32_t id, int32_t state);
  int32_t getNewEncourageState(int32_t id) const;
  // Clears the bytes from..to (inclusive; the range is cut to 0..255); a
  // range that runs backwards is refused with an Error line.
  void resetNewEncourage(int32_t from, int32_t to);
  // Asks the server for the reward of the index; always true.
  bool selectEncourage(int32_t index);
  // The state of reward index: 1 when its flag is set in the reward
  // record, else 2 when "Encourage.checkCondition"(player, index) answers
  // true, else 3. An index outside 1..256 writes the flag set's Error line
  // and goes on to the script.
  int32_t getEncourageState(int32_t index);
  // Asks the server for a ranking chart of the type: request 1220 of 19
  // bytes (the id, the player's database id, two zero words, the type
  // byte and the value).
  void requestLatestRankingChartByType(int32_t type, int32_t value);
  // Whether the reputation manager of the actor table ("_tReputationManager",
  // its method "getAttackable") lets the player attack the faction; false
  // without the manager or the method, or when the script fails.
  bool getAttackable(int32_t faction);
  // The member count of the team's record lies in [min, max] (max 0: no
  // upper bound); without a team false with an Error line.
  bool isTeamMemberCountOk(int32_t min, int32_t max);
  // The captain and every occupied slot 1..4, all found in the world,
  // agree in sex, in class, or in the class digits of their database ids;
  // false with an Error line without a team, a captain or a member.
  bool isTeamMemberSexSame();
  bool isTeamMemberJobSame();
  bool isTeamMemberClassSame();
  // A team of two or more whose members, all found, have levels in
  // [min, max] (max 0 or below: no upper bound).
  bool checkTeamLV(int32_t min, int32_t max);
  // A team of two or more whose members other than the player, all found,
  // are friends of the player with favour towards them of at least
  // toOther and from them of at least toSelf.
  bool checkTeamFavor(int32_t toOther, int32_t toSelf);
  // The average favour of the captain's friend entry over the members of
  // slots 1..4 (one Info line for each, its favour left out, while the
  // captain is no friend) reaches min; none counted averages 0. False with
  // an Error line without a team, a captain or a member.
  bool isTeamFavorOk(uint16_t min);
  // The distance to the target; the largest float without one.
  float getTargetDis();
  // The duel opponent in the world (null when none or not there); a new
  // one refreshes the name colours of the old and the new opponent.
  CClientCharBase* getDuelTarget();
  void setDuelTarget(const orvix::kernel::bxMPID& id);
  bool isDuelTarget(const CClientCharBase* other) const;

  // ---- the NPC in contact (client_char_user_contact.cpp,
  // client_char_user_npc_services.cpp) ----
  // The NPC in contact and its database id; a zero MPID and id clear the
  // contact. A new NPC faces the player and the old one turns back; a new
  // one posts event 53 with its MPID words and shows its portrait in the
  // NPC dialog, none posts event 52 and closes the NPC service dialogs.
  void setContactNPC(const orvix::kernel::bxMPID& npc, uint32_t databaseId);
  orvix::kernel::bxMPID getCurrContactNPCMPID() const { return _mpidContactNPC; }
  uint32_t getCurrContactNPCDBID() const { return _nContactNPCDBID; }
  uint8_t getContactType() const { return _cContactType; }
  uint8_t getTradeFlag() const { return _bTradeFlag; }
  int32_t getRegionIndexByPos() const { return _nRegionIndexByPos; }
  // True when the NPC is the one in contact; the player then enters the
  // contact state (8) again.
  bool isContactNPC(const orvix::kernel::bxMPID& npc);
  // "NPCContact": the contact with an NPC in view, of type 0 (an NPC),
  // with the state taken; false, nothing changed, when the world has no
  // such NPC.
  bool beginNPCContact(const orvix::kernel::bxMPID& npc, int32_t state);
  // The NPC dialog of the NPC in contact: state 8 and the contact kept
  // without its database id; false for any other NPC.
  bool enterNPCDialog(const orvix::kernel::bxMPID& npc);
  // "npcContactOver": with an NPC in contact, request 254 with its MPID,
  // then the contact ends; nothing without one.
  void npcContactOver();
  // Request 246: the NPC, the choice and 0.
  void sendContactRequest(const orvix::kernel::bxMPID& npc, uint8_t choice);
  // Stops, takes the contact (state 8) and sends 246; false, nothing sent,
  // when the world has no such NPC.
  bool contactNPC(const orvix::kernel::bxMPID& npc, uint8_t choice);
  // Whether the player may contact the character now: not in its stall, the
  // state rule allowing the contact (action 23), the character's faction not
  // attackable and the character not in battle. Each refusal shows its hint
  // ("FAILED_IN_STATE_STALL", "FAILED_STATEERROR_CONTACT",
  // "FAILED_ENEMY_CONTACT", "FAILED_CONTACT_TARGETINBATTLE"); a null
  // character is refused without one.
  bool IsCanContactNPC(CClientCharBase* npc);
  // Whether the character of the entity type is within reach: an NPC or a
  // corpse within its contact distance + 0.5, a vehicle within the root of
  // its squared contact distance less 0.5; any other type never.
  bool canContactByDistance(const orvix::kernel::bxMPID& id, int32_t entityType);
  // What contacting the NPC does, by its NPC type (a dialog, the contact,
  // request 246 alone, a shop, a fly point, the home point, a script or
  // gathering); nothing for an NPC not in view.
  void ChangeSendNPCCOnMSG(const orvix::kernel::bxMPID& npc, uint8_t choice);
  // The home item (function 418) sets the home point: request 1175 with
  // its inventory index, then the contact ends; nothing without the item.
  void useHomeItem();
  // Gathering from the resource NPC: the state rule, the reach, the
  // profession, its level and a tool; then request 396 and the player
  // faces the NPC. False when refused.
  bool gatherFrom(CClientCharBase* npc);
  // The gathering key: request 400 with the tool's inventory position for
  // the NPC in contact (255 for a box without one).
  void requestStartGather();
  // "OpenStall": the stall of a player that keeps one, from 10 units
  // (request 503); farther an idle player walks there first, any other
  // shows "OUT_OF_RANGE".
  void OpenStall(CClientCharBase* owner);
  // Whether the player may open its own stall; the first failing rule
  // shows its hint.
  bool canOpenStall();
  // The shop discount of the NPC in contact.
  void setShopDiscount(float discount) { _fShopDiscount = discount; }

  // ---- item targets (client_char_user_targets.cpp) ----
  // The needed-target bits of an item type: a dead target, a player, a
  // mercenary, an NPC, a corpse and a soul.
  static constexpr uint32_t kNeedsDead = 0x1;
  static constexpr uint32_t kNeedsPlayer = 0x2;
  static constexpr uint32_t kNeedsMercenary = 0x8;
  static constexpr uint32_t kNeedsNpc = 0x40;
  static constexpr uint32_t kNeedsCorpse = 0x80;
  static constexpr uint32_t kNeedsSoul = 0x100;
  // The target sort bit of an item that may not aim at its user.
  static constexpr uint32_t kSortNotSelf = 0x40;
  // Whether an item with these target sort and needed-target bits may aim
  // at the character: its kind (a player, a player's soul, a mercenary, an
  // NPC or a corpse) must be among the needed targets, a dead player,
  // mercenary or NPC only when the dead bit is set too, and the player
  // itself not when the sort refuses it.
  bool isItemTarget(CClientCharBase& target, uint32_t targetSort, uint32_t neededTargets);
  // Whether the NPC is within its contact distance of the player.
  bool withinContactRange(CClientCharNPC& npc) const;

  // ---- the extended data (client_char_user_ext_data.cpp) ----
  // "luaExtDataOK": the scripts have loaded the "EXTRA" attributes. The
  // maxima "_nHPMax", "_nMPMax", "_nEPMax" and "_nRageMax" become the
  // character's (the target portraits refreshed after each of the first
  // three, the actor told of "MaxHP"); HP and MP are set again from the
  // user record (the character's own values without one), EP from
  // "_nEP" and rage from the character's; the four regeneration rates
  // from "_nHPRegen", "_nMPRegen", "_nEPRegen" and "_nRageRegen". Then
  // the equipment's look, the equipment dialog, the pet dialog and the
  // skill book refresh, and the scripts get event 9 (entered the game).
  // A value that is no whole 32-bit number keeps the character's value,
  // with an Error line.
  void luaExtDataOK();

  // ---- walking to a character and acting on arrival
  // (client_char_user_approach.cpp, client_char_user_target_choice.cpp,
  // client_char_user_battlefield.cpp) ----
  // Whether the player may walk to the target to act on it: the state
  // allows moving, and a team member's captain is in view within 10
  // (players) or the NPC's contact distance (NPCs) of the target.
  bool canActOnTarget(CClientCharBase* target);
  // The action to run on reaching the target (none: a zero MPID).
  void setPendingAction(CClientCharBase* target, int32_t action);
  // Walks to the character with the action and arms the automatic contact
  // with its entity type; no target writes an Error line.
  void moveToEntityAndContact(CClientCharBase* target, int32_t entityType, int32_t action);
  // The making or waiting state left by moving, the base step, the
  // pending action, the contact left out of reach, event 16 and the move
  // registry.
  void updateExtra(bool flag, const orvix::math::Vector3f& position) override;
  // Arms the automatic contact two frames on, tells the guide, then the
  // base.
  bool onArriveDest() override;
  // Once a frame: the automatic contact's countdown.
  void updateAutoContact();
  // The automatic contact of its entity type, then it is disarmed (an NPC
  // not in view keeps it armed).
  void runAutoContact();
  // The vehicle under the player's feet: boarding or leaving it.
  void onVehicleTouched(CClientCharBase* character) override;
  // The target, a vehicle's outermost selectable one; a new target
  // remembers the old as the last enemy or team target, the same one
  // without force does nothing; then "TARGETINFO_LUA_C.onUserGetTarget".
  void setTargetInfo(uint8_t type, uint8_t index, const orvix::kernel::bxMPID& id) override;
  void setTargetInfo(bool force, uint8_t type, const orvix::kernel::bxMPID& id, uint8_t index);
  void restoreLastEnemyTarget();
  void restoreLastTeamTarget();
  // Clears the target when it is that one.
  void clearTargetIf(uint8_t kind, const orvix::kernel::bxMPID& id);
  // Dismounts through "HORSE.changeMountState" when mounted.
  void unMount();
  void onUnMount() override { unMount(); }
  // Whether the item's three use conditions hold for the player.
  bool checkItemConditions(uint32_t itemId);
  // "setBattlefieldInBattle": the flag, reported (1355) or its report
  // ended (1357) while the world map is shown.
  void setBattlefieldInBattle(bool inBattle);
  // Request 1355 once the server time passed the last report.
  void battlefieldReport();
  // The world map closed: 1357 when reported.
  void onWorldMapClosed();

  // ---- properties, level and state (client_char_user_properties.cpp,
  // client_char_user_level.cpp, client_char_user_state.cpp) ----
  // A server property: ids below 16 show their value in the equipment
  // dialog ("%d"; ids 12..14 as the percentage value / 2.55), the player
  // takes the ids it knows, and the rest follow the user's table: the
  // record's fields, "EXTRA", "EXTRAMODIFY" and "SetExtDataValue"; an id
  // outside the table goes to the equipment dialog. True when handled.
  bool updatePro(int32_t id, int32_t value) override;
  // The record's level; a rise shows the level-up hints and posts event 2.
  // The player's level change, then the NPC quest signs, the pet dialog
  // and what depends on the level are refreshed.
  void setLevel(int32_t level) override;
  // "EXTRA" "_nRage" and the character's rage; the portrait shows it, and
  // "BeginnersGuide.onRageFull" hears of a full bar.
  void setRage(int32_t rage) override;
  // HP, MP and EP go to the record (HP, MP) and "EXTRA" too, and the
  // portrait shows them while they are not negative under a positive
  // maximum.
  void setHP(int32_t value) override;
  void setMP(int32_t value) override;
  void setEP(int32_t value) override;
  // A world character that stops tells the scripts where (event 22, the
  // position's x and z cut to whole numbers).
  void updateStopMove(float dt) override;
  // The run speed lives in the scripts, "EXTRA" "_nRunSpeed": kind 1 sets
  // it (the other kinds change nothing), and a kind's speed is it times
  // the kind's factor (client_char_user_speed.cpp). A run speed the
  // scripts answer that is no finite number is 0.
  void setMoveSpeed(float speed, int32_t kind) override;
  float getSpeed(int32_t kind) override;
  // The old maximum is remembered (HP, MP), "EXTRA" takes the new one, the
  // target portraits and the user's portrait bar follow (the bar only
  // while the current value is not negative and the maximum positive).
  void setMaxHP(int32_t value) override;
  void setMaxMP(int32_t value) override;
  void setMaxEP(int32_t value) override;
  void setMaxRage(int32_t value) override;
  // The class, also the record's; classes 1 and 8 show the portrait's
  // second bar instead of its first, classes 2 and 4 the first.
  void setClasses(int32_t classes) override;
  // Level, sex and class are the user record's (the character's own
  // fields while there is no record).
  int32_t getLevel() override;
  int32_t getSex() override;
  int32_t getClasses() override;
  // The player flag, also the record's byte of it.
  void setPlayerFlag(uint8_t flag) override;
  // The player's faction; a change refreshes the names of all NPCs and
  // players.
  bool setFaction(uint32_t faction) override;
  // The player's reputation, the equipment dialog's copy, then the quest
  // signs of all NPCs.
  void setReputation(int32_t reputation) override;
  // The running jump ends and the character has landed.
  void onLanded();
  // The fatigue count starts again from the server clock.
  void resetFatigue();
  // The online time counts from now (on entering a map).
  void resetOnlineTick();
  float getShopDiscount() const { return _fShopDiscount; }
  // While the user walks a path, the shown world and small maps draw it.
  void showPathOnMaps();
  void setAccountPoints(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
  // GMA2C_PLAYER_LUA_BUFFER_LIST: the count at byte 2 and the records from
  // byte 6, whole records only; shorter than 6 bytes is refused. 0 when
  // handled, -1 refused.
  int32_t onBufferList(const uint8_t* message, uint32_t length);
  // The calendar seconds of the current world entry and of the previous
  // leave of the world in this process (0 before one).
  static uint32_t lastLoginTime();
  static uint32_t lastLogoutTime();
  // The process's record of them is cleared (tests).
  static void resetVisitTimes();
  // A world character (create kind 0) notes the calendar second of its
  // making as the world entry and that of its end as the leave.
  struct WorldVisit {
    explicit WorldVisit(bool world);
    ~WorldVisit();
    WorldVisit(const WorldVisit&) = delete;
    WorldVisit& operator=(const WorldVisit&) = delete;
    bool world;
  };
  WorldVisit _worldVisit{_nCreateKind == 0};

  // ---- skills (client_char_user_skills.cpp) ----
  // By the skill book's need of a target: sent at once, an area selection
  // started or ended, nothing, or on to useSkillAsAbility at the current
  // target. True when an area selection took the skill.
  bool useSkill(int32_t skill, int32_t level, int32_t target, int32_t targetType, int32_t key,
                int32_t extra) override;
  // The skill scripts' checks, the request and the AI script's answers;
  // true when the request was sent. A negative level never sends.
  bool useSkillAsAbility(int32_t targetType, int32_t key, int32_t skill, int32_t level,
                         int32_t extra, CClientCharBase* target, const orvix::math::Vector3f* point,
                         bool quiet) override;
  // Whether F9 or F8 is held: a skill that may aim at its caster then does.
  static bool selfCastHeld();
  // The skill request with the target type and key word as its two bytes;
  // a negative level sends nothing and writes an Error line.
  void sendSkill(int32_t skill, int32_t level, int32_t targetType, int32_t key, int32_t extra,
                 CClientCharBase* target, const orvix::math::Vector3f* point);

  // ---- regions (client_char_user_regions.cpp) ----
  // The base's move, then the region check: a position more than 0.5
  // squared away from the last check's looks up the deepest region of the
  // level holding it (from the region found last) and records it; the
  // check's position moves on even without a level or region. A position
  // that is not finite is not checked.
  bool setPosition(const orvix::math::Vector3f& position) override;
  // A region found by position: a new one that differs from the one the
  // server confirmed is reported (request 1191 with the index and the
  // player's position).
  void setRegionIndexByPos(int32_t index);
  // The server's confirmed region (1192): a new index is kept, its effects
  // shown and, while a path runs, the map path dots refreshed; 0.
  int32_t onChangeRegion(int32_t index);
  // The confirmed client region's music (its own list or its nearest
  // ancestor's), the small map's row, the hint "REGION_NAME" with its name
  // and PK kind, and the world map's script; nothing without a level or
  // when the index names no client region.
  void onRegionChanged();
  // "WorldMap.onPlayerChangeRegion"(region) when the script has the
  // function; nothing for null, no line when the script lacks it.
  void notifyWorldMapRegion(const zephrin::CClientRegion* region);
  // The client region of the confirmed index in the current map's region
  // tree; null without a map or when the index names none.
  zephrin::CClientRegion* confirmedRegion() const;
  // Property 2 (the purpose) of the confirmed client region, and of the
  // deepest region holding a position (searched from the one found last);
  // without a level, such a region or a client region the current map's
  // purpose, 0 without a map.
  int32_t getCurRegionProperty2() const;
  int32_t getRegionProperty2At(const orvix::math::Vector3f& position) const;
  // Makes the next position check its region: the check's position goes
  // back to its start, far above any level.
  void resetRegionCheck() { _vRegionCheckPos.Set(0, 999999.0f, 0); }

  // ---- ability reports and turns (client_char_user_reports.cpp) ----
  // Reports the ability unless it is forced or skipped; then the report is
  // recorded. Whether it was sent.
  bool synchronizeAbility(int32_t abilityId, bool force) override;
  // A run gives 1144, a run to a point 1145, "TurnToDir" 1146, any other
  // ability 1120 (the flag is 1145's force byte).
  void sendAbilityMsg(int32_t abilityId, bool force) override;
  // Sends 1283 and records the report; true.
  bool onLuaUseAbilityJump(uint32_t first, uint32_t second, uint32_t third) override;
  // The vehicle code's two hooks make the next report due.
  void onVehicleSyncA() override { resetSynchronizeState(); }
  void onVehicleSyncB() override { resetSynchronizeState(); }
  // Turns to face the point over the ground and reports the turn; true when
  // it turns left or has nothing to turn, false when it turns right. On a
  // vehicle seat the vehicle answers (false without it); a point that is
  // not finite is refused.
  bool turnToPos(const orvix::math::Vector3f& point) override;
  // Makes the next position report due.
  void resetSynchronizeState();
  // Moved far enough, turned far enough or waited long enough since the
  // last report.
  bool needSynchronizePos();
  // Whether the ability's report is left out: TurnToCamera always, a Turn
  // within its time of the last report, a run while no report is due.
  bool skipSynchronize(int32_t abilityId);
  // Reports the pending turn as "TurnToDir" (the vehicle's report when
  // seated) and starts the next turn report.
  void synchronizeTurnToDir();
  // A pending turn that turned below the cosine or waited long enough.
  bool needSynchronizeTurn(float cosineThreshold);
  // The game's mouse handling while the camera turns the player (on) and
  // when it stops (off): the pending turn grows by the frame time and is
  // reported when due, and always once at the stop.
  void turnWithCamera(bool on);
  // The current move direction over the ground (x, z), normalised; (0, 0)
  // without one.
  void moveDirXZ(float& x, float& z) const;
  // The facing at the last camera-turning frame; set on first use.
  orvix::math::Vector3f _vCameraTurnPrevDir{0, 0, 1};
  uint8_t _bCameraTurnPrevDirSet = 0;

  uint8_t _bTradeFlag = 0;
  int32_t _nPendingTargetKind = -1;
  orvix::kernel::bxMPID _mpidPendingTarget;
  int32_t _nPendingAction = 0;
  uint8_t _cContactType = 255;
  orvix::kernel::bxMPID _mpidContactNPC;
  uint32_t _nContactNPCDBID = 0;
  uint8_t _bFirstEntry = 0;
  uint8_t _bFirstEntryIntro = 0;
  float _fDisSqSynchronizePos = 25.0f;
  float _fTimeSynchronizePos = 1.0f;
  float _fTimeSynchronizeDir = 1.0f;
  float _fCosThetaSynchronizeDir = 0.924f;
  float _fLastPosSyncTime = 0.0f;
  float _fThetaSynchronizeTurn = 0.05f;
  float _fTimeSynchronizeTurnToDir = 1.0f;
  float _fCosThetaSynchronizeTurnToDir = 0.0f;
  uint8_t _bTurnWithCamera = 0;
  float _fLastTurnSyncTime = 0.0f;
  float _fPendingTurn = 0.0f;
  orvix::math::Vector3f _vLastTurnSyncDir{1.0f, 0, 0};
  zephrin::CSmsSetup _personalRecord;
  int32_t _nFatigueBase = 0;
  int32_t _nFatigueAux = 0;
  uint8_t _bAutoMoving = 0;
  int32_t _nAutoContactNPC = 0;
  int32_t _nLastMaxHP = 0;
  int32_t _nLastMaxMP = 0;
  uint32_t _nTargetEffectID = 0;
  uint8_t _cAIState = 0;
  orvix::kernel::bxMPID _mpidDuelTarget;
  // The kind of the user's last duel request; 10 once the battle-value
  // question was confirmed.
  int32_t _nDuelRequestKind = 0;
  int32_t _nRegionIndexByPos = -1;
  int32_t _nRegionIndex = -1;
  int32_t nAutoSkillID = 0;
  float _fBattleStateTime = 0.0f;
  float _fBattleStateLeft = 0.0f;
  orvix::kernel::bxMPID _mpidAutoContact;
  int32_t _nAutoContactKind = 255;
  uint8_t _bAutoContactPending = 0;
  int32_t _nAutoContactDelay = 0;
  uint8_t _bWaitVehicleAboard = 0;
  orvix::math::Vector3f _vRegionCheckPos{0, 999999.0f, 0};
  UserTargetMemory _lastEnemyTarget;
  UserTargetMemory _lastTeamTarget;
  int32_t _nLastPKMode = 10;
  zephrin::EncourageRecord _encourageRecord;
  uint32_t _nOnlineTick = 0;
  orvix::kernel::bxMPID _mpidFirstContactNPC;
  uint8_t _bBattlefieldInBattle = 0;
  uint32_t _nBattlefieldReportTime = 0;
  uint8_t _bBattlefieldReported = 0;
  float _fShopDiscount = 0.0f;
  zephrin::AccountPoints _accountPoints{};
  uint8_t _abBeginnersGuide[32] = {};
  uint32_t _nFlyPointMask = 0;
  uint8_t _acNewEncourage[256] = {};
  // The daily reset's day base and the weekly value that the week's reset
  // sets to 0 (the reward notices).
  int16_t _wDayBase = 0;
  uint32_t _nWeeklyValue = 0;

  // ---- script bridges and SMS settings (client_char_user_sms.cpp,
  // client_char_user_bridges.cpp, client_char_user_exp_checks.cpp,
  // client_char_user_weapon_chart.cpp, client_char_user_team_flags.cpp) ----
  // The text-message setup: each setter changes the record and, only when
  // the record reports a change, sends its request (a 4-byte head of id and
  // payload length, then the payload). Texts travel as min(length + 1,
  // room) bytes whose last one is 0. Whether the record changed.
  zephrin::CSmsSetup& getSmsSetup() { return _personalRecord; }
  bool smsSetArea(uint32_t area);
  bool smsSetPhoneNumber(const char* text);
  bool smsSetSelfIntroduce(const char* text);
  bool smsSetOpenSMS(bool open);
  bool smsAddToBlacklist(uint32_t dbid);
  bool smsDelFromBlacklist(uint32_t dbid);
  bool smsSetAllowAllTime();
  bool smsSetOpen(int32_t slot, bool open);
  bool smsSetStartTime(int32_t slot, int32_t start);
  bool smsSetEndTime(int32_t slot, int32_t end);
  // A name (shortText) or a content of the template with the id.
  bool smsSetTemplate(uint32_t id, bool shortText, const char* text);
  // The server's whole copy of the setup (1264 bytes) replaces the record.
  void setSmsSetup(const zephrin::CSmsSetup& setup) { _personalRecord = setup; }

  // The reputation manager's "getReputation" and "getReputationRank" of
  // the faction; 0 and 4 without the manager, its method or an answer.
  int32_t getReputation(int32_t faction);
  int32_t getReputationRank(int32_t faction);
  // "Sociality.getGuildData"():"GetGroupDBID"(); 0 without one.
  uint32_t getGuildID() override;
  // "Sociality.getGuildMemberGlory" and "Sociality.getPlayerTeachValue" of
  // the value; 0 without an answer.
  int32_t getGuildMemberGlory(int32_t value);
  int32_t getPlayerTeachValue(int32_t value);
  // The class extension values "RACE" (0 with a line when missing) and
  // "TOKEN" (0 when missing).
  uint32_t getRace() override;
  int32_t getToken();
  // The class extension data handed to the actor table's functions; true
  // when the function was there and ran. Index -1 cleans the traded pets'
  // data without an index.
  bool acceptClassExt(const luabind::object& data);
  bool acceptPetClassExtList(const luabind::object& data);
  bool cleanPetClassExt_Trade(int32_t index);
  // The GM console's extension data changes, through "PlayerExtData".
  void setExtDataGM(int32_t index);
  void setExtDataGM(int32_t index, int32_t value);
  void clearAllExtDataGM();
  // The reward handlers' news for "Encourage".
  void onEncourageDataChange(int32_t value);
  void onSelectEncourage(int32_t index);
  // The mount's quality through "ItemManager" (the horse position of the
  // equipment set shown); 0 without an answer.
  int32_t getHorseQuality();
  // The player's mercenary, then "MERCENARY.setMercenary"(its script
  // object or nil).
  void setMercenary(CClientCharBase* mercenary) override;
  // Whether an experience (soul experience) gain fits what the player can
  // still take; the gain becomes what is left over (positive: too much).
  // Sums run in 64 bits; below the maximum level the loop stops there or
  // at a level without a row of the experience table.
  bool checkAddExp(int32_t& gain);
  bool checkAddSoulExp(int32_t& gain);
  // "Actor.onplayerchangebattle"(kind, database id, battling, value).
  bool tryPlayBattleBgm(bool value);
  // Message 1232: the weapon ranking chart, entries of 1086 bytes from
  // byte 7; only entries wholly inside the message are read.
  int32_t onSR2CWeaponRankChart(const uint8_t* message, uint32_t length);
  // The base's change; the players of the old team and of the new one
  // learn whether they share the local player's team.
  void setTeamMPID(const orvix::kernel::bxMPID& id) override;

 protected:
  bool teamMembersAgree(const char* label,
                        const std::function<bool(CClientCharBase&, CClientCharBase&)>& same);
  // The clock in seconds (the tick count's).
  virtual float clockSeconds();
  // The frame interval in milliseconds (the kernel's).
  virtual uint32_t frameIntervalMs();
  // The report was sent: its time, the position and the move direction.
  void recordReport();
};

}  // namespace client::characters
