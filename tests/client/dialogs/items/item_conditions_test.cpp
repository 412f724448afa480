// The inventory's use conditions: the table of every kind family against
// the user, its battle pet and each kind of target, with the hint shown
// and the log line written; the phase filter; the missing user, pet and
// target; the scripts' answers in their four forms; and the item counts
// the conditions ask for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "item_conditions_fixture.h"

namespace client::dialogs::test {
namespace {

// Packs a pair into one condition value, as the kinds with two operands take it: the id in the
// upper 16 bits, the amount or level in the lower 16. hiLo(3, 100) gives 0x00030064, faction 3
// with reputation 100. A low operand above 0xFFFF would spill into the id, so negative amounts are
// passed as their 16-bit pattern: 0xFFFB stands for -5. It is constexpr because the constexpr
// table below calls it.
constexpr uint32_t hiLo(uint32_t high, uint32_t low) { return (high << 16) | low; }

// One row of the table: a call of testCondition and all it should leave behind. The rows are
// filled by position, so a new field or a changed order touches each row. Thresholds mostly come
// as pairs around the limit, such as level 10 and level 11 for a player of level 10, so that an
// off-by-one comparison fails one of the two.
struct ConditionCase {
  // Goes into the trace of a failing row together with the kind, which is the only way to tell the
  // rows apart, as they share one loop.
  const char* label;
  uint8_t kind;
  // Its meaning depends on the kind: a plain threshold (level 10), a bit mask (class 0x6 holds for
  // a player with job bit 0x2), an id (task 40) or a pair made by hiLo.
  uint32_t value;
  // show 0 asks for silence, though kinds 29, 39 and 40 hint regardless. phase 0 tests both sides,
  // 1 the user's side, 2 the target's side. userKind is 1 for the player, 2 for the battle pet, 0
  // for a monster. targetKind is 0 for the user, 1 another player, 2 an NPC, 3 an inventory item,
  // 4 a worn item, 5 a pet of the user, 6 a monster, 7 another player's pet.
  uint8_t show, phase, userKind, targetKind;
  // Chosen apart from targetKind, so a row can let the two disagree: target kind 3 with Aim::kNone
  // is an item target with no item behind it, which must fail and log an error.
  Aim aim;
  bool met;
  // Null is a real expectation here: the row then demands that no hint at all was shown, even
  // where the condition fails.
  const char* hint;  // the one hint shown; null: none
  // Null is weaker than in the hint field: the log is then not looked at, so a row without a line
  // does not prove that nothing was written.
  const char* log;   // a log line written, "<Level>text"; null: not checked
};

// Show 1, every phase, the player, aimed at nothing, unless the row says.
constexpr ConditionCase kCases[] = {
    // The phase filter and the kinds without a test.
    {"a user-side kind in the target phase", 1, 99, 1, 2, 1, 0, Aim::kNone, true, nullptr, nullptr},
    {"a target-side kind in the user phase", 18, 99, 1, 1, 1, 0, Aim::kNone, true, nullptr,
     nullptr},
    {"a target-side kind in the target phase", 18, 99, 1, 2, 1, 0, Aim::kUser, false,
     "STRING_NEED_TARGET_LVL", nullptr},
    {"kind 0", 0, 1, 1, 0, 1, 0, Aim::kNone, true, nullptr, nullptr},
    {"kind 46", 46, 1, 1, 0, 1, 0, Aim::kNone, true, nullptr, nullptr},
    {"kind 255", 255, 1, 1, 0, 1, 0, Aim::kNone, true, nullptr, nullptr},
    {"kind 9 never", 9, 0, 1, 0, 1, 0, Aim::kNone, false, nullptr, nullptr},
    {"kind 13 never, naming the profession", 13, hiLo(2, 1), 1, 0, 1, 0, Aim::kNone, false,
     "STRING_NEED_MASUBSKILL", nullptr},
    {"kind 13 of an unknown profession", 13, hiLo(99, 1), 1, 0, 1, 0, Aim::kNone, false, nullptr,
     "<Error>[CDlgItem::testCondition]: Profession(ID:99, sub:1) not find! \r\n"},
    {"kind 13 silent", 13, hiLo(2, 1), 0, 0, 1, 0, Aim::kNone, false, nullptr, nullptr},
    {"kind 30 in the user phase", 30, 5, 1, 1, 1, 0, Aim::kNone, true, nullptr, nullptr},
    {"kind 30 refused in the user phase", 30, 6, 1, 1, 1, 0, Aim::kNone, false, nullptr, nullptr},
    {"kind 30 refused in the target phase", 30, 6, 1, 2, 1, 0, Aim::kNone, false, nullptr, nullptr},
    // 1 level: the value may equal the level.
    {"level 10 at 10", 1, 10, 1, 0, 1, 0, Aim::kNone, true, nullptr, nullptr},
    {"level 11 at 10", 1, 11, 1, 0, 1, 0, Aim::kNone, false, "STRING_NEED_LVL", nullptr},
    {"level 11 at 10, silent", 1, 11, 0, 0, 1, 0, Aim::kNone, false, nullptr, nullptr},
    {"the pet's level 8", 1, 8, 1, 0, 2, 0, Aim::kNone, true, nullptr, nullptr},
    {"the pet's level 9", 1, 9, 1, 0, 2, 0, Aim::kNone, false, "STRING_NEED_LVL", nullptr},
    {"level of a mob user", 1, 1, 1, 0, 0, 0, Aim::kNone, false, nullptr, nullptr},
    // 2 class, 3 sex, 4 race.
    {"the player's class", 2, 0x6, 1, 0, 1, 0, Aim::kNone, true, nullptr, nullptr},
    {"another class", 2, 0x4, 1, 0, 1, 0, Aim::kNone, false, "STRING_NEED_JOB", nullptr},
    {"the pet monster's class", 2, 0x10, 1, 0, 2, 0, Aim::kNone, true, nullptr, nullptr},
    {"another pet class", 2, 0x1, 1, 0, 2, 0, Aim::kNone, false, "STRING_NEED_JOB", nullptr},
    {"the player's sex", 3, 0x1, 1, 0, 1, 0, Aim::kNone, true, nullptr, nullptr},
    {"a sex bit past the byte", 3, 0x100, 1, 0, 1, 0, Aim::kNone, false, "STRING_NEED_SEX",
     nullptr},
    {"sex of a pet", 3, 0x1, 1, 0, 2, 0, Aim::kNone, false, nullptr, nullptr},
    {"the player's race", 4, 0x4, 1, 0, 1, 0, Aim::kNone, true, nullptr, nullptr},
    {"another race", 4, 0x1, 1, 0, 1, 0, Aim::kNone, false, "STRING_NEED_RACE", nullptr},
    {"the pet's race", 4, 0x2, 1, 0, 2, 0, Aim::kNone, true, nullptr, nullptr},
    // 5 items, the worn ones counting one each.
    {"five potions", 5, hiLo(kPotion, 5), 1, 0, 1, 0, Aim::kNone, true, nullptr, nullptr},
    {"six potions", 5, hiLo(kPotion, 6), 1, 0, 1, 0, Aim::kNone, false, "STRING_NEED_ITEM",
     nullptr},
    {"two swords, one worn", 5, hiLo(kSword, 2), 1, 0, 1, 0, Aim::kNone, true, nullptr, nullptr},
    {"three swords", 5, hiLo(kSword, 3), 1, 0, 1, 0, Aim::kNone, false, "STRING_NEED_ITEM",
     nullptr},
    // 6 skills.
    {"a skill at its level", 6, hiLo(7, 3), 1, 0, 1, 0, Aim::kNone, true, nullptr, nullptr},
    {"a skill above its level", 6, hiLo(7, 4), 1, 0, 1, 0, Aim::kNone, false, "STRING_NEED_SKILL",
     nullptr},
    {"a skill not learned, level 0", 6, hiLo(10, 0), 1, 0, 1, 0, Aim::kNone, false,
     "STRING_NEED_SKILL_NOLV", nullptr},
    {"a skill without a record", 6, hiLo(8, 1), 1, 0, 1, 0, Aim::kNone, false, "SKILL_INFO_ERROR",
     nullptr},
    {"the pet's skill", 6, hiLo(9, 1), 1, 0, 2, 0, Aim::kNone, true, nullptr, nullptr},
    {"a skill the pet lacks", 6, hiLo(7, 1), 1, 0, 2, 0, Aim::kNone, false, "STRING_NEED_SKILL",
     nullptr},
    // 7 profession, 8 recipe, 10 and 11 tasks.
    {"profession level 5", 7, hiLo(2, 5), 1, 0, 1, 0, Aim::kNone, true, nullptr, nullptr},
    {"profession level 6", 7, hiLo(2, 6), 1, 0, 1, 0, Aim::kNone, false, "STRING_NEED_PROFESSION",
     nullptr},
    {"profession of a pet", 7, hiLo(2, 1), 1, 0, 2, 0, Aim::kNone, false, nullptr, nullptr},
    {"a recipe without an item type", 8, 1, 1, 0, 1, 0, Aim::kNone, false,
     "STRING_NEED_LEARN_RECIPE", nullptr},
    {"a finished task", 10, 40, 1, 0, 1, 0, Aim::kNone, true, nullptr, nullptr},
    {"an unfinished task", 10, 41, 1, 0, 1, 0, Aim::kNone, false, "STRING_NEED_QUEST_COMPLETE",
     nullptr},
    {"a held task", 11, 41, 1, 0, 1, 0, Aim::kNone, true, nullptr, nullptr},
    {"a task not held", 11, 40, 1, 0, 1, 0, Aim::kNone, false, "STRING_NEED_QUEST_HAVE", nullptr},
    // 12 the type of the item aimed at.
    {"an inventory item's type", 12, 0x1, 1, 0, 1, 3, Aim::kItem, true, nullptr, nullptr},
    {"another item type", 12, 0x1000, 1, 0, 1, 3, Aim::kItem, false, "STRING_NEED_TARGET_TYPE",
     nullptr},
    {"a worn item's type", 12, 0x1, 1, 0, 1, 4, Aim::kWorn, true, nullptr, nullptr},
    {"an item type on the user", 12, 0x1, 1, 0, 1, 0, Aim::kUser, false, nullptr,
     "<Error>[CDlgItem::testCondition]: nTargetType(0) is not item! \r\n"},
    {"an item type without an item", 12, 0x1, 1, 0, 1, 3, Aim::kNone, false, nullptr,
     "<Error>[CDlgItem::testCondition]: pTarget(type: item) is NULL! \r\n"},
    // 14..17 attributes: the player's vitality is "_wVit".
    {"strength 20", 14, 20, 1, 0, 1, 0, Aim::kNone, true, nullptr, nullptr},
    {"strength 21", 14, 21, 1, 0, 1, 0, Aim::kNone, false, "STRING_NEED_STR", nullptr},
    {"vitality 30 of _wVit", 15, 30, 1, 0, 1, 0, Aim::kNone, true, nullptr, nullptr},
    {"vitality 31", 15, 31, 1, 0, 1, 0, Aim::kNone, false, "STRING_NEED_VIT", nullptr},
    {"intelligence 15.9 truncated", 16, 15, 1, 0, 1, 0, Aim::kNone, true, nullptr, nullptr},
    {"intelligence 16", 16, 16, 1, 0, 1, 0, Aim::kNone, false, "STRING_NEED_INT", nullptr},
    {"agility -3 reads 0", 17, 0, 1, 0, 1, 0, Aim::kNone, true, nullptr, nullptr},
    {"agility 1", 17, 1, 1, 0, 1, 0, Aim::kNone, false, "STRING_NEED_AGI", nullptr},
    {"the pet's strength", 14, 5, 1, 0, 2, 0, Aim::kNone, true, nullptr, nullptr},
    {"the pet's vitality of _nVit", 15, 6, 1, 0, 2, 0, Aim::kNone, true, nullptr, nullptr},
    {"the pet's vitality 7", 15, 7, 1, 0, 2, 0, Aim::kNone, false, "STRING_NEED_VIT", nullptr},
    {"the pet's agility 9", 17, 9, 1, 0, 2, 0, Aim::kNone, false, "STRING_NEED_AGI", nullptr},
    // 18..25 on the target.
    {"the user's level as target", 18, 10, 1, 0, 1, 0, Aim::kUser, true, nullptr, nullptr},
    {"the user's level 11", 18, 11, 1, 0, 1, 0, Aim::kUser, false, "STRING_NEED_TARGET_LVL",
     nullptr},
    {"another player's level 20", 18, 20, 1, 0, 1, 1, Aim::kOther, true, nullptr, nullptr},
    {"another player's level 21", 18, 21, 1, 0, 1, 1, Aim::kOther, false, "STRING_NEED_TARGET_LVL",
     nullptr},
    {"the pet's level 12", 18, 12, 1, 0, 1, 5, Aim::kOtherPet, true, nullptr, nullptr},
    {"the pet's level 13", 18, 13, 1, 0, 1, 5, Aim::kOtherPet, false, "STRING_NEED_TARGET_LVL",
     nullptr},
    {"another's pet", 18, 999, 1, 0, 1, 7, Aim::kOther, true, nullptr,
     "<Info>[CDlgItem::testCondition_Target_LV]: pTarget is others pet! test in SA \r\n"},
    {"no target", 18, 1, 1, 0, 1, 1, Aim::kNone, false, nullptr,
     "<Error>[CDlgItem::testCondition_Target_LV]: pTarget is NULL! \r\n"},
    {"an NPC's level", 18, 1, 1, 0, 1, 2, Aim::kNpc, false, nullptr, nullptr},
    {"the user's class", 19, 0x2, 1, 0, 1, 0, Aim::kUser, true, nullptr, nullptr},
    {"the user's other class", 19, 0x4, 1, 0, 1, 0, Aim::kUser, false, "STRING_NEED_TARGET_JOB",
     nullptr},
    {"the pet's class", 19, 0x20, 1, 0, 1, 5, Aim::kOtherPet, true, nullptr, nullptr},
    {"another player's class", 19, 0x2, 1, 0, 1, 1, Aim::kOther, false, nullptr, nullptr},
    {"the user's race", 20, 0x4, 1, 0, 1, 0, Aim::kUser, true, nullptr, nullptr},
    {"the user's other race", 20, 0x1, 1, 0, 1, 0, Aim::kUser, false, "STRING_NEED_TARGET_RACE",
     nullptr},
    {"the pet monster's race", 20, 0x40, 1, 0, 1, 5, Aim::kOtherPet, true, nullptr, nullptr},
    {"the user's skill", 21, hiLo(7, 3), 1, 0, 1, 0, Aim::kUser, true, nullptr, nullptr},
    {"the user's skill too high", 21, hiLo(7, 4), 1, 0, 1, 0, Aim::kUser, false,
     "STRING_NEED_TARGET_SKILL", nullptr},
    {"the pet's skill", 21, hiLo(9, 1), 1, 0, 1, 5, Aim::kOtherPet, true, nullptr, nullptr},
    {"the user's strength", 22, 20, 1, 0, 1, 0, Aim::kUser, true, nullptr, nullptr},
    {"the user's vitality of _nVit", 23, 10, 1, 0, 1, 0, Aim::kUser, true, nullptr, nullptr},
    {"the user's vitality 11", 23, 11, 1, 0, 1, 0, Aim::kUser, false, "STRING_NEED_TARGET_VIT",
     nullptr},
    {"the user's intelligence", 24, 15, 1, 0, 1, 0, Aim::kUser, true, nullptr, nullptr},
    {"the user's agility", 25, 1, 1, 0, 1, 0, Aim::kUser, false, "STRING_NEED_TARGET_AGI", nullptr},
    {"the pet's strength 50", 22, 50, 1, 0, 1, 5, Aim::kOtherPet, true, nullptr, nullptr},
    {"the pet's strength 51", 22, 51, 1, 0, 1, 5, Aim::kOtherPet, false, "STRING_NEED_TARGET_STR",
     nullptr},
    {"the pet's agility 53", 25, 53, 1, 0, 1, 5, Aim::kOtherPet, true, nullptr, nullptr},
    {"an NPC's strength", 22, 1, 1, 0, 1, 2, Aim::kNpc, false, nullptr, nullptr},
    // 26, 27 monsters.
    {"the monster", 26, kImp, 1, 0, 1, 6, Aim::kImp, true, nullptr, nullptr},
    {"another monster", 26, kGiant, 1, 0, 1, 6, Aim::kImp, false, "STRING_NEED_MONSTER", nullptr},
    {"a monster on a player", 26, kImp, 1, 0, 1, 1, Aim::kOther, false, nullptr, nullptr},
    {"a monster in the book", 27, 0, 1, 0, 1, 6, Aim::kImp, true, nullptr, nullptr},
    {"a book number past the book", 27, 0, 1, 0, 1, 6, Aim::kGiant, false,
     "STRING_NEED_MONSTERINBOOK", nullptr},
    // 28 pet room, 29 user kind (hinted even when silent), 31 free slots.
    {"a free pet row", 28, 0, 1, 0, 1, 0, Aim::kNone, true, nullptr, nullptr},
    {"a player where players may", 29, 0x1, 0, 0, 1, 0, Aim::kNone, true, nullptr, nullptr},
    {"a player where only pets may", 29, 0x2, 0, 0, 1, 0, Aim::kNone, false,
     "STRING_NEED_USER_PLAYER", nullptr},
    {"a pet where only players may", 29, 0x1, 0, 0, 2, 0, Aim::kNone, false, "STRING_NEED_USER_PET",
     nullptr},
    {"a mob user passes", 29, 0, 0, 0, 0, 0, Aim::kNone, true, nullptr, nullptr},
    {"28 free slots", 31, 28, 1, 0, 1, 0, Aim::kNone, true, nullptr, nullptr},
    {"29 free slots", 31, 29, 1, 0, 1, 0, Aim::kNone, false, "STRING_NEED_INV_EMPTY", nullptr},
    // 32 state, 33 gathering.
    {"the user's state", 32, 10, 1, 0, 1, 0, Aim::kNone, true, nullptr, nullptr},
    {"another state", 32, 11, 1, 0, 1, 0, Aim::kNone, false, "STRING_NEED_STATE", nullptr},
    {"potions still gathered", 33, kPotion, 1, 0, 1, 0, Aim::kNone, true, nullptr, nullptr},
    {"swords not gathered", 33, kSword, 1, 0, 1, 0, Aim::kNone, false, "STRING_NEED_GATHER_ITEM",
     nullptr},
    // 34, 35 NPCs; 36 the opposite sex.
    {"the NPC's type", 34, 4, 1, 0, 1, 2, Aim::kNpc, true, nullptr, nullptr},
    {"another NPC type", 34, 5, 1, 0, 1, 2, Aim::kNpc, false, "NEED_TARGET_NPC_TYPE", nullptr},
    {"an NPC type of a player", 34, 4, 1, 0, 1, 1, Aim::kOther, false, nullptr, nullptr},
    {"the NPC's activity", 35, 3, 1, 0, 1, 2, Aim::kNpc, true, nullptr, nullptr},
    {"the activity bit of the low five bits", 35, 35, 1, 0, 1, 2, Aim::kNpc, true, nullptr,
     nullptr},
    {"another activity", 35, 4, 1, 0, 1, 2, Aim::kNpc, false, "NEED_ACTIVITY", nullptr},
    {"the opposite sex", 36, 0, 1, 0, 1, 1, Aim::kOther, true, nullptr, nullptr},
    {"the same sex", 36, 0, 1, 0, 1, 1, Aim::kUser, false, "NEED_TARGET_OPPOSITE_SEX", nullptr},
    // 37, 38 reputation (the low half signed), 39, 40 the item aimed at.
    {"reputation 100", 37, hiLo(3, 100), 1, 0, 1, 0, Aim::kNone, true, nullptr, nullptr},
    {"reputation 101", 37, hiLo(3, 101), 1, 0, 1, 0, Aim::kNone, false, "STRING_NEED_REPUTATION",
     nullptr},
    {"reputation -5 at -5", 37, hiLo(4, 0xFFFB), 1, 0, 1, 0, Aim::kNone, true, nullptr, nullptr},
    {"reputation 0 at -5", 37, hiLo(4, 0), 1, 0, 1, 0, Aim::kNone, false, "STRING_NEED_REPUTATION",
     nullptr},
    {"reputation of a pet", 37, hiLo(3, 1), 1, 0, 2, 0, Aim::kNone, false, nullptr, nullptr},
    {"rank 2", 38, hiLo(3, 2), 1, 0, 1, 0, Aim::kNone, true, nullptr, nullptr},
    {"rank 3", 38, hiLo(3, 3), 1, 0, 1, 0, Aim::kNone, false, "STRING_NEED_REPUTATION_RANK",
     nullptr},
    {"the item's rare level", 39, 3, 0, 0, 1, 3, Aim::kItem, true, nullptr, nullptr},
    {"another rare level, silent", 39, 2, 0, 0, 1, 3, Aim::kItem, false, "STRING_TARGET_RARE_LEVEL",
     nullptr},
    {"the worn item's rare level", 39, 4, 0, 0, 1, 4, Aim::kWorn, true, nullptr, nullptr},
    {"a rare level without an item", 39, 4, 0, 0, 1, 4, Aim::kNone, false,
     "STRING_TARGET_RARE_LEVEL",
     "<Error>[CDlgItem::testCondition_Target_RareLevel]: pTarget is NULL! \r\n"},
    {"a rare level on the user", 39, 3, 0, 0, 1, 0, Aim::kUser, false, nullptr, nullptr},
    {"the item's name", 40, 0, 0, 0, 1, 3, Aim::kItem, true, nullptr, nullptr},
    {"the worn item's name", 40, 0, 0, 0, 1, 4, Aim::kWorn, true, nullptr, nullptr},
    // 41..43 the scripts, 44, 45 titles.
    {"peerage experience 10", 41, 10, 1, 0, 1, 0, Aim::kNone, true, nullptr, nullptr},
    {"peerage experience 11", 41, 11, 1, 0, 1, 0, Aim::kNone, false, nullptr, nullptr},
    {"peerage 2", 42, 2, 1, 0, 1, 0, Aim::kNone, true, nullptr, nullptr},
    {"peerage 3", 42, 3, 1, 0, 1, 0, Aim::kNone, false, nullptr, nullptr},
    {"spouse favour 50", 43, 50, 1, 0, 1, 0, Aim::kNone, true, nullptr, nullptr},
    {"spouse favour 49", 43, 49, 1, 0, 1, 0, Aim::kNone, false, nullptr, nullptr},
    {"an owned title", 44, 3, 1, 0, 1, 0, Aim::kNone, true, nullptr, nullptr},
    {"a title not owned", 44, 5, 1, 0, 1, 0, Aim::kNone, false, "USE_ITEM_NO_TITLE", nullptr},
    {"without title 5", 44, 0x00010005, 1, 0, 1, 0, Aim::kNone, true, nullptr, nullptr},
    {"without title 3", 44, 0x00010003, 1, 0, 1, 0, Aim::kNone, false, "USE_ITEM_NO_TITLE",
     nullptr},
    {"a title of a pet", 44, 3, 1, 0, 2, 0, Aim::kNone, false, nullptr, nullptr},
    {"the user's title as target", 45, 3, 1, 0, 2, 0, Aim::kUser, true, nullptr, nullptr},
    {"the user's missing title", 45, 5, 1, 0, 1, 0, Aim::kUser, false, "USE_ITEM_NO_TITLE",
     nullptr},
    {"a title of another", 45, 3, 1, 0, 1, 1, Aim::kOther, false, nullptr, nullptr},
    {"a title of no target", 45, 3, 1, 0, 1, 0, Aim::kNone, false, nullptr,
     "<Error>[CDlgItem::testCondition_Target_Title]: pTarget is NULL! \r\n"},
};

// Runs the whole table against one fixture. The rows share the same objects and none of them
// alters the setup, so their order does not matter as long as the hints and the log are emptied
// between them.
TEST_F(ItemConditionsTest, EachKindHoldsOrFailsWithItsOneHintAndItsLogLine) {
  CDlgItem& items = *CDlgItem::Instance();
  for (const ConditionCase& c : kCases) {
    // The kind is widened to int because a uint8_t would be streamed as a character and the trace
    // would be unreadable.
    SCOPED_TRACE(testing::Message() << c.label << " (kind " << int{c.kind} << ")");
    // Hints and log lines pile up over calls. Without clearing both, the hint of one refused row
    // would break the exact counts of the rows after it.
    hints.clear();
    log_.clear();
    const CDlgItem::UseTarget target = aimAt(c.aim);
    EXPECT_EQ(items.testCondition(c.kind, c.value, c.show, c.phase, c.userKind, c.targetKind,
                                  target, nullptr),
              c.met);
    if (c.hint != nullptr) {
      // An ASSERT, since the next line reads hints[0], which does not exist if nothing was shown.
      // It leaves the whole test, so the rows after a failing one are not run.
      ASSERT_EQ(hints.size(), 1u);
      EXPECT_TRUE(hinted(c.hint)) << hints[0];
    } else {
      // The message after the check is evaluated only when the check fails, that is when a hint is
      // there, so front() is never called on an empty list.
      EXPECT_TRUE(hints.empty()) << hints.front();
    }
    if (c.log != nullptr) {
      const std::string log = c.log;
      // Splits the expectation at the first '>'. For "<Error>[CDlgItem..." that is index 6, so
      // substr(1, 5) yields "Error" and the text starts at index 7. A row's log string therefore
      // has to begin with its level in angle brackets.
      const size_t end = log.find('>');
      // Exactly one line is wanted: a missing line and one written twice both fail. The temporary
      // string behind c_str() lives until the end of the full expression, long enough for the
      // call.
      EXPECT_EQ(levelLines(log.substr(1, end - 1).c_str(), log.substr(end + 1)), 1);
    }
  }
  // Checked once after the loop, which does not clear the requests, so a request sent by any row
  // would still be counted here.
  EXPECT_EQ(requests().size(), 0u) << "conditions only ask";
}

// Target kind 7 is accepted by the eight target tests without comparing anything, leaving an Info
// line instead. The client passes the condition on unanswered, so the value given plays no part.
TEST_F(ItemConditionsTest, AnotherPlayersPetPassesEveryTargetTestWithAnInfoLine) {
  // Indexed by kind - 18, so the order has to follow the kinds: 18 is Target_LV, 21 is
  // Target_Skill, 25 is Target_AGI.
  const char* const tags[] = {"Target_LV",  "Target_Job", "Target_Race", "Target_Skill",
                              "Target_STR", "Target_VIT", "Target_INT",  "Target_AGI"};
  CDlgItem& items = *CDlgItem::Instance();
  for (uint8_t kind = 18; kind <= 25; ++kind) {
    SCOPED_TRACE(int{kind});
    log_.clear();
    // The aim is the other player, whose level is 20. With target kind 1 the same object already
    // fails at level 21, so passing with the largest possible value shows that target kind 7
    // decides before the value is compared.
    EXPECT_TRUE(items.testCondition(kind, 0xFFFFFFFF, 1, 0, 1, 7, aimAt(Aim::kOther), nullptr));
    EXPECT_EQ(levelLines("Info", std::string("[CDlgItem::testCondition_") + tags[kind - 18] +
                                     "]: pTarget is others pet! test in SA \r\n"),
              1);
    // Comes after the count on purpose. This call is free to write its own Info line, which would
    // turn the expected one into two; the log is emptied again at the start of the next round.
    EXPECT_TRUE(items.testCondition(kind, 0xFFFFFFFF, 1, 2, 1, 7, aimAt(Aim::kOther), nullptr))
        << "the target phase too";
  }
  EXPECT_TRUE(hints.empty());
}

// Compares the phases with each other instead of with fixed answers. A kind on the user's side has
// to give the same answer in phase 1 as in phase 0 and hold in phase 2; a kind on the target's
// side does the reverse. For kind 1 the level is thus weighed in phase 1 and waved through in
// phase 2, for kind 18 the other way round.
TEST_F(ItemConditionsTest, EveryKindOutsideTheUsersSideHoldsInTheUserPhaseAndTheConverse) {
  // These 26 kinds belong to the user's side. Of 1 to 45 that leaves 18 kinds for the target's
  // side, and kind 30, which belongs to both. A new kind has to be listed here if phase 1 is to
  // test it, otherwise it is expected to hold in that phase.
  const std::vector<int> userSide = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                     14, 15, 16, 17, 28, 29, 31, 37, 38, 41, 42, 43, 44};
  CDlgItem& items = *CDlgItem::Instance();
  for (int kind = 1; kind <= 45; ++kind) {
    // Kind 30 answers in either phase, as its rows in the table show: value 6 is refused in phase
    // 1 and in phase 2. Neither of the two patterns below fits it.
    if (kind == 30) continue;
    SCOPED_TRACE(kind);
    // Inside the loop this name hides the fixture's pointer to the player. That does no harm to
    // aimAt, which is a member function and still reads the pointer.
    const bool user = std::find(userSide.begin(), userSide.end(), kind) != userSide.end();
    // Tested kinds answer as in a test of both phases; the others hold.
    const auto k = static_cast<uint8_t>(kind);
    // The answer of phase 0 serves as the reference for the two calls below. All three must
    // therefore be given the same value, show flag, user kind, target kind and aim, with only the
    // phase differing.
    const bool both = items.testCondition(k, 0xFFFFFFFF, 0, 0, 1, 0, aimAt(Aim::kNone), nullptr);
    EXPECT_EQ(items.testCondition(k, 0xFFFFFFFF, 0, 1, 1, 0, aimAt(Aim::kNone), nullptr),
              user ? both : true);
    EXPECT_EQ(items.testCondition(k, 0xFFFFFFFF, 0, 2, 1, 0, aimAt(Aim::kNone), nullptr),
              user ? true : both);
  }
}

// Two separate losses in a fixed order. The battle pet is taken away first, while the user still
// exists, and only then the game with its user, since there is no way back from that within the
// test. Each failing call must name the test it came from in exactly one error line.
TEST_F(ItemConditionsTest, AMissingBattlePetOrUserFailsWithItsTestsLine) {
  CDlgItem& items = *CDlgItem::Instance();
  // petEntry answers only entries 2 and 3, so with index 127 the battle pet comes back as null.
  // Nothing needs restoring, because each test gets a fixture object of its own.
  rows.battle = 127;
  const struct {
    uint8_t kind;
    const char* tag;
  } petTests[] = {{1, "LV"},   {2, "Job"},  {4, "Race"}, {6, "Skill"},
                  {14, "STR"}, {15, "VIT"}, {16, "INT"}, {17, "AGI"}};
  for (const auto& t : petTests) {
    SCOPED_TRACE(int{t.kind});
    log_.clear();
    // User kind 2 sends the test to the battle pet. A value of 0 would be met by any level or
    // attribute, so for those kinds a refusal can only come from the missing pet.
    EXPECT_FALSE(items.testCondition(t.kind, 0, 1, 0, 2, 0, aimAt(Aim::kNone), nullptr));
    EXPECT_EQ(levelLines("Error", std::string("[CDlgItem::testCondition_") + t.tag +
                                      "]: Battle pet not find! \r\n"),
              1);
  }
  game_.reset();  // the user goes with the game
  // The fixture's pointer does not own the player. Left as it was, aimAt(Aim::kUser) would hand
  // out an object that is gone.
  user = nullptr;
  // Kinds 20 and 23 are target tests, yet their lines speak of a null character although the calls
  // aim at the other player, who is still alive. With target kind 0 the character looked at is the
  // user, not the object passed along.
  const struct {
    uint8_t kind, targetKind;
    const char* line;
  } userTests[] = {
      {14, 0, "[CDlgItem::testCondition_STR]: pchar is null! \r\n"},
      {4, 0, "[CDlgItem::testCondition_Race]: pchar is null! \r\n"},
      {23, 0, "[CDlgItem::testCondition_Target_VIT]: pchar is null! \r\n"},
      {20, 0, "[CDlgItem::testCondition_Target_Race]: pchar is null! \r\n"},
      {37, 0, "[CDlgItem::testCondition_Reputation]: p_user is null! \r\n"},
      {38, 0, "[CDlgItem::testCondition_ReputationRank]: p_user is null! \r\n"},
  };
  for (const auto& t : userTests) {
    SCOPED_TRACE(int{t.kind});
    log_.clear();
    hints.clear();
    EXPECT_FALSE(
        items.testCondition(t.kind, 0, 0, 0, 1, t.targetKind, aimAt(Aim::kOther), nullptr));
    EXPECT_EQ(levelLines("Error", t.line), 1);
  }
  // Value 10 is the very state the fixture gave the user, so this condition would hold if the user
  // were still there.
  EXPECT_FALSE(items.testCondition(32, 10, 1, 0, 1, 0, aimAt(Aim::kNone), nullptr)) << "state";
  // The other player has sex 2 and the user had 1, which passes in the table. What fails here is
  // the missing side of the comparison.
  EXPECT_FALSE(items.testCondition(36, 0, 1, 0, 1, 1, aimAt(Aim::kOther), nullptr)) << "sex";
}

// Covers the hints that do not follow the pattern of the table: the peerage kinds let a script
// show theirs, and the pet room depends on a count that the table keeps at one free row.
TEST_F(ItemConditionsTest, TheScriptsAndThePetGridGiveTheirOwnHints) {
  CDlgItem& items = *CDlgItem::Instance();
  EXPECT_FALSE(items.testCondition(41, 11, 1, 0, 1, 0, aimAt(Aim::kNone), nullptr));
  // The stub checkPeerageExp accepts up to 10, so 11 is refused and the script's hint function is
  // called with false and 11. The first argument is what separates the two kinds: false for the
  // experience of kind 41, true for the peerage itself in kind 42.
  EXPECT_EQ(takeCalls(), "peerage hint false 11");
  EXPECT_FALSE(items.testCondition(42, 3, 1, 0, 1, 0, aimAt(Aim::kNone), nullptr));
  EXPECT_EQ(takeCalls(), "peerage hint true 3");
  EXPECT_FALSE(items.testCondition(42, 3, 0, 0, 1, 0, aimAt(Aim::kNone), nullptr));
  // takeCalls() also empties the record, so the earlier hints cannot show up here and an empty
  // answer belongs to this call alone.
  EXPECT_EQ(takeCalls(), "") << "silent: no script hint";
  // Three refusals have gone by at this point without one hint from the client itself; for kinds
  // 41 and 42 the script's hint takes its place.
  EXPECT_TRUE(hints.empty());
  EXPECT_TRUE(items.testCondition(39, 4, 0, 0, 1, 4, aimAt(Aim::kWorn), nullptr));
  // The stub for the rare level records nothing, so the owner line is the whole record. It shows
  // that setUpdateEquipPlayerDBID is called, with 0, when a worn item is tested.
  EXPECT_EQ(takeCalls(), "owner 0") << "the worn records' owner is set first";
  // The fixture's freeRows function reads this member through its captured this pointer, so
  // changing the number is enough and no function has to be installed again.
  freePetRows = 0;
  EXPECT_FALSE(items.testCondition(28, 0, 1, 0, 1, 0, aimAt(Aim::kNone), nullptr));
  ASSERT_EQ(hints.size(), 1u);
  EXPECT_TRUE(hinted("STRING_NEED_PET_NOTFULL"));
}

// The scripts' answers of kinds 37..43 in four forms: good, missing, of
// the wrong type and raising. Only a good script meets them; a raising one
// writes its label's line; 39 and 40 hint in every failing form.
TEST_F(ItemConditionsTest, TheScriptAnswersMeetOnlyWhenTheScriptsAnswer) {
  // One script function to break, with the condition that depends on it. The value and aim are
  // chosen so that the condition holds while the function is whole; otherwise the good form would
  // prove nothing.
  struct ScriptCase {
    const char* label;
    uint8_t kind;
    uint32_t value;
    uint8_t targetKind;
    Aim aim;
    // A Lua path that is pasted into script text on both sides of an assignment, so it must be
    // something that can be read as well as assigned to.
    const char* replace;  // the script that breaks the good answer
    // The label in the error line that a raising script leaves behind, brackets included.
    const char* callLabel;
  };
  const ScriptCase cases[] = {
      {"reputation", 37, hiLo(3, 100), 0, Aim::kNone, "userActor._tReputationManager.getReputation",
       "[CDlgItem::testCondition_Reputation]"},
      {"reputation rank", 38, hiLo(3, 2), 0, Aim::kNone,
       "userActor._tReputationManager.getReputationRank",
       "[CDlgItem::testCondition_ReputationRank]"},
      {"rare level", 39, 3, 3, Aim::kItem, "ItemManager.getItemExtraRareLevel",
       "[CDlgItem::testCondition_Target_RareLevel]"},
      {"worn rare level", 39, 4, 4, Aim::kWorn, "ItemManager.getEquipRareLevel",
       "[CDlgItem::testCondition_Target_RareLevel]"},
      {"extra name", 40, 0, 3, Aim::kItem, "ItemManager.getItemExtra",
       "[CDlgItem::testCondition_Target_RareLevel]"},
      {"first valid name", 40, 0, 4, Aim::kWorn, "ItemManager.ItemExtra.getFirstValidName",
       "[CDlgItem::testCondition_Target_RareLevel]"},
      {"peerage experience", 41, 10, 0, Aim::kNone, "Peerage.checkPeerageExp",
       "[CDlgItem::testCondition_PeerageExp]"},
      {"peerage", 42, 2, 0, Aim::kNone, "Peerage.checkPeerage",
       "[CDlgItem::testCondition_Peerage]"},
      {"spouse favour", 43, 50, 0, Aim::kNone, "Sociality.testConditionSpouseFavor",
       "[CDlgItem::testConditionSpouseFavor]"},
  };
  CDlgItem& items = *CDlgItem::Instance();
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string saved = std::string("saved = ") + c.replace;
    // The function is parked in a global before anything overwrites it. The good form and the
    // restoring line at the end both read it back, so this has to run before the inner loop.
    runScript(saved);
    for (const char* form : {"good", "missing", "wrong type", "raising"}) {
      SCOPED_TRACE(form);
      // Each form becomes the right side of an assignment, as in "Peerage.checkPeerage = nil". For
      // the wrong type the function itself is replaced by the number 5, so it is the call that
      // cannot work. The good form writes back the saved function and changes nothing.
      const std::string breaks = std::string(form) == "missing"      ? " = nil"
                                 : std::string(form) == "wrong type" ? " = 5"
                                 : std::string(form) == "raising"
                                     ? " = function() error('boom') end"
                                     : " = saved";
      runScript(std::string(c.replace) + breaks);
      hints.clear();
      log_.clear();
      const bool good = std::string(form) == "good";
      // The show flag is 0 in every form, so that the hints counted below are only those that
      // ignore it.
      EXPECT_EQ(items.testCondition(c.kind, c.value, 0, 0, 1, c.targetKind, aimAt(c.aim), nullptr),
                good);
      // Kinds 39 and 40 show their hint on failure even when asked to be silent, so each broken
      // form must give one hint for them and none for the other kinds.
      const bool alwaysHints = c.kind == 39 || c.kind == 40;
      EXPECT_EQ(hints.size(), !good && alwaysHints ? 1u : 0u);
      // Only the raising form has its log line checked; the missing and the wrong-typed function
      // are judged by the answer and the hints alone.
      if (std::string(form) == "raising") {
        EXPECT_EQ(levelLines("Error", std::string("[LUA]error occurred when call ") + c.callLabel),
                  1);
      }
    }
    // Puts the function back before the next case, which may need it: the cases of kinds 39 and 40
    // share the ItemManager table, and the teardown script of this fixture does not drop that
    // table. The checks in the loop are EXPECTs, so this line is reached even after a failed one.
    runScript(std::string(c.replace) + " = saved saved = nil");
  }
}

