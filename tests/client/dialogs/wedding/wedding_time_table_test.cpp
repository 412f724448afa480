// The wedding time table: the board's slot times from its entries, the
// refused slot indexes, the rows' texts and colours, the buttons by the
// player's slots, the booking boxes with their limits and requests, and
// hiding.
#include <gtest/gtest.h>

#include "client/dialogs/wedding/wedding_fixture.h"

namespace client::dialogs::test {
namespace {

// Slot times are counted in seconds. kHour reaches from a slot's start to its middle, while kTwo
// is both the length of a slot and the step from one generated start to the next.
constexpr uint32_t kHour = 3600;
constexpr uint32_t kTwo = 2 * kHour;
using Table = CDlgWeddingTimeTable;

// Reads the starts back for all kSlots positions, so the slots a board never named are compared
// along with the recorded ones.
std::vector<uint32_t> startTimes(const Table& table) {
  std::vector<uint32_t> starts;
  for (int32_t i = 0; i < Table::kSlots; ++i) starts.push_back(table.slotAt(i).startTime);
  return starts;
}

// Fills the positions from first up to, but not including, end with from, from + 2 h, from + 4 h
// and so on, leaving the others as they came. The vector goes in and out by value so that calls
// can nest, the inner one writing the earlier stretch: continuing(s3, 3, 12, continuing(s0, 0, 3,
// none)) gives s0, s0 + 7200, s0 + 14400, then s3 from position 3 on.
std::vector<uint32_t> continuing(uint32_t from, int32_t first, int32_t end,
                                 std::vector<uint32_t> starts) {
  for (int32_t i = first; i < end; ++i)
    starts[static_cast<size_t>(i)] = from + static_cast<uint32_t>(i - first) * kTwo;
  return starts;
}

using WeddingTimeTableTest = WeddingTest;

// (board entries) -> each slot's start time; every slot is two hours long.
TEST_F(WeddingTimeTableTest, BoardEntriesGiveTheSlotTimes) {
  const uint32_t s0 = kJuneFirst;
  // If slot 3 merely continued from slot 0 it would start at s0 + 21600. With s3 at s0 + 72000 the
  // two differ, so the first case proves that a recorded time wins over the generated run.
  const uint32_t s3 = kJuneFirst + 10 * kTwo;
  struct Case {
    const char* what;
    std::vector<wmsg::WeddingBoardEntry> entries;
    std::vector<uint32_t> starts;
  };
  const std::vector<uint32_t> none(Table::kSlots, 0);
  // In the third case slot 0 becomes s3 - 21600, so the generated run meets the record exactly at
  // slot 3. In the fourth the second entry also says 0, but position 1 is next, so it lands there.
  // In the last, 3600 - 2 * 7200 would fall below zero, which an unsigned time cannot hold: slot 0
  // starts at 0, slot 1 at 7200, and slot 2 still takes its recorded 3600.
  const std::vector<Case> cases = {
      {"slots 0 and 3",
       {{0, Slot(s0, 1, 2, 100)}, {3, Slot(s3)}},
       continuing(s3, 3, 12, continuing(s0, 0, 3, none))},
      {"no entry starts at 0", {}, continuing(0, 0, 12, none)},
      {"slot 0 generated before the first record",
       {{3, Slot(s3)}},
       continuing(s3 - 3 * kTwo, 0, 12, none)},
      {"an index not above the position lands there",
       {{0, Slot(s0)}, {0, Slot(s3)}},
       continuing(s3, 1, 12, continuing(s0, 0, 1, none))},
      {"slot 0 generated from a record earlier than its slots",
       {{2, Slot(kHour)}},
       continuing(0, 0, 2, continuing(kHour, 2, 12, none))},
  };
  // One table serves all the cases without a reset, so each board must also replace what the one
  // before it left; the empty board has to bring every start back to the run from 0.
  for (const Case& sample : cases) {
    SCOPED_TRACE(sample.what);
    ASSERT_EQ(board(sample.entries), 0);
    EXPECT_EQ(startTimes(table()), sample.starts);
    for (int32_t i = 0; i < Table::kSlots; ++i) {
      EXPECT_EQ(table().slotAt(i).middleTime, table().slotAt(i).startTime + kHour);
      EXPECT_EQ(table().slotAt(i).endTime, table().slotAt(i).startTime + kTwo);
    }
  }
  EXPECT_TRUE(table().isShow());
}

// Entries with an index of 12 or more are refused with an Error line; a
// board of more than 12 entries keeps the first 12.
TEST_F(WeddingTimeTableTest, BoardKeepsTwelveSlotsAndRefusesLargerIndexes) {
  // A refused entry does not fail the message: the board still returns 0 and the entry for slot 1
  // is applied. Slot 0 is then generated two hours before slot 1, which shows that the refused
  // entry's start of 5 was not used for it.
  ASSERT_EQ(board({{12, Slot(5, 7, 8, 300)}, {1, Slot(kJuneFirst, 1, 2, 150)}}), 0);
  EXPECT_EQ(errorLines("[CDlgWeddingTimeTable::OnA2CApplyWedding]: slot index 12 out of range"),
            1u);
  EXPECT_EQ(table().slotAt(1).guestLimit, 150);
  EXPECT_EQ(table().slotAt(0).startTime, kJuneFirst - kTwo);

  std::vector<wmsg::WeddingBoardEntry> fourteen;
  // Every entry carries index 0, so each lands at the next position instead. The limit 100 + i
  // marks where an entry came from: slot 11 must hold 111, and entries 12 and 13 are the two that
  // get dropped.
  for (uint16_t i = 0; i < 14; ++i)
    fourteen.push_back({0, Slot(kJuneFirst + i * kTwo, 1, 2, static_cast<uint16_t>(100 + i))});
  log_.clear();
  ASSERT_EQ(board(fourteen), 0);
  EXPECT_EQ(table().slotAt(11).guestLimit, 111);
  EXPECT_EQ(errorLines("2 entries beyond the 12 slots dropped"), 1u);
}

// Each single-slot message with index 12 is refused with an Error line and
// changes nothing; within the board it changes its slot and selects it.
TEST_F(WeddingTimeTableTest, SingleSlotMessagesChangeTheirSlotOrRefuseLargeIndexes) {
  ASSERT_EQ(board({{0, Slot(kJuneFirst, 9, 10, 200, "Ash", "Birch")}}), 0);
  struct Case {
    wmsg::Bytes bytes;
    const char* handler;
  };
  // These messages return -1 for a bad index, unlike the board, which skips the entry and returns
  // 0. Index 12 is the first one past the end; 200 lies far beyond it.
  const std::vector<Case> refused = {
      {Encoded(wmsg::WeddingBooked{12, Slot(1, 1, 2, 100)}), "OnA2CApplyWeddingTime"},
      {Encoded(wmsg::WeddingGuestLimit{12, 0, 900}), "OnA2CAddWeddingGuestMax"},
      {Encoded(wmsg::WeddingCancelled{200}), "OnA2CDelWeddingApply"},
  };
  for (const Case& sample : refused) {
    SCOPED_TRACE(sample.handler);
    log_.clear();
    EXPECT_EQ(toTable(sample.bytes), -1);
    // The handler's name is part of the searched text, so a line logged by one of the other two
    // handlers would not satisfy the check.
    EXPECT_EQ(errorLines(std::string("[CDlgWeddingTimeTable::") + sample.handler + "]"), 1u);
    EXPECT_EQ(table().slotAt(0).guestLimit, 200);
  }

  // The selection moves to row 4 here and back to row 0 with the next message, so both messages
  // are seen to select their slot.
  ASSERT_EQ(toTable(Encoded(wmsg::WeddingBooked{4, Slot(kJuneFirst, 3, 4, 120)})), 0);
  EXPECT_EQ(table().slotAt(4).guestLimit, 120);
  EXPECT_EQ(table().selectedRow(), 4);
  ASSERT_EQ(toTable(Encoded(wmsg::WeddingGuestLimit{0, 0, 700})), 0);
  EXPECT_EQ(table().slotAt(0).guestLimit, 700);
  EXPECT_EQ(table().selectedRow(), 0);
  // Taken before the cancellation, which clears the ids, the names and the limit but has to leave
  // the slot's place in time alone.
  const uint32_t start = table().slotAt(0).startTime;
  ASSERT_EQ(toTable(Encoded(wmsg::WeddingCancelled{0})), 0);
  const wmsg::WeddingSlot cancelled = table().slotAt(0);
  EXPECT_EQ(cancelled.guestLimit, 0);
  EXPECT_EQ(cancelled.firstId + cancelled.secondId, 0u);
  EXPECT_EQ(wmsg::fieldText(cancelled.bridegroom, 31), "");
  EXPECT_EQ(cancelled.startTime, start) << "the times stay";
}

// A message shorter than its fields is refused with its line and changes
// nothing.
TEST_F(WeddingTimeTableTest, ShortMessagesChangeNothing) {
  ASSERT_EQ(board({{0, Slot(kJuneFirst, 9, 10, 200)}}), 0);
  // Each of these would alter slot 0 if it were applied: the board and the booking set its start
  // to 5, the limit message sets 5 guests, and the cancellation clears the limit. The checks of
  // 200 and kJuneFirst therefore catch all four.
  const std::vector<wmsg::Bytes> whole = {
      Encoded(wmsg::WeddingBoard{{{0, Slot(5)}}}), Encoded(wmsg::WeddingBooked{0, Slot(5)}),
      Encoded(wmsg::WeddingGuestLimit{0, 0, 5}), Encoded(wmsg::WeddingCancelled{0})};
  // The message is copied for each round because the list is const and the last byte has to come
  // off.
  for (wmsg::Bytes bytes : whole) {
    bytes.pop_back();
    log_.clear();
    EXPECT_EQ(toTable(bytes), -1);
    EXPECT_EQ(logLines("bad length " + std::to_string(bytes.size())), 1);
    EXPECT_EQ(table().slotAt(0).guestLimit, 200);
    EXPECT_EQ(table().slotAt(0).startTime, kJuneFirst);
  }
}

// The time column in local time (UTC here): the start hour and two hours
// later, over midnight from 22 to 0.
TEST_F(WeddingTimeTableTest, TimeTextsShowTheHoursOverMidnight) {
  // The texts are split into pieces because a hex escape in C++ takes in every hex digit that
  // follows: \xB4 directly before a 6 would be read as the single escape \xB46. Ending the literal
  // ends the escape, and the compiler joins the pieces again. A space, as before 22, ends it too.
  struct Case {
    uint32_t start;
    const char* text;
  };
  // The closing hour wraps at 24: 22 + 2 gives 0 and 23 + 2 gives 1, while 8 + 2 stays 10. The
  // date is written once, for the day of the start.
  const std::vector<Case> cases = {
      {kJuneFirst + 22 * kHour,
       "2021\xE5\xB9\xB4"
       "6\xE6\x9C\x88"
       "1\xE6\x97\xA5 22\xE7\x82\xB9\xEF\xBD\x9E"
       "0\xE7\x82\xB9"},
      {kJuneFirst + 8 * kHour,
       "2021\xE5\xB9\xB4"
       "6\xE6\x9C\x88"
       "1\xE6\x97\xA5 8\xE7\x82\xB9\xEF\xBD\x9E"
       "10\xE7\x82\xB9"},
      {kJuneFirst + 23 * kHour,
       "2021\xE5\xB9\xB4"
       "6\xE6\x9C\x88"
       "1\xE6\x97\xA5 23\xE7\x82\xB9\xEF\xBD\x9E"
       "1\xE7\x82\xB9"},
  };
  for (const Case& sample : cases) EXPECT_EQ(Table::slotTimeText(sample.start), sample.text);
  ASSERT_EQ(board({{0, Slot(kJuneFirst + 22 * kHour)}}), 0);
  EXPECT_EQ(lines(table().column(Table::kTime))[0], cases[0].text);
}

// Booked rows show their couple and limit in magenta, free rows their
// dashes in grey, the selected row is green.
TEST_F(WeddingTimeTableTest, RowsShowTheirTextsAndColours) {
  // Row 0 is free but selected after the board arrives, row 1 is booked and row 2 is free and
  // unselected, so the first three rows cover all three colours. They also show that the
  // selection's colour wins over the free one.
  ASSERT_EQ(
      board({{0, Slot(kJuneFirst)}, {1, Slot(kJuneFirst + kTwo, 9, 10, 250, "Ash", "Birch")}}), 0);
  const char* dashes = "\xEF\xBC\x8D\xEF\xBC\x8D";
  // The padding before the dashes differs by column: three spaces for the two names, two for the
  // state and one for the limit.
  EXPECT_EQ(lines(table().column(Table::kBridegroom))[0], std::string("   ") + dashes);
  EXPECT_EQ(lines(table().column(Table::kBride))[0], std::string("   ") + dashes);
  EXPECT_EQ(lines(table().column(Table::kState))[0], std::string("  ") + dashes);
  EXPECT_EQ(lines(table().column(Table::kGuestLimit))[0], std::string(" ") + dashes);
  EXPECT_EQ(lines(table().column(Table::kBridegroom))[1], "Ash");
  EXPECT_EQ(lines(table().column(Table::kBride))[1], "Birch");
  EXPECT_EQ(lines(table().column(Table::kState))[1], "\xE5\xB7\xB2\xE9\xA2\x84\xE5\xAE\x9A");
  EXPECT_EQ(lines(table().column(Table::kGuestLimit))[1], "250");
  for (int32_t c = 0; c < Table::kColumns; ++c) {
    const auto* column = table().column(static_cast<Table::Column>(c));
    ASSERT_EQ(column->getItemCount(), 12);
    EXPECT_EQ(colourOf(column, 0), Table::kSelectedColour);
    EXPECT_EQ(colourOf(column, 1), Table::kBookedColour);
    EXPECT_EQ(colourOf(column, 2), Table::kFreeColour);
  }
  // A click in one column selects the row across the table. The time column is checked afterwards,
  // not the clicked one, to see that row 0 falls back to its free colour there as well.
  EXPECT_EQ(click(table(), table().column(Table::kBride), 1), 2);
  EXPECT_EQ(table().selectedRow(), 1);
  EXPECT_EQ(colourOf(table().column(Table::kTime), 0), Table::kFreeColour);
  EXPECT_EQ(colourOf(table().column(Table::kTime), 1), Table::kSelectedColour);
  // Row 12 is one past the last slot. The click still counts as handled and returns 2, but the
  // selection stays at row 1.
  EXPECT_EQ(click(table(), table().column(Table::kBride), 12), 2);
  EXPECT_EQ(table().selectedRow(), 1) << "a line beyond the slots selects nothing";
}

// (slot 0's couple, the selected slot's couple, the selected row) ->
// apply, change guest, add guest number, cancel enabled.
TEST_F(WeddingTimeTableTest, ButtonsFollowThePlayersSlots) {
  struct Case {
    const char* what;
    uint32_t slot0Partner;
    uint32_t slot3Partner;
    int32_t row;
    std::array<bool, Table::kButtons> enabled;
  };
  // Applying goes with a free selected slot, while raising the limit and cancelling go with a
  // selected slot of the player's. Changing guests depends on slot 0: with row 3 selected it is
  // off while slot 0 belongs to 77 and on once slot 0 is the player's.
  const std::vector<Case> cases = {
      {"a free slot", 0, 0, 5, {true, false, false, false}},
      {"another couple's slot", 77, 0, 0, {false, false, false, false}},
      {"the player's slot 0", kUserId, 0, 0, {false, true, true, true}},
      {"the player's later slot, slot 0 another's", 77, kUserId, 3, {false, false, true, true}},
      {"the player's later slot and slot 0", kUserId, kUserId, 3, {false, true, true, true}},
  };
  for (const Case& sample : cases) {
    SCOPED_TRACE(sample.what);
    // The player stands in the first id of slot 0 and in the second id of slot 3, so a match on
    // either side of the couple is covered. A slot without a partner gets limit 0 as well, which
    // leaves it free.
    std::vector<wmsg::WeddingBoardEntry> entries = {
        {0, Slot(kJuneFirst, sample.slot0Partner, 0, sample.slot0Partner ? 100 : 0)},
        {3, Slot(kJuneFirst + 3 * kTwo, 0, sample.slot3Partner, sample.slot3Partner ? 100 : 0)}};
    ASSERT_EQ(board(entries), 0);
    table().selectRow(sample.row);
    for (int32_t b = 0; b < Table::kButtons; ++b)
      EXPECT_EQ(table().button(static_cast<Table::Button>(b))->isEnabled(),
                sample.enabled[static_cast<size_t>(b)])
          << b;
  }
}

// (typed guest limit) -> request 517 or the limit hint.
TEST_F(WeddingTimeTableTest, BookingTakesLimitsFrom100To2000) {
  ASSERT_EQ(board({{0, Slot(kJuneFirst, 77, 78, 100)}}), 0);
  table().selectRow(2);
  struct Case {
    const char* typed;
    std::vector<std::vector<uint8_t>> requests;
    std::vector<std::string> hints;
  };
  // A request is the number 517 as 0x05 0x02, low byte first, then the selected row 2 and the
  // limit in two bytes: 2000 is 0x07D0 and goes out as 0xD0 0x07. Both bounds are accepted, and
  // the first value outside each gives the hint.
  const std::vector<Case> cases = {
      {"99", {}, {"WEDDING_GUEST_NUM_CONFINE 100 2000"}},
      {"2001", {}, {"WEDDING_GUEST_NUM_CONFINE 100 2000"}},
      {"100", {{0x05, 0x02, 2, 100, 0}}, {}},
      {"2000", {{0x05, 0x02, 2, 0xD0, 0x07}}, {}},
  };
  for (const Case& sample : cases) {
    SCOPED_TRACE(sample.typed);
    connection_.requests.clear();
    shown.clear();
    table().applyWedding(sample.typed);
    EXPECT_EQ(requests(), sample.requests);
    EXPECT_EQ(shown, sample.hints);
  }
  // Row 2 is still free and 500 lies within the bounds, so the missing property alone stops the
  // booking, both at the button and when applyWedding is called directly.
  property55.clear();
  connection_.requests.clear();
  EXPECT_EQ(click(table(), table().button(Table::kApply)), 2);
  EXPECT_EQ(shown.back(), "APPLY_WEDDING_NOT_ITEM");
  table().applyWedding("500");
  EXPECT_TRUE(requests().empty()) << "no booking without the property";
}

// The apply button's box asks with "100"; its OK sends the typed limit.
TEST_F(WeddingTimeTableTest, ApplyBoxSendsTheTypedLimit) {
  ASSERT_EQ(board({}), 0);
  table().selectRow(1);
  EXPECT_EQ(click(table(), table().button(Table::kApply)), 2);
  hud::CInputBox* box = hud::CInputBox::existing();
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->isShow());
  // The text is left as the box offers it, so OK sends row 1 with a limit of 100.
  EXPECT_EQ(box->getText(), "100");
  EXPECT_EQ(box->limit(), 2000);
  box->pressOk();
  EXPECT_EQ(requests(), (std::vector<std::vector<uint8_t>>{{0x05, 0x02, 1, 100, 0}}));
}

// (typed new limit over 300) -> request 519 or the raise hint; the cancel
// confirmation sends 521 with two zero bytes.
TEST_F(WeddingTimeTableTest, RaisingAndCancellingSendTheirRequests) {
  ASSERT_EQ(board({{0, Slot(kJuneFirst, kUserId, kPartnerId, 300)}}), 0);
  struct Case {
    const char* typed;
    std::vector<std::vector<uint8_t>> requests;
    std::vector<std::string> hints;
  };
  // The new limit has to exceed the current one, so 300 itself is refused. 301 is 0x012D and goes
  // out as 0x2D 0x01 after the row.
  const std::vector<Case> cases = {
      {"300", {}, {"WEDDING_GUEST_ADD_CONFINE 300 2000"}},
      {"2001", {}, {"WEDDING_GUEST_ADD_CONFINE 300 2000"}},
      {"301", {{0x07, 0x02, 0, 0x2D, 0x01}}, {}},
  };
  for (const Case& sample : cases) {
    SCOPED_TRACE(sample.typed);
    connection_.requests.clear();
    shown.clear();
    table().addGuestMax(sample.typed);
    EXPECT_EQ(requests(), sample.requests);
    EXPECT_EQ(shown, sample.hints);
  }
  EXPECT_EQ(click(table(), table().button(Table::kAddGuestNum)), 2);
  ASSERT_NE(hud::CInputBox::existing(), nullptr);
  EXPECT_EQ(hud::CInputBox::existing()->getText(), "300");
  hud::CInputBox::existing()->Show(false, true);

  // The accepted raise to 301 is still recorded from the loop; without this the comparison at the
  // end would find request 519 as well as 521.
  connection_.requests.clear();
  EXPECT_EQ(click(table(), table().button(Table::kDelApply)), 2);
  ASSERT_EQ(openBoxes(), std::vector<std::string>{"CHECK_DEL_WEDDING_APPLY"});
  orvix::engine::CMsgBox::openBoxes().front()->onOk();
  EXPECT_EQ(requests(), (std::vector<std::vector<uint8_t>>{{0x09, 0x02, 0, 0, 0}}));
}

// Hiding selects row 0 and ends the contact, except during the game's
// dialog reset; the board hides a shown quest dialog.
TEST_F(WeddingTimeTableTest, HidingEndsTheContactUnlessTheGameResets) {
  questShown = true;
  ASSERT_EQ(board({}), 0);
  EXPECT_FALSE(questShown);
  // Moves off row 0 first, so that finding row 0 after the close button proves the hide reset the
  // selection.
  table().selectRow(4);
  EXPECT_EQ(click(table(), table().getWindow()->getCloseButton().get()), 2);
  EXPECT_FALSE(table().isShow());
  EXPECT_EQ(table().selectedRow(), 0);
  EXPECT_EQ(contactsEnded, 1);
  ASSERT_EQ(board({}), 0);
  // With the reset flag set, the dialog hides as usual but the count stays at the 1 from the first
  // close.
  dialogReset = true;
  Table::hideDialog();
  EXPECT_FALSE(table().isShow());
  EXPECT_EQ(contactsEnded, 1);
}

// Only the couple of slot 0 opens the guest list (with its limit, asking
// for the list) and hears of gifts.
TEST_F(WeddingTimeTableTest, OnlySlotZerosCoupleReachesTheGuestList) {
  // The player's own slot 3 is selected, yet slot 0 belongs to 77 and 78. Neither call may even
  // create the guest dialog.
  ASSERT_EQ(board({{0, Slot(kJuneFirst, 77, 78, 400)}, {3, Slot(kJuneFirst, kUserId, 0, 100)}}), 0);
  table().selectRow(3);
  table().openGuestList();
  table().onWeddingGift("Ash", 2);
  EXPECT_FALSE(CDlgWeddingGuest::isCreated());

  // Now the player is the second id of slot 0, and its limit of 400 is what the guest list opens
  // with.
  ASSERT_EQ(board({{0, Slot(kJuneFirst, 0, kUserId, 400)}}), 0);
  EXPECT_EQ(click(table(), table().button(Table::kChangeGuest)), 2);
  EXPECT_FALSE(table().isShow());
  EXPECT_EQ(contactsEnded, 0) << "the base hide keeps the contact";
  ASSERT_TRUE(CDlgWeddingGuest::isShow());
  EXPECT_EQ(guestList().maxGuests(), 400);
  EXPECT_EQ(requests(), (std::vector<std::vector<uint8_t>>{{0x0F, 0x02}}));
  // Two guests share the name, so the forwarded gift has to follow the list's rule and mark the
  // first alone.
  ASSERT_EQ(batch({Guest(1, "Ash"), Guest(2, "Ash")}), 0);
  table().onWeddingGift("Ash", 3);
  EXPECT_EQ(guestList().guests()[0].gift, 3);
  EXPECT_EQ(guestList().guests()[1].gift, 0);
}

// A layout without any of the controls still takes every message and click.
class WeddingTimeTableWithoutControlsTest : public WeddingTest {
 protected:
  // Names two of the columns and two of the buttons, so the remaining controls can be checked
  // beside the absent ones.
  std::set<std::string> without() const override {
    return {"weddingtimetable.listbox.time", "weddingtimetable.listbox.guestmax",
            "weddingtimetable.button.apply", "weddingtimetable.button.delapply"};
  }
};

TEST_F(WeddingTimeTableWithoutControlsTest, MessagesAndClicksStillWork) {
  // The board fills every column, so this already runs past the missing time and limit lists; the
  // bride column still has to receive its 12 rows.
  ASSERT_EQ(board({{0, Slot(kJuneFirst, kUserId, 0, 100)}}), 0);
  EXPECT_EQ(table().column(Table::kTime), nullptr);
  EXPECT_EQ(lines(table().column(Table::kBride)).size(), 12u);
  ASSERT_EQ(toTable(Encoded(wmsg::WeddingGuestLimit{0, 0, 500})), 0);
  // A click without a widget is not handled and returns 0. The button for raising the limit must
  // still follow the player's slot although the buttons for applying and cancelling are absent.
  EXPECT_EQ(click(table(), nullptr), 0);
  EXPECT_TRUE(table().button(Table::kAddGuestNum)->isEnabled());
}

}  // namespace
}  // namespace client::dialogs::test
