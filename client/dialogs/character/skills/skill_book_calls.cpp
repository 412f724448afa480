// The game's calls of the skill book through its dialogs point: the key of
// a skill is (id << 8) | level, as the game writes it.
#include <cstdint>
#include <string_view>

#include "client/dialogs/character/skill_book.h"

namespace client::dialogs {

namespace {

// The shift binds before the mask. Key 76805 is 300 * 256 + 5, so idOf gives 300 and levelOf gives
// 5.
uint16_t idOf(int64_t key) { return static_cast<uint16_t>(key >> 8 & 0xFFFF); }
uint8_t levelOf(int64_t key) { return static_cast<uint8_t>(key & 0xFF); }

}  // namespace

// The return value tells whether the operation is known, not whether it succeeded; the result
// itself goes to answer, which is 0 unless a branch sets it.
bool SkillBookDialogCall(std::string_view operation, int64_t value, int64_t& answer) {
  answer = 0;
  if (operation == "shown") {
    answer = CDlgSkill::isShow() ? 1 : 0;
    return true;
  }
  if (operation == "show") {
    CDlgSkill::Instance()->Show(value != 0, true);
    return true;
  }
  CDlgSkill* book = CDlgSkill::Instance();
  if (operation == "getSkill") {
    const client::hud::ActionBarInfo* entry = book->getSkill(static_cast<int32_t>(value));
    // An entry with id 0 is an empty slot and answers 0, the same as no entry. Otherwise the key
    // is packed the way idOf and levelOf unpack it.
    if (entry != nullptr && entry->_wSkillId != 0)
      answer = static_cast<int64_t>(entry->_wSkillId) << 8 | entry->_cSkillLvl;
    return true;
  }
  if (operation == "hasRecord") {
    answer =
        book->tables().isDefault(book->GetSkillInfoClient(idOf(value), levelOf(value))) ? 0 : 1;
    return true;
  }
  if (operation == "typeFlags") {
    const SkillInfoClient* record = book->GetSkillInfoClient(idOf(value), levelOf(value));
    // A skill without its own record answers -1, because 0 is a possible set of flags.
    answer = book->tables().isDefault(record) ? -1 : record->_wProperty;
    return true;
  }
  if (operation == "LoadSkillBaseInfo") {
    answer = book->LoadSkillBaseInfo() ? 1 : 0;
    return true;
  }
  if (operation == "LoadSkillRes") {
    answer = book->LoadSkillRes() ? 1 : 0;
    return true;
  }
  return false;
}

}  // namespace client::dialogs
