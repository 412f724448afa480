// The guild window through the real cv_clients on the sample world. The
// stand-in's guild script founds the "Sample Guild" with the user as its
// chairman (434, reason 1), which shows the window and tells the scripts
// (the sample notes that the user's "isJoinedGuild" answers true), and
// sends its three members (447): the user (rank 5) and Ash (rank 4)
// online, Birch (rank 1) offline. The rows stand by name, the online
// ones first: Ash, Sample, and Birch only once the offline box is
// checked. Birch's row chosen and Promote pressed ask the stand-in for
// rank 2 (456), whose grant (459) renames Birch's rank in its column.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "client/game/messages/guild_messages.h"
#include "support/sample_main_screen.h"
#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
// (Its own namespace: the directory builds its files as one.)
namespace guild_road {
namespace {

// The sample's layout puts the guild window at the 1024-wide frame's
// (40, 60); in the test's 640 x 480 window it stands at kWindowX,
// kWindowY instead, 420 x 460 as in the sample.
constexpr int kWindowX = 40, kWindowY = 10;
// The window's "Guild" label (12, 8 in it, 50 x 16) and the guild-name
// label right of it (64, 8 in it, 240 x 16), both in dark ink.
constexpr int kCaptionLeft = kWindowX + 12, kCaptionRight = kCaptionLeft + 50;
constexpr int kNameLabelLeft = kWindowX + 64, kNameLabelRight = kNameLabelLeft + 240;
constexpr int kLabelTop = kWindowY + 8, kLabelBottom = kLabelTop + 16;
constexpr uint32_t kLabelInk = 0x000000;
// The name and rank columns (12 and 296 in it, 140 and 112 wide, each
// inside its list's border of 3) and their rows of 16 from below the
// lists' top border (138 + 4 in it).
constexpr int kNameLeft = kWindowX + 12 + 3, kNameRight = kWindowX + 12 + 140 - 3;
constexpr int kRankLeft = kWindowX + 296 + 3, kRankRight = kWindowX + 296 + 112 - 3;
constexpr int kListTop = kWindowY + 138 + 4, kRowHeight = 16;
// The offline box (12, 368 in it) and the promote button (252, 392 in
// it, 76 x 24).
constexpr int kOfflineBoxX = kWindowX + 12 + 8, kOfflineBoxY = kWindowY + 368 + 8;
constexpr int kPromoteX = kWindowX + 252 + 38, kPromoteY = kWindowY + 392 + 12;
// A point of the window's body between its announcement and its headers.
constexpr int kWindowBodyX = kWindowX + 300, kWindowBodyY = kWindowY + 115;

// The rows by name, online first.
constexpr int kAshRow = 0, kSampleRow = 1, kBirchRow = 2;

// The copy's colours: online and offline text, the offline row chosen,
// and the chairman's and vice chairman's online rank colours.
constexpr uint32_t kOnline = 0xFFFFFF, kOffline = 0x6F6F6F, kOfflineChosen = 0x906337;
constexpr uint32_t kChairmanOnline = 0xB81CB3, kViceOnline = 0x18879C;

// The ink of a text in a box: the pixels near its colour, with the first
// and last column holding one.
struct Ink {
  int pixels = 0, first = -1, last = -1;
  int span() const { return first < 0 ? 0 : last - first + 1; }
};

Ink InkIn(const PixelAt& pixel, int left, int right, int top, int bottom, uint32_t colour) {
  Ink ink;
  for (int x = left; x < right; ++x)
    for (int y = top; y < bottom; ++y) {
      if (!NearColour(pixel(x, y), colour, 24)) continue;
      ++ink.pixels;
      if (ink.first < 0) ink.first = x;
      ink.last = x;
    }
  return ink;
}

Ink RowInk(const PixelAt& pixel, int left, int right, int row, uint32_t colour) {
  const int top = kListTop + row * kRowHeight;
  return InkIn(pixel, left, right, top, top + kRowHeight, colour);
}

// "Sample Guild" in the name label: more than twice as wide as "Guild"
// beside it.
std::string GuildNameMismatch(const PixelAt& pixel) {
  const int caption =
      InkIn(pixel, kCaptionLeft, kCaptionRight, kLabelTop, kLabelBottom, kLabelInk).span();
  const int name =
      InkIn(pixel, kNameLabelLeft, kNameLabelRight, kLabelTop, kLabelBottom, kLabelInk).span();
  if (caption > 0 && name > 2 * caption) return std::string();
  return "the guild's name spans " + std::to_string(name) + " columns, \"Guild\" " +
         std::to_string(caption) + "\n";
}

std::string WindowMismatch(const PixelAt& pixel) {
  const uint32_t at = pixel(kWindowBodyX, kWindowBodyY);
  if (NearColour(at, orvix::test::kSampleWindowBody)) return std::string();
  return orvix::test::ColourAt("no guild window", kWindowBodyX, kWindowBodyY, at);
}

// A row's name and rank in the colours expected; what differs.
struct ExpectedRow {
  int row;
  const char* who;
  uint32_t name, rank;
};

std::string RowMismatch(const PixelAt& pixel, const ExpectedRow& want) {
  std::ostringstream wrong;
  if (RowInk(pixel, kNameLeft, kNameRight, want.row, want.name).pixels == 0)
    wrong << "row " << want.row << " shows no name in " << std::hex << want.name << std::dec << " ("
          << want.who << ")\n";
  if (RowInk(pixel, kRankLeft, kRankRight, want.row, want.rank).pixels == 0)
    wrong << "row " << want.row << " shows no rank in " << std::hex << want.rank << std::dec << " ("
          << want.who << ")\n";
  return wrong.str();
}

std::string NoRowMismatch(const PixelAt& pixel, int row) {
  for (const uint32_t colour : {kOnline, kOffline, kOfflineChosen})
    if (RowInk(pixel, kNameLeft, kNameRight, row, colour).pixels > 0)
      return "row " + std::to_string(row) + " shows a name\n";
  return std::string();
}

// The sample set with the guild window moved into the test's window.
void MoveTheGuildWindow(const fs::path& templates) {
  const fs::path layout = templates / "gui" / "guild.xml";
  std::string text = orvix::test::ServedSampleSet::ReadWhole(layout);
  const std::string from = "<rect value=\"40,60,420,460\"";
  const size_t at = text.find(from);
  if (at == std::string::npos) return;  // the checks then name the window's absence
  text.replace(
      at, from.size(),
      "<rect value=\"" + std::to_string(kWindowX) + "," + std::to_string(kWindowY) + ",420,460\"");
  std::ofstream(layout, std::ios::binary | std::ios::trunc) << text;
}

class GuildRoadOnScreen : public WorldScriptsOnScreen {
 protected:
  GuildRoadOnScreen() : WorldScriptsOnScreen(&MoveTheGuildWindow) {}

