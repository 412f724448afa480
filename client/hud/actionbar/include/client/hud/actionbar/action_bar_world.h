#pragma once
// What an action-bar entry checks and acts through: the owner character,
// the skill book, the inventory, the equipment, the battle pet, the
// professions, the action and emote panels, the game object and the
// scripts. One object is set at start-up; the dialogs of those neighbours
// implement the same interface. The base class answers as a world with an
// empty inventory, no battle pet, no professions and no owner; each
// operation that would act writes one Info line naming itself; its script
// questions call the scripts (action_bar_scripts.cpp).
// Main thread only.
#include <luabind/object.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orvix::engine {
struct SuPrompt;
class Widget;
}  // namespace orvix::engine

namespace client::hud {

class ActionBarInfo;

// A skill record as the entry reads it.
struct ActionBarSkill {
  uint16_t id = 0;
  uint8_t level = 0;
  bool passive = false;
  bool usableInBattle = true;
  bool usableOutOfBattle = true;
  bool onlyWhileDead = false;
  uint32_t areaRadius = 0;
  uint32_t targetWord = 0;
  uint32_t weaponMask = 0;
  int32_t useItem = 0;
  uint32_t mpCost = 0;
  uint32_t rageCost = 0;
  uint16_t effect[3] = {0, 0, 0};
  int32_t effectX[3] = {0, 0, 0};
  int32_t effectY[3] = {0, 0, 0};
};

// An item record as the entry reads it.
struct ActionBarItem {
  uint32_t id = 0;
  uint32_t typeBits = 0;
  int32_t cooldownId = 0;
  bool usesLockedSlot = false;  // the type carries function 422
  bool onlyWhileDead = false;
  bool frozen = false;
  std::string name;
};

// The answer of a script test that may be missing or fail.
enum class ScriptAnswer : uint8_t { kTrue, kFalse, kMissing, kFailed };

class ActionBarWorld {
 public:
  virtual ~ActionBarWorld() = default;

  // ---- owner (by owner type: 1 the local player, 8 its vehicle) ----
  virtual bool hasOwner(int32_t /*ownerType*/) { return false; }
  virtual bool ownerDead(int32_t /*ownerType*/) { return false; }
  virtual bool ownerInBattle(int32_t /*ownerType*/) { return false; }
  // True when the owner's state refuses the action.
  virtual bool ownerStateRefuses(int32_t /*ownerType*/, int32_t /*action*/) { return false; }
  virtual int32_t ownerState(int32_t /*ownerType*/) { return 2; }
  // The owner's rage ("_nEP" of "EXTRA").
  virtual double ownerRage(int32_t /*ownerType*/) { return 0; }
  // Casts a skill; false when the owner refused it.
  virtual bool useSkill(int32_t ownerType, uint16_t id, uint8_t level, uint32_t target,
                        uint8_t from, int32_t refPos);
  // Offers a skill to the owner for selection (the vehicle starts the
  // skill's area selection when it needs a target area); false when the
  // owner took nothing.
  virtual bool selectSkill(int32_t ownerType, uint16_t id, uint8_t level, uint32_t target,
                           uint8_t from, int32_t refPos);
  // The skill's target kind as the skill book answers it; the base
  // answers 3, as the book does when its scripts lack the question.
  virtual int32_t skillNeedTarget(uint16_t id, uint8_t level);

  // ---- skill book ----
  virtual bool skillRecord(uint16_t /*id*/, uint8_t /*level*/, ActionBarSkill& /*out*/) {
    return false;
  }
  // "ItemManager.hasSameSkillOnSoulEquip" and "ItemManager.isSoulSkillActive";
  // true when missing or failing.
  virtual bool hasSameSkillOnSoulEquip(uint8_t from, uint16_t id, uint8_t level);
  virtual bool isSoulSkillActive(uint8_t from, uint16_t id);
  // The local player's skill list index with a level not below; -1 none.
  virtual int32_t findSkillIndex(uint16_t /*id*/, uint8_t /*level*/) { return -1; }
  // "ItemManager.getTalentLevelBySkillID"; 0 when missing, failing or negative.
  virtual uint8_t talentLevel(uint8_t from, uint16_t id);
  virtual bool testSkillCondition(const ActionBarSkill& /*skill*/, bool /*petActor*/) {
    return true;
  }