// The names of the faction and the rank serve the hint alone. Their scripts may fail in any way
// without changing the answer of the condition or suppressing the hint.
TEST_F(ItemConditionsTest, TheReputationHintsKeepAnEmptyNameWhenTheNameScriptsFail) {
  CDlgItem& items = *CDlgItem::Instance();
  // Two different failures: FACTION is gone, so looking up its function already fails, while
  // getRankName exists and raises.
  runScript("FACTION = nil REPUTATION = { getRankName = function() error('boom') end }");
  // The faction has a reputation of 100, so 101 is refused and the hint with the faction's name is
  // needed.
  EXPECT_FALSE(items.testCondition(37, hiLo(3, 101), 1, 0, 1, 0, aimAt(Aim::kNone), nullptr));
  EXPECT_TRUE(hinted("STRING_NEED_REPUTATION"));
  // The reputation hint is dropped so that the rank hint below is looked for on its own.
  hints.clear();
  EXPECT_FALSE(items.testCondition(38, hiLo(3, 3), 1, 0, 1, 0, aimAt(Aim::kNone), nullptr));
  EXPECT_TRUE(hinted("STRING_NEED_REPUTATION_RANK"));
  // The log still holds the lines of both calls. The closing bracket in the label keeps apart
  // ReputationRank and the plain Reputation label of kind 37.
  EXPECT_EQ(
      levelLines("Error", "[LUA]error occurred when call [CDlgItem::testCondition_ReputationRank]"),
      1);
  EXPECT_TRUE(items.testCondition(37, hiLo(3, 100), 1, 0, 1, 0, aimAt(Aim::kNone), nullptr))
      << "the test does not need the names";
}

