#pragma once
// What the characters' script members ask of the skill book, which the
// characters do not depend on: the book as the scripts' skill database,
// and the record of a learned skill entry at its level. The client's
// start-up fills the hooks; unset, both answer null (nil to the scripts).
// Main thread only.
#include <cstdint>
#include <functional>

#include "zephrin/skill_info.h"

namespace client::characters {

struct SkillBookHooks {
  // The skill book as the skill database; null without a book.
  std::function<zephrin::ISkillDB*()> skillDB;
  // The record of the learned entry 0..77 at its level; null for other
  // indexes and without a book.
  std::function<const zephrin::SkillInfo*(int32_t index)> skillInfoByIndex;
};

// Sets the hooks (empty hooks: none answers).
void setSkillBookHooks(SkillBookHooks hooks);
// The book's database and an entry's record, null where no hook answers.
zephrin::ISkillDB* skillBookDB();
const zephrin::SkillInfo* skillBookInfoByIndex(int32_t index);

}  // namespace client::characters
