// The quest log through the real cv_clients on the sample world, against
// the stand-in's Quests script: the finished task 3 (106), tasks 1 and 2
// (100), task 1 tracked (1242), three seconds later task 2 at four kills
// (102) and three more later task 1 completed (103). Every task message
// refreshes the log's tracked tasks through the sample's
// Task.updatAllTrackTask, whose line names the log's tasks as they stand;
// task 2's next kill asks Task.checkComplete with the player's script
// value; task 1's end untracks it. L, the keyboard's quest-log key, shows
// the window, whose first showing asks Task.sortQuestList for tabs 0, 0,
// and its track button tracks the selected task.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/game/messages/quest_messages.h"
#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
namespace {

class QuestLogRoadOnScreen : public WorldScriptsOnScreen {
 protected:
  bool pressL() {
    if (!pointAt(320, 240) || !input.press(XK_l)) return false;
    parkPointer();
    return true;
  }
};

TEST_F(QuestLogRoadOnScreen, TheTaskScriptsFollowTheStandInsTasksWithThePlayer) {
  ASSERT_NO_FATAL_FAILURE(enterWith({WorldScript::Quests}));
  EXPECT_EQ(awaitLogLines("quest_log_road_tasks", {"[sample] Task.updatAllTrackTask() tasks [1 2]",
                                                   "[sample] Task.checkComplete(",
                                                   "[sample] Task.unTrackTask(1) tasks [1 2]",
                                                   "[sample] Task.updatAllTrackTask() tasks [2]"}),
            "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  const std::string log = runLog();
  EXPECT_EQ(HandlerErrors(log), "");
  // The completion check names task 2, with the player: never nil.
  EXPECT_NE(log.find(", 2) tasks [1 2]"), std::string::npos);
  EXPECT_EQ(log.find("[sample] Task.checkComplete(nil"), std::string::npos);
  EXPECT_EQ(log.find("CQuestManage is not there yet"), std::string::npos);
  EXPECT_EQ(log.find("[CQuestManage::luaTrackTask]"), std::string::npos) << "no script failed";
  if (HasFailure()) keep("quest_log_road_end");
}

// Once the stand-in's timed messages are in (task 1 ended, task 2 left),
// L shows the window: its first showing sorts the tabs 0, 0, selects the
// first row (task 2), tells the share button of it, and the track
// button's click tracks it: request 1243 with the task, then the script.
TEST_F(QuestLogRoadOnScreen, LShowsTheQuestLogWindowAndItsTrackButtonTracksTheSelectedTask) {
  ASSERT_NO_FATAL_FAILURE(enterWith({WorldScript::Quests}));
  ASSERT_EQ(
      awaitLogLines("quest_log_window_tasks", {"[sample] Task.updatAllTrackTask() tasks [2]"}), "");
  ASSERT_TRUE(pressL());
  EXPECT_EQ(awaitLogLines("quest_log_window_shown", {"[sample] Task.sortQuestList(0, 0) tasks [2]",
                                                     "[sample] Task.checkShareBtn(2) tasks [2]"}),
            "");
  // The sample's track button: the window at (80, 60), the button at
  // (220, 318) in it, 80 by 24.
  ASSERT_TRUE(click(80 + 220 + 40, 60 + 318 + 12));
  EXPECT_EQ(awaitLogLines("quest_log_window_tracked", {"[sample] Task.trackTask(2, "}), "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  EXPECT_EQ(HandlerErrors(runLog()), "");
  std::vector<uint16_t> tracked;
  for (const auto& message : standIn->peer().received()) {
    if (message.inner == cvgame::msg::kQuestUntrackRequest) ADD_FAILURE() << "an untrack request";
    if (message.inner != cvgame::msg::kQuestTrackRequest) continue;
    cvgame::msg::QuestTrackRequest request;
    ASSERT_GE(cvgame::msg::decode(message.message.data(),
                                  static_cast<uint32_t>(message.message.size()), request),
              0);
    tracked.push_back(request.task);
  }
  EXPECT_EQ(tracked, std::vector<uint16_t>{2});
  if (HasFailure()) keep("quest_log_window_end");
}

}  // namespace
}  // namespace world_scripts_screen
