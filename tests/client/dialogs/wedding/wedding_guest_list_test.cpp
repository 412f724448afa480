// The wedding guest list: batches within the guest limit (held at 2,000),
// the name and gift orders with their rows and colours, the gifts, the
// invitations by name, id, friends and guild with their refusals, and the
// 15-second waits of the renew and invite buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "client/dialogs/wedding/wedding_fixture.h"

namespace client::dialogs::test {
namespace {

using Guests = CDlgWeddingGuest;
using WeddingGuestListTest = WeddingTest;

std::vector<wmsg::WeddingGuest> numbered(uint32_t from, uint16_t count) {
  std::vector<wmsg::WeddingGuest> guests;
  for (uint16_t i = 0; i < count; ++i)
    guests.push_back(Guest(from + i, ("g" + std::to_string(from + i)).c_str()));
  return guests;
}

std::string countLine(int count, int most, int added) {
  return "[CDlgWeddingGuest::addGuest]: add guest's num error! now count: " +
         std::to_string(count) + ", Max: " + std::to_string(most) +
         ", add num: " + std::to_string(added);
}

// (guest limit, batches) -> the count and the refusal lines.
TEST_F(WeddingGuestListTest, BatchesStayWithinTheGuestLimit) {
  struct Case {
    const char* what;
    uint16_t limit;
    std::vector<uint16_t> batches;
    uint16_t count;
    uint16_t most;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"two batches up to the limit", 100, {60, 40}, 100, 100, {}},
      {"one too many refuses the batch whole", 100, {60, 41}, 60, 100, {countLine(60, 100, 41)}},
      {"an empty batch", 100, {0}, 0, 100, {countLine(0, 100, 0)}},
      {"a limit above 2,000 is held there",
       2001,
       {400, 400, 400, 400, 400, 1},
       2000,
       2000,
       {countLine(2000, 2000, 1)}},
  };
  for (const Case& sample : cases) {
    SCOPED_TRACE(sample.what);
    CDlgWeddingGuest::destroy();
    openGuests(sample.limit);
    log_.clear();
    uint32_t next = 1;
    for (uint16_t size : sample.batches) {
      EXPECT_EQ(batch(numbered(next, size), 0), 0);
      next += size;
    }
    EXPECT_EQ(guestList().guestCount(), sample.count);
    EXPECT_EQ(guestList().maxGuests(), sample.most);
    std::vector<std::string> seen;
    for (const std::string& line : log_.errorMessages())
      seen.push_back(line.substr(0, line.size() - 2));
    EXPECT_EQ(seen, sample.lines);
  }
}

// A smaller limit later keeps the guests held: the limit stays at their
// count.
TEST_F(WeddingGuestListTest, ASmallerLimitKeepsTheGuestsHeld) {
  openGuests(200);
  ASSERT_EQ(batch(numbered(1, 150)), 0);
  guestList().open(120);
  EXPECT_EQ(guestList().maxGuests(), 150);
  EXPECT_EQ(guestList().guestCount(), 150);
  guestList().open(180);
  EXPECT_EQ(guestList().maxGuests(), 180);
}

// A batch shorter than its guests is refused with its line.
TEST_F(WeddingGuestListTest, ShortBatchChangesNothing) {
  openGuests(100);
  wmsg::Bytes bytes = Encoded(wmsg::WeddingGuests{1, numbered(1, 2)});
  bytes.pop_back();
  EXPECT_EQ(toGuests(bytes), -1);
  EXPECT_EQ(logLines("[GMA2C_WEDDING_ADD_GUEST] bad length 76"), 1);
  EXPECT_EQ(guestList().guestCount(), 0);
}

// Name sorting goes up, then down; gift sorting starts up, names ordering
// each kind; equal names keep their arrival order.
TEST_F(WeddingGuestListTest, SortingByNameTwiceReversesAndGiftsStartAscending) {
  openGuests(100);
  ASSERT_EQ(batch({Guest(1, "Cole", 2), Guest(2, "Ash", 0), Guest(3, "Birch", 2),
                   Guest(4, "Ash", 1), Guest(5, "\xC3\x85se", 0)}),
            0);
  auto shownNames = [this] { return lines(guestList().nameList()); };
  EXPECT_EQ(shownNames(), (std::vector<std::string>{"Cole", "Ash", "Birch", "Ash", "\xC3\x85se"}));
  struct Step {
    Guests::Button button;
    uint32_t mode;
    std::vector<uint16_t> records;
  };
  const std::vector<Step> steps = {
      {Guests::kByName, Guests::kNameUp, {1, 3, 2, 0, 4}},
      {Guests::kByName, Guests::kNameDown, {4, 0, 2, 3, 1}},
      {Guests::kByGift, Guests::kGiftUp, {1, 4, 3, 2, 0}},
      {Guests::kByGift, Guests::kGiftDown, {0, 2, 3, 4, 1}},
      {Guests::kByName, Guests::kNameUp, {1, 3, 2, 0, 4}},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(click(guestList(), guestList().button(step.button)), 2);
    EXPECT_EQ(guestList().sortMode(), step.mode);
    std::vector<uint16_t> records;
    for (uint16_t row = 0; row < guestList().guestCount(); ++row)
      records.push_back(guestList().recordOfRow(row));
    EXPECT_EQ(records, step.records) << step.mode;
    std::vector<std::string> names;
    for (uint16_t record : step.records)
      names.push_back(wmsg::fieldText(guestList().guests()[record].name, 31));
    EXPECT_EQ(shownNames(), names);
  }
}

// Each row's gift text and colour by its kind; a kind above 3 becomes 0.
TEST_F(WeddingGuestListTest, RowsShowTheGiftsInTheirColours) {
  openGuests(100);
  ASSERT_EQ(batch({Guest(1, "A", 0), Guest(2, "B", 1), Guest(3, "C", 2), Guest(4, "D", 3),
                   Guest(5, "E", 9)}),
            0);
  EXPECT_EQ(
      lines(guestList().giftList()),
      (std::vector<std::string>{"WEDDING_GIFT_NULL", "WEDDING_GIFT_SMALL", "WEDDING_GIFT_MIDDLING",
                                "WEDDING_GIFT_BIG", "WEDDING_GIFT_NULL"}));
  const std::array<uint8_t, 5> kinds = {0, 1, 2, 3, 0};
  for (int32_t row = 0; row < 5; ++row)
    for (const orvix::engine::GUI_listbox* list : {guestList().nameList(), guestList().giftList()})
      EXPECT_EQ(colourOf(list, row), Guests::kGiftColours[kinds[static_cast<size_t>(row)]]) << row;
  EXPECT_EQ(guestList().guests()[4].gift, 0);
}

// A gift reaches the first guest of the name only; an unknown name
// changes nothing.
TEST_F(WeddingGuestListTest, AGiftUpdatesTheFirstSameNamedGuest) {
  openGuests(100);
  ASSERT_EQ(batch({Guest(1, "Ash"), Guest(2, "Birch"), Guest(3, "Ash")}), 0);
  guestList().setGuestGift("Ash", 2);
  guestList().setGuestGift("Nobody", 3);
  EXPECT_EQ(guestList().guests()[0].gift, 2);
  EXPECT_EQ(guestList().guests()[1].gift, 0);
  EXPECT_EQ(guestList().guests()[2].gift, 0);
  EXPECT_EQ(lines(guestList().giftList())[0], "WEDDING_GIFT_MIDDLING");
}

// (typed name) -> request 523 form 1 or the box.
TEST_F(WeddingGuestListTest, InvitingByNameRefusesTheOwnNames) {
  openGuests(100);
  const std::string thirty(30, 'n');
  std::vector<uint8_t> thirtyBytes = {0x0B, 0x02, 1, 1, 0};
  thirtyBytes.insert(thirtyBytes.end(), thirty.begin(), thirty.end());
  struct Case {
    std::string typed;
    std::vector<std::vector<uint8_t>> requests;
    std::vector<std::string> boxes;
  };
  const std::vector<Case> cases = {
      {"Groom", {}, {"WEDDING_GUEST_NONESELF"}},
      {"Partner", {}, {"WEDDING_GUEST_NONESELF"}},
      {"", {}, {}},
      {std::string(31, 'n'), {}, {}},
      {"Ash", {{0x0B, 0x02, 1, 1, 0, 'A', 's', 'h'}}, {}},
      {thirty, {thirtyBytes}, {}},
  };
  for (const Case& sample : cases) {
    SCOPED_TRACE(sample.typed);
    connection_.requests.clear();
    guestList().inviteByName(sample.typed);
    EXPECT_EQ(requests(), sample.requests);
    EXPECT_EQ(openBoxes(), sample.boxes);
    while (!orvix::engine::CMsgBox::openBoxes().empty())
      orvix::engine::CMsgBox::openBoxes().front()->onOk();
  }
  ASSERT_EQ(thirtyBytes.size(), 35u);
}

// (typed id) -> request 523 form 2 or the box.
TEST_F(WeddingGuestListTest, InvitingByIdTakesPositiveIdsNotTheOwn) {
  openGuests(100);
  struct Case {
    const char* typed;
    std::vector<std::vector<uint8_t>> requests;
    std::vector<std::string> boxes;
  };
  const std::vector<Case> cases = {
      {"0", {}, {"WEDDING_GUEST_DBID"}},
      {"abc", {}, {"WEDDING_GUEST_DBID"}},
      {"-4", {}, {"WEDDING_GUEST_DBID"}},
      {"601", {}, {"WEDDING_GUEST_NONESELF"}},
      {"501", {}, {"WEDDING_GUEST_NONESELF"}},
      {"45", {{0x0B, 0x02, 2, 1, 0, 45, 0, 0, 0}}, {}},
      {"70000", {{0x0B, 0x02, 2, 1, 0, 0x70, 0x11, 0x01, 0}}, {}},
  };
  for (const Case& sample : cases) {
    SCOPED_TRACE(sample.typed);
    connection_.requests.clear();
    guestList().inviteById(sample.typed);
    EXPECT_EQ(requests(), sample.requests);
    EXPECT_EQ(openBoxes(), sample.boxes);
    while (!orvix::engine::CMsgBox::openBoxes().empty())
      orvix::engine::CMsgBox::openBoxes().front()->onOk();
  }
}

// The box's id button reaches inviteById with any number, above the
// box's limit of 30 too; its name button sends the name.
TEST_F(WeddingGuestListTest, TheBoxsIdButtonTakesAnyNumber) {
  openGuests(100);
  struct Case {
    const char* typed;
    bool byId;
    std::vector<std::vector<uint8_t>> requests;
  };
  const std::vector<Case> cases = {
      {"45", true, {{0x0B, 0x02, 2, 1, 0, 45, 0, 0, 0}}},
      {"12", true, {{0x0B, 0x02, 2, 1, 0, 12, 0, 0, 0}}},
      {"Ash", false, {{0x0B, 0x02, 1, 1, 0, 'A', 's', 'h'}}},
  };
  for (const Case& sample : cases) {
    SCOPED_TRACE(sample.typed);
    connection_.requests.clear();
    EXPECT_EQ(click(guestList(), guestList().button(Guests::kApply)), 2);
    hud::CInputBox* box = hud::CInputBox::existing();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isShow());
    EXPECT_EQ(box->limit(), 30);
    auto* field = dynamic_cast<orvix::engine::GUI_edit*>(box->findCtrl("inputbox.edit.input"));
    ASSERT_NE(field, nullptr);
    field->setCaption(sample.typed);
    if (sample.byId)
      box->pressCancel();
    else
      box->pressOk();
    EXPECT_EQ(requests(), sample.requests);
    EXPECT_FALSE(box->isShow());
  }
}

