#pragma once
// The headless inventory: the GUI kernel at 640 x 480 with "item.xml" and
// "inputbox.xml" written into the GUI folder, an item table with a type of
// each kind in the data folder, a headless game object whose connection
// records the requests, a recording neighbour table with the extra room
// the test sets, the hints and the log captured, and the scripts' per-item
// table "ItemManager" as a script text that records its calls. Nothing is
// left behind: the dialogs, the widgets, the tables and the globals go.
#include <gtest/gtest.h>

#include <lauxlib.h>
#include <lua.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/data/item_db.h"
#include "client/data/item_writer.h"
#include "client/data/text_outputs.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/dialogs_fixture.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/inventory_layout.h"
#include "client/dialogs/script_calls.h"
#include "client/game/world/game_fakes.h"
#include "client/hud/common/input_box.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/kernel/vfs/vfs.h"
#include "script/lua_manager.h"
#include "support/capture_appender.h"
#include "support/data_config_mount.h"
#include "support/layout_writer.h"
#include "support/temp_dir.h"
#include "zephrin/formula_manager.h"
#include "zephrin/item_script.h"

namespace client::dialogs::test {

using orvix::test::LayoutControl;

// The item types, one of each kind the inventory tells apart.
inline constexpr uint32_t kPotion = 1001;      // stackable, 20 to a stack
inline constexpr uint32_t kCharges = 1002;     // charged, 10 uses at most
inline constexpr uint32_t kPouch = 1003;       // container of function 7, room 50
inline constexpr uint32_t kSword = 1004;       // equipment
inline constexpr uint32_t kWell = 1005;        // fetch item, stores 100
inline constexpr uint32_t kMercenary = 1006;   // calls a mercenary
inline constexpr uint32_t kHerb = 1007;        // stackable of function 7, 20 to a stack
inline constexpr uint32_t kTool = 1008;        // tool of profession 3, grade 2
inline constexpr uint32_t kBetterTool = 1009;  // tool of profession 3, grade 4

inline std::vector<cvdata::test::TestItem> InventoryItemTable() {
  auto type = [](uint32_t id, uint32_t bits, uint16_t count) {
    cvdata::test::TestItem item = cvdata::test::ItemOfKind(id, bits, count);
    item.icon = static_cast<uint16_t>(id - 1000);
    return item;
  };
  cvdata::test::TestItem potion = type(kPotion, 0x1000, 20);
  cvdata::test::TestItem charges = type(kCharges, 0x8000000, 10);
  cvdata::test::TestItem pouch = type(kPouch, 0x2000000, 1);
  pouch.func[0] = 7;
  pouch.func[1] = 50;
  cvdata::test::TestItem sword = type(kSword, 0x1, 100);
  cvdata::test::TestItem well = type(kWell, 0x8000000, 1);
  well.func[0] = CDlgItem::kFetchFunction;
  well.y[0] = 100;
  cvdata::test::TestItem mercenary = type(kMercenary, 0, 1);
  mercenary.func[2] = CDlgItem::kMercenaryFunction;
  cvdata::test::TestItem herb = type(kHerb, 0x1000, 20);
  herb.func[0] = 7;
  cvdata::test::TestItem tool = type(kTool, 0, 1);
  tool.func[0] = 42;
  tool.x[0] = 3;
  tool.level = 2;
  cvdata::test::TestItem betterTool = tool;
  betterTool.id = kBetterTool;
  betterTool.level = 4;
  herb.flags = 0x40;
  return {potion, charges, pouch, sword, well, mercenary, herb, tool, betterTool};
}

// A pouch in the slot keeping count pieces of the item whose id's low 16
// bits are key, and what a pouch record keeps.
inline zephrin::Item PouchHolding(uint8_t slot, uint16_t key, uint16_t count) {
  zephrin::Item item;
  item.nID = kPouch;
  item.cSlot = slot;
  item.use[2] = static_cast<uint8_t>(key);
  item.use[3] = static_cast<uint8_t>(key >> 8);
  item.use[4] = static_cast<uint8_t>(count);
  item.use[5] = static_cast<uint8_t>(count >> 8);
  return item;
}
inline uint16_t StoredKeyOf(const zephrin::Item& item) {
  return static_cast<uint16_t>(item.use[2] | (item.use[3] << 8));
}
inline uint16_t StoredCountOf(const zephrin::Item& item) {
  return static_cast<uint16_t>(item.use[4] | (item.use[5] << 8));
}

inline std::string InputBoxLayout() {
  LayoutControl window{"window", "inputbox", {100, 100, 300, 140}, {}, "", "default"};
  window.children.push_back({"label", "input.label.text", {10, 10, 280, 20}, {}, "", ""});
  window.children.push_back({"edit", "inputbox.edit.input", {10, 40, 280, 20}, {}, "", ""});
  window.children.push_back({"edit", "inputbox.edit.selfgold", {10, 70, 280, 20}, {}, "", ""});
  window.children.push_back({"button", "inputbox.button.ok", {40, 100, 80, 24}, {}, "", ""});
  window.children.push_back({"button", "inputbox.button.cancel", {180, 100, 80, 24}, {}, "", ""});
  return orvix::test::WriteAttributeLayout({window});
}

// ItemManager recording its calls in "calls"; copyANewItem answers the
// global "copyAnswer" (nil unless a test sets it).
inline constexpr const char* kItemManagerStub = R"(
calls = {}
ItemManager = {
  delItemExtra = function(slot) table.insert(calls, "del " .. slot) end,
  moveItemExtra = function(from, to) table.insert(calls, "move " .. from .. " " .. to) end,
  copyANewItem = function(from, to)
    table.insert(calls, "copy " .. from .. " " .. to)
    return copyAnswer
  end,
  addItemExt = function(extra, slot) table.insert(calls, "add " .. slot) end,
}
)";

