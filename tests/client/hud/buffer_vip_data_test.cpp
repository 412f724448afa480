// The buff bar's VIP data: each type's entry as received at a server time
// (its record, whether it is listed, its tooltip), the clearing message,
// the end times inclusive, the kept type 14 with the rest of the message
// still applied, the message read within its own bytes, the attribute
// reports and "vipbuffinfo.xml" with its faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "buffer_fixture.h"
#include "client/game/handlers/message_handlers.h"

namespace hud_tests {
namespace {

using client::hud::VIPDataClient;

// One row of the table below: the entry to send and what the bar must hold afterwards. An empty
// tooltip means that the record describes itself with no line at all.
struct TypeCase {
  VipEntry sent;
  uint32_t value1, value2;  // the record after the receipt at kStart
  bool listed;
  std::vector<std::string> tooltip;  // at kStart + 1
};

// At kStart: durations become end times; the tooltip one second later
// shows the time left.
TEST_F(BufferTest, EachTypesEntryBecomesItsRecordListingAndTooltip) {
  constexpr uint32_t T = kStart;
  // Types 0, 1, 9 to 13 and 36 keep their numbers as sent. The others add the server time to
  // value1, and type 8 adds it to value2 as well, so its absent defender's time of 0 becomes T.
  // Listing depends on more than the type: 16 and 35 with a value2 of 0 stay off the bar while 20
  // with 0 is on it, and 18 needs more than 1. For the clock, type 5's 90061 s leave 90060 s one
  // second later: 1 day, 1 hour, 1 minute, 0 seconds.
  const TypeCase cases[] = {
      {{0, 500}, 500, 0, true, {"HP 500"}},
      {{1, 300}, 300, 0, true, {"MP 300"}},
      {{2, 3600, 2}, T + 3600, 2, true, {"EXPA x2 59:59"}},
      {{3, 60, 3}, T + 60, 3, true, {"EXPB x3 00:59"}},
      {{4, 61, 4}, T + 61, 4, true, {"EXPC x4 01:00"}},
      {{5, 90061, 2}, T + 90061, 2, true, {"ITEMA x2 1:01:01:00"}},
      {{6, 10, 2}, T + 10, 2, true, {"ITEMB x2 00:09"}},
      {{7, 10, 2}, T + 10, 2, true, {"ITEMC x2 00:09"}},
      {{8, 100, 200}, T + 100, T + 200, true, {"ATTACKER 01:39", "DEFENDER 03:19"}},
      {{8, 100, 0}, T + 100, T, true, {"ATTACKER 01:39"}},
      {{9, 3}, 3, 0, false, {}},
      {{10, 4}, 4, 0, false, {}},
      {{11, 5}, 5, 0, false, {}},
      {{12, 6}, 6, 0, false, {}},
      {{13, 10, 20}, 10, 20, true, {"PET 10 20"}},
      {{13, 0, 20}, 0, 20, true, {"PET 0 20"}},
      {{15, 600, 5}, T + 600, 5, true, {"PETEXPA 5 09:59"}},
      {{16, 600, 0}, T + 600, 0, false, {"PETEXPB 0 09:59"}},
      {{17, 600, 6}, T + 600, 6, true, {"PETEXPC 6 09:59"}},
      {{18, 600, 2}, T + 600, 2, true, {"MEET 2 09:59"}},
      {{18, 600, 1}, T + 600, 1, false, {"MEET 1 09:59"}},
      {{19, 600, 3}, T + 600, 3, true, {"FISHING 300% 09:59"}},
      {{20, 600, 0}, T + 600, 0, true, {"HERBALISM 0% 09:59"}},
      {{21, 600, 2}, T + 600, 2, true, {"MINING 200% 09:59"}},
      {{22, 600, 2}, T + 600, 2, true, {"COOKING 200% 09:59"}},
      {{23, 600, 2}, T + 600, 2, true, {"BLACKSMITHING 200% 09:59"}},
      {{24, 600, 2}, T + 600, 2, true, {"TAILORING 200% 09:59"}},
      {{25, 600, 2}, T + 600, 2, true, {"EQUIP 200% 09:59"}},
      {{26, 600, 7}, T + 600, 7, true, {"POINT 7 09:59"}},
      {{27, 600, 9}, T + 600, 9, false, {}},
      {{28, 600, 1}, T + 600, 1, true, {"STRENGTH 1 09:59"}},
      {{29, 600, 1}, T + 600, 1, true, {"VITALITY 1 09:59"}},
      {{30, 600, 1}, T + 600, 1, true, {"AGILITY 1 09:59"}},
      {{31, 600, 1}, T + 600, 1, true, {"INTELLECT 1 09:59"}},
      {{32, 600, 1}, T + 600, 1, true, {"HP_LIMIT 1 09:59"}},
      {{33, 600, 1}, T + 600, 1, true, {"MP_LIMIT 1 09:59"}},
      {{34, 600, 1}, T + 600, 1, true, {"CRITICAL 1 09:59"}},
      {{35, 600, 1}, T + 600, 1, true, {"VELOCITY 1 09:59"}},
      {{35, 600, 0}, T + 600, 0, false, {"VELOCITY 0 09:59"}},
      {{36, 4}, 4, 0, true, {"MP_GATHER 4"}},
  };
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "type " << int(c.sent.type) << " " << c.sent.value1 << " " << c.sent.value2);
    // The bar outlives the row, so without the reset the entries of earlier rows would still be
    // listed and the size check below would count them.
    bar().reset();
    // The row before left the clock at T + 1. The end times are computed from the clock at
    // receipt, so it has to go back first.
    now = T;
    ASSERT_EQ(send({c.sent}), 0);
    VIPDataClient& record = *bar().getVIPRecord(c.sent.type);
    EXPECT_EQ(record.value1, c.value1);
    EXPECT_EQ(record.value2, c.value2);
    EXPECT_EQ(bar().listed().size(), c.listed ? 1u : 0u);
    // No update runs between the receipt and this tooltip: the time left is worked out from the
    // clock when the record is described.
    now = T + 1;
    EXPECT_EQ(describe(record), c.tooltip);
  }
}

