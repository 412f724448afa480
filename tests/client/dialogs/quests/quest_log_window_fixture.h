/*
 * Gives tests a quest log window they can click and whose lines they can read. On a list refresh
 * the dialog calls Task.sortQuestList, which notes the call and then runs testListClear and
 * testListAdd for the entries of rows; these call back into the same dialog while its own call is
 * still running. Tests change rows, make the dialog ask again, then read lines() and takeCalls().
 * SetUp writes the layout, strings and scripts before its first log(), which comes with the task
 * list message.
 */
#pragma once
// Fixture of the quest log's window: a layout with every control the
// window binds, the current tasks 1, 2 and 3, task scripts whose
// Task.sortQuestList fills the rows from the script table "rows" (through
// two test functions standing for the dialog's listClear and listAdd) and
// whose Task.checkShareBtn and beginners' guide calls are recorded, the
// string texts of the window, and the interface's held keys.
#include <gtest/gtest.h>

#include <lauxlib.h>
#include <lua.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../items/inventory_input_fixture.h"
#include "../script_calls.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_listbox.h"
#include "orvix/engine/gui/gui_manager.h"
#include "quest_log_fixture.h"
#include "script/lua_manager.h"

namespace client::dialogs::test {

// Uses existing() rather than Instance(), so a script that runs without a dialog does nothing. The
// 0 tells Lua that no results are returned.
inline int TestListClear(lua_State*) {
  if (CQuestManage* log = CQuestManage::existing()) log->listClear();
  return 0;
}

// Arguments 1 to 3 place the row, 4 is its text and 5 to 7 its red, green and blue. Values that
// are not numbers arrive as 0, and a missing text as an empty string.
inline int TestListAdd(lua_State* L) {
  if (CQuestManage* log = CQuestManage::existing()) {
    const char* text = lua_tostring(L, 4);
    log->listAdd(
        static_cast<int32_t>(lua_tointeger(L, 1)), static_cast<int32_t>(lua_tointeger(L, 2)),
        static_cast<int32_t>(lua_tointeger(L, 3)), text != nullptr ? text : "",
        static_cast<int32_t>(lua_tointeger(L, 5)), static_cast<int32_t>(lua_tointeger(L, 6)),
        static_cast<int32_t>(lua_tointeger(L, 7)));
  }
  return 0;
}

class QuestLogWindowTest : public QuestLogTest {
 public:
  // Tests put this into window_.held to hold Shift; it stays held until they clear the set.
  static constexpr int kShift = 115;