  // The record of the first request of the id, empty while none came.
  std::string recordOf(uint16_t id) const {
    const std::string inner = "\"inner\":" + std::to_string(id) + ",";
    for (const std::string& line : standIn->records())
      if (line.find(inner) != std::string::npos) return line;
    return "";
  }
  void expectACleanRun() {
    const std::string log = runLog();
    for (const char* unhandled : {"CDlgGuild has no handler yet", "[GameDialogPort] CDlgGuild",
                                  "CDlgGuild not there yet", "bad length", "[CDlgGuild::"})
      EXPECT_EQ(log.find(unhandled), std::string::npos) << unhandled;
    EXPECT_EQ(TimesIn(log, "/gui/guild.xml\"\r\n"), 1u) << "the window made once";
    EXPECT_EQ(HandlerErrors(log), "");
  }
};

TEST_F(GuildRoadOnScreen, TheFoundedGuildShowsItsMembersAndPromotingBirchRenamesBirchsRank) {
  // The window comes with the world and stands over the user's figure.
  ASSERT_NO_FATAL_FAILURE(enterWith(
      {WorldScript::Guild}, [](const PixelAt& pixel, int, int) { return WindowMismatch(pixel); }));
  // The window shows the guild's name and its two online members; the
  // user's rank in the chairman's colour, Ash's in the vice chairman's.
  ASSERT_EQ(awaitPicture("guild_road_founded", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           const std::string wrong = WindowMismatch(pixel);
                           if (!wrong.empty()) return wrong;
                           return GuildNameMismatch(pixel) +
                                  RowMismatch(pixel, {kAshRow, "Ash", kOnline, kViceOnline}) +
                                  RowMismatch(pixel,
                                              {kSampleRow, "Sample", kOnline, kChairmanOnline}) +
                                  NoRowMismatch(pixel, kBirchRow);
                         }),
            "");
  EXPECT_EQ(awaitLogLines("guild_road_joined",
                          {"/gui/guild.xml\"", "[sample] guild data 31: joined true"}),
            "");

  ASSERT_TRUE(click(kOfflineBoxX, kOfflineBoxY));
  int rankSpan = 0;
  ASSERT_EQ(awaitPicture("guild_road_offline_shown", kScreenWithinMs,
                         [&rankSpan](const PixelAt& pixel, int, int) {
                           rankSpan =
                               RowInk(pixel, kRankLeft, kRankRight, kBirchRow, kOffline).span();
                           return RowMismatch(pixel, {kBirchRow, "Birch", kOffline, kOffline});
                         }),
            "");
  ASSERT_TRUE(click((kNameLeft + kNameRight) / 2, kListTop + kBirchRow * kRowHeight + 8));
  ASSERT_EQ(awaitPicture(
                "guild_road_birch_chosen", kScreenWithinMs,
                [](const PixelAt& pixel, int, int) {
                  return RowMismatch(pixel, {kBirchRow, "Birch", kOfflineChosen, kOfflineChosen});
                }),
            "");
  ASSERT_TRUE(click(kPromoteX, kPromoteY));
  if (!standIn->awaitCount(cvgame::msg::kGuildRankRequest, 1, kScreenWithinMs))
    keep("guild_road_not_promoted");
  ASSERT_EQ(standIn->countOf(cvgame::msg::kGuildRankRequest), 1u);
  EXPECT_NE(recordOf(cvgame::msg::kGuildRankRequest).find(",\"fields\":{\"member\":52,\"rank\":2}"),
            std::string::npos)
      << recordOf(cvgame::msg::kGuildRankRequest);
  // "Senior member" gives way to the shorter "Officer".
  EXPECT_EQ(
      awaitPicture("guild_road_promoted", kScreenWithinMs,
                   [rankSpan](const PixelAt& pixel, int, int) {
                     const int span =
                         RowInk(pixel, kRankLeft, kRankRight, kBirchRow, kOfflineChosen).span();
                     if (span > 0 && span * 4 < rankSpan * 3) return std::string();
                     return "Birch's rank spans " + std::to_string(span) + " columns, " +
                            std::to_string(rankSpan) + " before\n";
                   }),
      "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  expectACleanRun();
  if (HasFailure()) keep("guild_road_end");
}

}  // namespace
}  // namespace guild_road
}  // namespace world_scripts_screen
