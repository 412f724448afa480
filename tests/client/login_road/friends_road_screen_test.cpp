// The friends window through the real cv_clients on the sample world. F
// (the keyboard's social key, which asks the sample's
// Sociality.ShowSocialityWindow for showFriendWindow) shows the friends
// window; the stand-in's friend list (109: friend 5 "Ash" offline, 9
// "Bree" and 2 "Cole" online) fills its rows online first, each group by
// id: Cole, Bree, then Ash in the sample's offline grey. Friend 5 coming
// online (124) moves Ash up into the online group, between Cole and
// Bree. With the stand-in's friends script on its own clock, the request
// of player 77 "Dee" (730) asks the user, and its Accept answers (731:
// 77, 1); Bree's row selected and the summon button pressed ask whether
// to summon (gui/summon_msgbox.xml), and its OK summons friend 9 (806).
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/game/messages/friend_messages.h"
#include "client/game/messages/inventory_messages.h"
#include "support/sample_main_screen.h"
#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
namespace {

// The sample's layout puts the friends window at the 1024-wide frame's
// right (660, 60); in the test's 640 x 480 window it stands at kWindowX,
// kWindowY instead, 340 x 440 as in the sample.
constexpr int kWindowX = 296, kWindowY = 20;
// Its name, level and friendship columns (38, 216 and 258 in it, 110, 40
// and 50 wide, each inside its list's border of 3), and its rows of 16
// from below the lists' top border (72 + 4 in it).
constexpr int kNameLeft = kWindowX + 38 + 3, kNameRight = kWindowX + 38 + 110 - 3;
constexpr int kLevelLeft = kWindowX + 216 + 3, kLevelRight = kWindowX + 216 + 40 - 3;
constexpr int kFavourLeft = kWindowX + 258 + 3, kFavourRight = kWindowX + 258 + 50 - 3;
constexpr int kListTop = kWindowY + 76, kRowHeight = 16, kRowsLooked = 4;
// The summon button (12, 396 in it, 100 x 24).
constexpr int kSummonX = kWindowX + 12 + 50, kSummonY = kWindowY + 396 + 12;
// A point of the window's body between its view boxes and its list.
constexpr int kWindowBodyX = kWindowX + 300, kWindowBodyY = kWindowY + 40;

// The summon question (gui/summon_msgbox.xml): 240 x 120 in the window's
// middle, its OK at 24, 84 (88 x 24) and a point of its body right of its
// Cancel.
constexpr int kBoxX = 320 - 120, kBoxY = 240 - 60;
constexpr int kBoxOkX = kBoxX + 24 + 44, kBoxOkY = kBoxY + 84 + 12;
constexpr int kBoxBodyX = kBoxX + 228, kBoxBodyY = kBoxY + 100;

// The sample's row colours (script/entry.lua's Sociality.SocFriendColor).
constexpr uint32_t kOnline = 0xFFFFFF, kOffline = 0x969696, kSelectedOnline = 0xFFD040;

// A row's text in a column: its brightest pixel and the first and last
// column of its ink (the pixels brighter than the list's ground and
// borders; the text is smoothed into the ground).
struct Ink {
  uint32_t brightest = 0;
  int first = -1, last = -1;
  int span() const { return first < 0 ? 0 : last - first + 1; }
};

int Brightness(uint32_t colour) {
  return static_cast<int>((colour >> 16 & 0xFF) + (colour >> 8 & 0xFF) + (colour & 0xFF));
}

Ink InkIn(const PixelAt& pixel, int left, int right, int row) {
  constexpr int kInkBrightness = 300;
  Ink ink;
  const int top = kListTop + row * kRowHeight;
  for (int x = left; x < right; ++x)
    for (int y = top; y < top + kRowHeight; ++y) {
      const uint32_t at = pixel(x, y);
      if (Brightness(at) > Brightness(ink.brightest)) ink.brightest = at;
      if (Brightness(at) <= kInkBrightness) continue;
      if (ink.first < 0) ink.first = x;
      ink.last = x;
    }
  return ink;
}

// A row as the screen shows it: the colour its name is written in (0
// without a name) and the friend its level and friendship name: Bree's
// 12 and 35 are two digits each, Cole's 9 and 5 one each, Ash's 7 one and
// 20 two.
struct ShownRow {
  uint32_t colour = 0;
  std::string who;
};

ShownRow RowOnScreen(const PixelAt& pixel, int row, int oneDigit) {
  ShownRow shown;
  const uint32_t name = InkIn(pixel, kNameLeft, kNameRight, row).brightest;
  for (const uint32_t colour : {kOnline, kOffline, kSelectedOnline})
    if (NearColour(name, colour, 8)) shown.colour = colour;
  if (shown.colour == 0) return shown;
  const bool wideLevel = InkIn(pixel, kLevelLeft, kLevelRight, row).span() > oneDigit;
  const bool wideFavour = InkIn(pixel, kFavourLeft, kFavourRight, row).span() > oneDigit;
  shown.who = wideLevel && wideFavour     ? "Bree"
              : !wideLevel && !wideFavour ? "Cole"
              : !wideLevel && wideFavour  ? "Ash"
                                          : "?";
  return shown;
}

// The widest one-digit number: the narrowest number's span in the level
// column's rows, a few pixels on.
int OneDigitSpan(const PixelAt& pixel) {
  int narrowest = 0;
  for (int row = 0; row < kRowsLooked; ++row) {
    const int span = InkIn(pixel, kLevelLeft, kLevelRight, row).span();
    if (span > 0 && (narrowest == 0 || span < narrowest)) narrowest = span;
  }
  return narrowest + 3;
}

struct ExpectedRow {
  const char* who;
  uint32_t colour;
};

// What differs from the rows expected, and no row below them.
std::string RowsMismatch(const PixelAt& pixel, const std::vector<ExpectedRow>& expected) {
  std::ostringstream wrong;
  const int oneDigit = OneDigitSpan(pixel);
  for (int row = 0; row < kRowsLooked; ++row) {
    const ShownRow shown = RowOnScreen(pixel, row, oneDigit);
    const size_t k = static_cast<size_t>(row);
    const ExpectedRow want = k < expected.size() ? expected[k] : ExpectedRow{"", 0};
    if (shown.colour != want.colour || (want.colour != 0 && shown.who != want.who))
      wrong << "row " << row << " shows " << (shown.who.empty() ? "nothing" : shown.who) << " in "
            << std::hex << shown.colour << std::dec << ", not " << want.who << " in " << std::hex
            << want.colour << std::dec << "\n";
  }
  return wrong.str();
}

std::string WindowMismatch(const PixelAt& pixel, bool shown) {
  const uint32_t at = pixel(kWindowBodyX, kWindowBodyY);
  if (NearColour(at, orvix::test::kSampleWindowBody) == shown) return std::string();
  return orvix::test::ColourAt(shown ? "no friends window" : "the friends window still shows",
                               kWindowBodyX, kWindowBodyY, at);
}

std::string SummonBoxMismatch(const PixelAt& pixel, bool shown) {
  const uint32_t at = pixel(kBoxBodyX, kBoxBodyY);
  if (NearColour(at, kConfirmBody) == shown) return std::string();
  return orvix::test::ColourAt(shown ? "no summon question" : "the summon question still shows",
                               kBoxBodyX, kBoxBodyY, at);
}

// The sample set with the friends window moved into the test's window.
void MoveTheFriendsWindow(const fs::path& templates) {
  const fs::path layout = templates / "gui" / "soce_friend.xml";
  std::string text = orvix::test::ServedSampleSet::ReadWhole(layout);
  const std::string from = "<rect value=\"660,60,340,440\"";
  const size_t at = text.find(from);
  if (at == std::string::npos) return;  // the rows' checks then name the window's absence
  text.replace(
      at, from.size(),
      "<rect value=\"" + std::to_string(kWindowX) + "," + std::to_string(kWindowY) + ",340,440\"");
  std::ofstream(layout, std::ios::binary | std::ios::trunc) << text;
}

class FriendsRoadOnScreen : public WorldScriptsOnScreen {
 protected:
  FriendsRoadOnScreen() : WorldScriptsOnScreen(&MoveTheFriendsWindow) {}

