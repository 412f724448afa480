// The inventory dialog (CDlgItem) on a headless grid of "item.xml", with a
// room of 150 (the neighbours' extra room of 120) and 150 item types in
// the data folder, each with a cool-down id of its own; two pairs, each
// measured with its anchor in the same run:
// - the inventory list (message 305) of 150 compact records of mixed kinds
//   (stacks, equipment with names and holes, charged items, some timed)
//   through OnA2CInventory: the message read, every record replaced, page
//   0 drawn into its 30 cells and the forced refresh over the 150 slots,
//   with a game object but no user character yet (the inventory tests'
//   state: no cool-down is asked, neither for a cell nor in the refresh).
//   The anchor: a bare loop of zephrin::Item::decode over the same record
//   bytes. For information, the same list with the user character in the
//   game: its 30 cells and its refresh then ask the cool-down script.
// - the forced refresh update(true, ...) over the 150 occupied slots with a
//   headless user character whose script actor holds a cool-down table with
//   a script cool-down object per id: per slot CGame::getCDRemain, that is
//   the actor's "getCDManagerTable", the table's "get" and the object's
//   "check", each a protected call. The anchor: as many lua_pcalls into an
//   empty function through the plain Lua API on Debian's stock Lua 5.1
//   (stock_lua.h), and for information the same calls on our own state (the
//   floor of bench_frame_drive). Each stub and each floor's function calls
//   an empty function of its state; one refresh before the timing counts
//   the calls.
#include <benchmark/benchmark.h>
#include <lua.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <luabind/luabind.hpp>
#include <memory>
#include <string>
#include <vector>

#include "client/data/item_db.h"
#include "client/data/item_writer.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/inventory_layout.h"
#include "client/game/messages/inventory_messages.h"
#include "client/game/world/game.h"
#include "client/game/world/game_fakes.h"
#include "client/game/world/game_points.h"
#include "headless_dialogs.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/gui_style.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "plain_calls_floor.h"
#include "quiet_log.h"
#include "script/lua_manager.h"
#include "stock_lua.h"
#include "support/data_config_mount.h"
#include "support/gui_style_writer.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"
#include "zephrin/formula_manager.h"

namespace {

using client::dialogs::CDlgItem;

constexpr int kItems = CDlgItem::kSlotCount;
constexpr uint32_t kFirstType = 5001;
constexpr uint32_t kServerSeconds = 1000000;

// The user's script actor: its cool-down table hands out one object per
// id, whose "check" answers the remaining milliseconds (a third cool).
// count() is made a counter for one counted refresh and stays an empty
// function for the timed ones.
const char* const kScripts = R"lua(
calls = 0
function count() end
local Cooldown = {}
Cooldown.__index = Cooldown
function Cooldown:check() count() return self.left end
benchCooldowns = {}
for id = 1, 150 do
  benchCooldowns[id] = setmetatable({left = id % 3 == 0 and 1500 or 0}, Cooldown)
end
benchCooldownTable = {get = function(self, id) count() return benchCooldowns[id] end}
benchActor = {getCDManagerTable = function(self) count() return benchCooldownTable end}
function benchEmpty() count() end
)lua";

const char* const kStockScripts = "function count() end function benchEmpty() count() end";

// Type i: a stack of 20 most, an equipment piece or a charged item of 10
// uses, in turn; cool-down id i + 1.
std::vector<cvdata::test::TestItem> itemTable() {
  std::vector<cvdata::test::TestItem> types;
  for (int i = 0; i < kItems; ++i) {
    cvdata::test::TestItem type;
    type.id = kFirstType + static_cast<uint32_t>(i);
    const uint32_t bits[3] = {0x1000, 0x1, 0x8000000};
    const uint16_t most[3] = {20, 100, 10};
    type.type = bits[i % 3];
    type.count = most[i % 3];
    type.cdid = static_cast<uint32_t>(i) + 1;
    type.name = "item" + std::to_string(type.id);
    type.icon = static_cast<uint16_t>(i % 40);
    types.push_back(type);
  }
  return types;
}

// The record of slot i, of type i; every tenth is timed and runs for a day
// more.
zephrin::Item record(int i) {
  zephrin::Item item;
  item.nID = kFirstType + static_cast<uint32_t>(i);
  item.cSlot = static_cast<uint8_t>(i);
  item.nUID = 100000 + static_cast<uint32_t>(i);
  switch (i % 3) {
    case 0: item.wCountOrEndure = static_cast<uint16_t>(1 + i % 20); break;
    case 1:
      item.wCountOrEndure = static_cast<uint16_t>(i % 7 == 0 ? 0 : 60);
      item.wCurrEndureMax = 100;
      std::strcpy(item.name, "Blade of dawn");
      item.setHole(0, 7);
      item.setHole(1, static_cast<uint16_t>(i));
      break;
    default:
      item.wCountOrEndure = 1;
      item.setNumberOfUses(static_cast<uint32_t>(1 + i % 10));
      break;
  }
  if (i % 10 == 0) item.nTime = static_cast<int32_t>(kServerSeconds + 86400);
  return item;
}

