// The player's learned professions in type order, and their recipe bits.
#include "client/dialogs/character/profession_list.h"

#include "orvix/kernel/logger.h"
#include "sorted_insert.h"

namespace client::dialogs {

// Keeps the records in rising wProfessionType order in the first count_ places of a fixed array,
// so that find can bisect them. insert and remove shift records to hold that order without gaps,
// and find answers -1 for an absent type or an empty list. get hands out a pointer into the array,
// so it must not be kept across an insert, remove or clear.
int32_t ProfessionList::find(uint16_t type) const {
  int32_t low = 0;
  int32_t high = count_ - 1;
  while (low <= high) {
    const int32_t middle = (low + high) / 2;
    const uint16_t probe = records_[middle].wProfessionType;
    if (probe == type) return middle;
    if (probe > type)
      high = middle - 1;
    else
      low = middle + 1;
  }
  return -1;
}

namespace {

// The record as kept: bits 0 and 1 of each recipe word hold no recipe and
// stay clear whatever the server sent.
zephrin::ProfessionRecord kept(const zephrin::ProfessionRecord& sent) {
  zephrin::ProfessionRecord record = sent;
  // The mask clears the two lowest bits: a word of 15 is kept as 12.
  for (int32_t w = 0; w < zephrin::kRecipeWords; ++w) record.recipes[w] &= ~3u;
  return record;
}

}  // namespace

// With types 2, 5 and 9 held, inserting 7 moves 9 to index 3 and answers 2. A type already held is
// overwritten in place unless keepExisting is set.
int32_t ProfessionList::insert(const zephrin::ProfessionRecord& sent, bool keepExisting) {
  using Record = zephrin::ProfessionRecord;
  return SortedInsert(
      records_, count_, kCapacity, kept(sent), keepExisting,
      [](const Record& a, const Record& b) { return a.wProfessionType == b.wProfessionType; },
      [](const Record& a, const Record& b) { return a.wProfessionType < b.wProfessionType; });
}

bool ProfessionList::remove(uint16_t type) {
  const int32_t index = find(type);
  if (index < 0) return false;
  // Closes the gap: removing index 1 of 4 moves 2 to 1 and 3 to 2, and the freed last place is
  // then blanked.
  for (int32_t i = index; i + 1 < count_; ++i) records_[i] = records_[i + 1];
  --count_;
  records_[count_] = zephrin::ProfessionRecord();
  return true;
}

void ProfessionList::clear() {
  for (zephrin::ProfessionRecord& record : records_) record = zephrin::ProfessionRecord();
  count_ = 0;
}

// Callers may change the values through this pointer, but not wProfessionType, since that would
// break the order find relies on.
zephrin::ProfessionRecord* ProfessionList::get(uint16_t type) {
  const int32_t index = find(type);
  return index < 0 ? nullptr : &records_[index];
}

const zephrin::ProfessionRecord* ProfessionList::get(uint16_t type) const {
  const int32_t index = find(type);
  return index < 0 ? nullptr : &records_[index];
}

bool SetRecipeBit(zephrin::ProfessionRecord& record, uint32_t recipe) {
  int32_t word = 0;
  int32_t bit = 0;
  if (!zephrin::ProfessionRecord::recipeBit(recipe, word, bit)) {
    orvix::kernel::LogError("[CDlgProfession::addRecipe]: recipe %u is not between 1 and %u\r\n",
                            recipe, zephrin::kMaxRecipeId);
    return false;
  }
  // recipeBit has accepted the id and filled in word and bit. Setting a bit that is already set
  // changes nothing and still answers true.
  record.recipes[word] |= 1u << bit;
  return true;
}

}  // namespace client::dialogs
