// The consignment sale's messages on any bytes, headless, through the
// message table as the client reaches them: 301, 331, 335 and 428 to the
// sale packet and 330 to the sale dialog, with sorts of the sale list
// between them. The user and one other seller are in view; the item table
// has one type per category word. Each step is a byte picking one of the
// five messages or a sort, a u16 length and that many bytes (after the
// message's id; a sort's first two bytes are the category and the sort
// type, the rest its filter). After every step each occupied packet place
// names its own place (slot bytes below 8), the list holds at most 1000
// entries, every sorted category's page count is (view size - 1) / 7 + 1,
// and each packet record encoded as a sale entry decodes the same.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/data/item_writer.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/dlg_sale.h"
#include "client/dialogs/items/dlg_sale_packet.h"
#include "client/dialogs/items/item_sale_list.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/inventory_messages.h"
#include "client/game/world/game.h"
#include "data_folder_fuzz.h"
#include "headless_gui.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "zephrin/item.h"

namespace {

using client::dialogs::CDlgItem;
using client::dialogs::CDlgSale;
using client::dialogs::CDlgSalePacket;
using client::dialogs::ItemSaleClient;
using client::dialogs::OneTypeItemSaleMap;
namespace msg = cvgame::msg;

constexpr std::array<uint16_t, 5> kMessages = {msg::kSaleList, msg::kSaleBuyAnswer, msg::kSaleSwap,
                                               msg::kSaleCount, msg::kSaleMove};
constexpr uint8_t kSortPick = 5;

void fail(const char* what) {
  std::fprintf(stderr, "sale invariant broken: %s\n", what);
  std::abort();
}

// One type per category word: 512, 1, 4096, 8192, 131072, other; a stack
// and a charged kind among them.
std::vector<cvdata::test::TestItem> itemTable() {
  std::vector<cvdata::test::TestItem> table;
  const uint32_t words[] = {512, 1, 0x1000, 8192, 131072, 3, 0x8000000};
  uint32_t id = 1001;
  for (uint32_t word : words) {
    cvdata::test::TestItem item = cvdata::test::ItemOfKind(id, word, word == 0x1000 ? 20 : 1);
    item.name = "item " + std::to_string(id++) + (word % 2 ? " odd" : " even");
    table.push_back(item);
  }
  return table;
}

struct World {
  FuzzDataFolder folder;
  std::unique_ptr<cvgame::world::CGame> game;
};

World& world() {
  static World& made = *[] {
    auto* w = new World;
    if (!w->folder.mount("/fuzzsale")) std::abort();
    w->folder.write("item.bin", cvdata::test::itemBin(itemTable()));
    startHeadlessGui();
    cvgame::world::GameServices services;
    w->game = std::make_unique<cvgame::world::CGame>(services);
    auto* user = new client::characters::CClientCharUser(0);
    user->MPID = orvix::kernel::bxMPID{7, 1};
    w->game->setUser(user);
    auto* seller = new client::characters::CClientCharPlayer(0);
    seller->MPID = orvix::kernel::bxMPID{8, 1};
    seller->DBID = 4242;
    seller->Name = "a seller whose name runs past the thirty-six bytes of its field";
    w->game->addPlayer(seller);
    cvgame::handlers::setScriptListeners([](const uint8_t*, uint32_t) { return false; });
    client::dialogs::LinkSaleMessages(true);
    return w;
  }();
  return made;
}

bool sameEntry(const zephrin::Item& a, const zephrin::Item& b) {
  return a.nID == b.nID && a.cSlot == b.cSlot && a.wCountOrEndure == b.wCountOrEndure &&
         a.wCurrEndureMax == b.wCurrEndureMax && a.nUID == b.nUID &&
         std::memcmp(a.use, b.use, 7) == 0 && std::memcmp(a.addPro, b.addPro, 4) == 0;
}

void checkPacket(const CDlgSalePacket& packet) {
  for (uint8_t place = 0; place < CDlgSalePacket::kPlaces; ++place) {
    const cvdata::SaleItemEntry& record = packet.record(place);
    if (record.item.nID == 0) continue;
    if (record.item.cSlot >= CDlgSalePacket::kPlaces) fail("a slot byte of 8 or more");
    if (record.item.cSlot != place) fail("a record away from its place");
    zephrin::CompactItem compact{};
    const int32_t length = record.item.encode(compact, false);
    std::vector<uint8_t> entry(compact.begin(), compact.begin() + length);
    for (int shift = 0; shift < 32; shift += 8)
      entry.push_back(static_cast<uint8_t>(record.price >> shift));
    zephrin::Item decoded;
    decoded.clear();
    uint32_t price = 0;
    if (decoded.decodeSaleEntry(entry.data(), static_cast<int32_t>(entry.size()), price) !=
        static_cast<int32_t>(entry.size()))
      fail("a sale entry's encoding");
    if (price != record.price || !sameEntry(decoded, record.item))
      fail("a sale entry decoded again");
  }
}

void checkList() {
  ItemSaleClient& list = ItemSaleClient::instance();
  if (list.totalEntries() > ItemSaleClient::kMostEntries) fail("more than 1000 entries");
  for (int32_t c = 0; c < ItemSaleClient::kCategories; ++c) {
    const OneTypeItemSaleMap& one = list.category(c);
    const OneTypeItemSaleMap::View* view = one.view(one.sortType());
    if (view == nullptr) continue;
    const auto rows = static_cast<int32_t>(view->size());
    if (one.sortedMapSize() != (rows - 1) / OneTypeItemSaleMap::kRowsPerPage + 1)
      fail("a page count");
    if (one.cursor(one.sortType()) > view->size()) fail("a cursor past its view");
    for (const auto& [key, record] : one.entries())
      if (record.sellerName[client::dialogs::ItemSaleRecord::kSellerNameBytes - 1] != 0)
        fail("a seller name without its zero");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  world();
  ItemSaleClient::instance().restart();
  CDlgItem::Instance();
  CDlgSale* sale = CDlgSale::Instance();
  CDlgSalePacket* packet = CDlgSalePacket::Instance();
  for (size_t at = 0; at + 3 <= size;) {
    const uint8_t pick = data[at] % (kMessages.size() + 1);
    const size_t wanted = data[at + 1] | data[at + 2] << 8;
    at += 3;
    const size_t taken = wanted < size - at ? wanted : size - at;
    if (pick == kSortPick) {
      if (taken >= 2) {
        const int32_t category = data[at] % ItemSaleClient::kCategories;
        const int32_t sortType = data[at + 1] % 5;
        const std::string filter(reinterpret_cast<const char*>(data + at + 2), taken - 2);
        ItemSaleClient::instance().sort(category, sortType, filter);
        OneTypeItemSaleMap& one = ItemSaleClient::instance().category(category);
        one.seekPage(static_cast<int32_t>(taken));
        one.nextPage();
        sale->selectType(category);
      }
      at += taken;
      checkList();
      continue;
    }
    const uint16_t id = kMessages[pick];
    std::vector<uint8_t> message = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
    message.insert(message.end(), data + at, data + at + taken);
    at += taken;
    const cvgame::handlers::MessageRow* row = cvgame::handlers::findRow(id);
    if (row == nullptr) fail("a sale message without its row");
    cvgame::handlers::processRow(*row, nullptr, message.data(),
                                 static_cast<uint32_t>(message.size()));
    checkPacket(*packet);
    checkList();
  }
  CDlgSale::destroy();
  CDlgSalePacket::destroy();
  CDlgItem::destroy();
  orvix::engine::CDlgMgr::instance().destroyAll();
  client::dialogs::Neighbours().clear();
  ItemSaleClient::instance().restart();
  return 0;
}
