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
// An input whose first byte is 1 goes to the NPC shop instead (shopHalf
// below): the shop's openings (1396) and goods parts (252) through the
// game object, as well-formed records built from a few bytes or raw, with
// page turns and closings between them, on the shop's layout and goods
// lists of the target's own.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/data/goods_list.h"
#include "client/data/item_db.h"
#include "client/data/item_writer.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/dlg_trade_npc.h"
#include "client/dialogs/items/dlg_trade_player.h"
#include "client/dialogs/items/trade_port.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/inventory_messages.h"
#include "client/game/messages/npc_messages.h"
#include "client/game/world/game.h"
#include "client/game/world/game_dialog_port.h"
#include "data_folder_fuzz.h"
#include "headless_gui.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/kernel/vfs/vfs.h"
#include "owned_message_steps.h"
#include "script/event_dispatcher.h"
#include "support/temp_dir.h"

namespace {

using client::dialogs::CDlgItem;
using client::dialogs::CDlgTradeNPC;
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

// The shop's controls, as the sample's layout names them.
constexpr const char* kShopLayout = R"(<window version="2" id="npctrade" closebutton="1">
  <rect value="100,40,332,360"/>
  <label id="npctrade.statictext.title"><rect value="12,8,240,16"/></label>
  <window id="npctrade.window.templete"><rect value="8,30,156,48"/>
    <cell id="npctrade.cell.item.templete" cellwidth="32" cellheight="32" count="1">
      <rect value="6,8,32,32"/></cell>
    <label id="npctrade.label.item.templete"><rect value="44,4,108,16"/></label>
    <label id="npctrade.label.condition.templete"><rect value="44,18,108,12"/></label>
    <editlog id="npctrade.editlog.gold.templete" enable="0"><rect value="44,28,108,16"/></editlog>
    <window id="npctrade.window.price.templete"><rect value="44,28,108,16"/>
      <cell id="npctrade.cell.price.templete.1" cellwidth="12" cellheight="12" count="1">
        <rect value="0,2,12,12"/></cell>
      <label id="npctrade.label.price.templete.1"><rect value="13,0,14,16"/></label>
      <cell id="npctrade.cell.price.templete.2" cellwidth="12" cellheight="12" count="1">
        <rect value="27,2,12,12"/></cell>
      <label id="npctrade.label.price.templete.2"><rect value="40,0,14,16"/></label>
      <cell id="npctrade.cell.price.templete.3" cellwidth="12" cellheight="12" count="1">
        <rect value="54,2,12,12"/></cell>
      <label id="npctrade.label.price.templete.3"><rect value="67,0,14,16"/></label>
      <cell id="npctrade.cell.price.templete.4" cellwidth="12" cellheight="12" count="1">
        <rect value="81,2,12,12"/></cell>
      <label id="npctrade.label.price.templete.4"><rect value="94,0,14,16"/></label>
    </window>
    <label id="npctrade.label.cover.templete"><rect value="0,0,156,48"/></label>
  </window>
  <window id="npctrade.window.loading"><rect value="86,130,160,40"/>
    <label id="npctrade.label.loading"><rect value="12,12,136,16"/></label></window>
  <cell id="npctrade.cell.restore" cellwidth="32" cellheight="32" count="1">
    <rect value="12,280,32,32"/></cell>
  <button id="npctrade.button.buy"><rect value="56,284,56,24"/></button>
  <button id="npctrade.button.restore"><rect value="120,284,72,24"/></button>
  <button id="npctrade.button.prepage"><rect value="12,324,32,24"/></button>
  <label id="npctrade.button.pages"><rect value="52,328,56,16"/></label>
  <button id="npctrade.button.nextpage"><rect value="116,324,32,24"/></button>
  <button id="npctrade.button.fix"><rect value="180,324,64,24"/></button>
  <button id="npctrade.button.allfix"><rect value="252,324,72,24"/></button>
</window>)";

void fail(const char* what) {
  std::fprintf(stderr, "trade invariant broken: %s\n", what);
  std::abort();
}

