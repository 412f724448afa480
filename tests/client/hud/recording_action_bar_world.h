/*
 * Answers the action bar's questions from plain public fields and writes down what it is told to
 * do, so a test can run the bar without a game behind it. A test fills the fields, lets the bar
 * act through the ActionBarWorld interface and then compares the recorded text. Acts, hints, sent
 * bytes, display questions and events go to separate lists, so order is known within a list but
 * not between two of them. Recording has no effect on the answers: using or unequipping an item
 * leaves the inventory and equipment as they were. No list is cleared here, so a test that checks
 * several steps has to clear them in between.
 */
#pragma once
// An action-bar world set up per test: skills, inventory slots, equipment,
// pet, professions, owner state and script answers, recording every act,
// hint and request.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "client/hud/actionbar/action_bar_info.h"
#include "client/hud/actionbar/action_bar_world.h"
#include "orvix/engine/gui/gui_prompt.h"

namespace client::hud::test {

// The position in the inventory vector is the slot number. A slot left at its defaults still
// matches a search for item 0 or uid 0.
struct InventorySlot {
  uint32_t itemId = 0;
  uint32_t uid = 0;
  bool locked = false;
};

// The defaults describe an owner who is alive, idle and allowed to cast, so a test only sets what
// should go wrong. The tables start empty, so skills and items have to be added before they can be
// found. Most owner type arguments are ignored: one set of state serves every owner.
class RecordingActionBarWorld : public ActionBarWorld {
 public:
  // ---- the world ----
  bool owner = true, dead = false, inBattle = false, busy = false;
  int32_t state = 2;
  double rage = 0;
  // Each level has its own record, so adding level 1 of a skill does not make level 2 known.
  std::map<std::pair<uint16_t, uint8_t>, ActionBarSkill> skills;
  bool soulEquipOk = true;
  std::optional<std::set<uint8_t>> activeFroms;  // unset: every origin active
  std::map<uint16_t, int32_t> skillIndex;
  uint8_t talent = 0;
  bool conditionOk = true;
  std::vector<InventorySlot> inventory;
  bool freeSlot = true;
  std::map<uint32_t, ActionBarItem> items;
  // Left unset, there is no weapon and weapon() returns false. A weapon with a durability of 0 is
  // a different case and is still reported.
  std::optional<std::pair<uint32_t, uint32_t>> weaponItem;  // type bits, durability
  std::map<uint32_t, int32_t> equipped;                     // uid -> slot
  uint32_t mp = 1000;
  int32_t petIndex = 127;
  bool petData = true;
  std::vector<std::pair<uint16_t, uint8_t>> petSkills;
  uint32_t petMp = 0, petRageValue = 0;
  std::set<std::pair<uint16_t, uint16_t>> recipes;
  std::set<uint16_t> professions;
  bool castAccepted = true;
  // The three script answers are returned unchanged whichever skill is asked about. Only the
  // cooldown check starts as kTrue; the other two start as kMissing.
  ScriptAnswer cooldownAnswer = ScriptAnswer::kTrue;
  ScriptAnswer soulSkillAnswer = ScriptAnswer::kMissing;
  ScriptAnswer functionAnswer = ScriptAnswer::kMissing;
  bool changeState = false;
  int32_t cooldownId = 0, sharedCooldownId = 0;

  // ---- what happened ----
  std::vector<std::string> acts;
  std::vector<std::string> hints;
  // One entry for each send call, holding a copy of its bytes.
  std::vector<std::vector<uint8_t>> sent;
  std::function<void()> onCast;