// The friends button invites the online friends not yet guests and not the
// player, then waits; more than the limit shows "ADD_GUEST_FULL" and sends
// nothing; the guild button does the same over the members.
TEST_F(WeddingGuestListTest, InvitingFriendsAndGuildSendsTheOnlineNewOnes) {
  openGuests(4);
  ASSERT_EQ(batch({Guest(7, "Ash")}), 0);
  friends = {{5, true}, {7, true}, {8, false}, {kRoleId, true}, {9, true}};
  EXPECT_EQ(click(guestList(), guestList().button(Guests::kAddFriends)), 2);
  EXPECT_EQ(requests(),
            (std::vector<std::vector<uint8_t>>{{0x0B, 0x02, 3, 2, 0, 5, 0, 0, 0, 9, 0, 0, 0}}));
  EXPECT_FALSE(guestList().button(Guests::kAddFriends)->isEnabled());
  EXPECT_FALSE(guestList().button(Guests::kAddGuild)->isEnabled());

  connection_.requests.clear();
  members = {{11, true}, {12, true}, {13, true}, {14, false}, {15, true}};
  guestList().inviteGuild();
  EXPECT_TRUE(requests().empty());
  ASSERT_EQ(openBoxes(), std::vector<std::string>{"ADD_GUEST_FULL"});
  orvix::engine::CMsgBox::openBoxes().front()->onOk();
  members = {{11, true}, {12, true}, {13, true}};
  guestList().inviteGuild();
  EXPECT_EQ(requests().size(), 1u) << "up to the limit";
  EXPECT_TRUE(openBoxes().empty());
  connection_.requests.clear();

  members = {{11, true}, {14, false}};
  guestList().inviteGuild();
  EXPECT_EQ(requests(), (std::vector<std::vector<uint8_t>>{{0x0B, 0x02, 4, 1, 0, 11, 0, 0, 0}}));
  connection_.requests.clear();
  members = {{14, false}};
  guestList().inviteGuild();
  EXPECT_TRUE(requests().empty()) << "nobody to invite sends nothing";
}

