// The inventory's quest parts through the client's wiring: a current task
// that needs an item makes the gather check true while too few are held,
// and an item gained names that task's index for the completion check.
#include "client/shell/quest_log_wiring.h"

#include <gtest/gtest.h>

#include <lauxlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/data/item_texts.h"
#include "client/dialogs/character/quest_log.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/game/messages/quest_messages.h"
#include "client/game/world/game_fixture.h"

namespace client::shell {
namespace {

using client::dialogs::CQuestManage;
using client::dialogs::Neighbours;

class QuestLogWiringTest : public cvgame::world::test::HeadlessGameTest {
 protected:
  void SetUp() override {
    HeadlessGameTest::SetUp();
    savedCounting_ = Neighbours().questCounting;
    savedChecks_ = Neighbours().questChecks;
    savedTexts_ = cvdata::GetItemTextWorld();
    WireQuestLog();
    // The task's name, which the progress hint needs.
    ASSERT_EQ(luaL_dostring(lua_, "Task = {findByID = function() return {_sName = 'Sword'} end}"),
              0);
  }
  void TearDown() override {
    ASSERT_EQ(luaL_dostring(lua_, "Task = nil"), 0);
    client::dialogs::LinkQuestMessages(false);
    Neighbours().questCounting = savedCounting_;
    Neighbours().questChecks = savedChecks_;
    cvdata::GetItemTextWorld() = savedTexts_;
    CQuestManage::destroy();
    HeadlessGameTest::TearDown();
  }
  // The log holds one task needing two of the item.
  void holdTaskNeeding(uint32_t item) {
    client::dialogs::TaskRecord task{};
    task.id = 5;
    task.conditions[0] = {1, item, 0, 2};
    cvgame::msg::QuestTaskList list;
    cvgame::msg::TaskRecordBytes bytes{};
    std::memcpy(bytes.data(), &task, sizeof task);
    list.records.push_back(bytes);
    std::vector<uint8_t> message;
    cvgame::msg::encode(list, message);
    ASSERT_TRUE(CQuestManage::Instance()->OnA2CGetTaskListMsg(
        message.data(), static_cast<uint32_t>(message.size())));
  }

  client::dialogs::DialogNeighbours::QuestCounting savedCounting_;
  client::dialogs::DialogNeighbours::QuestChecks savedChecks_;
  cvdata::ItemTextWorld savedTexts_;
};

TEST_F(QuestLogWiringTest, TheInventorysQuestPartsAskTheLog) {
  EXPECT_FALSE(Neighbours().questGathers(1001, 0)) << "no task yet";
  EXPECT_EQ(Neighbours().countQuestItem(1001, 1), -1);
  ASSERT_NO_FATAL_FAILURE(holdTaskNeeding(1001));
  EXPECT_TRUE(Neighbours().questGathers(1001, 0));
  EXPECT_FALSE(Neighbours().questGathers(1002, 0)) << "another item";
  EXPECT_EQ(Neighbours().countQuestItem(1001, 1), 0) << "the task's index";
  EXPECT_EQ(Neighbours().countQuestItem(1002, 1), -1);
  Neighbours().checkQuestTask(0);
  for (const std::string& line : log_.messages()) {
    EXPECT_EQ(line.find("questCounting"), std::string::npos) << line;
    EXPECT_EQ(line.find("questChecks"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace client::shell
