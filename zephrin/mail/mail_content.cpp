// The content of one mail and its attachment records.
#include "mail/mail_records.h"
#include "orvix/kernel/logger.h"
#include "zephrin/mail.h"

namespace zephrin {
namespace {

// False when the attachment ends before its last field.
bool readAttachment(CMailAttachData& attach, MessageReader& cursor) {
  // Reading stops at the first missing field, and the fields before it keep what was read.
  if (!cursor.u32(attach.itemTypeId) || !cursor.u8(attach.kind) || !cursor.u8(attach.cellIndex) ||
      !cursor.u8(attach.blockLength))
    return false;
  // A blockLength of 0 stands for 8 bytes, just what count() and secondValue() read.
  const uint32_t blockBytes = attach.blockLength != 0 ? attach.blockLength : 8;
  if (!cursor.bytes(attach.block, blockBytes, CMailAttachData::kBlockRoom)) return false;
  if (!cursor.u16(attach.extraLength)) return false;
  return cursor.bytes(attach.extra, attach.extraLength, CMailAttachData::kExtraRoom);
}

void warnContent() {
  orvix::kernel::LogWarn("[GMA2C_Mail_GetMailContextResult::SerializeFrom]!\r\n");
}

}  // namespace

// Takes the first four bytes of block whatever kind says; secondValue() takes the next four.
uint32_t CMailAttachData::count() const { return codec::loadU32(block); }
uint32_t CMailAttachData::secondValue() const { return codec::loadU32(block + 4); }

uint32_t CMailAttachData::SerializeFrom(const uint8_t* data, uint32_t size) {
  MessageReader cursor(data, size);
  readAttachment(*this, cursor);
  // The answer is the number of bytes consumed, also when the attachment ended early, so it does
  // not by itself show a complete read.
  return cursor.position();
}

// Answers 0 for a text or count that breaks its limit, otherwise the position reached, even if the
// message ended early.
uint32_t GMA2C_Mail_GetMailContextResult::SerializeFrom(const uint8_t* data, uint32_t size) {
  MessageReader cursor(data, size);
  uint16_t messageId = 0;
  uint16_t length = 0;
  if (!cursor.u16(messageId) || !cursor.u8(result) || !mail::readMailId(cursor, mailId) ||
      !cursor.u16(length))
    return cursor.position();
  // A length equal to kTextRoom is refused too, because the terminator needs the last place.
  // fits() is asked first so that the read below has all its bytes.
  if (length >= kTextRoom || !cursor.fits(length)) {
    warnContent();
    return 0;
  }
  cursor.bytes(text, length, length);
  text[length] = '\0';
  uint8_t count = 0;
  if (!cursor.u8(count)) return cursor.position();
  // Tested before any record is read, so a refused count adds no attachments, though mailId and
  // text are already filled.
  if (count > kMaxAttachments) {
    warnContent();
    return 0;
  }
  // The reader here never answers Refused, so the run ends after count records or at a short one.
  // Records are appended to what attachments already holds.
  mail::readRecords(cursor, count, attachments, [](CMailAttachData& attach, MessageReader& rest) {
    return readAttachment(attach, rest) ? mail::Read::Complete : mail::Read::Short;
  });
  return cursor.position();
}

}  // namespace zephrin
