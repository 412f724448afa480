// The wedding time table through the real cv_clients on the sample world,
// with the stand-in's guild and wedding scripts both run at the world's
// entry. The guild's founding (434) shows the guild window; the wedding
// board that follows it (516: the user's and Ash's wedding in slot 0,
// another couple's in slot 3) shows the time table over it: its twelve
// rows with the booked slots in magenta and the free ones in grey, the
// first row chosen in green. Choosing slot 1 leaves slot 0 in the booked
// magenta.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/sample_main_screen.h"
#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
// (Its own namespace: the directory builds its files as one.)
namespace wedding_road {
namespace {

// The sample's time table (gui/weddingTimeTable.xml) at 60, 80, 460 x
// 400: it fits the test's 640 x 480 window as it stands.
constexpr int kTableX = 60, kTableY = 80;
// Its time column (12, 26 in it, 156 wide, inside its list's border of 3)
// and its rows of 25 from the list's top, a pixel apart.
constexpr int kTimeLeft = kTableX + 12 + 3, kTimeRight = kTableX + 12 + 156 - 3;
constexpr int kListTop = kTableY + 26, kRowHeight = 25, kRowPitch = 26, kSlots = 12;
// A point of the table's body below its buttons.
constexpr int kBodyX = kTableX + 230, kBodyY = kTableY + 380;

// The table's row colours.
constexpr uint32_t kBooked = 0xFF00FF, kFree = 0x808080, kChosen = 0x00FF00;
constexpr int kBookedSlots[] = {0, 3};

// The colours the row's time text is written in: the ones of kBooked,
// kFree and kChosen that its pixels hold.
std::vector<uint32_t> RowColours(const PixelAt& pixel, int row) {
  std::vector<uint32_t> found;
  const int top = kListTop + row * kRowPitch;
  for (const uint32_t colour : {kBooked, kFree, kChosen}) {
    bool holds = false;
    for (int x = kTimeLeft; x < kTimeRight && !holds; ++x)
      for (int y = top; y < top + kRowHeight && !holds; ++y)
        holds = NearColour(pixel(x, y), colour, 24);
    if (holds) found.push_back(colour);
  }
  return found;
}

// What differs from the table with the row chosen and the booked slots
// in magenta.
std::string TableMismatch(const PixelAt& pixel, int chosen) {
  const uint32_t body = pixel(kBodyX, kBodyY);
  if (!NearColour(body, orvix::test::kSampleWindowBody))
    return orvix::test::ColourAt("no time table", kBodyX, kBodyY, body);
  std::ostringstream wrong;
  for (int row = 0; row < kSlots; ++row) {
    bool booked = false;
    for (const int slot : kBookedSlots) booked = booked || slot == row;
    const uint32_t want = row == chosen ? kChosen : booked ? kBooked : kFree;
    const std::vector<uint32_t> shown = RowColours(pixel, row);
    if (shown != std::vector<uint32_t>{want}) {
      wrong << "row " << row << " is not in " << std::hex << want << " alone:";
      for (const uint32_t colour : shown) wrong << " " << colour;
      wrong << std::dec << "\n";
    }
  }
  return wrong.str();
}

class WeddingRoadOnScreen : public WorldScriptsOnScreen {
 protected:
  void expectACleanRun() {
    const std::string log = runLog();
    for (const char* unhandled :
         {"CDlgWeddingTimeTable has no handler yet", "CDlgGuild has no handler yet",
          "[GameDialogPort] CDlgWedding", "bad length", "[CDlgWeddingTimeTable::"})
      EXPECT_EQ(log.find(unhandled), std::string::npos) << unhandled;
    EXPECT_EQ(TimesIn(log, "/gui/weddingTimeTable.xml\"\r\n"), 1u) << "the table made once";
    EXPECT_EQ(HandlerErrors(log), "");
  }
};

TEST_F(WeddingRoadOnScreen, TheBoardAtEntryShowsTheBookedSlotsOverTheGuildWindow) {
  // The table comes with the world and stands over the user's figure.
  ASSERT_NO_FATAL_FAILURE(
      enterWith({WorldScript::Guild, WorldScript::Wedding}, [](const PixelAt& pixel, int, int) {
        const uint32_t body = pixel(kBodyX, kBodyY);
        return NearColour(body, orvix::test::kSampleWindowBody) ? std::string()
                                                                : std::string("no time table\n");
      }));
  EXPECT_EQ(awaitPicture("wedding_road_board", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) { return TableMismatch(pixel, 0); }),
            "");
  // Both came: the guild's window was made before the table.
  EXPECT_EQ(awaitLogLines("wedding_road_guild_first",
                          {"/gui/guild.xml\"", "/gui/weddingTimeTable.xml\""}),
            "");
  EXPECT_EQ(awaitLogLines("wedding_road_joined", {"[sample] guild data 31: joined true"}), "");
  constexpr int kSlotOne = 1;
  ASSERT_TRUE(click((kTimeLeft + kTimeRight) / 2, kListTop + kSlotOne * kRowPitch + 12));
  EXPECT_EQ(
      awaitPicture("wedding_road_slot_one", kScreenWithinMs,
                   [](const PixelAt& pixel, int, int) { return TableMismatch(pixel, kSlotOne); }),
      "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  expectACleanRun();
  if (HasFailure()) keep("wedding_road_end");
}

}  // namespace
}  // namespace wedding_road
}  // namespace world_scripts_screen
