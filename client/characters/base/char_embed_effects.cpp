// The equipment embed effects of a character: gem glows, PK and banner
// auras, ring and item-set effects from "embed_effect.xml", recomputed
// from the equipment, the buffs and the PK flags.
#include "char_embed_steps.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_base.h"
#include "client/characters/embed_effect_table.h"
#include "client/characters/user_dialogs.h"
#include "client/data/item_db.h"

namespace client::characters {

namespace {

constexpr int32_t kPositionsPerSet = 14;
constexpr int32_t kWeaponPosition = 7;
constexpr int32_t kRingPosition = 10;
// Gem values outside these name no gem.
constexpr uint16_t kFirstGemKey = 2;
constexpr uint16_t kLastGemKey = 0x200;
// The gem function whose upper value half names the embed type.
constexpr uint16_t kEmbedFunction = 1;
// The banner buff.
constexpr int32_t kBannerBuffId = 1;

// The slots of the effects this file shows.
enum EmbedSlot : int32_t {
  kSlotHp = 0,
  kSlotMp = 1,
  kSlotVelocity = 6,
  kSlotCritical = 9,
  kSlotPk = 11,
  kSlotEvilPk = 12,
  kSlotBanner = 13,
  kSlotRing = 22,
};

// The local player's records are the equipment dialog's, a preview's its
// own.
zephrin::Item* equipmentOf(CClientCharBase& character) {
  if (character._nCreateKind != kCreatePreview && characterWorld().GetUser() == &character)
    if (zephrin::Item* records = userDialogs().equipArray()) return records;
  return character._aEquip;
}

void addGems(const zephrin::Item& record, EmbedGemSums& sums) {
  cvdata::ItemDBClient& items = cvdata::ItemDBClient::instance();
  for (uint32_t hole = 0; hole < 4; ++hole) {
    // Read through the accessor: the packed record's holes are unaligned.
    const uint16_t key = record.hole(hole);
    if (key < kFirstGemKey || key > kLastGemKey) continue;
    const zephrin::ItemInfoClient* gem = items.getItemInfoByKey(key);
    for (int i = 0; i < 8; ++i)
      if (gem->functionId[i] == kEmbedFunction) sums.add(gem->valueX[i] >> 16, gem->_cLvl);
  }
}

}  // namespace

void EmbedGemSums::add(uint32_t type, int32_t level) {
  switch (type) {
    case 23:
    case 25: hp += level; break;
    case 24:
    case 26: mp += level; break;
    case 5: attack += level; break;
    case 6: defence += level; break;
    case 7: magicAttack += level; break;
    case 8: magicDefence += level; break;
    case 9: velocity += level; break;
    case 13: critical += level; break;
    case 10:
    case 11: hidden += level; break;
    default: break;
  }
}

EmbedEquipment collectEmbedEquipment(const zephrin::Item* records, uint8_t shownSet) {
  EmbedEquipment worn;
  const int32_t first = shownSet * kPositionsPerSet;
  for (int32_t k = 0; k < kPositionsPerSet; ++k) {
    const int32_t position = first + k;
    // A shown set past the second would read past the records.
    if (position >= kEquipCount) break;
    const zephrin::Item& record = records[position];
    if (record.nID == 0) continue;
    if (k == kWeaponPosition) worn.weapon = true;
    const uint16_t setId = cvdata::ItemDBClient::instance().getItemInfo(record.nID)->_wSetID;
    if (setId != 0) worn.sets[setId].push_back(position);
    addGems(record, worn.sums);
    if (k == kRingPosition) worn.ringLevel = embedRingLevel(record.nID);
  }
  return worn;
}

namespace {

// The whole-body effects and the two glows of the gems.
void showGemEffects(CClientCharBase& c, const EmbedEquipment& worn) {
  const EmbedGemSums& sums = worn.sums;
  c.showEmbedEffect("hp", sums.hp, kSlotHp);
  c.showEmbedEffect("mp", sums.mp, kSlotMp);
  if (worn.weapon && (sums.attack != 0 || sums.magicAttack != 0)) {
    if (sums.attack > sums.magicAttack)
      c.showEmbedGlow("attack", sums.attack, false);
    else
      c.showEmbedGlow("m_attack", sums.magicAttack, false);
  } else {
    c.showEmbedGlow("m_attack", -1, false);
  }
  if (sums.defence > sums.magicDefence)
    c.showEmbedGlow("defence", sums.defence, true);
  else if (sums.magicDefence != 0)
    c.showEmbedGlow("m_defence", sums.magicDefence, true);
  else
    c.showEmbedGlow("m_defence", -1, true);
  if (sums.velocity > sums.critical) {
    c.detachEmbedEffect("critical_attack", kSlotCritical);
    c.showEmbedEffect("velocity", sums.velocity, kSlotVelocity);
  } else {
    c.detachEmbedEffect("velocity", kSlotVelocity);
    c.showEmbedEffect("critical_attack", sums.critical, kSlotCritical);
  }
}

// The PK and evil-PK auras (the evil one wins), the banner and the ring.
void showAuras(CClientCharBase& c, int32_t ringLevel) {
  if (c._bPKState != 0 && c._bEvilPK == 0) {
    c.detachEmbedEffect("evil_pk", kSlotEvilPk);
    c.showEmbedEffect("pk", 1, kSlotPk);
  } else {
    c.detachEmbedEffect("pk", kSlotPk);
  }
  if (c._bEvilPK != 0) {
    c.detachEmbedEffect("pk", kSlotPk);
    c.showEmbedEffect("evil_pk", 1, kSlotEvilPk);
  } else {
    c.detachEmbedEffect("evil_pk", kSlotEvilPk);
  }
  if (c._buffers.has(kBannerBuffId))
    c.showEmbedEffect("biaoqi", 1, kSlotBanner);
  else
    c.detachEmbedEffect("biaoqi", kSlotBanner);
  if (ringLevel != 0)
    c.showEmbedEffect("ring1", ringLevel, kSlotRing);
  else
    c.detachEmbedEffect("ring1", kSlotRing);
}

}  // namespace

// False, changing nothing, while the table cannot be read.
bool CClientCharBase::changeEmbedEffect() {
  zephrin::Item* records = equipmentOf(*this);
  const EmbedEquipment worn = collectEmbedEquipment(records, _cShowEquipSet);
  if (!loadEmbedEffectTable()) return false;
  showGemEffects(*this, worn);
  showAuras(*this, worn.ringLevel);
  replaySetEffects(*this, worn.sets, records);
  return true;
}

}  // namespace client::characters
