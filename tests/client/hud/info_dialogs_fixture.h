/*
 * Replaces the windows' surroundings with pieces a test can steer and read back. SetUp writes the
 * data files, resets the shared tables so none of them keeps an earlier test's records, runs the
 * recording scripts and then installs service callbacks that capture the fixture itself. A test
 * sets worn, wornGiven and the text size before it shows an item; afterwards it reads
 * askedPositions, filled and scriptCalls(). TearDown withdraws the callbacks first, because they
 * point into the fixture, and then undoes the global state.
 */
#pragma once
// Fixture of the item and pet information windows: their three layouts,
// the string keys they show, an item table with a potion and two swords,
// a monster table with one pet, recording "ItemManager" scripts, a worn
// item the test sets, and a description filler that records each
// tooltip's lines and answers the text size the test sets (the tests'
// fonts measure nothing).
#include <luabind/luabind.hpp>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "client/data/item_db.h"
#include "client/data/item_writer.h"
#include "client/data/mob_db.h"
#include "client/data/string_res.h"
#include "client/hud/common/info_dialogs.h"
#include "client/scripts/cached_functions.h"
#include "hud_dialog_fixture.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_services.h"
#include "orvix/engine/gui/text_convert.h"
#include "support/gui_script_support.h"
#include "zephrin/item.h"

namespace hud_tests {

inline constexpr uint32_t kInfoPotion = 31;
inline constexpr uint32_t kInfoSword = 32;
inline constexpr uint32_t kInfoOldSword = 33;
// Must equal the first mobbase id, which SetUp writes into mob.xml as plain text; a change here
// needs the same change there.
inline constexpr uint32_t kInfoPetMonster = 701;
// Type bit 9: a weapon, equipment position 7.
inline constexpr uint32_t kInfoWeaponBit = 0x200;
// wear() also stores this as the worn item's slot, so the position asked of wornItem and the slot
// handed to the enchant script are both 7.
inline constexpr int32_t kInfoWeaponPosition = 7;

// The info window at (100, 80), the compare window at (400, 80), the pet
// window at (200, 150); each description fills its window's top part as
// written, which the windows replace.
inline std::string ItemInfoLayout() {
  LayoutControl window{"window", "item_info", {100, 80, 200, 100}, {}, "", "default"};
  window.children.push_back({"editlog", "item_info.editlog.desc", {5, 5, 150, 60}, {}, "", ""});
  window.children.push_back({"button", "item_info.button.close", {180, 4, 16, 16}, {}, "", ""});
  return orvix::test::WriteAttributeLayout({window});
}

inline std::string ItemCompareLayout() {
  // x = 400 is deliberately not a docked place: next to an info window 334 wide at x = 100 the
  // docked x is 100 + 334 + 2 = 436, so a compare window that was never docked shows up in the
  // rectangles.
  LayoutControl window{"window", "item_compare", {400, 80, 200, 100}, {}, "", "default"};
  window.children.push_back({"editlog", "item_compare.editlog.desc", {5, 5, 150, 60}, {}, "", ""});
  return orvix::test::WriteAttributeLayout({window});
}

inline std::string PetInfoLayout() {
  LayoutControl window{"window", "pet_info", {200, 150, 220, 140}, {}, "", "default"};
  window.children.push_back({"editlog", "pet_info.editlog.desc", {8, 8, 200, 120}, {}, "", ""});
  window.children.push_back({"button", "pet_info.button.close", {200, 4, 16, 16}, {}, "", ""});
  return orvix::test::WriteAttributeLayout({window});
}

// Running this again starts a new info_calls and restores all three functions, which lets a test
// break one function per case and then begin afresh. Each function appends one string, so the
// order of the calls can be checked as well as their arguments. tostring() accepts whatever stands
// for the player or the tag, nil included.
inline constexpr const char* kInfoScripts = R"lua(
info_calls = {}
ItemManager = {
  setItemPublicPrompt = function(id) table.insert(info_calls, 'public ' .. id) end,
  setEquipItemEnchantPrompt = function(user, slot)
    table.insert(info_calls, 'enchant ' .. tostring(user) .. ' ' .. slot)
  end,
  setItemPrompt = function(extra) table.insert(info_calls, 'prompt ' .. tostring(extra.tag)) end,
}
Func = { doExe = function() return '' end }
)lua";

