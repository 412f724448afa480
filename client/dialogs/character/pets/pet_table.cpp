// The pet table's records, list order, indexes, locks and queries.
#include "client/dialogs/character/pet_table.h"

#include <algorithm>
#include <cstring>

#include "client/data/mob_db.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {
namespace {

using orvix::kernel::LogError;

// Keeps the pet records in fixed slots and, apart from them, a display order that maps list
// positions to record indexes. Positions are split into three groups, each with its own span and
// packed towards its start. A visible row resolves through scroll_ and order_ to a record;
// selection, locks and the battle and shown marks hold record indexes, so reordering the list does
// not disturb them. Records and order change in separate steps: appendToOrder expects the record
// to be stored already, cutFromOrder expects it to be cleared already, as both count the records
// present.
constexpr int32_t kSingleEntry = 40;

// The list positions of a group: [first, end).
struct GroupSpan {
  int32_t first;
  int32_t end;
};
GroupSpan spanOf(int32_t group) {
  if (group == 1) return {0, kPetGroupSize};
  if (group == 2) return {kFirstLansquenet, kLastLansquenet + 1};
  // Any other group number lands here, so callers must rule out group 0 first.
  return {kSingleEntry, kPetRecords};
}

}  // namespace

// Group 0 means no valid index. Index 39 is in group 2, 40 alone forms group 3, and 41 gives 0.
int32_t PetGroup(int32_t index) {
  if (index < 0 || index > kSingleEntry) return 0;
  if (index < kFirstLansquenet) return 1;
  return index < kSingleEntry ? 2 : 3;
}

int32_t PetCapacity(int32_t vipValue) {
  // Added in 64 bits so that a huge vipValue cannot overflow before the clamp. A negative value
  // still gives the base capacity, a large one stops at kPetGroupSize.
  const int64_t room = int64_t{kPetBaseCapacity} + vipValue;
  return static_cast<int32_t>(std::clamp<int64_t>(room, kPetBaseCapacity, kPetGroupSize));
}

PetTable::PetTable() { reset(); }

void PetTable::reset() {
  for (int32_t index = 0; index < kPetRecords; ++index) clearRecord(index);
  working_.init();
  skills_.fill(hud::ActionBarInfo{});
  order_.fill(static_cast<int8_t>(kPetNone));
  stallLocks_.fill(false);
  mailLocks_.fill(false);
  selected_ = battle_ = shown_ = battleLansquenet_ = shownLansquenet_ = kPetNone;
  pendingRelease_ = kPetNone;
  scroll_ = 0;
  busy_ = false;
}

// A slot whose mob id is 0 counts as empty and gives null, as does an index out of range. Use slot
// to reach an empty record, for instance to fill it.
ClientPetData* PetTable::pet(int32_t index) {
  ClientPetData* record = slot(index);
  return record != nullptr && record->petData._nMobID != 0 ? record : nullptr;
}
const ClientPetData* PetTable::pet(int32_t index) const {
  // Shares the lookup of the other overload, which writes nothing itself.
  return const_cast<PetTable*>(this)->pet(index);
}
ClientPetData* PetTable::slot(int32_t index) {
  return IsPetIndex(index) ? &pets_[static_cast<size_t>(index)] : nullptr;
}
// Empties the record alone. Its list position and locks stay until they are changed separately.
void PetTable::clearRecord(int32_t index) {
  if (IsPetIndex(index)) pets_[static_cast<size_t>(index)].init();
}

int32_t PetTable::atPosition(int32_t position) const {
  return IsPetIndex(position) ? order_[static_cast<size_t>(position)] : kPetNone;
}
// An index that is not valid is stored as kPetNone; an invalid position is ignored.
void PetTable::setAtPosition(int32_t position, int32_t index) {
  if (IsPetIndex(position))
    order_[static_cast<size_t>(position)] =
        static_cast<int8_t>(IsPetIndex(index) ? index : kPetNone);
}

// Lists the first group by ascending record index, dropping any earlier arrangement. Positions of
// the other groups are not touched.
void PetTable::rebuildPetOrder() {
  int32_t position = 0;
  for (int32_t index = 0; index < kPetGroupSize; ++index)
    if (pet(index) != nullptr) setAtPosition(position++, index);
  while (position < kPetGroupSize) setAtPosition(position++, kPetNone);
}

