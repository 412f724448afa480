// Alarm time texts and the due test between two checks.
#include <gtest/gtest.h>

#include <climits>

#include "script/alarm_time.h"

namespace orvix::kernel {
namespace {

// Alarm texts such as "H8;N30" are parsed and compared field by field with a value built by hand,
// and other texts are parsed and checked against pairs of clock readings. Both tests run over
// tables of cases and print the text on failure to identify the row. The due test goes through the
// parser too, so a parsing error can show up in either.
struct ParseCase {
  const char* text;
  AlarmTime expected;
};

AlarmTime make(std::initializer_list<std::pair<char, int32_t>> fields) {
  AlarmTime a;
  for (auto [letter, value] : fields) {
    switch (letter) {
      case 'Y':
        a.year = value;
        a.hasYear = true;
        break;
      case 'M':
        a.month = value;
        a.hasMonth = true;
        break;
      case 'D':
        a.day = value;
        a.hasDay = true;
        break;
      case 'H':
        a.hour = value;
        a.hasHour = true;
        break;
      // The minute has no presence flag, so a text without N cannot be told from one with N0: both
      // mean minute 0.
      case 'N': a.minute = value; break;
      case 'W':
        a.weekday = value;
        a.hasWeekday = true;
        break;
    }
  }
  return a;
}

void expectSame(const AlarmTime& a, const AlarmTime& b, const char* text) {
  EXPECT_EQ(a.hasYear, b.hasYear) << text;
  EXPECT_EQ(a.hasMonth, b.hasMonth) << text;
  EXPECT_EQ(a.hasDay, b.hasDay) << text;
  EXPECT_EQ(a.hasHour, b.hasHour) << text;
  EXPECT_EQ(a.hasWeekday, b.hasWeekday) << text;
  // The second is compared with 0 and not with b, as no letter sets it.
  EXPECT_EQ(a.second, 0) << text;
  EXPECT_EQ(a.minute, b.minute) << text;
  EXPECT_EQ(a.hour, b.hour) << text;
  EXPECT_EQ(a.day, b.day) << text;
  EXPECT_EQ(a.month, b.month) << text;
  EXPECT_EQ(a.year, b.year) << text;
  EXPECT_EQ(a.weekday, b.weekday) << text;
}

TEST(AlarmTimeText, Fields) {
  // Values are not checked against clock ranges: H-2 stays -2, and numbers too long for 32 bits
  // stop at the limits. A bare H counts as present with value 0.
  const ParseCase cases[] = {
      {"H8;N30", make({{'H', 8}, {'N', 30}})},
      {"h8;n30", make({{'H', 8}, {'N', 30}})},
      {"W1;H20;N0", make({{'W', 1}, {'H', 20}, {'N', 0}})},
      {"Y126;M11;D24;H23;N59", make({{'Y', 126}, {'M', 11}, {'D', 24}, {'H', 23}, {'N', 59}})},
      {"H8", make({{'H', 8}})},  // no minute: minute 0
      {"", make({})},
      {";;;", make({})},
      {"H8; N30", make({{'H', 8}})},   // the letter must come first
      {"N10;N20", make({{'N', 20}})},  // a later field wins
      {"X5;H3", make({{'H', 3}})},     // other letters are ignored
      {"H 7", make({{'H', 7}})},       // atoi skips leading blanks
      {"H-2", make({{'H', -2}})},
      {"N12abc", make({{'N', 12}})},
      {"H", make({{'H', 0}})},
      {"N99999999999999999999", make({{'N', INT32_MAX}})},
      {"N-99999999999999999999", make({{'N', INT32_MIN}})},
  };
  for (const ParseCase& c : cases) expectSame(ParseAlarmTime(c.text), c.expected, c.text);
  // A null text parses like an empty one; the label is passed separately because there is no text
  // to show.
  expectSame(ParseAlarmTime(nullptr), make({}), "(null)");
}

// Fields follow std::tm: months count from 0 and years from 1900, so the defaults mean 14 December
// 2026. Alarm texts use the same numbers, which is why M11 and Y126 match these defaults.
std::tm at(int wday, int hour, int minute, int second, int mday = 14, int mon = 11,
           int year = 126) {
  std::tm t{};
  t.tm_wday = wday;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_mday = mday;
  t.tm_mon = mon;
  t.tm_year = year;
  return t;
}

struct DueCase {
  const char* text;
  std::tm last;
  std::tm now;
  bool due;
};

TEST(AlarmTimeText, DueBetweenChecks) {
  // An alarm is due when its minute is reached after last and no later than now: 8:29:59 to
  // 8:30:00 fires H8;N30, but 8:30:00 to 8:30:01 does not fire it again. Fields left out match any
  // value, so N0 fires at each turn of the hour, where the minute drops from 59 to 0.
  const DueCase cases[] = {
      {"H8;N30", at(1, 8, 29, 59), at(1, 8, 30, 0), true},
      {"H8;N30", at(1, 8, 30, 0), at(1, 8, 30, 1), false},   // already past at the last check
      {"H8;N30", at(1, 9, 29, 59), at(1, 9, 30, 0), false},  // wrong hour
      {"N0", at(1, 9, 59, 59), at(1, 10, 0, 0), true},       // the hour turned
      {"N0", at(1, 10, 0, 0), at(1, 10, 0, 1), false},
      {"N30", at(1, 9, 59, 59), at(1, 10, 0, 0), false},
      {"N59", at(1, 9, 58, 59), at(1, 9, 59, 0), true},
      {"W1;H20;N0", at(1, 19, 59, 59), at(1, 20, 0, 0), true},
      {"W1;H20;N0", at(2, 19, 59, 59), at(2, 20, 0, 0), false},
      {"D15;N0", at(1, 9, 59, 59, 15), at(1, 10, 0, 0, 15), true},
      {"D15;N0", at(1, 9, 59, 59, 14), at(1, 10, 0, 0, 14), false},
      {"M11;Y126;N5", at(1, 3, 4, 30), at(1, 3, 5, 0), true},
      {"M10;N5", at(1, 3, 4, 30), at(1, 3, 5, 0), false},
      {"Y125;N5", at(1, 3, 4, 30), at(1, 3, 5, 0), false},
  };
  for (const DueCase& c : cases)
    EXPECT_EQ(IsAlarmDue(ParseAlarmTime(c.text), c.last, c.now), c.due)
        << c.text << " last " << c.last.tm_hour << ":" << c.last.tm_min << ":" << c.last.tm_sec;
}

}  // namespace
}  // namespace orvix::kernel