struct Inventory {
  Inventory() {
    orvix::bench::StartHeadlessDialogs();
    std::ofstream(guiFolder.root() + "/item.xml", std::ios::binary)
        << client::dialogs::test::InventoryLayout();
    std::ofstream(dataFolder.root() + "/item.bin", std::ios::binary)
        << cvdata::test::itemBin(itemTable());
    // The texts the equipment cells show (without the file every lookup
    // would look for it again).
    std::ofstream(dataFolder.root() + "/stringres.xml", std::ios::binary)
        << "<root><string id=\"STRING_STAR0\" str=\"*\"/>"
           "<string id=\"STRING_DAMAGED\" str=\"damaged\"/></root>";
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/gui");
    guiMounted =
        q5Kernel_MountVFS("/data/gui", orvix::kernel::VFS_TYPE_PHYSICS, guiFolder.root().c_str());
    data = std::make_unique<orvix::test::DataConfigMount>(dataFolder.root());
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    client::dialogs::Neighbours().vip.value = [](uint8_t kind) {
      return kind == CDlgItem::kVipInventoryRoom ? kItems - CDlgItem::kBaseRoom : 0;
    };
    manager = LuaManager::getInstance();
    L = manager->getMainState();
    manager->DoString(kScripts);
    makeGame();
    makeMessage();
  }

  // A game object with a user character whose actor is the script actor.
  void makeGame() {
    view = std::make_unique<cvgame::world::test::RecordingViewPort>(recorder);
    connection = std::make_unique<cvgame::world::test::RecordingConnection>(recorder);
    cvgame::world::GameServices services;
    services.view = view.get();
    services.points = &points;
    services.formulas = &formulas;
    services.connection = connection.get();
    game = std::make_unique<cvgame::world::CGame>(services);
    user = new cvgame::world::test::NotedUser(recorder, "user", cvgame::world::bxMPID{1, 1});
    game->setUser(user);
    user->_objActor = manager->getGlobals()["benchActor"];
  }

  void makeMessage() {
    std::vector<zephrin::Item> items;
    for (int i = 0; i < kItems; ++i) items.push_back(record(i));
    const cvgame::msg::InventoryList list = cvgame::msg::InventoryList::of(items);
    records = list.records;
    cvgame::msg::encode(cvgame::msg::ItemInventory{list}, message);
  }

  // The user character in the game or not (the character stays alive in
  // the game's player table either way).
  void userPresent(bool present) { game->setUser(present ? user : nullptr); }

  int32_t receiveList() {
    return CDlgItem::Instance()->OnA2CInventory(message.data(),
                                                static_cast<uint32_t>(message.size()));
  }

  // The list taken in, then the calls of one forced refresh counted by the
  // stubs.
  void countCalls() {
    userPresent(false);
    listTaken = receiveList() == 0;
    CDlgItem& items = *CDlgItem::Instance();
    cellsDrawn = items.getCellGrid() != nullptr ? items.getCellGrid()->getItemCount() : 0;
    for (const zephrin::Item& item : items.records()) occupied += item.nID != 0 ? 1 : 0;
    userPresent(true);
    manager->DoString("function count() calls = calls + 1 end");
    items.update(true, 0, kServerSeconds);
    callsPerUpdate = static_cast<int>(luabind::object_cast<double>(manager->getGlobals()["calls"]));
    manager->DoString("function count() end");
  }

  // The dialog and the game go while the script state and the kernel live.
  void release() {
    CDlgItem::destroy();
    orvix::engine::CDlgMgr::instance().destroyAll();
    game.reset();
    connection.reset();
    view.reset();
    data.reset();
    if (guiMounted) q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data/gui");
  }

  orvix::test::TempDir guiFolder;
  orvix::test::TempDir dataFolder;
  std::unique_ptr<orvix::test::DataConfigMount> data;
  bool guiMounted = false;
  LuaManager* manager = nullptr;
  lua_State* L = nullptr;
  cvgame::world::test::Recorder recorder;
  std::unique_ptr<cvgame::world::test::RecordingViewPort> view;
  std::unique_ptr<cvgame::world::test::RecordingConnection> connection;
  cvgame::world::GamePoints points;
  zephrin::FormulaManager formulas;
  std::unique_ptr<cvgame::world::CGame> game;
  cvgame::world::test::NotedUser* user = nullptr;
  std::vector<uint8_t> records;
  std::vector<uint8_t> message;
  bool listTaken = false;
  int cellsDrawn = 0;
  int occupied = 0;
  int callsPerUpdate = 0;
};

Inventory& inventory() {
  static Inventory state;
  return state;
}

// A stock Lua 5.1 state with the floor's function; not ready when the
// library is missing (the reason printed) or in a sanitizer build.
struct StockFloor {
  StockFloor() {
    std::string error;
    lua = orvix::bench::LoadStockLua(error);
    if (lua == nullptr) {
      std::fprintf(stderr, "stock Lua: %s\n", error.c_str());
      return;
    }
    S = lua->newState();
    if (lua->loadString(S, kStockScripts) != 0 || lua->pcall(S, 0, 0, 0) != 0) {
      std::fprintf(stderr, "stock Lua: %s\n", lua->toLString(S, -1, nullptr));
      return;
    }
    ready = true;
  }
  ~StockFloor() {
    if (S != nullptr) lua->close(S);
  }
  StockFloor(const StockFloor&) = delete;
  StockFloor& operator=(const StockFloor&) = delete;

