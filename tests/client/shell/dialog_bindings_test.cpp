// The dialog step's one list: the action bar's function and class and the
// quest log's class "CDlgQuestManage" over the engine's "CDlgSingleton",
// the NPC and quest dialogs' classes, the vehicle tool bar's class on the
// main tool bar's, the globals on their dialogs, and a script reading and
// filling the log through it.
#include "client/shell/dialog_bindings.h"

#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include <cstring>
#include <string>
#include <vector>

#include "client/bindings/binding_steps.h"
#include "client/dialogs/character/quest_dialog.h"
#include "client/dialogs/character/quest_log.h"
#include "client/dialogs/character/quest_services.h"
#include "client/dialogs/social/friend_scripts.h"
#include "client/dialogs/social/npc_dialog.h"
#include "client/game/messages/quest_messages.h"
#include "client/game/world/game_fixture.h"
#include "client/hud/toolbars/vehicle_toolbar.h"
#include "client/shell/friends_wiring.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_script.h"

namespace client::shell {
namespace {

using client::dialogs::CQuestManage;
using Bytes = std::vector<uint8_t>;

Bytes TaskList(const std::vector<uint16_t>& ids) {
  cvgame::msg::QuestTaskList list;
  for (uint16_t id : ids) {
    client::dialogs::TaskRecord record{};
    record.id = id;
    cvgame::msg::TaskRecordBytes bytes{};
    std::memcpy(bytes.data(), &record, sizeof(record));
    list.records.push_back(bytes);
  }
  Bytes out;
  cvgame::msg::encode(list, out);
  return out;
}

// A script chunk and the text of the value it returns.
struct Case {
  const char* chunk;
  const char* expected;
};

class DialogBindingsTest : public cvgame::world::test::HeadlessGameTest {
 protected:
  void SetUp() override {
    HeadlessGameTest::SetUp();
    client::dialogs::QuestServices services;
    services.serverTime = [] { return 1000u; };
    services.send = [this](const uint8_t* bytes, uint32_t length) {
      requests_.emplace_back(bytes, bytes + length);
    };
    services.checkComplete = [](int32_t task) { return task == 2; };
    client::dialogs::SetQuestServices(std::move(services));
    orvix::engine::registerGUIDialogScripts(lua_);
    regDialogLua();
    // The state keeps its registration from the first test on; the global
    // is this test's quest log.
    luabind::globals(lua_)["DLG_QUESTMANAGE"] = CQuestManage::Instance();
    luabind::globals(lua_)["DLG_NPC"] = client::dialogs::CDlgNPC::Instance();
    luabind::globals(lua_)["DLG_QUEST"] = client::dialogs::CDlgQuest::Instance();
    luabind::globals(lua_)["DLG_VEHICLEMAINTOOLBAR"] =
        client::hud::CDlgVehicleMainToolbar::Instance();
    client::dialogs::SetFriendsDialogGlobal(lua_, FriendWindow());
  }
  void TearDown() override {
    luabind::globals(lua_)["DLG_QUESTMANAGE"] = luabind::object();
    luabind::globals(lua_)["DLG_NPC"] = luabind::object();
    luabind::globals(lua_)["DLG_QUEST"] = luabind::object();
    client::dialogs::SetFriendsDialogGlobal(lua_, nullptr);
    CQuestManage::destroy();
    client::dialogs::CDlgNPC::destroy();
    client::dialogs::CDlgQuest::destroy();
    client::dialogs::SetQuestServices({});
    orvix::engine::CDlgMgr::instance().destroyAll();
    HeadlessGameTest::TearDown();
  }