// Kind 8 takes nothing from the condition value, which is 0 throughout. It searches the item's
// functions for the recipe one and uses the two values stored at the same index.
TEST_F(ItemConditionsTest, ARecipeConditionAsksTheRecipeTableWithTheTypesRecipeFunction) {
  CDlgItem& items = *CDlgItem::Instance();
  zephrin::ItemInfoBase scroll;
  // Placed at index 4 rather than 0, so the search must go beyond the first entry, and valueX and
  // valueY must be read at the index found.
  scroll.functionId[4] = 0x33;
  scroll.valueX[4] = 0x10003;  // the profession type, 16 bits
  scroll.valueY[4] = 0x20009;  // the recipe, 16 bits
  EXPECT_FALSE(items.testCondition(8, 0, 1, 0, 1, 0, aimAt(Aim::kNone), &scroll));
  // Proves the cut to 16 bits: 0x10003 arrives as type 3 and 0x20009 as recipe 9. Uncut, the line
  // would name 65539 and 131081.
  EXPECT_EQ(levelLines("Error", "the recipe(ID:9, Type:3) not find!"), 1);
  ASSERT_EQ(hints.size(), 1u);
  // Being the only hint, it also shows that the general STRING_NEED_LEARN_RECIPE is not added when
  // the recipe lookup has already spoken.
  EXPECT_TRUE(hinted("RECIPE_INFO_ERROR")) << "the table's own hint";
  hints.clear();
  zephrin::ItemInfoBase plain;
  // Function 0x32 does not lead to a recipe lookup, so the item counts as having no recipe and
  // gets the same hint as the null item type in the table.
  plain.functionId[0] = 0x32;
  EXPECT_FALSE(items.testCondition(8, 0, 1, 0, 1, 0, aimAt(Aim::kNone), &plain));
  ASSERT_EQ(hints.size(), 1u);
  EXPECT_TRUE(hinted("STRING_NEED_LEARN_RECIPE"));
  hints.clear();
  // User kind 2 refuses before any recipe is looked up, and without a hint although show is 1. The
  // scroll is the item that did lead to a lookup for the player.
  EXPECT_FALSE(items.testCondition(8, 0, 1, 0, 2, 0, aimAt(Aim::kNone), &scroll)) << "a pet";
  EXPECT_TRUE(hints.empty());
}

