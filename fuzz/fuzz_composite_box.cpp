// The composite box on any sequence of modes, placings, takings-out, OKs
// and drops, headless, beside an inventory and a pet list made from the
// input's first bytes. The first 30 bytes pick each inventory slot's item
// (none, equipment with holes, a mount, a material of each function, a
// luck or protection item, an evolution item), the next 41 whether each
// pet index holds a pet and its level. Then each step is a byte picking
// the call and two bytes of arguments. After every step cells 0 and 1
// hold 255, an inventory slot that holds an item and is locked, or a pet
// the list holds; the extra slot is 255 or a locked slot with an item;
// every locked slot lies in the box; and every request sent is 488 of 15
// bytes.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/client_char_user.h"
#include "client/data/item_db.h"
#include "client/data/item_writer.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/items/composite_box.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/game/messages/inventory_messages.h"
#include "client/game/net/client_net_io.h"
#include "client/game/world/game.h"
#include "data_folder_fuzz.h"
#include "headless_gui.h"
#include "orvix/engine/gui/gui_event.h"
#include "support/temp_dir.h"
#include "zephrin/item.h"

namespace {

using client::dialogs::CDlgCompositeBox;
using client::dialogs::CDlgItem;
using client::dialogs::CDlgPet;

// Three input cells and one result cell. The drops built in the entry point aim at the input cells
// and name the result cell or the inventory grid as their source.
constexpr const char* kBoxLayout = R"(<window version="2" id="compositeBox" closebutton="1">
  <rect value="300,100,260,260"/>
  <label id="compositeBox.title"><rect value="10,8,240,16"/></label>
  <cell id="compositeBox.cell.item" cellwidth="36" cellheight="36" count="3">
    <rect value="10,30,120,40"/></cell>
  <cell id="compositeBox.cell.result" cellwidth="36" cellheight="36" count="1">
    <rect value="180,30,40,40"/></cell>
  <label id="compositeBox.statictext.price"><rect value="80,112,100,16"/></label>
  <label id="compositeBox.statictext.successrate"><rect value="80,132,100,16"/></label>
  <button id="compositeBox.button.ok"><rect value="40,220,60,24"/></button>
  <button id="compositeBox.button.cancel"><rect value="140,220,60,24"/></button>
</window>)";

// The inventory's grid has 30 cells, one for each slot that the input's first 30 bytes fill.
constexpr const char* kItemLayout = R"(<window version="2" id="item" closebutton="1">
  <rect value="300,40,240,400"/>
  <cell id="item.cell.item" cellwidth="32" cellheight="32" count="30">
    <rect value="10,40,220,280"/></cell>
</window>)";

// An empty window is enough here, because the entry point writes the pets straight into the
// dialog's table.
constexpr const char* kPetLayout = R"(<window version="2" id="pet"><rect value="0,0,100,100"/>
</window>)";

// The item types the first bytes pick from: id and function (0: none).
struct Kind {
  uint32_t id;
  uint32_t type;
  // Goes into func[0] of the item type. world() sets nothing else but x[0] on top of what
  // ItemOfKind makes.
  uint16_t function;
  uint32_t x;
};
// The count must match the rows: a larger one would add all-zero kinds. Slots pick with a byte
// modulo 16, so 14 kinds leave two values for an empty slot, and a seventeenth kind would never be
// picked.
constexpr std::array<Kind, 14> kKinds = {{
    {3001, 0x2, 0, 0},
    {3002, 0x800, 0, 0},
    {3003, 0, 61, 0},
    {3004, 0, 62, 0},
    {3005, 0, 63, 0},
    {3006, 0, 70, 0},
    {3007, 0, 91, 2},
    {3008, 0, 92, 0},
    {3009, 0, 96, 20},
    {3010, 0, 107, 0},
    {3011, 0, 132, 3},
    {3012, 0, 419, 0},
    {16290, 0, 0, 0},
    {16288, 0, 0, 0},
}};

// Aborts instead of returning an error, so that the fuzzer takes the input for a crash and keeps
// it.
void fail(const char* what) {
  std::fprintf(stderr, "composite box invariant broken: %s\n", what);
  std::abort();
}