  bool pressF() {
    if (!pointAt(320, 240) || !input.press(XK_f)) return false;
    parkPointer();
    return true;
  }
  // The record of the first request of the id, empty while none came.
  std::string recordOf(uint16_t id) const {
    const std::string inner = "\"inner\":" + std::to_string(id) + ",";
    for (const std::string& line : standIn->records())
      if (line.find(inner) != std::string::npos) return line;
    return "";
  }
  std::string awaitRows(const std::string& name, const std::vector<ExpectedRow>& expected) {
    return awaitPicture(name, kScreenWithinMs, [&expected](const PixelAt& pixel, int, int) {
      return WindowMismatch(pixel, true) + RowsMismatch(pixel, expected);
    });
  }
  void expectACleanRun() {
    const std::string log = runLog();
    for (const char* unhandled :
         {"CDlgSoce_Friend has no handler yet", "[GameDialogPort] CDlgSoce_Friend",
          "Sociality.ShowSocialityWindow: no showFriendWindow", "bad length",
          "FriendWindow is empty", "[FriendWindow] "})
      EXPECT_EQ(log.find(unhandled), std::string::npos) << unhandled;
    EXPECT_EQ(TimesIn(log, "/gui/soce_friend.xml\"\r\n"), 1u) << "the window made once";
    EXPECT_EQ(HandlerErrors(log), "");
  }
};

// The list and friend 5 coming online, each sent when the screen has shown
// what came before it: the stand-in's own friend messages, sent on the
// test's cue.
TEST_F(FriendsRoadOnScreen, FShowsTheListOnlineFirstAndFriendFiveMovesUpOnComingOnline) {
  ASSERT_NO_FATAL_FAILURE(enterWith({}));
  ASSERT_TRUE(pressF());
  ASSERT_EQ(awaitRows("friends_road_empty", {}), "");
  for (const cvgame::msg::Bytes& message : standIn->peer().scriptMessages(WorldScript::Friends))
    standIn->post(message);
  // The list chooses its first row as it fills.
  EXPECT_EQ(awaitRows("friends_road_listed",
                      {{"Cole", kSelectedOnline}, {"Bree", kOnline}, {"Ash", kOffline}}),
            "");
  standIn->post(standIn->peer().friendComingOnline());
  EXPECT_EQ(awaitRows("friends_road_online",
                      {{"Cole", kSelectedOnline}, {"Ash", kOnline}, {"Bree", kOnline}}),
            "");
  // Each refresh of the rows told the scripts' temporary friends of the
  // row chosen: none while the list came, Cole's once friend 5 came online.
  EXPECT_EQ(awaitLogLines("friends_road_refreshed", {"[sample] FriendTemporary.UpdataBtns(0)",
                                                     "[sample] FriendTemporary.UpdataBtns(Cole)"}),
            "");
  // F again hides the window.
  ASSERT_TRUE(pressF());
  EXPECT_EQ(
      awaitPicture("friends_road_hidden", kScreenWithinMs,
                   [](const PixelAt& pixel, int, int) { return WindowMismatch(pixel, false); }),
      "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  expectACleanRun();
  if (HasFailure()) keep("friends_road_end");
}

// The stand-in's friends script on its clock: the list, friend 5 online 2 s
// on, Dee's request 4 s on; once its question shows, the list has had all
// three messages.
TEST_F(FriendsRoadOnScreen, DeesRequestIsAcceptedAndBreeIsSummonedThroughTheQuestion) {
  ASSERT_NO_FATAL_FAILURE(enterWith({WorldScript::Friends}));
  int row = -1;
  ASSERT_EQ(awaitPicture("friends_road_request", kScreenWithinMs,
                         [&row](const PixelAt& pixel, int, int height) {
                           row = AnswerButtonsRow(pixel, height);
                           return row >= 0 ? std::string() : std::string("no request box\n");
                         }),
            "");
  ASSERT_TRUE(click(kAcceptX + kAnswerWidth / 2, row + kAnswerHeight / 2));
  if (!standIn->awaitCount(cvgame::msg::kFriendRequestAnswer, 1, kScreenWithinMs))
    keep("friends_road_not_answered");
  ASSERT_EQ(standIn->countOf(cvgame::msg::kFriendRequestAnswer), 1u);
  EXPECT_NE(
      recordOf(cvgame::msg::kFriendRequestAnswer).find(",\"fields\":{\"id\":77,\"answer\":1}"),
      std::string::npos)
      << recordOf(cvgame::msg::kFriendRequestAnswer);

  ASSERT_TRUE(pressF());
  ASSERT_EQ(awaitRows("friends_road_all_online",
                      {{"Cole", kSelectedOnline}, {"Ash", kOnline}, {"Bree", kOnline}}),
            "");
  constexpr int kBreeRow = 2;
  ASSERT_TRUE(
      click((kNameLeft + kNameRight) / 2, kListTop + kBreeRow * kRowHeight + kRowHeight / 2));
  ASSERT_EQ(awaitRows("friends_road_bree_chosen",
                      {{"Cole", kOnline}, {"Ash", kOnline}, {"Bree", kSelectedOnline}}),
            "");
  ASSERT_TRUE(click(kSummonX, kSummonY));
  ASSERT_EQ(
      awaitPicture("friends_road_question", kScreenWithinMs,
                   [](const PixelAt& pixel, int, int) { return SummonBoxMismatch(pixel, true); }),
      "");
  // The question asks first: nothing went yet.
  EXPECT_EQ(standIn->countOf(cvgame::msg::kFriendSummonRequest), 0u);
  ASSERT_TRUE(click(kBoxOkX, kBoxOkY));
  if (!standIn->awaitCount(cvgame::msg::kFriendSummonRequest, 1, kScreenWithinMs))
    keep("friends_road_not_summoned");
  ASSERT_EQ(standIn->countOf(cvgame::msg::kFriendSummonRequest), 1u);
  EXPECT_NE(recordOf(cvgame::msg::kFriendSummonRequest).find(",\"fields\":{\"id\":9}"),
            std::string::npos)
      << recordOf(cvgame::msg::kFriendSummonRequest);
  EXPECT_EQ(
      awaitPicture("friends_road_question_gone", kScreenWithinMs,
                   [](const PixelAt& pixel, int, int) { return SummonBoxMismatch(pixel, false); }),
      "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  // The question's box was left as it came: no option flags went.
  EXPECT_EQ(standIn->countOf(cvgame::msg::kPlayerFlags), 0u);
  EXPECT_EQ(standIn->countOf(cvgame::msg::kFriendTeleportRequest), 0u);
  expectACleanRun();
  if (HasFailure()) keep("friends_road_summon_end");
}

}  // namespace
}  // namespace world_scripts_screen