TEST_F(BufferTest, TheRecordsAreOnePerTypeAndNoneAbove36) {
  for (uint32_t type = 0; type < 37; ++type) {
    // An assertion that stops the test, because the next two lines read through the pointer.
    ASSERT_NE(bar().getVIPRecord(type), nullptr);
    EXPECT_EQ(bar().getVIPRecord(type)->type, type);
    EXPECT_EQ(bar().getVIPRecord(type)->icon, 100 + type) << "from vipbuffinfo.xml";
  }
  // Both sides of the limit: 36 is the last type with a record, 37 the first without one, and 255
  // the largest a type byte can carry.
  EXPECT_EQ(bar().getVIPRecord(37), nullptr);
  EXPECT_EQ(bar().getVIPRecord(255), nullptr);
}

TEST_F(BufferTest, TheValuesOfTypesNotSentStay) {
  send({{0, 500}, {13, 1, 2}});
  send({{1, 300}});
  EXPECT_EQ(bar().getVIPRecord(0)->value1, 500u);
  EXPECT_EQ(bar().getVIPRecord(13)->value2, 2u);
  // The list follows the order of arrival, not of type: 1 came in the second message and stands
  // behind 13.
  EXPECT_EQ(listedTypes(), (std::vector<int>{0, 13, 1}));
  EXPECT_EQ(refreshes, 2) << "the VIP dependents re-read after each message";
}

TEST_F(BufferTest, AnEmptyMessageClearsEveryValueAndTheNextUpdateUnlistsThem) {
  send({{0, 500}, {2, 3600, 2}, {9, 3}, {13, 1, 2}});
  ASSERT_EQ(listedTypes(), (std::vector<int>{0, 2, 13}));
  const Bytes empty = VipMessage(Bytes{}, 0);
  // Four bytes are the message's head with a count of 0 and no entry behind it. This is a valid
  // message and returns 0, unlike one too short to hold its count.
  ASSERT_EQ(bar().onVIPData(empty.data(), 4), 0);
  for (uint32_t type = 0; type < 37; ++type) {
    EXPECT_EQ(bar().getVIPRecord(type)->value1, 0u) << type;
    EXPECT_EQ(bar().getVIPRecord(type)->value2, 0u) << type;
  }
  // The values are gone at once but the list is left as it was; entries drop out of it when an
  // update finds them ended.
  EXPECT_EQ(listedTypes(), (std::vector<int>{0, 2, 13})) << "until the next update";
  nextUpdate();  // the first call starts the period
  nextUpdate();
  EXPECT_TRUE(bar().listed().empty());
}