// Answers as a working connection but passes nothing on. Send and SendWrapped record their bytes
// for check(); the SendVia calls report success and leave no trace.
class Connection : public cvgame::net::CClientNetIO {
 public:
  bool Init() override { return true; }
  void Release() override {}
  void ProcessMessages() override {}
  bool ConnectToServer(int32_t, uint32_t) override { return true; }
  void Disconnect() override {}
  bool Send(const void* data, uint32_t length, bool) override {
    const auto* bytes = static_cast<const uint8_t*>(data);
    // Copies the bytes, so the caller's buffer may change or go away before check() reads the
    // request.
    requests.emplace_back(bytes, bytes + length);
    return true;
  }
  bool SendWrapped(const void* data, uint32_t length, bool wrap) override {
    return Send(data, length, wrap);
  }
  bool SendVia1019(const void*, uint32_t, bool) override { return true; }
  bool SendVia1316(const void*, uint32_t, bool) override { return true; }
  bool SendVia1053(const void*, uint32_t, bool) override { return true; }
  bool SendVia1212(const void*, uint32_t, bool) override { return true; }
  bool SendVia1219(const void*, uint32_t, bool) override { return true; }
  bool IsHandle(const orvix::netio::NetInfo*) const override { return true; }
  void OnClose(orvix::netio::NetInfo*) override {}
  void OnConnected(orvix::netio::NetInfo*) override {}
  orvix::netio::NetInfo* getConnectionInfo() override { return nullptr; }
  void SetMode(int32_t) override {}

  // Holds the requests sent since the last check(), which empties it.
  std::vector<std::vector<uint8_t>> requests;
};

// Lives on the heap and stays put, since the game is given the address of the connection. The
// connection is declared before the game and so would outlive it in a teardown.
struct World {
  FuzzDataFolder folder;
  orvix::test::TempDir gui;
  Connection connection;
  std::unique_ptr<cvgame::world::CGame> game;
};

World& world() {
  // Built on the first call and never deleted. The static is a reference to a heap object, so no
  // destructor runs at exit while other statics are being torn down.
  static World& made = *[] {
    auto* w = new World;
    if (!w->folder.mount("/fuzzcompose")) std::abort();
    std::vector<cvdata::test::TestItem> types;
    for (const Kind& kind : kKinds) {
      cvdata::test::TestItem type = cvdata::test::ItemOfKind(kind.id, kind.type, 100);
      type.func[0] = kind.function;
      type.x[0] = kind.x;
      types.push_back(type);
    }
    // The item types have to be in the folder before the game and the dialogs below are made.
    w->folder.write("item.bin", cvdata::test::itemBin(types));
    startHeadlessGui();
    // The layouts are mounted before the first Instance() call of each dialog they belong to.
    mountHeadlessLayouts(
        w->gui.root(),
        {{"/compositeBox.xml", kBoxLayout}, {"/item.xml", kItemLayout}, {"/pet.xml", kPetLayout}});
    cvgame::world::GameServices services;
    services.connection = &w->connection;
    w->game = std::make_unique<cvgame::world::CGame>(services);
    auto* user = new client::characters::CClientCharUser(0);
    user->MPID = {7, 1};
    w->game->setUser(user);
    // Set once for the process and not per input. The record is asked for only after setUser has
    // given the game its player.
    w->game->userRecord()->dwGold = 1000000;
    // The inventory and the pet list are made first, so both exist when the box's neighbours are
    // filled in.
    CDlgItem::Instance();
    CDlgPet::Instance();
    client::dialogs::FillCompositeBoxNeighbours(true);
    return w;
  }();
  return made;
}

// A slot counts as empty in two ways: the inventory returns no item, or it returns one whose id is
// 0.
bool holdsItem(const CDlgItem& items, uint8_t slot) {
  const zephrin::Item* item = items.GetInvItem(slot);
  return item != nullptr && item->nID != 0;
}

