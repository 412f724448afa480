// The bank's messages on any bytes, headless, through the message table as
// the client reaches them: 308, 349 and 350 through the game object and the
// bank group of its dialog port, 348 and 636 to the bank, and the titles'
// 389, 390 and 430 to the equipment dialog, with a fixed item table and
// the inventory beside the bank. The first byte gives the extra inventory
// room, the second the extra bank room (0 to 120 each); then each message
// is a byte picking one of the eight, a u16 length and that many bytes
// after the message's id. After every message each occupied bank record
// names its own slot, no slot at or above either room is occupied, 349 and
// 350 keep every item's pieces over the bank and the inventory (a partial
// deposit adds the one record it splits off, nothing else adds or drops
// one), 348 never adds an occupied record, and 308's records encoded
// again decode the same. Reads stay within the message under ASan.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "client/characters/client_char_user.h"
#include "client/data/item_db.h"
#include "client/data/item_writer.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_bank.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/inventory_messages.h"
#include "client/game/messages/item_messages.h"
#include "client/game/world/game.h"
#include "client/game/world/game_dialog_port.h"
#include "data_folder_fuzz.h"
#include "headless_gui.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "script/event_dispatcher.h"
#include "zephrin/item.h"

namespace {

using client::dialogs::CDlgBank;
using client::dialogs::CDlgEquip;
using client::dialogs::CDlgItem;
namespace msg = cvgame::msg;

constexpr uint16_t kTitleSelect = 389;
constexpr uint16_t kTitleDelete = 390;
constexpr uint16_t kTitleAdd = 430;
constexpr std::array<uint16_t, 8> kMessages = {
    msg::kItemBank,    msg::kBankMove, msg::kItemDeposit, msg::kItemWithdraw,
    msg::kBankAbandon, kTitleSelect,   kTitleDelete,      kTitleAdd};

void fail(const char* what) {
  std::fprintf(stderr, "bank invariant broken: %s\n", what);
  std::abort();
}

// A stack of 20, charges of 10, a container, a sword and a stack of 99.
std::vector<cvdata::test::TestItem> itemTable() {
  const auto type = &cvdata::test::ItemOfKind;
  cvdata::test::TestItem pouch = type(1003, 0x2000000, 1);
  pouch.func[0] = 7;
  pouch.func[1] = 50;
  return {type(1001, 0x1000, 20), type(1002, 0x8000000, 10), pouch, type(1004, 0x1, 100),
          type(2001, 0x1000, 99)};
}

// The port's bank group and the inventory's showing, as the client's.
class BankPort : public cvgame::world::GameDialogPort {
 public:
  bool SetBankItemList(std::span<const zephrin::Item> items) override {
    return client::dialogs::BankPortSetItemList(items);
  }
  bool onA2CDeposit(uint8_t slot, uint8_t bankSlot, uint32_t count) override {
    return client::dialogs::BankPortDeposit(slot, bankSlot, count);
  }
  bool onA2CWithdraw(uint8_t bankSlot, uint8_t slot) override {
    return client::dialogs::BankPortWithdraw(bankSlot, slot);
  }
  bool bankShown() override { return client::dialogs::BankPortShown(); }
  void showBank() override { client::dialogs::BankPortShow(); }
  bool inventoryShown() override { return CDlgItem::isShow(); }
  void showInventory() override { CDlgItem::Instance()->Show(true, false); }
};

struct World {
  FuzzDataFolder folder;
  BankPort port;
  std::unique_ptr<cvgame::world::CGame> game;
  int32_t extraRoom = 0;
  int32_t bankRoom = 0;
};

World& world() {
  static World& made = *[] {
    auto* w = new World;
    if (!w->folder.mount("/fuzzbank")) std::abort();
    w->folder.write("item.bin", cvdata::test::itemBin(itemTable()));
    startHeadlessGui();
    cvgame::world::GameServices services;
    services.dialogPort = &w->port;
    w->game = std::make_unique<cvgame::world::CGame>(services);
    auto* user = new client::characters::CClientCharUser(0);
    user->MPID = orvix::kernel::bxMPID{7, 1};
    w->game->setUser(user);
    namespace handlers = cvgame::handlers;
    handlers::setScriptListeners([](const uint8_t*, uint32_t) { return false; });
    handlers::setTargetHandler(
        handlers::Target::CGame,
        [w](uint16_t id, orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
          return w->game->handleMessage(id, nullptr, message, length);
        });
    client::dialogs::LinkBankMessages(true);
    client::dialogs::LinkEquipMessages(true);
    return w;
  }();
  return made;
}

void fillNeighbours(World& w) {
  client::dialogs::FillStorageNeighbours(true);
  client::dialogs::Neighbours().vip.value = [&w](uint8_t kind) {
    return kind == CDlgItem::kVipInventoryRoom ? w.extraRoom
           : kind == CDlgBank::kVipBankRoom    ? w.bankRoom
                                               : 0;
  };
}

// The pieces a record counts as: its stack, its uses, or 1.
uint32_t pieces(const zephrin::Item& item) {
  const zephrin::ItemInfoClient* type = cvdata::ItemDBClient::instance().getItemInfo(item.nID);
  if ((type->nType & zephrin::ItemInfoBase::kStackable) != 0) return item.wCountOrEndure;
  if ((type->nType & zephrin::ItemInfoBase::kStacksByUses) != 0) return item.numberOfUses();
  return 1;
}

struct Holding {
  std::map<uint32_t, uint64_t> piecesById;
  int bankRecords = 0;
  int records = 0;
};

Holding holding(const CDlgItem& items, const CDlgBank& bank) {
  Holding held;
  for (std::span<const zephrin::Item> side : {std::span<const zephrin::Item>(items.records()),
                                              std::span<const zephrin::Item>(bank.records())})
    for (const zephrin::Item& record : side) {
      if (record.nID == 0) continue;
      held.piecesById[uint32_t{record.nID}] += pieces(record);
      ++held.records;
    }
  for (const zephrin::Item& record : bank.records()) held.bankRecords += record.nID != 0;
  return held;
}

void checkSlots(const CDlgItem& items, const CDlgBank& bank) {
  const int32_t bankRoom = CDlgBank::getRoomCount();
  const int32_t room = CDlgItem::getInvRoomCount();
  for (int32_t slot = 0; slot < CDlgBank::kSlotCount; ++slot) {
    const zephrin::Item& record = bank.records()[slot];
    if (bank.lockBytes()[slot] > 1) fail("a bank lock byte other than 0 or 1");
    if (record.nID == 0) continue;
    if (record.cSlot != slot) fail("a bank record away from its slot");
    if (slot >= bankRoom) fail("a bank record outside the bank's room");
  }
  for (int32_t slot = room; slot < CDlgItem::kSlotCount; ++slot)
    if (items.records()[slot].nID != 0) fail("an inventory record outside the room");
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

// 308's records, walked as the game walks them, encoded again read the
// same; and so does the message.
void checkBankList(const std::vector<uint8_t>& message) {
  msg::ItemBank list;
  if (msg::decode(message.data(), static_cast<uint32_t>(message.size()), list) < 0) return;
  msg::Bytes again;
  msg::encode(list, again);
  msg::ItemBank reread;
  if (msg::decode(again.data(), static_cast<uint32_t>(again.size()), reread) < 0 ||
      reread.count != list.count || reread.records != list.records)
    fail("a bank list decoded again");
  const auto size = static_cast<int32_t>(list.records.size());
  for (int32_t at = 0, n = 0; n < list.count && at < size; ++n) {
    zephrin::Item item;
    item.clear();
    const int32_t used = item.decode(list.records.data() + at, size - at, false);
    if (used <= 0) break;
    at += used;
    zephrin::CompactItem compact{};
    const int32_t length = item.encode(compact, false);
    zephrin::Item decoded;
    decoded.clear();
    if (decoded.decode(compact.data(), length, false) != length) fail("a bank record's encoding");
    if (!sameCarried(decoded, item)) fail("a bank record decoded again");
  }
}

void checkAfter(uint16_t id, const Holding& before, const Holding& after) {
  if (id == msg::kBankMove && after.bankRecords > before.bankRecords)
    fail("a move inside the bank added a record");
  if (id != msg::kItemDeposit && id != msg::kItemWithdraw) return;
  if (after.piecesById != before.piecesById) fail("a deposit or withdrawal changed the pieces");
  const int added = after.records - before.records;
  if (added < 0 || added > (id == msg::kItemDeposit ? 1 : 0))
    fail("a deposit or withdrawal added or dropped a record");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& w = world();
  if (size < 2) return 0;
  w.extraRoom = data[0] % 121;
  w.bankRoom = data[1] % 121;
  fillNeighbours(w);
  CDlgItem* items = CDlgItem::Instance();
  CDlgBank* bank = CDlgBank::Instance();
  CDlgEquip::Instance();
  for (size_t at = 2; at + 3 <= size;) {
    const uint16_t id = kMessages[data[at] % kMessages.size()];
    const size_t wanted = data[at + 1] | data[at + 2] << 8;
    at += 3;
    const size_t taken = wanted < size - at ? wanted : size - at;
    std::vector<uint8_t> message = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
    message.insert(message.end(), data + at, data + at + taken);
    at += taken;
    const Holding before = holding(*items, *bank);
    const cvgame::handlers::MessageRow* row = cvgame::handlers::findRow(id);
    if (row == nullptr) fail("a bank message without its row");
    cvgame::handlers::processRow(*row, nullptr, message.data(),
                                 static_cast<uint32_t>(message.size()));
    checkSlots(*items, *bank);
    checkAfter(id, before, holding(*items, *bank));
    if (id == msg::kItemBank) checkBankList(message);
  }
  orvix::kernel::getScriptListenerRegistry().dispatchCustomEvents();
  CDlgBank::destroy();
  CDlgItem::destroy();
  CDlgEquip::destroy();
  orvix::engine::CDlgMgr::instance().destroyAll();
  client::dialogs::Neighbours().clear();
  return 0;
}