  // ---- inventory ----
  // The first slot holding the item; locked slots skipped unless asked.
  virtual int32_t findItemSlot(uint32_t /*itemId*/, bool /*lockedToo*/) { return -1; }
  virtual int32_t slotOfUid(uint32_t /*uid*/) { return -1; }
  virtual bool slotLocked(int32_t /*slot*/) { return false; }
  virtual bool hasFreeSlot() { return false; }
  virtual void tryUseItem(int32_t slot);
  // The first slot holding an item of the function, locked slots skipped;
  // 255 for none.
  virtual int32_t findItemByFunc(int32_t /*function*/) { return 255; }
  // Uses the item of a slot.
  virtual void useItem(int32_t slot);
  // The inventory's pending item (the one a mouse operation carries): its
  // slot, -1 for none; its use request on a target (kind 3 an inventory
  // slot, 4 an equipment slot, 8 a skill of the local player's list) and
  // its enchantment applied to such a target.
  virtual int32_t pendingItemSlot() { return -1; }
  virtual void useItemOnTarget(int32_t targetKind, int32_t target);
  virtual void applyEnchantToTarget(int32_t targetKind, int32_t target);
  virtual bool itemRecord(uint32_t /*id*/, ActionBarItem& /*out*/) { return false; }

  // ---- equipment ----
  // The weapon slot's item: false when empty.
  virtual bool weapon(uint32_t& /*typeBits*/, uint32_t& /*durability*/) { return false; }
  virtual int32_t equipSlotOfUid(uint32_t /*uid*/) { return -1; }
  virtual void unequip(int32_t slot, int32_t target, bool absolute);
  virtual uint32_t userMP() { return 0; }

  // ---- battle pet (index 127: none) ----
  virtual int32_t battlePetIndex() { return 127; }
  virtual bool hasPetData() { return false; }
  // The first of the pet's skill slots with the skill at a level not below; -1 none.
  virtual int32_t petSkillIndex(uint16_t /*id*/, uint8_t /*level*/) { return -1; }
  virtual uint32_t petMP() { return 0; }
  virtual uint32_t petRage() { return 0; }

  // ---- professions, actions, emotes ----
  virtual bool isRecipeLearned(uint16_t /*type*/, uint16_t /*recipe*/) { return false; }
  virtual bool isProfessionUsable(uint16_t /*profession*/) { return false; }
  virtual void openManufacture(uint16_t profession);
  virtual void setProfession(uint16_t recipe, uint16_t type);
  // The outcome of the running manufacture, and its cancel.
  virtual void onMakeResult(bool success);
  virtual void cancelMaking();
  virtual void performAction(uint8_t action);
  virtual void playEmote(uint8_t emote);

  // ---- the game ----
  virtual void beginRegionSelect(int32_t kind, int32_t refPos, uint8_t level, uint32_t radius,
                                 int32_t petIndex, int32_t type);
  virtual void selectCell(int32_t bar, int32_t cell);
  virtual void send(const std::vector<uint8_t>& bytes);
  // The game's mouse operation (14 identify, 15 bind-free, 16 add a skill
  // property, 18 use an item on something; 0 none).
  virtual int32_t mouseOperation() { return 0; }
  // Queues a custom script event with the script event dispatcher.
  virtual void postCustomEvent(uint32_t type, int32_t data1, int32_t data2);

  // ---- hints (string-table keys) ----
  virtual void showHint(const char* key);
  virtual void showHintItem(const char* key, uint32_t itemId);
  // The key's text as a scrolling hint with the output flags.
  virtual void showHintText(const char* key, uint32_t flags);

