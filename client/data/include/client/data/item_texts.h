#pragma once
// The text lines of item functions and conditions of use, and what the
// dialogs answer about the local player for them.
//
// The answers come from the skill book, the emote dialog, the monster book,
// the inventory's condition test, the quest log and the profession table.
// Until a dialog fills its answer, the answer is neutral (false, an empty
// name, the empty skill record), with one Info line per answer and run.
#include <cstdint>
#include <functional>
#include <string>

namespace zephrin {
struct Item;
struct ItemInfoClient;
}  // namespace zephrin

namespace cvdata {

class IPromptLines;

// A skill book record; id 0 is the book's empty default record.
struct SkillBookRecord {
  uint16_t id = 0;
  uint8_t level = 0;
  std::string name;
  std::string description;
  // The first kind flag that is set selects its level value; the fourth
  // value stands when none is.
  bool kindFlags[3] = {};
  int32_t levelValues[4] = {};
};

struct ItemTextWorld {
  // The skill book: a skill at a level, and the local player's skills.
  std::function<SkillBookRecord(uint16_t skillId, uint8_t level)> skillRecord;
  std::function<bool(uint16_t skillId, uint8_t level)> hasSkillLevel;
  std::function<std::string(uint32_t buffId)> buffName;
  // The emote dialog.
  std::function<std::string(uint32_t emoteId)> emoteName;
  std::function<bool(uint32_t emoteId)> ownsEmote;
  // The monster book.
  std::function<bool(uint32_t cardId)> hasCard;
  // The inventory's condition test for the local player: true when met;
  // record is the item the condition belongs to, or null.
  std::function<bool(uint8_t kind, uint32_t value, const zephrin::ItemInfoClient* record)>
      testCondition;
  // The equipment dialog: the local player wears an item of that id.
  std::function<bool(uint32_t itemId)> wearsItem;
  // The game's cooldowns: milliseconds left of a cooldown id.
  std::function<uint32_t(uint32_t cooldownId)> cooldownRemain;
  // The quest log.
  std::function<bool(uint32_t taskId)> isTaskFinished;
  std::function<bool(uint32_t taskId)> hasTask;
  std::function<std::string(uint32_t taskId)> taskName;
  // The profession table.
  std::function<std::string(uint32_t professionType)> professionName;
  // The profession dialog: the local player's level in a profession type
  // (0 without it).
  std::function<int32_t(uint32_t professionType)> professionLevel;
  // The user property record: the local player's money.
  std::function<uint32_t()> playerMoney;
  // The inventory: whether the scripts let the instance be signed.
  std::function<bool(const zephrin::Item& instance)> canBeSigned;
  // The NPC shop while it is shown: the price colour key it chooses (21 or
  // 25) in place of key; not shown, key stays.
  std::function<uint32_t(uint32_t key)> shopPriceColourKey;
  // The game: the scripts drop the extra data of the item they hold.
  std::function<void()> clearItemExtraPrompt;
  // The equipment dialog: adds the item worn in the place of itemId (slot
  // -1: its own place) to the prompt, for comparison.
  std::function<void(uint32_t itemId, int32_t slot, IPromptLines& prompt)> addEquipComparePrompt;
};

// The process-wide answers.
ItemTextWorld& GetItemTextWorld();

// The inventory's condition test and the equipment dialog's comparison
// through the answers above (neutral, with one Info line per run, until
// the dialogs fill them).
bool TestItemCondition(uint8_t kind, uint32_t value, const zephrin::ItemInfoClient* record);
void AddEquipComparePrompt(uint32_t itemId, int32_t slot, IPromptLines& prompt);

namespace ItemDB {

// Whether the attribute (kind in the high 16 bits, sub-kind in the low 16)
// counts as attack, by the scripts; false when they cannot tell.
bool isAffectAtkPro(uint32_t valueX);

// The text of an attribute amount, in the weapon form (base, bonus and
// total) when attackFormat is on and the attribute counts as attack.
void getAttributeBonusString(std::string& out, uint32_t valueX, int32_t valueY, int32_t extra,
                             bool attackFormat, int32_t bonus);

// The text line of one item function; empty when the function has none.
void getFuncString(std::string& out, uint16_t functionId, uint32_t valueX, uint32_t valueY,
                   const zephrin::Item* instance, uint8_t quality, uint8_t rarity,
                   int32_t flowValue, bool attackFormat);

}  // namespace ItemDB

}  // namespace cvdata