int32_t PetTable::positionOf(int32_t index) const {
  // Without this test, asking for kPetNone would find the first unused position.
  if (!IsPetIndex(index)) return kPetNone;
  for (int32_t position = 0; position < kPetRecords; ++position)
    if (atPosition(position) == index) return position;
  return kPetNone;
}

// The count already includes the new record, so count - 1 is the position after those listed
// before: with two pets listed and a third stored, petCount() is 3 and the new one goes to
// position 2. Returns that position, or -1 for an invalid index.
int32_t PetTable::appendToOrder(int32_t index) {
  int32_t count = 0;
  switch (PetGroup(index)) {
    case 1: count = petCount(); break;
    case 2: count = lansquenetCount() + kFirstLansquenet; break;
    case 3: count = kPetRecords; break;
    default: return -1;
  }
  if (count <= 0) return -1;
  setAtPosition(count - 1, index);
  return count - 1;
}

PetListCut PetTable::cutFromOrder(int32_t index) {
  PetListCut cut;
  const int32_t group = PetGroup(index);
  // A default cut, with a negative position, tells the caller that nothing was removed.
  if (group == 0) return cut;
  const GroupSpan span = spanOf(group);
  // The group's listed range after the removal, with one more position
  // for the entry just emptied.
  const int32_t end = group == 1   ? petCount()
                      : group == 2 ? lansquenetCount() + kFirstLansquenet
                                   : kSingleEntry;
  for (int32_t position = span.first; position <= end && position < span.end; ++position) {
    if (atPosition(position) != index) continue;
    cut.position = position;
    break;
  }
  if (cut.position < 0) return cut;
  // Closes the gap by moving the later entries up one position, within the group's span, so other
  // groups keep their places.
  for (int32_t position = cut.position; position + 1 < span.end; ++position)
    setAtPosition(position, atPosition(position + 1));
  setAtPosition(span.end - 1, kPetNone);
  // Proposes the position to select next. With three pets listed, cutting position 1 leaves end at
  // 2 and selects 1, where the next pet has moved; cutting the last, position 2, selects 1, the
  // pet before it.
  cut.select = cut.position >= end ? std::max(cut.position - 1, 0) : cut.position;
  return cut;
}

// Packs each group in place and keeps the order of what remains: A, empty, B becomes A, B, none.
// Entries listed in the wrong group's span are dropped too.
void PetTable::dropEmptyFromOrder() {
  for (const int32_t group : {1, 2, 3}) {
    const GroupSpan span = spanOf(group);
    int32_t kept = span.first;
    for (int32_t position = span.first; position < span.end; ++position) {
      const int32_t index = atPosition(position);
      // kept does not pass position, so a write cannot overwrite an entry still to be read.
      if (PetGroup(index) == group && pet(index) != nullptr) setAtPosition(kept++, index);
    }
    while (kept < span.end) setAtPosition(kept++, kPetNone);
  }
}

int32_t PetTable::atRow(int32_t row) const {
  if (row < 0 || row >= kPetListRows) return kPetNone;
  // The sum may run past the last position near the end of the list; atPosition then answers
  // kPetNone.
  return atPosition(scroll_ + row);
}

// Scrolls to the page that holds the position. Pages of the later groups are counted from
// kFirstLansquenet, so such a page cannot begin among the first group's pets. With pages of 6 and
// a start at 20, position 27 would give 26.
int32_t PetTable::scrollTo(int32_t position) {
  if (!IsPetIndex(position)) return scroll_;
  scroll_ = position < kFirstLansquenet
                ? position / kPetListRows * kPetListRows
                : kFirstLansquenet + (position - kFirstLansquenet) / kPetListRows * kPetListRows;
  return scroll_;
}

// Rounds down to a page counted from position 0, unlike scrollTo. An invalid offset leaves the
// scroll as it was.
int32_t PetTable::setScrollOffset(int32_t offset) {
  if (IsPetIndex(offset)) scroll_ = offset / kPetListRows * kPetListRows;
  return scroll_;
}

void PetTable::setShownIndex(int32_t index, bool lansquenet) {
  (lansquenet ? shownLansquenet_ : shown_) = index;
  // The battle mark follows both kinds, so showing one of either kind replaces the previous battle
  // index.
  battle_ = index;
}

