// The profession dialog's answers about the user's records, the recipe
// learned (421), and the action-bar entry of a dropped row.
#include "client/data/item_db.h"
#include "client/data/recipe.h"
#include "client/dialogs/character/profession_db.h"
#include "client/dialogs/character/profession_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/hud/actionbar/action_bar_info.h"
#include "orvix/kernel/logger.h"
#include "zephrin/profession.h"

namespace client::dialogs {

// Answers questions about the learned professions by looking the type up in m_list, with false or
// 0 for one that is not learned. addRecipe is the exception that writes: it sets the recipe's bit
// in the record, then needs the recipe's table entry for the hint and tells the manufacture window
// to update. getActionBarInfo goes by drawn rows instead, relying on row i showing record i.
bool CDlgProfession::addRecipe(uint16_t type, uint16_t recipe) {
  zephrin::ProfessionRecord* record = m_list.get(type);
  if (record == nullptr || !SetRecipeBit(*record, recipe)) return false;
  const cvdata::ManufactureRecipeInfo* info =
      cvdata::ItemDBClient::instance().getManufactureRecipe(recipe, type);
  // The recipe bit is already set by now. Without table information there is no name for the hint,
  // and the manufacture window is not told.
  if (info == nullptr) {
    orvix::kernel::LogError(
        "[CDlgProfession::addRecipe]:获得配方信息错误,wProfessionType=%d wRecipeID=%d\r\n", type,
        recipe);
    return false;
  }
  profession_services::ShowHint("STRING_ADD_RECIPE", info->name.c_str(), nullptr);
  Neighbours().updateManufactureRecipes();
  return true;
}

bool CDlgProfession::isExpReached(uint16_t type, uint32_t value) const {
  const zephrin::ProfessionRecord* record = m_list.get(type);
  // The bound is inclusive: with exp 100, 100 is reached and 101 is not. A profession not learned
  // reaches nothing, not even 0.
  return record != nullptr && value <= record->exp;
}

bool CDlgProfession::isRecipeLearned(uint16_t type, uint16_t recipe) const {
  const zephrin::ProfessionRecord* record = m_list.get(type);
  return record != nullptr && record->hasRecipe(recipe);
}

int32_t CDlgProfession::getProfessionLevel(uint16_t type) const {
  const zephrin::ProfessionRecord* record = m_list.get(type);
  return record != nullptr ? zephrin::Profession::exp2Level(type, record->exp) : 0;
}

// Answers 0 both for a profession not learned and for a type and sub type without table
// information.
uint32_t CDlgProfession::getProfessionIcon(uint16_t type) const {
  const zephrin::ProfessionRecord* record = m_list.get(type);
  if (record == nullptr) return 0;
  const ProfessionInfo* info =
      ProfessionDB::getInstance().GetProfessionInfo(type, static_cast<int32_t>(record->subType));
  return info != nullptr ? info->icon : 0;
}

bool CDlgProfession::isManufacture(uint16_t type) const {
  return hasProfession(type) && isManufactureType(type);
}

// Only types that count towards the learning limit are added up. One such profession answers
// false, two or more answer true, however many others are held.
bool CDlgProfession::isLearnNumLimit() const {
  int32_t counted = 0;
  for (int32_t i = 0; i < m_list.count(); ++i)
    if (zephrin::Profession::isLearnNumLimit(m_list.at(i).wProfessionType)) ++counted;
  return counted >= 2;
}

bool CDlgProfession::isMaSkillExist(int32_t, int32_t subId) const {
  orvix::kernel::LogError("[CDlgProfession::isMaSkillExist]: 子ID=%d不合法,只有=1或者=2才行\r\n",
                          subId);
  return false;
}

bool CDlgProfession::getActionBarInfo(orvix::engine::Widget* widget, int32_t,
                                      client::hud::ActionBarInfo& entry) {
  // A cell that was not bound is null too, so a null widget would otherwise match its row.
  if (widget == nullptr) return false;
  for (int32_t row = 0; row < m_nBarCount && row < m_list.count(); ++row) {
    if (m_rows[static_cast<size_t>(row)].cell.get() != widget) continue;
    const uint16_t type = m_list.at(row).wProfessionType;
    // The widget can match only one row, so the search ends here. The entry is left untouched for
    // professions that cannot go on the bar.
    if (!isManufactureType(type)) return false;
    entry._cType = kActionBarKind;
    entry._wSkillId = type;
    return true;
  }
  return false;
}

}  // namespace client::dialogs
