// The item tooltip body against its floor and an outside anchor:
// - 10^4 whole tooltip bodies of a sample weapon (its script calls, about
//   thirty protected calls each, the string, colour and item tables);
// - the floor: the same script functions, in the same order and number,
//   called by hand with lua_getglobal / lua_getfield / lua_pcall on the
//   same state;
// - the anchor: the same protected calls run by Debian's stock lua5.1
//   interpreter as a child process, timed inside it with os.clock.
// Ten alternating rounds, medians and ratios (aim: at most 2 times the
// floor); Google Benchmark's best times of the pair follow. Also printed: a
// shop page of ten goods entries shown by GoodsUI::setGoods against the
// same captions, colours, icons and places set directly on the widgets.
#include <benchmark/benchmark.h>
#include <lua.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "alternating_rounds.h"
#include "client/data/data_files.h"
#include "client/data/data_writer.h"
#include "client/data/goods.h"
#include "client/data/goods_template.h"
#include "client/data/item_db.h"
#include "client/data/item_texts.h"
#include "client/data/item_writer.h"
#include "client/data/string_res.h"
#include "client/data/trade_ui/goods_ui.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/gui_style.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "quiet_log.h"
#include "script/lua_manager.h"
#include "stock_lua_child.h"
#include "support/gui_style_writer.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"

namespace {

// Measures what building a weapon's tooltip costs beyond the script calls it makes, and what
// filling shop entries costs beyond the bare widget calls. setUp must come first: it mounts a
// temporary data folder, loads the script fixture and records in calls() the functions that one
// tooltip calls. The in-process floor and the child interpreter replay that list. setUpGoodsPage
// builds on the same tables and scripts and leaves its entries and their shown values in page(),
// which goodsPages and directPages share. main runs the registered benchmarks, then the
// alternating rounds, then the page comparison.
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

// The id 10 given here is the one looked up by the tooltip runs and written into the goods
// records, so it has to change in all those places together. Other changes to the fields can alter
// which scripts a tooltip calls; the floor follows by itself, since its list is recorded from this
// weapon.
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

// A prompt that keeps no text and only adds up its length, so storing or drawing lines does not
// enter the time. The text must not be null, since its length is read.
struct CountingPrompt : cvdata::IPromptLines {
  void AddLine(const char*, const char* text) override {
    bytes += std::char_traits<char>::length(text);
  }
  void SetColor(uint32_t) override {}
  size_t bytes = 0;
};

lua_State* mainState() { return LuaManager::getInstance()->getCurrentState(); }

// Filled once by setUp, in the order the tooltip made the calls and with repeats kept. Until then
// it is empty, and a floor run would do nothing.
std::vector<std::pair<std::string, std::string>>& calls() {
  static std::vector<std::pair<std::string, std::string>> names;
  return names;
}

// The weapon is looked up once, outside the loop. The returned byte total makes the result of the
// work visible to the caller.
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
  // The stack height to return to. Each call leaves the table and either a result or an error
  // message, so without the reset the stack would grow by two entries a call.
  const int top = lua_gettop(L);
  size_t sum = 0;
  for (int i = 0; i < kTooltips; ++i)
    for (const auto& [tableName, function] : calls()) {
      // The functions are called without arguments. The fixture allows this: its formulas read a
      // missing number as 0, and its other functions return without needing one.
      lua_getglobal(L, tableName.c_str());
      lua_getfield(L, -1, function.c_str());
      // Adding the result's type code makes use of each result; a failed call adds nothing.
      if (lua_pcall(L, 0, 1, 0) == 0) sum += static_cast<size_t>(lua_type(L, -1));
      lua_settop(L, top);
    }
  return sum;
}