bool PetTable::stallLocked(int32_t index) const {
  return IsPetIndex(index) && stallLocks_[static_cast<size_t>(index)];
}
bool PetTable::mailLocked(int32_t index) const {
  return IsPetIndex(index) && mailLocks_[static_cast<size_t>(index)];
}
bool PetTable::setStallLock(int32_t index, bool locked) {
  if (!IsPetIndex(index)) return false;
  stallLocks_[static_cast<size_t>(index)] = locked;
  return true;
}
bool PetTable::setMailLock(int32_t index, bool locked) {
  if (!IsPetIndex(index)) return false;
  mailLocks_[static_cast<size_t>(index)] = locked;
  return true;
}
// Locks are kept by record index, so the row is resolved through the order first.
bool PetTable::rowStallLocked(int32_t row) const {
  const int32_t index = atRow(row);
  return pet(index) != nullptr && stallLocked(index);
}

int32_t PetTable::petCount() const {
  int32_t count = 0;
  for (int32_t index = 0; index < kPetGroupSize; ++index) count += pet(index) != nullptr;
  return count;
}
int32_t PetTable::lansquenetCount() const {
  int32_t count = 0;
  for (int32_t index = kFirstLansquenet; index <= kLastLansquenet; ++index)
    count += pet(index) != nullptr;
  return count;
}
int32_t PetTable::countOfMob(int32_t mobId) const {
  int32_t count = 0;
  for (int32_t index = 0; index < kPetGroupSize; ++index) {
    const ClientPetData* record = pet(index);
    count += record != nullptr && record->petData._nMobID == mobId;
  }
  return count;
}
// Finds the lowest index of that mob that is neither in battle nor shown, or -1 when no such pet
// exists.
int32_t PetTable::spareOfMob(int32_t mobId) const {
  for (int32_t index = 0; index < kPetGroupSize; ++index) {
    const ClientPetData* record = pet(index);
    if (record != nullptr && record->petData._nMobID == mobId && index != battle_ &&
        index != shown_)
      return index;
  }
  return -1;
}
// Despite the name, this searches record indexes, not list rows. A capacity above kPetRecords is
// cut to it.
int32_t PetTable::firstFreeRow(int32_t capacity) const {
  for (int32_t index = 0; index < std::min(capacity, kPetRecords); ++index)
    if (pet(index) == nullptr) return index;
  return kPetNone;
}
int32_t PetTable::emptyRowCount(int32_t capacity) const {
  int32_t count = 0;
  for (int32_t index = 0; index < std::min(capacity, kPetRecords); ++index)
    count += pet(index) == nullptr;
  return count;
}
bool PetTable::hasBattlePet() const {
  return battle_ >= 0 && battle_ < kPetGroupSize && pet(battle_) != nullptr;
}
bool PetTable::battlePetFaithOk(int32_t low, int32_t high) const {
  if (!hasBattlePet()) return false;
  const int32_t faith = pet(battle_)->petData._wFaith;
  // Both bounds are inclusive. The log line below is written only when a battle pet exists but its
  // faith is out of range.
  if (low <= faith && faith <= high) return true;
  LogError("[ CDlgPet::isBattlePetFaithOk] hasBattlePet() is true ,but return false");
  return false;
}
bool PetTable::shownPetFaithOk(int32_t low, int32_t high) const {
  const ClientPetData* record = pet(shown_);
  return record != nullptr && low <= record->petData._wFaith && record->petData._wFaith <= high;
}
bool PetTable::isBattleRow(int32_t row) const {
  const int32_t index = atRow(row);
  // An empty row and an unset battle mark are both kPetNone and would compare equal without the
  // first test. isShownRow guards the same way.
  return index != kPetNone && index == battle_;
}
bool PetTable::isVipRow(int32_t row) const {
  const ClientPetData* record = pet(atRow(row));
  return record != nullptr && cvdata::IsVipPetType(record->petData._nMobID);
}
int32_t PetTable::carryLevel(int32_t index) const {
  const ClientPetData* record = pet(index);
  // Without a record the level is 0, so needsHigherLevel is false for any player level from 0 up.
  return record != nullptr ? cvdata::PetCarryLevel(record->petData._nMobID) : 0;
}
bool PetTable::needsHigherLevel(int32_t index, int32_t playerLevel) const {
  return carryLevel(index) > playerLevel;
}
bool PetTable::isShownRow(int32_t row) const {
  const int32_t index = atRow(row);
  return index != kPetNone && index == shown_;
}
int32_t PetTable::petFaith(int32_t index) const {
  const ClientPetData* record = pet(index);
  if (record == nullptr) {
    LogError(
        "[CDlgPet::getPetFaith]: !checkPetIndex(iPetIndexInternal) || "
        "_Pet[iPetIndexInternal].empty()\r\n");
    return 0;
  }
  return record->petData._wFaith;
}
std::string PetTable::petName(int32_t index) const {
  const ClientPetData* record = pet(index);
  if (record == nullptr) return {};
  // The pet's own name comes first; an empty one falls back to the mob's name, read up to
  // kPetNameBytes.
  std::string name = PetRecordName(record->petData);
  if (!name.empty()) return name;
  const auto& mob =
      cvdata::CMobDB::instance().getMobInfo(static_cast<uint32_t>(record->petData._nMobID));
  return std::string(mob.name, strnlen(mob.name, kPetNameBytes));
}
int32_t PetTable::selectedSkillId(int32_t slot) const {
  const ClientPetData* record = pet(selected_);
  // Only opened slots answer, ten at most. An open slot that holds no skill gives the stored id,
  // whereas -1 means no pet or no such slot.
  if (record == nullptr || slot < 0 ||
      slot >= std::min<int32_t>(record->petData.openSkillSlots, 10))
    return -1;
  return record->petData.learnedSkillId[slot];
}
int32_t PetTable::selectedSkillLevel(int32_t slot) const {
  const ClientPetData* record = pet(selected_);
  if (record == nullptr || slot < 0 ||
      slot >= std::min<int32_t>(record->petData.openSkillSlots, 10))
    return -1;
  return record->petData.learnedSkillLevel[slot];
}
// One pet of the first group below its HP or MP maximum is enough.
bool PetTable::hpOrMpNotFull() const {
  for (int32_t index = 0; index < kPetGroupSize; ++index) {
    const ClientPetData* record = pet(index);
    if (record == nullptr) continue;
    if (record->petData._nHP < record->getAttribute("EXTRA", "_nHPMax", 0.0) ||
        record->petData._nMP < record->getAttribute("EXTRA", "_nMPMax", 0.0))
      return true;
  }
  return false;
}
int32_t PetTable::battleFaithStyle() const {
  // Without a battle pet the answer is 2, the style PetFaithStyle gives for a faith from 850 to
  // 949.
  if (battle_ < 0 || battle_ >= kPetGroupSize || pet(battle_) == nullptr) return 2;
  return PetFaithStyle(pet(battle_)->petData._wFaith);
}