  std::vector<Bytes> requests_;
};

TEST_F(DialogBindingsTest, TheDialogStepHasTheListAsItsFiller) {
  InstallDialogBindings();
  EXPECT_FALSE(cvbind::masterBindingTable().empty(kDialogBindingStep));
  EXPECT_FALSE(cvbind::setBindingStep(kDialogBindingStep, &regDialogLua)) << "added once";
}

TEST_F(DialogBindingsTest, TheListAndTheGlobalAreRegistered) {
  const Case cases[] = {
      {"return type(getDlgSpeedBar)", "function"},
      {"return tostring(CDlgSpeedBar ~= nil)", "true"},
      {"return tostring(CDlgQuestManage ~= nil)", "true"},
      // The engine's dialog members come with the base class.
      {"return type(DLG_QUESTMANAGE.GetWindow)", "function"},
      {"return type(DLG_QUESTMANAGE.Show)", "function"},
      {"return type(DLG_QUESTMANAGE.isShowCurRegion)", "function"},
      {"return type(DLG_QUESTMANAGE.luaGetConditionString)", "function"},
      {"return tostring(DLG_QUESTMANAGE:isShowCurRegion())", "false"},
      // The main tool bar's class and the soul orb's function.
      {"return tostring(MainToolbar ~= nil)", "true"},
      {"return type(setSoulOrb)", "function"},
      // The vehicle tool bar's class on the main tool bar's, with the
      // engine's dialog members through both.
      {"return type(DLG_VEHICLEMAINTOOLBAR.Show)", "function"},
      {"return type(DLG_VEHICLEMAINTOOLBAR.updateSkillPoints)", "function"},
      {"return tostring(DLG_VEHICLEMAINTOOLBAR:updateCD(nil))", "true"},
      // The friends window, its view read from the client's friend list.
      {"return tostring(CDlgSoceFriend ~= nil)", "true"},
      {"return DLG_SOCE_FRI._nState", "0"},
      {"return type(DLG_SOCE_FRI.Show)", "function"},
  };
  for (const Case& c : cases) EXPECT_EQ(evaluate(c.chunk), c.expected) << c.chunk;
}

// The NPC and quest dialogs are typed globals without members of their
// own: the engine's dialog members come with the base.
TEST_F(DialogBindingsTest, TheNpcAndQuestDialogsAreTypedGlobals) {
  const Case cases[] = {
      {"return tostring(CDlgNPC ~= nil and CDlgQuest ~= nil)", "true"},
      {"return type(DLG_NPC.Show)", "function"},
      {"return type(DLG_QUEST.Show)", "function"},
      {"return tostring(DLG_NPC ~= DLG_QUEST)", "true"},
  };
  for (const Case& c : cases) EXPECT_EQ(evaluate(c.chunk), c.expected) << c.chunk;
}

TEST_F(DialogBindingsTest, AScriptReadsTheTasksAndFillsTheList) {
  const Bytes list = TaskList({1, 2});
  ASSERT_TRUE(CQuestManage::Instance()->OnA2CGetTaskListMsg(list.data(),
                                                            static_cast<uint32_t>(list.size())));
  const Case cases[] = {
      {"return DLG_QUESTMANAGE:getTaskCount()", "2"},
      {"return DLG_QUESTMANAGE:getTaskIDByIndex(1)", "2"},
      {"return DLG_QUESTMANAGE:getTaskIDByIndex(2)", "0"},
      {"return DLG_QUESTMANAGE:getTaskIDByIndex(-1)", "0"},
      {"return DLG_QUESTMANAGE:getTaskState(1)", "0"},
      {"return DLG_QUESTMANAGE:getTaskState(2)", "1"},
      {"return DLG_QUESTMANAGE:getTaskState(9)", "255"},
      {"return DLG_QUESTMANAGE:getTaskStateByIndex(1)", "1"},
      {"return DLG_QUESTMANAGE:getTaskStateByIndex(2)", "255"},
      {"return tostring(DLG_QUESTMANAGE:checkTaskTimeEnd(9))", "true"},
  };
  for (const Case& c : cases) EXPECT_EQ(evaluate(c.chunk), c.expected) << c.chunk;

  EXPECT_EQ(evaluate(R"(
    local log = DLG_QUESTMANAGE
    log:listAdd(1, 77, 0, 'stale', 0, 0, 0)
    log:listClear()
    for index = 0, log:getTaskCount() - 1 do
      local id = log:getTaskIDByIndex(index)
      log:listAdd(0, index, log:getTaskState(id), 'task ' .. id, 10 * id, 20, 30)
    end
    return 'done')"),
            "done");
  const std::vector<client::dialogs::QuestListRow>& rows = CQuestManage::Instance()->rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].text, "task 1");
  EXPECT_EQ(rows[1].id, 1);
  EXPECT_EQ(rows[1].state, 1);
  EXPECT_EQ(rows[1].colour[0], 20u);
  EXPECT_EQ(CQuestManage::Instance()->getRowTaskID(1), 2);
}

