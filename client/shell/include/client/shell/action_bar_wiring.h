#pragma once
// The action bars inside the client: the world their entries act through,
// over the game object of the main view. The owner is the local player
// (type 1) or the vehicle it rides (type 8); its death, battle flag, state,
// rage, cool-down objects and repeated skill are the character's; the MP is
// the local player's; requests leave through the game's connection, the
// mouse operation and the area selection are the game's; the weapon and
// the equipped items are the local player's equipment records; skill
// records and icons, the learned skills, the skills' use conditions and
// their tooltips are the skill book's, item icons come from the item
// table; the inventory's searches and counts are the inventory dialog's
// once it is made (action_bar_inventory.cpp). Main thread only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/hud/actionbar/action_bar_world.h"

namespace client::characters {
class CClientCharBase;
}
namespace cvdata {
struct SkillInfoClient;
}

namespace client::shell {

class GameActionBarWorld : public client::hud::ActionBarWorld {
 public:
  bool hasOwner(int32_t ownerType) override;
  bool ownerDead(int32_t ownerType) override;
  bool ownerInBattle(int32_t ownerType) override;
  bool ownerStateRefuses(int32_t ownerType, int32_t action) override;
  int32_t ownerState(int32_t ownerType) override;
  double ownerRage(int32_t ownerType) override;
  bool useSkill(int32_t ownerType, uint16_t id, uint8_t level, uint32_t target, uint8_t from,
                int32_t refPos) override;
  bool selectSkill(int32_t ownerType, uint16_t id, uint8_t level, uint32_t target, uint8_t from,
                   int32_t refPos) override;
  // The pet dialog's battle pet (the dialog made on first use): its index
  // (127 none), whether its record is there, the first skill slot with the
  // skill at the level or above (-1 none) and its MP.
  int32_t battlePetIndex() override;
  bool hasPetData() override;
  int32_t petSkillIndex(uint16_t id, uint8_t level) override;
  uint32_t petMP() override;
  // The profession dialog's records (the dialog made on first use): a
  // learned recipe, a learned profession, its manufacture dialog and its
  // icon (0 without the profession).
  bool isRecipeLearned(uint16_t type, uint16_t recipe) override;
  bool isProfessionUsable(uint16_t profession) override;
  void openManufacture(uint16_t profession) override;
  uint32_t professionIcon(uint16_t profession) override;
  // The manufacture window (crafting_wiring.cpp): a recipe entry opens it
  // on the recipe (its key, type << 16 | id) of the profession type; the
  // wait bar's result ends one make and its cancel ends the run.
  void setProfession(uint16_t recipe, uint16_t type) override;
  // The action grid's entries (kind 5) and the emote book's (kind 25):
  // their count, icons, names and tooltips, and their performance
  // (emote_wiring.cpp).
  size_t actionCount() override;
  uint32_t actionIcon(size_t index) override;
  std::string actionName(size_t index) override;
  void performAction(uint8_t action) override;
  uint32_t emoteIcon(uint8_t emote) override;
  bool createEmotePrompt(uint8_t emote, orvix::engine::SuPrompt& content) override;
  void playEmote(uint8_t emote) override;
  void onMakeResult(bool success) override;
  void cancelMaking() override;
  // The characters' answer of the skill book.
  int32_t skillNeedTarget(uint16_t id, uint8_t level) override;
  uint32_t userMP() override;
  void beginRegionSelect(int32_t kind, int32_t refPos, uint8_t level, uint32_t radius,
                         int32_t petIndex, int32_t type) override;
  void send(const std::vector<uint8_t>& bytes) override;
  int32_t mouseOperation() override;
  // The local player's equipment records: the weapon slot (7) with its
  // type's weapon bits from the item table and its endurance, and the slot
  // that holds an item's unique id.
  bool weapon(uint32_t& typeBits, uint32_t& durability) override;
  int32_t equipSlotOfUid(uint32_t uid) override;
  // The equipment dialog's take-off of a position (a record index when
  // absolute) into an inventory slot (255: the first that fits); values
  // outside 0..255 take nothing off.
  void unequip(int32_t slot, int32_t target, bool absolute) override;
  const luabind::object& ownerScript(int32_t ownerType) override;
  luabind::object cooldownObject(int32_t ownerType, int32_t id) override;
  uint16_t autoSkillId(int32_t ownerType) override;
  // The skill book's record of the skill at the level (false when the
  // book lacks it), and its icon; the item table's icon of an item (the
  // default record's for an id it lacks). 0 is no icon.
  bool skillRecord(uint16_t id, uint8_t level, client::hud::ActionBarSkill& out) override;
  uint32_t skillIcon(uint16_t id, uint8_t level) override;
  uint32_t itemIcon(uint32_t id) override;
  // The skill book's learned skills: the index of the skill at the level or
  // above, and the entry of an index as the scripts see it (nil for an
  // index outside 0..77 or an empty entry).
  int32_t findSkillIndex(uint16_t id, uint8_t level) override;
  luabind::object skillEntryScript(int32_t refPos) override;
  // The skill's extra conditions for a use from the bar: the local
  // player's side, with hints and HP scope 1, without a target.
  bool testSkillCondition(const client::hud::ActionBarSkill& skill, bool petActor) override;
  // The skill book's tooltip of the skill with the entry's source as the
  // description mode: the bar's flag is the learned one, its three
  // numbers the short form, the flag and the next level's part (0 false).
  void createSkillPrompt(uint16_t id, uint8_t level, uint8_t from, orvix::engine::SuPrompt& content,
                         bool nextLevel, int32_t a, int32_t b, int32_t c) override;
  // The inventory dialog's answers once it is made (before, the base
  // world's): the first slot holding an item (locked slots too when
  // asked), the slot of a unique id, a slot's lock, whether a slot is
  // empty, the first unlocked slot of an item function (255 none), the
  // item table's record of an id (false for one the table lacks) with the
  // frozen state of the first slot holding it, and the count of an id.
  // Item id 0, unique id 0 and function 0 name nothing.
  int32_t findItemSlot(uint32_t itemId, bool lockedToo) override;
  int32_t slotOfUid(uint32_t uid) override;
  bool slotLocked(int32_t slot) override;
  bool hasFreeSlot() override;
  int32_t findItemByFunc(int32_t function) override;
  bool itemRecord(uint32_t id, client::hud::ActionBarItem& out) override;
  int32_t itemCount(uint32_t id) override;
  // The inventory slot's item text, once the inventory dialog is made.
  void createSlotItemPrompt(int32_t slot, orvix::engine::SuPrompt& content) override;
  // The inventory's item use, once the inventory dialog is made: the
  // front door and the chain of a slot, the use slot while the mouse picks
  // a use target (operation 18; -1 otherwise), and the pending item's use
  // and enchantment on a target. A slot outside 0..255 does nothing.
  void tryUseItem(int32_t slot) override;
  void useItem(int32_t slot) override;
  int32_t pendingItemSlot() override;
  void useItemOnTarget(int32_t targetKind, int32_t target) override;
  void applyEnchantToTarget(int32_t targetKind, int32_t target) override;
  // The option word and the camera choice are the user record's, the
  // equipment dialog's, once it is made.
  uint64_t playerOptionFlags() override;
  void storePlayerOptionFlags(uint64_t flags) override;
  uint8_t playerCameraMode() override;
  void storePlayerCameraMode(uint8_t mode) override;

