// The learned skills: 78 entries by the server's slot numbers. Every
// query looks at all 78 entries and skips the empty ones (skill id 0), so
// that a skill in a slot beyond the skill count is still found.
#include "client/dialogs/character/learned_skills.h"

#include "client/hud/actionbar/action_bar_info.h"

namespace client::dialogs {

using client::hud::ActionBarInfo;

namespace {
// The lower bound matters as much as the upper: a negative index cast to size_t would become a
// huge one.
bool inRange(int32_t index) { return index >= 0 && index < kLearnedSkillSlots; }
}  // namespace

LearnedSkills::LearnedSkills() { reset(); }

void LearnedSkills::reset() {
  entries_.fill(ActionBarInfo{});
  enchants_.fill(Enchant{});
  count_ = 0;
}

// The pointer leads into the entry array, so writes through it change the book. An empty slot in
// range still gives a pointer; its skill id is 0.
ActionBarInfo* LearnedSkills::getSkill(int32_t index) {
  return inRange(index) ? &entries_[static_cast<size_t>(index)] : nullptr;
}

const ActionBarInfo* LearnedSkills::getSkill(int32_t index) const {
  return inRange(index) ? &entries_[static_cast<size_t>(index)] : nullptr;
}

const ActionBarInfo* LearnedSkills::findSkill(uint16_t id) const {
  // Empty entries hold id 0, so without this test a search for 0 would return the first free slot
  // as a skill.
  if (id == 0) return nullptr;
  for (const ActionBarInfo& entry : entries_)
    if (entry._wSkillId == id) return &entry;
  return nullptr;
}

// Dropping const is allowed because this overload runs only on a non-const object.
ActionBarInfo* LearnedSkills::findSkill(uint16_t id) {
  return const_cast<ActionBarInfo*>(static_cast<const LearnedSkills*>(this)->findSkill(id));
}

// A skill that isn't learned gives -1, which no stored level can be.
int32_t LearnedSkills::GetSkillMaxLevel(uint16_t id) const {
  const ActionBarInfo* entry = findSkill(id);
  return entry != nullptr ? entry->_cSkillMaxLvl : -1;
}

bool LearnedSkills::hasSkillLevel(uint16_t id, uint8_t level) const {
  if (id == 0) return false;
  // Goes on past an entry whose level is too low, so an id in two slots at levels 2 and 5
  // satisfies level 4.
  for (const ActionBarInfo& entry : entries_)
    if (entry._wSkillId == id && entry._cSkillMaxLvl >= level) return true;
  return false;
}

// Judges only the first entry with the id. Level 0 asks for the skill at any level, and -1 means
// no match.
int32_t LearnedSkills::findSkillIndex(uint16_t id, uint8_t level) const {
  const ActionBarInfo* entry = findSkill(id);
  if (entry == nullptr || (level != 0 && entry->_cSkillMaxLvl < level)) return -1;
  // The entries lie in one array, so the distance from its start is the slot number.
  return static_cast<int32_t>(entry - entries_.data());
}

// Enchants sit in a second array under the same slot number as the skills. The slot need not hold
// a skill, and an id and rate of 0 mean no enchant.
bool LearnedSkills::setSkillEnchant(int32_t index, uint16_t enchantId, uint16_t rate) {
  if (!inRange(index)) return false;
  enchants_[static_cast<size_t>(index)] = Enchant{enchantId, rate};
  return true;
}

bool LearnedSkills::clearSkillEnchant(int32_t index) { return setSkillEnchant(index, 0, 0); }

uint16_t LearnedSkills::enchantSkillId(int32_t index) const {
  return inRange(index) ? enchants_[static_cast<size_t>(index)].skillId : 0;
}

uint16_t LearnedSkills::enchantRate(int32_t index) const {
  return inRange(index) ? enchants_[static_cast<size_t>(index)].rate : 0;
}

bool LearnedSkills::copySkillEntry(int32_t index, ActionBarInfo& destination) const {
  const ActionBarInfo* entry = getSkill(index);
  if (entry == nullptr) return false;
  destination = *entry;
  return true;
}

// Works on an action-bar entry, not on the learned ones. Source, skill and old level must all
// match: going from 3 to 4 leaves an entry placed at level 2 alone.
bool LearnedSkills::relevelActionBarEntry(ActionBarInfo& entry, uint16_t id, uint8_t oldLevel,
                                          uint8_t newLevel) {
  if (entry._cFrom != kFromSkillBook || entry._wSkillId != id || entry._cSkillLvl != oldLevel)
    return false;
  entry._cSkillLvl = newLevel;
  entry._cSkillMaxLvl = newLevel;
  return true;
}

// The record's position is the slot, and whatever was there is overwritten, enchant included. The
// skill count is not touched.
bool LearnedSkills::storeRecord(const zephrin::SkillData& record) {
  ActionBarInfo* entry = getSkill(record._cPos);
  if (entry == nullptr) return false;
  entry->_cType = client::hud::kBarSkill;
  entry->_nRefPos = record._cPos;
  entry->_wSkillId = record._wSkillID;
  entry->_cSkillLvl = record._cLevel;
  entry->_cSkillMaxLvl = record._cLevel;
  entry->_cFrom = kFromSkillBook;
  // Indexing directly is fine here because getSkill has already checked the same position.
  enchants_[record._cPos] = Enchant{record._wEnchantSkillID, record._wRate};
  return true;
}

// An empty slot also gives true, with skill id 0. Only an index out of range gives false, and then
// out is left as it was.
bool LearnedSkills::skillData(int32_t index, zephrin::SkillData& out) const {
  const ActionBarInfo* entry = getSkill(index);
  if (entry == nullptr) return false;
  // Slots end at 77, so the number fits in a byte.
  out._cPos = static_cast<uint8_t>(index);
  out._wSkillID = entry->_wSkillId;
  out._cLevel = entry->_cSkillLvl;
  out._wEnchantSkillID = enchantSkillId(index);
  out._wRate = enchantRate(index);
  return true;
}

// Counts the entries themselves, not count_, so skills in slots beyond the skill count are
// included.
int32_t LearnedSkills::occupiedEntries() const {
  int32_t occupied = 0;
  for (const ActionBarInfo& entry : entries_)
    if (entry._wSkillId != 0) ++occupied;
  return occupied;
}

// With slots 0 and 5 used, the calls give slot 0, slot 5, then null. The result points into the
// walk itself, so the next call overwrites it and it must not outlive the walk.
const zephrin::SkillData_Ver0* LearnedSkills::nextSkillData(SkillWalk& walk) const {
  for (int32_t index = walk.next < 0 ? 0 : walk.next; index < kLearnedSkillSlots; ++index) {
    const ActionBarInfo& entry = entries_[static_cast<size_t>(index)];
    if (entry._wSkillId == 0) continue;
    walk.current._cPos = static_cast<uint8_t>(index);
    walk.current._wSkillID = entry._wSkillId;
    walk.current._cLevel = entry._cSkillLvl;
    walk.next = index + 1;
    return &walk.current;
  }
  // Rewinding at the end lets the same walk be used again from the first slot.
  walk.next = 0;
  return nullptr;
}

}  // namespace client::dialogs
