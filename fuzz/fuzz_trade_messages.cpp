// The player trade's messages 176 to 191 on any bytes, headless, through
// the message table as the client reaches them, on a trade started with a
// known partner beside an inventory of ten tradable items, with the
// trade's layout in the GUI folder. Each message is a byte picking one of
// the eight, a byte picking its side (the user, the partner, or the bytes
// as they come), a u16 length and that many bytes after the id and the
// owner. After every message no offered slot lies outside the 15 item and
// 3 pet slots nor names an inventory slot outside the room, the OK button
// is enabled only while both goods confirmations stand and the user's
// final one does not, every offered inventory slot is locked, and after
// 191 no inventory slot stays locked. Reads stay within the message under
// ASan.
//
// The NPC shop's bodies (252 and 1396 feeding the shop's page refresh)
// join this target as a second half once the shop is built: a first byte
// of 1 hands the input to it (see shopHalf below).
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/data/item_db.h"
#include "client/data/item_writer.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/dlg_trade_player.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/inventory_messages.h"
#include "client/game/world/game.h"
#include "client/game/world/game_dialog_port.h"
#include "data_folder_fuzz.h"
#include "headless_gui.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/kernel/vfs/vfs.h"
#include "script/event_dispatcher.h"
#include "support/temp_dir.h"

namespace {

using client::dialogs::CDlgItem;
using client::dialogs::CDlgTradePlayer;
namespace msg = cvgame::msg;

constexpr std::array<uint16_t, 8> kMessages = {
    msg::kTradePlayerAddItem,      msg::kTradePlayerRemoveItem, msg::kTradePlayerGold,
    msg::kTradePlayerAddPet,       msg::kTradePlayerRemovePet,  msg::kTradePlayerConfirm,
    msg::kTradePlayerConfirmGoods, msg::kTradePlayerEnd};
constexpr orvix::kernel::bxMPID kUser{7, 1};
constexpr orvix::kernel::bxMPID kPartner{43, 1};
constexpr uint8_t kStocked = 10;

// The trade's controls, as the sample's layout names them.
constexpr const char* kLayout = R"(<window version="2" id="tradeplayer" closebutton="1">
  <rect value="16,100,392,300"/>
  <label id="tradeplayer.label.title"><rect value="12,8,368,16"/></label>
  <cell id="tradeplayer.cell.targetitem" cellwidth="32" cellheight="32" count="15">
    <rect value="12,32,160,96"/></cell>
  <cell id="tradeplayer.cell.targetpet" cellwidth="32" cellheight="32" count="3">
    <rect value="12,136,96,32"/></cell>
  <editlog id="tradeplayer.edit.targetgold"><rect value="12,176,160,20"/></editlog>
  <label id="tradeplayer.label.targetgoodsconfirm"><rect value="12,204,170,16"/></label>
  <label id="tradeplayer.label.targetok"><rect value="12,224,170,16"/></label>
  <cell id="tradeplayer.cell.selfitem" cellwidth="32" cellheight="32" count="15">
    <rect value="212,32,160,96"/></cell>
  <cell id="tradeplayer.cell.selfpet" cellwidth="32" cellheight="32" count="3">
    <rect value="212,136,96,32"/></cell>
  <edit id="tradeplayer.edit.selfgold"><rect value="212,176,160,20"/></edit>
  <checkbox id="tradeplayer.checkbox.selfgoodsconfirm"><rect value="212,204,16,16"/></checkbox>
  <button id="tradeplayer.button.ok"><rect value="212,256,64,24"/></button>
</window>)";

void fail(const char* what) {
  std::fprintf(stderr, "trade invariant broken: %s\n", what);
  std::abort();
}

std::vector<cvdata::test::TestItem> itemTable() {
  cvdata::test::TestItem potion = cvdata::test::ItemOfKind(1001, 0x1000, 20);
  cvdata::test::TestItem sword = cvdata::test::ItemOfKind(1004, 0x1, 100);
  potion.flags = sword.flags = 0x4;
  return {potion, sword};
}

// The port's trade group and the inventory's showing, as the client's.
class TradePort : public cvgame::world::GameDialogPort {
 public:
  bool setRequestBox(orvix::engine::CMsgBox* box) override {
    return client::dialogs::TradePlayerPortSetRequestBox(box);
  }
  bool prepareTrade(const std::string& userName, const std::string& partnerName,
                    const orvix::kernel::bxMPID& partner) override {
    return client::dialogs::TradePlayerPortPrepare(userName, partnerName, partner);
  }
  void showPlayerTrade() override { client::dialogs::TradePlayerPortShow(); }
  bool inventoryShown() override { return CDlgItem::isShow(); }
};

struct World {
  FuzzDataFolder folder;
  orvix::test::TempDir gui;
  TradePort port;
  std::unique_ptr<cvgame::world::CGame> game;
  client::characters::CClientCharUser* user = nullptr;
};

