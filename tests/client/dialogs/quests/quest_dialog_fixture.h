/*
 * SetUp puts a layout, a task script and a string table in place and installs services whose
 * lambdas read and write members of the running test. A test sets members such as have, pets or
 * checkAnswer, drives the dialog through show() and click(), and then reads sent and calls. The
 * tests call inventory() before dialog(), which dereferences the dialog's instance without a
 * check. TearDown destroys the dialog and takes back the services, script globals and strings
 * before the base class cleans up.
 */
#pragma once
// Fixture of the quest dialog's tests: the headless inventory's game with
// a small "quest.xml", task definitions as a script text, the dialog's
// services recording requests, hints and calls, and a string table whose
// texts name their keys. Everything goes at the end.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "client/data/string_res.h"
#include "client/dialogs/character/quest_dialog.h"
#include "client/dialogs/items/inventory_fixture.h"
#include "client/hud/common/mission_text.h"

namespace client::dialogs::test {

// Tasks by id; widget 1 states the requirements, widget 2 executes and
// holds the prizes. need(kind, id, count, shown).
inline constexpr const char* kQuestTasks = R"lua(
local function need(kind, id, count, shown)
  return {_nType = kind, _nID = id, _nNeed = count, _bShow = shown}
end
local function task(id, fields)
  fields._nID = id
  if fields._bPrizeShow_Accept == nil then fields._bPrizeShow_Accept = true end
  if fields._bPrizeShow_Complete == nil then fields._bPrizeShow_Complete = true end
  local condition = fields._widgets[1]
  condition._nTimeType = condition._nTimeType or 0
  fields.getCompleteConWidget = function(self) return self._widgets[1] end
  fields.getCompleteExeWidget = function(self) return self._widgets[self._exeId or 2] end
  fields.findWidgetByID = function(self, widgetId) return self._widgets[widgetId] end
  return fields
end
local prizes = {_sDesc_Need = "", _sDesc_Reward = "Gold and glory",
                _tGetSelectItem = {_tArg = {1004, 1, 1001, 25}},
                _tGetPrizeItem = {_tArg = {1001, 30, 1004, 21}},
                _tGetPrizePet = {_tArg = {900, 1}}}
questTasks = {
  [10] = task(10, {_sName = "Sword", _widgets = {
    [1] = {_sDesc = "Bring potions.", _tDBList = {need(1, 1001, 3, true), need(3, 77, 2, false)}},
    [2] = prizes}}),
  [11] = task(11, {_sName = "Lost", _exeId = 9, _widgets = {
    [1] = {_sDesc = "x", _tDBList = {}}, [2] = prizes}}),
  [12] = task(12, {_sName = "Plain", _bPrizeShow_Accept = false, _bPrizeShow_Complete = false,
    _widgets = {[1] = {_sDesc = "x", _tDBList = {}}, [2] = prizes}}),
  [13] = task(13, {_widgets = {[1] = {_sDesc = "x", _tDBList = {}},
    [2] = {_sDesc_Need = "", _tGetPrizeItem = {_tArg = {1001, 2}}}}}),
  [14] = task(14, {_sName = "Timed", _widgets = {
    [1] = {_sDesc = "x", _nTimeType = 1, _nTimeLimit = 90, _tDBList = {}}, [2] = prizes}}),
}
Task = {
  findByID = function(id) return questTasks[id] end,
  findWidgetByID = function(taskId, widgetId)
    local t = questTasks[taskId]
    return t and t._widgets[widgetId]
  end,
  checkBeforeSend = function() return true end,
}
-- A condition widget with the given requirements under task 30.
function setNeeds(list)
  local entries = {}
  for i, n in ipairs(list) do entries[i] = need(n[1], n[2], n[3], n[4] ~= false) end
  questTasks[30] = task(30, {_sName = "Hand in", _widgets = {
    [1] = {_sDesc = "x", _tDBList = entries}, [2] = {_sDesc_Need = ""}}})
end
)lua";

// Rectangles are x, y, width, height. The three section windows are 40 high, and the stacking test
// counts on it: it expects get 40 and pet 80 below choose.
inline std::string QuestLayout() {
  using orvix::test::LayoutControl;
  LayoutControl window{"window", "quest", {0, 0, 320, 400}, {}, "", ""};
  // The controls are all direct children of the window, so their positions share one origin.
  auto add = [&](const char* type, const char* id, std::array<int32_t, 4> rect) {
    window.children.push_back({type, id, rect, {}, "", ""});
  };
  add("statictext", "quest.statictext.name", {10, 10, 200, 20});
  add("window", "quest.window.desc", {10, 40, 300, 200});
  add("editlog", "quest.editlog.desc", {10, 40, 280, 100});
  add("editlog", "quest.editlog.encourageinfo", {10, 150, 280, 30});
  add("window", "quest.window.choose", {10, 190, 280, 40});
  add("window", "quest.window.get", {10, 230, 280, 40});
  add("window", "quest.window.pet", {10, 270, 280, 40});
  add("window", "quest.window.encourage", {10, 150, 280, 160});
  add("cell", "quest.cell.select", {10, 190, 160, 40});
  add("cell", "quest.cell.get", {10, 230, 160, 40});
  add("cell", "quest.cell.pet", {10, 270, 40, 40});
  // The covers tile the choice grid, one per 40-wide slot: cover 1 starts at x 10, cover 2 at 50
  // and cover 4 at 130, ending at 170 like the grid itself.
  for (int i = 1; i <= 4; ++i)
    add("label", ("quest.label.cover." + std::to_string(i)).c_str(),
        {10 + 40 * (i - 1), 190, 40, 40});
  add("button", "quest.button.return", {10, 360, 90, 24});
  add("button", "quest.button.ok", {110, 360, 90, 24});
  add("button", "quest.button.cancel", {210, 360, 90, 24});
  return orvix::test::WriteAttributeLayout({window});
}

