#pragma once
// The headless gem removal beside the headless inventory: its layout in
// the GUI folder, an NPC dialog to go back to, item types of equipment,
// activators of each level and gems, the scripts' rare levels of the gems
// (a number, none, a text, a raising lookup) and formula 23 recording its
// inputs (its answer r x 100 + c, NaN for rare level 66, raising for 77).
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "client/data/item_writer.h"
#include "client/data/string_res.h"
#include "client/dialogs/items/compose/gem_remove.h"
#include "client/dialogs/social/npc_dialog.h"
#include "gem_remove_layout.h"
#include "inventory_fixture.h"
#include "orvix/engine/gui/gui_event.h"

namespace client::dialogs::test {

inline constexpr uint32_t kGemPlate = 3001;  // equipment
inline constexpr uint32_t kGemRing = 3002;   // equipment with function 140, level 2
// Activators of levels 1..5 (kGemActivatorOfLevel + level).
inline constexpr uint32_t kGemActivatorOfLevel = 3010;
inline constexpr uint32_t kGemStackedActivator = 3016;  // stackable, level 2
inline constexpr uint32_t kGemChargedActivator = 3017;  // charged, level 2
// Gems: kGemOfRare + rare level for 2, 3, 4 and 6; then one the scripts
// know nothing of, one whose level is a text, the NaN and raising
// formula's, and one whose lookup raises.
inline constexpr uint32_t kGemOfRare = 3100;
inline constexpr uint32_t kGemUnknown = 3107;
inline constexpr uint32_t kGemTextLevel = 3108;
inline constexpr uint32_t kGemNanCost = 3109;
inline constexpr uint32_t kGemRaisingCost = 3110;
inline constexpr uint32_t kGemRaisingLookup = 3111;

inline std::vector<cvdata::test::TestItem> GemRemoveItemTable() {
  std::vector<cvdata::test::TestItem> table = InventoryItemTable();
  auto add = [&](uint32_t id, uint32_t bits, uint16_t count, uint16_t function, uint32_t x) {
    cvdata::test::TestItem item = cvdata::test::ItemOfKind(id, bits, count);
    item.icon = static_cast<uint16_t>(id - 3000);
    item.func[1] = function;
    item.x[1] = x;
    table.push_back(item);
  };
  add(kGemPlate, 0x2, 100, 0, 0);
  add(kGemRing, 0x200, 100, CDlgGemRemove::kActivatorFunction, 2);
  for (uint32_t level = 1; level <= 5; ++level)
    add(kGemActivatorOfLevel + level, 0, 1, CDlgGemRemove::kActivatorFunction, level);
  add(kGemStackedActivator, 0x1000, 20, CDlgGemRemove::kActivatorFunction, 2);
  add(kGemChargedActivator, 0x8000000, 10, CDlgGemRemove::kActivatorFunction, 2);
  for (uint32_t gem = kGemOfRare + 2; gem <= kGemRaisingLookup; ++gem) add(gem, 0, 1, 0, 0);
  return table;
}

inline constexpr const char* kGemRemoveScripts = R"(
formulaCalls = {}
ItemManager.ItemExtraLuaInfo = setmetatable({
  [3102] = {RareLevel = 2}, [3103] = {RareLevel = 3}, [3104] = {RareLevel = 4},
  [3106] = {RareLevel = 6}, [3108] = {RareLevel = "high"}, [3109] = {RareLevel = 66},
  [3110] = {RareLevel = 77},
}, {__index = function(t, key) if key == 3111 then error("lookup raised") end end})
ItemManager.setItemExtraEnchantPrompt = function(slot) table.insert(calls, "prompt " .. slot) end
ItemManager.clearItemExtraPrompt = function() table.insert(calls, "prompt done") end
formula_remove_gem_price = function(r, c)
  table.insert(formulaCalls, r .. " " .. c)
  if r == 66 then return 0 / 0 end
  if r == 77 then error("formula raised") end
  return r * 100 + c
end
)";

