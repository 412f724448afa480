// The death and soul-release messages on arbitrary bytes. Oracle: a
// message shorter than six bytes is refused and leaves the milliseconds as
// they were; a longer one gives the little-endian u32 after the id.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "client/hud/common/resurrection_dialogs.h"
#include "quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    silenceLogForFuzzing();
    return true;
  }();
  (void)quiet;
  const auto length = static_cast<uint32_t>(size);
  for (const char* name : {"GMA2C_USER_DEAD", "GMA2C_RELEASE_SOUL"}) {
    uint32_t ms = 0xA5A5A5A5u;
    const bool read = client::hud::ReadCountDownMessage(name, data, length, ms);
    if (read != (size >= 6)) std::abort();
    if (!read && ms != 0xA5A5A5A5u) std::abort();
    if (read && ms != (static_cast<uint32_t>(data[2]) | static_cast<uint32_t>(data[3]) << 8 |
                       static_cast<uint32_t>(data[4]) << 16 | static_cast<uint32_t>(data[5]) << 24))
      std::abort();
  }
  return 0;
}