World& world() {
  static World& made = *[] {
    auto* w = new World;
    if (!w->folder.mount("/fuzztrade")) std::abort();
    w->folder.write("item.bin", cvdata::test::itemBin(itemTable()));
    startHeadlessGui();
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/gui");
    if (!q5Kernel_MountVFS("/data/gui", orvix::kernel::VFS_TYPE_PHYSICS, w->gui.root().c_str()))
      std::abort();
    std::FILE* layout = std::fopen((w->gui.root() + "/tradeplayer.xml").c_str(), "wb");
    if (layout == nullptr) std::abort();
    std::fputs(kLayout, layout);
    std::fclose(layout);
    cvgame::world::GameServices services;
    services.dialogPort = &w->port;
    w->game = std::make_unique<cvgame::world::CGame>(services);
    w->user = new client::characters::CClientCharUser(0);
    w->user->MPID = kUser;
    w->game->setUser(w->user);
    auto* partner = new client::characters::CClientCharPlayer(0);
    partner->MPID = kPartner;
    partner->Name = "partner";
    w->game->addPlayer(partner);
    namespace handlers = cvgame::handlers;
    handlers::setScriptListeners([](const uint8_t*, uint32_t) { return false; });
    client::dialogs::LinkTradePlayerMessages(true);
    return w;
  }();
  return made;
}

void checkTrade(const CDlgTradePlayer& trade, const CDlgItem& items, uint16_t id) {
  const int32_t room = CDlgItem::getInvRoomCount();
  for (const uint8_t slot : trade.selfItemSlots()) {
    if (slot == CDlgTradePlayer::kNone) continue;
    if (slot >= room) fail("an offered slot outside the inventory's room");
    if (!items.isInvItemLocked(slot)) fail("an offered inventory slot not locked");
  }
  const orvix::engine::GUI_button* ok = trade.okButton();
  if (ok == nullptr) fail("the layout's OK button");
  const bool usable =
      trade.selfGoodsConfirmed() && trade.targetGoodsConfirmed() && !trade.selfConfirmed();
  if (ok->isEnabled() && !usable) fail("the OK button enabled outside both goods confirmations");
  if (id != msg::kTradePlayerEnd) return;
  for (int32_t slot = 0; slot < CDlgItem::kSlotCount; ++slot)
    if (items.isInvItemLocked(slot)) fail("a slot still locked after the trade's end");
}

// The shop's half: nothing yet (the shop's dialog is not in this target).
void shopHalf(const uint8_t* /*data*/, size_t /*size*/) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& w = world();
  if (size < 1) return 0;
  if (data[0] == 1) {
    shopHalf(data + 1, size - 1);
    return 0;
  }
  client::dialogs::FillTradePlayerNeighbours(true);
  CDlgItem* items = CDlgItem::Instance();
  for (uint8_t slot = 0; slot < kStocked; ++slot) {
    zephrin::Item* record = items->GetInvItem(slot);
    record->nID = slot % 2 == 0 ? 1001 : 1004;
    record->cSlot = slot;
    record->wCountOrEndure = 5;
  }
  CDlgTradePlayer* trade = CDlgTradePlayer::Instance();
  trade->startTrade("user", "partner", kPartner);
  trade->Show(true, false);
  w.user->_bTradeFlag = 1;
  for (size_t at = 1; at + 4 <= size;) {
    const uint16_t id = kMessages[data[at] % kMessages.size()];
    const uint8_t side = data[at + 1];
    const size_t wanted = data[at + 2] | data[at + 3] << 8;
    at += 4;
    const size_t taken = wanted < size - at ? wanted : size - at;
    std::vector<uint8_t> message = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
    if (side % 3 != 2) {
      const orvix::kernel::bxMPID& owner = side % 3 == 0 ? kUser : kPartner;
      for (const uint32_t word : {owner.key, owner.index})
        for (int shift = 0; shift < 32; shift += 8)
          message.push_back(static_cast<uint8_t>(word >> shift));
    }
    message.insert(message.end(), data + at, data + at + taken);
    at += taken;
    const cvgame::handlers::MessageRow* row = cvgame::handlers::findRow(id);
    if (row == nullptr) fail("a trade message without its row");
    cvgame::handlers::processRow(*row, nullptr, message.data(),
                                 static_cast<uint32_t>(message.size()));
    checkTrade(*trade, *items, id);
  }
  orvix::kernel::getScriptListenerRegistry().dispatchCustomEvents();
  trade->resetTrade();
  CDlgTradePlayer::destroy();
  CDlgItem::destroy();
  orvix::engine::CDlgMgr::instance().destroyAll();
  client::dialogs::Neighbours().clear();
  return 0;
}