// A sweep in place of chosen cases. The answers are dropped, as most combinations make no sense
// together; what counts is that each call returns and leaves the inventory and the request list as
// they were.
TEST_F(ItemConditionsTest, NoConditionChangesARecordOrSendsAnything) {
  CDlgItem& items = *CDlgItem::Instance();
  // A copy by value, taken before the sweep. Holding a reference to the records would compare them
  // with themselves.
  const auto before = std::vector<zephrin::Item>(items.records().begin(), items.records().end());
  // 47 kinds, 3 phases, 3 user kinds, 11 target kinds and 5 aims make 23265 calls. Kinds 0 and 46
  // lie just outside the tested ones, and many calls pair a target kind with an object of another
  // sort, such as an NPC where an item is announced. The value reads as the pair 3 and 2, or as
  // the single number 196610.
  for (int kind = 0; kind <= 46; ++kind)
    for (uint8_t phase = 0; phase <= 2; ++phase)
      for (uint8_t userKind = 0; userKind <= 2; ++userKind)
        for (uint8_t targetKind = 0; targetKind <= 10; ++targetKind)
          for (Aim aim : {Aim::kNone, Aim::kUser, Aim::kOtherPet, Aim::kItem, Aim::kNpc})
            items.testCondition(static_cast<uint8_t>(kind), 0x00030002, 1, phase, userKind,
                                targetKind, aimAt(aim), nullptr);
  const auto after = std::vector<zephrin::Item>(items.records().begin(), items.records().end());
  // Compares whole records byte by byte, so a change in any field is caught without listing the
  // fields. This form of std::equal takes its length from the first range and relies on the second
  // being at least as long, which holds while the number of records stays fixed.
  EXPECT_TRUE(
      std::equal(before.begin(), before.end(), after.begin(),
                 [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; }));
  EXPECT_EQ(requests().size(), 0u);
}