// The item record's script class, registered once in the process's one
// script state (the uses hand records to the scripts).
inline void RegisterItemScriptOnce(lua_State* L) {
  static bool registered = false;
  if (!registered) zephrin::registerItemScript(L);
  registered = true;
}

class InventoryTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    writeLayout("item.xml", InventoryLayout());
    writeLayout("inputbox.xml", InputBoxLayout());
    writeData("item.bin", cvdata::test::itemBin(InventoryItemTable()));
    data_ = std::make_unique<orvix::test::DataConfigMount>(dataFolder_.root());
    ASSERT_TRUE(data_->mounted());
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    cvdata::TextOutputs& outputs = cvdata::GetTextOutputs();
    outputs.chatSystemLine = [this](const char*, const char* text) { hints.push_back(text); };
    outputs.gameHint = [this](uint32_t, const char*, const char* text) { hints.push_back(text); };
    Neighbours().vip.value = [this](uint8_t kind) { return kind == 9 ? extraRoom : 0; };
    lua_ = LuaManager::getInstance()->getCurrentState();
    runScript(kItemManagerStub);
    cvgame::world::GameServices services;
    services.view = &view_;
    services.points = &points_;
    services.formulas = &formulas_;
    services.connection = &connection_;
    adjustServices(services);
    game_ = std::make_unique<cvgame::world::CGame>(services);
    log_.clear();
  }

  void TearDown() override {
    runScript("ItemManager = nil calls = nil copyAnswer = nil Container = nil");
    game_.reset();
    CDlgItem::destroy();
    client::hud::CInputBox::destroy();
    cvdata::GetTextOutputs() = cvdata::TextOutputs{};
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    data_.reset();
    DialogsTest::TearDown();
  }

  // A derived fixture's own services of the game (its clock, ...).
  virtual void adjustServices(cvgame::world::GameServices&) {}

  void writeData(const std::string& name, const std::string& bytes) {
    std::ofstream(dataFolder_.root() + "/" + name, std::ios::binary) << bytes;
  }
  void runScript(const std::string& chunk) { ASSERT_TRUE(RunChunk(lua_, chunk)); }
  // The script calls recorded since the last read, joined by ", ".
  std::string takeCalls() { return TakeScriptCalls(lua_); }
  // The inventory with the extra room given.
  CDlgItem& inventory(int32_t room = 0) {
    extraRoom = room;
    return *CDlgItem::Instance();
  }
  static zephrin::Item record(uint32_t id, uint8_t slot, uint16_t count) {
    zephrin::Item item;
    item.nID = id;
    item.cSlot = slot;
    item.wCountOrEndure = count;
    item.nUID = 100 + slot;
    return item;
  }
  std::vector<std::vector<uint8_t>> requests() const {
    std::vector<std::vector<uint8_t>> bytes;
    for (const auto& request : connection_.requests) bytes.push_back(request.bytes);
    return bytes;
  }
  size_t errorLines(const std::string& text) const {
    size_t n = 0;
    for (const std::string& line : log_.errorMessages()) n += line.find(text) != std::string::npos;
    return n;
  }
  bool hinted(const std::string& key) const {
    for (const std::string& text : hints)
      if (text.find(key) != std::string::npos) return true;
    return false;
  }

  int32_t extraRoom = 0;
  std::vector<std::string> hints;
  lua_State* lua_ = nullptr;
  cvgame::world::test::Recorder recorder_;
  cvgame::world::test::RecordingConnection connection_{recorder_};
  std::unique_ptr<cvgame::world::CGame> game_;

 private:
  orvix::test::TempDir dataFolder_;
  std::unique_ptr<orvix::test::DataConfigMount> data_;
  cvgame::world::test::RecordingViewPort view_{recorder_};
  cvgame::world::GamePoints points_;
  zephrin::FormulaManager formulas_;
};

}  // namespace client::dialogs::test