  // The id and level arguments overwrite those inside the given record, so key and content cannot
  // disagree. Adding the same pair again replaces the earlier record.
  void addSkill(uint16_t id, uint8_t level, ActionBarSkill skill = {}) {
    skill.id = id;
    skill.level = level;
    skills[{id, level}] = skill;
  }
  void addItem(uint32_t id, uint32_t typeBits, bool usesLocked = false) {
    ActionBarItem item;
    item.id = id;
    item.typeBits = typeBits;
    // The cooldown id is the last two digits of the item id, so item 1234 gets 34. Items whose ids
    // differ by a multiple of 100, such as 1234 and 34, therefore share a cooldown.
    item.cooldownId = static_cast<int32_t>(id % 100);
    item.usesLockedSlot = usesLocked;
    item.name = "item" + std::to_string(id);
    items[id] = item;
  }

  bool hasOwner(int32_t) override { return owner; }
  bool ownerDead(int32_t) override { return dead; }
  bool ownerInBattle(int32_t) override { return inBattle; }
  // Being busy refuses action 5 alone; every other action is still allowed.
  bool ownerStateRefuses(int32_t, int32_t action) override { return busy && action == 5; }
  int32_t ownerState(int32_t) override { return state; }
  double ownerRage(int32_t) override { return rage; }
  bool useSkill(int32_t ownerType, uint16_t id, uint8_t level, uint32_t target, uint8_t from,
                int32_t refPos) override {
    // The fields follow the order of the parameters. The 8-bit values are promoted to int by
    // std::to_string, so a level of 2 is recorded as "2" and not as a character.
    acts.push_back("cast " + std::to_string(ownerType) + " " + std::to_string(id) + " " +
                   std::to_string(level) + " " + std::to_string(target) + " " +
                   std::to_string(from) + " " + std::to_string(refPos));
    // The hook runs after the cast is recorded and before castAccepted is read, so a test can
    // change the world in the middle of a cast, including the answer to it. The check is needed
    // because calling an empty std::function throws.
    if (onCast) onCast();
    return castAccepted;
  }
  // The skill book's target answer per skill (0 when not set), and the
  // selections offered to owners.
  std::map<uint16_t, int32_t> needTarget;
  int32_t skillNeedTarget(uint16_t id, uint8_t) override {
    const auto found = needTarget.find(id);
    return found != needTarget.end() ? found->second : 0;
  }
  bool selectSkill(int32_t ownerType, uint16_t id, uint8_t level, uint32_t target, uint8_t from,
                   int32_t refPos) override {
    // The other word at the start keeps a selection apart from a cast with the same numbers.
    // Unlike a cast, it does not run onCast and is always accepted.
    acts.push_back("choose " + std::to_string(ownerType) + " " + std::to_string(id) + " " +
                   std::to_string(level) + " " + std::to_string(target) + " " +
                   std::to_string(from) + " " + std::to_string(refPos));
    return true;
  }
  // On a miss the output keeps what the caller had in it, so it may be used only when the result
  // is true. itemRecord works the same way.
  bool skillRecord(uint16_t id, uint8_t level, ActionBarSkill& out) override {
    const auto found = skills.find({id, level});
    if (found == skills.end()) return false;
    out = found->second;
    return true;
  }
  bool hasSameSkillOnSoulEquip(uint8_t, uint16_t, uint8_t) override { return soulEquipOk; }
  bool isSoulSkillActive(uint8_t from, uint16_t) override {
    // Unset and empty differ: unset means every origin is active and nothing is recorded, while an
    // empty set records the question and refuses every origin.
    if (!activeFroms) return true;
    acts.push_back("active? " + std::to_string(from));
    return activeFroms->count(from) != 0;
  }
  // The level is not looked at, so all levels of a skill share one index. An unknown skill gives
  // -1.
  int32_t findSkillIndex(uint16_t id, uint8_t) override {
    const auto found = skillIndex.find(id);
    return found != skillIndex.end() ? found->second : -1;
  }
  uint8_t talentLevel(uint8_t, uint16_t) override { return talent; }
  bool testSkillCondition(const ActionBarSkill&, bool pet) override {
    // Only the side that was asked about is recorded, not the skill. The order of these entries
    // among the casts shows whether the check came first.
    acts.push_back(pet ? "condition pet" : "condition user");
    return conditionOk;
  }
  // The lowest matching slot wins. With the same item in locked slot 0 and unlocked slot 3, the
  // result is 3, or 0 when locked slots count too.
  int32_t findItemSlot(uint32_t itemId, bool lockedToo) override {
    for (size_t i = 0; i < inventory.size(); ++i)
      if (inventory[i].itemId == itemId && (lockedToo || !inventory[i].locked))
        return static_cast<int32_t>(i);
    return -1;
  }
  // Unlike the search by item id, this one also finds locked slots, so the caller has to ask
  // slotLocked separately.
  int32_t slotOfUid(uint32_t uid) override {
    for (size_t i = 0; i < inventory.size(); ++i)
      if (inventory[i].uid == uid) return static_cast<int32_t>(i);
    return -1;
  }
  bool slotLocked(int32_t slot) override {
    // The sign is tested first because -1 cast to size_t would become a huge number. A slot
    // outside the inventory counts as not locked.
    return slot >= 0 && static_cast<size_t>(slot) < inventory.size() &&
           inventory[static_cast<size_t>(slot)].locked;
  }
  bool hasFreeSlot() override { return freeSlot; }
  void tryUseItem(int32_t slot) override { acts.push_back("use item " + std::to_string(slot)); }
  bool itemRecord(uint32_t id, ActionBarItem& out) override {
    const auto found = items.find(id);
    if (found == items.end()) return false;
    out = found->second;
    return true;
  }
  bool weapon(uint32_t& typeBits, uint32_t& durability) override {
    if (!weaponItem) return false;
    typeBits = weaponItem->first;
    durability = weaponItem->second;
    return true;
  }
  // This looks up a single piece of equipment by its uid. equipSlotOfItem further down uses the
  // item id and a table of its own, so a test may have to fill both.
  int32_t equipSlotOfUid(uint32_t uid) override {
    const auto found = equipped.find(uid);
    return found != equipped.end() ? found->second : -1;
  }
  void unequip(int32_t slot, int32_t target, bool absolute) override {
    acts.push_back("unequip " + std::to_string(slot) + " " + std::to_string(target) + " " +
                   (absolute ? "abs" : "rel"));
  }
  uint32_t userMP() override { return mp; }
  int32_t battlePetIndex() override { return petIndex; }
  bool hasPetData() override { return petData; }
  int32_t petSkillIndex(uint16_t id, uint8_t level) override {
    // A pet skill matches when its level is at least the one asked for: a pet with level 3 answers
    // a request for level 2 but not for level 4. The first match in the list gives the index.
    for (size_t i = 0; i < petSkills.size(); ++i)
      if (petSkills[i].first == id && petSkills[i].second >= level) return static_cast<int32_t>(i);
    return -1;
  }
  uint32_t petMP() override { return petMp; }
  uint32_t petRage() override { return petRageValue; }
  bool isRecipeLearned(uint16_t type, uint16_t recipe) override {
    // The pair is stored with the type first and the recipe second. setProfession and the recipe
    // display calls take the recipe first, so the order needs care when the set is filled.
    return recipes.count({type, recipe}) != 0;
  }
  bool isProfessionUsable(uint16_t profession) override {
    return professions.count(profession) != 0;
  }
  void openManufacture(uint16_t profession) override {
    acts.push_back("manufacture " + std::to_string(profession));
  }
  void setProfession(uint16_t recipe, uint16_t type) override {
    acts.push_back("recipe " + std::to_string(recipe) + " " + std::to_string(type));
  }
  void performAction(uint8_t action) override {
    acts.push_back("action " + std::to_string(action));
  }
  void playEmote(uint8_t emote) override { acts.push_back("emote " + std::to_string(emote)); }
  // The trailing underscore keeps the parameter apart from the petIndex field, which is not used
  // here: the recorded pet index is the one passed by the caller.
  void beginRegionSelect(int32_t kind, int32_t refPos, uint8_t level, uint32_t radius,
                         int32_t petIndex_, int32_t type) override {
    acts.push_back("region " + std::to_string(kind) + " " + std::to_string(refPos) + " " +
                   std::to_string(level) + " " + std::to_string(radius) + " " +
                   std::to_string(petIndex_) + " " + std::to_string(type));
  }
  void selectCell(int32_t bar, int32_t cell) override {
    acts.push_back("select " + std::to_string(bar) + " " + std::to_string(cell));
  }
  void send(const std::vector<uint8_t>& bytes) override { sent.push_back(bytes); }
  void showHint(const char* key) override { hints.emplace_back(key); }
  // The three kinds of hint share one list and differ in their form: the key alone, the key with
  // an item id, or the key followed by "flags" and a number.
  void showHintItem(const char* key, uint32_t itemId) override {
    hints.push_back(std::string(key) + " " + std::to_string(itemId));
  }
  void showHintText(const char* key, uint32_t flags) override {
    hints.push_back(std::string(key) + " flags " + std::to_string(flags));
  }
  int32_t skillCooldownId(int32_t, uint16_t, uint8_t) override { return cooldownId; }
  int32_t skillSharedCooldownId(uint16_t, uint8_t) override { return sharedCooldownId; }
  ScriptAnswer checkSkillCooldown(uint16_t) override { return cooldownAnswer; }
  ScriptAnswer haveSoulSkill(int32_t, uint16_t, uint8_t, uint8_t) override {
    return soulSkillAnswer;
  }
  ScriptAnswer runSkillFunction(int32_t ownerType, int32_t x, int32_t y, int32_t refPos) override {
    // The call is recorded even when the answer is kMissing, so an entry here only proves that the
    // function was asked for.
    acts.push_back("function " + std::to_string(ownerType) + " " + std::to_string(x) + " " +
                   std::to_string(y) + " " + std::to_string(refPos));
    return functionAnswer;
  }
  bool isSkillChangeState(uint16_t, uint8_t) override { return changeState; }