// The stock interpreter's time for the same calls, 0 when it cannot run.
double stockMilliseconds() {
  // The child gets the same fixture text, followed by the recorded names as a Lua table. CALLED is
  // never set there, so the wrappers skip their noting just as they do here after setUp.
  std::string chunk = std::string(kFixture) + "local names = {\n";
  for (const auto& [tableName, function] : calls())
    chunk += "  {'" + tableName + "', '" + function + "'},\n";
  // The clock starts after the fixture and the name list are in place, so process start and
  // compiling are left out. The chunk prints the milliseconds and then the number of calls that
  // succeeded.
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

// --- a goods page ------------------------------------------------------------

constexpr int kPages = 1000;
constexpr int kPageEntries = 10;
constexpr uint32_t kOre = 1234;

// What one entry shows, read off the widgets after setGoods, which the
// direct way sets again without the kinds, checks, scripts and tables.
struct ShownEntry {
  std::string name, condition, money, amount;
  cvdata::TradeConfigClient::Colour nameColour{}, conditionColour{}, moneyColour{}, amountColour{};
  std::string itemTexture, priceTexture;
  int32_t itemRect[4] = {}, priceRect[4] = {};
};

// The dialog is declared first and is therefore destroyed last, after the entries created in it.
// Each entry is handed the address of its element in goods, so the two arrays have to live
// together and stay in place, which the static in page() ensures.
struct GoodsPage {
  std::unique_ptr<orvix::engine::CDlgBase> dialog;
  cvdata::GoodsUI source;
  cvdata::GoodsUI entries[kPageEntries];
  cvdata::ClientGoods goods[kPageEntries];
  ShownEntry shown[kPageEntries];
};

GoodsPage& page() {
  static GoodsPage goodsPage;
  return goodsPage;
}

cvdata::TradeConfigClient::Colour colourOf(const orvix::engine::Widget& widget) {
  cvdata::TradeConfigClient::Colour colour{};
  widget.getColor(&colour[0], &colour[1], &colour[2], &colour[3]);
  return colour;
}

// Each entry is given the same goods again in each round, 10000 calls in all; the caption lengths
// are summed so that the outcome is used.
size_t goodsPages() {
  GoodsPage& p = page();
  size_t sum = 0;
  for (int n = 0; n < kPages; ++n)
    for (int i = 0; i < kPageEntries; ++i) {
      p.entries[i].setGoods(&p.goods[i]);
      sum += p.entries[i]._pLabelItem->getCaption().size();
    }
  return sum;
}

void setColour(orvix::engine::Widget& widget, const cvdata::TradeConfigClient::Colour& colour) {
  widget.setColor(colour[0], colour[1], colour[2], colour[3]);
}

size_t directPages() {
  static const int32_t kUseIconRect[4] = {-1, -1, -1, -1};
  GoodsPage& p = page();
  size_t sum = 0;
  for (int n = 0; n < kPages; ++n)
    for (int i = 0; i < kPageEntries; ++i) {
      cvdata::GoodsUI& ui = p.entries[i];
      const ShownEntry& e = p.shown[i];
      // The captions are emptied first, so each later setCaption changes the text instead of
      // repeating what the widget already holds.
      ui._pCellItem->clearItems();
      ui._pLabelItem->setCaption("");
      ui._pLabelCondition->setCaption("");
      ui._pEditLogGold->setCaption("");
      // All price slots are hidden, then only slot 0 is shown again below: the entries have one
      // item price, and their money price appears in its own edit field.
      for (cvdata::PriceUI& slot : ui._PriceUI) {
        slot._pCell->setVisible(false);
        slot._pLabel->setVisible(false);
      }
      ui._pLabelCover->setVisible(false);
      ui._pCellItem->setItem(e.itemTexture.c_str(), e.itemRect, 5, true, 0, kUseIconRect, 0);
      ui._pLabelItem->setCaption(e.name.c_str());
      setColour(*ui._pLabelItem, e.nameColour);
      ui._pLabelCondition->setVisible(true);
      ui._pLabelCondition->setCaption(e.condition.c_str());
      setColour(*ui._pLabelCondition, e.conditionColour);
      ui._pEditLogGold->setVisible(true);
      ui._pEditLogGold->setCaption(e.money.c_str());
      setColour(*ui._pEditLogGold, e.moneyColour);
      ui._pPriceWindow->setVisible(true);
      cvdata::PriceUI& slot = ui._PriceUI[0];
      slot._pCell->setVisible(true);
      slot._pLabel->setVisible(true);
      slot._pLabel->setCaption(e.amount.c_str());
      slot._pCell->clearItems();
      slot._pCell->setItem(e.priceTexture.c_str(), e.priceRect, 0, false, 0, kUseIconRect, 0);
      setColour(*slot._pLabel, e.amountColour);
      ui._pEditLogGold->setPosition(ui.moneyPlace()[0], ui.moneyPlace()[1]);
      ui._pPriceWindow->setPosition(ui.pricePlace()[0], ui.pricePlace()[1]);
      sum += ui._pLabelItem->getCaption().size();
    }
  return sum;
}

// Ten clones of a template entry, each given an entry with a money price,
// an item price and a condition; what they show is read off once.
bool setUpGoodsPage() {
  orvix::engine::RegisterGUIClasses();
  orvix::engine::GUIStyleMgr::instance().loadGUIStyleText(
      orvix::test::WriteGuiStyleXml(orvix::test::FirstGuiStyleFixture()));
  const int32_t screen[4] = {0, 0, 1024, 768};
  orvix::engine::GUIManager::instance().setRect(screen);
  // Icons lie in a grid 16 wide with cells of 32 pixels. The ore's icon 40 is in column 8, row 2,
  // so its rectangle starts at 256, 64. Ids from 256 on wrap to the top again.
  orvix::engine::CDlgMgr::instance().setIconCallout([](int32_t id, int32_t rect[4]) {
    rect[0] = id % 16 * 32;
    rect[1] = id / 16 % 16 * 32;
    rect[2] = 32;
    rect[3] = 32;
    return std::string("icons.png");
  });
  // This adds to the ItemManager table that setUp created, so it fails if the fixture has not been
  // loaded.
  if (!LuaManager::getInstance()->DoString(
          "ItemManager.getItemRareForMake = function(id) return 2 end\n"
          "REPUTATION = { getReputationConditionString = function(id, rank)\n"
          "  return 'Reputation ' .. id .. ' rank ' .. rank end }"))
    return false;
  cvdata::TradeInventory& inventory = cvdata::GetTradeInventory();
  // The limits are generous: the money amounts put in the records run from 100 to 109, and three
  // ores are owned where two are asked.
  inventory.checkMoneyEnough = [](int32_t need, bool) { return need <= 5000; };
  inventory.getItemCount = [](uint32_t id) { return id == kOre ? 3 : 0; };
  // Static because its address is handed over here and the goods pages are shown long after this
  // function has returned.
  static cvdata::test::PlainTradeUser user;
  user.discount = 0.1f;
  user.rank = 3;
  cvdata::SetTradeUser(&user);
  GoodsPage& p = page();
  p.dialog = std::make_unique<orvix::engine::CDlgBase>();
  const cvdata::test::GoodsTemplatePlan plan;
  if (!cvdata::test::BuildGoodsTemplate(*p.dialog, p.source, plan)) return false;
  const orvix::engine::CDlgMgr::IconCallout& lookup =
      orvix::engine::CDlgMgr::instance().iconCallout();
  for (int i = 0; i < kPageEntries; ++i) {
    // Two columns, filled row by row: entry 5 goes to column 1, row 2, offset by one entry width
    // and two entry heights.
    const int32_t rect[4] = {plan.entry[0] + i % 2 * plan.entry[2],
                             plan.entry[1] + i / 2 * plan.entry[3], plan.entry[2], plan.entry[3]};
    if (!p.entries[i].createWidget(p.dialog.get(), p.source, rect)) return false;
    // Zeroed for each entry, so bytes not set below stay 0.
    uint8_t record[cvdata::ClientGoods::kRecordBytes] = {};
    record[0] = 10;  // the sample weapon
    record[9] = 2;   // gold
    // A different amount for each entry; the largest, 109, still fits in one byte.
    record[10] = static_cast<uint8_t>(100 + i);
    record[14] = 4;  // two ores
    record[15] = 2;
    // Low byte first: 1234 is 0x04D2, stored as 210 and then 4.
    record[17] = kOre & 0xFF;
    record[18] = kOre >> 8;
    record[29] = 38;  // reputation 7, rank 2
    record[30] = 2;
    record[32] = 7;
    p.goods[i].setGoodsData(record);
    p.goods[i].setStock(5);
    // The widgets must be filled before they are read off below, since the direct way replays
    // exactly what is found in them.
    p.entries[i].setGoods(&p.goods[i]);
    const cvdata::GoodsUI& ui = p.entries[i];
    ShownEntry& e = p.shown[i];
    e.name = ui._pLabelItem->getCaption();
    e.nameColour = colourOf(*ui._pLabelItem);
    e.condition = ui._pLabelCondition->getCaption();
    e.conditionColour = colourOf(*ui._pLabelCondition);
    e.money = ui._pEditLogGold->getCaption();
    e.moneyColour = colourOf(*ui._pEditLogGold);
    e.amount = ui._PriceUI[0]._pLabel->getCaption();
    e.amountColour = colourOf(*ui._PriceUI[0]._pLabel);
    // Texture and rectangle come from the icon lookup rather than from the widget; the call
    // returns the name and fills the rectangle passed to it.
    e.itemTexture = lookup(cvdata::ItemDBClient::instance().getItemInfo(10)->wIcon, e.itemRect);
    e.priceTexture = lookup(cvdata::ItemDBClient::instance().getItemInfo(kOre)->wIcon, e.priceRect);
    // Refuses a page that lacks one of its parts. Without a condition or a price, the direct way
    // would set empty texts and the two ways would not show the same thing; the "2" confirms that
    // the ore price was read from the record.
    if (e.condition.empty() || e.money.empty() || e.amount != "2") return false;
  }
  return true;
}

// The order matters: the kernel and the mount come first, then the data files, then the world's
// answers and the fixture, and only then the recorded tooltip, which draws on all of them. Returns
// false as soon as a checked step fails.
bool setUp(const orvix::test::TempDir& disk) {
  q5Kernel_GetKernelServer()->Initialize();
  q5Kernel_CreateDirectory("/data");
  q5Kernel_CreateDirectory("/data/config");
  if (!q5Kernel_MountVFS("/data/config", orvix::kernel::VFS_TYPE_PHYSICS, disk.root().c_str()))
    return false;
  cvdata::SetDataDirectory("/data/config/");
  // The stream closes when the lambda returns, so each file is complete on disk before a table
  // reads it.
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
  // Keys 1 to 31 share one colour, so lookups in that range find an entry.
  for (int key = 1; key <= 31; ++key)
    colours.push_back({"itemInfoColor", {{"id", std::to_string(key)}, {"color", "ffcc00ff"}}});
  write("itemInfoColor.xml", cvdata::test::dataXml(colours));
  cvdata::test::TestItem ore;
  ore.id = kOre;
  ore.name = "Ore";
  ore.icon = 40;
  write("item.bin", cvdata::test::itemBin({sampleWeapon(), ore}));
  write("trade_config.xml",
        "<root><color_n r=\"220\" g=\"40\" b=\"40\" a=\"255\"/>"
        "<color_y r=\"40\" g=\"220\" b=\"40\" a=\"255\"/>"
        "<price id=\"2\" icon=\"12\" prompt=\"Gold %s\"/>"
        "<price id=\"4\" prompt=\"%s x%d\"/></root>");
  cvdata::ItemTextWorld& world = cvdata::GetItemTextWorld();
  // Fixed answers stand in for a player: conditions are met, nothing is cooling down and nothing
  // is worn. The tooltip therefore takes the same path each time.
  world.testCondition = [](uint8_t, uint32_t, const zephrin::ItemInfoClient*) { return true; };
  world.cooldownRemain = [](uint32_t) { return 0u; };
  world.wearsItem = [](uint32_t) { return false; };
  if (!LuaManager::getInstance()->DoString(kFixture)) return false;
  // One tooltip with the names noted gives the calls the floor repeats.
  if (!LuaManager::getInstance()->DoString("CALLED = {}")) return false;
  CountingPrompt prompt;
  cvdata::ItemDBClient& table = cvdata::ItemDBClient::instance();
  // The arguments are those of the timed runs, so the recorded calls are the ones the timed
  // tooltips make.
  if (!table.createItemPromptBase(table.getItemInfo(10), &prompt, nullptr, nullptr, 0, -1))
    return false;
  lua_State* L = mainState();
  lua_getglobal(L, "CALLED");
  const int count = static_cast<int>(lua_objlen(L, -1));
  for (int i = 1; i <= count; ++i) {
    lua_rawgeti(L, -1, i);
    // Copied before the pop, because Lua guarantees the pointer only while the string is on the
    // stack.
    const std::string dotted = lua_tostring(L, -1);
    lua_pop(L, 1);
    const size_t dot = dotted.find('.');
    // "ItemManager.getItemSex" is split at index 11 into the table and the function name.
    calls().emplace_back(dotted.substr(0, dot), dotted.substr(dot + 1));
  }
  lua_pop(L, 1);
  // Ends the recording. Left on, each timed call would append to a growing table and distort both
  // sides of the comparison.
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

// One iteration walks the whole recorded list, which equals the calls of the single tooltip that
// BM_Tooltip builds per iteration, so the two times divide directly.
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
  // Static, so the mounted folder stays on disk through all the runs and not just during setUp.
  static const orvix::test::TempDir disk;
  if (!setUp(disk)) {
    std::fprintf(stderr, "the tooltip fixture could not be set up\n");
    return 1;
  }
  if (!setUpGoodsPage()) {
    std::fprintf(stderr, "the goods page could not be set up\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio("tooltip / floor", "BM_Tooltip", "BM_TooltipFloor");
  std::vector<double> ours, floors, stock;
  // Taking the three in turn spreads slow drifts of the machine over all of them, and the medians
  // keep a single disturbed round from deciding the result.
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
  // A median of 0 means the interpreter could not be run, and dividing by it would be meaningless.
  if (s > 0)
    std::printf("  stock lua5.1 child %9.2f ms (os.clock)   ratio to stock %.2f\n", s, a / s);
  else
    std::printf("  stock lua5.1 child: could not run lua5.1\n");
  std::printf("%d goods pages of %d entries:\n", kPages, kPageEntries);
  orvix::bench::AlternatingRounds("  setGoods vs direct widget calls", &goodsPages, &directPages);
  benchmark::Shutdown();
  return 0;
}
