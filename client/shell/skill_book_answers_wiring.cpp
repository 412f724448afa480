// The skill book's answers to the item texts and the neighbour table.
#include "client/shell/skill_book_answers_wiring.h"

#include <array>
#include <cstdint>
#include <string>

#include "client/data/item_texts.h"
#include "client/dialogs/character/skill_book.h"
#include "client/dialogs/dialog_neighbours.h"
#include "orvix/kernel/logger.h"
#include "zephrin/skill_info.h"

namespace client::shell {

using client::dialogs::CDlgSkill;

namespace {

constexpr uint32_t kLargestSkillId = UINT16_MAX;
constexpr uint32_t kLargestLevel = UINT8_MAX;

CDlgSkill& book() { return *CDlgSkill::Instance(); }

// The book's record of the skill at the level; null for the default record.
const client::dialogs::SkillInfoClient* bookRecord(uint16_t id, uint8_t level) {
  const client::dialogs::SkillInfoClient* record = book().GetSkillInfoClient(id, level);
  return book().tables().isDefault(record) ? nullptr : record;
}

// The item texts' view of a record: its id, level, name and description.
// The record carries no kind flags, so the level value that stands is the
// fourth, the record's level.
cvdata::SkillBookRecord textRecord(uint16_t id, uint8_t level) {
  cvdata::SkillBookRecord out;
  const client::dialogs::SkillInfoClient* record = bookRecord(id, level);
  if (record == nullptr) return out;
  out.id = record->_wID;
  out.level = record->_cLevel;
  out.name = record->name;
  out.description = record->_sDesc;
  out.levelValues[3] = record->_cLevel;
  return out;
}

// The learned entry of an index as the shared record, kept per index so
// that the item use's target stays where it is while it is used; null for
// an index outside 0..77 or an entry without a skill.
zephrin::SkillData* learnedEntry(uint8_t index) {
  static std::array<zephrin::SkillData, client::dialogs::kLearnedSkillSlots> entries{};
  if (index >= entries.size()) return nullptr;
  zephrin::SkillData& entry = entries[index];
  if (!book().learned().skillData(index, entry) || entry._wSkillID == 0) return nullptr;
  return &entry;
}

bool canLearn(uint32_t skill, uint32_t level, bool show) {
  if (skill > kLargestSkillId || level > kLargestLevel) {
    orvix::kernel::LogError("[CDlgSkill::IsCanSkillLearn] skill %u level %u is out of range\r\n",
                            skill, level);
    return false;
  }
  return book().IsCanSkillLearn(static_cast<uint16_t>(skill), static_cast<uint8_t>(level), show);
}

}  // namespace

void WireSkillBookAnswers() {
  cvdata::ItemTextWorld& texts = cvdata::GetItemTextWorld();
  texts.skillRecord = &textRecord;
  texts.hasSkillLevel = [](uint16_t id, uint8_t level) { return book().hasSkillLevel(id, level); };
  texts.buffName = [](uint32_t id) { return book().GetBuffInfoClient(id)->_sName; };

  client::dialogs::DialogNeighbours::Skill& skill = client::dialogs::Neighbours().skill;
  skill.canLearn = &canLearn;
  skill.entry = &learnedEntry;
  // A level above 255 is learned by no one.
  skill.hasLevel = [](uint16_t id, uint16_t level) {
    return level <= kLargestLevel && book().hasSkillLevel(id, static_cast<uint8_t>(level));
  };
  // The name of the skill's first level.
  skill.name = [](uint16_t id, std::string& name) {
    const client::dialogs::SkillInfoClient* record = bookRecord(id, 1);
    if (record == nullptr) return false;
    name = record->name;
    return true;
  };
}

}  // namespace client::shell
