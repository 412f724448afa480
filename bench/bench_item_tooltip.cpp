// The item tooltip body against its floor and an outside anchor:
// - 10^4 whole tooltip bodies of a sample weapon (its script calls, about
//   thirty protected calls each, the string, colour and item tables);
// - the floor: the same script functions, in the same order and number,
//   called by hand with lua_getglobal / lua_getfield / lua_pcall on the
//   same state;
// - the anchor: the same protected calls run by Debian's stock lua5.1
//   interpreter as a child process, timed inside it with os.clock.
// Ten alternating rounds, medians and ratios (aim: at most 2 times the
// floor); Google Benchmark's best times of the pair follow.
#include <benchmark/benchmark.h>
#include <lua.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "alternating_rounds.h"
#include "client/data/data_files.h"
#include "client/data/data_writer.h"
#include "client/data/item_db.h"
#include "client/data/item_texts.h"
#include "client/data/item_writer.h"
#include "client/data/string_res.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "quiet_log.h"
#include "script/lua_manager.h"
#include "stock_lua_child.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"

namespace {

constexpr int kTooltips = 10000;

// The fixture: every function notes its dotted name while CALLED is a
// table, so that the floor and the anchor make the same calls.
constexpr const char* kFixture = R"lua(
local function fixture(tableName, functions)
  local t = {}
  for name, f in pairs(functions) do
    local dotted = tableName .. '.' .. name
    t[name] = function(...)
      if CALLED then CALLED[#CALLED + 1] = dotted end
      return f(...)
    end
  end
  _G[tableName] = t
end
fixture('ItemManager', {
  getItemRareLevel = function() return 2 end,
  getItemSoulType = function() return 0 end,
  getItemQuality = function() return 1 end,
  getHeadFootStr = function() return 'head' end,
  getItemExtraEnchantPrompt = function() return '' end,
  getItemSex = function() return 0 end,
  getGearSkill = function() return '' end,
  getItemQualityLimit = function() return 5 end,
  getQualityStr = function(name) return 'quality' end,
  getEquipFlowByLua = function() return 4 end,
  isAffectAtkPro = function(k) return k == 5 end,
  formulaWeaponRarePro = function(v, r) return (v or 0) * (r or 0) end,
  getItemRareLevelName = function() return ' (rare)' end,
})
fixture('ItemStrengthen', {
  formulaCalcWeaponExtPro = function(y, q) return (q or 0) * 10 end,
  formulaCalcAbsIncreaseDmg = function() return 7 end,
  getOperateName = function(kind) return 'op' end,
})
fixture('Attribute', {
  makeString = function(a, b, c) return 'attr' end,
})
fixture('Func', { doExe = function() return 'scripted' end })
)lua";

cvdata::test::TestItem sampleWeapon() {
  cvdata::test::TestItem item;
  item.id = 10;
  item.name = "Blade";
  item.desc = "A sharp blade.";
  item.type = 0x200;
  item.level = 30;
  item.flags = 0x100 | 0x80 | 0x800 | 0x4;
  item.count = 2000;
  item.func[0] = 1;
  item.x[0] = 45u << 16;
  item.y[0] = 3;
  item.func[1] = 1;
  item.x[1] = (5u << 16) | 1;
  item.y[1] = 100;
  item.func[2] = 16;
  item.x[2] = 255;
  item.func[3] = 100;
  item.condition[0] = 1;
  item.conditionValue[0] = 30;
  return item;
}

struct CountingPrompt : cvdata::IPromptLines {
  void AddLine(const char*, const char* text) override {
    bytes += std::char_traits<char>::length(text);
  }
  void SetColor(uint32_t) override {}
  size_t bytes = 0;
};

lua_State* mainState() { return LuaManager::getInstance()->getCurrentState(); }

std::vector<std::pair<std::string, std::string>>& calls() {
  static std::vector<std::pair<std::string, std::string>> names;
  return names;
}

size_t tooltips() {
  cvdata::ItemDBClient& table = cvdata::ItemDBClient::instance();
  const zephrin::ItemInfoClient* weapon = table.getItemInfo(10);
  CountingPrompt prompt;
  for (int i = 0; i < kTooltips; ++i)
    table.createItemPromptBase(weapon, &prompt, nullptr, nullptr, 0, -1);
  return prompt.bytes;
}

// The same functions called by hand, without the tables, texts or checks.
size_t floorCalls() {
  lua_State* L = mainState();
  const int top = lua_gettop(L);
  size_t sum = 0;
  for (int i = 0; i < kTooltips; ++i)
    for (const auto& [tableName, function] : calls()) {
      lua_getglobal(L, tableName.c_str());
      lua_getfield(L, -1, function.c_str());
      if (lua_pcall(L, 0, 1, 0) == 0) sum += static_cast<size_t>(lua_type(L, -1));
      lua_settop(L, top);
    }
  return sum;
}

// The stock interpreter's time for the same calls, 0 when it cannot run.
double stockMilliseconds() {
  std::string chunk = std::string(kFixture) + "local names = {\n";
  for (const auto& [tableName, function] : calls())
    chunk += "  {'" + tableName + "', '" + function + "'},\n";
  chunk += "}\nlocal pcall, sum = pcall, 0\nlocal start = os.clock()\nfor i = 1, " +
           std::to_string(kTooltips) +
           " do\n"
           "  for _, n in ipairs(names) do\n"
           "    local ok, v = pcall(_G[n[1]][n[2]])\n"
           "    if ok then sum = sum + 1 end\n"
           "  end\nend\n"
           "io.write(string.format('%.3f %d\\n', (os.clock() - start) * 1000, sum))\n";
  return orvix::bench::StockLuaChildMilliseconds(chunk, "tooltip_calls");
}

bool setUp(const orvix::test::TempDir& disk) {
  q5Kernel_GetKernelServer()->Initialize();
  q5Kernel_CreateDirectory("/data");
  q5Kernel_CreateDirectory("/data/config");
  if (!q5Kernel_MountVFS("/data/config", orvix::kernel::VFS_TYPE_PHYSICS, disk.root().c_str()))
    return false;
  cvdata::SetDataDirectory("/data/config/");
  auto write = [&](const char* name, const std::string& bytes) {
    std::ofstream out(disk.path() / name, std::ios::binary);
    out << bytes;
  };
  using cvdata::test::stringEntry;
  write("stringres.xml",
        cvdata::test::dataXml({stringEntry("ITEM_BIND_WHEN_EQUIP", "Binds when equipped"),
                               stringEntry("ITEM_IS_UNDROP", "Cannot be dropped"),
                               stringEntry("ITEM_IS_UNFIXABLE", "Cannot be repaired"),
                               stringEntry("STRING_ITEM_WEAPON", "Weapon"),
                               stringEntry("WEAPONTYPE_3", "Sword"),
                               stringEntry("STRING_FORMAT_WEAPON_PROMPT", "%d(+%d) %d(+%d) %s"),
                               stringEntry("STRING_ATK_P_TITLE", "Attack"),
                               stringEntry("STRING_ATK_P_PERCENT", " +%d%%"),
                               stringEntry("QUALITY_ADD_INCREASE_DMG", "Damage +%d"),
                               stringEntry("STRING_ITEM_ENDURE", "Endurance %d/%d/%d"),
                               stringEntry("STRING_CONDITION_LEVEL", "Level %d"),
                               stringEntry("QUALITY_UPGRADE_LIMIT", "%s up to %d")}));
  std::vector<cvdata::test::XmlElement> colours;
  for (int key = 1; key <= 31; ++key)
    colours.push_back({"itemInfoColor", {{"id", std::to_string(key)}, {"color", "ffcc00ff"}}});
  write("itemInfoColor.xml", cvdata::test::dataXml(colours));
  write("item.bin", cvdata::test::itemBin({sampleWeapon()}));
  cvdata::ItemTextWorld& world = cvdata::GetItemTextWorld();
  world.testCondition = [](uint8_t, uint32_t, const zephrin::ItemInfoClient*) { return true; };
  world.cooldownRemain = [](uint32_t) { return 0u; };
  world.wearsItem = [](uint32_t) { return false; };
  if (!LuaManager::getInstance()->DoString(kFixture)) return false;
  // One tooltip with the names noted gives the calls the floor repeats.
  if (!LuaManager::getInstance()->DoString("CALLED = {}")) return false;
  CountingPrompt prompt;
  cvdata::ItemDBClient& table = cvdata::ItemDBClient::instance();
  if (!table.createItemPromptBase(table.getItemInfo(10), &prompt, nullptr, nullptr, 0, -1))
    return false;
  lua_State* L = mainState();
  lua_getglobal(L, "CALLED");
  const int count = static_cast<int>(lua_objlen(L, -1));
  for (int i = 1; i <= count; ++i) {
    lua_rawgeti(L, -1, i);
    const std::string dotted = lua_tostring(L, -1);
    lua_pop(L, 1);
    const size_t dot = dotted.find('.');
    calls().emplace_back(dotted.substr(0, dot), dotted.substr(dot + 1));
  }
  lua_pop(L, 1);
  return LuaManager::getInstance()->DoString("CALLED = nil");
}

void BM_Tooltip(benchmark::State& state) {
  cvdata::ItemDBClient& table = cvdata::ItemDBClient::instance();
  const zephrin::ItemInfoClient* weapon = table.getItemInfo(10);
  CountingPrompt prompt;
  for (auto _ : state) table.createItemPromptBase(weapon, &prompt, nullptr, nullptr, 0, -1);
  benchmark::DoNotOptimize(prompt.bytes);
}
BENCHMARK(BM_Tooltip);

void BM_TooltipFloor(benchmark::State& state) {
  lua_State* L = mainState();
  const int top = lua_gettop(L);
  for (auto _ : state)
    for (const auto& [tableName, function] : calls()) {
      lua_getglobal(L, tableName.c_str());
      lua_getfield(L, -1, function.c_str());
      lua_pcall(L, 0, 1, 0);
      benchmark::DoNotOptimize(lua_type(L, -1));
      lua_settop(L, top);
    }
}
BENCHMARK(BM_TooltipFloor);

}  // namespace

