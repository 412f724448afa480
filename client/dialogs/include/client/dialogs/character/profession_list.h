#pragma once
// The player's learned professions: at most four records, sorted by
// profession type, no two of one type. Main thread only.
#include <cstdint>

#include "zephrin/profession.h"

namespace client::dialogs {

class ProfessionList {
 public:
  static constexpr int32_t kCapacity = 4;

  // The index of the type's record, or -1.
  int32_t find(uint16_t type) const;
  // Stores the record in order, bits 0 and 1 of its recipe words cleared;
  // answers its index, or -1 when the type is present and keepExisting is
  // set, or the list is full.
  int32_t insert(const zephrin::ProfessionRecord& record, bool keepExisting);
  // Removes the type's record; false when there is none.
  bool remove(uint16_t type);
  void clear();

  // The record of the type, or null.
  zephrin::ProfessionRecord* get(uint16_t type);
  const zephrin::ProfessionRecord* get(uint16_t type) const;

  int32_t count() const { return count_; }
  const zephrin::ProfessionRecord& at(int32_t index) const { return records_[index]; }

 private:
  zephrin::ProfessionRecord records_[kCapacity] = {};
  int32_t count_ = 0;
};

// Sets the recipe's bit in the record; a recipe of 0 or above 1260 sets
// nothing and is an Error line. False then.
bool SetRecipeBit(zephrin::ProfessionRecord& record, uint32_t recipe);

}  // namespace client::dialogs