// Compares both ways. First each occupied cell must name a real, locked item or a held pet, and
// its slot is marked; then each locked slot must carry a mark. With slot 5 in a cell and slots 5
// and 7 locked, slot 7 fails.
void check(const CDlgCompositeBox& box, const CDlgItem& items, CDlgPet& pets, World& w) {
  bool inBox[CDlgItem::kSlotCount] = {};
  for (uint8_t cell = 0; cell < 2; ++cell) {
    // The number is an inventory slot or a pet index, depending on the cell's kind, so it means
    // nothing until the kind is tested.
    const uint8_t slot = box.cellSlot(cell);
    if (slot == CDlgCompositeBox::kEmpty) continue;
    // Pets skip the marking below. Pet index 5 is not inventory slot 5, and marking it would
    // excuse a stale lock on that slot.
    if (box.cellKind(cell) == CDlgCompositeBox::kPetKind) {
      if (pets.table().pet(slot) == nullptr) fail("a cell names a pet the list does not hold");
      continue;
    }
    if (!holdsItem(items, slot)) fail("a cell names a slot without an item");
    if (!items.isInvItemLocked(slot)) fail("an item in a cell is not locked");
    inBox[slot] = true;
  }
  // The extra slot always refers to the inventory, so it needs no test of kind, but it must be
  // marked or its lock would look stale.
  if (const uint8_t extra = box.extraSlot(); extra != CDlgCompositeBox::kEmpty) {
    if (!holdsItem(items, extra)) fail("the extra slot holds no item");
    if (!items.isInvItemLocked(extra)) fail("the extra item is not locked");
    inBox[extra] = true;
  }
  for (int32_t slot = 0; slot < CDlgItem::kSlotCount; ++slot)
    if (items.isInvItemLocked(slot) && !inBox[slot]) fail("an item that left stays locked");
  // The id is stored low byte first: 0xE8 + 0x01 * 256 = 488. The size is compared first, so a
  // short request is never indexed.
  for (const std::vector<uint8_t>& request : w.connection.requests)
    if (request.size() != 15 || request[0] != 0xE8 || request[1] != 0x01)
      fail("a request other than 488 of 15 bytes");
  // Emptied so that the next check sees only its own step's requests and the list does not grow
  // over a long run.
  w.connection.requests.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& w = world();
  CDlgItem& items = *CDlgItem::Instance();
  CDlgPet& pets = *CDlgPet::Instance();
  CDlgCompositeBox& box = *CDlgCompositeBox::Instance();
  // The dialogs are singletons that survive from input to input, so the mode and the locks are
  // reset before the slots are refilled.
  box.Show(true, false);
  box.setMode(CDlgCompositeBox::kNoMode);
  items.clearAllLocks();
  size_t at = 0;
  // Past the end it yields 0, so a short input still fills all slots and pets. A zero byte gives a
  // slot the first kind and leaves a pet index empty.
  auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
  for (uint8_t slot = 0; slot < CDlgItem::kBaseRoom; ++slot) {
    const uint8_t pick = next();
    zephrin::Item& item = *items.GetInvItem(slot);
    // Cleared before the pick is looked at, or a slot left empty by this input would keep the
    // previous input's item.
    item = zephrin::Item{};
    if (pick % 16 >= kKinds.size()) continue;
    item.nID = kKinds[pick % 16].id;
    item.cSlot = slot;
    item.wCountOrEndure = 1;
    item.wCurrEndureMax = static_cast<uint16_t>(pick & 0x80 ? 100 : 50);
    // The holes take overlapping bit pairs from bit 4 up, and hole 3 reuses the pair of hole 0. A
    // pick of 0x90 gives holes 1, 0, 2, 1, the first kind and an endurance maximum of 100.
    for (uint32_t hole = 0; hole < 4; ++hole)
      item.setHole(hole, static_cast<uint16_t>((pick >> (4 + hole % 3)) & 3));
  }
  for (int32_t index = 0; index <= 40; ++index) {
    const uint8_t pick = next();
    client::characters::ClientPetData* pet = pets.table().slot(index);
    // One byte decides all three fields. A pick of 7 is not divisible by 3, so the id is 5 + 3 =
    // 8, with level 7 and rebirth 1; a pick of 6 leaves id 0, no pet.
    pet->petData._nMobID = pick % 3 == 0 ? 0 : 5 + pick % 4;
    pet->petData._cLevel = pick;
    pet->petData._nRebirth = pick & 1;
  }
  // The op is always a real input byte, but the last step's arguments may be zeros from next().
  while (at < size) {
    const uint8_t op = next();
    const uint8_t a = next();
    const uint8_t b = next();
    switch (op % 8) {
      case 0: box.setMode(a % 14); break;
      // Both arguments go in unreduced, so values far beyond the cells and slots are tried as
      // well.
      case 1: box.addItem(a, b); break;
      case 2: box.addPet(a, b); break;
      case 3: box.removeFromCell(a); break;
      case 4: box.confirmOk(); break;
      case 5: {
        orvix::engine::GUIEvent drop;
        drop.type = orvix::engine::kEventDrop;
        drop.widget = box.itemCell();
        drop.data1Widget = a & 1 ? items.getCellGrid() : box.resultCell();
        // b fills the high half and a the low half, while a's lowest bit also chose the source.
        // With a = 3 and b = 5 the value is 0x00050003, dropped from the inventory grid.
        drop.data2 = (uint32_t{b} << 16) | a;
        box.ProcessMsg(&drop);
        break;
      }
      // The same byte serves as flag and as signed value, so an a of 255 passes 1 and -1.
      case 6: box.scriptModeCheck(a & 1, static_cast<int8_t>(a), b, b % 13); break;
      default:
        if (a & 1)
          box.setResultItem(b);
        else
          box.setResultPet(b);
        break;
    }
    check(box, items, pets, w);
  }
  // Emptying the box must also release its items: a lock that stays behind fails the check that
  // follows.
  box.clearAll();
  check(box, items, pets, w);
  return 0;
}
