#pragma once
// The pet dialog's table: the 41 pet and lansquenet records by internal
// index (0..19 pets, 20..39 lansquenets, 40 one entry of its own), the
// list order of 41 positions, the selected, battle and shown indexes
// (127 = none), the list's scroll offset in blocks of six rows, the
// pending release, the busy flag, the stall and mail locks, the working
// copy of the selected pet and its ten skill entries. The queries that
// other dialogs ask of the pets, and the values derived from a record.
// An index outside 0..40 or an empty record gives each query's "none".
// Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "client/characters/client_pet_data.h"
#include "client/hud/actionbar/action_bar_info.h"
#include "zephrin/game_records.h"

namespace client::dialogs {

using characters::ClientPetData;

inline constexpr int32_t kPetNone = characters::kPetIndexNone;
inline constexpr int32_t kPetRecords = 41;
inline constexpr int32_t kPetGroupSize = 20;
inline constexpr int32_t kFirstLansquenet = 20;
inline constexpr int32_t kLastLansquenet = 39;
inline constexpr int32_t kPetSkillSlots = 10;
inline constexpr int32_t kPetListRows = 6;
inline constexpr int32_t kPetNameBytes = 30;
// The rows a player may use: 5 and the VIP buff's value, within 5..20.
inline constexpr int32_t kPetBaseCapacity = 5;

// The groups of the internal indexes: 1 pets, 2 lansquenets, 3 index 40;
// 0 for any other index.
int32_t PetGroup(int32_t index);
inline bool IsPetIndex(int32_t index) { return index >= 0 && index < kPetRecords; }
// 5 plus the VIP value, kept within 5..20.
int32_t PetCapacity(int32_t vipValue);

// Where a removal cut the index out of the list order: the position it
// stood at (-1 when it was not listed) and the position to select next
// (-1 for none).
struct PetListCut {
  int32_t position = -1;
  int32_t select = -1;
};

class PetTable {
 public:
  PetTable();

  // Every record, the working copy and the skill entries empty; every list
  // position and index 127, scroll 0, no pending release, busy off, no
  // locks.
  void reset();

  // ---- records ----
  // The record when the index is 0..40 and occupied; null otherwise.
  ClientPetData* pet(int32_t index);
  const ClientPetData* pet(int32_t index) const;
  // The record of an index 0..40 whether occupied or not; null outside.
  ClientPetData* slot(int32_t index);
  // Empties the record of an index 0..40, its script side made new.
  void clearRecord(int32_t index);
  ClientPetData& workingCopy() { return working_; }
  std::array<hud::ActionBarInfo, kPetSkillSlots>& skillEntries() { return skills_; }

  // ---- list order ----
  // The index at a list position; 127 for an empty or unknown position.
  int32_t atPosition(int32_t position) const;
  void setAtPosition(int32_t position, int32_t index);
  // The pet part (positions 0..19) from the records: the occupied pets in
  // index order, then 127.
  void rebuildPetOrder();
  // The position that lists the index (all 41 searched); 127 when none.
  int32_t positionOf(int32_t index) const;
  // Appends a freshly stored index after its group's occupied entries:
  // position n - 1 for n pets, 20 + n - 1 for n lansquenets, 40 for the
  // single entry. Gives the position written, -1 when none.
  int32_t appendToOrder(int32_t index);
  // Cuts an (already emptied) index out of its group's positions; those
  // behind it move up and the group's last position becomes 127.
  PetListCut cutFromOrder(int32_t index);
  // Each group's positions keep only occupied indexes of their group, in
  // their order, then 127 (a list stored over records or a record listed
  // twice leaves no empty entry listed).
  void dropEmptyFromOrder();
  // The index at list position scroll + row; 127 when none.
  int32_t atRow(int32_t row) const;

  // ---- indexes ----
  int32_t selected() const { return selected_; }
  int32_t battle() const { return battle_; }
  int32_t shown() const { return shown_; }
  int32_t battleLansquenet() const { return battleLansquenet_; }
  int32_t shownLansquenet() const { return shownLansquenet_; }
  int32_t scroll() const { return scroll_; }
  int32_t pendingRelease() const { return pendingRelease_; }
  void setSelected(int32_t index) { selected_ = index; }
  void setBattle(int32_t index) { battle_ = index; }
  void setShown(int32_t index) { shown_ = index; }
  void setBattleLansquenet(int32_t index) { battleLansquenet_ = index; }
  void setShownLansquenet(int32_t index) { shownLansquenet_ = index; }
  void setPendingRelease(int32_t index) { pendingRelease_ = index; }
  // The scroll offset of the block of six rows that holds the position:
  // a multiple of 6, or 20 plus one for the lansquenets and the 41st.
  // Gives the offset taken.
  int32_t scrollTo(int32_t position);
  // The scroll offset of a requested offset 0..40 rounded down to a
  // multiple of 6 (any other offset leaves it). Gives the offset taken.
  int32_t setScrollOffset(int32_t offset);
  // The shown index of the flag's kind takes the index, and the battle
  // index follows it.
  void setShownIndex(int32_t index, bool lansquenet);

