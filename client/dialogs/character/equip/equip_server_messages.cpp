// The equipment's other server messages: another player's shown
// equipment (299), an item that arrives in a record (311), a repair
// (344), an enchantment (406), a privity (495) and a destroyed item
// (637). A record index of 28 or more is refused with an Error line and
// nothing written.
#include <cstring>

#include "../../items/inventory/inventory_message_steps.h"
#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/game/messages/inventory_messages.h"
#include "equip_rules.h"
#include "equip_services.h"
#include "equip_world.h"
#include "orvix/kernel/logger.h"
#include "zephrin/item_info.h"

namespace client::dialogs {

namespace {

using inventory_steps::readMessage;

// The sound of a repair.
constexpr int32_t kRepairSound = 1;
// Where a record keeps its privity: the first word of its use block.
constexpr size_t kPrivityAt = 17;

// Returns true when the index is refused, so a handler can leave on a true result before it
// touches m_aEquip or a player's array. Index 27 passes silently; 28 is logged under the handler's
// name and refused.
bool refuseIndex(const char* handler, uint32_t index) {
  if (index < kEquipRecords) return false;
  orvix::kernel::LogError("[CDlgEquip::%s] record index %u is no record\r\n", handler, index);
  return true;
}

// A compact record of the message; false when it is empty or does not read.
bool readRecord(const cvgame::msg::Bytes& bytes, zephrin::Item& item) {
  // Clearing first means that a record which is empty or does not read leaves a blank item, not
  // the values of an earlier one.
  item.clear();
  return !bytes.empty() && item.decode(bytes.data(), static_cast<int32_t>(bytes.size()), false) > 0;
}

}  // namespace

// Handles only what other players wear: for the local player it returns 0 and changes nothing,
// since the user's own records are kept in m_aEquip by the other handlers. An unreadable message,
// a refused index, an unknown player or an unreadable record gives -1, and in each case the
// player's array is left as it was.
int32_t CDlgEquip::onA2CEquipShow(const uint8_t* message, uint32_t length) {
  cvgame::msg::EquipShow show;
  if (!readMessage(message, length, show)) return -1;
  if (refuseIndex("onA2CEquipShow", show.position)) return -1;
  client::characters::CClientCharPlayer* player = inventory_steps::player(show.player);
  if (player == nullptr) return -1;
  if (inventory_steps::isUser(player)) return 0;
  zephrin::Item item;
  // The empty case has to be split off here because readRecord reports an empty record as a
  // failure, while in this message it is valid and stores the blank item.
  if (!show.record.empty() && !readRecord(show.record, item)) {
    orvix::kernel::LogInfo("[CDlgEquip::onA2CEquipShow]: item read size == 0! \r\n");
    return -1;
  }
  // An empty record clears the position.
  player->getEquipArray()[show.position] = item;
  // Must follow the store, since the embed effects are rebuilt from the records the character
  // reads.
  equip_world::refreshWorn(*player, true);
  return 0;
}

// The message carries no separate index: the position is the cSlot of the decoded record. The
// record therefore has to be read first, and its slot is then checked like an index from any other
// message.
int32_t CDlgEquip::OnA2CItemGet(const uint8_t* message, uint32_t length) {
  cvgame::msg::EquipGet get;
  if (!readMessage(message, length, get)) return -1;
  zephrin::Item item;
  if (!readRecord(get.record, item)) {
    orvix::kernel::LogError("[CDlgEquip::OnA2CItemGet] the item record does not read\r\n");
    return -1;
  }
  const uint8_t index = item.cSlot;
  if (refuseIndex("OnA2CItemGet", index)) return -1;
  // An occupied position is only logged. The arriving record still replaces the one that was
  // there.
  if (m_aEquip[index].nID != 0)
    orvix::kernel::LogInfo("[CDlgEquip::OnA2CItemGet]%d格已经有装备了。\n", index);
  m_aEquip[index] = item;
  updateCell(index, 1, true);
  inventory_steps::refreshNpcQuestMarks();
  inventory_steps::playSound(equip_rules::typeOf(item.nID).wSoundPick);
  equip_services::RefreshActionBars();
  // Posted last, so that a script listener that looks at the equipment finds the record stored and
  // the cell updated.
  equip_world::postEvent(kEventEquipGot, static_cast<int32_t>(item.nID), index);
  return 0;
}

// Works on one of two targets. For another player only the two endurance values of the worn record
// change; for the local player the record in m_aEquip changes and the panel, the sound and the
// dependent dialogs follow. A player that is not found is no error and gives 0.
int32_t CDlgEquip::onA2CEquipFix(const uint8_t* message, uint32_t length) {
  cvgame::msg::EquipFix fix;
  if (!readMessage(message, length, fix)) return -1;
  if (refuseIndex("onA2CEquipFix", fix.index)) return -1;
  client::characters::CClientCharPlayer* player = inventory_steps::player(fix.player);
  if (player != nullptr && !inventory_steps::isUser(player)) {
    zephrin::Item& worn = player->getEquipArray()[fix.index];
    worn.wCurrEndureMax = fix.maximum;
    worn.wCountOrEndure = fix.endurance;
    return 0;
  }
  if (player == nullptr) return 0;
  zephrin::Item& record = m_aEquip[fix.index];
  // Has to be read before the new endurance overwrites the old, or the repair of a broken item
  // could no longer be told from an ordinary one.
  const bool wasBroken = record.wCountOrEndure == 0;
  record.wCurrEndureMax = fix.maximum;
  record.wCountOrEndure = fix.endurance;
  // Only an item that stood at endurance 0 has its attributes added and its look refreshed again.
  // A repair from 5 to 100 skips both, as does a record without an item.
  if (wasBroken && record.nID != 0) {
    client::characters::CClientCharUser* user = inventory_steps::user();
    user->setAttributeByAddEquip(fix.index);
    equip_world::refreshWorn(*user, true);
  }
  // The division gives the set a record belongs to. With 14 positions in a set, record 16 is
  // position 2 of set 1, so its cell is redrawn only while set 1 is shown.
  if (fix.index / kEquipPositions == shownSet()) updateCell(fix.index, 1, true);
  inventory_steps::playSound(kRepairSound);
  Neighbours().refreshEndurance();
  inventory_steps::refreshNpcShop();
  return 0;
}

// Changes no record: it checks that the index is in range and logs when the item there is not
// equipment. That second case still returns 0.
int32_t CDlgEquip::onA2CEnchantOK(const uint8_t* message, uint32_t length) {
  cvgame::msg::EnchantEquipOk enchanted;
  if (!readMessage(message, length, enchanted)) return -1;
  if (enchanted.index >= kEquipRecords) {
    orvix::kernel::LogError("[CDlgEquip::onA2CEnchantOK] 付魔的位置越界\r\n");
    return -1;
  }
  const zephrin::Item& record = m_aEquip[enchanted.index];
  if (!equip_rules::isEquipment(equip_rules::typeOf(record.nID).nType))
    orvix::kernel::LogInfo("[CDlgEquip::onA2CEnchantOK] 付魔的物品不是装备\r\n");
  return 0;
}

// Writes the privity low byte first into bytes 17 and 18 of the record, so 0x0102 is stored as 02,
// 01. It goes byte by byte because the offset is odd and a 16-bit write there would be unaligned.
int32_t CDlgEquip::onA2CPrivityChange(const uint8_t* message, uint32_t length) {
  cvgame::msg::PrivityChange change;
  if (!readMessage(message, length, change)) return -1;
  if (refuseIndex("onA2CPrivityChange", change.index)) return -1;
  uint8_t* bytes = reinterpret_cast<uint8_t*>(&m_aEquip[change.index]);
  bytes[kPrivityAt] = static_cast<uint8_t>(change.privity);
  bytes[kPrivityAt + 1] = static_cast<uint8_t>(change.privity >> 8);
  return 0;
}

// Returns 1 when a record was emptied, 0 when the message matches nothing held, and -1 when it
// does not read. The item id must equal the one in the record, so a message about an item that has
// since been replaced leaves the new one alone. The range test stands before the array access and
// guards it.
int32_t CDlgEquip::onA2CEquipAbandon(const uint8_t* message, uint32_t length) {
  cvgame::msg::EquipAbandon abandon;
  if (!readMessage(message, length, abandon)) return -1;
  if (abandon.itemId == 0 || abandon.index >= kEquipRecords ||
      m_aEquip[abandon.index].nID != abandon.itemId)
    return 0;
  // An nID of 0 marks the record as empty, which is what OnA2CItemGet tests; the other fields keep
  // their old values. The cell and the neighbouring dialogs are refreshed after this, so that they
  // see the position empty.
  m_aEquip[abandon.index].nID = 0;
  updateCell(abandon.index, 1, true);
  setPromptDirty(true);
  equip_world::afterMove(abandon.index);
  return 1;
}

}  // namespace client::dialogs