class QuestDialogTest : public InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    // Written before inventory() runs in the test body, so a test can still replace the file, as
    // the sample layout test does.
    writeLayout("quest.xml", QuestLayout());
    runScript(kQuestTasks);
    std::string strings = "<root>";
    // A text is its key in brackets, so an expected caption such as "[STRING_QUEST_GET_OK]" tells
    // which string the dialog picked.
    for (const char* key : {"STRING_QUEST_NEEDINFO_TITLE", "STRING_TYPE_COLOR", "STRING_TYPE_ITEM",
                            "STRING_TYPE_MONSTER", "QUEST_NAME_NULL", "STRING_QUEST_GET_OK",
                            "STRING_QUEST_GET_CANCEL", "STRING_QUEST_COMPLETE_OK",
                            "STRING_QUEST_COMPLETE_CANCEL", "STRING_QUEST_TIME_OUT"})
      strings += std::string("<string id=\"") + key + "\" str=\"[" + key + "]\"/>";
    // This text needs a real %s, because the dialog formats the time into it.
    strings += "<string id=\"STRING_QUEST_NEED_TIME_FACT\" str=\"" + longTimeFormat + "\"/>";
    writeData("stringres.xml", strings + "</root>");
    cvdata::StringRes::instance().load();
    QuestDialogServices s;
    // The bytes are copied, one vector per request, so sent.size() counts the requests.
    s.send = [this](const uint8_t* bytes, uint32_t length) {
      sent.emplace_back(bytes, bytes + length);
    };
    s.showHint = [this](const char* key) { calls.push_back(std::string("hint ") + key); };
    // Only the sword is unusable. It is the first item of the choice, so cover 1 shows and cover 2
    // stays hidden.
    s.canUseItem = [](uint32_t id) { return id != kSword; };
    // The lambdas capture this and read the member at the time of the call, so a test can change
    // an answer while the dialog is open.
    s.dialogReset = [this] { return dialogReset; };
    s.endContact = [this] { calls.push_back("endContact"); };
    s.returnToNpc = [this] { calls.push_back("returnToNpc"); };
    s.npcDialogShown = [this] { return npcShown; };
    s.hideNpcDialog = [this] { calls.push_back("hideNpc"); };
    s.questLogShown = [] { return false; };
    s.hideQuestLog = [] {};
    // -1 means that there is no such pet. The count() test comes first because operator[] would
    // insert the missing id with slot 0.
    s.petSlot = [this](uint32_t pet) { return pets.count(pet) != 0 ? pets[pet] : -1; };
    s.checkBeforeSend = [this](int32_t, int32_t) { return checkAnswer; };
    // Hands out two values: the kind through the reference and the time left as the result. Kind 1
    // with 0 left gives the time-out line.
    s.timeSpare = [this](uint16_t, uint8_t& kind) {
      kind = timeKind;
      return timeLeft;
    };
    // Progress is looked up by id alone, whatever the requirement's kind; an id that was not set
    // counts as 0.
    s.needCount = [this](uint8_t, uint32_t id, uint16_t) {
      return have.count(id) != 0 ? have[id] : 0;
    };
    SetQuestDialogServices(std::move(s));
  }
  void TearDown() override {
    CDlgQuest::destroy();
    // The installed lambdas point to this test object, so they are replaced before it dies.
    SetQuestDialogServices({});
    // Only these three names are global in the script text; its helpers and the prizes are local.
    // Functions a test added to Task go with it.
    runScript("questTasks = nil Task = nil setNeeds = nil");
    // The string table is a singleton, so an empty file is loaded over this fixture's texts.
    writeData("stringres.xml", "<root/>");
    cvdata::StringRes::instance().load();
    client::hud::CStringTransform::instance().reset();
    InventoryTest::TearDown();
  }

  CDlgQuest& dialog() { return *CDlgQuest::Instance(); }
  orvix::engine::Widget* control(const char* name) { return dialog().findCtrl(name); }
  // Null when the control is missing or is no grid.
  orvix::engine::GUI_cell* cell(const char* name) {
    return dynamic_cast<orvix::engine::GUI_cell*>(control(name));
  }
  bool visible(const char* name) {
    orvix::engine::Widget* widget = control(name);
    return widget != nullptr && widget->isVisible();
  }
  // Clicks a control of the dialog (data1 the grid's slot).
  int32_t click(const char* name, uint32_t data1 = 0) {
    // The event goes straight to the dialog, past the mouse handling and the event queue, so
    // nothing here checks whether the control is visible or enabled.
    orvix::engine::GUIEvent event;
    event.type = orvix::engine::kEventClick;
    event.widget = orvix::utils::AutoRef<orvix::engine::Widget>(control(name));
    event.data1 = data1;
    return dialog().ProcessMsg(&event);
  }

  // The tests look for the text on both sides of %s, so a line cut short fails.
  const std::string longTimeFormat =
      "Finish this task within the time that is given here: %s, or it fails for good.";
  std::vector<std::vector<uint8_t>> sent;
  std::vector<std::string> calls;
  // Pet id to the slot that the request should carry.
  std::map<uint32_t, int32_t> pets;
  std::map<uint32_t, int32_t> have;
  bool dialogReset = false;
  bool npcShown = false;
  bool checkAnswer = true;
  uint8_t timeKind = 0;
  int32_t timeLeft = 0;
};

}  // namespace client::dialogs::test