bool IsPetSkillLearned(const ClientPetData* pet, int32_t skillId, int32_t level) {
  if (pet == nullptr) {
    LogError("[CDlgPet::IsSkillLearned]: Pet is NULL! \r\n");
    return false;
  }
  // A higher learned level satisfies a lower request: a skill learned at 3 passes for levels 1 to
  // 3 and fails for 4.
  for (int32_t slot = 0; slot < kPetSkillSlots; ++slot)
    if (pet->petData.learnedSkillId[slot] == skillId &&
        pet->petData.learnedSkillLevel[slot] >= level)
      return true;
  return false;
}

// Removes one skill and closes the gap, since CDlgPetSkill::setPet stops reading at the first zero
// id. Ids 5, 7, 9, 0 without slot 1 become 5, 9, 0, 0.
void ForgetPetSkill(zephrin::PetData& record, int32_t slot) {
  if (slot < 0 || slot >= kPetSkillSlots) return;
  for (int32_t i = slot; i < kPetSkillSlots - 1; ++i) {
    record.learnedSkillId[i] = record.learnedSkillId[i + 1];
    record.learnedSkillLevel[i] = record.learnedSkillLevel[i + 1];
    // A zero id just copied marks the end of the list; what follows needs no move.
    if (record.learnedSkillId[i] == 0) break;
  }
  record.learnedSkillId[kPetSkillSlots - 1] = 0;
  record.learnedSkillLevel[kPetSkillSlots - 1] = 0;
}

std::string PetRecordName(const zephrin::PetData& record) {
  return std::string(record.name, strnlen(record.name, sizeof record.name));
}

}  // namespace client::dialogs