  // ---- drops onto the bars and the layout kept by the scripts ----
  // The inventory, the equipment and the skill book fill the entry from
  // their dragged cells when they are made; the other kinds fill nothing
  // yet. The skill book's entry of a list index; the local player's
  // database id.
  bool acceptDragToSpeedBar(DragSource kind, orvix::engine::Widget* source, int32_t index,
                            client::hud::ActionBarInfo& target) override;
  bool skillBookEntry(int32_t index, client::hud::ActionBarInfo& out) override;
  bool localDatabaseId(uint32_t& id) override;

  // The owner character of the type in the current game, or null.
  static client::characters::CClientCharBase* owner(int32_t ownerType);

  // ---- the item entries' follow-up, over the equipment dialog ----
  // The record index of the first equipment record of the item (-1 none,
  // or before the dialog is made); whether the slot of the item's type in
  // the shown set holds no record or id 0 (false for a type of no slot).
  int32_t equipSlotOfItem(uint32_t itemId) override;
  bool equipSlotEmptyFor(uint32_t itemId) override;
};

// The entry's view of a skill record: its passive flag (property bit 1),
// where it may be used (need situation 1 in battle only, 2 out of battle
// only, 4 only while dead), its target word, weapon mask, item, costs and
// three functions with their values.
client::hud::ActionBarSkill SkillOfRecord(const cvdata::SkillInfoClient& record);

// Sets the game's world for the bars' entries and hands the server's list
// of entries (message 240) to the bars (once, at start-up).
void WireActionBars();

}  // namespace client::shell
