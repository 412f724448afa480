// The guild copy: the member order by column, the rights words, the rows
// with and without offline members, the highlight and its colours, the
// buttons by own rank and selected member, the lookups and the reset.
#include "client/dialogs/social/guild_copy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "guild_copy_fixture.h"
#include "support/capture_appender.h"

namespace client::dialogs::guild_test {
namespace {

using GuildCopyTest = GuildCopyFixture;

TEST_F(GuildCopyTest, MembersSortByTheColumnThenByName) {
  // The values are id, name, rank, online, level, job and map. Rank, level, job and map each hold
  // at least one tie, such as level 30 for bob and Al, so the name has to settle it.
  const std::vector<MemberValues> members = {
      {1, "bob", 2, true, 30, 4, 7},
      {2, "Al", 5, true, 30, 1, 7},
      {3, "\xC3\xA9ve", 0, true, 10, 4, 2},
      {4, "abe", 2, true, 50, 1, 9},
  };
  // By job the two 1s give Al and abe, then the two 4s give bob and the accented name. Al stands
  // before abe because the compare is by byte: 'A' is 0x41 and 'a' is 0x61. The accented name
  // starts with 0xC3 and so comes last by name.
  const struct {
    int32_t column;
    std::vector<std::string> order;
  } cases[] = {
      {GuildCopy::kByName, {"Al", "abe", "bob", "\xC3\xA9ve"}},
      {GuildCopy::kByLevel, {"\xC3\xA9ve", "Al", "bob", "abe"}},
      {GuildCopy::kByRank, {"\xC3\xA9ve", "abe", "bob", "Al"}},
      {GuildCopy::kByJob, {"Al", "abe", "bob", "\xC3\xA9ve"}},
      {GuildCopy::kByMap, {"\xC3\xA9ve", "Al", "bob", "abe"}},
  };
  joinWith(members);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    GuildCopy::sortType = c.column;
    copy.refreshMemberList(GuildCopy::kNone);
    EXPECT_EQ(rowNames(), c.order);
    copy.refreshMemberList(GuildCopy::kNone);
    EXPECT_EQ(rowNames(), c.order) << "a second rebuild keeps the ascending order";
  }
}

// Names compare within their 31-byte field: bytes behind a full field's
// end do not count, and high bytes sort after ASCII.
TEST_F(GuildCopyTest, NamesCompareAsUnsignedBytesWithinTheirField) {
  // The two names are equal while the ids differ, and both calls must give false: a sort needs a
  // strict order, in which neither of two equal elements comes before the other.
  zephrin::GuildMemberData a = guildMember({1, std::string(31, 'x')});
  zephrin::GuildMemberData b = guildMember({2, std::string(31, 'x')});
  a.nContribute = 1;  // the field after the name differs
  EXPECT_FALSE(GuildCopy::compareMembers(a, b));
  EXPECT_FALSE(GuildCopy::compareMembers(b, a));
  // As a signed char 0x80 is negative and would sort before z, which is 0x7A; the unsigned compare
  // puts it after.
  EXPECT_TRUE(GuildCopy::compareMembers(guildMember({1, "z"}), guildMember({2, "\x80"})));
  EXPECT_TRUE(GuildCopy::compareMembers(guildMember({1, "ab"}), guildMember({2, "abc"})));
}

TEST_F(GuildCopyTest, RightsWordsByRank) {
  // Ranks 3 to 5 hold 2, 11 and 31, in bits 00010, 01011 and 11111, so each of them keeps the
  // rights of the one below and adds more. The ranks around them hold none.
  const uint32_t words[] = {0, 0, 0, 2, 11, 31, 0, 0};
  for (uint8_t rank = 0; rank < 8; ++rank) EXPECT_EQ(GuildCopy::rightsOf(rank), words[rank]);
  // selfRank gives 255 while the own player is not among the members, so this value must yield no
  // rights at all.
  EXPECT_EQ(GuildCopy::rightsOf(255), 0u);
}

// Offline members get rows only when the box is checked, below the online
// ones; the rows are the online members plus the shown offline ones.
TEST_F(GuildCopyTest, OfflineRowsOnlyWhenShownBelowTheOnlineOnes) {
  // Abe sorts before Ann by name but is offline, so a plain name sort of all four would put Abe
  // first; the expected rows keep the two groups apart and sort each by name.
  const std::vector<MemberValues> members = {
      {1, "Ann", 5, true}, {2, "Bea", 1, false}, {3, "Cid", 4, true}, {4, "Abe", 0, false}};
  for (const bool shown : {false, true}) {
    SCOPED_TRACE(shown);
    joinWith(members, shown);
    copy.refreshMemberList(GuildCopy::kNone);
    const std::vector<std::string> expected =
        shown ? std::vector<std::string>{"Ann", "Cid", "Abe", "Bea"}
              : std::vector<std::string>{"Ann", "Cid"};
    EXPECT_EQ(rowNames(), expected);
    EXPECT_EQ(copy.onlineRows().size(), 2u);
    EXPECT_EQ(copy.offlineRows().size(), 2u);
    ASSERT_FALSE(port.calls.empty());
    EXPECT_EQ(port.calls.front(), "rebuilt");
    copy.resetGuild();
  }
}

// The last member gone empties the rows and the lists, instead of
// leaving the stale row on them.
TEST_F(GuildCopyTest, TheLastMemberGoneEmptiesTheList) {
  joinWith({{7, "Ash", 1, true}});
  ASSERT_EQ(copy.rows().size(), 1u);
  copy.removeMember(7);
  EXPECT_TRUE(copy.members().empty());
  EXPECT_TRUE(copy.rows().empty());
  EXPECT_TRUE(copy.onlineRows().empty());
  EXPECT_EQ(port.calls, std::vector<std::string>{"rebuilt"});
  EXPECT_EQ(copy.checkIndex(), GuildCopy::kNone);
  EXPECT_EQ(copy.rowMember(0), nullptr);
}

TEST_F(GuildCopyTest, RemovingAnUnknownMemberHintsAndKeepsTheList) {
  joinWith({{7, "Ash", 1, true}, {8, "Bo", 1, true}});
  copy.refreshMemberList(1);
  clear();
  copy.removeMember(9);
  // The hint is the only call, so an unknown id does not even rebuild the list.
  EXPECT_EQ(port.calls, std::vector<std::string>{"hint GUILD_ERROR_MEMBERNOTEXIST"});
  EXPECT_EQ(copy.members().size(), 2u);
  EXPECT_EQ(copy.selectRow(), 1);
}

// The highlight moves from the row lit last to the new one, in the rank's
// colours; a row past the rows keeps it, -1 takes it away.
TEST_F(GuildCopyTest, TheHighlightMovesWithTheRankColours) {
  joinWith({{1, "Ann", 5, true}, {2, "Bea", 4, true}, {3, "Cid", 0, false}});
  // The first colour of a row depends on online and highlight alone: white and orange online, grey
  // and brown offline. The second has its own shades for ranks 5 and 4 and repeats the first for
  // rank 0.
  const GuildColour white{255, 255, 255}, grey{111, 111, 111}, orange{255, 126, 0},
      brown{144, 99, 55};
  EXPECT_EQ(GuildCopy::rowColours(copy.members()[0], false),
            (GuildRowColours{white, {184, 28, 179}}));
  EXPECT_EQ(GuildCopy::rowColours(copy.members()[0], true),
            (GuildRowColours{orange, {246, 59, 240}}));
  zephrin::GuildMemberData offlineChairman = copy.members()[0];
  offlineChairman.cOnline = 0;
  EXPECT_EQ(GuildCopy::rowColours(offlineChairman, false), (GuildRowColours{grey, {114, 76, 113}}));
  EXPECT_EQ(GuildCopy::rowColours(offlineChairman, true),
            (GuildRowColours{brown, {143, 103, 141}}));
  EXPECT_EQ(GuildCopy::rowColours(copy.members()[1], false),
            (GuildRowColours{white, {24, 135, 156}}));
  EXPECT_EQ(GuildCopy::rowColours(copy.members()[1], true),
            (GuildRowColours{orange, {31, 211, 218}}));
  EXPECT_EQ(GuildCopy::rowColours(copy.members()[2], false), (GuildRowColours{grey, grey}));
  EXPECT_EQ(GuildCopy::rowColours(copy.members()[2], true), (GuildRowColours{brown, brown}));

  // The steps run in a row on one copy, each starting from the highlight the one before left. Row
  // 5 lies past the three rows: the highlight stays on 2 while checkIndex becomes none. In the
  // last step nothing is lit, and the plain colours go to row 0 first; were the order turned
  // round, the newly chosen row 0 would end up plain.
  const struct {
    int32_t row;
    int32_t selectRow;
    int32_t checkIndex;
    std::vector<std::pair<int32_t, bool>> coloured;  // row, highlighted
  } steps[] = {
      {1, 1, 1, {{0, false}, {1, true}}},
      {2, 2, 2, {{1, false}, {2, true}}},
      {5, 2, GuildCopy::kNone, {}},
      {GuildCopy::kNone, GuildCopy::kNone, GuildCopy::kNone, {{2, false}}},
      {0, 0, 0, {{0, false}, {0, true}}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.row);
    port.colours_.clear();
    copy.onSelectMember(step.row);
    EXPECT_EQ(copy.selectRow(), step.selectRow);
    EXPECT_EQ(copy.checkIndex(), step.checkIndex);
    std::vector<std::pair<int32_t, bool>> coloured;
    // A row counts as highlighted when its colours equal the highlighted ones of its own member;
    // the checks above show that the two sets differ for all three members.
    for (const auto& [row, colours] : port.colours_)
      coloured.push_back({row, colours == GuildCopy::rowColours(*copy.rowMember(row), true)});
    EXPECT_EQ(coloured, step.coloured);
  }
}

// (own rank, member rank, own row) -> buttons.
TEST_F(GuildCopyTest, ButtonsFollowTheRights) {
  // Against another member with own rank 4 or 5, the fifth flag is true when the member's rank
  // plus one is below the own rank: for 4 against 2, 3 is below 4, but against 3 it is not. The
  // sixth needs a member rank above 0 and below the own one. Own rank 3 gets neither.
  const struct {
    uint8_t own;
    uint8_t member;
    bool ownRow;
    GuildButtons buttons;
  } cases[] = {
      {5, 4, false, {true, true, true, true, false, true}},
      {5, 3, false, {true, true, true, true, true, true}},
      {5, 0, false, {true, true, true, true, true, false}},
      {4, 2, false, {false, true, false, true, true, true}},
      {4, 3, false, {false, true, false, true, false, true}},
      {4, 4, false, {false, true, false, true, false, false}},
      {3, 1, false, {false, true, false, true, false, false}},
      {0, 0, false, {false, false, false, true, false, false}},
      {5, 5, true, {true, true, true, false, false, false}},
      {2, 2, true, {false, false, true, false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.own} << " " << int{c.member} << " " << c.ownRow);
    port.ownId = 1;
    std::vector<MemberValues> members = {{1, "Own", c.own, true}};
    if (!c.ownRow) members.push_back({2, "Zed", c.member, true});
    joinWith(members);
    ASSERT_EQ(copy.selfRank(), c.own);
    copy.onSelectMember(c.ownRow ? 0 : 1);
    EXPECT_EQ(port.buttons, c.buttons);
    copy.resetGuild();
  }
  copy.onSelectMember(GuildCopy::kNone);
  EXPECT_EQ(port.buttons, (GuildButtons{false, false, true, false, false, false}))
      << "nothing selected outside a guild: leave";
}

TEST_F(GuildCopyTest, LookupsAndReset) {
  EXPECT_FALSE(copy.joined());
  EXPECT_EQ(copy.guildName(), "");
  EXPECT_TRUE(copy.isChairman(0)) << "both ids are 0 outside a guild";
  EXPECT_EQ(copy.selfRank(), GuildCopy::kRankUnknown);
  joinWith({{3, "Twin", 1, true, 5}, {4, "Twin", 2, true, 1}, {5, "twin", 3, true, 1}});
  EXPECT_TRUE(copy.joined());
  EXPECT_EQ(copy.guildName(), "Oak");
  ASSERT_NE(copy.memberByName("Twin"), nullptr);
  // By name the two Twins tie, so the test looks up which one stands first instead of counting on
  // an id.
  const auto firstTwin = std::find_if(copy.members().begin(), copy.members().end(),
                                      [](const auto& m) { return GuildCopy::nameOf(m) == "Twin"; });
  EXPECT_EQ(copy.memberByName("Twin"), &*firstTwin);
  // By level the order is 1, 1, 5, which puts id 4 before id 3, and the name lookup follows it.
  GuildCopy::sortType = GuildCopy::kByLevel;
  copy.refreshMemberList(GuildCopy::kNone);
  EXPECT_EQ(int32_t{copy.memberByName("Twin")->nDBID}, 4) << "the first in the current order";
  EXPECT_EQ(int32_t{copy.memberByName("twin")->nDBID}, 5);
  EXPECT_EQ(copy.memberByName("TWIN"), nullptr);
  EXPECT_EQ(copy.memberByDBID(5)->cRank, 3);
  EXPECT_EQ(copy.memberByDBID(6), nullptr);
  EXPECT_EQ(copy.rankName(8), "");
  copy.guildData().setDismissState(2);
  EXPECT_TRUE(copy.isDismissPending());
  copy.onSelectMember(1);
  clear();

  copy.resetGuild();
  EXPECT_FALSE(copy.joined());
  EXPECT_FALSE(copy.isDismissPending());
  EXPECT_TRUE(copy.members().empty());
  EXPECT_TRUE(copy.rows().empty());
  EXPECT_EQ(copy.checkIndex(), GuildCopy::kNone);
  EXPECT_EQ(copy.selectRow(), GuildCopy::kNone);
  EXPECT_EQ(copy.selfRank(), GuildCopy::kRankUnknown);
  // The reset also restores the static sort column, which the by-level step above had changed.
  EXPECT_EQ(GuildCopy::sortType, GuildCopy::kByName);
  EXPECT_EQ(port.buttons, GuildButtons{});
  EXPECT_EQ(port.calls, (std::vector<std::string>{"rebuilt", "announce ", "toolbar"}));
}

}  // namespace
}  // namespace client::dialogs::guild_test