  void SetUp() override {
    // The base writes a window without controls under the same file name, so it has to run before
    // the full layout is written.
    QuestLogTest::SetUp();
    using orvix::test::LayoutControl;
    LayoutControl window{"window", "questmanage", {0, 0, 480, 360}};
    int32_t x = 0;
    // Each call moves 20 to the right, so the ten boxes of width 16 stand at 20, 40 and so on to
    // 200 without overlapping.
    auto box = [&x](const char* id) {
      x += 20;
      return LayoutControl{"checkbox", id, {x, 4, 16, 16}};
    };
    for (const char* id : {"questmanage.checkbox.all", "questmanage.checkbox.plotmain",
                           "questmanage.checkbox.plotline", "questmanage.checkbox.classes",
                           "questmanage.checkbox.guide", "questmanage.checkbox.everyday",
                           "questmanage.checkbox.alreadyaccept", "questmanage.checkbox.canaccept",
                           "questmanage.btn.autotrack", "questmanage.checkbox.showcurregion"})
      window.children.push_back(box(id));
    window.children.push_back({"listbox", "questmanage.listbox.quest", {10, 30, 200, 200}});
    // The ids begin with questmange, questmanage or questmanager. Tests look controls up by these
    // exact strings, so the spelling has to stay.
    window.children.push_back({"label", "questmange.statictext.count", {10, 240, 80, 16}});
    window.children.push_back({"button", "questmange.btn.deletequest", {100, 240, 60, 20}});
    window.children.push_back({"button", "questmanage.btn.tracktask", {170, 240, 60, 20}});
    LayoutControl doc{"window", "questmanage.window.doc", {220, 30, 200, 100}};
    doc.children.push_back({"editlog", "questmanage.editlog.doc", {0, 0, 200, 100}});
    // push_back copies doc, so its child must already be in it; the same holds for encourage
    // below.
    window.children.push_back(doc);
    LayoutControl encourage{"window", "questmanager.window.encourage", {220, 140, 200, 44}};
    encourage.children.push_back(
        {"editlog", "questmanager.editlog.encourageinfo", {0, 0, 200, 40}});
    window.children.push_back(encourage);
    window.children.push_back({"window", "questmanager.window.choose", {220, 190, 100, 40}});
    window.children.push_back({"window", "questmanager.window.get", {220, 230, 100, 30}});
    window.children.push_back({"window", "questmanager.window.pet", {220, 260, 100, 20}});
    window.children.push_back({"cell", "questmanage.cell.choose", {220, 190, 160, 40}});
    window.children.push_back({"cell", "questmanage.cell.get", {220, 230, 160, 40}});
    window.children.push_back({"cell", "questmanage.cell.pet", {220, 260, 40, 40}});
    writeLayout("questmanage.xml", orvix::test::WriteAttributeLayout({window}));

    // Replaces the base's strings. The leading blanks belong to the texts: a failed, tracked task
    // 2 reads "Wolves (failed) *".
    writeData("stringres.xml",
              "<root><string id=\"STRING_QUEST_MANAGE_COMPLETE\" str=\" (done)\"/>"
              "<string id=\"STRING_QUEST_MANAGE_DEFEATED\" str=\" (failed)\"/>"
              "<string id=\"STRING_QUEST_LISTTAIL_INTRACK\" str=\" *\"/>"
              "<string id=\"QUEST_TRACK_TASK\" str=\"Track\"/>"
              "<string id=\"QUEST_UNTRACK_TASK\" str=\"Untrack\"/>"
              "<string id=\"STRING_QUEST_DEL\" str=\"Abandon?\"/></root>");
    cvdata::StringRes::instance().load();

    lua_ = LuaManager::getInstance()->getCurrentState();
    lua_register(lua_, "testListClear", &TestListClear);
    lua_register(lua_, "testListAdd", &TestListAdd);
    // The function looks up the global rows at each call, so setRows takes effect without defining
    // it again. Colours left out become 0. The default rows hold indices 0 and 1, which are tasks
    // 1 and 2; task 3 has no row.
    ASSERT_TRUE(RunChunk(
        lua_,
        "calls = {} "
        "rows = {{0, 0, 0, 'Sword', 255, 0, 0}, {0, 1, 0, 'Wolves', 0, 255, 0}} "
        "Task = {sortQuestList = function(show, accept) "
        "  calls[#calls + 1] = 'sort ' .. show .. ' ' .. accept "
        "  testListClear() "
        "  for _, r in ipairs(rows) do testListAdd(r[1], r[2], r[3], r[4], r[5] or 0, r[6] or 0,"
        "    r[7] or 0) end end,"
        " checkShareBtn = function(id) calls[#calls + 1] = 'share ' .. id end} "
        "BeginnersGuide = {"
        " onDlgQuestMangerUnshowTask = function(id) calls[#calls + 1] = 'unshow ' .. id end,"
        " onDlgQuestManageShowTask = function(id) calls[#calls + 1] = 'show ' .. id end}"));
    orvix::engine::GUIManager::instance().setRenderWindow(&window_);
    const Bytes list = TaskList({Task(1), Task(2), Task(3)});
    ASSERT_TRUE(log().OnA2CGetTaskListMsg(list.data(), static_cast<uint32_t>(list.size())));
    // Drops whatever the list message caused to be sent, so tests start with no requests.
    requests.clear();
  }
  void TearDown() override {
    // Done for every test, though only the auto-track test creates this dialog.
    CDlgEquip::destroy();
    SetEquipServices({});
    // The manager was given the address of a member, so it has to let go before the fixture is
    // destroyed.
    orvix::engine::GUIManager::instance().setRenderWindow(nullptr);
    ASSERT_TRUE(RunChunk(lua_,
                         "calls = nil rows = nil Task = nil BeginnersGuide = nil "
                         "testListClear = nil testListAdd = nil"));
    QuestLogTest::TearDown();
  }

  // The script's rows, as Lua table text.
  void setRows(const std::string& rows) { ASSERT_TRUE(RunChunk(lua_, "rows = " + rows)); }
  // Reading empties the record, so a second call returns only what came after the first.
  std::string takeCalls() { return TakeScriptCalls(lua_); }
  // Takes the whole record, so guide and share calls made before it are lost to a later
  // takeCalls(). No other recorded word contains "sort".
  int sorts() {
    std::string all = takeCalls();
    int count = 0;
    for (size_t at = all.find("sort"); at != std::string::npos; at = all.find("sort", at + 1))
      ++count;
    return count;
  }

  // Null both for a control that is not found and for one of another class.
  template <class W = orvix::engine::Widget>
  W* control(const char* name) {
    return dynamic_cast<W*>(log().findCtrl(name));
  }
  orvix::engine::GUI_listbox* list() {
    return control<orvix::engine::GUI_listbox>("questmanage.listbox.quest");
  }
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    for (int32_t i = 0; list() != nullptr && i < list()->getItemCount(); ++i)
      out.emplace_back(list()->getItemText(i));
    return out;
  }
  // Goes straight to ProcessMsg, past the control itself, so a click sent here does not move the
  // list's selection; tests do that with setSelect. The tests expect 2 for an event the window
  // handles and 0 for others.
  int32_t event(uint32_t type, const char* name) {
    orvix::engine::GUIEvent e;
    e.type = type;
    e.widget = orvix::utils::AutoRef<orvix::engine::Widget>(log().findCtrl(name));
    return log().ProcessMsg(&e);
  }
  // A control that is not found counts as disabled.
  bool enabled(const char* name) {
    orvix::engine::Widget* widget = control(name);
    return widget != nullptr && widget->isEnabled();
  }
  // Shown with the tabs (0, 0), nothing recorded.
  void showWindow() {
    // Showing sorts the list and selects a row, so the records are emptied afterwards.
    log().Show(true, false);
    takeCalls();
    requests.clear();
  }

  lua_State* lua_ = nullptr;
  HeldKeysWindow window_;
};

}  // namespace client::dialogs::test
