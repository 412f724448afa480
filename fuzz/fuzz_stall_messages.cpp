// The stall messages 504, 507, 508 and 970 on any bytes, headless, on the
// user's own stall (four items and no pets listed) and another player's
// stall on show, with both layouts in the GUI folder. Each message is a
// byte picking one of the four, a byte picking the vendor (the one on
// show, the user, or the bytes as they come), a u16 length and that many
// bytes after the id and the vendor. 504 and 508 go through the message
// table as the client reaches them; 507 reaches the own stall as the
// vendor's and the other stall as the buyer's report, as the game core
// hands it on. After every message each record of both stalls lies at
// its own place of the 20 item and 5 pet records, and a 504 that decodes
// gives the same goods again when rebuilt from its decoded goods. Reads
// stay within the message under ASan.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/data/item_db.h"
#include "client/data/item_writer.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/dlg_stall.h"
#include "client/dialogs/items/dlg_stall_buy.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/craft_messages.h"
#include "client/game/messages/inventory_messages.h"
#include "client/game/world/game.h"
#include "data_folder_fuzz.h"
#include "headless_gui.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/kernel/vfs/vfs.h"
#include "owned_message_steps.h"
#include "script/event_dispatcher.h"
#include "support/temp_dir.h"

namespace {

using client::dialogs::CDlgItem;
using client::dialogs::CDlgStall;
using client::dialogs::CDlgStallBuy;
namespace msg = cvgame::msg;

constexpr uint16_t kMessages[4] = {msg::kStallInfo, msg::kStallSaleOut, msg::kStallAlreadySale,
                                   msg::kStallOtherView};
constexpr orvix::kernel::bxMPID kUser{7, 1};
constexpr orvix::kernel::bxMPID kVendor{43, 1};
constexpr uint8_t kListed = 4;

constexpr const char* kStallLayout = R"(<window version="2" id="stall" closebutton="1">
  <rect value="16,40,360,360"/>
  <cell id="stall.cell.item" cellwidth="32" cellheight="32" count="20"><rect value="10,30,340,136"/></cell>
  <cell id="stall.cell.pet" cellwidth="32" cellheight="32" count="5"><rect value="10,176,340,34"/></cell>
  <edit id="stall.edit.stallnametext"><rect value="10,220,340,20"/></edit>
  <edit id="stall.edit.stalladtext"><rect value="10,250,340,40"/></edit>
  <button id="stall.button.start"><rect value="10,310,100,24"/></button>
  <button id="stall.button.cancel"><rect value="120,310,100,24"/></button>
  <button id="stall.button.adrenew"><rect value="230,310,100,24"/></button>
</window>)";

constexpr const char* kBuyLayout = R"(<window version="2" id="stallbuy" closebutton="1">
  <rect value="16,40,300,360"/>
  <statictext id="stallbuy.statictext.title"><rect value="0,6,200,16"/></statictext>
  <cell id="stallbuy.cell.item" cellwidth="32" cellheight="32" count="20"><rect value="10,30,280,136"/></cell>
  <cell id="stallbuy.cell.pet" cellwidth="32" cellheight="32" count="5"><rect value="10,176,280,34"/></cell>
  <edit id="stallbuy.edit.moneynum"><rect value="10,220,200,20"/></edit>
  <button id="stallbuy.button.buy"><rect value="220,220,70,24"/></button>
  <editlog id="stallbuy.editlog.ad"><rect value="10,250,280,60"/></editlog>
</window>)";

void fail(const char* what) {
  std::fprintf(stderr, "stall invariant broken: %s\n", what);
  std::abort();
}

struct World {
  FuzzDataFolder folder;
  orvix::test::TempDir gui;
  std::unique_ptr<cvgame::world::CGame> game;
  client::characters::CClientCharUser* user = nullptr;
};

World& world() {
  static World& made = *[] {
    auto* w = new World;
    if (!w->folder.mount("/fuzzstall")) std::abort();
    w->folder.write("item.bin", cvdata::test::itemBin(PotionAndSwordTable()));
    startHeadlessGui();
    mountHeadlessLayouts(w->gui.root(),
                         {{"/stall.xml", kStallLayout}, {"/stall_buy.xml", kBuyLayout}});
    cvgame::world::GameServices services;
    w->game = std::make_unique<cvgame::world::CGame>(services);
    w->user = new client::characters::CClientCharUser(0);
    w->user->MPID = kUser;
    w->user->Name = "user";
    w->game->setUser(w->user);
    auto* vendor = new client::characters::CClientCharPlayer(0);
    vendor->MPID = kVendor;
    vendor->Name = "vendor";
    w->game->addPlayer(vendor);
    cvgame::handlers::setScriptListeners([](const uint8_t*, uint32_t) { return false; });
    client::dialogs::LinkStallBuyMessages(true);
    return w;
  }();
  return made;
}

