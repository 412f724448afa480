// The skill book's free functions for the scripts. Each reaches the book
// through its instance, which makes the book on first use.
#include "client/dialogs/character/skill_book_functions.h"

#include "client/bindings/client_function_groups.h"
#include "client/dialogs/character/skill_book.h"

namespace client::dialogs {
namespace {

bool setEnchantSkill(int slot, unsigned short enchantId, unsigned short rate) {
  return CDlgSkill::Instance()->learned().setSkillEnchant(slot, enchantId, rate);
}

bool clearEnchantSkill(int slot) {
  return CDlgSkill::Instance()->learned().clearSkillEnchant(slot);
}

// A copy, so that the script's object does not outlive a reload of the
// table under it.
BuffInfoClient buffInfo(int id) {
  return *CDlgSkill::Instance()->GetBuffInfoClient(static_cast<uint32_t>(id));
}

}  // namespace

luabind::scope skillBookFunctions() {
  using luabind::def;
  return def("SetEnchantSkill", &setEnchantSkill), def("ClearEnchantSkill", &clearEnchantSkill),
         def("getBuffInfoFromC", &buffInfo);
}

bool installSkillBookFunctions() {
  static const bool installed =
      cvbind::addClientFunctions(cvbind::FunctionGroup::First, &skillBookFunctions);
  return installed;
}

}  // namespace client::dialogs
