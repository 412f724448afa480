// The wedding time table and guest list in the client: the game's board
// and slot messages reach the table through the message table, the guest
// batches the list the table opened, the game update's row ends the
// list's renew wait, a gift of the marriage messages reaches the list
// through the game's dialog port only for the couple of slot 0, and the
// game's closing of the NPC service dialogs hides both. The dialogs' other
// services are their defaults on the running game; only the clock is the
// test's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/dialogs/wedding/wedding_fixture.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/marriage_messages.h"
#include "client/game/world/game.h"
#include "client/shell/dialog_port_wiring.h"
#include "client/shell/loading_wiring.h"
#include "client/shell/point_census.h"
#include "client/shell/wedding_wiring.h"
#include "orvix/kernel/points.h"
#include "point_filled.h"

namespace client::shell {
namespace {

namespace msg = cvgame::msg;
using client::dialogs::CDlgWeddingGuest;
using client::dialogs::CDlgWeddingTimeTable;
using client::dialogs::test::Encoded;
using client::dialogs::test::Guest;
using client::dialogs::test::Slot;
using Colour = std::array<int32_t, 4>;
using Strings = std::vector<std::string>;

constexpr uint32_t kOwnId = 1000;
constexpr uint32_t kAshId = 7;
constexpr uint32_t kStart = client::dialogs::test::kJuneFirst;
constexpr Colour kGrey = {128, 128, 128, 255};
constexpr Colour kGreen = {0, 255, 0, 255};
constexpr Colour kBlue = {0, 0, 255, 255};
constexpr Colour kMagenta = {255, 0, 255, 255};

// The board of slot 0 (the couple given, limit 100) and slot 3 (others).
msg::Bytes board(uint32_t first, uint32_t second) {
  msg::WeddingBoard message;
  message.entries = {{0, Slot(kStart, first, second, 100, "Me", "Ash")},
                     {3, Slot(kStart + 3 * 7200, 21, 22, 300, "Oak", "Elm")}};
  return Encoded(message);
}

msg::Bytes guests(const std::vector<msg::WeddingGuest>& batch) {
  msg::WeddingGuests message;
  message.last = 1;
  message.guests = batch;
  return Encoded(message);
}

msg::Bytes gift(const char* giver, uint8_t level) {
  msg::WeddingGift message;
  message.level = level;
  message.giver = giver;
  return Encoded(message);
}

class WeddingWiringTest : public client::dialogs::test::InventoryTest {
 protected:
  void adjustServices(cvgame::world::GameServices& services) override {
    services.dialogPort = &ClientDialogPort();
  }

  void SetUp() override {
    InventoryTest::SetUp();
    writeLayout("weddingTimeTable.xml", client::dialogs::test::WeddingTimeTableLayout());
    writeLayout("weddingGuest.xml", client::dialogs::test::WeddingGuestLayout());
    user_ = new cvgame::world::test::NotedUser(recorder_, "Me", {1, 1});
    user_->DBID = kOwnId;
    game_->setUser(user_);
    client::dialogs::WeddingServices services;
    services.tick = [this] { return now_; };
    client::dialogs::SetWeddingServices(std::move(services));
    cvgame::world::CGame* game = game_.get();
    cvgame::handlers::setTargetHandler(
        cvgame::handlers::Target::CGame,
        [game](uint16_t id, orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length) {
          return game->handleMessage(id, info, message, length);
        });
    WireWeddings();
    log_.clear();
  }

  void TearDown() override {
    CDlgWeddingTimeTable::destroy();
    CDlgWeddingGuest::destroy();
    LinkWeddingMessages(false);
    cvgame::handlers::setTargetHandler(cvgame::handlers::Target::CGame, {});
    client::dialogs::SetWeddingServices({});
    InventoryTest::TearDown();
  }

