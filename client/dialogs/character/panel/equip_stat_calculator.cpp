// The stat calculator's extras of the attribute types 26 to 35.
#include "client/dialogs/character/equip_stat_calculator.h"

namespace client::dialogs {

bool EquipStatCalculator::setExtra(uint8_t type, int32_t value) {
  if (!isExtraType(type)) return false;
  extras_[type - kFirstExtraType] = value;
  return true;
}

int32_t EquipStatCalculator::extra(uint8_t type) const {
  return isExtraType(type) ? extras_[type - kFirstExtraType] : 0;
}

}  // namespace client::dialogs
