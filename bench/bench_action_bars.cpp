// One refresh of the five action bars (updateAll): 40 filled entries of
// mixed kinds (30 skills, 6 items, 4 emotes) checked and drawn into their
// cells, with every script question answered by a script stub: the skill's
// cool-down ids, its cool-down test, the soul-equipment tests, the believer
// dialog's cell hook and each cool-down object's "getDelayTime" and
// "check", each call under the script call scope. The anchor, in the same
// run and on the same state: as many lua_pcalls into an empty script
// function through the plain Lua API (the floor of bench_frame_drive).
// Every stub and the floor's function call the same empty function; one
// refresh before the timing counts the calls. The bars are the sample
// set's layouts on a headless GUI manager.
#include <benchmark/benchmark.h>
#include <lua.h>

#include <cstdio>
#include <fstream>
#include <luabind/luabind.hpp>
#include <sstream>
#include <string>

#include "client/hud/actionbar/speed_bar.h"
#include "client/scripts/load_const_values.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/gui_style.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "plain_calls_floor.h"
#include "quiet_log.h"
#include "script/event_dispatcher.h"
#include "script/lua_manager.h"
#include "support/cell_style_fixture.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"

namespace {

using client::hud::ActionBarInfo;
using client::hud::ActionBarSkill;
using client::hud::ActionBarTable;
using client::hud::CDlgSpeedBar;

// The stubs; count() is made a counter for one counted refresh and an
// empty function for the timed ones.
const char* const kScripts = R"lua(
calls = 0
function count() end
SKILLEFFECT = {
  getSkillCDID = function(id, level, owner) count() return id end,
  getSkillGCDID = function(id, level) count() return 1000 + id % 4 end,
}
SkillCD = {checkSkillCD = function(id) count() return true end}
ItemManager = {
  hasSameSkillOnSoulEquip = function(from, id, level) count() return true end,
  isSoulSkillActive = function(from, id) count() return true end,
}
Pray = {BelieverDlg = {validSkillCell = function(refused, id) count() end}}
local Cooldown = {}
Cooldown.__index = Cooldown
function Cooldown:getDelayTime() count() return self.total end
function Cooldown:check() count() return self.left end
benchCooldowns = {}
for id = 1, 1100 do
  benchCooldowns[id] = setmetatable({total = 2000, left = id % 3 * 500}, Cooldown)
end
benchOwner = {}
function benchEmpty() count() end
)lua";

// A world whose owner has every skill and item of the table; the script
// questions are the base world's.
class BenchWorld : public client::hud::ActionBarWorld {
 public:
  bool hasOwner(int32_t) override { return true; }
  bool skillRecord(uint16_t id, uint8_t level, ActionBarSkill& out) override {
    out = ActionBarSkill{};
    out.id = id;
    out.level = level;
    out.mpCost = 10;
    return true;
  }
  int32_t findSkillIndex(uint16_t id, uint8_t) override { return id % 40; }
  int32_t findItemSlot(uint32_t itemId, bool) override { return static_cast<int32_t>(itemId % 8); }
  int32_t slotOfUid(uint32_t uid) override { return static_cast<int32_t>(uid % 8); }
  bool itemRecord(uint32_t id, client::hud::ActionBarItem& out) override {
    out = client::hud::ActionBarItem{};
    out.id = id;
    out.typeBits = 0x10000;
    out.cooldownId = static_cast<int32_t>(id % 100) + 1;
    return true;
  }
  uint32_t userMP() override { return 100; }
  int32_t itemCount(uint32_t) override { return 5; }
  uint32_t skillIcon(uint16_t id, uint8_t) override { return id; }
  uint32_t itemIcon(uint32_t id) override { return id; }
  uint32_t emoteIcon(uint8_t emote) override { return emote; }
  void iconPicture(uint32_t, std::string& texture, int32_t rect[4]) override {
    texture.clear();
    rect[0] = rect[1] = 0;
    rect[2] = rect[3] = 24;
  }
  // The owner's table and its cool-down objects, as a character holds them.
  void takeScripts() {
    owner_ = globals()["benchOwner"];
    cooldowns_ = globals()["benchCooldowns"];
  }
  const luabind::object& ownerScript(int32_t) override { return owner_; }
  luabind::object cooldownObject(int32_t, int32_t id) override { return cooldowns_[id]; }
  void postCustomEvent(uint32_t type, int32_t data1, int32_t data2) override {
    ActionBarWorld::postCustomEvent(type, data1, data2);
    orvix::kernel::getScriptListenerRegistry().dispatchCustomEvents();
  }

 private:
  static luabind::object globals() { return LuaManager::getInstance()->getGlobals(); }
  luabind::object owner_;
  luabind::object cooldowns_;
};

