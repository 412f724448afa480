#pragma once
// The player avatar: a character whose skeleton, body parts, skins and
// action groups come from a player core named by "file", and whose look is
// chosen by seventeen numbered part slots (body components, back piece,
// skins, weapons, offhand item, shoulder pieces, helm). Game code and
// scripts write the wanted id of a slot; the load step, which the
// visibility pass runs in every frame the avatar is seen, applies only the
// slots whose wanted id differs from the shown one. Equipment hangs in
// holders bound to bones; the battle stance moves carried weapons between
// hand and carrying bones and switches the action group.
//
// Threads: main thread only, like every character.
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "orvix/engine/character/avatar_body_flags.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/character/core_character_player.h"
#include "orvix/engine/character/equip_look.h"

namespace orvix::engine {

class Ntransform;

// The part slots.
enum PlayerSlot : int {
  kSlotHead = 0,
  kSlotHeadOrnament = 1,
  kSlotMask = 2,
  kSlotBody = 3,
  kSlotHands = 4,
  kSlotFeet = 5,
  kSlotLegs = 6,
  kSlotBack = 7,
  kSlotBodySkin = 8,
  kSlotHair = 9,
  kSlotEyes = 10,
  kSlotFace = 11,
  kSlotWeapon = 12,
  kSlotOffhand = 13,
  kSlotWeaponLeft = 14,
  kSlotShoulder = 15,
  kSlotHelm = 16,
  kPlayerSlotCount = 17,
};

class CharacterPlayer : public Character, public AvatarBodyFlags {
 public:
  class CharacterPlayer_ScriptInterface;
  enum class Hand { kRight, kLeft };

  CharacterPlayer();
  ~CharacterPlayer() override;

  // The load step: the core from the cache, creation once it is ready,
  // then the changed slots and the effect refresh.
  bool load(orvix::glrender::IRenderDevice* device, const char* file) override;
  CharacterRender* createRenderer() override;
  // Refuses every core that is no player core (Info line).
  bool create(CoreCharacter* core) override;
  // Requests of group 0 play from the current action group, of group 1
  // from the battle action group.
  Action* findAction(int32_t id, ActionTable* table) override;
  Action* findActionInGroup(int32_t id, int32_t group);

  // Character's versions, then the same request to animated equipment.
  bool imDoCycle(Action* action, float weight, float delay) override;
  bool imClearCycle(Action* action, float delay) override;
  bool imClearAllCycle(float delay) override;
  bool imDoAction(Action* action, float delayIn, float delayOut, bool autoLock) override;
  bool imRemoveAction(Action* action) override;
  bool imRemoveAllAction() override;

  // The wanted id of a slot (0 for a slot outside 0..16) and its setter.
  int32_t getPart(int slot) const;
  void setPart(int slot, int32_t id);
  int32_t appliedPart(int slot) const;

  bool setPifu(orvix::glrender::IRenderDevice* device, int32_t id);
  bool setToufa(orvix::glrender::IRenderDevice* device, int32_t id);
  bool setYanjing(orvix::glrender::IRenderDevice* device, int32_t id);
  bool setHeadSkin(orvix::glrender::IRenderDevice* device, int32_t id);
  bool attachComponent(orvix::glrender::IRenderDevice* device, int slot, int32_t id);

  // Equipment.
  bool attachWeapon(orvix::glrender::IRenderDevice* device, int32_t lookId, Hand hand);
  bool attachOffhand(orvix::glrender::IRenderDevice* device, int32_t lookId);
  bool attachBack(orvix::glrender::IRenderDevice* device, int32_t id);
  bool attachShoulder(orvix::glrender::IRenderDevice* device, int32_t lookId);
  // Rebuilds the offhand effect when its id changed; clears the helm
  // effect's changed flag.
  void refreshEffects(orvix::glrender::IRenderDevice* device);
  void setInBattle(bool inBattle);
  // What a change of the battle state does to the nodes hanging on the
  // two weapon holders (their trails grow only in battle): the effects'
  // subtree battle mode, filled when the effects start; none before.
  using BattleModeWalk = void (*)(Node* node, bool inBattle);
  static void setBattleModeWalk(BattleModeWalk walk);
  static BattleModeWalk battleModeWalk();
  void setActionGroup(int32_t group);
  void showWeaponNdynatape(bool show);
  Character* getRightWeaponCharacter() const;
  Group* findInRightWeapon(const std::string& key) const;
  // The bone slot of a weapon: 12 for a magic ball, the hand's in battle,
  // the carrying bone of the pack in peace (-1: none).
  static int32_t getWeaponBone(int32_t pack, bool battle, Hand hand, bool magicBall);