  // ---- scripts ----
  // The owner's script table and the local player's skill entry at a
  // list index (the nil object when there is none). The table is the
  // owner's own (a refresh asks for it with every skill, and a copy costs
  // a registry slot).
  virtual const luabind::object& ownerScript(int32_t ownerType);
  virtual luabind::object skillEntryScript(int32_t refPos);
  // "SKILLEFFECT.getSkillCDID" and "SKILLEFFECT.getSkillGCDID" as kept
  // when the script configuration loaded (client/scripts' cached
  // functions); 0 when missing, failing or not a number.
  virtual int32_t skillCooldownId(int32_t ownerType, uint16_t id, uint8_t level);
  virtual int32_t skillSharedCooldownId(uint16_t id, uint8_t level);
  // "SkillCD.checkSkillCD": kMissing when the table exists without the function.
  virtual ScriptAnswer checkSkillCooldown(uint16_t id);
  // "ItemManager.haveSoulSkill".
  virtual ScriptAnswer haveSoulSkill(int32_t ownerType, uint16_t id, uint8_t level, uint8_t from);
  // "Func.doExe" with the local player's skill entry at refPos: kMissing
  // when "Func" or its function is missing, kFailed when the call raised,
  // kFalse for a result that is not a boolean.
  virtual ScriptAnswer runSkillFunction(int32_t ownerType, int32_t x, int32_t y, int32_t refPos);
  // "SkillManager.startAddSkillPro" with the skill and an item slot.
  virtual void startAddSkillPro(uint16_t id, uint8_t level, int32_t itemSlot);
  // "SKILLEFFECT.isSkillChangeState"; false when missing or failing.
  virtual bool isSkillChangeState(uint16_t id, uint8_t level);
  // The kept "SKILLEFFECT.testSkillInCD" for the owner; false when it
  // fails or is missing.
  virtual bool testSkillInCD(int32_t ownerType, uint16_t id, uint8_t level);
  // "Pray.BelieverDlg.validSkillCell" with the refusal, when it exists.
  virtual void validSkillCell(bool refused, uint16_t skillId);
  // The owner's cool-down object of the id (the nil object when there is
  // none).
  virtual luabind::object cooldownObject(int32_t ownerType, int32_t id);
  // The cool-down object's "getDelayTime" and "check" (whole and still to
  // run, in ms) as the scripts answer them; a method that is missing,
  // raises or answers no number leaves 0. False when there is no object.
  virtual bool cooldownTimes(int32_t ownerType, int32_t id, double& total, double& remaining);
  // The skill the owner repeats by itself ("nAutoSkillID", or the vehicle
  // bar's repeated skill); 0 for none.
  virtual uint16_t autoSkillId(int32_t /*ownerType*/) { return 0; }

  // ---- pictures and texts ----
  virtual uint32_t skillIcon(uint16_t /*id*/, uint8_t /*level*/) { return 0; }
  virtual uint32_t itemIcon(uint32_t /*id*/) { return 0; }
  // The action panel's records; an icon is only asked for within them.
  virtual size_t actionCount() { return 0; }
  virtual uint32_t actionIcon(size_t /*index*/) { return 0; }
  virtual uint32_t recipeIcon(uint16_t /*recipe*/, uint16_t /*type*/) { return 0; }
  virtual uint32_t emoteIcon(uint8_t /*emote*/) { return 0; }
  virtual uint32_t professionIcon(uint16_t /*profession*/) { return 0; }
  // The icon table's texture and rectangle of an icon (its default entry
  // for an unknown id).
  virtual void iconPicture(uint32_t icon, std::string& texture, int32_t rect[4]);
  // ---- tooltips (each adds to the content) ----
  virtual void createSkillPrompt(uint16_t id, uint8_t level, uint8_t from,
                                 orvix::engine::SuPrompt& content, bool nextLevel, int32_t a,
                                 int32_t b, int32_t c);
  // The item instance of an inventory slot, with the game's item-extra
  // context set to that slot around it.
  virtual void createSlotItemPrompt(int32_t slot, orvix::engine::SuPrompt& content);
  // The item type's tooltip (-1: no instance).
  virtual void createItemTypePrompt(uint32_t itemId, orvix::engine::SuPrompt& content);
  // The equipment record of the item among the equipment shown now: false
  // when there is none (or its id is 0); otherwise its enchant line through
  // "ItemManager.setEquipItemEnchantPrompt" and its tooltip are added.
  virtual bool createEquipPrompt(uint32_t itemId, orvix::engine::SuPrompt& content);
  virtual std::string actionName(size_t /*index*/) { return ""; }
  virtual bool createEmotePrompt(uint8_t emote, orvix::engine::SuPrompt& content);
  virtual bool createRecipePrompt(uint16_t recipe, uint16_t type, orvix::engine::SuPrompt& content);
  // The string table's text of a key.
  virtual std::string text(const char* key);
  // The number of items with the id in the whole inventory.
  virtual int32_t itemCount(uint32_t /*id*/) { return 0; }
  // The text of "STRING_STAR0".
  virtual std::string starText();

