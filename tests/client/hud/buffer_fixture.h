/*
 * Surrounds the buff bar with data files and callbacks that a test controls, then offers ways to
 * feed the bar and read back what it shows. BufferTest writes the layout and tables before the bar
 * is first asked for, since the bar is built from them. The clock and the services read the
 * fixture's members at each call, so a test steers the bar by assigning to now, tick and quests
 * and finds the bar's calls in reports and refreshes. Messages go in through send, time passes
 * through nextUpdate, and listedTypes, cellPictures and describe turn the result into plain values
 * to compare.
 */
#pragma once
// The buff bar's fixture: the common dialogs' fixture with the bar's
// layout (37 cells of one slot), "vipbuffinfo.xml" giving the VIP types
// the icons 100 + type, an icon table whose pictures are named after the
// icon, the tooltip texts of the string table, a server clock and a tick
// that the test sets, and recording services (the equipment's attribute
// reports, the VIP dependents' refreshes, the quest log's times).
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "client/data/icon_res.h"
#include "client/data/string_res.h"
#include "client/hud/common/buffer_dialog.h"
#include "client/hud/common/timed_dialogs.h"
#include "hud_dialog_fixture.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/text_convert.h"
#include "zephrin/vip_data.h"

namespace hud_tests {

using client::hud::DlgBuffer;
using Bytes = std::vector<uint8_t>;
using zephrin::VipEntry;

// The VIP data message: the id, the count and the entries' bytes.
inline Bytes VipMessage(const Bytes& data, uint16_t count) {
  // The count goes low byte first: 300 becomes 0x2C, 0x01. It is not checked against the data, so
  // a test can pass a count that does not fit the bytes.
  Bytes bytes = {0x53, 0x02, static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8)};
  bytes.insert(bytes.end(), data.begin(), data.end());
  return bytes;
}
inline Bytes VipMessage(const std::vector<VipEntry>& entries) {
  // The count passed on is the length of the written block in bytes, not the number of entries.
  const Bytes data = zephrin::writeVipBlock(entries);
  return VipMessage(data, static_cast<uint16_t>(data.size()));
}

inline std::string BufferLayout() {
  // The width is 37 cells of 20 pixels, 740 in all. Cell N starts at 20 * N, so the last one
  // starts at 720 and ends at the window's edge.
  LayoutControl window{"window", "buffer", {300, 4, 37 * 20, 24}, {}, "", "default"};
  for (int cell = 0; cell < DlgBuffer::kCells; ++cell) {
    LayoutControl grid{"cell", "buffer.cell." + std::to_string(cell), {cell * 20, 2, 20, 20}};
    grid.attributes = {{"count", "1"}, {"cellwidth", "20"}, {"cellheight", "20"}};
    window.children.push_back(grid);
  }
  return orvix::test::WriteAttributeLayout({window});
}

// Icon N is the picture "/icons/N.png".
inline std::string IconTable() {
  // The table holds icons 100 to 136 for the VIP types and icon 7 besides. As 7 lies outside that
  // range, a picture tells whether a cell shows a VIP record or another entry.
  std::string text = "<icons>";
  for (int type = 0; type < 37; ++type) {
    const std::string id = std::to_string(100 + type);
    text += "<icon id=\"" + id + "\" file=\"/icons/" + id + ".png\" rect=\"0,0,20,20\"/>";
  }
  return text + "<icon id=\"7\" file=\"/icons/7.png\" rect=\"0,0,20,20\"/></icons>";
}

inline std::string VipIcons() {
  // Type and icon differ by 100, so a mix-up of the two shows in the picture name: type 2 must
  // appear as "/icons/102.png".
  std::string text = "<root>";
  for (int type = 0; type < 37; ++type)
    text +=
        "<buff id=\"" + std::to_string(type) + "\" icon=\"" + std::to_string(100 + type) + "\"/>";
  return text + "</root>";
}

