// The equipment display against its plain work, measured in the same run:
// setEquipShowSet with refresh for 300 players, each wearing 14 items in
// the normal set and 14 others in the fashion set (every round shows the
// other set, so that every position's look changes), against the same
// 300 x 14 item-table lookups and actor "equip" calls made directly
// through the Lua API on the same state. Google Benchmark measures each
// way; then ten alternating rounds give medians and their ratio. Aim: at
// most 3 times the anchor. Meaningful in a release build.
#include <benchmark/benchmark.h>
#include <lauxlib.h>
#include <lua.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "alternating_rounds.h"
#include "client/characters/client_char_player.h"
#include "client/data/item_db.h"
#include "orvix/kernel/kernel_server.h"
#include "quiet_log.h"
#include "script/lua_manager.h"
#include "support/data_config_mount.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"

namespace {

using client::characters::CClientCharPlayer;

constexpr int kPlayers = 300;
constexpr int kPositions = 14;

// The item of a position in a set: normal items from 5000, fashion ones
// from 6000; position 7 a weapon. Its look is its id less 4000 or 5000.
uint32_t itemOf(int set, int position) {
  return static_cast<uint32_t>((set == 0 ? 5000 : 6000) + position);
}

std::string itemTable() {
  std::string text = "<root>";
  for (int set = 0; set < 2; ++set)
    for (int p = 0; p < kPositions; ++p)
      text += "<item id=\"" + std::to_string(itemOf(set, p)) + "\" type=\"" +
              (p == 7 ? "512" : "1") + "\" show=\"" + std::to_string(itemOf(set, p) % 1000 + 1) +
              "\"/>";
  return text + "</root>";
}

struct Crowd {
  Crowd() {
    std::ofstream(disk.path() / "item.xml") << itemTable();
    // Read once, so that the embed effects rebuilt after each change do not
    // go to the disk.
    std::ofstream(disk.path() / "embed_effect.xml") << "<root/>";
    L = LuaManager::getInstance()->getMainState();
    luaL_dostring(L, "benchEquip = function(actor, position, component) return true end");
    lua_getglobal(L, "benchEquip");
    luabind::object equip(luabind::from_stack(L, -1));
    lua_pop(L, 1);
    for (int i = 0; i < kPlayers; ++i) {
      auto player = std::make_unique<CClientCharPlayer>(client::characters::kCreateWorld);
      player->_objActor["equip"] = equip;
      for (int set = 0; set < 2; ++set)
        for (int p = 0; p < kPositions; ++p) {
          zephrin::Item& record = player->_aEquip[set * kPositions + p];
          record.nID = itemOf(set, p);
          record.cSlot = static_cast<uint8_t>(set * kPositions + p);
          record.wCountOrEndure = 50;
        }
      players.push_back(std::move(player));
    }
  }

  // The kernel's log stays private before the mount starts the kernel.
  bool quiet = (orvix::bench::KeepKernelLogPrivate(), true);
  orvix::test::TempDir disk;
  orvix::test::DataConfigMount mount{disk.root()};
  lua_State* L = nullptr;
  std::vector<std::unique_ptr<CClientCharPlayer>> players;
};

Crowd& crowd() {
  static Crowd instance;
  return instance;
}

int g_ourSet = 0;
size_t showSetRound() {
  Crowd& c = crowd();
  g_ourSet ^= 1;
  for (auto& player : c.players) player->setEquipShowSet(g_ourSet, true, true, 0);
  return c.players.size();
}

// The anchor: each position's item looked up and its look handed to the
// actor's "equip" by hand.
int g_plainSet = 0;
size_t plainRound() {
  Crowd& c = crowd();
  g_plainSet ^= 1;
  cvdata::ItemDBClient& items = cvdata::ItemDBClient::instance();
  size_t taken = 0;
  for (auto& player : c.players) {
    for (int p = 0; p < kPositions; ++p) {
      const zephrin::Item& record = player->_aEquip[g_plainSet * kPositions + p];
      const int32_t look = items.getItemInfo(record.nID)->wShow;
      player->_objActor.push(c.L);
      lua_getfield(c.L, -1, "equip");
      lua_pushvalue(c.L, -2);
      lua_pushnumber(c.L, p);
      lua_pushnumber(c.L, look);
      if (lua_pcall(c.L, 3, 1, 0) == 0 && lua_toboolean(c.L, -1)) ++taken;
      lua_pop(c.L, 2);
    }
  }
  return taken;
}

void run(benchmark::State& state, size_t (*work)()) {
  crowd();
  for (auto _ : state) benchmark::DoNotOptimize(work());
}

BENCHMARK_CAPTURE(run, SetEquipShowSet, showSetRound)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(run, PlainLookupsAndEquips, plainRound)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  showSetRound();
  // The fashion set shows: position 3 of every player wears look 3 + 1.
  if (crowd().players.front()->getAvataComponent(3) != 4 ||
      plainRound() != static_cast<size_t>(kPlayers * kPositions)) {
    std::fprintf(stderr, "bench_char_equip_show_set: the looks did not reach the actors\n");
    return 1;
  }
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nGoogle Benchmark, best times (us):\n");
  reporter.printRatio("setEquipShowSet / plain", "run/SetEquipShowSet",
                      "run/PlainLookupsAndEquips");
  std::printf("\nTen alternating rounds, %d players:\n", kPlayers);
  orvix::bench::AlternatingRounds("setEquipShowSet / plain", showSetRound, plainRound);
  // The players go while the tables they tell on leaving still stand.
  crowd().players.clear();
  benchmark::Shutdown();
  return 0;
}