  // A message as the connection delivers it, through the game's table.
  static bool arrive(const msg::Bytes& bytes) {
    const uint16_t id = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    const cvgame::handlers::MessageRow* row = cvgame::handlers::findRow(id);
    if (row == nullptr) {
      ADD_FAILURE() << "no row for " << id;
      return false;
    }
    return cvgame::handlers::processRow(*row, nullptr, bytes.data(),
                                        static_cast<uint32_t>(bytes.size()));
  }
  // The board with the user in slot 0, the guest list opened from it and
  // its request taken.
  void openGuestsFromTheTable() {
    ASSERT_TRUE(arrive(board(kOwnId, kAshId)));
    CDlgWeddingTimeTable::Instance()->openGuestList();
    ASSERT_TRUE(CDlgWeddingGuest::isShow());
    connection_.requests.clear();
  }
  static Strings rows(const orvix::engine::GUI_listbox* list) {
    Strings out;
    for (int32_t i = 0; list != nullptr && i < list->getItemCount(); ++i)
      out.push_back(list->getItemText(i));
    return out;
  }
  static Colour colourOf(const orvix::engine::GUI_listbox* list, int32_t row) {
    Colour c{};
    list->getItemColor(row, &c[0], &c[1], &c[2], &c[3]);
    return c;
  }
  size_t linesWith(const std::string& text) const {
    size_t n = 0;
    for (const std::string& line : log_.messages()) n += line.find(text) != std::string::npos;
    return n;
  }

