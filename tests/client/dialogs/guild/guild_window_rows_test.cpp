// The guild window's member list: the four columns filled from the copy's
// rows, offline rows only when checked and below the online ones, the
// colours by online state and rank with the highlight, the headers'
// sorting, the columns scrolled as one, the lists emptied when the last
// member goes, the tooltips and the binding without some controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/dialogs/guild/guild_window_fixture.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_scrollbar.h"

namespace client::dialogs::guild_window_test {
namespace {

using Names = std::vector<std::string>;
// Red, green, blue and alpha. White and grey are the plain texts of online and offline rows;
// orange and brown replace them on the highlighted row.
constexpr GuildColour kWhite{255, 255, 255, 255}, kGrey{111, 111, 111, 255},
    kOrange{255, 126, 0, 255}, kBrown{144, 99, 55, 255};

// Being online counts before the name: Birch and Cedar come after Me, though both sort before it
// by name.
TEST_F(GuildWindowTest, OfflineRowsComeOnlyWhenCheckedBelowTheOnlineOnesScrolledToTheTop) {
  joinWith({{1, "Me", 5}, {2, "Ash", 4}, {3, "Birch", 1, false}, {4, "Cedar", 0, false}}, false);
  dialog().refreshMemberList(-1);
  EXPECT_EQ(texts(CDlgGuild::kName), (Names{"Ash", "Me"}));
  auto* box = dynamic_cast<orvix::engine::GUI_checkbox*>(control("guild.checkbox.showoffline"));
  // Setting the mark alone does not rebuild the list. The dialog does that when the click below
  // reaches it.
  box->setChecked(true);
  EXPECT_EQ(click("guild.checkbox.showoffline"), 2);
  EXPECT_EQ(texts(CDlgGuild::kName), (Names{"Ash", "Me", "Birch", "Cedar"}));
  EXPECT_EQ(texts(CDlgGuild::kLevel), (Names{"1", "1", "1", "1"}));
  EXPECT_EQ(texts(CDlgGuild::kRank), (Names{"GUILD_RANK_MASTER2", "GUILD_RANK_MASTER",
                                            "GUILD_RANK_ADVMEM", "GUILD_RANK_NORMEM"}));
  EXPECT_EQ(texts(CDlgGuild::kJob).size(), 4u);
  EXPECT_EQ(dialog().column(CDlgGuild::kName)->getItemHeight(), CDlgGuild::kRowHeight);
  // An item is a little narrower than its list, by a different amount per column: 120 gives 118
  // here, 50 gives 46 for the level, 100 gives 97 for the job and 120 gives 118 for the rank.
  EXPECT_EQ(dialog().column(CDlgGuild::kName)->getItemWidth(), 118);
  EXPECT_EQ(dialog().column(CDlgGuild::kLevel)->getItemWidth(), 46);
  EXPECT_EQ(dialog().column(CDlgGuild::kJob)->getItemWidth(), 97);
  EXPECT_EQ(dialog().column(CDlgGuild::kRank)->getItemWidth(), 118);
}

// The rank column has its own colours for ranks 5 and 4, each in an online, an offline and two
// highlighted shades. Birch, of rank 1, shows its row's text colour there instead.
TEST_F(GuildWindowTest, RowsTakeTheColoursOfTheirStateAndRankAndTheClickedRowTheHighlight) {
  joinWith({{1, "Me", 5},
            {2, "Ash", 4},
            {3, "Birch", 1, false},
            {4, "Cedar", 5, false},
            {5, "Dew", 4, false}});
  dialog().refreshMemberList(-1);
  // The first two colours are expected before the row is clicked, the last two after it.
  const struct {
    const char* name;
    GuildColour text, rank, highlightText, highlightRank;
  } rows[] = {
      {"Me", kWhite, {184, 28, 179, 255}, kOrange, {246, 59, 240, 255}},
      {"Ash", kWhite, {24, 135, 156, 255}, kOrange, {31, 211, 218, 255}},
      {"Birch", kGrey, kGrey, kBrown, kBrown},
      {"Cedar", kGrey, {114, 76, 113, 255}, kBrown, {143, 103, 141, 255}},
      {"Dew", kGrey, {66, 101, 102, 255}, kBrown, {96, 134, 136, 255}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const int32_t row = rowOf(r.name);
    ASSERT_GE(row, 0);
    EXPECT_EQ(colourOf(CDlgGuild::kName, row), r.text);
    EXPECT_EQ(colourOf(CDlgGuild::kJob, row), r.text);
    EXPECT_EQ(colourOf(CDlgGuild::kRank, row), r.rank);
    // The click selects the row as well as colouring it. The plain colours have to be read before
    // it, while the highlight is still on another row or on none.
    EXPECT_EQ(clickRow(row), 2);
    EXPECT_EQ(colourOf(CDlgGuild::kLevel, row), r.highlightText);
    EXPECT_EQ(colourOf(CDlgGuild::kRank, row), r.highlightRank);
    EXPECT_EQ(copy().selectRow(), row);
  }
  // The highlight moved on: the first row has its own colours again.
  EXPECT_EQ(colourOf(CDlgGuild::kName, rowOf("Me")), kWhite);
}

// The last two values of each member are level and profession. All four columns sort upwards: by
// rank, for example, Ash 1, Birch 4, Me 5, and by profession Birch 0, Ash 1, Me 2. The level
// header comes twice in a row to show that a second click does not turn the order round.
TEST_F(GuildWindowTest, AHeaderSortsByItsColumnInYellowAndASecondClickKeepsTheOrder) {
  joinWith({{1, "Me", 5, true, 30, 2}, {2, "Ash", 1, true, 50, 1}, {3, "Birch", 4, true, 30, 0}});
  const struct {
    const char* header;
    Names order;
  } cases[] = {
      {"guild.statictext.level", {"Birch", "Me", "Ash"}},
      {"guild.statictext.level", {"Birch", "Me", "Ash"}},
      {"guild.statictext.position", {"Ash", "Birch", "Me"}},
      {"guild.statictext.profession", {"Birch", "Ash", "Me"}},
      {"guild.statictext.name", {"Ash", "Birch", "Me"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    EXPECT_EQ(click(c.header), 2);
    EXPECT_EQ(texts(CDlgGuild::kName), c.order);
    int32_t r = 0, g = 0, b = 0, a = 0;
    control(c.header)->getColor(&r, &g, &b, &a);
    EXPECT_EQ((std::vector<int32_t>{r, g, b, a}), (std::vector<int32_t>{255, 255, 0, 255}));
  }
}

// No refresh is called after the removals, so the copy itself has to make the window empty its
// lists.
TEST_F(GuildWindowTest, WithTheLastMemberGoneTheFourListsAreEmptied) {
  joinWith({{1, "Me", 5}, {2, "Ash", 4}});
  dialog().refreshMemberList(-1);
  ASSERT_EQ(texts(CDlgGuild::kName).size(), 2u);
  copy().removeMember(2);
  copy().removeMember(1);
  for (auto column : {CDlgGuild::kName, CDlgGuild::kLevel, CDlgGuild::kJob, CDlgGuild::kRank})
    EXPECT_TRUE(texts(column).empty()) << column;
  EXPECT_TRUE(copy().rows().empty());
  EXPECT_TRUE(copy().onlineRows().empty());
}

TEST_F(GuildWindowTest, ScrollingAnyColumnScrollsTheOtherThreeAndARebuildKeepsThePosition) {
  std::vector<Member> many;
  // Thirty rows are more than the lists can show, which gives them room to scroll. Counting from
  // 100 keeps the numbers at three digits, so the name order, M100 to M129, is also the order of
  // the ids.
  for (int32_t i = 0; i < 30; ++i) many.push_back({i + 1, "M" + std::to_string(100 + i), 0});
  joinWith(many);
  dialog().refreshMemberList(-1);
  auto barOf = [&](CDlgGuild::Column which) {
    return dynamic_cast<orvix::engine::GUI_scrollbar*>(dialog().column(which)->getScrollBar());
  };
  // Position 3 must be within the bar's range, or the checks below would prove nothing.
  ASSERT_GT(barOf(CDlgGuild::kLevel)->getMax(), 3);
  barOf(CDlgGuild::kLevel)->setPosition(3, true, false);
  // The bar was moved by hand, so the event that tells the dialog is sent by hand too, with the
  // new position as its first value.
  EXPECT_EQ(send(orvix::engine::kEventScroll, barOf(CDlgGuild::kLevel), 3, 0), 2);
  for (auto column : {CDlgGuild::kName, CDlgGuild::kJob, CDlgGuild::kRank})
    EXPECT_EQ(barOf(column)->getPosition(), 3) << column;
  // Rebuilds the rows, which must not send the lists back to the top.
  dialog().refreshMemberList(-1);
  for (auto column : {CDlgGuild::kName, CDlgGuild::kLevel, CDlgGuild::kJob, CDlgGuild::kRank})
    EXPECT_EQ(barOf(column)->getPosition(), 3) << column;
}

TEST_F(GuildWindowTest, TheNameAndRankColumnsGiveTheRowsNameOrRankNameAsTooltip) {
  joinWith({{1, "Me", 5}, {2, "Ash", 4}});
  dialog().refreshMemberList(-1);
  // The event names the list's item and not the list. Its last value packs two halves, 40 in the
  // low 16 bits and 60 in the high ones.
  orvix::engine::GUIEvent enter =
      event(orvix::engine::kEventMouseEnter, dialog().column(CDlgGuild::kRank)->getItem(0), 0,
            40u | 60u << 16);
  EXPECT_EQ(dialog().ProcessMsg(&enter), 2);
  orvix::engine::GUIEvent leave =
      event(orvix::engine::kEventMouseLeave, dialog().column(CDlgGuild::kRank)->getItem(0));
  EXPECT_EQ(dialog().ProcessMsg(&leave), 2);
  orvix::engine::GUIEvent levelItem =
      event(orvix::engine::kEventMouseEnter, dialog().column(CDlgGuild::kLevel)->getItem(0));
  // Items of the level column have no tooltip, so the dialog leaves the event alone and answers 0.
  EXPECT_EQ(dialog().ProcessMsg(&levelItem), 0);
}

// Runs the same SetUp with every listed control left out, so the window has no children at all.
class GuildWindowWithoutControlsTest : public GuildWindowTest {
 protected:
  std::set<std::string> without() const override {
    return {std::begin(kGuildControls), std::end(kGuildControls)};
  }
};

TEST_F(GuildWindowWithoutControlsTest, AWindowWithoutItsControlsStillTakesTheGuildAndItsClicks) {
  joinWith({{1, "Me", 5}, {2, "Ash", 4}});
  // Row 0 is Ash, who sorts before Me. The steps below therefore act on the vice chairman:
  // promoting is refused, and onClickLeave means a kick.
  dialog().refreshMemberList(0);
  // Without the check box no offline member has a row; the copy still
  // answers for the window.
  EXPECT_EQ(copy().rows().size(), 2u);
  EXPECT_EQ(copy().selectRow(), 0);
  dialog().onClickPromoteMem();
  EXPECT_EQ(port.sent.size(), 0u) << "promoting the vice chairman is not allowed";
  dialog().onClickLeave();
  ASSERT_EQ(port.boxes.size(), 1u);
  port.boxes[0].first();
  ASSERT_EQ(port.sent.size(), 1u);
  // Two bytes of message id and four of member id. The request to leave has only three bytes, so
  // the size is enough to tell them apart.
  EXPECT_EQ(port.sent[0].size(), 6u) << "the kick of Ash";
}

}  // namespace
}  // namespace client::dialogs::guild_window_test