  const orvix::bench::StockLua* lua = nullptr;
  orvix::bench::StockState* S = nullptr;
  bool ready = false;
};

StockFloor& stockFloor() {
  static StockFloor floor;
  return floor;
}

// ---- the inventory list ----

void BM_InventoryList(benchmark::State& state) {
  Inventory& b = inventory();
  b.userPresent(false);
  for (auto _ : state)
    if (b.receiveList() != 0) state.SkipWithError("the list was refused");
  b.userPresent(true);
}
BENCHMARK(BM_InventoryList)->Unit(benchmark::kMicrosecond);

// The same list with the user character in the game.
void BM_InventoryListWithUser(benchmark::State& state) {
  Inventory& b = inventory();
  b.userPresent(true);
  for (auto _ : state)
    if (b.receiveList() != 0) state.SkipWithError("the list was refused");
}
BENCHMARK(BM_InventoryListWithUser)->Unit(benchmark::kMicrosecond);

// The list's record bytes decoded one after the other into 150 records.
void BM_DecodeFloor(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = inventory().records;
  const auto size = static_cast<int32_t>(bytes.size());
  std::array<zephrin::Item, kItems> items{};
  for (auto _ : state) {
    int32_t at = 0;
    for (zephrin::Item& item : items) {
      const int32_t used = item.decode(bytes.data() + at, size - at, false);
      if (used <= 0) {
        state.SkipWithError("a record did not decode");
        break;
      }
      at += used;
    }
    benchmark::DoNotOptimize(items.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DecodeFloor)->Unit(benchmark::kMicrosecond);

// ---- the forced refresh ----

void BM_ForcedUpdate(benchmark::State& state) {
  Inventory& b = inventory();
  b.userPresent(true);
  CDlgItem& items = *CDlgItem::Instance();
  uint32_t tick = 0;
  for (auto _ : state) {
    items.update(true, tick, kServerSeconds);
    tick += 16;
  }
  state.counters["calls"] = b.callsPerUpdate;
}
BENCHMARK(BM_ForcedUpdate)->Unit(benchmark::kMicrosecond);

// As many calls into an empty function on stock Lua 5.1.
void BM_StockCallsFloor(benchmark::State& state) {
  StockFloor& floor = stockFloor();
  if (!floor.ready) {
    state.SkipWithError("no stock Lua");
    return;
  }
  const orvix::bench::StockLua& lua = *floor.lua;
  orvix::bench::StockState* S = floor.S;
  const int calls = inventory().callsPerUpdate;
  for (auto _ : state) {
    const int top = lua.getTop(S);
    for (int i = 0; i < calls; ++i) {
      lua.getField(S, orvix::bench::StockLua::kGlobalsIndex, "benchEmpty");
      if (lua.pcall(S, 0, 0, 0) != 0) state.SkipWithError("call failed");
    }
    lua.setTop(S, top);
  }
}
BENCHMARK(BM_StockCallsFloor)->Unit(benchmark::kMicrosecond);

// The same calls on our own state.
void BM_PlainCallsFloor(benchmark::State& state) {
  Inventory& b = inventory();
  orvix::bench::RunPlainCalls(state, b.L, b.callsPerUpdate, "benchEmpty");
}
BENCHMARK(BM_PlainCallsFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Inventory& b = inventory();
  b.countCalls();
  if (!b.guiMounted || !b.listTaken || b.cellsDrawn != CDlgItem::kPageCells ||
      b.occupied != kItems || b.callsPerUpdate <= 0) {
    std::fprintf(stderr,
                 "the inventory did not come up: mounted %d, list taken %d, %d cells, %d "
                 "records, %d calls\n",
                 b.guiMounted, b.listTaken, b.cellsDrawn, b.occupied, b.callsPerUpdate);
    b.release();
    return 1;
  }
  stockFloor();
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf(
      "\nthe inventory list of %d compact records (%zu bytes) against decoding them (us):\n",
      kItems, b.records.size());
  reporter.printRatio("305 / decode", "BM_InventoryList", "BM_DecodeFloor");
  reporter.printRatio("305 with user / decode", "BM_InventoryListWithUser", "BM_DecodeFloor");
  std::printf(
      "the forced refresh of %d slots, %d protected script calls (%.1f a slot), against as many "
      "plain lua_pcalls (us):\n",
      kItems, b.callsPerUpdate, b.callsPerUpdate / static_cast<double>(kItems));
  reporter.printRatio("update / stock floor", "BM_ForcedUpdate", "BM_StockCallsFloor");
  reporter.printRatio("update / our floor", "BM_ForcedUpdate", "BM_PlainCallsFloor");
  std::printf("aim: about 4x the decode and 3x the stock floor, each under 1000 us\n");
  benchmark::Shutdown();
  b.release();
  return 0;
}