  bool busy() const { return busy_; }
  void setBusy(bool busy) { busy_ = busy; }

  // ---- locks ----
  bool stallLocked(int32_t index) const;
  bool mailLocked(int32_t index) const;
  // False (nothing set) for an index outside 0..40.
  bool setStallLock(int32_t index, bool locked);
  bool setMailLock(int32_t index, bool locked);
  void clearStallLocks() { stallLocks_.fill(false); }
  void clearMailLocks() { mailLocks_.fill(false); }
  // The stall lock of the entry at a row; false for an empty row.
  bool rowStallLocked(int32_t row) const;

  // ---- queries ----
  int32_t petCount() const;
  int32_t lansquenetCount() const;
  // Occupied pets 0..19 of the monster type.
  int32_t countOfMob(int32_t mobId) const;
  // The first pet 0..19 of the monster type that is neither the battle nor
  // the shown pet; -1 when none.
  int32_t spareOfMob(int32_t mobId) const;
  // The first empty index below the capacity; 127 when none.
  int32_t firstFreeRow(int32_t capacity) const;
  int32_t emptyRowCount(int32_t capacity) const;
  bool hasBattlePet() const;
  // A battle pet whose faith lies within low..high; one line when there is
  // a battle pet out of range.
  bool battlePetFaithOk(int32_t low, int32_t high) const;
  bool shownPetFaithOk(int32_t low, int32_t high) const;
  // The shown pet; null for 127 or an empty record.
  ClientPetData* shownPet() { return pet(shown_); }
  bool isBattleRow(int32_t row) const;
  bool isShownRow(int32_t row) const;
  // Whether the monster type of the entry at the row carries the VIP mark;
  // false for an empty row.
  bool isVipRow(int32_t row) const;
  // The player level that the monster type of the pet needs; 0 for a bad or
  // empty index.
  int32_t carryLevel(int32_t index) const;
  // Whether that level is above the player's (the pet cannot fight then);
  // false for a bad or empty index.
  bool needsHigherLevel(int32_t index, int32_t playerLevel) const;
  // The faith; 0 with its line for a bad or empty index.
  int32_t petFaith(int32_t index) const;
  // The given name, or the monster type's (at most 30 bytes); empty for a
  // bad or empty index.
  std::string petName(int32_t index) const;
  // The selected pet's skill id or level of a slot below its open slots;
  // -1 otherwise.
  int32_t selectedSkillId(int32_t slot) const;
  int32_t selectedSkillLevel(int32_t slot) const;
  // A pet 0..19 below its script maximum of HP or MP.
  bool hpOrMpNotFull() const;
  // The portrait's faith style of the battle pet; 2 without one in 0..19.
  int32_t battleFaithStyle() const;

 private:
  std::array<ClientPetData, kPetRecords> pets_{};
  ClientPetData working_{};
  std::array<hud::ActionBarInfo, kPetSkillSlots> skills_{};
  std::array<int8_t, kPetRecords> order_{};
  std::array<bool, kPetRecords> stallLocks_{};
  std::array<bool, kPetRecords> mailLocks_{};
  int32_t selected_ = kPetNone;
  int32_t battle_ = kPetNone;
  int32_t shown_ = kPetNone;
  int32_t battleLansquenet_ = kPetNone;
  int32_t shownLansquenet_ = kPetNone;
  int32_t scroll_ = 0;
  int32_t pendingRelease_ = kPetNone;
  bool busy_ = false;
};

// ---- the record's skills ----
// One of the ten slots holds the skill at the level or above; false with
// its line without a record.
bool IsPetSkillLearned(const ClientPetData* pet, int32_t skillId, int32_t level);
// Takes the skill out of a slot 0..9: the later slots move up until an
// empty id or slot 8 has moved, and slot 9 is cleared.
void ForgetPetSkill(zephrin::PetData& record, int32_t slot);
// The name field up to its zero or its end.
std::string PetRecordName(const zephrin::PetData& record);

// ---- derived values ----
// base + ceil(rate * level / 100).
double PetComputedAttribute(uint16_t base, uint16_t rate, uint8_t level);
// Green when computed < shown, white when equal, red above (ARGB).
uint32_t PetAttributeColour(double computed, double shown);
// The rates of strength, agility, intelligence and stamina.
int32_t PetTotalRate(const zephrin::PetData& record);
// Faith in tenths with one decimal ("%3.1f").
std::string PetFaithText(uint16_t faith);
// The portrait's style 1..8 of a faith.
int32_t PetFaithStyle(int32_t faith);
// The string key of a style ("PET_FRIFIX<n>_STYLE").
std::string PetFaithStyleKey(int32_t style);
// Seconds left of the time value at the server time; 0 for no limit, an
// exact 0 left counts as -1.
int64_t PetTimeLeft(int32_t time, int64_t serverTime);

}  // namespace client::dialogs
