// The beginners' guide's call for a task whose conditions are all met, in
// the client's script state: the function gets the task id; a missing
// table or function is logged by the type check with the caller's tag, an
// error in the script is logged, and the handler goes on.
#include <gtest/gtest.h>

#include "../script_calls.h"
#include "quest_log_fixture.h"
#include "script/lua_manager.h"

namespace client::dialogs::test {
namespace {

class QuestGuideCallTest : public QuestLogTest {
 public:
  void SetUp() override {
    QuestLogTest::SetUp();
    QuestServices services = InstalledQuestServices();
    services.onTaskNeedComplete = nullptr;
    SetQuestServices(std::move(services));
    lua_ = LuaManager::getInstance()->getCurrentState();
    ASSERT_TRUE(RunChunk(lua_, "calls = {}"));
  }
  void TearDown() override {
    ASSERT_TRUE(RunChunk(lua_, "BeginnersGuide = nil LINK = nil calls = nil"));
    QuestLogTest::TearDown();
  }
  bool update() {
    const Bytes message = TaskUpdate(Task(1));
    return log().OnA2CGetTaskUpdateMsg(message.data(), static_cast<uint32_t>(message.size()));
  }
  lua_State* lua_ = nullptr;
};

TEST_F(QuestGuideCallTest, TheGuideHearsTheTaskOrTheLogSaysWhy) {
  ASSERT_TRUE(update());  // new: no guide call
  EXPECT_TRUE(update());
  EXPECT_GE(logLines("[CQuestManage::OnA2CGetTaskUpdateMsg] - BeginnersGuide"), 1);
  ASSERT_TRUE(RunChunk(lua_, "BeginnersGuide = {}"));
  EXPECT_TRUE(update());
  EXPECT_GE(logLines("[CQuestManage::OnA2CGetTaskUpdateMsg] - BeginnersGuide.onTaskNeedComplete"),
            1);
  ASSERT_TRUE(RunChunk(lua_,
                       "BeginnersGuide.onTaskNeedComplete = function(id) "
                       "calls[#calls + 1] = 'done ' .. type(id) .. ' ' .. id end"));
  EXPECT_TRUE(update());
  EXPECT_EQ(TakeScriptCalls(lua_), "done number 1");
  ASSERT_TRUE(RunChunk(lua_, "BeginnersGuide.onTaskNeedComplete = function() error('boom') end"));
  EXPECT_TRUE(update());
  EXPECT_EQ(logLines("[LUA]error occurred when call [CQuestManage::OnA2CGetTaskUpdateMsg]"), 1);
}

TEST_F(QuestGuideCallTest, TheLinkTextsOfItemsAndMonstersComeFromTheLinkScripts) {
  ASSERT_TRUE(RunChunk(lua_,
                       "LINK = {getMoveToItemLinkText = function(id) return 'to item ' .. id end,"
                       " getMoveToMobLinkText = function(id) return 'to mob ' .. id end}"));
  EXPECT_EQ(CQuestManage::getConditionTargetLink(1, 5), "to item 5");
  EXPECT_EQ(CQuestManage::getConditionTargetLink(3, 6), "to mob 6");
  EXPECT_EQ(CQuestManage::getConditionTargetLink(2, 6), "monster6");
}

}  // namespace
}  // namespace client::dialogs::test