  // 0 empty, 1 carried on the back, 2 at the waist, 3 (left) an offhand.
  uint32_t getItemTypeInRightHand() const;
  uint32_t getItemTypeInLeftHand() const;

  // The process-wide core cache by exact path; none for a path that gives
  // no player core, kept until clearCoreCache.
  static CoreCharacterPlayer* getCoreCharacterPlayer(const std::string& file);
  static void clearCoreCache();
  static size_t coreCacheSize();

  CoreCharacterPlayer* playerCore() const;
  bool isInBattle() const { return inBattle_; }
  // The model variant (0..6) the client's character shows; only stored.
  void setModelVariant(int32_t variant) { modelVariant_ = variant; }
  int32_t modelVariant() const { return modelVariant_; }
  bool showsWeaponTrails() const { return showWeaponTrails_; }
  int32_t currentActionGroup() const { return currentGroup_; }
  int32_t battleActionGroup() const { return battleGroup_; }
  bool isRobe() const { return robe_; }
  bool hasBigSleeve() const { return bigSleeve_; }
  bool isRobeOrBigTrousers() const { return robeOrBigTrousers_; }
  // The flags as the atlas renderers read them.
  bool bodyRobe() const override { return robe_; }
  bool bodyBigSleeve() const override { return bigSleeve_; }
  bool bodyRobeOrBigTrousers() const override { return robeOrBigTrousers_; }
  const EquipLook::WeaponInfo* rightWeaponLook() const { return rightWeaponLook_; }
  const EquipLook::WeaponInfo* leftWeaponLook() const { return leftWeaponLook_; }
  const EquipLook::AttachmentInfo* offhandLook() const { return offhandLook_; }
  const CoreCharacterPlayer::BackInfo* backRecord() const { return backRecord_; }
  Ntransform* weaponHolder(Hand hand) const;
  Ntransform* offhandHolder() const { return offhandHolder_.get(); }
  Ntransform* offhandEffectHolder() const { return offhandEffectHolder_.get(); }
  Ntransform* backHolder() const { return backHolder_.get(); }
  Ntransform* shoulderHolder(bool left) const;

  // Attributes.
  std::string attribFile() const { return file_; }
  void setAttribFile(const std::string& file);
  template <int Slot>
  int32_t attribPart() const {
    return requestedParts_[Slot];
  }
  template <int Slot>
  void setAttribPart(const int32_t& id) {
    requestedParts_[Slot] = id;
  }
  int32_t attribWeaponEffect() const { return weaponEffect_; }
  void setAttribWeaponEffect(const int32_t& id);
  int32_t attribOffhandEffect() const { return offhandEffect_; }
  void setAttribOffhandEffect(const int32_t& id);
  int32_t attribHelmEffect() const { return helmEffect_; }
  void setAttribHelmEffect(const int32_t& id);
  // The armour glow of the equipment's embed effects (-1 none), beside
  // the weapon's; its setter, like the weapon's, raises the glow's changed
  // flag only for a new value. The drawing reads each flag and lowers it
  // with its take.
  int32_t armourEffect() const { return armourEffect_; }
  void setArmourEffect(int32_t id);
  bool takeWeaponEffectChanged() { return std::exchange(weaponEffectChanged_, false); }
  bool takeArmourEffectChanged() { return std::exchange(armourEffectChanged_, false); }
  int32_t attribInBattle() const { return inBattle_ ? 1 : 0; }
  void setAttribInBattle(const int32_t& on) { setInBattle(on != 0); }
  int32_t attribShowWeaponNdynatape() const { return showWeaponTrails_ ? 1 : 0; }
  void setAttribShowWeaponNdynatape(const int32_t& on) { showWeaponNdynatape(on != 0); }

