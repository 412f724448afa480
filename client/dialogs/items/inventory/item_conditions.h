#pragma once
// The tests of the item use conditions, one per family of condition kinds.
// Each takes the question as it was asked, returns whether the condition
// holds and shows its own hint when it fails and the question asks for
// hints (some show theirs always). A missing user, battle pet or target
// writes the test's log line and fails. They only read: nothing is sent
// and no record changes. Main thread only.
#include <cstdint>

#include "client/dialogs/items/dlg_item.h"

namespace client::characters {
class CClientCharUser;
}
namespace zephrin {
struct PlayerData;
}

namespace client::dialogs::item_conditions {

// One condition test: the kind's value, whether to hint, who uses the
// item, what it aims at, and the item type whose conditions are tested.
struct Question {
  const CDlgItem& items;
  uint8_t kind = 0;
  uint32_t value = 0;
  bool show = false;
  uint8_t phase = 0;
  uint8_t userKind = 0;
  uint8_t targetKind = 0;
  const CDlgItem::UseTarget& target;
  const zephrin::ItemInfoBase* type = nullptr;

  uint32_t high() const { return value >> 16; }
  uint32_t low() const { return value & 0xFFFF; }
};

// ---- the user's side ----
bool testLevel(const Question& q);           // 1
bool testJob(const Question& q);             // 2
bool testSex(const Question& q);             // 3
bool testRace(const Question& q);            // 4
bool testItem(const Question& q);            // 5
bool testSkill(const Question& q);           // 6
bool testProfession(const Question& q);      // 7
bool testRecipe(const Question& q);          // 8
bool testTask(const Question& q);            // 10, 11
bool testTargetItemType(const Question& q);  // 12
bool testSubSkill(const Question& q);        // 13
bool testAttribute(const Question& q);       // 14..17
bool testPetRoom(const Question& q);         // 28
bool testUserKind(const Question& q);        // 29
bool testTaskScript(const Question& q);      // 30
bool testFreeSlots(const Question& q);       // 31
bool testState(const Question& q);           // 32
bool testGather(const Question& q);          // 33
bool testTitle(const Question& q);           // 44

// ---- the target's side ----
bool testTargetLevel(const Question& q);      // 18
bool testTargetJob(const Question& q);        // 19
bool testTargetRace(const Question& q);       // 20
bool testTargetSkill(const Question& q);      // 21
bool testTargetAttribute(const Question& q);  // 22..25
bool testMonster(const Question& q);          // 26
bool testMonsterInBook(const Question& q);    // 27
bool testNpcType(const Question& q);          // 34
bool testNpcActivity(const Question& q);      // 35
bool testOppositeSex(const Question& q);      // 36
bool testTargetTitle(const Question& q);      // 45

// ---- the scripts' answers ----
bool testReputation(const Question& q);      // 37
bool testReputationRank(const Question& q);  // 38
bool testRareLevel(const Question& q);       // 39
bool testExtraName(const Question& q);       // 40
bool testPeerage(const Question& q);         // 41, 42
bool testSpouseFavour(const Question& q);    // 43

// ---- what the tests share ----
// The local player, the user record of the equipment dialog and the
// battle pet; null when there is none.
client::characters::CClientCharUser* user();
const zephrin::PlayerData* userRecord();
client::characters::ClientPetData* battlePet();
// A numeric attribute of the "EXTRA" group, truncated toward zero and
// held to 0 .. UINT32_MAX (a value that is no number reads 0).
uint32_t userAttribute(client::characters::CClientCharUser& user, const char* name);
uint32_t petAttribute(const client::characters::ClientPetData& pet, const char* name);
// "[CDlgItem::<tag>]: <what> \r\n" at Error level.
void logMissing(const char* tag, const char* what);
// The hint when the question asks for hints.
void hintIf(const Question& q, const char* key);
// holds, hinting the key (when asked) when it does not.
bool met(const Question& q, bool holds, const char* key);
// The user record, or the tag's "user record is null!" line.
const zephrin::PlayerData* userRecordOf(const char* tag);
// The local player, or the tag's "pchar is null!" line.
client::characters::CClientCharUser* userOf(const char* tag);

// Whose attributes a test reads: the player's or a pet's (neither when
// the one asked for is missing).
struct Subject {
  client::characters::CClientCharUser* player = nullptr;
  const client::characters::ClientPetData* pet = nullptr;
};
// The names of strength, vitality, intelligence and agility (kinds 14..17
// on the user, 22..25 on the target): the tests' tags, the attribute of
// the player as user (its vitality is "_wVit"), the attribute of a pet and
// of the player as target, and the hints.
struct AttributeNames {
  const char* userTag;
  const char* targetTag;
  const char* userName;
  const char* name;
  const char* userHint;
  const char* targetHint;
};
const AttributeNames& attributeNames(uint8_t kind);

// The player's attribute of the first name or the pet's of the second;
// false for no subject.
bool readAttribute(const Subject& subject, const char* playerName, const char* petName,
                   uint32_t& value);

}  // namespace client::dialogs::item_conditions