// Every tooltip key as "<key> " and its conversions.
inline std::string TooltipStrings() {
  // Each format begins with a word of its own, so a wrong key shows in the compared text. The
  // conversions must match the arguments the bar passes in number and kind: "MP %u" with 300 gives
  // "MP 300", and a doubled percent sign prints one.
  const std::pair<const char*, const char*> keys[] = {
      {"STRING_BUFFERDESC_HP", "HP %u"},
      {"STRING_BUFFERDESC_MP", "MP %u"},
      {"STRING_BUFFERDESC_DOUBLEEXPA", "EXPA x%u %s"},
      {"STRING_BUFFERDESC_DOUBLEEXPB", "EXPB x%u %s"},
      {"STRING_BUFFERDESC_DOUBLEEXPC", "EXPC x%u %s"},
      {"STRING_BUFFERDESC_DOUBLEITEMA", "ITEMA x%u %s"},
      {"STRING_BUFFERDESC_DOUBLEITEMB", "ITEMB x%u %s"},
      {"STRING_BUFFERDESC_DOUBLEITEMC", "ITEMC x%u %s"},
      {"STRING_BUFFERDESC_PK_ATTACKER", "ATTACKER %s"},
      {"STRING_BUFFERDESC_PK_DEFENDER", "DEFENDER %s"},
      {"BUFFER_DESC_BATTLE_PET_HP_MP_BUFFER", "PET %u %u"},
      {"BUFFER_DESC_NOT_TO_DIE", "NOT_TO_DIE %u"},
      {"BUFFER_DESC_EXTRA_PET_EXP_A", "PETEXPA %u %s"},
      {"BUFFER_DESC_EXTRA_PET_EXP_B", "PETEXPB %u %s"},
      {"BUFFER_DESC_EXTRA_PET_EXP_C", "PETEXPC %u %s"},
      {"BUFFER_DESC_MEET_ENEMY_RATE", "MEET %u %s"},
      {"BUFFER_DESC_FISHING_EFFICIENCY", "FISHING %u%% %s"},
      {"BUFFER_DESC_HERBALISM_EFFICIENCY", "HERBALISM %u%% %s"},
      {"BUFFER_DESC_MINING_EFFICIENCY", "MINING %u%% %s"},
      {"BUFFER_DESC_COOKING_EFFICIENCY", "COOKING %u%% %s"},
      {"BUFFER_DESC_BLACKSMITHING_EFFICIENCY", "BLACKSMITHING %u%% %s"},
      {"BUFFER_DESC_TAILORING_EFFICIENCY", "TAILORING %u%% %s"},
      {"BUFFER_DESC_EXTRA_EQUIP_EFFECT", "EQUIP %u%% %s"},
      {"BUFFER_DESC_EXTRA_POINT", "POINT %u %s"},
      {"BUFFER_DESC_EXTRA_STRENGTH", "STRENGTH %u %s"},
      {"BUFFER_DESC_EXTRA_VITALITY", "VITALITY %u %s"},
      {"BUFFER_DESC_EXTRA_AGILITY", "AGILITY %u %s"},
      {"BUFFER_DESC_EXTRA_INTELLECT", "INTELLECT %u %s"},
      {"BUFFER_DESC_EXTRA_HP_LIMIT", "HP_LIMIT %u %s"},
      {"BUFFER_DESC_EXTRA_MP_LIMIT", "MP_LIMIT %u %s"},
      {"BUFFER_DESC_EXTRA_CRITICAL_HIT_RATE", "CRITICAL %u %s"},
      {"BUFFER_DESC_EXTRA_VELOCITY", "VELOCITY %u %s"},
      {"STRING_BUFFERDESC_MP_GATHER", "MP_GATHER %u"},
      {"STRING_BUFFERDESC_QUEST_TIME_NAME", "QUEST %s"},
      {"STRING_BUFFERDESC_QUEST_TIME_FACT", "REAL %s"},
      {"STRING_BUFFERDESC_QUEST_TIME_ONLINE", "ONLINE %s"},
      {"LUA_TASK_TIME_OUT", "TIME OUT"},
      {"STRING_SECOND", "s"},
  };
  // Keys and formats go into the XML unescaped, so a new entry must not contain quotes, ampersands
  // or angle brackets.
  std::string text = "<root>";
  for (const auto& [key, format] : keys)
    text += std::string("<string id=\"") + key + "\" str=\"" + format + "\"/>";
  return text + "</root>";
}

// The lines of a tooltip content as text.
inline std::vector<std::string> LinesOf(const orvix::engine::SuPrompt& content) {
  std::vector<std::string> lines;
  for (const orvix::engine::SuPrompt::Line& line : content.lines)
    lines.push_back(orvix::engine::WideToInternal(line.text.c_str()));
  return lines;
}

class BufferTest : public HudDialogTest {
 protected:
  // The server time at which a test begins, in seconds. Tests set now relative to it, so that
  // kStart + 3601 lies one second past an entry of 3600.
  static constexpr uint32_t kStart = 100000;

