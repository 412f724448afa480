// The daily windows of the SMS setup.
#include "sms/sms_text_rule.h"
#include "zephrin/sms_setup.h"

namespace zephrin {
namespace {

// Keeps the daily time windows and decides whether a given time is allowed. Times are minutes
// since midnight, and a window counts only while it is open. The setters refuse a bad index and
// otherwise apply the shared value rule, which also receives the window's changed mark.
bool validIndex(int32_t index) { return index >= 0 && index < CSmsPeriod::kPeriods; }

// The value rule on one of the window's times, which lie at odd places of
// the packed record and so are named, never referenced.
bool setTime(COnePeriod& period, bool start, int32_t value) {
  int32_t stored = start ? period.startTime : period.endTime;
  if (!setFieldValue(stored, value, period.changed)) return false;
  (start ? period.startTime : period.endTime) = stored;
  return true;
}

}  // namespace

bool COnePeriod::inPeriod(int32_t hour, int32_t minute) const {
  const int64_t time = int64_t{hour} * 60 + minute;
  // Both ends are excluded: with 480 to 600, 8:00 is outside, 8:01 inside and 10:00 outside again.
  return open != 0 && startTime < time && time < endTime;
}

bool CSmsPeriod::isAllowAllTime() const {
  for (const COnePeriod& period : periods)
    if (period.open != 0) return false;
  return true;
}

bool CSmsPeriod::timeOKToSendSMS(int32_t hour, int32_t minute) const {
  // No open window means no restriction, so closing the last one allows every time.
  if (isAllowAllTime()) return true;
  for (const COnePeriod& period : periods)
    if (period.inPeriod(hour, minute)) return true;
  return false;
}

bool CSmsPeriod::setAllowAllTime() {
  // True only when a window was really closed; the stored start and end times stay.
  bool closed = false;
  for (COnePeriod& period : periods) {
    if (period.open == 0) continue;
    period.open = 0;
    period.changed = 1;
    closed = true;
  }
  return closed;
}

COnePeriod& CSmsPeriod::Period(int32_t index) {
  // A bad index yields the first window instead of failing, so the reference is always valid.
  return periods[index >= 1 && index < kPeriods ? index : 0];
}

bool CSmsPeriod::setOpen(int32_t index, uint8_t value) {
  return validIndex(index) && setFieldValue(periods[index].open, value, periods[index].changed);
}

bool CSmsPeriod::setStartTime(int32_t index, int32_t value) {
  return validIndex(index) && setTime(periods[index], true, value);
}

bool CSmsPeriod::setEndTime(int32_t index, int32_t value) {
  return validIndex(index) && setTime(periods[index], false, value);
}

}  // namespace zephrin
