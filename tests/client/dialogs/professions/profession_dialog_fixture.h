/*
 * Builds a profession dialog over written layout, data and script files and records what it does
 * to the outside. SetUp writes the files first and installs the callbacks after, and the dialog
 * itself comes into being only when a test first reaches it through dialog(). Tests then feed it
 * encoded messages with sendList() or widget events with event(), and compare takeCalls() with the
 * expected calls in their order. TearDown destroys the dialog before it takes away the callbacks
 * and tables that the dialog uses.
 */
#pragma once
// Fixture of the profession dialog's tests: "profession.xml" of the GUI
// folder with the four rows, the description, the make and forget buttons
// and the three tab boxes (or without some of them); "profession.xml" of
// the data folder with mining (101) and guns (201); a string table whose
// bar colours are set; a script table "PROFESSION" whose level is a tenth
// of the experience; and the services and the manufacture and disenchant
// neighbours recorded in one list of calls. Everything goes at the end.
#include <gtest/gtest.h>

#include <lauxlib.h>
#include <lua.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/data/string_res.h"
#include "client/dialogs/character/profession_db.h"
#include "client/dialogs/character/profession_dialog.h"
#include "client/dialogs/dialogs_fixture.h"
#include "client/game/messages/craft_messages.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_money.h"
#include "script/lua_manager.h"
#include "support/data_config_mount.h"
#include "support/layout_writer.h"
#include "support/temp_dir.h"

namespace client::dialogs::test {

// The layout of the dialog; the controls named in `without` are left out.
inline std::string ProfessionLayout(const std::set<std::string>& without = {}) {
  orvix::test::LayoutControl window{"window", "profession", {0, 0, 300, 400}};
  auto add = [&](const char* type, const std::string& id, std::array<int32_t, 4> rect) {
    if (without.count(id) == 0) window.children.push_back({type, id, rect});
  };
  for (int32_t row = 0; row < 4; ++row) {
    const std::string n = std::to_string(row);
    // Rows are 50 apart: row 3 starts at 190 and its bar ends at 220, above the description at
    // 250.
    const int32_t y = 40 + row * 50;
    add("cell", "profession.cell" + n, {8, y, 32, 32});
    add("label", "profession.label.name" + n, {44, y, 100, 16});
    add("statictext", "profession.lv" + n, {150, y, 30, 16});
    add("progressbar", "profession.bar" + n, {44, y + 18, 200, 12});
    add("label", "profession.static.lv" + n, {190, y, 30, 16});
  }
  add("editlog", "profession.edit.desc", {8, 250, 280, 80});
  add("button", "profession.button.make", {8, 350, 60, 24});
  add("button", "profession.button.forget", {80, 350, 60, 24});
  for (int32_t tab = 0; tab < 3; ++tab)
    add("checkbox", "profession.checkbox." + std::to_string(tab), {8 + tab * 40, 4, 36, 20});
  return orvix::test::WriteAttributeLayout({window});
}

// Sub type and recipe words keep the record's defaults; a test that needs them sets them on the
// result.
inline zephrin::ProfessionRecord ProfessionOf(uint16_t type, uint32_t exp, uint32_t limit) {
  zephrin::ProfessionRecord record;
  record.wProfessionType = type;
  record.exp = exp;
  record.expLimit = limit;
  return record;
}

class ProfessionDialogTest : public DialogsTest {
 public:
  void SetUp() override {
    DialogsTest::SetUp();
    writeLayout("profession.xml", ProfessionLayout());
    data_ = std::make_unique<orvix::test::DataConfigMount>(dataFolder_.root());
    ASSERT_TRUE(data_->mounted());
    // The selected colour has two numbers on purpose, so the dialog must fill the other two with
    // zero.
    writeData("stringres.xml",
              "<root><string id=\"STRING_PROFESSION_BAR_NORMAL\" str=\"10, 20, 30, 255\"/>"
              "<string id=\"STRING_PROFESSION_BAR_SELECTED\" str=\"200, 100\"/>"
              "<string id=\"STRING_PROFESSION_FORGET\" str=\"Forget %s?\"/></root>");
    cvdata::StringRes::instance().load();
    // Profession 201 has two entries, so sub type 2 gives another name and icon than sub type 0.
    // Types such as 104 and 213 have no entry at all.
    writeData("profession.xml",
              "<profession><skill id=\"101\" subid=\"0\" name=\"Mining\" icon=\"5\"/>"
              "<skill id=\"201\" subid=\"0\" name=\"Guns\" icon=\"6\"/>"
              "<skill id=\"201\" subid=\"2\" name=\"Rifles\" icon=\"9\"/></profession>");
    // The table is read from the file just written, so the reload has to follow writeData().
    ProfessionDB::reloadInstance();
    lua_ = LuaManager::getInstance()->getCurrentState();
    // With these formulas 30 experience is level 3, a limit of 400 is level 4, and the learn limit
    // formula holds for 201 and up but not for 101.
    runScript(
        "PROFESSION = { exp2Level = function(id, e) return math.floor(e / 10) end,"
        " expUpper2Level = function(id, l) return math.floor(l / 100) end,"
        " formula_isLearnNumLimit = function(id) return id >= 201 end }");
    ProfessionServices services;
    // The bytes are copied for later comparison, and "send" also enters the call list so that its
    // place among the other calls can be checked.
    services.send = [this](const uint8_t* bytes, uint32_t length) {
      sent.emplace_back(bytes, bytes + length);
      calls.push_back("send");
    };
    // A null name or value is left out of the text, so "hint KEY Mining 9" had both and "hint KEY"
    // had neither.
    services.showHint = [this](const char* key, const char* name, const int32_t* value) {
      std::string hint = key;
      if (name != nullptr) hint += std::string(" ") + name;
      if (value != nullptr) hint += " " + std::to_string(*value);
      calls.push_back("hint " + hint);
    };
    services.refreshNpcQuestMarks = [this] { calls.push_back("quest marks"); };
    // Counted apart from the call list, so that exact comparisons of that list need not include
    // the refreshes.
    services.refreshActionBars = [this] { ++actionBarRefreshes; };
    services.postCustomEvent = [this](uint32_t type, int32_t a, int32_t b) {
      calls.push_back("event " + std::to_string(type) + " " + std::to_string(a) + " " +
                      std::to_string(b));
    };
    services.askForget = [this](const std::string& text, uint16_t type) {
      calls.push_back("ask " + text + " " + std::to_string(type));
    };
    services.professionForgotten = [this](uint16_t type) {
      calls.push_back("forgotten " + std::to_string(type));
    };
    SetProfessionServices(services);
    DialogNeighbours& n = Neighbours();
    // Read at the time of the call, so a test can change manufactureType while the dialog exists.
    n.manufacture.profession = [this] { return manufactureType; };
    n.manufacture.open = [this](uint16_t type) { calls.push_back("open " + std::to_string(type)); };
    n.manufacture.close = [this] { calls.push_back("close manufacture"); };
    n.manufacture.updateRecipes = [this] { calls.push_back("recipes"); };
    n.disenchant.hide = [this] { calls.push_back("hide disenchant"); };
  }

