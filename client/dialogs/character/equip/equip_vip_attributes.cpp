// The equipment's VIP attribute bonuses, which the buff bar reports as
// its attribute buffs start, change and end; the panel's stat calculators
// take the extras among them.
#include "client/dialogs/character/equip_dialog.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {
namespace {

// The types between the first and the last that carry no attribute.
constexpr uint8_t kNoAttributeType = 27;

}  // namespace

bool CDlgEquip::updateVipAttribute(uint8_t type, uint32_t value) {
  if (type < kFirstVipAttribute || type > kLastVipAttribute || type == kNoAttributeType) {
    orvix::kernel::LogError(
        "[CDlgEquip::updateVipAttribute] VIP type %d carries no attribute bonus (25, 26, 28 to "
        "35)\r\n",
        static_cast<int>(type));
    return false;
  }
  m_aVipAttributes[type - kFirstVipAttribute] = value;
  // The panel's stat calculators hold the attribute extras (26 to 35).
  setBuffAttribute(type, static_cast<int32_t>(value));
  return true;
}

uint32_t CDlgEquip::vipAttribute(uint8_t type) const {
  if (type < kFirstVipAttribute || type > kLastVipAttribute) return 0;
  return m_aVipAttributes[type - kFirstVipAttribute];
}

}  // namespace client::dialogs