  // ---- display ----
  std::map<uint16_t, uint32_t> skillIcons;
  std::map<uint32_t, uint32_t> itemIcons;
  std::vector<uint32_t> actionIcons;
  uint32_t recipeIconValue = 0, emoteIconValue = 0, professionIconValue = 0;
  std::map<uint32_t, int32_t> itemCounts;
  // The key is a cooldown id, not a skill or item id. It has to match cooldownId, sharedCooldownId
  // or the number that addItem derives, or the cell has no cooldown to show.
  std::map<int32_t, std::pair<double, double>> cooldowns;  // id -> total, remaining
  uint16_t autoSkill = 0;
  bool inCooldown = false;
  std::vector<std::string> asked;  // display questions in order

  bool testSkillInCD(int32_t ownerType, uint16_t id, uint8_t level) override {
    // Recorded before the answer, so a test can also see questions whose answer was no.
    asked.push_back("inCD " + std::to_string(ownerType) + " " + std::to_string(id) + " " +
                    std::to_string(level));
    return inCooldown;
  }
  void validSkillCell(bool refused, uint16_t skillId) override {
    asked.push_back(std::string("validSkillCell ") + (refused ? "refused " : "usable ") +
                    std::to_string(skillId));
  }
  bool cooldownTimes(int32_t, int32_t id, double& total, double& remaining) override {
    const auto found = cooldowns.find(id);
    if (found == cooldowns.end()) return false;
    total = found->second.first;
    remaining = found->second.second;
    return true;
  }
  uint16_t autoSkillId(int32_t) override { return autoSkill; }
  uint32_t skillIcon(uint16_t id, uint8_t) override {
    // An icon that was not set is reported as 0. The item icons and item counts follow the same
    // pattern.
    const auto found = skillIcons.find(id);
    return found != skillIcons.end() ? found->second : 0;
  }
  uint32_t itemIcon(uint32_t id) override {
    const auto found = itemIcons.find(id);
    return found != itemIcons.end() ? found->second : 0;
  }
  size_t actionCount() override { return actionIcons.size(); }
  uint32_t actionIcon(size_t index) override {
    asked.push_back("actionIcon " + std::to_string(index));
    // The question is noted first; then at() throws std::out_of_range for an index that
    // actionCount does not cover, so reading past the end cannot pass unnoticed.
    return actionIcons.at(index);
  }
  uint32_t recipeIcon(uint16_t recipe, uint16_t type) override {
    asked.push_back("recipeIcon " + std::to_string(recipe) + " " + std::to_string(type));
    return recipeIconValue;
  }
  uint32_t emoteIcon(uint8_t emote) override {
    asked.push_back("emoteIcon " + std::to_string(emote));
    return emoteIconValue;
  }
  uint32_t professionIcon(uint16_t profession) override {
    asked.push_back("professionIcon " + std::to_string(profession));
    return professionIconValue;
  }
  void iconPicture(uint32_t icon, std::string& texture, int32_t rect[4]) override {
    // The name is built from the number, so icon 12 gives "icon12" and a test can tell from the
    // texture which icon a cell was given. The rectangle is the same for every icon.
    texture = "icon" + std::to_string(icon);
    rect[0] = 0, rect[1] = 0, rect[2] = 32, rect[3] = 32;
  }
  int32_t itemCount(uint32_t id) override {
    const auto found = itemCounts.find(id);
    return found != itemCounts.end() ? found->second : 0;
  }
  std::string starText() override { return "*0"; }

