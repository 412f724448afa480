// The skill book's hooks of the characters.
#include "client/characters/skill_book_hooks.h"

#include <utility>

#include "orvix/kernel/points.h"

namespace client::characters {
namespace {
// Keeps one installed set of callbacks and forwards two queries to it, each answering null while
// its callback is unset.
SkillBookHooks& hooks() {
  static SkillBookHooks installed;
  return installed;
}
}  // namespace

void setSkillBookHooks(SkillBookHooks given) {
  // The flags are taken before the move below, which may leave given without its callbacks.
  orvix::kernel::MarkPointFilled("SkillBookHooks", static_cast<bool>(given.skillDB) &&
                                                       static_cast<bool>(given.skillInfoByIndex));
  hooks() = std::move(given);
}

zephrin::ISkillDB* skillBookDB() { return hooks().skillDB ? hooks().skillDB() : nullptr; }

const zephrin::SkillInfo* skillBookInfoByIndex(int32_t index) {
  return hooks().skillInfoByIndex ? hooks().skillInfoByIndex(index) : nullptr;
}

}  // namespace client::characters
