// The equipment display of a character: records put on, taken off, worn
// down and repaired, the shown set, the item mall's try-on, and a position
// shown again with the look that its item's quality gives.
#include <cstdint>
#include <optional>

#include "client/characters/char_model_config.h"
#include "client/characters/client_char_base.h"
#include "client/data/item_db.h"
#include "item_manager_calls.h"
#include "orvix/kernel/logger.h"

namespace client::characters {

namespace {

constexpr int32_t kShownPositions = 14;
constexpr int32_t kSecondHand = 8;
// Type bits of the item table: equipment at all, the weapon kinds (0x200,
// 0x400), and the kinds whose look no quality changes.
constexpr uint32_t kEquipmentTypes = cvdata::ItemDBClient::kEquipmentBits;
constexpr uint32_t kWeaponKinds = 0x600;
constexpr uint32_t kFixedLookKinds = 0x900;
constexpr uint32_t kFixedLookNecklace = 0x80;
// A one-handed weapon: exactly this type.
constexpr uint32_t kOneHandedWeapon = 0x200;

bool isEquipPosition(int32_t position) { return position >= 0 && position < kEquipCount; }

// The quality level of the record's item as the scripts give it for the
// player: a signed byte, 0 for no answer or one outside the byte.
int32_t qualityLevel(int32_t position, uint32_t playerDBID) {
  if (playerDBID > 0) setUpdateEquipPlayer("[CClientCharBase::RefreshEquip]", playerDBID);
  const std::optional<int32_t> level = equipQualityLevel("get rare in itemextra", position);
  clearUpdateEquipPlayer("[CClientCharBase::RefreshEquip]");
  if (!level || *level < INT8_MIN || *level > INT8_MAX) return 0;
  return *level;
}

// The look the item shows at its quality: the scripts' formula for most
// equipment (flag 1 for the weapon kinds), the item's own look for the
// rest.
int32_t lookAtQuality(const zephrin::ItemInfoClient& info, int32_t quality) {
  const int32_t look = info.wShow;
  const uint32_t type = info.nType;
  if ((type & kEquipmentTypes) == 0) return look;
  if ((type & kWeaponKinds) != 0) return CClientCharBase::getEquipLookByFormula(look, quality, 1);
  if ((type & (kFixedLookKinds | kFixedLookNecklace)) != 0) return look;
  return CClientCharBase::getEquipLookByFormula(look, quality, 0);
}

// The look of the hair style that the look record chooses; 0 without one.
int32_t hairStyleLook(const CClientCharBase& c) {
  if (c._pModelConfig == nullptr) return 0;
  const std::vector<HairStyleOption>& styles = c._pModelConfig->_detail.hairStyles;
  return c._lookInfo[0] < styles.size() ? styles[c._lookInfo[0]].show : 0;
}

}  // namespace

bool CClientCharBase::SetEquip(int32_t position, const zephrin::Item* item, uint32_t playerDBID) {
  if (!isEquipPosition(position)) {
    orvix::kernel::LogInfo("[CClientCharBase::SetEquip] position %d is no equipment position.\r\n",
                           position);
    return false;
  }
  if (item != nullptr) {
    _aEquip[position] = *item;
  } else {
    _aEquip[position] = zephrin::Item{};
    delEquipItem("CClientCharBase::SetEquip", position);
  }
  if (RefreshEquip(position, true, playerDBID)) changeEmbedEffect();
  return true;
}

bool CClientCharBase::addEquip(const zephrin::Item& item, uint8_t) {
  if (!SetEquip(item.cSlot, &item, 0)) return false;
  changeEmbedEffect();
  return true;
}

bool CClientCharBase::removeEquip(int32_t position, uint8_t) {
  if (!SetEquip(position, nullptr, 0)) return false;
  changeEmbedEffect();
  return true;
}

void CClientCharBase::updateEquipState(int32_t position, uint16_t durability,
                                       uint16_t durabilityMax, uint32_t playerDBID) {
  if (!isEquipPosition(position)) {
    orvix::kernel::LogInfo(
        "[CClientCharBase::updateEquipState] position %d is no equipment position.\r\n", position);
    return;
  }
  zephrin::Item* record = getEquipSlot(position);
  if (record == nullptr) return;
  const uint16_t before = record->wCountOrEndure;
  record->wCurrEndureMax = durabilityMax;
  record->wCountOrEndure = durability;
  // Only an item that breaks or is repaired changes what shows.
  if (before != 0 && durability != 0) return;
  const int32_t shownSet = _cShowEquipSet != 0 ? 1 : 0;
  if (position / kShownPositions != shownSet) return;
  if (RefreshEquip(position % kShownPositions, true, playerDBID)) changeEmbedEffect();
}

void CClientCharBase::setEquipShowSet(uint8_t set, bool refresh, bool refreshLook,
                                      uint32_t playerDBID) {
  _cShowEquipSet = set != 0 ? 1 : 0;
  if (!refresh) return;
  bool reached = false;
  for (int32_t position = 0; position < kShownPositions; ++position)
    reached = RefreshEquip(position, refreshLook, playerDBID) || reached;
  if (reached) changeEmbedEffect();
}

void CClientCharBase::tryOnItem(int32_t position, uint32_t itemId, int32_t) {
  if (!isEquipPosition(position) || _cShowEquipSet > 1 ||
      position + kShownPositions * _cShowEquipSet >= kEquipCount) {
    orvix::kernel::LogInfo(
        "[CClientCharBase::tryOnItem] position %d of set %u is no equipment record.\r\n", position,
        _cShowEquipSet);
    return;
  }
  _aEquip[position + kShownPositions * _cShowEquipSet].nID = itemId;
  // A record of the fashion set written while the normal set shows stays
  // out of sight.
  if (position < kShownPositions) {
    int32_t look = _lookInfo[0];
    if (itemId != 0) {
      const zephrin::ItemInfoClient* info = cvdata::ItemDBClient::instance().getItemInfo(itemId);
      look = info->wShow;
      if (position == kSecondHand && (info->nType & kWeaponKinds) != 0) look = -look;
    } else if (position != 0) {
      look = 0;
    }
    applyEquipLook(static_cast<uint8_t>(position), look, true);
  }
  changeEmbedEffect();
}

bool CClientCharBase::RefreshEquip(int32_t position, bool refresh, uint32_t playerDBID) {
  if (!isEquipPosition(position)) {
    orvix::kernel::LogInfo(
        "[CClientCharBase::RefreshEquip] position %d is no equipment position.\r\n", position);
    return false;
  }
  // The fashion set's records do not show while the normal set does.
  if (_cShowEquipSet == 0 && position >= kShownPositions) return false;
  const uint32_t itemId = GetAttachEquipID(position);
  if (itemId == 0) {
    const int32_t shown = position % kShownPositions;
    return applyEquipLook(static_cast<uint8_t>(shown), shown == 0 ? hairStyleLook(*this) : 0,
                          refresh);
  }
  const int32_t quality = qualityLevel(position, playerDBID);
  const zephrin::ItemInfoClient* info = cvdata::ItemDBClient::instance().getItemInfo(itemId);
  int32_t look = lookAtQuality(*info, quality);
  const int32_t shown = position % kShownPositions;
  // A one-handed weapon in the second hand shows its mirrored look.
  if (shown == kSecondHand && info->nType == kOneHandedWeapon) look = -look;
  return applyEquipLook(static_cast<uint8_t>(shown), look, refresh);
}

}  // namespace client::characters