TEST_F(BufferTest, ADoubleExperienceOfAnHourIsListedUntilItsLastSecondInclusive) {
  send({{2, 3600, 2}});
  bar().update(false);  // starts the period
  // The end time is kStart + 3600. At exactly that second the entry still counts as running; one
  // second later it leaves the list and its rate of 2 becomes 0.
  now = kStart + 3600;
  nextUpdate();
  EXPECT_EQ(listedTypes(), std::vector<int>{2}) << "an end time equal to now is not past";
  now = kStart + 3601;
  nextUpdate();
  EXPECT_TRUE(bar().listed().empty());
  EXPECT_EQ(bar().getVIPRecord(2)->value2, 0u) << "an ended double experience clears its rate";
}

TEST_F(BufferTest, AnEncounterRateOfOneIsNeverListedWhileItsTimeRuns) {
  send({{18, 600, 1}});
  // More than one round, because the first update may do no more than start the period. The later
  // ones show that the periodic check does not list the entry either.
  for (int second = 0; second < 3; ++second) {
    now = kStart + second;
    nextUpdate();
    EXPECT_TRUE(bar().listed().empty());
  }
}

TEST_F(BufferTest, APkEntryWithOnlyTheDefendersTimeAheadShowsTheDefendersLine) {
  // At receipt value1 becomes kStart + 0 and value2 kStart + 600. One second later the first end
  // time is past and the second has 599 s left, shown as 09:59.
  send({{8, 0, 600}});
  now = kStart + 1;
  EXPECT_EQ(describe(*bar().getVIPRecord(8)), std::vector<std::string>{"DEFENDER 09:59"});
  // Preset to the "no type" value, so the check after the call shows that an active type 8 names
  // no type to report.
  uint8_t reported = client::hud::BuffData::kNoType;
  EXPECT_TRUE(bar().getVIPRecord(8)->isActive(reported));
  EXPECT_EQ(reported, client::hud::BuffData::kNoType);
  // One second past the later of the two end times, so neither line is left and the record is no
  // longer active.
  now = kStart + 601;
  // Starts as true so that the false expected below must have been set by the call.
  bool mainLine = true;
  EXPECT_TRUE(describe(*bar().getVIPRecord(8), &mainLine).empty());
  EXPECT_FALSE(mainLine);
  EXPECT_FALSE(bar().getVIPRecord(8)->isActive(reported));
}

// The message that changes type 14 keeps its old value, and the rest of
// it is applied, listed and reported all the same.
TEST_F(BufferTest, ChangingTypeFourteenKeepsItsValueAndTheRestOfTheMessageApplies) {
  // Type 14 goes first on purpose: the two entries behind it show that the reading carries on
  // after the refused change.
  send({{14, 7}, {2, 3600, 2}, {25, 600, 3}});
  EXPECT_EQ(bar().getVIPRecord(14)->value1, 0u);
  EXPECT_EQ(bar().getVIPRecord(2)->value1, kStart + 3600);
  EXPECT_EQ(bar().getVIPRecord(25)->value2, 3u);
  EXPECT_EQ(listedTypes(), (std::vector<int>{2, 25}));
  // A message reports the whole set of attribute types, so the pair is searched for and not
  // compared with the full list.
  EXPECT_NE(std::find(reports.begin(), reports.end(), std::make_pair(uint8_t{25}, 3u)),
            reports.end());
  EXPECT_EQ(refreshes, 1);
}

TEST_F(BufferTest, EveryMessageReportsTheAttributeTypesToTheEquipment) {
  // Two entries with the same end time, one with a value of 4 and one with 0. The reports carry
  // value2, so they can tell an ended buff that had a value from one that had none.
  send({{28, 600, 4}, {33, 600, 0}});
  std::vector<std::pair<uint8_t, uint32_t>> expected;
  // Ten types in ascending order, 27 not among them. Those the message did not send are reported
  // as well, with their stored value of 0.
  for (const uint8_t type : {25, 26, 28, 29, 30, 31, 32, 33, 34, 35})
    expected.emplace_back(type, type == 28 ? 4u : 0u);
  EXPECT_EQ(reports, expected);
  // Drops the reports of the receipt, so that what follows comes from the updates alone.
  reports.clear();
  bar().update(false);
  now = kStart + 601;
  nextUpdate();
  // Both entries ended at kStart + 600, but type 33 was at 0 already and gives no report; only the
  // change from 4 to 0 does.
  EXPECT_EQ(reports, (std::vector<std::pair<uint8_t, uint32_t>>{{28, 0}})) << "the ended buff";
  EXPECT_TRUE(bar().listed().empty());
}

