#pragma once
// Wall-clock times of script alarms: the parsed form of a time text such as
// "H8;N30" and the test whether an alarm is due between two checks.
#include <cstdint>
#include <ctime>

namespace orvix::kernel {

struct AlarmTime {
  // Set for each field the text gave; an unset field matches any time.
  bool hasYear = false;
  bool hasMonth = false;
  bool hasDay = false;
  bool hasHour = false;
  bool hasWeekday = false;
  int32_t second = 0;  // always 0
  int32_t minute = 0;  // 0 when not given
  int32_t hour = 0;
  int32_t day = 0;      // day of month, 1..31
  int32_t month = 0;    // 0..11
  int32_t year = 0;     // years since 1900
  int32_t weekday = 0;  // 0 (Sunday) .. 6
};

// Parses fields separated by ';', each a letter (either case) directly
// followed by a decimal number: Y year, M month, D day, H hour, N minute,
// W weekday. Other letters and empty fields are ignored; a later field
// overrides an earlier one. Numbers are read as atoi reads them but saturate
// at the 32-bit range instead of overflowing. A null text gives the defaults.
AlarmTime ParseAlarmTime(const char* text);

// True when the alarm's minute point lies after the last check and not after
// now (minute × 256 + second, with the wrap of one hour handled), and every
// field the alarm gives equals that of now.
bool IsAlarmDue(const AlarmTime& alarm, const std::tm& last, const std::tm& now);

}  // namespace orvix::kernel
