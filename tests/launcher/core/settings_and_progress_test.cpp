// The controller's settings from the page and the loading window's view.
#include <gtest/gtest.h>

#include "launcher/core/folder_input.h"
#include "launcher/core/launch_settings.h"
#include "launcher/core/progress_view.h"
#include "platform/disk_space.h"

namespace launcher::core {
namespace {

TEST(LaunchSettings, PresentParametersOverTheFieldsAndTheLaunchStrings) {
  LaunchSettings settings;
  ApplyParameters({{"patchversion", "1.0.0.1"},
                   {"downloadurls", "http://d/"},
                   {"notembedproduct", "1"},
                   {"targetenv", "account=a"},
                   {"bgcolor", "1,2,3"},
                   {"textcolor", "9,9"},
                   {"loadingdur", "0,5000,0"},
                   {"needcachespace", "300"},
                   {"productuid", "p1"}},
                  settings);
  EXPECT_EQ(settings.packedVersion, 0x01000001u);
  EXPECT_TRUE(settings.haveDownloadUrls);
  EXPECT_EQ(settings.background.blue, 3);
  EXPECT_EQ(settings.text.red, 200) << "a colour that does not read stays";
  EXPECT_EQ(settings.stageSeconds, (std::array<float, 3>{50, 5, 15})) << "only stage 1 changes";
  EXPECT_EQ(settings.neededMegabytes, 300u);
  // The missing semicolon after "account=a" is supplied, so that the next setting does not run
  // into it.
  EXPECT_EQ(LaunchStrings(settings, "/c/").launchParameters, "account=a;not_embed=1;");

  // The settings carry over from the first call. A parameter that is present but empty clears its
  // field, while an absent one changes nothing.
  ApplyParameters({{"targetenv", ""}}, settings);
  EXPECT_EQ(LaunchStrings(settings, "/c/").launchParameters, "not_embed=1;");
  EXPECT_EQ(settings.productId, "p1") << "absent parameters leave their fields";
  // This text already ends in a semicolon and gets no second one. An empty download address also
  // takes back the flag set earlier.
  ApplyParameters({{"targetenv", "a=1;"}, {"notembedproduct", "0"}, {"downloadurls", ""}},
                  settings);
  EXPECT_EQ(LaunchStrings(settings, "/c/").launchParameters, "a=1;");
  EXPECT_FALSE(settings.haveDownloadUrls);
}

TEST(ProgressView, SpeedTextAndBarPlace) {
  EXPECT_EQ(FormatSpeed(999), "999 ");
  // The fraction is padded to three digits: 1005 is 1 and 5 thousandths, not "1.5". The unit
  // follows the blank, which stays even when there is no unit.
  EXPECT_EQ(FormatSpeed(1005), "1.005 K");
  EXPECT_EQ(FormatSpeed(2500000), "2.500 M");
  EXPECT_EQ(FormatSpeed(0), "0 ");
  EXPECT_EQ(LayOutProgress(480, 50, 0).y, 20);
  const ProgressLayout layout = LayOutProgress(480, 100, 0.5f);
  EXPECT_EQ(layout.y, 60);
  // The bar keeps a tenth of the width free on each side: 480 gives 48 to 432, which is 384 wide,
  // and half of that is 192.
  EXPECT_EQ(layout.x1, 48);
  EXPECT_EQ(layout.x2, 432);
  EXPECT_EQ(layout.fillRight, 48 + 192);
}

TEST(ProgressView, TheBarMovesWithinItsStage) {
  EXPECT_EQ(ProgressAnimator::StageOfState(2), 0);
  EXPECT_EQ(ProgressAnimator::StageOfState(3), 1);
  EXPECT_EQ(ProgressAnimator::StageOfState(4), 2);
  // Stage 3 is the resting stage, in which the bar no longer runs.
  EXPECT_EQ(ProgressAnimator::StageOfState(-1), 3);
  ProgressAnimator animator;
  animator.setDurations({1, 100, 15});
  animator.setStage(0);
  int moves = 0;
  // The hundred steps add up to 10 seconds in a stage set to last 1, so the bar has every chance
  // to overrun and must still stop at 0.3.
  for (int step = 0; step < 100; ++step) moves += animator.step(0.1f) ? 1 : 0;
  EXPECT_LE(animator.progress(), 0.3f) << "never past the next stage's start";
  EXPECT_GT(animator.progress(), 0.25f);
  EXPECT_GT(moves, 5);

  // Stage 1 is skipped: the bar stands at 0.3 or below and has to go straight to 0.9, where stage
  // 2 starts.
  animator.setStage(2);
  ASSERT_TRUE(animator.step(0.1f)) << "below the stage's start it jumps there";
  EXPECT_FLOAT_EQ(animator.progress(), 0.9f);
  animator.setStage(3);
  EXPECT_FALSE(animator.step(0.1f));
  EXPECT_FALSE(animator.running());
}

}  // namespace
}  // namespace launcher::core

namespace launcher::core {
namespace {

TEST(FolderInput, LayoutTextsAndTheFreeSpaceQuestion) {
  const FolderInputLayout wide = LayOutFolderInput(1024, 768);
  EXPECT_EQ(wide.entry.x, 222);  // (1024 - 600) / 2 + 10
  // The entry ends at 222 + 530 = 752, exactly where the browse button begins.
  EXPECT_EQ(wide.entry.width, 530);
  // The area is 380 high, so its top is (768 - 380) / 2 = 194.
  EXPECT_EQ(wide.entry.y, 194 + 190 + 20);  // inset area top + half its height + 20
  EXPECT_EQ(wide.browse.x, 222 + 580 - 50);
  EXPECT_EQ(wide.accept.y, 194 + 380 - 20);
  // The whole height of 15 is used, and its half is rounded down to 7.
  const FolderInputLayout tiny = LayOutFolderInput(480, 15);
  EXPECT_EQ(tiny.entry.y, 7 + 20) << "no inset where 20 pixels or less";

  EXPECT_EQ(LowSpaceQuestion(300), "The folder has less than 300 MB free. Use it anyway?");
  EXPECT_EQ(BrowseTitle("p1"), "Choose the cache folder of \"p1\":");

  platform::setFreeSpaceSource([](const std::string&, uint64_t& out) {
    // One byte less than 300 MB, so a need of 300 leads to the question and a need of 299 does
    // not.
    out = 299'999'999;
    return true;
  });
  EXPECT_EQ(CheckChosenFolder("", 0), ChosenFolder::kIgnore);
  EXPECT_EQ(CheckChosenFolder("/games", 0), ChosenFolder::kTake);
  EXPECT_EQ(CheckChosenFolder("/games", 300), ChosenFolder::kAsk);
  EXPECT_EQ(CheckChosenFolder("/games", 299), ChosenFolder::kTake);
  // The hook is global and would otherwise answer for later tests. The checks above are EXPECTs,
  // which do not leave the test on failure, so this line is still reached.
  platform::setFreeSpaceSource({});
}

}  // namespace
}  // namespace launcher::core
