// The inventory's use conditions: the phase filter, the dispatch of each
// condition kind to its test, the tests' shared reads, and the item
// counts the conditions ask for.
#include "item_conditions.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "client/characters/client_char_user.h"
#include "client/characters/client_pet_data.h"
#include "client/characters/user_dialogs.h"
#include "client/dialogs/character/equip_dialog.h"
#include "inventory_message_steps.h"
#include "orvix/kernel/logger.h"
#include "zephrin/game_records.h"

namespace client::dialogs {
namespace item_conditions {
namespace {

// The highest kind with a test; every kind above it holds.
constexpr uint8_t kLastKind = 45;
// The kind tested whatever the phase.
constexpr uint8_t kTaskScriptKind = 30;
// The equipment's records counted by hasItemCount.
constexpr int32_t kEquipRecords = 28;

// The kinds that ask about the user rather than the target.
bool isUserSide(uint8_t kind) {
  // Kinds 18 to 27, 32 to 36, 39, 40 and 45 fall to the target's side, so the state and gather
  // tests (32, 33) run in the target phase. Kind 30 is on neither side; skippedByPhase settles it
  // first.
  return (kind >= 1 && kind <= 17) || kind == 28 || kind == 29 || kind == 31 ||
         (kind >= 37 && kind <= 38) || (kind >= 41 && kind <= 44);
}

// A skipped kind counts as met in testCondition, so one phase alone does not prove all conditions.
// Kind 18, a target level, is skipped in kPhaseUser and tested in kPhaseTarget; a phase that is
// neither of the two tests every kind.
bool skippedByPhase(uint8_t kind, uint8_t phase) {
  if (kind == kTaskScriptKind) return false;
  if (phase == CDlgItem::kPhaseUser) return !isUserSide(kind);
  if (phase == CDlgItem::kPhaseTarget) return isUserSide(kind);
  return false;
}

using Test = bool (*)(const Question&);

// The test of each kind 0..45; null: never met.
constexpr Test kTests[kLastKind + 1] = {
    nullptr,              // 0 holds, handled before
    testLevel,            // 1
    testJob,              // 2
    testSex,              // 3
    testRace,             // 4
    testItem,             // 5
    testSkill,            // 6
    testProfession,       // 7
    testRecipe,           // 8
    nullptr,              // 9 never met
    testTask,             // 10
    testTask,             // 11
    testTargetItemType,   // 12
    testSubSkill,         // 13
    testAttribute,        // 14
    testAttribute,        // 15
    testAttribute,        // 16
    testAttribute,        // 17
    testTargetLevel,      // 18
    testTargetJob,        // 19
    testTargetRace,       // 20
    testTargetSkill,      // 21
    testTargetAttribute,  // 22
    testTargetAttribute,  // 23
    testTargetAttribute,  // 24
    testTargetAttribute,  // 25
    testMonster,          // 26
    testMonsterInBook,    // 27
    testPetRoom,          // 28
    testUserKind,         // 29
    testTaskScript,       // 30
    testFreeSlots,        // 31
    testState,            // 32
    testGather,           // 33
    testNpcType,          // 34
    testNpcActivity,      // 35
    testOppositeSex,      // 36
    testReputation,       // 37
    testReputationRank,   // 38
    testRareLevel,        // 39
    testExtraName,        // 40
    testPeerage,          // 41
    testPeerage,          // 42
    testSpouseFavour,     // 43
    testTitle,            // 44
    testTargetTitle,      // 45
};

// Rows follow the order of the kinds, since attributeNames picks a row by the distance from the
// first kind; columns follow the fields of AttributeNames.
constexpr AttributeNames kAttributeNames[] = {
    {"testCondition_STR", "testCondition_Target_STR", "_nStr", "_nStr", "STRING_NEED_STR",
     "STRING_NEED_TARGET_STR"},
    {"testCondition_VIT", "testCondition_Target_VIT", "_wVit", "_nVit", "STRING_NEED_VIT",
     "STRING_NEED_TARGET_VIT"},
    {"testCondition_INT", "testCondition_Target_INT", "_nInt", "_nInt", "STRING_NEED_INT",
     "STRING_NEED_TARGET_INT"},
    {"testCondition_AGI", "testCondition_Target_AGI", "_nAgi", "_nAgi", "STRING_NEED_AGI",
     "STRING_NEED_TARGET_AGI"},
};
// The first kinds of the user's and of the target's attributes.
constexpr uint8_t kFirstUserAttribute = 14;
constexpr uint8_t kFirstTargetAttribute = 22;

// Turns a script or pet number into an unsigned one: 12.9 gives 12, while 0.5 and -3 give 0.
uint32_t heldAttribute(double value) {
  if (!(value > 0)) return 0;  // negative, zero or not a number
  const double whole = std::trunc(value);
  // Clamped before the cast, because converting a double outside the range of uint32_t is
  // undefined behaviour.
  if (whole >= static_cast<double>(std::numeric_limits<uint32_t>::max()))
    return std::numeric_limits<uint32_t>::max();
  return static_cast<uint32_t>(whole);
}

}  // namespace

client::characters::CClientCharUser* user() { return inventory_steps::user(); }

// The record is reached through the equipment dialog, so it is null until that dialog exists;
// callers must check it.
const zephrin::PlayerData* userRecord() {
  CDlgEquip* equip = CDlgEquip::existing();
  return equip != nullptr ? equip->getUserProperty() : nullptr;
}

// The index is checked at both ends, so a negative one or one past the pet entries gives null
// instead of a read out of bounds.
client::characters::ClientPetData* battlePet() {
  client::characters::UserDialogs& dialogs = client::characters::userDialogs();
  const int32_t index = dialogs.battlePetIndex();
  if (index < 0 || index >= client::characters::kPetEntries) return nullptr;
  return dialogs.petEntry(index);
}

uint32_t userAttribute(client::characters::CClientCharUser& player, const char* name) {
  return heldAttribute(player.getNumberAttributeByName("EXTRA", name));
}

// The 0.0 is the default handed to the pet's lookup.
uint32_t petAttribute(const client::characters::ClientPetData& pet, const char* name) {
  return heldAttribute(pet.getAttribute("EXTRA", name, 0.0));
}

void logMissing(const char* tag, const char* what) {
  orvix::kernel::LogError("[CDlgItem::%s]: %s \r\n", tag, what);
}

void hintIf(const Question& q, const char* key) {
  if (q.show) inventory_steps::hint(key);
}

// Lets a test end in one return: the hint is considered only on failure, and the result passes
// through unchanged.
bool met(const Question& q, bool holds, const char* key) {
  if (!holds) hintIf(q, key);
  return holds;
}

const zephrin::PlayerData* userRecordOf(const char* tag) {
  const zephrin::PlayerData* record = userRecord();
  if (record == nullptr) logMissing(tag, "user record is null!");
  return record;
}

client::characters::CClientCharUser* userOf(const char* tag) {
  client::characters::CClientCharUser* player = user();
  if (player == nullptr) logMissing(tag, "pchar is null!");
  return player;
}

// Kind 15 is 1 past 14 and gives the vitality row; kind 24 is 2 past 22 and gives the intelligence
// row. A kind outside both ranges falls back to the strength row, so the reference is valid for
// any kind.
const AttributeNames& attributeNames(uint8_t kind) {
  const int32_t first = kind >= kFirstTargetAttribute ? kFirstTargetAttribute : kFirstUserAttribute;
  const int32_t at = kind - first;
  return kAttributeNames[at >= 0 && at < 4 ? at : 0];
}

// The player wins when both subjects are set. On false, value is left untouched, so the caller
// must not rely on it.
bool readAttribute(const Subject& subject, const char* playerName, const char* petName,
                   uint32_t& value) {
  if (subject.player != nullptr) {
    value = userAttribute(*subject.player, playerName);
    return true;
  }
  if (subject.pet == nullptr) return false;
  value = petAttribute(*subject.pet, petName);
  return true;
}

}  // namespace item_conditions

// Filters by phase, then by kind, and only then asks the test from the table. True therefore means
// either that the condition holds or that it was not asked.
bool CDlgItem::testCondition(uint8_t kind, uint32_t value, uint8_t show, uint8_t phase,
                             uint8_t userKind, uint8_t targetKind, const UseTarget& target,
                             const zephrin::ItemInfoBase* type) {
  if (item_conditions::skippedByPhase(kind, phase)) return true;
  // Must come before the table is indexed: kTests ends at kLastKind, and a larger kind would read
  // past it.
  if (kind == 0 || kind > item_conditions::kLastKind) return true;
  const item_conditions::Test test = item_conditions::kTests[kind];
  // Reached by kind 9, which fails without a hint unless the target phase has already skipped it.
  if (test == nullptr) return false;
  // The question refers to this dialog and to the caller's target, so a test must not keep it
  // after returning. Only a show of exactly 1 asks for hints.
  const item_conditions::Question question{*this,    kind,       value,  show == 1, phase,
                                           userKind, targetKind, target, type};
  return test(question);
}

// Gives the lowest slot holding the item, or -1. The count is asked first to spare the scan when
// none is held, and id 0 is refused because it marks an empty record.
int32_t CDlgItem::findItemSlot(uint32_t itemId) const {
  if (itemId == 0 || getItemCount(itemId) <= 0) return -1;
  for (int32_t slot = 0; isValidInvSlot(slot); ++slot)
    if (items_[slot].nID == itemId) return slot;
  return -1;
}

// The inventory is counted first and worn items are added only if it falls short. With 1 in the
// inventory, 2 worn and a count of 3, held goes from 1 to 2 to 3 and the second worn match returns
// true.
bool CDlgItem::hasItemCount(uint32_t itemId, int32_t count) const {
  int64_t held = getItemCount(itemId);
  if (held >= count) return true;
  CDlgEquip* equip = CDlgEquip::existing();
  // Id 0 would match empty equipment records, so it is refused before the loop.
  if (equip == nullptr || itemId == 0) return false;
  for (int32_t position = 0; position < item_conditions::kEquipRecords; ++position) {
    const zephrin::Item* worn = equip->getEquipItem(position);
    if (worn == nullptr || worn->nID != itemId) continue;
    // Each worn record adds one, whatever else the record says, and the loop stops as soon as the
    // count is reached.
    if (++held >= count) return true;
  }
  return false;
}

}  // namespace client::dialogs