int main(int argc, char** argv) {
  orvix::bench::SilenceConsoleLog();
  static const orvix::test::TempDir disk;
  if (!setUp(disk)) {
    std::fprintf(stderr, "the tooltip fixture could not be set up\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio("tooltip / floor", "BM_Tooltip", "BM_TooltipFloor");
  std::vector<double> ours, floors, stock;
  for (int round = 0; round < 10; ++round) {
    ours.push_back(orvix::bench::MillisecondsOf(&tooltips));
    floors.push_back(orvix::bench::MillisecondsOf(&floorCalls));
    stock.push_back(stockMilliseconds());
  }
  const double a = orvix::bench::Median(ours);
  const double f = orvix::bench::Median(floors);
  const double s = orvix::bench::Median(stock);
  std::printf("10^4 tooltip bodies, %zu protected calls each, medians of 10 alternating rounds:\n",
              calls().size());
  std::printf("  tooltips %9.2f ms   floor %9.2f ms   ratio to floor %.2f (aim <= 2)\n", a, f,
              f > 0 ? a / f : 0);
  if (s > 0)
    std::printf("  stock lua5.1 child %9.2f ms (os.clock)   ratio to stock %.2f\n", s, a / s);
  else
    std::printf("  stock lua5.1 child: could not run lua5.1\n");
  benchmark::Shutdown();
  return 0;
}
