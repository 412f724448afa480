// The count-down's message on arbitrary bytes: the first four bytes are
// the count, the rest the script's message with the count in it. Oracle:
// only the one integer is read, so every other conversion stands as its
// own text and the message grows by at most one field; the text without
// the flag is the message itself; and the same input gives the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "client/data/text_format.h"
#include "client/hud/common/timed_dialogs.h"
#include "quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    silenceLogForFuzzing();
    return true;
  }();
  (void)quiet;
  if (size < 4) return 0;
  int32_t count = 0;
  std::memcpy(&count, data, sizeof count);
  const std::string message(reinterpret_cast<const char*>(data) + 4, size - 4);
  const std::string upToZero(message.c_str());
  using client::hud::CDlgCount;
  const std::string shown = client::hud::CountMessage(upToZero, count, CDlgCount::kCountInMessage);
  // One field of at most the formatter's width, or the integer's digits.
  constexpr size_t kOneField = static_cast<size_t>(cvdata::kMaxFormatField) + 24;
  if (shown.size() > upToZero.size() + kOneField) std::abort();
  if (shown != client::hud::CountMessage(upToZero, count,
                                         CDlgCount::kCountInMessage | CDlgCount::kCountLabel))
    std::abort();
  if (client::hud::CountMessage(upToZero, count, CDlgCount::kCountLabel) != upToZero) std::abort();
  return 0;
}