  // ---- tooltips ----
  std::map<uint32_t, bool> equipRecords;  // item id -> record holds an id
  std::vector<std::string> actionNames;
  bool emotePromptAnswer = false, recipePromptAnswer = false;
  void createSkillPrompt(uint16_t id, uint8_t level, uint8_t from, orvix::engine::SuPrompt& content,
                         bool nextLevel, int32_t a, int32_t b, int32_t c) override {
    // Each prompt builder adds its own marker word, so the content alone shows which one was used.
    // The recorded line adds the arguments, with nextLevel written as 0 or 1.
    content.addString("skill");
    asked.push_back("skillPrompt " + std::to_string(id) + " " + std::to_string(level) + " " +
                    std::to_string(from) + " " + std::to_string(nextLevel) + " " +
                    std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
  }
  void createSlotItemPrompt(int32_t slot, orvix::engine::SuPrompt& content) override {
    content.addString("instance");
    asked.push_back("slotPrompt " + std::to_string(slot));
  }
  void createItemTypePrompt(uint32_t itemId, orvix::engine::SuPrompt& content) override {
    content.addString("type");
    asked.push_back("typePrompt " + std::to_string(itemId));
  }
  bool createEquipPrompt(uint32_t itemId, orvix::engine::SuPrompt& content) override {
    const auto found = equipRecords.find(itemId);
    // An item without an entry and one whose entry is false are treated alike: there is no prompt
    // and the content stays untouched. A refusal is not recorded.
    if (found == equipRecords.end() || !found->second) return false;
    content.addString("equipment");
    return true;
  }
  std::string actionName(size_t index) override { return actionNames.at(index); }
  bool createEmotePrompt(uint8_t emote, orvix::engine::SuPrompt&) override {
    asked.push_back("emotePrompt " + std::to_string(emote));
    // Only the answer is given and no text is added, even when it is true. The recipe prompt does
    // the same.
    return emotePromptAnswer;
  }
  bool createRecipePrompt(uint16_t recipe, uint16_t type, orvix::engine::SuPrompt&) override {
    asked.push_back("recipePrompt " + std::to_string(recipe) + " " + std::to_string(type));
    return recipePromptAnswer;
  }
  // The key itself comes back in angle brackets, so expected texts name the key and do not depend
  // on any translation.
  std::string text(const char* key) override { return std::string("<") + key + ">"; }

  // ---- the bars ----
  int32_t mouseOp = 0;
  std::vector<std::string> events;
  int32_t mouseOperation() override { return mouseOp; }
  int32_t pendingSlot = -1;
  int32_t pendingItemSlot() override { return pendingSlot; }
  void useItemOnTarget(int32_t kind, int32_t target) override {
    acts.push_back("use on " + std::to_string(kind) + " " + std::to_string(target));
  }
  void applyEnchantToTarget(int32_t kind, int32_t target) override {
    acts.push_back("enchant " + std::to_string(kind) + " " + std::to_string(target));
  }
  void startAddSkillPro(uint16_t id, uint8_t level, int32_t slot) override {
    acts.push_back("skill property " + std::to_string(id) + " " + std::to_string(level) + " " +
                   std::to_string(slot));
  }
  void postCustomEvent(uint32_t type, int32_t data1, int32_t data2) override {
    // Custom events have their own list, written as type, first and second value, so they do not
    // disturb comparisons of acts.
    events.push_back(std::to_string(type) + " " + std::to_string(data1) + " " +
                     std::to_string(data2));
  }

  // ---- the item entries' follow-up ----
  std::map<uint32_t, int32_t> equippedItems;  // item id -> equipment slot
  std::set<uint32_t> typeSlotTaken;           // item ids whose type's slot holds an item
  int32_t equipSlotOfItem(uint32_t itemId) override {
    const auto found = equippedItems.find(itemId);
    return found != equippedItems.end() ? found->second : -1;
  }
  // The set holds item ids and knows nothing of item types. Two items that compete for the same
  // slot both have to be entered to count as blocked.
  bool equipSlotEmptyFor(uint32_t itemId) override { return typeSlotTaken.count(itemId) == 0; }
  // ---- drops onto the bars and the layout ----
  // Per source kind: the widget whose cell index fills the target with
  // the given entry (a missing index fills nothing). Every question asked
  // is recorded ("accept <kind> <index>").
  struct DragSourceCells {
    // The pointer is not owned and is only compared with the widget a drop comes from.
    orvix::engine::Widget* grid = nullptr;
    std::map<int32_t, ActionBarInfo> cells;
  };
  std::map<DragSource, DragSourceCells> dragSources;
  std::map<int32_t, ActionBarInfo> bookEntries;
  std::vector<std::string> guideEvents;
  // A test resets this to play a character without a database id; localDatabaseId then returns
  // false and leaves the output alone.
  std::optional<uint32_t> databaseId = 4242u;
  bool acceptDragToSpeedBar(DragSource kind, orvix::engine::Widget* source, int32_t index,
                            ActionBarInfo& target) override {
    // The question is recorded before the checks, so a refused drop appears too. The target is
    // filled only if the source kind is known, the widget is the one set for it and the cell has
    // an entry; otherwise it keeps its content.
    acts.push_back("accept " + std::to_string(static_cast<int>(kind)) + " " +
                   std::to_string(index));
    const auto found = dragSources.find(kind);
    if (found == dragSources.end() || found->second.grid != source) return false;
    const auto cell = found->second.cells.find(index);
    if (cell == found->second.cells.end()) return false;
    target = cell->second;
    return true;
  }
  bool skillBookEntry(int32_t index, ActionBarInfo& out) override {
    // As with drops, the question is recorded even when the book has nothing at that index.
    acts.push_back("book " + std::to_string(index));
    const auto found = bookEntries.find(index);
    if (found == bookEntries.end()) return false;
    out = found->second;
    return true;
  }
  void guideEvent(const char* name, int32_t value) override {
    guideEvents.push_back(std::string(name) + " " + std::to_string(value));
  }
  bool localDatabaseId(uint32_t& id) override {
    if (!databaseId) return false;
    id = *databaseId;
    return true;
  }
};

}  // namespace client::hud::test