// One damaged message. The data holds the entries without the head, and the count is what the head
// announces, which may differ from the bytes really there. The error is a part of the one line
// expected in the log.
struct CutCase {
  const char* what;
  Bytes data;
  uint16_t count;
  std::vector<int> listed;
  const char* error;
};

// Bytes past the message, a cut value and a type above 36 each stop the
// reading; the entries before stay applied.
TEST_F(BufferTest, TheMessageIsReadOnlyWithinItsOwnBytes) {
  // An entry is a type byte followed by one or two values of four bytes. Type 0 has one value and
  // takes 5 bytes; type 2 has two and takes 9, so the second block is 14 bytes long with its
  // second entry at byte 5.
  const Bytes hp = zephrin::writeVipBlock({{0, 500}});
  const Bytes hpAndTime = zephrin::writeVipBlock({{0, 500}, {2, 3600, 2}});
  // Takes the block by value, so the shared blocks above stay unchanged for the other rows.
  auto with = [](Bytes bytes, std::initializer_list<uint8_t> more) {
    bytes.insert(bytes.end(), more);
    return bytes;
  };
  // The smaller of count and bytes sent sets the end. With 200 announced and 14 sent, both entries
  // still apply. With 13 announced, the last byte of type 2's second value lies outside the count,
  // so the entry is cut although its byte was sent. In the "a cut value" row, type 2 has five of
  // its eight value bytes.
  const CutCase cases[] = {
      {"a count past the end", hpAndTime, 200, {0, 2}, "200 data bytes announced, 14 sent"},
      {"a cut value",
       with(hp, {2, 1, 2, 3, 4, 5}),
       11,
       {0},
       "the entry of type 2 at byte 5 is cut"},
      {"a cut value past the count", hpAndTime, 13, {0}, "the entry of type 2 at byte 5 is cut"},
      {"type 37", with(hp, {37, 1, 0, 0, 0}), 10, {0}, "nBuffType=37"},
      {"type 255", with(hpAndTime, {255}), 15, {0, 2}, "nBuffType=255"},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.what);
    bar().reset();
    // Made anew for each row, so the lines counted below belong to this message alone.
    orvix::test::CaptureAppender capture;
    const Bytes bytes = VipMessage(c.data, c.count);
    // A damaged entry is logged but the message still returns 0; -1 is kept for one whose count
    // cannot be read.
    ASSERT_EQ(bar().onVIPData(bytes.data(), static_cast<uint32_t>(bytes.size())), 0);
    EXPECT_EQ(listedTypes(), c.listed);
    // Type 0 stands before the fault in each row, so its value must have arrived.
    EXPECT_EQ(bar().getVIPRecord(0)->value1, 500u);
    int lines = 0;
    for (const std::string& line : capture.errorMessages())
      lines += line.find(c.error) != std::string::npos;
    EXPECT_EQ(lines, 1) << c.error;
  }
}

TEST_F(BufferTest, AMessageWithoutItsCountChangesNothing) {
  send({{0, 500}});
  const Bytes bytes = VipMessage(Bytes{}, 0);
  // Both lengths are below the four bytes of the head. The buffer does hold a full head, so it is
  // the length passed that decides, not what lies in memory.
  for (uint32_t length : {0u, 3u}) {
    EXPECT_EQ(bar().onVIPData(bytes.data(), length), -1);
    EXPECT_EQ(errorLines({"[DlgBuffer::onVIPData]", "no data count"}), 1);
    // Each length must write its own line; without this the second count would be 2.
    log.clear();
  }
  EXPECT_EQ(bar().onVIPData(nullptr, 8), -1);
  EXPECT_EQ(bar().getVIPRecord(0)->value1, 500u);
  // The one refresh is that of the valid message at the start; refused ones cause none.
  EXPECT_EQ(refreshes, 1);
}

