// The members of "ClientChar" that the skill book answers: which skills a
// character may use, in a coma too, and the record of a learned skill
// entry.
#include <luabind/luabind.hpp>

#include "base/client_char_scope.h"
#include "client/characters/client_char_base.h"
#include "client/characters/skill_book_hooks.h"
#include "client/characters/user_dialogs.h"

namespace client::characters {
namespace {

// The skills of the skill book's kind 7 are the ones a character in a coma
// may use.
constexpr int32_t kUsableInComa = 7;

bool canUseSkill(const CClientCharBase& c, int skill, int level) {
  if (c._bComa == 0) return true;
  return skill != 0 && userDialogs().skillKind(skill, level) == kUsableInComa;
}

// The learned entry 0..77's record at its level; nil for other indexes.
const zephrin::SkillInfo* skillInfoByIndex(const CClientCharBase&, int index) {
  return skillBookInfoByIndex(index);
}

}  // namespace

void addClientCharSkillMembers(luabind::class_<CClientCharBase, ActorLua>& character) {
  character.def("canUseSkill", &canUseSkill);
  character.def("getSkillInfoByIndex", &skillInfoByIndex);
}

}  // namespace client::characters
