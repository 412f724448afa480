// The NPC conversation through the real cv_clients on the sample world,
// against the stand-in's Npc script: NPC 1001 stands beside the user; K,
// the sample's contact key, opens the NPC dialog with the sample's
// greeting; closing the NPC dialog ends the contact (254); the greeting's
// task link opens the quest dialog, whose OK takes the task (423).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
namespace {

// A point in the quest dialog's text frame below the rewards, clear of
// the NPC dialog: the frame's body while the dialog shows.
constexpr int kQuestFrameX = 300 + 250, kQuestFrameY = 20 + 300;
constexpr uint32_t kFrameBody = 0x283848;
// The middle of the portrait (12, 12 in the NPC dialog, 64 square): the
// sample's guide picture of NPC 1001's look.
constexpr int kPortraitX = 120 + 12 + 32, kPortraitY = 80 + 12 + 32;
constexpr uint32_t kGuidePortrait = 0xC08040;

class NpcDialogRoadOnScreen : public WorldScriptsOnScreen {
 protected:
  std::string awaitQuestDialog(const std::string& name, bool shown) {
    return awaitPicture(name, kScreenWithinMs, [shown](const PixelAt& pixel, int, int) {
      const bool body = NearColour(pixel(kQuestFrameX, kQuestFrameY), kFrameBody);
      if (body == shown) return std::string();
      return std::string(shown ? "the quest dialog does not show\n"
                               : "the quest dialog still shows\n");
    });
  }

  bool pressK() {
    if (!pointAt(320, 240) || !input.press(XK_k)) return false;
    parkPointer();
    return true;
  }
};

// The sample's NPC dialog at (120, 80), 360 wide, its close button at
// the top right. K contacts NPC 1001 (246) and shows its greeting, which
// the dialog tells the guide of, beside the NPC's portrait; the close
// button ends the contact (254).
TEST_F(NpcDialogRoadOnScreen, KShowsTheGreetingAndTheCloseButtonEndsTheContact) {
  ASSERT_NO_FATAL_FAILURE(enterWith({WorldScript::Npc}));
  ASSERT_TRUE(pressK());
  ASSERT_EQ(awaitLogLines("npc_dialog_shown", {"[sample] BeginnersGuide.onDlgNPCContentChange"}),
            "");
  EXPECT_EQ(awaitPicture("npc_dialog_portrait", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           return NearColour(pixel(kPortraitX, kPortraitY), kGuidePortrait)
                                      ? std::string()
                                      : std::string("the NPC's portrait does not show\n");
                         }),
            "");
  ASSERT_TRUE(click(120 + 348, 80 + 11));
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  EXPECT_EQ(HandlerErrors(runLog()), "");
  std::vector<uint16_t> contacts;
  for (const auto& message : standIn->peer().received())
    if (message.inner == 246 || message.inner == orvix::testpeer::kContactOverRequest)
      contacts.push_back(message.inner);
  EXPECT_EQ(contacts, (std::vector<uint16_t>{246, 254}));
  if (HasFailure()) keep("npc_dialog_end");
}

// The greeting's link (task 10, widget 1) runs the sample's task widget,
// which shows the quest dialog in accept mode (gui/quest.xml at 300, 20);
// its OK sends request 423 (mode 5, task 10, widget 2, no choice, no pet,
// no slots), the stand-in's 424 runs widget 2 and hides the dialog, and
// its 102 puts task 10 into the quest log.
TEST_F(NpcDialogRoadOnScreen, TheGreetingsLinkOpensTheQuestDialogWhoseOkTakesTheTask) {
  ASSERT_NO_FATAL_FAILURE(enterWith({WorldScript::Npc}));
  ASSERT_TRUE(pressK());
  ASSERT_EQ(awaitLogLines("npc_dialog_greeting", {"[sample] BeginnersGuide.onDlgNPCContentChange"}),
            "");
  // The link's first words at the content's top left (12, 88 in the dialog).
  ASSERT_TRUE(click(120 + 12 + 30, 80 + 88 + 6));
  ASSERT_EQ(awaitLogLines("npc_dialog_link", {"[sample] Task.widgetDoExe(10, 1)"}), "");
  ASSERT_EQ(awaitQuestDialog("quest_dialog_shown", true), "");
  // The quest dialog's OK (116, 400 in it, 88 by 26), clicked in its left
  // part: the main tool bar, which the client may raise again once the
  // user's extended data came, covers its right part from x 456.
  ASSERT_TRUE(click(300 + 116 + 20, 20 + 400 + 13));
  EXPECT_EQ(awaitLogLines("npc_dialog_taken", {"[sample] Task.checkBeforeSend(10, 2)",
                                               "[sample] Task.widgetDoExe(10, 2)",
                                               "[sample] Task.updatAllTrackTask() tasks [10]"}),
            "");
  EXPECT_EQ(awaitQuestDialog("quest_dialog_hidden", false), "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  const std::string log = runLog();
  EXPECT_EQ(HandlerErrors(log), "");
  EXPECT_EQ(log.find("[LuaWidgetCommon::"), std::string::npos) << "the sample's task reads whole";
  EXPECT_EQ(log.find("[LuaTaskCommon::"), std::string::npos) << "the sample's task reads whole";
  std::vector<std::vector<uint8_t>> executes;
  for (const auto& message : standIn->peer().received())
    if (message.inner == 423) executes.push_back(message.message);
  const std::vector<std::vector<uint8_t>> expected{{0xA7, 0x01, 5, 10, 0, 2, 0, 255, 0, 0}};
  EXPECT_EQ(executes, expected);
  if (HasFailure()) keep("npc_dialog_taken_end");
}

}  // namespace
}  // namespace world_scripts_screen