 private:
  // Both ids of the slot.
  void settle(int slot, int32_t id);
  bool applySkin(orvix::glrender::IRenderDevice* device, int slot, int32_t id);
  void applySlot(orvix::glrender::IRenderDevice* device, int slot);
  bool stanceCapable() const;
  // The battle stance as the bones see it: always for a core without
  // peaceful stance.
  bool effectiveBattle() const { return !stanceCapable() || inBattle_; }
  const std::string& boneName(int32_t slot) const;
  orvix::utils::AutoRef<Ntransform> makeHolder(float scale);
  void refreshActionTables();
  // Hands the request to the first child of each forwarding holder that
  // has the action interface.
  template <class Call>
  void forward(Call call);
  bool isDefaultWeapon(const EquipLook::WeaponInfo* look) const;

  std::string file_;
  bool fileChanged_ = false;
  bool created_ = false;
  std::array<int32_t, kPlayerSlotCount> appliedParts_{};
  std::array<int32_t, kPlayerSlotCount> requestedParts_{};
  bool robe_ = false;
  bool bigSleeve_ = false;
  bool robeOrBigTrousers_ = false;
  bool showWeaponTrails_ = false;
  const CoreCharacterPlayer::BackInfo* backRecord_ = nullptr;
  const EquipLook::WeaponInfo* rightWeaponLook_ = nullptr;
  const EquipLook::WeaponInfo* leftWeaponLook_ = nullptr;
  const EquipLook::AttachmentInfo* offhandLook_ = nullptr;
  orvix::utils::AutoRef<Ntransform> rightWeaponHolder_;
  orvix::utils::AutoRef<Ntransform> leftWeaponHolder_;
  orvix::utils::AutoRef<Ntransform> offhandHolder_;
  orvix::utils::AutoRef<Ntransform> leftShoulderHolder_;
  orvix::utils::AutoRef<Ntransform> rightShoulderHolder_;
  orvix::utils::AutoRef<Ntransform> backHolder_;
  orvix::utils::AutoRef<Ntransform> offhandEffectHolder_;
  int32_t weaponEffect_ = -1;
  int32_t offhandEffect_ = -1;
  int32_t helmEffect_ = -1;
  bool weaponEffectChanged_ = false;
  bool offhandEffectChanged_ = false;
  bool helmEffectChanged_ = false;
  int32_t armourEffect_ = -1;
  bool armourEffectChanged_ = false;
  bool inBattle_ = false;
  int32_t currentGroup_ = 0;
  int32_t battleGroup_ = 0;
  int32_t modelVariant_ = 0;
};

class CharacterPlayer::CharacterPlayer_ScriptInterface
    : public orvix::kernel::ScriptInterfaceTable {
 public:
  static CharacterPlayer_ScriptInterface& instance();

 private:
  CharacterPlayer_ScriptInterface();
};

// The avatar under its second class name: no member, operation or
// attribute of its own.
class Ncharplayer : public CharacterPlayer {
 public:
  class Ncharplayer_ScriptInterface;
};

class Ncharplayer::Ncharplayer_ScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static Ncharplayer_ScriptInterface& instance();

 private:
  Ncharplayer_ScriptInterface();
};

// The renderer of an avatar by its core's render type: the split atlas
// renderer below 1, the single-batch one from 1 on.
CharacterRender* CreatePlayerRenderer(Character* owner, int32_t renderType);

// Fills the class-table entries of "EquipLook", "CoreCharacterPlayer",
// "CharacterPlayer" and "Ncharplayer".
void SetPlayerEngineClasses();
// Empties the avatar's core cache and drops the equipment look table; the
// view's clearing runs it.
void ReleasePlayerCaches();
// "OVCharacterPlayer" and "AutorefObject2CharacterPlayer" in the state.
void RegisterPlayerCharacterScripts(lua_State* L);

}  // namespace orvix::engine