class InfoDialogsTest : public HudDialogTest {
 protected:
  void SetUp() override {
    HudDialogTest::SetUp();
    writeLayout("iteminfo.xml", ItemInfoLayout());
    writeLayout("itemcompare.xml", ItemCompareLayout());
    writeLayout("petinfo.xml", PetInfoLayout());
    writeData("stringres.xml",
              "<root><string id=\"EQUIP_CURRENT\" str=\"Worn now\"/>"
              "<string id=\"EQUIP_NONE\" str=\"Nothing worn\"/>"
              "<string id=\"PET_SHOW_STR\" str=\"Str %u (%u)\"/>"
              "<string id=\"PET_SHOW_VIT\" str=\"Vit %u (%u)\"/>"
              "<string id=\"PET_SHOW_STA\" str=\"Sta %u (%u)\"/>"
              "<string id=\"PET_SHOW_AGI\" str=\"Agi %u (%u)\"/>"
              "<string id=\"PET_SHOW_INT\" str=\"Int %u (%u)\"/></root>");
    // Has to follow the writing of stringres.xml, as the keys are read from that file.
    cvdata::StringRes::instance().load();
    cvdata::test::TestItem potion = cvdata::test::ItemOfKind(kInfoPotion, 0x1000, 20);
    potion.name = "Tonic";
    cvdata::test::TestItem sword = cvdata::test::ItemOfKind(kInfoSword, kInfoWeaponBit, 100);
    sword.name = "Blade";
    cvdata::test::TestItem old = cvdata::test::ItemOfKind(kInfoOldSword, kInfoWeaponBit, 100);
    old.name = "Rusty";
    std::ofstream(config() + "/item.bin", std::ios::binary)
        << cvdata::test::itemBin({potion, sword, old});
    writeData("mob.xml",
              "<root><mobbase id=\"701\" name=\"Fox\"/><mobbase id=\"702\" name=\"Owl\"/></root>");
    // Assigning new objects drops the records an earlier test left in these shared instances; it
    // comes after item.bin and mob.xml are written, so later reads find this fixture's files.
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    cvdata::CMobDB::instance() = cvdata::CMobDB();
    lua_ = orvix::test::GuiScriptState();
    orvix::test::RunGuiScript(kInfoScripts);
    // Taken only after the scripts have run, since ItemManager does not exist before that. The
    // windows use this kept function, so replacing the table's entry later does not change it; a
    // test must assign keptPrompt() too.
    keptPrompt() = luabind::globals(lua_)["ItemManager"]["setItemPrompt"];
    client::hud::InfoDialogServices s;
    // Hands out the address of the fixture's own member, so the item stays valid for the whole
    // test. wornGiven separates "no record" (null) from "an empty record" (a pointer to a default
    // Item).
    s.wornItem = [this](int32_t position) {
      askedPositions.push_back(position);
      return wornGiven ? &worn : nullptr;
    };
    // The string "me" stands in for the player object, which is why the recorded call reads
    // "enchant me 7".
    s.localPlayer = [](lua_State* L) { return luabind::object(L, "me"); };
    // Serves both item windows, so filled gets one entry per description in the order they are
    // built: the info window's first, then the compare window's. The lines are copied because
    // content is only a reference, and an empty line stays as an empty string. The size answered
    // ignores the text: 300 x 200 gives a 334 x 234 window at scale 1.
    s.fillDescription = [this](const orvix::engine::SuPrompt& content, orvix::engine::GUI_editlog*,
                               int32_t* width, int32_t* height) {
      std::vector<std::string> texts;
      for (const orvix::engine::SuPrompt::Line& line : content.lines)
        texts.push_back(orvix::engine::WideToInternal(line.text.c_str()));
      filled.push_back(texts);
      *width = textWidth;
      *height = textHeight;
    };
    client::hud::SetInfoDialogServices(std::move(s));
  }

