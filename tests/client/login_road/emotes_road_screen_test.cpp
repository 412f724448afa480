// The speech bubbles, the emote book and the action grid's slash words
// through the real cv_clients on the sample world, with the stand-in's
// emotes script on cue. The cue brings the other role's line on the
// nearby channel (232), whose bubble stands over the role's head, and the
// user's three emotes (1246 each), then the bars' list (240) with the
// first emote on the main bar's last cell, which shows the emote's icon;
// O then shows the book, whose first cell holds the first emote's icon. A click on the cell
// performs the emote (1249), and "/wave" typed into the chat performs the action grid's wave (425
// without a face, action 5).
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "client/game/messages/emote_messages.h"
#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
// (Its own namespace: the directory builds its files as one.)
namespace emotes_road {
namespace {

using login_road_figures::HeldCameraRow;

// The sample's emote book (gui/emote.xml) at 120, 40: its first cell at
// 12, 36 (32 x 32); the first emote's icon (6301 of the sample's emote
// icon sheet) is drawn in red.
constexpr int kCellLeft = 120 + 12, kCellTop = 40 + 36, kCellSide = 32;
constexpr uint32_t kCheerIcon = 0xF06060;
// The main bar's last cell (gui/speedbarh.xml: cells of 24 from 10, 206),
// where the stand-in's list puts the first emote.
constexpr int kBarCellLeft = 10 + 24 * 7, kBarCellTop = 206, kBarCellSide = 24;
// The bubble's frame (gui/chat_bleb.xml: the sample's window style) stands
// over the other role's head: the columns around its figure, the rows
// above the head.
constexpr uint32_t kBubbleFrame = orvix::test::kSampleWindowBody;

std::string BubbleOverTheRole(const PixelAt& pixel) {
  const int column = FigureColumn(kAppearAt[0], kAppearAt[2]);
  const int head = HeldCameraRow(kAppearAt[0], 1.9);
  for (int y = head - 60; y < head - 4; ++y)
    for (int x = column - 20; x <= column + 20; ++x)
      if (NearColour(pixel(x, y), kBubbleFrame)) return std::string();
  return "no bubble over the role's head\n";
}

std::string CheerInTheFirstCell(const PixelAt& pixel) {
  for (int y = kCellTop; y < kCellTop + kCellSide; ++y)
    for (int x = kCellLeft; x < kCellLeft + kCellSide; ++x)
      if (NearColour(pixel(x, y), kCheerIcon, 24)) return std::string();
  return "the book's first cell shows no cheer\n";
}

std::string CheerOnTheBar(const PixelAt& pixel) {
  int near = 0;
  for (int y = kBarCellTop; y < kBarCellTop + kBarCellSide; ++y)
    for (int x = kBarCellLeft; x < kBarCellLeft + kBarCellSide; ++x)
      near += NearColour(pixel(x, y), kCheerIcon, 24) ? 1 : 0;
  if (near >= 12) return std::string();
  return "the bar's emote cell shows the cheer on " + std::to_string(near) + " pixels\n";
}

class EmotesRoadOnScreen : public WorldScriptsOnScreen {
 protected:
  EmotesRoadOnScreen() {
    configureStandIn = [this](orvix::testpeer::LoginRoadConfig& config) {
      config.triggers.push_back({WorldScript::Emotes, cue()});
    };
  }
  std::string cue() const { return (local.path() / "emotes-now").string(); }
};

TEST_F(EmotesRoadOnScreen, TheBookShowsTheEmotesTheBubbleStandsOverTheSpeakerAndBothPerform) {
  ASSERT_NO_FATAL_FAILURE(enterWith({}));
  // Before the cue nothing of a window stands over the role's head.
  ASSERT_EQ(awaitPicture("emotes_road_before", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           return BubbleOverTheRole(pixel).empty()
                                      ? std::string("a window over the role's head\n")
                                      : std::string();
                         }),
            "");
  { std::ofstream(cue()) << "now\n"; }
  // The bubble lives 3 s.
  ASSERT_EQ(awaitPicture("emotes_road_bubble", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) { return BubbleOverTheRole(pixel); }),
            "");
  // The emotes came before the bars' list: its emote entry has its icon.
  EXPECT_EQ(awaitPicture("emotes_road_bar", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) { return CheerOnTheBar(pixel); }),
            "");
  ASSERT_TRUE(pointAt(kSceneX, kSceneY));
  ASSERT_TRUE(input.press(XK_o));
  parkPointer();
  ASSERT_EQ(awaitLogLines("emotes_road_book", {"/gui/emote.xml\""}), "");
  ASSERT_EQ(awaitPicture("emotes_road_cheer", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) { return CheerInTheFirstCell(pixel); }),
            "");
  ASSERT_TRUE(click(kCellLeft + kCellSide / 2, kCellTop + kCellSide / 2));
  const bool emoted = standIn->awaitCount(cvgame::msg::kEmoteDo, 1, kScreenWithinMs);
  if (!emoted) keep("emotes_road_no_emote");
  ASSERT_TRUE(emoted) << "no emote request 1249";
  EXPECT_TRUE(recorded(cvgame::msg::kEmoteDo, "\"emote\":1")) << "1249 does not name emote 1";
  // The slash word of the grid's wave.
  ASSERT_NO_FATAL_FAILURE(focusChatInput());
  ASSERT_TRUE(input.type("/wave"));
  ASSERT_TRUE(input.press(XK_Return));
  parkPointer();
  const bool waved = standIn->awaitCount(cvgame::msg::kFaceActionRequest, 1, kScreenWithinMs);
  if (!waved) keep("emotes_road_no_wave");
  ASSERT_TRUE(waved) << "no face and action request 425";
  EXPECT_TRUE(recorded(cvgame::msg::kFaceActionRequest, "\"face\":255,\"action\":5"));
  EXPECT_EQ(standIn->countOf(229), 0u) << "the slash word went out as a chat line";
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  const std::string log = runLog();
  for (const char* unhandled :
       {"CDlgEmote has no handler yet", "CDlgFace has no handler yet", "[GameDialogPort] ChatBleb",
        "[GameDialogPort] CDlgFace", "bad length"})
    EXPECT_EQ(log.find(unhandled), std::string::npos) << unhandled;
  EXPECT_EQ(HandlerErrors(log), "");
  if (HasFailure()) keep("emotes_road_end");
}

}  // namespace
}  // namespace emotes_road
}  // namespace world_scripts_screen