void checkPlaces(const CDlgStall& stall, const CDlgStallBuy& buy) {
  for (uint8_t place = 0; place < CDlgStall::kItemPlaces; ++place)
    if (stall.itemGoods()[place].place != place) fail("an own item entry at another place");
  for (uint8_t place = 0; place < CDlgStall::kPetPlaces; ++place)
    if (stall.petGoods()[place].place != place) fail("an own pet entry at another place");
  for (uint8_t place = 0; place < CDlgStallBuy::kItemPlaces; ++place) {
    const CDlgStallBuy::ItemGoods& goods = buy.items()[place];
    if (goods.price != 0 && goods.place != place) fail("a vendor's item record at another place");
  }
  for (uint8_t place = 0; place < CDlgStallBuy::kPetPlaces; ++place) {
    const CDlgStallBuy::PetHeader& header = buy.petHeaders()[place];
    if (header.price != 0 && header.place != place) fail("a vendor's pet record at another place");
  }
}

// A 504 that decodes, rebuilt from its decoded goods, decodes to them.
void checkRebuilt(const std::vector<uint8_t>& message) {
  msg::StallInfo info;
  if (msg::decode(message.data(), static_cast<uint32_t>(message.size()), info) < 0) return;
  const std::vector<msg::StallItemGoods> items = msg::stallInfoItems(info);
  const std::vector<msg::StallPetGoods> pets = msg::stallInfoPets(info);
  msg::StallInfo rebuilt = info;
  rebuilt.items = msg::stallItemBytes(items);
  rebuilt.itemLength = static_cast<uint16_t>(rebuilt.items.size());
  rebuilt.pets = msg::stallPetBytes(pets);
  rebuilt.petCount = static_cast<uint8_t>(pets.size());
  msg::Bytes bytes;
  msg::encode(rebuilt, bytes);
  msg::StallInfo again;
  if (msg::decode(bytes.data(), static_cast<uint32_t>(bytes.size()), again) < 0)
    fail("a rebuilt 504 does not decode");
  const std::vector<msg::StallItemGoods> itemsAgain = msg::stallInfoItems(again);
  const std::vector<msg::StallPetGoods> petsAgain = msg::stallInfoPets(again);
  if (itemsAgain.size() != items.size() || petsAgain.size() != pets.size())
    fail("a rebuilt 504 gives other goods");
  for (size_t i = 0; i < items.size(); ++i)
    if (msg::stallItemBytes({items[i]}) != msg::stallItemBytes({itemsAgain[i]}))
      fail("a rebuilt item goods differs");
  for (size_t i = 0; i < pets.size(); ++i)
    if (pets[i].record != petsAgain[i].record || pets[i].stream != petsAgain[i].stream)
      fail("a rebuilt pet record differs");
}

// 507 as the game core hands it on: the vendor's report to the own stall,
// the buyer's to the stall on show.
void saleOut(const std::vector<uint8_t>& message) {
  msg::StallSaleOut sale;
  if (msg::decode(message.data(), static_cast<uint32_t>(message.size()), sale) < 0) return;
  const msg::Mpid user{{kUser.key, kUser.index}};
  if (sale.seller == user)
    CDlgStall::Instance()->onGoodsSold(sale.first, sale.second, sale.buyer, sale.itemId);
  if (sale.buyer == user)
    CDlgStallBuy::Instance()->onGoodsSold(sale.seller, sale.first, sale.second, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  world();
  client::dialogs::FillStallNeighbours(true);
  CDlgItem* items = CDlgItem::Instance();
  CDlgStall* stall = CDlgStall::Instance();
  for (uint8_t slot = 0; slot < kListed; ++slot) {
    zephrin::Item* record = items->GetInvItem(slot);
    record->nID = slot % 2 == 0 ? 1001 : 1004;
    record->cSlot = slot;
    record->wCountOrEndure = 5;
    if (stall->prepareGoods(CDlgStall::kKindItem, slot, slot, false))
      stall->onPriceEntered(std::to_string(10 + slot));
  }
  CDlgStallBuy* buy = CDlgStallBuy::Instance();
  uint16_t id = 0;
  std::vector<uint8_t> message;
  for (size_t at = 0; NextOwnedMessage(data, size, at, kMessages, std::size(kMessages), kVendor,
                                       kUser, id, message);) {
    if (id == msg::kStallSaleOut) {
      saleOut(message);
    } else {
      const cvgame::handlers::MessageRow* row = cvgame::handlers::findRow(id);
      if (row == nullptr) fail("a stall message without its row");
      cvgame::handlers::processRow(*row, nullptr, message.data(),
                                   static_cast<uint32_t>(message.size()));
    }
    if (id == msg::kStallInfo) checkRebuilt(message);
    checkPlaces(*stall, *buy);
  }
  orvix::kernel::getScriptListenerRegistry().dispatchCustomEvents();
  buy->reset();
  stall->reset();
  CDlgStallBuy::destroy();
  CDlgStall::destroy();
  CDlgItem::destroy();
  orvix::engine::CDlgMgr::instance().destroyAll();
  client::dialogs::FillStallNeighbours(false);
  client::dialogs::Neighbours().clear();
  return 0;
}
