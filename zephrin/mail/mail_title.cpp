// The mail title records and the list of them.
#include "mail/mail_records.h"
#include "orvix/kernel/logger.h"
#include "zephrin/mail.h"

namespace zephrin {
namespace {

using mail::Read;

// A length-prefixed text, kept with a terminating zero.
Read readTitleText(MessageReader& cursor, char* field, uint32_t max) {
  uint8_t length = 0;
  if (!cursor.u8(length)) return Read::Short;
  // Refused before a byte is copied. The field must have room for max + 1 characters, as a text of
  // exactly max still gets its terminator.
  if (length > max) return Read::Refused;
  if (!cursor.bytes(field, length, length)) return Read::Short;
  field[length] = '\0';
  return Read::Complete;
}

Read readTitle(CMailTitleData& title, MessageReader& cursor) {
  // The order on the wire is mail id, flags, sender, title and then the four values.
  if (!mail::readMailId(cursor, title.mailId) || !cursor.u8(title.flags)) return Read::Short;
  for (auto [field, max] : {std::pair{title.sender, CMailTitleData::kMaxSender},
                            std::pair{title.title, CMailTitleData::kMaxTitle}}) {
    const Read text = readTitleText(cursor, field, max);
    // Passed on unchanged because the callers treat the two failures differently: a short title is
    // kept as far as it came, a refused one is not.
    if (text != Read::Complete) return text;
  }
  // Stops at the first missing value; the later ones keep what they held.
  const bool values = cursor.u32(title.value1) && cursor.u32(title.value2) &&
                      cursor.i32(title.value3) && cursor.i32(title.value4);
  return values ? Read::Complete : Read::Short;
}

}  // namespace

uint32_t CMailTitleData::SerializeFrom(const uint8_t* data, uint32_t size) {
  MessageReader cursor(data, size);
  // Just a text over its maximum gives 0 here; a record that ends early gives the bytes read so
  // far.
  if (readTitle(*this, cursor) == Read::Refused) {
    orvix::kernel::LogWarn("[CMailTitleData::SerializeFrom]!\r\n");
    return 0;
  }
  return cursor.position();
}

uint32_t GMA2C_Mail_GetMailTitleListResult::SerializeFrom(const uint8_t* data, uint32_t size) {
  MessageReader cursor(data, size);
  uint16_t messageId = 0;
  uint8_t count = 0;
  if (!cursor.u16(messageId) || !cursor.u8(result) || !cursor.u8(more) || !cursor.u8(count))
    return cursor.position();
  // An excessive count is refused before any title is read, but result and more are already set.
  if (count > kMaxTitles) {
    orvix::kernel::LogWarn("[GMA2C_Mail_GetMailTitleListResult::SerializeFrom]!\r\n");
    return 0;
  }
  // A refused title ends the run without discarding the titles before it. If the third of five is
  // refused, two are added to the list and the position answered is where the third begins.
  const Read read = mail::readRecords(
      cursor, count, titles,
      [](CMailTitleData& title, MessageReader& rest) { return readTitle(title, rest); });
  if (read == Read::Refused) orvix::kernel::LogWarn("[CMailTitleData::SerializeFrom]!\r\n");
  return cursor.position();
}

}  // namespace zephrin
