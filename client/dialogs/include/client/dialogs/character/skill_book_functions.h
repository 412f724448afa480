#pragma once
// The scripts' free functions that the skill book answers: the enchant
// values of a learned entry ("SetEnchantSkill", "ClearEnchantSkill") and a
// copy of a buff record ("getBuffInfoFromC").
#include <luabind/luabind.hpp>

namespace client::dialogs {

luabind::scope skillBookFunctions();
// Puts them into the first group of the client's free functions, once.
bool installSkillBookFunctions();

}  // namespace client::dialogs