class GemRemoveTest : public InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    writeData("item.bin", cvdata::test::itemBin(GemRemoveItemTable()));
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    writeLayout("gemRemove.xml", GemRemoveLayout());
    orvix::test::LayoutControl npc{"window", "npcdialog", {0, 0, 300, 200}};
    npc.children.push_back({"editlog", "npcdialog.edit.content", {10, 10, 280, 180}});
    writeLayout("npcdialog.xml", orvix::test::WriteAttributeLayout({npc}));
    std::string strings = "<root>";
    for (const char* key : {"ERROR_GEMREMOVE_EQUIP", "ERROR_GEMREMOVE_ACTIVATOR",
                            "ERROR_GEMREMOVE_ITEM", "ERROR_GEMREMOVE_RARELEVEL"})
      strings += std::string("<string id=\"") + key + "\" str=\"" + key + "\"/>";
    writeData("stringres.xml", strings + "</root>");
    cvdata::StringRes::instance().load();
    runScript(kGemRemoveScripts);
    user_ = new cvgame::world::test::NotedUser(recorder_, "user", {1, 1});
    game_->setUser(user_);
  }

  void TearDown() override {
    runScript("formulaCalls = nil formula_remove_gem_price = nil");
    CDlgGemRemove::destroy();
    CDlgNPC::destroy();
    writeData("stringres.xml", "<root/>");
    cvdata::StringRes::instance().load();
    InventoryTest::TearDown();
  }

  // The inventory of the extra room holding the records (at their slots)
  // and the dialog shown; the requests, hints and script calls so far
  // cleared.
  CDlgGemRemove& shown(const std::vector<zephrin::Item>& records, int32_t room = 0) {
    CDlgItem& items = inventory(room);
    for (const zephrin::Item& item : records) *items.GetInvItem(item.cSlot) = item;
    CDlgGemRemove& dialog = *CDlgGemRemove::Instance();
    dialog.Show(true, false);
    connection_.requests.clear();
    hints.clear();
    takeCalls();
    runScript("formulaCalls = {}");
    return dialog;
  }
  static zephrin::Item equipment(uint8_t slot, std::array<uint16_t, 4> holes,
                                 uint32_t id = kGemPlate) {
    zephrin::Item item = record(id, slot, 100);
    for (uint32_t h = 0; h < 4; ++h) item.setHole(h, holes[h]);
    return item;
  }
  static zephrin::Item activator(uint8_t slot, uint32_t level) {
    return record(kGemActivatorOfLevel + level, slot, 1);
  }
  // The formula's inputs since the last read, joined by ", ".
  std::string takeFormulaCalls() {
    const int top = lua_gettop(lua_);
    luaL_dostring(lua_, "local s = table.concat(formulaCalls, ', ') formulaCalls = {} return s");
    const char* text = lua_tostring(lua_, -1);
    std::string calls = text != nullptr ? text : "";
    lua_settop(lua_, top);
    return calls;
  }
  int32_t send(CDlgGemRemove& dialog, uint32_t type, orvix::engine::Widget* widget,
               uint32_t data1 = 0, uint32_t data2 = 0) {
    orvix::engine::GUIEvent record = event(type, widget, data1, data2);
    return dialog.ProcessMsg(&record);
  }
  static std::string caption(orvix::engine::Widget* widget) {
    if (widget == nullptr) return "(none)";
    widget->prepareCaption();
    return widget->getCaption();
  }
  static bool enabled(const orvix::engine::Widget* widget) {
    return widget != nullptr && widget->isEnabled();
  }
  bool locked(uint8_t slot) const { return CDlgItem::Instance()->isInvItemLocked(slot); }
  // Request 496 as the server reads it.
  static std::vector<uint8_t> removalBytes(uint8_t equipmentSlot, uint8_t hole, uint8_t activator) {
    std::vector<uint8_t> bytes{0xF0, 0x01, 0, 0, 0, 0, 0, 0, 0, 0};
    bytes.insert(bytes.end(), {equipmentSlot, hole, activator});
    return bytes;
  }

  cvgame::world::test::NotedUser* user_ = nullptr;
};

}  // namespace client::dialogs::test
