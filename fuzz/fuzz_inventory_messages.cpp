// The inventory's and the equipment's server messages on any bytes,
// headless, with a fixed item table, a user in the game and the equipment
// dialog beside it. The first byte gives the extra room (0 to 120, so up
// to all 150 slots); then each message is a byte picking one of the
// inventory's 26 messages, the equipment's 6 or its two confirmations (an
// equip and a take-off, called with the first two bytes as record index
// and inventory slot), a u16 length and that many bytes after the
// message's id. After every message each occupied record sits at its own
// slot and within the room, every lock byte is 0 or 1, every occupied
// equipment record names its own index, and a list's records encoded and
// decoded again are the same; the confirmations keep the number of
// occupied records over the inventory and the equipment, except that a
// take-off without a slot removes its record. Reads stay within the
// message under ASan.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "client/characters/client_char_user.h"
#include "client/data/item_writer.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/game/messages/inventory_messages.h"
#include "client/game/world/game.h"
#include "data_folder_fuzz.h"
#include "headless_gui.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "script/event_dispatcher.h"
#include "zephrin/item.h"

namespace {

using client::dialogs::CDlgEquip;
using client::dialogs::CDlgItem;
using Handler = int32_t (CDlgItem::*)(const uint8_t*, uint32_t);
using EquipHandler = int32_t (CDlgEquip::*)(const uint8_t*, uint32_t);
namespace msg = cvgame::msg;

struct Entry {
  uint16_t id;
  Handler handler;
};
constexpr std::array<Entry, 26> kMessages = {{
    {msg::kItemInventory, &CDlgItem::OnA2CInventory},
    {msg::kItemGet, &CDlgItem::OnA2CItemGet},
    {msg::kItemMove, &CDlgItem::OnA2CItemMove},
    {msg::kItemSignInfo, &CDlgItem::OnA2CItemSignInfo},
    {msg::kItemCount, &CDlgItem::OnA2CItemCount},
    {msg::kItemEndure, &CDlgItem::OnA2CItemEndure},
    {msg::kItemFix, &CDlgItem::OnA2CItemFix},
    {msg::kItemGold, &CDlgItem::OnA2CItemGold},
    {msg::kEnchantItemOk, &CDlgItem::onA2CEnchantOK},
    {msg::kItemQuality, &CDlgItem::OnA2CItemQuality},
    {msg::kItemQualityFailed, &CDlgItem::onA2CUpgradeQualityFailed},
    {msg::kItemHole, &CDlgItem::OnA2CItemHole},
    {msg::kItemHoleFailed, &CDlgItem::OnA2CItemHoleFailed},
    {msg::kItemGem, &CDlgItem::OnA2CItemGem},
    {msg::kItemGemFailed, &CDlgItem::onA2CRemoveGemFailed},
    {msg::kGemRemove, &CDlgItem::OnA2CGemRemove},
    {msg::kGemRemoveFailed, &CDlgItem::OnA2CGemRemoveFailed},
    {msg::kRecordTeleportPoint, &CDlgItem::OnA2CRecordTeleportPoint},
    {msg::kRemoveFreezeReply, &CDlgItem::OnA2CRemoveFreezeReply},
    {msg::kHomeUnlockItem, &CDlgItem::OnA2CHomeUnlockItem},
    {msg::kItemSetHomeTime, &CDlgItem::OnA2CItemSetHomeTime},
    {msg::kItemTime, &CDlgItem::OnA2CItemTime},
    {msg::kItemFreeze, &CDlgItem::OnA2CItemFreeze},
    {msg::kItemLock, &CDlgItem::OnA2CItemLock},
    {msg::kFetchToItem, &CDlgItem::OnA2CFetchToItem},
    {msg::kFetchToItemFailed, &CDlgItem::OnA2CFetchToItemFailed},
}};

struct EquipEntry {
  uint16_t id;
  EquipHandler handler;
};
constexpr std::array<EquipEntry, 6> kEquipMessages = {{
    {msg::kEquipShow, &CDlgEquip::onA2CEquipShow},
    {msg::kEquipGet, &CDlgEquip::OnA2CItemGet},
    {msg::kEquipFix, &CDlgEquip::onA2CEquipFix},
    {msg::kEnchantEquipOk, &CDlgEquip::onA2CEnchantOK},
    {msg::kPrivityChange, &CDlgEquip::onA2CPrivityChange},
    {msg::kEquipAbandon, &CDlgEquip::onA2CEquipAbandon},
}};
// The picks after the messages: the equip and the take-off confirmations.
constexpr size_t kEquipPick = kMessages.size() + kEquipMessages.size();
constexpr size_t kUnequipPick = kEquipPick + 1;
constexpr size_t kPicks = kUnequipPick + 1;

void fail(const char* what) {
  std::fprintf(stderr, "inventory invariant broken: %s\n", what);
  std::abort();
}

// One type of each kind the inventory tells apart.
std::vector<cvdata::test::TestItem> itemTable() {
  const auto type = &cvdata::test::ItemOfKind;
  cvdata::test::TestItem pouch = type(1003, 0x2000000, 1);
  pouch.func[0] = 7;
  pouch.func[1] = 50;
  cvdata::test::TestItem well = type(1005, 0x8000000, 1);
  well.func[0] = CDlgItem::kFetchFunction;
  well.y[0] = 100;
  cvdata::test::TestItem herb = type(1007, 0x1000, 20);
  herb.func[0] = 7;
  return {
      type(1001, 0x1000, 20), type(1002, 0x8000000, 10), pouch, type(1004, 0x1, 100), well, herb};
}

struct World {
  FuzzDataFolder folder;
  std::unique_ptr<cvgame::world::CGame> game;
  int32_t extraRoom = 0;
};

World& world() {
  static World& made = *[] {
    auto* w = new World;
    if (!w->folder.mount("/fuzzinventory")) std::abort();
    w->folder.write("item.bin", cvdata::test::itemBin(itemTable()));
    startHeadlessGui();
    client::dialogs::Neighbours().vip.value = [w](uint8_t kind) {
      return kind == CDlgItem::kVipInventoryRoom ? w->extraRoom : 0;
    };
    w->game = std::make_unique<cvgame::world::CGame>(cvgame::world::GameServices{});
    auto* user = new client::characters::CClientCharUser(0);
    user->MPID = orvix::kernel::bxMPID{7, 1};
    w->game->setUser(user);
    return w;
  }();
  return made;
}

// The carried fields of a record, as a compact form keeps them.
bool sameCarried(const zephrin::Item& a, const zephrin::Item& b) {
  for (uint32_t hole = 0; hole < 4; ++hole)
    if (a.hole(hole) != b.hole(hole)) return false;
  return a.nID == b.nID && a.cSlot == b.cSlot && a.wCountOrEndure == b.wCountOrEndure &&
         a.wCurrEndureMax == b.wCurrEndureMax && a.nUID == b.nUID &&
         std::memcmp(a.use, b.use, 7) == 0 && std::memcmp(a.addPro, b.addPro, 4) == 0 &&
         a.nTime == b.nTime;
}

// The list message encoded again reads the same, and so does each of its
// records.
void checkList(const std::vector<uint8_t>& message) {
  msg::ItemInventory list;
  if (msg::decode(message.data(), static_cast<uint32_t>(message.size()), list) < 0) return;
  msg::Bytes again;
  msg::encode(list, again);
  msg::ItemInventory reread;
  if (msg::decode(again.data(), static_cast<uint32_t>(again.size()), reread) < 0)
    fail("a list encoded again");
  if (reread.dataLength != list.dataLength || reread.records != list.records)
    fail("a list decoded again");
  for (const zephrin::Item& item : list.items()) {
    zephrin::CompactItem compact{};
    const int32_t length = item.encode(compact, false);
    zephrin::Item decoded;
    if (decoded.decode(compact.data(), length, false) != length) fail("a record's encoding");
    if (!sameCarried(decoded, item)) fail("a record decoded again");
  }
}

void checkRecords(const CDlgItem& items) {
  const int32_t room = CDlgItem::getInvRoomCount();
  for (int32_t slot = 0; slot < CDlgItem::kSlotCount; ++slot) {
    const zephrin::Item& record = items.records()[slot];
    if (items.lockBytes()[slot] > 1) fail("a lock byte other than 0 or 1");
    if (record.nID == 0) continue;
    if (record.cSlot != slot) fail("a record away from its slot");
    if (slot >= room) fail("a record outside the room");
  }
}

void checkEquipment(CDlgEquip& equip) {
  for (uint8_t index = 0; index < client::dialogs::kEquipRecords; ++index) {
    const zephrin::Item& record = *equip.getEquipItem(index);
    if (record.nID != 0 && record.cSlot != index) fail("an equipment record away from its index");
  }
}

int occupied(const CDlgItem& items, CDlgEquip& equip) {
  int count = 0;
  for (const zephrin::Item& record : items.records()) count += record.nID != 0;
  for (uint8_t index = 0; index < client::dialogs::kEquipRecords; ++index)
    count += equip.getEquipItem(index)->nID != 0;
  return count;
}

// A confirmation with the message's first two bytes as index and slot.
void confirm(bool equipping, const std::vector<uint8_t>& body, CDlgItem& items, CDlgEquip& equip) {
  const uint8_t index = body.size() > 2 ? body[2] : 0;
  const uint8_t slot = body.size() > 3 ? body[3] : 0;
  const int before = occupied(items, equip);
  const bool removes = !equipping && slot == CDlgItem::kNone &&
                       index < client::dialogs::kEquipRecords &&
                       equip.getEquipItem(index)->nID != 0;
  if (equipping)
    equip.OnA2CEquip(index, slot);
  else
    equip.OnA2CUnequip(index, slot);
  if (occupied(items, equip) != before - (removes ? 1 : 0))
    fail("a confirmation changed the number of occupied records");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& w = world();
  if (size == 0) return 0;
  w.extraRoom = data[0] % 121;
  CDlgItem* items = CDlgItem::Instance();
  CDlgEquip* equip = CDlgEquip::Instance();
  zephrin::Item sword;
  sword.nID = 1004;
  sword.cSlot = 2;
  sword.wCountOrEndure = 30;
  sword.wCurrEndureMax = 100;
  *equip->getEquipItem(2) = sword;
  for (size_t at = 1; at + 3 <= size;) {
    const size_t pick = data[at] % kPicks;
    const size_t wanted = data[at + 1] | data[at + 2] << 8;
    at += 3;
    const size_t taken = wanted < size - at ? wanted : size - at;
    uint16_t id = 0;
    if (pick < kMessages.size())
      id = kMessages[pick].id;
    else if (pick < kEquipPick)
      id = kEquipMessages[pick - kMessages.size()].id;
    std::vector<uint8_t> message = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
    message.insert(message.end(), data + at, data + at + taken);
    at += taken;
    const uint32_t length = static_cast<uint32_t>(message.size());
    if (pick < kMessages.size())
      (items->*kMessages[pick].handler)(message.data(), length);
    else if (pick < kEquipPick)
      (equip->*kEquipMessages[pick - kMessages.size()].handler)(message.data(), length);
    else
      confirm(pick == kEquipPick, message, *items, *equip);
    checkRecords(*items);
    checkEquipment(*equip);
    if (id == msg::kItemInventory) checkList(message);
  }
  orvix::kernel::getScriptListenerRegistry().dispatchCustomEvents();
  CDlgItem::destroy();
  CDlgEquip::destroy();
  orvix::engine::CDlgMgr::instance().destroyAll();
  return 0;
}