  void TearDown() override {
    // Comes first: the installed lambdas hold this fixture's pointer and must be gone before it is
    // destroyed.
    client::hud::SetInfoDialogServices({});
    // Empties the cached entry, which would otherwise carry this test's Lua function over to the
    // next test.
    keptPrompt() = luabind::object();
    orvix::test::RunGuiScript("ItemManager = nil Func = nil info_calls = nil");
    orvix::engine::SetGUIScale(1.0f);
    client::hud::DlgItemInfo::destroy();
    client::hud::DlgItemCompare::destroy();
    client::hud::DlgPetInfo::destroy();
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    cvdata::CMobDB::instance() = cvdata::CMobDB();
    for (const char* file : {"stringres.xml", "item.bin", "mob.xml"})
      std::filesystem::remove(config() + "/" + file);
    // Reloads after the file is removed, so this fixture's strings are not read in again for later
    // tests.
    cvdata::StringRes::instance().load();
    HudDialogTest::TearDown();
  }

  // Returns a reference into the function cache, so assigning to the result replaces what the
  // windows call; an empty object means no function is kept.
  static luabind::object& keptPrompt() {
    return client::scripts::cachedFunction("ItemManager.setItemPrompt");
  }
  // The scripts' calls so far, joined with "; ".
  static std::string scriptCalls() {
    return orvix::test::GuiScriptValue("table.concat(info_calls, '; ')");
  }
  static zephrin::Item Item(uint32_t id, uint32_t uniqueId, uint8_t slot = 0) {
    zephrin::Item item;
    item.nID = id;
    item.nUID = uniqueId;
    item.cSlot = slot;
    item.wCountOrEndure = 1;
    return item;
  }
  // The slot is the weapon position, which the enchant script receives.
  void wear(uint32_t id) {
    worn = Item(id, 900, kInfoWeaponPosition);
    wornGiven = true;
  }
  // Whether one of the lines holds the text.
  static bool holds(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  static std::vector<int32_t> rectOf(const orvix::engine::CDlgBase* dialog) {
    const int32_t* rect = dialog->getWindow()->getRect();
    return {rect[0], rect[1], rect[2], rect[3]};
  }
  // A drag of the window by (dx, dy), as the window's captured pointer
  // moves it.
  static void drag(orvix::engine::CDlgBase* dialog, int32_t dx, int32_t dy) {
    const int32_t delta[2] = {dx, dy};
    dialog->getWindow()->moveBy(delta);
  }
  // The result is ProcessMsg's own answer: in these tests 2 when the click closed the window and 0
  // when the event was passed on.
  static int32_t click(orvix::engine::CDlgBase* dialog, orvix::engine::Widget* widget,
                       uint32_t type = orvix::engine::kEventClick) {
    orvix::engine::GUIEvent event;
    event.type = type;
    event.widget = widget;
    return dialog->ProcessMsg(&event);
  }
  // The texts of the log's lines.
  static std::vector<std::string> logLines(const orvix::engine::GUI_editlog* log) {
    std::vector<std::string> texts;
    for (const orvix::engine::LogLine& line : log->lines()) {
      std::u16string text;
      for (const orvix::engine::LogSegment& segment : line.segments) text += segment.text;
      texts.push_back(orvix::engine::WideToInternal(text.c_str()));
    }
    return texts;
  }

  lua_State* lua_ = nullptr;
  zephrin::Item worn;
  bool wornGiven = false;
  std::vector<int32_t> askedPositions;
  std::vector<std::vector<std::string>> filled;
  // Read each time a description is filled, so a change counts only for items shown after it.
  int32_t textWidth = 300;
  int32_t textHeight = 200;
};

}  // namespace hud_tests
