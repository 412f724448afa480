#pragma once
// The calendar time in whole seconds that the local player's online time
// and its world entry and leave read: std::time, unless a test sets its
// own source. Main thread only.
#include <cstdint>

namespace client::characters {

using CalendarSource = uint32_t (*)();

// Whole seconds since 1970 (low 32 bits), or the set source's answer.
uint32_t calendarSeconds();
// Sets the source; null sets std::time again.
void setCalendarSource(CalendarSource source);

}  // namespace client::characters
