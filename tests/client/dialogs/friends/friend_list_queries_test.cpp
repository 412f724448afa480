// The friend list's queries: lookups by id, name and map position, the
// friendship check, the rows the script functions read (a row outside the
// rows is unknown), the selection and the clear.
#include <string>
#include <vector>

#include "friend_list_fixture.h"

namespace client::dialogs::friends_test {
namespace {

TEST_F(FriendListTest, LookupsByIdNameAndPosition) {
  // Given out of id order and with two friends named Ann, so that the lookups below show the
  // list's own order: 2, 5, 7, 9.
  hold({{5, "Ann", false}, {9, "Bo", true}, {2, "Cy", true}, {7, "Ann", true}});
  EXPECT_EQ(int32_t{list.findFriendByDBID(9)->friendCard.nDBID}, 9);
  EXPECT_EQ(list.findFriendByDBID(3), nullptr);
  EXPECT_EQ(int32_t{list.findFriendByName("Ann")->friendCard.nDBID}, 5) << "the first in id order";
  EXPECT_EQ(list.findFriendByName("ann"), nullptr) << "the same bytes only";
  // Positions count in id order whatever the online state: position 0 is id 2 and position 3 is id
  // 9. They are not the display rows, where online friends come first.
  EXPECT_EQ(int32_t{list.friendAtPosition(0)->friendCard.nDBID}, 2);
  EXPECT_EQ(int32_t{list.friendAtPosition(3)->friendCard.nDBID}, 9);
  EXPECT_EQ(list.friendAtPosition(4), nullptr);
  EXPECT_EQ(list.friendAtPosition(-1), nullptr);
  EXPECT_EQ(list.friendCount(), 4);
  std::vector<int32_t> ids;
  for (const zephrin::FriendInfo& info : list.friendsInMapOrder())
    ids.push_back(int32_t{info.friendCard.nDBID});
  EXPECT_EQ(ids, (std::vector<int32_t>{2, 5, 7, 9}));
}

TEST_F(FriendListTest, FriendshipCheck) {
  hold({{5, "Ann", true, 10, 20}, {6, "Max", true, 0xFFFF, 0}});
  // Both friendships must reach the asked values. Asking for -1 passes, so the comparison has to
  // be signed, while Max's 0xFFFF must count as 65535 and not as -1. An unknown friend fails even
  // when 0 is asked.
  const struct {
    int32_t id, toOther, toSelf;
    bool pass;
  } cases[] = {
      {5, 10, 20, true}, {5, 11, 20, false},  {5, 10, 21, false},   {5, -1, -1, true},
      {3, 0, 0, false},  {6, 65535, 0, true}, {6, 65536, 0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(list.checkFriendFavor(c.id, c.toOther, c.toSelf), c.pass)
        << c.id << " " << c.toOther << " " << c.toSelf;
}

TEST_F(FriendListTest, RowsAnswerTheScriptFunctions) {
  FriendValues bo{9, "Bo", true};
  bo.map = 12;
  hold({{5, "Ann", false}, bo, {2, "Cy", true}});
  // A row leads to a position and that to a friend: row 1 holds 2, the third in id order, which is
  // Bo with id 9.
  EXPECT_EQ(list.rows(), (std::vector<int32_t>{0, 2, 1}));
  // A map of 0 is ambiguous, as Cy on row 0 has it and so does an unknown row. Only the missing
  // name and text-message settings tell the two apart.
  const struct {
    int32_t row;
    int32_t dbid;
    const char* name;  // null: unknown
    int32_t map;
  } cases[] = {
      {0, 2, "Cy", 0},     {1, 9, "Bo", 12},   {2, 5, "Ann", 0},
      {-1, 0, nullptr, 0}, {3, 0, nullptr, 0}, {-100, 0, nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(list.rowDBID(c.row), c.dbid);
    EXPECT_EQ(list.rowMapID(c.row), c.map);
    EXPECT_EQ(list.rowName(c.row).has_value(), c.name != nullptr);
    // The optional may be read only when it holds a name, hence the guard.
    if (c.name != nullptr) {
      EXPECT_EQ(*list.rowName(c.row), c.name);
    }
    EXPECT_EQ(list.rowSmsInfo(c.row) != nullptr, c.name != nullptr);
  }
  EXPECT_EQ(list.nameByDBID(5), "Ann");
  EXPECT_FALSE(list.nameByDBID(6).has_value());
  EXPECT_FALSE(list.selectedName().has_value()) << "no row selected";
  list.setSelectIndex(1);
  EXPECT_EQ(list.selectedName(), "Bo");
  // The index is taken without complaint; being out of range shows only when the name is asked
  // for.
  list.setSelectIndex(7);
  EXPECT_FALSE(list.selectedName().has_value()) << "a row past the rows";
  list.resetSelectIndex();
  EXPECT_EQ(list.selectIndex(), FriendList::kNoRow);
}

TEST_F(FriendListTest, ClearEmptiesRecordsAndRows) {
  hold({{5, "Ann", false}, {9, "Bo", true}});
  list.clearFriends();
  EXPECT_TRUE(list.friends().empty());
  EXPECT_TRUE(list.rows().empty());
  // Both records and rows go with a single refresh, after which a row query answers 0 as for any
  // unknown row.
  EXPECT_EQ(port.calls, std::vector<std::string>{"refresh"});
  EXPECT_EQ(list.rowDBID(0), 0);
}

}  // namespace
}  // namespace client::dialogs::friends_test