// Untracking from a script: the request goes first, and a task that is not
// tracked sends nothing.
TEST_F(DialogBindingsTest, AScriptUntracksATrackedTask) {
  const Bytes list = TaskList({1, 2});
  CQuestManage* log = CQuestManage::Instance();
  ASSERT_TRUE(log->OnA2CGetTaskListMsg(list.data(), static_cast<uint32_t>(list.size())));
  ASSERT_TRUE(log->addTrack(2, false));
  EXPECT_EQ(evaluate("return tostring(DLG_QUESTMANAGE:unTrackTask(1, true))"), "false");
  EXPECT_TRUE(requests_.empty());
  EXPECT_EQ(evaluate("return tostring(DLG_QUESTMANAGE:unTrackTask(2, true))"), "true");
  EXPECT_EQ(requests_, (std::vector<Bytes>{{0xDC, 0x04, 0x02, 0x00}}));
  EXPECT_FALSE(log->isTracked(2));
  EXPECT_EQ(evaluate("return tostring(DLG_QUESTMANAGE:unTrackTask(2, false))"), "false");
  EXPECT_EQ(requests_.size(), 1u);
}

// The condition text for a script: the prefixes and the format count only
// when they are strings.
TEST_F(DialogBindingsTest, AScriptReadsTheConditionTextWithTextArguments) {
  const Bytes list = TaskList({1});
  ASSERT_TRUE(CQuestManage::Instance()->OnA2CGetTaskListMsg(list.data(),
                                                            static_cast<uint32_t>(list.size())));
  ASSERT_EQ(evaluate(R"(
    local widget = {_sDesc_Need = 'Hurry', _nTimeType = 0, _tDBList = {
      {_nType = 4, _nID = 5, _nNeed = 3, _bShow = true}}}
    local task = {_nID = 1, _sName = 'One'}
    task.getCompleteConWidget = function() return widget end
    task.getCompleteExeWidget = function() return widget end
    Task = {findByID = function(id) if id == 1 then return task end end}
    return 'set')"),
            "set");
  const Case cases[] = {
      {"return DLG_QUESTMANAGE:luaGetConditionString(1, '<', '|', ' %d/%d')", "0/3|Hurry"},
      {"return DLG_QUESTMANAGE:luaGetConditionString(1, 7, '|', ' %d/%d')", ""},
      {"return DLG_QUESTMANAGE:luaGetConditionString(1, nil, '|', ' %d/%d')", ""},
      {"return DLG_QUESTMANAGE:luaGetConditionString(1, '<', {}, ' %d/%d')", ""},
      {"return DLG_QUESTMANAGE:luaGetConditionString(1, '<', '|', 2)", ""},
      {"return DLG_QUESTMANAGE:luaGetConditionString(9, '<', '|', ' %d/%d')", ""},
  };
  for (const Case& c : cases) {
    const std::string text = evaluate(c.chunk);
    if (std::string(c.expected).empty())
      EXPECT_EQ(text, "") << c.chunk;
    else
      EXPECT_NE(text.find(c.expected), std::string::npos) << c.chunk << " gave " << text;
  }
  evaluate("Task = nil return 'done'");
}

}  // namespace
}  // namespace client::shell