// The port's trade and shop groups and the inventory's showing, as the
// client's.
class FuzzPort : public client::dialogs::TradePort {
 public:
  bool inventoryShown() override { return CDlgItem::isShow(); }
};

struct World {
  FuzzDataFolder folder;
  orvix::test::TempDir gui;
  FuzzPort port;
  cvdata::GoodsListManager lists;
  std::unique_ptr<cvgame::world::CGame> game;
  client::characters::CClientCharUser* user = nullptr;
};

World& world() {
  static World& made = *[] {
    auto* w = new World;
    if (!w->folder.mount("/fuzztrade")) std::abort();
    w->folder.write("item.bin", cvdata::test::itemBin(PotionAndSwordTable()));
    startHeadlessGui();
    mountHeadlessLayouts(w->gui.root(),
                         {{"/tradeplayer.xml", kLayout}, {"/npctrade.xml", kShopLayout}});
    cvgame::world::GameServices services;
    services.dialogPort = &w->port;
    services.goodsLists = &w->lists;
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

// ---- the shop's half ----

void failShop(const char* what) {
  std::fprintf(stderr, "shop invariant broken: %s\n", what);
  std::abort();
}

// The lists the openings and parts name, so that parts meet the shown one.
constexpr std::array<uint32_t, 3> kListIds = {7, 8, 0x10000007};
// The goods' item types: the potion, the sword, goods without data and a
// type the item table does not have.
constexpr std::array<uint32_t, 4> kGoodsItems = {1001, 1004, 0, 4242};
constexpr int32_t kPageGoods = CDlgTradeNPC::kPageGoods;

// The bytes of the input, each read once; zeros after its end.
class ShopInput {
 public:
  ShopInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool more() const { return at_ < size_; }
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  // Up to count bytes as they come.
  std::vector<uint8_t> bytes(size_t count) {
    const size_t taken = count < size_ - at_ ? count : size_ - at_;
    std::vector<uint8_t> out(data_ + at_, data_ + at_ + taken);
    at_ += taken;
    return out;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

void put32(std::vector<uint8_t>& bytes, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// 1396 from five bytes: the NPC (the VIP shop's virtual NPC unless the
// byte is 3 mod 4, else an NPC not in view), the open mode, the shop
// flag, the goods count and the list.
std::vector<uint8_t> shopOpening(ShopInput& in) {
  const uint8_t npc = in.byte();
  std::vector<uint8_t> body;
  if (npc % 4 != 3) {
    put32(body, cvgame::msg::kVirtualNpc.words[0]);
    put32(body, cvgame::msg::kVirtualNpc.words[1]);
  } else {
    put32(body, 1000u + npc);
    put32(body, 1);
  }
  body.push_back(in.byte());  // open mode
  body.push_back(in.byte());  // shop flag
  put32(body, 0x3F000000);    // a discount of 0.5
  body.push_back(in.byte());  // goods count
  put32(body, kListIds[in.byte() % kListIds.size()]);
  return body;
}

// 252 from bytes: the list, the first index, the goods count (0..10) and
// the stock count (0..3); per goods an item pick and a price; per stock
// an index and a u16 value.
std::vector<uint8_t> goodsPart(ShopInput& in) {
  std::vector<uint8_t> body;
  put32(body, kListIds[in.byte() % kListIds.size()]);
  body.push_back(in.byte());
  const uint8_t goods = in.byte() % 11;
  const uint8_t stock = in.byte() % 4;
  body.push_back(goods);
  body.push_back(stock);
  for (uint8_t i = 0; i < goods; ++i) {
    std::array<uint8_t, cvgame::msg::NpcGoodsList::kGoodsBytes> record{};
    const uint32_t item = kGoodsItems[in.byte() % kGoodsItems.size()];
    for (int b = 0; b < 4; ++b) record[b] = static_cast<uint8_t>(item >> (8 * b));
    record[4] = 0xFF;
    record[9] = 1;  // a money price
    record[10] = in.byte();
    body.insert(body.end(), record.begin(), record.end());
  }
  for (uint8_t i = 0; i < stock; ++i) {
    body.push_back(in.byte());
    body.push_back(in.byte());
    body.push_back(in.byte());
  }
  return body;
}

void deliver(World& w, uint16_t id, const std::vector<uint8_t>& body) {
  // An exact copy, so that a read past the length is seen.
  std::vector<uint8_t> message = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
  message.insert(message.end(), body.begin(), body.end());
  w.game->handleMessage(id, nullptr, message.data(), static_cast<uint32_t>(message.size()));
}

// The shown shop's pages and entries against the list it shows.
void checkShop(World& w) {
  const CDlgTradeNPC* shop = CDlgTradeNPC::existing();
  if (shop == nullptr || !CDlgTradeNPC::isShow()) return;
  cvdata::GoodsList& list = w.lists.getList(shop->getGoodsListId());
  const int32_t count = list.count();
  const int32_t pages = (count + kPageGoods - 1) / kPageGoods;
  if (shop->pageCount() != pages) failShop("the page count is not the list's in pages of ten");
  const int32_t page = shop->currentPage();
  if (pages == 0 ? page != 1 : (page < 1 || page > pages))
    failShop("the current page outside 1 and the page count");
  // While a page is awaited the loading window stands over the entries.
  if (shop->waitingForPage()) return;
  for (int32_t entry = 0; entry < kPageGoods; ++entry) {
    const int32_t index = (page - 1) * kPageGoods + entry;
    const cvdata::ClientGoods* goods = shop->entryGoods(entry);
    if (index >= count) {
      if (goods != nullptr) failShop("an entry past the list's end holds goods");
    } else if (goods != nullptr && goods != list.getGoods(index)) {
      failShop("an entry holds goods of another index than its own");
    }
  }
}

// Each step a byte picking: an opening (0, 1), a goods part (2, 3, 4), a
// raw body (5: a byte picking 1396 when even, 252 when odd, a length byte
// and that many bytes), a page turn (6: the page in a byte) or the shop's
// closing (7).
void shopHalf(World& w, const uint8_t* data, size_t size) {
  client::dialogs::FillNpcShopNeighbours(true);
  ShopInput in(data, size);
  while (in.more()) {
    const uint8_t step = in.byte() % 8;
    if (step < 2) {
      deliver(w, cvgame::msg::kNpcGoodsListNormal, shopOpening(in));
    } else if (step < 5) {
      deliver(w, cvgame::msg::kNpcGoodsList, goodsPart(in));
    } else if (step == 5) {
      const uint16_t id =
          in.byte() % 2 == 0 ? cvgame::msg::kNpcGoodsListNormal : cvgame::msg::kNpcGoodsList;
      deliver(w, id, in.bytes(in.byte()));
    } else if (step == 6) {
      const uint8_t page = in.byte() % 8;
      if (CDlgTradeNPC::isShow()) CDlgTradeNPC::existing()->turnPage(page);
    } else {
      CDlgTradeNPC::close();
    }
    checkShop(w);
  }
  if (CDlgTradeNPC* shop = CDlgTradeNPC::existing()) shop->reset();
  w.user->npcContactOver();
  w.user->setShopDiscount(0.0f);
  CDlgTradeNPC::destroy();
  // The repair buttons read the equipment's records.
  client::dialogs::CDlgEquip::destroy();
  CDlgItem::destroy();
  orvix::engine::CDlgMgr::instance().destroyAll();
  client::dialogs::FillNpcShopNeighbours(false);
  client::dialogs::Neighbours().clear();
  w.lists = cvdata::GoodsListManager();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& w = world();
  if (size < 1) return 0;
  if (data[0] == 1) {
    shopHalf(w, data + 1, size - 1);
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
  uint16_t id = 0;
  std::vector<uint8_t> message;
  for (size_t at = 1; NextOwnedMessage(data, size, at, kMessages.data(), kMessages.size(), kUser,
                                       kPartner, id, message);) {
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
