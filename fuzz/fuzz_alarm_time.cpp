// Alarm time texts: any text parses; the parsed time written back as a text
// parses to the same time; the due test accepts any pair of clock readings.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "script/alarm_time.h"

namespace {

using orvix::kernel::AlarmTime;

std::string format(const AlarmTime& a) {
  std::string text;
  auto field = [&](char letter, bool given, int32_t value) {
    if (given) text += letter + std::to_string(value) + ";";
  };
  field('Y', a.hasYear, a.year);
  field('M', a.hasMonth, a.month);
  field('D', a.hasDay, a.day);
  field('H', a.hasHour, a.hour);
  field('W', a.hasWeekday, a.weekday);
  field('N', true, a.minute);
  return text;
}

bool same(const AlarmTime& a, const AlarmTime& b) {
  return a.hasYear == b.hasYear && a.hasMonth == b.hasMonth && a.hasDay == b.hasDay &&
         a.hasHour == b.hasHour && a.hasWeekday == b.hasWeekday && a.second == b.second &&
         a.minute == b.minute && (!a.hasHour || a.hour == b.hour) &&
         (!a.hasDay || a.day == b.day) && (!a.hasMonth || a.month == b.month) &&
         (!a.hasYear || a.year == b.year) && (!a.hasWeekday || a.weekday == b.weekday);
}

std::tm clockFrom(const uint8_t* bytes) {
  std::tm t{};
  t.tm_sec = bytes[0] % 61;
  t.tm_min = bytes[1] % 60;
  t.tm_hour = bytes[2] % 24;
  t.tm_wday = bytes[3] % 7;
  t.tm_mday = 1 + bytes[4] % 31;
  t.tm_mon = bytes[5] % 12;
  t.tm_year = 100 + bytes[6];
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first fourteen bytes, when present, are two clock readings.
  std::tm last{}, now{};
  if (size >= 14) {
    last = clockFrom(data);
    now = clockFrom(data + 7);
    data += 14;
    size -= 14;
  }
  const std::string text(reinterpret_cast<const char*>(data), size);
  AlarmTime alarm = orvix::kernel::ParseAlarmTime(text.c_str());
  if (alarm.second != 0) std::abort();
  AlarmTime again = orvix::kernel::ParseAlarmTime(format(alarm).c_str());
  if (!same(alarm, again)) std::abort();
  bool due = orvix::kernel::IsAlarmDue(alarm, last, now);
  // Never due at the very instant of the last check.
  if (orvix::kernel::IsAlarmDue(alarm, now, now)) std::abort();
  (void)due;
  return 0;
}