  cvgame::world::test::NotedUser* user_ = nullptr;
  uint32_t now_ = 5000;
};

// 516 through the game's table makes and shows the table: twelve rows in
// each column, the couple's names and limit, slot 0 selected green, the
// other couple's slot magenta, the free ones grey.
TEST_F(WeddingWiringTest, TheBoardThroughTheGamesTableShowsTheTableWithItsRows) {
  EXPECT_FALSE(CDlgWeddingTimeTable::isCreated());
  ASSERT_TRUE(arrive(board(kOwnId, kAshId)));
  ASSERT_TRUE(CDlgWeddingTimeTable::isShow());
  CDlgWeddingTimeTable* table = CDlgWeddingTimeTable::existing();
  using Table = CDlgWeddingTimeTable;
  for (int32_t c = 0; c < Table::kColumns; ++c)
    ASSERT_EQ(rows(table->column(static_cast<Table::Column>(c))).size(), 12u) << "column " << c;
  const Strings groom = rows(table->column(Table::kBridegroom));
  const Strings bride = rows(table->column(Table::kBride));
  const Strings limit = rows(table->column(Table::kGuestLimit));
  EXPECT_EQ(groom[0], "Me");
  EXPECT_EQ(bride[0], "Ash");
  EXPECT_EQ(limit[0], "100");
  EXPECT_EQ(groom[3], "Oak");
  EXPECT_EQ(limit[3], "300");
  EXPECT_EQ(rows(table->column(Table::kTime))[1], Table::slotTimeText(kStart + 7200));
  for (int32_t row = 0; row < Table::kSlots; ++row) {
    const Colour expected = row == 0 ? kGreen : row == 3 ? kMagenta : kGrey;
    for (int32_t c = 0; c < Table::kColumns; ++c)
      EXPECT_EQ(colourOf(table->column(static_cast<Table::Column>(c)), row), expected)
          << "row " << row << " column " << c;
  }
}

// 518, 520 and 522 through the table change their slot; a message shorter
// than its fields is refused with the family's line and changes nothing.
TEST_F(WeddingWiringTest, TheSlotMessagesChangeTheirSlot) {
  struct Case {
    const char* what;
    msg::Bytes bytes;
    bool handled;
    uint32_t firstId;
    uint16_t guestLimit;
    const char* line;
  };
  msg::WeddingBooked booked;
  booked.index = 3;
  booked.slot = Slot(kStart + 3 * 7200, 31, 32, 150, "Yew", "Fir");
  msg::WeddingGuestLimit raised;
  raised.index = 3;
  raised.guestLimit = 450;
  msg::WeddingCancelled cancelled;
  cancelled.index = 3;
  msg::Bytes shortLimit = Encoded(raised);
  shortLimit.resize(5);
  msg::WeddingGuestLimit beyond = raised;
  beyond.index = 12;
  const std::vector<Case> cases = {
      {"booked", Encoded(booked), true, 31, 150, nullptr},
      {"limit raised", Encoded(raised), true, 21, 450, nullptr},
      {"cancelled", Encoded(cancelled), true, 0, 0, nullptr},
      {"limit too short", shortLimit, false, 21, 300, "bad length 5"},
      {"limit beyond the slots", Encoded(beyond), false, 21, 300, "slot index 12 out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(arrive(board(kOwnId, kAshId)));
    log_.clear();
    EXPECT_EQ(arrive(c.bytes), c.handled);
    const msg::WeddingSlot& slot = CDlgWeddingTimeTable::existing()->slotAt(3);
    EXPECT_EQ(slot.firstId, c.firstId);
    EXPECT_EQ(slot.guestLimit, c.guestLimit);
    if (c.line != nullptr) EXPECT_EQ(linesWith(c.line), 1u);
  }
}

// The list the table opened asks for its guests (527) through the game's
// connection, and 524 through the game's table fills it; a batch above the
// booking's limit is refused.
TEST_F(WeddingWiringTest, TheGuestBatchFillsTheListTheTableOpened) {
  ASSERT_TRUE(arrive(board(kOwnId, kAshId)));
  CDlgWeddingTimeTable::Instance()->openGuestList();
  EXPECT_FALSE(CDlgWeddingTimeTable::isShow());
  ASSERT_TRUE(CDlgWeddingGuest::isShow());
  EXPECT_EQ(requests(),
            (std::vector<std::vector<uint8_t>>{Encoded(msg::WeddingGuestListRequest{})}));
  ASSERT_TRUE(arrive(guests({Guest(11, "Birch", 0), Guest(12, "Alder", 2)})));
  CDlgWeddingGuest* list = CDlgWeddingGuest::existing();
  EXPECT_EQ(list->guestCount(), 2);
  EXPECT_EQ(list->maxGuests(), 100);
  EXPECT_EQ(rows(list->nameList()), (Strings{"Birch", "Alder"}));
  std::vector<msg::WeddingGuest> tooMany(99, Guest(13, "Cedar"));
  EXPECT_TRUE(arrive(guests(tooMany)));
  EXPECT_EQ(list->guestCount(), 2);
  EXPECT_EQ(errorLines("[CDlgWeddingGuest::addGuest]: add guest's num error!"), 1u);
}

// The game update's row: "shown" while the list is shown with its renew
// wait, "update" ends the wait only once 15 s have passed; other
// operations are not the row's.
TEST_F(WeddingWiringTest, TheUpdateRowEndsTheGuestListsWait) {
  EXPECT_EQ(AnswerGameDialog("CDlgWeddingGuest", "shown", 0), 0) << "no list yet";
  EXPECT_FALSE(CDlgWeddingGuest::isCreated());
  openGuestsFromTheTable();
  CDlgWeddingGuest* list = CDlgWeddingGuest::existing();
  orvix::engine::Widget* renew = list->button(CDlgWeddingGuest::kRenew);
  ASSERT_NE(renew, nullptr);
  struct Step {
    uint32_t at;
    int64_t shownBefore;
    bool renewAfter;
  };
  const Step steps[] = {
      {5000 + 14999, 1, false},
      {5000 + 15000, 1, false},
      {5000 + 15001, 1, true},
      {5000 + 20000, 0, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.at);
    now_ = step.at;
    EXPECT_EQ(AnswerGameDialog("CDlgWeddingGuest", "shown", 0), step.shownBefore);
    EXPECT_EQ(AnswerGameDialog("CDlgWeddingGuest", "update", 0), 0);
    EXPECT_EQ(renew->isEnabled(), step.renewAfter);
  }
  int64_t answer = -1;
  EXPECT_FALSE(WeddingDialogCall("CDlgWeddingGuest", "reset", answer));
  EXPECT_FALSE(WeddingDialogCall("CDlgWeddingTimeTable", "shown", answer));
  // A hidden list is not updated, even with its wait still to end.
  CDlgWeddingGuest::destroy();
  openGuestsFromTheTable();
  ASSERT_TRUE(CDlgWeddingGuest::existing()->waiting());
  EXPECT_EQ(AnswerGameDialog("CDlgWeddingGuest", "shown", 0), 1);
  CDlgWeddingGuest::existing()->Show(false, false);
  EXPECT_EQ(AnswerGameDialog("CDlgWeddingGuest", "shown", 0), 0);
}

// 531 through the game: only the couple of the table's slot 0 hears of the
// gift, which colours the first guest of the name.
TEST_F(WeddingWiringTest, AGiftThroughTheGameReachesTheListOfTheCoupleOfSlotZero) {
  struct Case {
    const char* what;
    uint32_t first, second;
    Colour birch;
  };
  const Case cases[] = {
      {"the user is the first partner", kOwnId, kAshId, kBlue},
      {"the user is the second partner", kAshId, kOwnId, kBlue},
      {"another couple", 21, 22, kGrey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CDlgWeddingGuest::destroy();
    ASSERT_TRUE(arrive(board(kOwnId, kAshId)));
    CDlgWeddingTimeTable::Instance()->openGuestList();
    ASSERT_TRUE(arrive(guests({Guest(11, "Birch", 0), Guest(12, "Birch", 1)})));
    ASSERT_TRUE(arrive(board(c.first, c.second)));
    ASSERT_TRUE(arrive(gift("Birch", 2)));
    const CDlgWeddingGuest* list = CDlgWeddingGuest::existing();
    EXPECT_EQ(colourOf(list->nameList(), 0), c.birch);
    EXPECT_EQ(colourOf(list->giftList(), 1), kGreen) << "the second Birch keeps its gift";
  }
  // Without a table nobody is the couple.
  CDlgWeddingTimeTable::destroy();
  EXPECT_FALSE(WeddingCoupleHas(kOwnId));
  EXPECT_TRUE(arrive(gift("Birch", 3)));
  EXPECT_FALSE(CDlgWeddingTimeTable::isCreated());
}

// The game's closing of the NPC service dialogs hides both wedding
// dialogs; the other roles are not theirs.
TEST_F(WeddingWiringTest, ClosingTheNpcServiceDialogsHidesBoth) {
  ASSERT_TRUE(arrive(board(kOwnId, kAshId)));
  CDlgWeddingTimeTable::Instance()->orvix::engine::CDlgBase::Show(true, false);
  CDlgWeddingGuest::Instance()->orvix::engine::CDlgBase::Show(true, false);
  EXPECT_FALSE(CloseWeddingService("bank"));
  EXPECT_TRUE(CDlgWeddingTimeTable::isShow());
  game_->closeNpcServiceDialogs();
  EXPECT_FALSE(CDlgWeddingTimeTable::isShow());
  EXPECT_FALSE(CDlgWeddingGuest::isShow());
  // Hiding neither makes a dialog.
  CDlgWeddingTimeTable::destroy();
  CDlgWeddingGuest::destroy();
  game_->closeNpcServiceDialogs();
  EXPECT_FALSE(CDlgWeddingTimeTable::isCreated());
  EXPECT_FALSE(CDlgWeddingGuest::isCreated());
}

TEST_F(WeddingWiringTest, TheWiringFillsTheGuestListsPoint) {
  orvix::kernel::ResetPointsForTest();
  DeclareClientPoints();
  EXPECT_FALSE(test::PointFilled("GameDialogs.CDlgWeddingGuest"));
  WireWeddings();
  EXPECT_TRUE(test::PointFilled("GameDialogs.CDlgWeddingGuest"));
  orvix::kernel::ResetPointsForTest();
}

}  // namespace
}  // namespace client::shell