struct Bars {
  Bars() {
    q5Kernel_GetKernelServer()->Initialize();
    orvix::engine::RegisterGUIClasses();
    orvix::engine::GUIStyleMgr::instance().loadGUIStyleText(orvix::test::CellStyleXml());
    const int32_t screen[4] = {0, 0, 320, 240};
    orvix::engine::GUIManager::instance().setRect(screen);
    for (const char* file : CDlgSpeedBar::kLayouts) {
      std::ifstream in(std::string(ORVIX_CLIENT_SAMPLE_TEMPLATES) + "/gui/" + file);
      std::stringstream text;
      text << in.rdbuf();
      folder.write(file, text.str());
    }
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/gui");
    mounted =
        q5Kernel_MountVFS("/data/gui", orvix::kernel::VFS_TYPE_PHYSICS, folder.root().c_str());
    manager = LuaManager::getInstance();
    L = manager->getMainState();
    manager->DoString(kScripts);
    // The scripts' load keeps the functions the client calls by reference.
    client::scripts::loadLuaConstValue();
    world.takeScripts();
    fill();
    client::hud::SetActionBarWorld(&world);
    CDlgSpeedBar* main = CDlgSpeedBar::Instance();
    main->Show(true, false);
    for (int32_t number = 2; number <= CDlgSpeedBar::kBars; ++number)
      CDlgSpeedBar::bar(number)->Show(true, false);
    // The calls of one refresh, counted by the stubs.
    CDlgSpeedBar::updateAll();
    manager->DoString("function count() calls = calls + 1 end");
    CDlgSpeedBar::updateAll();
    callsPerRefresh = static_cast<int>(calls());
    manager->DoString("function count() end");
    cellsDrawn = 0;
    for (int32_t number = 1; number <= CDlgSpeedBar::kBars; ++number)
      cellsDrawn += CDlgSpeedBar::bar(number)->cellGrid() != nullptr
                        ? CDlgSpeedBar::bar(number)->cellGrid()->getItemCount()
                        : 0;
  }

  // Pages of eight: six skills of the skill page, an item, and an emote
  // every other page (a skill on the others).
  static void fill() {
    ActionBarTable& table = ActionBarTable::instance();
    for (int32_t position = 0; position < ActionBarTable::kEntries; ++position) {
      ActionBarInfo& entry = table.at(position);
      entry._cPos = static_cast<uint8_t>(position);
      const int32_t cell = position % 8;
      if (cell == 6 && position / 8 < 5 && (position / 8) != 2) {
        entry._cType = client::hud::kBarItem;
        entry.setItemId(900 + static_cast<uint32_t>(position));
        entry._nItemUID = static_cast<uint32_t>(position);
      } else if (cell == 7 && position / 8 < 4) {
        entry._cType = client::hud::kBarEmote;
        entry._wSkillId = static_cast<uint16_t>(position);
      } else {
        entry._cType = client::hud::kBarSkill;
        entry._wSkillId = static_cast<uint16_t>(100 + position);
        entry._cSkillLvl = 1;
        entry._cFrom = 7;
      }
    }
  }

  double calls() const { return luabind::object_cast<double>(manager->getGlobals()["calls"]); }

  orvix::test::TempDir folder;
  bool mounted = false;
  BenchWorld world;
  LuaManager* manager = nullptr;
  lua_State* L = nullptr;
  int callsPerRefresh = 0;
  int cellsDrawn = 0;
};

Bars& bars() {
  static Bars state;
  return state;
}

void BM_UpdateAll(benchmark::State& state) {
  bars();
  for (auto _ : state) CDlgSpeedBar::updateAll();
  state.counters["calls"] = bars().callsPerRefresh;
}
BENCHMARK(BM_UpdateAll)->Unit(benchmark::kMicrosecond);

// The same number of calls into an empty script function by hand.
void BM_PlainCallsFloor(benchmark::State& state) {
  Bars& b = bars();
  orvix::bench::RunPlainCalls(state, b.L, b.callsPerRefresh, "benchEmpty");
}
BENCHMARK(BM_PlainCallsFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  orvix::bench::SilenceConsoleLog();
  benchmark::Initialize(&argc, argv);
  Bars& b = bars();
  if (!b.mounted || b.cellsDrawn != 40 || b.callsPerRefresh <= 0) {
    std::fprintf(stderr, "the bars did not come up: mounted %d, %d cells, %d calls\n", b.mounted,
                 b.cellsDrawn, b.callsPerRefresh);
    return 1;
  }
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf(
      "\nupdateAll on five bars of 40 entries, %d protected script calls (%.1f an entry), "
      "against as many plain lua_pcalls (us):\n",
      b.callsPerRefresh, b.callsPerRefresh / 40.0);
  reporter.printRatio("updateAll / floor", "BM_UpdateAll", "BM_PlainCallsFloor");
  std::printf("aim: at most 3x the floor and under 1000 us an updateAll\n");
  benchmark::Shutdown();
  return 0;
}