  void SetUp() override {
    HudDialogTest::SetUp();
    writeLayout("buffer.xml", BufferLayout());
    writeData("vipbuffinfo.xml", VipIcons());
    writeData("icon.xml", IconTable());
    writeData("stringres.xml", TooltipStrings());
    // The strings are loaded again at this point because the table may still hold those of an
    // earlier test; the file has to be written first.
    cvdata::StringRes::instance().load();
    cvdata::CIconRes::instance().Unload();
    client::hud::SetHudClock([this] { return tick; });
    // The callbacks capture the fixture by pointer and so see later changes to its members. They
    // may be called only while the fixture lives, which TearDown sees to.
    client::hud::BufferServices s;
    s.serverTime = [this] { return now; };
    s.updateVipAttribute = [this](uint8_t type, uint32_t value) {
      reports.emplace_back(type, value);
    };
    s.vipValuesChanged = [this] { ++refreshes; };
    s.questTimeLeft = [this](uint16_t task, uint8_t& kind) {
      const auto found = quests.find(task);
      // A task missing from the map gives 0 seconds and leaves kind as the caller set it. This
      // stands for a quest log that does not know the task.
      if (found == quests.end()) return 0;
      kind = found->second.first;
      return found->second.second;
    };
    s.taskName = [](uint16_t task) { return "task" + std::to_string(task); };
    client::hud::SetBufferServices(std::move(s));
  }

  void TearDown() override {
    // The bar goes first, while its services and clock are still in place. Only then are the
    // callbacks replaced, since they point into this fixture.
    DlgBuffer::destroy();
    client::hud::SetBufferServices({});
    client::hud::SetHudClock(nullptr);
    cvdata::CIconRes::instance().Unload();
    // The string table is shared by the whole program. Removing the file and loading again keeps
    // these short test strings out of later tests.
    std::filesystem::remove(config() + "/stringres.xml");
    cvdata::StringRes::instance().load();
    HudDialogTest::TearDown();
  }

  DlgBuffer& bar() { return *DlgBuffer::Instance(); }
  int32_t send(const std::vector<VipEntry>& entries) {
    // The bytes live only for the length of the call. The size passed covers the whole message,
    // with the id and the count in front of the block.
    const Bytes bytes = VipMessage(entries);
    return bar().onVIPData(bytes.data(), static_cast<uint32_t>(bytes.size()));
  }
  // The periodic check one period after the last.
  void nextUpdate(bool force = false) {
    // One millisecond is added because the check runs only once more than a period has passed; a
    // whole period alone is not enough. A test calls update once beforehand to start the period.
    tick += DlgBuffer::kUpdatePeriodMs + 1;
    bar().update(force);
  }
  // The listed entries' types (-1 for an entry that is no VIP record).
  std::vector<int> listedTypes() {
    std::vector<int> types;
    for (client::hud::BuffData* entry : bar().listed()) {
      // The cast fails for title and quest entries, so -1 keeps their place in the order: a quest
      // entry followed by type 0 reads -1, 0.
      const auto* record = dynamic_cast<client::hud::VIPDataClient*>(entry);
      types.push_back(record != nullptr ? record->type : -1);
    }
    return types;
  }
  // The picture each cell shows ("" for an empty cell), in cell order,
  // up to the last cell that shows one.
  std::vector<std::string> cellPictures() {
    // An item counts only while it is shown, so a hidden leftover reads as empty. Only trailing
    // blanks are cut; a gap between two pictures stays as "" and makes a comparison fail.
    std::vector<std::string> pictures;
    for (int32_t index = 0; index < DlgBuffer::kCells; ++index) {
      orvix::engine::GUI_cell* grid = bar().cell(index);
      orvix::engine::GUI_cell_data* item = grid != nullptr ? grid->getItemAt(0) : nullptr;
      pictures.push_back(item != nullptr && item->isShown() ? item->getImageName() : "");
    }
    while (!pictures.empty() && pictures.back().empty()) pictures.pop_back();
    return pictures;
  }
  // The entry's return value goes to mainLine when a pointer is given, apart from the lines,
  // because an entry can add text and still return false.
  std::vector<std::string> describe(client::hud::BuffData& entry, bool* mainLine = nullptr) {
    orvix::engine::SuPrompt content;
    const bool added = entry.describe(content);
    if (mainLine != nullptr) *mainLine = added;
    return LinesOf(content);
  }

  // The two clocks are independent: now is the server's time in seconds and decides when entries
  // end, tick is the local one in milliseconds and decides when the next check runs.
  uint32_t now = kStart;
  uint32_t tick = 5000;
  std::vector<std::pair<uint8_t, uint32_t>> reports;
  int refreshes = 0;
  // Task id to (limit kind, remaining seconds).
  std::map<uint16_t, std::pair<uint8_t, int32_t>> quests;
};

}  // namespace hud_tests