TEST_F(BufferTest, TheMessageTablesRowReachesTheBarOnceLinked) {
  const cvgame::handlers::MessageRow* row = cvgame::handlers::findRow(595);
  ASSERT_NE(row, nullptr);
  const Bytes bytes = VipMessage({{0, 500}});
  client::hud::linkBufferMessages(true);
  // Nine bytes: the head of four and one entry of five.
  EXPECT_TRUE(cvgame::handlers::processRow(*row, nullptr, bytes.data(), 9));
  EXPECT_EQ(bar().getVIPRecord(0)->value1, 500u);
  EXPECT_FALSE(cvgame::handlers::processRow(*row, nullptr, bytes.data(), 3));
  client::hud::linkBufferMessages(false);
  orvix::test::CaptureAppender capture;
  // The same nine bytes that were accepted above are refused once the bar is unlinked.
  EXPECT_FALSE(cvgame::handlers::processRow(*row, nullptr, bytes.data(), 9));
}

struct InfoCase {
  const char* what;
  const char* file;             // null: no file
  std::vector<uint16_t> icons;  // of the types 0, 1, 2
  const char* error;            // null: none
};

// A bad id ends the reading; a file without its root leaves every icon 0.
// Neither ends the dialog's making.
TEST_F(BufferTest, TheIconsFileIsReadUpToItsFirstBadId) {
  // In the first row, id 40 stops the reading before id 2, whose icon therefore stays 0. An icon
  // left out reads as 0, and 70000 keeps its low 16 bits, 4464. A missing id counts as -1 and is
  // refused like a negative one, while entries read before it stay.
  const InfoCase cases[] = {
      {"ids 0, 1, 40, 2",
       "<root><buff id=\"0\" icon=\"7\"/><buff id=\"1\" icon=\"8\"/><buff id=\"40\" icon=\"3\"/>"
       "<buff id=\"2\" icon=\"9\"/></root>",
       {7, 8, 0},
       "[DlgBuffer::loadBuffInfo]: invalid id=40"},
      {"an icon left out",
       "<root><buff id=\"1\"/><buff id=\"2\" icon=\"70000\"/></root>",
       {0, 0, 70000 - 65536},
       nullptr},
      {"an id left out",
       "<root><buff id=\"2\" icon=\"5\"/><buff icon=\"3\"/></root>",
       {0, 0, 5},
       "[DlgBuffer::loadBuffInfo]: invalid id=-1"},
      {"a negative id",
       "<root><buff id=\"-2\" icon=\"5\"/></root>",
       {0, 0, 0},
       "[DlgBuffer::loadBuffInfo]: invalid id=-2"},
      {"no root",
       "<buffs><buff id=\"0\" icon=\"7\"/></buffs>",
       {0, 0, 0},
       "[DlgBuffer::loadBuffInfo]: lpRoot == NULL"},
      {"no file", nullptr, {0, 0, 0}, "[DlgBuffer::loadBuffInfo]: lpRoot == NULL"},
  };
  for (const InfoCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The icons are read while the dialog is made, so the old instance has to go before the next
    // file can take effect.
    DlgBuffer::destroy();
    // The row before left its file in the folder, so the row without a file must remove it.
    if (c.file != nullptr)
      writeData("vipbuffinfo.xml", c.file);
    else
      std::filesystem::remove(config() + "/vipbuffinfo.xml");
    log.clear();
    DlgBuffer* made = DlgBuffer::Instance();
    ASSERT_NE(made, nullptr);
    for (uint32_t type = 0; type < 3; ++type)
      EXPECT_EQ(made->getVIPRecord(type)->icon, c.icons[type]) << type;
    // Two checks together: exactly one line from the loader, and that line has the expected text.
    // A row without an error must have none.
    EXPECT_EQ(errorLines({"[DlgBuffer::loadBuffInfo]"}), c.error != nullptr ? 1 : 0);
    if (c.error != nullptr) {
      EXPECT_EQ(errorLines({c.error}), 1);
    }
    EXPECT_FALSE(log.contains("<Fatal>"));
    // No row names type 36, so a value here would be left over from an earlier instance or file.
    EXPECT_EQ(made->getVIPRecord(36)->icon, 0);
  }
}

}  // namespace
}  // namespace hud_tests
