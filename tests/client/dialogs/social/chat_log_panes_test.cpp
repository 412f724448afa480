// The chat log's panes grown in steps: the step count from the screen
// height and the scripts' chat log configuration (good, missing, of the
// wrong type, raising), the growth buttons, and the layout after a resize.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat_log_fixture.h"

namespace client::dialogs::test {
namespace {

// Checks how many 40-pixel steps the chat log may grow by and where its controls stand once it has
// grown. The first suite runs one configuration script and one screen height per row and reads the
// count straight from getMaxStep; the second brings the count to six through OnResize and then
// works the two growth buttons. Public and main steps draw on that one count, so growing one pane
// leaves less for the other. Expected rectangles are offsets from the layout constants, which hold
// the positions at zero steps.
struct ChatLogStepCase {
  const char* what;
  const char* script;
  int32_t screenHeight;
  int32_t steps;
  const char* logged;
};

// The count is (screen height - _nHeightSpace) / 40, held between 0 and _nMaxStep, with 342 and 6
// used for a field that can't be read. So 240 - 342 is negative and gives 0, 742 - 342 = 400 gives
// 10 and is capped at 6, and 259 - 100 = 159 gives 3. A bad field falls back alone: with 'tall'
// the space is 342 again, yet the maximum of 2 still holds.
const ChatLogStepCase kStepCases[] = {
    {"no configuration: 342 pixels kept, at most 6", "Global_Config = nil", 240, 0, nullptr},
    {"no configuration on a tall screen", "Global_Config = nil", 742, 6, nullptr},
    {"a screen of 10 steps", "Global_Config = {tChatLogConfig = {_nHeightSpace = 0}}", 400, 6,
     nullptr},
    {"a smaller maximum", "Global_Config = {tChatLogConfig = {_nHeightSpace = 0, _nMaxStep = 3}}",
     400, 3, nullptr},
    {"truncated toward zero", "Global_Config = {tChatLogConfig = {_nHeightSpace = 100}}", 259, 3,
     nullptr},
    {"no table below", "Global_Config = {tChatLogConfig = 4}", 742, 6, nullptr},
    {"a field of the wrong type",
     "Global_Config = {tChatLogConfig = {_nHeightSpace = 'tall', _nMaxStep = 2}}", 742, 2,
     "[_nHeightSpace]: nObjType(4) is not number"},
    {"a raising table",
     "Global_Config = {tChatLogConfig = setmetatable({}, {__index = function() error('no config') "
     "end})}",
     742, 6, "[LUA]error occurred when call CDlgChatLog::getMaxStep. bug:"},
};

class ChatLogStepTest : public ChatLogTest,
                        public ::testing::WithParamInterface<ChatLogStepCase> {};

TEST_P(ChatLogStepTest, TheScreenLeavesRoomForSteps) {
  const ChatLogStepCase& row = GetParam();
  runScript(row.script);
  const int32_t screen[4] = {0, 0, 320, row.screenHeight};
  root_->setRect(screen);
  EXPECT_EQ(log().getMaxStep(), row.steps) << row.what;
  if (row.logged != nullptr) {
    // At least one line, not exactly one: the row fixes what is logged, not how often the
    // configuration is read.
    EXPECT_GE(logLines(row.logged), 1) << row.what;
  }
}

INSTANTIATE_TEST_SUITE_P(Configurations, ChatLogStepTest, ::testing::ValuesIn(kStepCases));

class ChatLogGrowthTest : public ChatLogTest {
 public:
  void SetUp() override {
    ChatLogTest::SetUp();
    runScript("Global_Config = {tChatLogConfig = {_nHeightSpace = 0}}");
    log().OnResize(true);
    ASSERT_EQ(log().maxStep(), 6);
  }
  std::vector<int32_t> rect(const char* name) { return rectOf(control(name)); }
  // Moving up lowers the second value and growing raises the fourth, which is a height: a control
  // given the same amount for both keeps its bottom edge where it was.
  static std::vector<int32_t> moved(std::array<int32_t, 4> layout, int32_t up, int32_t taller) {
    return {layout[0], layout[1] - up, layout[2], layout[3] + taller};
  }
};

TEST_F(ChatLogGrowthTest, TheFourthMainClickAfterThreePublicStepsResetsTheMainSteps) {
  // The loop variable hides the fixture's click, hence the explicit this.
  for (int click = 0; click < 3; ++click) this->click("chatlog.button.flex.public");
  for (int click = 0; click < 3; ++click) this->click("chatlog.button.flex.current");
  EXPECT_EQ(log().publicSteps(), 3);
  EXPECT_EQ(log().mainSteps(), 3);
  // Three public and three main steps use up all six, so this click finds no room. It takes the
  // main steps back to 0 instead of growing, and leaves the public ones alone.
  EXPECT_EQ(click("chatlog.button.flex.current"), 2);
  EXPECT_EQ(log().mainSteps(), 0);
  EXPECT_EQ(log().publicSteps(), 3);
}

TEST_F(ChatLogGrowthTest, TheHandlesPanesAndHoverRegionFollowTheSteps) {
  click("chatlog.button.flex.public");
  click("chatlog.button.flex.current");
  click("chatlog.button.flex.current");
  // One public and two main steps: this handle rides on both panes, 3 * 40 = 120, while move_1
  // rides on the main pane only, 2 * 40 = 80.
  EXPECT_EQ(rect("chatlog.window.button.move_2"), moved(kChatLogMove2Rect, 120, 0));
  EXPECT_EQ(rect("chatlog.window.button.move_1"), moved(kChatLogMove1Rect, 80, 0));
  EXPECT_EQ(rect("chatlog.window.mouseon"), moved(kChatLogHoverRect, 120, 120));
  EXPECT_EQ(rect("chatlog.edit.public_chatlog"), moved(kChatLogPublicRect, 0, 40));
  EXPECT_EQ(rect("chatlog.edit.chatlog"), moved(kChatLogMainRect, 0, 80));
}

TEST_F(ChatLogGrowthTest, AScreenWithLessRoomDropsBothSteps) {
  click("chatlog.button.flex.public");
  click("chatlog.button.flex.current");
  const int32_t screen[4] = {0, 0, 320, 40};
  root_->setRect(screen);
  log().OnResize(true);
  // 40 pixels with no space kept make one step. The two steps in use no longer fit, and both
  // counts go to 0 rather than one of them being trimmed.
  EXPECT_EQ(log().maxStep(), 1);
  EXPECT_EQ(log().publicSteps(), 0);
  EXPECT_EQ(log().mainSteps(), 0);
  EXPECT_EQ(rect("chatlog.edit.chatlog"), moved(kChatLogMainRect, 0, 0));
}

}  // namespace
}  // namespace client::dialogs::test
