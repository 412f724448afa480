// Mail messages from the server: the input is decoded as a title list, as
// a mail content and as one title and one attachment. Every decoder reads
// no more than it was given, keeps its counts within their limits, and
// keeps its texts terminated inside their fields.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "quiet_log.h"
#include "zephrin/mail.h"

namespace {

void checkTitle(const zephrin::CMailTitleData& title) {
  if (strnlen(title.sender, sizeof title.sender) >= sizeof title.sender) __builtin_trap();
  if (strnlen(title.title, sizeof title.title) >= sizeof title.title) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  if (size > UINT32_MAX) return 0;
  // An exact copy, so that the sanitizer sees any read past the message.
  const std::vector<uint8_t> bytes(data, data + size);
  const uint32_t length = static_cast<uint32_t>(size);

  zephrin::GMA2C_Mail_GetMailTitleListResult list;
  if (list.SerializeFrom(bytes.data(), length) > length) __builtin_trap();
  if (list.titles.size() > zephrin::GMA2C_Mail_GetMailTitleListResult::kMaxTitles) __builtin_trap();
  for (const auto& title : list.titles) checkTitle(title);

  zephrin::GMA2C_Mail_GetMailContextResult content;
  if (content.SerializeFrom(bytes.data(), length) > length) __builtin_trap();
  if (content.attachments.size() > zephrin::GMA2C_Mail_GetMailContextResult::kMaxAttachments)
    __builtin_trap();
  if (strnlen(content.text, sizeof content.text) >= sizeof content.text) __builtin_trap();
  for (const auto& attach : content.attachments)
    if (attach.keptBlockLength() > zephrin::CMailAttachData::kBlockRoom ||
        attach.keptExtraLength() > zephrin::CMailAttachData::kExtraRoom)
      __builtin_trap();

  zephrin::CMailTitleData title;
  if (title.SerializeFrom(bytes.data(), length) > length) __builtin_trap();
  checkTitle(title);
  zephrin::CMailAttachData attach;
  if (attach.SerializeFrom(bytes.data(), length) > length) __builtin_trap();
  return 0;
}