// Opening again shows the held list; renew asks again only after 15 s.
TEST_F(WeddingGuestListTest, RenewAsksAgainOnlyAfterFifteenSeconds) {
  const std::vector<std::vector<uint8_t>> ask = {{0x0F, 0x02}};
  now = 50000;
  guestList().open(100);
  EXPECT_EQ(requests(), ask);
  EXPECT_FALSE(guestList().button(Guests::kRenew)->isEnabled());
  ASSERT_EQ(batch({Guest(1, "Ash")}), 0);
  connection_.requests.clear();
  guestList().Show(false, true);
  guestList().open(100);
  EXPECT_TRUE(guestList().isShow());
  EXPECT_TRUE(requests().empty()) << "the held list is shown";
  EXPECT_EQ(guestList().guestCount(), 1);

  now = 50000 + 14999;
  EXPECT_EQ(click(guestList(), guestList().button(Guests::kRenew)), 2);
  EXPECT_TRUE(requests().empty());
  guestList().update();
  EXPECT_FALSE(guestList().button(Guests::kRenew)->isEnabled());
  now = 50000 + 15001;
  guestList().update();
  EXPECT_TRUE(guestList().button(Guests::kRenew)->isEnabled());
  EXPECT_FALSE(guestList().waiting());
  EXPECT_EQ(click(guestList(), guestList().button(Guests::kRenew)), 2);
  EXPECT_EQ(requests(), ask);
  EXPECT_EQ(guestList().guestCount(), 0) << "the list is asked for afresh";
}