// The potions lie in two stacks, 5 in slot 4 and 2 in slot 9, while the swords are spread over the
// inventory and the worn records. This shows which function looks where: the slot search covers
// the inventory alone, the count adds the worn records.
TEST_F(ItemConditionsTest, TheItemSlotAndCountsAskTheInventoryAndTheWornRecords) {
  CDlgItem& items = *CDlgItem::Instance();
  *items.GetInvItem(9) = record(kPotion, 9, 2);
  // With two stacks to choose from, the lower slot is reported.
  EXPECT_EQ(items.findItemSlot(kPotion), kPotionSlot);
  // The answer is slot 6 of the inventory. The worn sword at equipment position 3 is not
  // considered.
  EXPECT_EQ(items.findItemSlot(kSword), kSwordSlot);
  EXPECT_EQ(items.findItemSlot(kHerb), -1) << "none held";
  EXPECT_EQ(items.findItemSlot(0), -1) << "id 0";
  // Both stacks add up, 5 + 2 = 7, so 7 is reached and 8 in the next line is not.
  EXPECT_TRUE(items.hasItemCount(kPotion, 7));
  EXPECT_FALSE(items.hasItemCount(kPotion, 8));
  // The 100 given to record() for a sword is not a number of pieces: the sword in the bag counts
  // as one and the worn one as another, which makes 2.
  EXPECT_TRUE(items.hasItemCount(kSword, 2)) << "one worn";
  *CDlgEquip::existing()->getEquipItem(27) = record(kSword, 27, 1);
  // One sword in the bag and two worn, at positions 3 and 27, give 3. A loop over the worn records
  // that stopped one short would find only 2.
  EXPECT_TRUE(items.hasItemCount(kSword, 3)) << "the last position counts";
  EXPECT_FALSE(items.hasItemCount(kSword, 4));
  EXPECT_TRUE(items.hasItemCount(kHerb, 0)) << "a count of 0 is reached";
  EXPECT_FALSE(items.hasItemCount(0, 1));
  // Removes the worn records altogether, so only the sword in the bag is left to count. The
  // fixture's teardown calls destroy() again, which therefore has to accept a dialog that is
  // already gone. Aim::kWorn must not be used after this, as aimAt dereferences the existing
  // dialog.
  CDlgEquip::destroy();
  EXPECT_TRUE(items.hasItemCount(kSword, 1));
  EXPECT_FALSE(items.hasItemCount(kSword, 2)) << "no equipment dialog: no worn records";
}

}  // namespace
}  // namespace client::dialogs::test
