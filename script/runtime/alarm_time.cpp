/*
 * Reads an alarm text such as "H12;N30" into an AlarmTime and tells whether that time was reached
 * between two checks of the local clock. The parser marks the date and hour fields it meets, and
 * the due test compares only marked ones, so an hour or date field left out matches any value. The
 * minute has no mark and always takes part.
 */
#include "script/alarm_time.h"

#include <cctype>
#include <climits>

namespace orvix::kernel {
namespace {

// atoi without its overflow: leading blanks, an optional sign, digits; the
// value saturates at the int32 range.
int32_t readNumber(const char* p, const char* end) {
  while (p < end && std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = (*p++ == '-');
  int64_t value = 0;
  for (; p < end && *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    // Holding the value at 2147483648, one above INT32_MAX, lets a minus sign still reach
    // INT32_MIN; without a sign it is cut to INT32_MAX below.
    if (value > static_cast<int64_t>(INT32_MAX) + 1) value = static_cast<int64_t>(INT32_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  return static_cast<int32_t>(value);
}

}  // namespace

AlarmTime ParseAlarmTime(const char* text) {
  AlarmTime alarm;
  if (!text) return alarm;
  const char* field = text;
  while (true) {
    const char* end = field;
    while (*end && *end != ';') ++end;
    // Empty fields, as in "H12;;N30", are skipped.
    if (end > field) {
      int32_t value = readNumber(field + 1, end);
      switch (std::toupper(static_cast<unsigned char>(*field))) {
        case 'Y':
          alarm.year = value;
          alarm.hasYear = true;
          break;
        case 'M':
          alarm.month = value;
          alarm.hasMonth = true;
          break;
        case 'D':
          alarm.day = value;
          alarm.hasDay = true;
          break;
        case 'H':
          alarm.hour = value;
          alarm.hasHour = true;
          break;
        case 'N': alarm.minute = value; break;
        case 'W':
          alarm.weekday = value;
          alarm.hasWeekday = true;
          break;
        default: break;
      }
    }
    if (!*end) break;
    field = end + 1;
  }
  return alarm;
}

bool IsAlarmDue(const AlarmTime& alarm, const std::tm& last, const std::tm& now) {
  int64_t lastPoint = static_cast<int64_t>(last.tm_min) * 256 + last.tm_sec;
  int64_t nowPoint = static_cast<int64_t>(now.tm_min) * 256 + now.tm_sec;
  int64_t alarmPoint = static_cast<int64_t>(alarm.minute) * 256 + alarm.second;
  if (nowPoint < lastPoint) {
    // The hour turned between the checks.
    nowPoint += 65536;
    // With last at 59:58 (15162) and now at 00:01 (1, raised to 65537), an alarm at 00:00 moves
    // from 0 to 65536 and is due.
    if (lastPoint > alarmPoint) alarmPoint += 65536;
  }
  // The interval excludes last and includes now, so checks that follow on from each other do not
  // fire an alarm twice.
  if (!(lastPoint < alarmPoint && alarmPoint <= nowPoint)) return false;
  if (alarm.hasHour && now.tm_hour != alarm.hour) return false;
  if (alarm.hasDay && now.tm_mday != alarm.day) return false;
  if (alarm.hasWeekday && now.tm_wday != alarm.weekday) return false;
  if (alarm.hasMonth && now.tm_mon != alarm.month) return false;
  if (alarm.hasYear && now.tm_year != alarm.year) return false;
  return true;
}

}  // namespace orvix::kernel
