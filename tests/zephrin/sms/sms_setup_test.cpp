// The SMS setup records: windows, texts, the blacklist, templates, the
// server's byte layout and the change records.
#include "zephrin/sms_setup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/capture_appender.h"
#include "zephrin/sms_bytes.h"

namespace {

using namespace zephrin;
using namespace zephrin::test;

// Checks the SMS records in memory and as bytes from the server. Setters return true when the
// stored value really changed, and many also raise a changed flag, so the tests often make the
// same call twice and clear the flag in between. Times are minutes of the day, and a time must lie
// between the two ends of an open window. Server data arrives in two ways: a whole setup copied
// over the object, or single change records that applyChange turns into the same kind of updates.
TEST(SmsPeriod, WindowsAreStrict) {
  CSmsPeriod period;
  EXPECT_TRUE(period.isAllowAllTime());
  // With no window open there is no limit, so every time is accepted.
  EXPECT_TRUE(period.timeOKToSendSMS(3, 0));
  ASSERT_TRUE(period.setOpen(1, 1));
  ASSERT_TRUE(period.setStartTime(1, 480));
  ASSERT_TRUE(period.setEndTime(1, 1320));
  // The hour and minute are added up before the comparison: 7:61 is minute 481 and passes, though
  // 61 is no real minute. 8:00 is 480 and 22:00 is 1320, the two ends themselves, and both are
  // refused.
  const struct {
    int hour, minute;
    bool ok;
  } cases[] = {{8, 0, false},  {8, 1, true},  {21, 59, true},
               {22, 0, false}, {3, 0, false}, {7, 61, true}};
  for (const auto& c : cases)
    EXPECT_EQ(period.timeOKToSendSMS(c.hour, c.minute), c.ok) << c.hour << ":" << c.minute;
  EXPECT_FALSE(period.isAllowAllTime());
  EXPECT_FALSE(period.Period(0).inPeriod(12, 0));  // closed window
}

TEST(SmsPeriod, SettersReportChanges) {
  CSmsPeriod period;
  EXPECT_TRUE(period.setOpen(2, 1));
  EXPECT_EQ(period.periods[2].changed, 1);
  EXPECT_FALSE(period.setOpen(2, 1));
  EXPECT_FALSE(period.setEndTime(3, 1439));  // the constructed value
  EXPECT_EQ(period.periods[3].changed, 0);
  // Windows run from 0 to 4. The setters refuse other indices, while Period() below answers them
  // with window 0, so its caller cannot tell a bad index from the first window.
  for (int index : {-1, 5, 1000}) {
    EXPECT_FALSE(period.setOpen(index, 1)) << index;
    EXPECT_FALSE(period.setStartTime(index, 5)) << index;
    EXPECT_FALSE(period.setEndTime(index, 5)) << index;
  }
  EXPECT_EQ(&period.Period(7), &period.periods[0]);
  EXPECT_EQ(&period.Period(0), &period.periods[0]);
  EXPECT_EQ(&period.Period(-3), &period.periods[0]);
  EXPECT_EQ(&period.Period(4), &period.periods[4]);
  // The flag is still up from setOpen, so it is cleared to show that closing the window raises it
  // again.
  period.periods[2].changed = 0;
  EXPECT_TRUE(period.setAllowAllTime());
  EXPECT_EQ(period.periods[2].open, 0);
  EXPECT_EQ(period.periods[2].changed, 1);
  EXPECT_FALSE(period.setAllowAllTime());
}

TEST(SmsTexts, TextRule) {
  const struct {
    std::string text;
    std::string stored;
  } cases[] = {{"12345", "12345"}, {std::string(40, '9'), std::string(29, '9')}, {"", ""}};
  for (const auto& c : cases) {
    CPersonalInfo info;
    // The field starts with other text, so that storing "" is a change too.
    std::strcpy(info.phoneNumber, "x");
    EXPECT_TRUE(info.setPhoneNumber(c.text.c_str())) << c.text;
    EXPECT_EQ(info.getPhoneNumber(), c.stored);
    EXPECT_EQ(info.changed, 1);
    info.changed = 0;
    // The new text is compared after the cut: 40 nines against the 29 stored count as equal.
    EXPECT_FALSE(info.setPhoneNumber(c.text.c_str())) << c.text;
    EXPECT_EQ(info.changed, 0);
  }
  CPersonalInfo info;
  EXPECT_FALSE(info.setSelfIntroduce(nullptr));
  EXPECT_TRUE(info.setSelfIntroduce(std::string(150, 'a').c_str()));
  EXPECT_EQ(info.getSelfIntroduce().size(), 99u);
  // The area of a fresh record is 0 already, so nothing changes.
  EXPECT_FALSE(info.setArea(0));
  EXPECT_TRUE(info.setArea(5));
  EXPECT_EQ(info.changed, 1);  // from the text; setArea leaves it
  info.changed = 0;
  EXPECT_TRUE(info.setArea(6));
  EXPECT_EQ(info.changed, 0);
  CSmsTemplate entry;
  // Names hold 19 characters and contents 139, one byte of each field being kept for the ending
  // zero.
  EXPECT_TRUE(entry.setName(std::string(25, 'n').c_str()));
  EXPECT_EQ(entry.getName(), std::string(19, 'n'));
  EXPECT_TRUE(entry.setContent(std::string(200, 'c').c_str()));
  EXPECT_EQ(entry.getContent(), std::string(139, 'c'));
}

TEST(SmsSetup, Blacklist) {
  CSmsSetup setup;
  // Id 0 does not count as an entry: it can be neither added, found nor removed.
  EXPECT_FALSE(setup.addToBlacklist(0));
  EXPECT_FALSE(setup.inBlacklist(0));
  EXPECT_TRUE(setup.addToBlacklist(9));
  EXPECT_EQ(setup.blacklistChanged, 1);
  EXPECT_FALSE(setup.addToBlacklist(9));
  // Ids 100 to 158 are 59 entries, which with 9 fill the 60 slots.
  for (uint32_t id = 100; id < 159; ++id) ASSERT_TRUE(setup.addToBlacklist(id));
  EXPECT_FALSE(setup.addToBlacklist(500));  // all 60 used
  EXPECT_TRUE(setup.delFromBlacklist(120));
  EXPECT_FALSE(setup.delFromBlacklist(120));
  EXPECT_FALSE(setup.delFromBlacklist(0));
  EXPECT_TRUE(setup.addToBlacklist(500));  // into the freed slot
  EXPECT_TRUE(setup.inBlacklist(500));
  // A repeated id (as the server may send it): only the first slot is freed.
  CSmsSetup twice;
  // The blacklist starts at byte 198, so this puts id 7 into slots 0 and 1. Going around
  // addToBlacklist is needed, as it refuses an id already listed.
  std::memcpy(reinterpret_cast<uint8_t*>(&twice) + 198, "\x07\0\0\0\x07\0\0\0", 8);
  EXPECT_TRUE(twice.delFromBlacklist(7));
  EXPECT_TRUE(twice.inBlacklist(7));
  EXPECT_TRUE(twice.delFromBlacklist(7));
  EXPECT_FALSE(twice.inBlacklist(7));
}

TEST(SmsSetup, Templates) {
  CSmsSetup setup;
  // Two templates share ID 5, and setTemplate writes to the first one it meets. Its second
  // argument picks the field: 0 for the content, 2 for the name.
  setup.templates[1].ID = 5;
  setup.templates[3].ID = 5;
  EXPECT_TRUE(setup.setTemplate(5, 0, "content"));
  EXPECT_EQ(setup.templates[1].getContent(), "content");
  EXPECT_EQ(setup.templates[3].getContent(), "");
  EXPECT_TRUE(setup.setTemplate(5, 2, "name"));
  EXPECT_EQ(setup.templates[1].getName(), "name");
  EXPECT_FALSE(setup.setTemplate(6, 0, "x"));
  EXPECT_EQ(setup.getSmsTemplate(4), &setup.templates[4]);
  // getSmsTemplate takes a position and not an ID, so 5 finds nothing although two templates carry
  // that ID.
  EXPECT_EQ(setup.getSmsTemplate(5), nullptr);
  EXPECT_EQ(setup.getSmsTemplate(-1), nullptr);
}

TEST(SmsSetup, ServerBytesLaidOver) {
  CSmsSetup fresh;
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(fresh._smsInfoToFriend._smsPeriod.periods[i].getEndTime(), 1439);
  const auto bytes = fullSetupRecord();
  CSmsSetup setup;
  // The copy works only while the members stay packed as in the record: five windows of 10 bytes
  // from 148 end at 198, where the blacklist begins, and five templates of 165 bytes from 439 end
  // at 1264.
  std::memcpy(&setup, bytes.data(), sizeof setup);
  const CPersonalInfo& info = setup._smsInfoToFriend._personalInfo;
  EXPECT_EQ(info.getID(), 0x11u);
  EXPECT_EQ(info.getRoleID(), 0x22u);
  EXPECT_EQ(info.getArea(), 0x33u);
  // The field has no ending zero, so the getter must stop at the field's size and not run on into
  // the next one.
  EXPECT_EQ(info.getPhoneNumber(), std::string(30, 'p'));
  EXPECT_EQ(info.getSelfIntroduce(), std::string(100, 'i'));
  EXPECT_EQ(info.getOpenSMS(), 1);
  CSmsPeriod& period = setup._smsInfoToFriend._smsPeriod;
  EXPECT_EQ(period.getID(), 0x44u);
  EXPECT_EQ(period.Period(2).getStartTime(), 480);
  EXPECT_EQ(period.Period(2).getEndTime(), 1320);
  EXPECT_TRUE(period.timeOKToSendSMS(12, 0));
  EXPECT_TRUE(setup.inBlacklist(777));
  for (int t = 0; t < 5; ++t) {
    EXPECT_EQ(setup.getSmsTemplate(t)->getID(), 100u + t);
    EXPECT_EQ(setup.getSmsTemplate(t)->getName(), std::string(20, 'n'));
    EXPECT_EQ(setup.getSmsTemplate(t)->getContent(), std::string(140, 'c'));
  }
  // A setter over a full field writes its own terminated text.
  EXPECT_TRUE(setup._smsInfoToFriend._personalInfo.setPhoneNumber(std::string(30, 'p').c_str()));
  // The 30 characters are cut to 29, which differs from the full field, so the setter reports a
  // change.
  EXPECT_EQ(setup._smsInfoToFriend._personalInfo.getPhoneNumber(), std::string(29, 'p'));
}

TEST(SmsChange, EveryKind) {
  CSmsInfoToFriend info;
  // The steps share one record, so their order matters. Kind 3 stores 9 as 1, which is why a 1
  // after it changes nothing. Kind 4 closes the window opened by kind 5 but keeps its times, and
  // kind 8 turns off what kind 9 turns on again. Window 9 and kinds 0 and 11 are refused.
  const struct {
    std::vector<uint8_t> record;
    bool result;
  } steps[] = {
      {changeValue(1, 42), true},         {changeValue(1, 42), false},
      {changeText(2, "hi there"), true},  {changeText(2, "hi there"), false},
      {changeValue(3, 9), true},          {changeValue(3, 1), false},
      {changeWindow(5, 3, 1), true},      {changeWindow(5, 3, 1), false},
      {changeWindow(6, 3, 600), true},    {changeWindow(7, 3, 700), true},
      {changeWindow(7, 9, 700), false},   {changeRecord(4), true},
      {changeRecord(4), false},           {changeRecord(8), true},
      {changeRecord(8), false},           {changeRecord(9), true},
      {changeText(10, "555-1234"), true}, {changeText(10, "555-1234"), false},
      {changeRecord(0), false},           {changeRecord(11), false},
  };
  for (size_t i = 0; i < std::size(steps); ++i)
    EXPECT_EQ(info.applyChange(steps[i].record.data(), steps[i].record.size()), steps[i].result)
        << i;
  EXPECT_EQ(info._personalInfo.getArea(), 42u);
  EXPECT_EQ(info._personalInfo.getSelfIntroduce(), "hi there");
  EXPECT_EQ(info._personalInfo.getOpenSMS(), 1);
  EXPECT_EQ(info._personalInfo.getPhoneNumber(), "555-1234");
  EXPECT_EQ(info._smsPeriod.Period(3).getOpen(), 0);  // closed again by kind 4
  EXPECT_EQ(info._smsPeriod.Period(3).getStartTime(), 600);
  EXPECT_EQ(info._smsPeriod.Period(3).getEndTime(), 700);
  EXPECT_FALSE(info.applyChange(nullptr, 20));
}

TEST(SmsChange, ShortRecordsAreRefused) {
  const std::vector<uint8_t> full[] = {
      changeValue(1, 1),     changeText(2, "ab"),   changeValue(3, 1),     changeRecord(4),
      changeWindow(5, 0, 1), changeWindow(6, 0, 5), changeWindow(7, 0, 5), changeRecord(8),
      changeRecord(9),       changeText(10, "12"),
  };
  for (const auto& record : full) {
    // Every shorter length is tried. For the texts this includes the one that lacks just the final
    // zero.
    for (size_t length = 0; length < record.size(); ++length) {
      orvix::test::CaptureAppender log;
      // A copy of exactly this length keeps the missing bytes from still lying behind the end.
      std::vector<uint8_t> cut(record.begin(), record.begin() + length);
      CSmsInfoToFriend info;
      EXPECT_FALSE(info.applyChange(cut.data(), cut.size())) << int(record[6]) << "/" << length;
      // The kind sits in byte 6, so a log line is expected only once at least 7 bytes are there.
      if (length > 6) EXPECT_FALSE(log.lines().empty()) << int(record[6]) << "/" << length;
    }
    // Whole, each applies; closing windows or messages of a fresh record
    // changes nothing.
    CSmsInfoToFriend info;
    const bool changes = record[6] != 4 && record[6] != 8;
    EXPECT_EQ(info.applyChange(record.data(), record.size()), changes) << int(record[6]);
  }
}

}  // namespace
