// A duration as the buff dialogs show it.
#include <cstdio>

#include "zephrin/buff_data.h"

namespace zephrin {

// Hours appear once there is an hour or a day, so a day's text keeps its place for them: 90061
// gives "1:01:01:01", 3600 gives "01:00:00" and 59 gives "00:59".
std::string formatTimeText(uint32_t seconds) {
  const uint32_t days = seconds / 86400;
  const uint32_t hours = seconds % 86400 / 3600;
  const uint32_t minutes = seconds % 3600 / 60;
  const uint32_t secs = seconds % 60;
  char text[48];
  int used = 0;
  // The day count is the one part without a leading zero.
  if (days > 0) used += std::snprintf(text + used, sizeof text - used, "%u:", days);
  if (hours > 0 || days > 0) used += std::snprintf(text + used, sizeof text - used, "%.2u:", hours);
  used += std::snprintf(text + used, sizeof text - used, "%.2u:", minutes);
  std::snprintf(text + used, sizeof text - used, "%.2u", secs);
  return text;
}

}  // namespace zephrin