  // ---- the player's property record (the equipment's part) ----
  // The 64-bit option flags and the camera-mode byte (0..3) of the record;
  // the base keeps its own until the game's record is joined.
  virtual uint64_t playerOptionFlags() { return optionFlags_; }
  virtual void storePlayerOptionFlags(uint64_t flags) { optionFlags_ = flags; }
  virtual uint8_t playerCameraMode() { return cameraMode_; }
  virtual void storePlayerCameraMode(uint8_t mode) { cameraMode_ = mode; }
  // The game's camera set back after a change of camera mode.
  virtual void resetCamera();
  // When the mode differs from the record's: stores it, resets the camera
  // and sends request 592 [u16 592, u8 mode].
  void setCameraMode(uint8_t mode);
  // Sends request 593 [u16 593, u64 flags little-endian, u8 others].
  void sendPlayerFlags(uint8_t others);

  // ---- the item entries' follow-up ----
  // The equipment slot holding an item of the id, -1 for none; whether the
  // equipment slot of the item's type holds no item (no record or id 0).
  // The base world's equipment holds nothing.
  virtual int32_t equipSlotOfItem(uint32_t /*itemId*/) { return -1; }
  virtual bool equipSlotEmptyFor(uint32_t /*itemId*/) { return true; }
  // ---- drops onto the bars and the layout kept by the scripts ----
  // The dialogs whose dragged cells a bar accepts, in the order it asks them.
  enum class DragSource : uint8_t {
    inventory,
    equipment,
    actions,
    emotes,
    petSkills,
    pet,
    profession,
    skillBook
  };
  // "BeginnersGuide.Guide.onCEvent" as kept when the script configuration
  // loaded, with the event's name and value; nothing when it is missing.
  virtual void guideEvent(const char* name, int32_t value);
  // The dialog of the kind fills target from its dragged cell when source
  // is one of its grids and index names a filled cell of it; false when it
  // filled nothing. The base fills nothing.
  virtual bool acceptDragToSpeedBar(DragSource /*kind*/, orvix::engine::Widget* /*source*/,
                                    int32_t /*index*/, ActionBarInfo& /*target*/) {
    return false;
  }
  // The skill book's entry of the local player's skill at the list index
  // (0 to 77); false when there is none.
  virtual bool skillBookEntry(int32_t /*index*/, ActionBarInfo& /*out*/) { return false; }
  // The local player's database id; false without the game or the player.
  virtual bool localDatabaseId(uint32_t& /*id*/) { return false; }

 private:
  uint64_t optionFlags_ = 0;
  uint8_t cameraMode_ = 0;
};

// The world the entries use: the one set, or the base world.
ActionBarWorld& actionBarWorld();
void SetActionBarWorld(ActionBarWorld* world);

}  // namespace client::hud
