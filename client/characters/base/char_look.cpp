// The head position's look: the worn head item or the hair style of the
// character's look.
#include "client/characters/char_kind_points.h"
#include "client/characters/char_model_config.h"
#include "client/characters/client_char_base.h"

namespace client::characters {

void CClientCharBase::setShowHeadEquip(uint8_t show) {
  if (_bShowHeadEquip == show) return;
  _bShowHeadEquip = show;
  if (show != 0) {
    const zephrin::Item* head = getEquipSlot(0);
    if (head != nullptr && head->nID != 0) {
      equip(0, charKindPoints().itemLook(head->nID));
      return;
    }
  }
  if (_pModelConfig == nullptr) return;
  const std::vector<HairStyleOption>& styles = _pModelConfig->_detail.hairStyles;
  if (_lookInfo[0] < styles.size()) equip(0, styles[_lookInfo[0]].show);
}

}  // namespace client::characters
