// Which item a visible equipment position of a character shows: the shown
// set, the fashion set worn over the normal one with the display mask's
// show-through and the two-handed weapons that hide the other weapon
// position; and the one look a position shows on the model.
#include "client/characters/char_model_config.h"
#include "client/characters/client_char_base.h"
#include "client/characters/client_char_player.h"
#include "client/characters/user_dialogs.h"
#include "client/data/item_db.h"
#include "zephrin/item_info_script.h"

namespace client::characters {

namespace {

constexpr int32_t kPositionsPerSet = 14;
constexpr int32_t kMainHand = 7;
constexpr int32_t kOffHand = 8;
// Bit 17 + p of the display mask lets normal position p show through an
// empty fashion position p.
constexpr int32_t kShowThroughBit = 17;
// A weapon whose grip value has any of these bits takes both hands.
constexpr uint32_t kBothHandsGrip = 0xFFFFFE00u;

// Exists, holds an item and is not broken.
bool isShown(const zephrin::Item* record) {
  return record != nullptr && record->nID != 0 && record->wCountOrEndure != 0;
}

bool takesBothHands(const zephrin::Item* record) {
  if (record == nullptr || record->nID == 0) return false;
  const zephrin::ItemInfoClient* info = cvdata::ItemDBClient::instance().getItemInfo(record->nID);
  return (zephrin::getItemWeaponType(*info) & kBothHandsGrip) != 0;
}

// The record at a position 0..27: the local player's are the equipment
// dialog's (none while it has none).
const zephrin::Item* equipRecord(const CClientCharBase& c, int32_t position) {
  if (c._nCharType == CHARTYPE_USER) return userDialogs().equipItem(position);
  return &c._aEquip[position];
}

// The first word of a player's information record; other kinds have none.
uint64_t displayMask(CClientCharBase& c) {
  if (c._nCharType != CHARTYPE_PLAYER && c._nCharType != CHARTYPE_USER) return 0;
  auto* player = dynamic_cast<CClientCharPlayer*>(&c);
  const uint64_t* info = player != nullptr ? player->getPlayerInfo() : nullptr;
  return info != nullptr ? *info : 0;
}

// A shown fashion weapon takes the other weapon position's look away: a
// fashion off-hand hides a normal two-handed weapon (with switch 7), a
// two-handed fashion weapon the off-hand (with switch 8), and a one-handed
// fashion weapon lets the off-hand show again.
void settleOtherWeapon(CClientCharBase& c, int32_t position, const zephrin::Item& fashion) {
  if (position == kOffHand) {
    if (c._anAttachEquip[kMainHand] != 0 &&
        !isShown(equipRecord(c, kMainHand + kPositionsPerSet)) &&
        takesBothHands(equipRecord(c, kMainHand)))
      c.applyEquipLook(kMainHand, 0, true);
  } else if (position == kMainHand) {
    if (!takesBothHands(&fashion))
      c.RefreshEquip(kOffHand, true, 0);
    else if (c._anAttachEquip[kOffHand] != 0)
      c.applyEquipLook(kOffHand, 0, true);
  }
}

// The normal record that shows through an empty fashion position, when the
// mask allows it; none beside a fashion item that leaves no room for it.
const zephrin::Item* showThrough(CClientCharBase& c, int32_t position) {
  if ((displayMask(c) >> (kShowThroughBit + position) & 1u) == 0) return nullptr;
  const zephrin::Item* normal = equipRecord(c, position);
  if (position == kMainHand && isShown(normal) && takesBothHands(normal) &&
      isShown(equipRecord(c, kOffHand + kPositionsPerSet)))
    return nullptr;
  if (position == kOffHand) {
    const zephrin::Item* fashionWeapon = equipRecord(c, kMainHand + kPositionsPerSet);
    if (isShown(fashionWeapon) && takesBothHands(fashionWeapon)) return nullptr;
  }
  return normal;
}

}  // namespace

uint32_t CClientCharBase::GetAttachEquipID(int32_t& position) {
  if (position < 0 || position >= kEquipCount) return 0;
  if (_cShowEquipSet == 0) {
    if (position >= kPositionsPerSet) return 0;
    const zephrin::Item* record = equipRecord(*this, position);
    return isShown(record) ? record->nID : 0;
  }
  // Any set above the normal one shows the fashion set.
  position %= kPositionsPerSet;
  const zephrin::Item* fashion = equipRecord(*this, position + kPositionsPerSet);
  const zephrin::Item* taken = fashion;
  if (isShown(fashion))
    settleOtherWeapon(*this, position, *fashion);
  else
    taken = showThrough(*this, position);
  if (!isShown(taken)) return 0;
  position = taken->cSlot;
  return taken->nID;
}

bool CClientCharBase::applyEquipLook(uint8_t position, int32_t look, bool) {
  if (!canAttachEquip()) return true;
  if (position == 0 && _bShowHeadEquip == 0) {
    if (_pModelConfig == nullptr) return false;
    const std::vector<HairStyleOption>& styles = _pModelConfig->_detail.hairStyles;
    if (_lookInfo[0] >= styles.size()) return false;
    return equip(0, styles[_lookInfo[0]].show);
  }
  return equip(position, look);
}

bool CClientCharBase::canAttachEquip() const {
  const uint32_t current = _pModelConfig != nullptr ? _pModelConfig->_nLookID : 0;
  if (getLook() == current) return true;
  return _pModelConfig != nullptr && _pModelConfig->_bCanAttachEquipInCosplay != 0;
}

uint32_t CClientCharBase::getLook() const {
  const CharModelConfig* own = _pBaseModelConfig != nullptr ? _pBaseModelConfig : _pModelConfig;
  return own != nullptr ? own->_nLookID : 0;
}

}  // namespace client::characters
