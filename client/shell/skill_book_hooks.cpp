// The skill book's answers to the characters, the user dialogs and the
// game object.
#include "client/shell/skill_book_hooks.h"

#include <cstdint>
#include <utility>

#include <luabind/object.hpp>

#include "client/characters/client_char_base.h"
#include "client/characters/skill_book_hooks.h"
#include "client/dialogs/character/skill_book.h"

namespace client::shell {

namespace {

using client::characters::CClientCharBase;
using client::dialogs::CDlgSkill;
using client::dialogs::SkillInfoClient;

// The book's answer to a skill without scripts.
constexpr int32_t kNeedTargetWithoutScripts = 3;
// The caster's side of the extra conditions, the HP scope of the player.
constexpr int32_t kCasterSide = 2;
constexpr int32_t kPlayerHpScope = 1;

// The book and the record key of the skill id and level; null without a
// book or for a key outside the book's.
CDlgSkill* bookWithKey(int32_t skill, int32_t level, uint16_t& id, uint8_t& lvl) {
  if (skill < 0 || skill > UINT16_MAX || level < 0 || level > UINT8_MAX) return nullptr;
  id = static_cast<uint16_t>(skill);
  lvl = static_cast<uint8_t>(level);
  return CDlgSkill::Instance();
}

// The book's own record of the skill; null for the default record, a key
// outside the book's or without a book.
const SkillInfoClient* bookRecord(int32_t skill, int32_t level) {
  uint16_t id = 0;
  uint8_t lvl = 0;
  CDlgSkill* book = bookWithKey(skill, level, id, lvl);
  if (book == nullptr) return nullptr;
  const SkillInfoClient* record = book->GetSkillInfoClient(id, lvl);
  return book->tables().isDefault(record) ? nullptr : record;
}

// The conditions' kind of the target: 0 the player itself (or none), 1
// another player, 2 an NPC or monster, 5 a pet or lansquenet.
int32_t targetKind(const CClientCharBase* target) {
  if (target == nullptr) return 0;
  switch (target->GetCharType()) {
    case client::characters::CHARTYPE_PLAYER: return 1;
    case client::characters::CHARTYPE_NPC:
    case client::characters::CHARTYPE_MONSTER: return 2;
    case client::characters::CHARTYPE_PET:
    case client::characters::CHARTYPE_LANSQUENET: return 5;
    default: return 0;
  }
}

}  // namespace

int32_t BookSkillNeedTarget(int32_t skill, int32_t level) {
  uint16_t id = 0;
  uint8_t lvl = 0;
  CDlgSkill* book = bookWithKey(skill, level, id, lvl);
  return book != nullptr ? book->getCondition_TargetNeed(id, lvl) : kNeedTargetWithoutScripts;
}

bool BookSkillConditionPasses(CClientCharBase& caster, int32_t skill, int32_t level) {
  uint16_t id = 0;
  uint8_t lvl = 0;
  CDlgSkill* book = bookWithKey(skill, level, id, lvl);
  if (book == nullptr) return false;
  CClientCharBase* target = caster.getTargetObj();
  return book->testConditionBySkillID(id, lvl, true, kCasterSide, kPlayerHpScope,
                                      targetKind(target), target, 0);
}

uint8_t BookSkillRadius(int32_t skill, int32_t level) {
  const SkillInfoClient* record = bookRecord(skill, level);
  return record != nullptr ? record->_cRange : 0;
}

const cvdata::SkillInfoClient* BookSkillInfo(int32_t skill, int32_t level) {
  return bookRecord(skill, level);
}

bool BookHasSkillRecord(uint16_t skill, uint8_t level) {
  return bookRecord(skill, level) != nullptr;
}

bool BookSkillLearned(int32_t skill, int32_t level) {
  uint16_t id = 0;
  uint8_t lvl = 0;
  CDlgSkill* book = bookWithKey(skill, level, id, lvl);
  return book != nullptr && book->hasSkillLevel(id, lvl);
}

int32_t BookSkillKind(int32_t skill, int32_t level) {
  const SkillInfoClient* record = bookRecord(skill, level);
  return record != nullptr ? record->_cType : -1;
}

client::characters::UserSkillRecord* BookSkillRecord() {
  static client::characters::UserSkillRecord record;
  CDlgSkill* book = CDlgSkill::Instance();
  if (book == nullptr) return nullptr;
  for (int32_t entry = 0; entry < client::characters::kUserSkillEntries; ++entry) {
    record.skills[entry] = zephrin::SkillData{};
    book->learned().skillData(entry, record.skills[entry]);
  }
  return &record;
}

void RebuildSkillBookPage() {
  CDlgSkill* book = CDlgSkill::Instance();
  if (book == nullptr) return;
  book->rebuildSkillList();
  book->UpdatePage(luabind::object());
}

void WireSkillBookHooks() {
  client::characters::SkillBookHooks hooks;
  hooks.skillDB = []() -> zephrin::ISkillDB* { return CDlgSkill::Instance(); };
  hooks.skillInfoByIndex = [](int32_t index) -> const zephrin::SkillInfo* {
    CDlgSkill* book = CDlgSkill::Instance();
    return book != nullptr ? book->getSkillInfoByIndex(index) : nullptr;
  };
  client::characters::setSkillBookHooks(std::move(hooks));
}

}  // namespace client::shell