  void TearDown() override {
    CDlgProfession::destroy();
    // The callbacks captured this fixture and must not outlast it.
    SetProfessionServices({});
    runScript("PROFESSION = nil");
    // The tables are shared by the whole process, so they are loaded again from empty files while
    // the data folder is still mounted.
    writeData("stringres.xml", "<root/>");
    cvdata::StringRes::instance().load();
    writeData("profession.xml", "<profession/>");
    ProfessionDB::reloadInstance();
    data_.reset();
    DialogsTest::TearDown();
  }

  void writeData(const std::string& name, const std::string& bytes) {
    // Opening truncates an older file, and the temporary stream closes at the end of the
    // statement, so a reload on the next line reads the complete bytes.
    std::ofstream(dataFolder_.root() + "/" + name, std::ios::binary) << bytes;
  }
  void runScript(const std::string& chunk) {
    ASSERT_EQ(luaL_dostring(lua_, chunk.c_str()), 0) << lua_tostring(lua_, -1);
  }

  CDlgProfession& dialog() {
    CDlgProfession* d = CDlgProfession::Instance();
    EXPECT_NE(d, nullptr);
    return *d;
  }
  // Message 392 with these records through the dialog.
  int32_t sendList(const std::vector<zephrin::ProfessionRecord>& records) {
    cvgame::msg::Bytes bytes;
    cvgame::msg::encode(cvgame::msg::ProfessionList{.records = records}, bytes);
    return dialog().onA2CProfessionList(bytes.data(), static_cast<uint32_t>(bytes.size()));
  }
  template <class Control>
  Control* control(const std::string& name) {
    // Gives null when the control is of another class, so a test can check the class of a control
    // as well as its presence.
    return dynamic_cast<Control*>(dialog().findCtrl(name.c_str()));
  }
  int32_t event(uint32_t type, const std::string& name) {
    orvix::engine::GUIEvent e;
    e.type = type;
    e.widget = dialog().findCtrl(name.c_str());
    // The tests expect 2 for an event the dialog handled and 0 for one it did not.
    return dialog().ProcessMsg(&e);
  }
  std::vector<std::string> takeCalls() {
    std::vector<std::string> out;
    // The swap leaves the list empty, so the next comparison sees only later calls.
    out.swap(calls);
    return out;
  }

  // Borrowed from the script manager; the fixture does not close it.
  lua_State* lua_ = nullptr;
  // Declared before the mount, so the folder is destroyed after it.
  orvix::test::TempDir dataFolder_;
  std::unique_ptr<orvix::test::DataConfigMount> data_;
  std::vector<std::string> calls;
  std::vector<cvgame::msg::Bytes> sent;
  int actionBarRefreshes = 0;
  uint16_t manufactureType = 0;
};

}  // namespace client::dialogs::test
