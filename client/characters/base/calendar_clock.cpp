// The calendar clock of the local player's times.
#include "client/characters/calendar_clock.h"

#include <ctime>

namespace client::characters {
namespace {
CalendarSource g_source = nullptr;
}  // namespace

uint32_t calendarSeconds() {
  if (g_source != nullptr) return g_source();
  return static_cast<uint32_t>(std::time(nullptr));
}

void setCalendarSource(CalendarSource source) { g_source = source; }

}  // namespace client::characters