// The invite buttons come back after their wait: the friends button with
// a friend, the guild button with a member.
TEST_F(WeddingGuestListTest, InviteButtonsComeBackAfterTheirWait) {
  now = 1000;
  openGuests(100);
  friends = {{5, false}};
  EXPECT_EQ(click(guestList(), guestList().button(Guests::kAddGuild)), 2);
  now = 1000 + 15000;
  guestList().update();
  EXPECT_FALSE(guestList().button(Guests::kAddFriends)->isEnabled());
  now = 1000 + 15001;
  guestList().update();
  EXPECT_TRUE(guestList().button(Guests::kAddFriends)->isEnabled());
  EXPECT_FALSE(guestList().button(Guests::kAddGuild)->isEnabled()) << "no guild members";
}

// Hiding ends the contact, except during the game's dialog reset.
TEST_F(WeddingGuestListTest, HidingEndsTheContactUnlessTheGameResets) {
  openGuests(100);
  EXPECT_EQ(click(guestList(), guestList().getWindow()->getCloseButton().get()), 2);
  EXPECT_EQ(contactsEnded, 1);
  guestList().open(100);
  dialogReset = true;
  Guests::hideDialog();
  EXPECT_FALSE(Guests::isShow());
  EXPECT_EQ(contactsEnded, 1);
}

}  // namespace
}  // namespace client::dialogs::test
