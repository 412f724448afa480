// The fifteen log-service messages, built field by field.
#include <cstring>

#include "codec/byte_order.h"
#include "orvix/kernel/logger.h"
#include "zephrin/log_service.h"

namespace zephrin {
namespace {

// Builds each log-service message in a 64-byte buffer on the stack and hands it to the NetIOToLog
// queue. A Send method chains one writer call per field, so the order of the calls is the byte
// layout, and sendTo passes on just the bytes used. The two enchant messages go through
// enchantMessage, which refuses a bad text before anything is built.
constexpr size_t kTextField = 33;

// A message under construction: the id, then each field in order.
class Message {
 public:
  // The id takes bytes 0 and 1, so the first field of a message starts at offset 2.
  explicit Message(uint16_t id) { u16(id); }
  // Fields are packed without padding: after the id and one u8 the next field starts at offset 3.
  Message& u8(uint8_t value) {
    bytes_[used_++] = value;
    return *this;
  }
  Message& u16(uint16_t value) {
    codec::storeU16(bytes_ + used_, value);
    used_ += 2;
    return *this;
  }
  Message& u32(uint32_t value) {
    codec::storeU32(bytes_ + used_, value);
    used_ += 4;
    return *this;
  }
  // The cast keeps the bit pattern, so -1 is stored as 0xFFFFFFFF.
  Message& i32(int32_t value) { return u32(static_cast<uint32_t>(value)); }
  Message& i16(int16_t value) { return u16(static_cast<uint16_t>(value)); }
  // A text of at most 32 characters with its terminator, zero-filled, in a
  // 33-byte field whose last byte is also the first byte of the next field:
  // the next field starts 32 bytes on, as the log service reads the message.
  Message& text(const char* value) {
    // The whole field is cleared before the copy, so a 5-character text is followed by 28 zero
    // bytes.
    std::memset(bytes_ + used_, 0, kTextField);
    // strlen needs a terminated text of at most 32 characters, so validText has to pass before
    // text() is called.
    std::memcpy(bytes_ + used_, value, std::strlen(value));
    // In the enchant messages the text starts at offset 14 and the next field at 46. A
    // 32-character text fills 14 to 45, and that next field then overwrites its terminator.
    used_ += kTextField - 1;
    return *this;
  }
  // send copies the bytes before it returns, so the buffer may go away with the temporary Message.
  bool sendTo(NetIOToLog& log) { return log.send(bytes_, static_cast<uint32_t>(used_)); }

 private:
  // The writers do not check for room, so a new message must fit here. The longest are the enchant
  // messages: 2 + 12 + 32 + 4 = 50 bytes.
  uint8_t bytes_[64] = {};
  size_t used_ = 0;
};

// The scan stops after 33 bytes, so a text without a terminator is not read further. A length of
// 32 passes and 33 fails; null is tested first because strnlen may not be given it.
bool validText(const char* text) {
  return text != nullptr && strnlen(text, kTextField) < kTextField;
}

// Shared by the two enchant messages, which differ in id and in the line logged for a bad text. On
// a bad text nothing is queued and the caller gets false.
bool enchantMessage(NetIOToLog& log, uint16_t id, const char* line, int32_t a, uint32_t b,
                    uint32_t c, const char* text, int16_t d, uint16_t e) {
  if (!validText(text)) {
    orvix::kernel::LogError("%s", line);
    return false;
  }
  return Message(id).i32(a).u32(b).u32(c).text(text).i16(d).u16(e).sendTo(log);
}

}  // namespace

bool NetIOToLog::SendGuildWarResultLog(uint8_t a, int32_t b, int32_t c) {
  return Message(989).u8(a).i32(b).i32(c).sendTo(*this);
}
// Ids 991 and 992 share one 7-byte layout, so the id alone tells on from off.
bool NetIOToLog::SendGuildWarTurnOnLog(uint8_t a, uint32_t b) {
  return Message(991).u8(a).u32(b).sendTo(*this);
}
bool NetIOToLog::SendGuildWarTurnOffLog(uint8_t a, uint32_t b) {
  return Message(992).u8(a).u32(b).sendTo(*this);
}
// Ids 993, 994, 995 and 1009 share this 14-byte layout; a change to one field order does not carry
// over to the others.
bool NetIOToLog::SendRoleContributeChangeLog(int32_t a, uint32_t b, uint32_t c) {
  return Message(993).i32(a).u32(b).u32(c).sendTo(*this);
}
bool NetIOToLog::SendRoleRpChangeLog(int32_t a, uint32_t b, uint32_t c) {
  return Message(994).i32(a).u32(b).u32(c).sendTo(*this);
}
bool NetIOToLog::SendGuildRpChangeLog(int32_t a, uint32_t b, uint32_t c) {
  return Message(995).i32(a).u32(b).u32(c).sendTo(*this);
}
// Ids 996, 1007 and 1008 share this layout of five 32-bit fields, 22 bytes with the id.
bool NetIOToLog::SendHomePayByItem(int32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e) {
  return Message(996).i32(a).u32(b).u32(c).u32(d).u32(e).sendTo(*this);
}
bool NetIOToLog::SendEnchantItemProcessLog(int32_t a, uint32_t b, uint32_t c, const char* text,
                                           int16_t d, uint16_t e) {
  return enchantMessage(*this, 1004,
                        "[NetIOToLog::SendEnchantItemProcessLog]pPropertyBuf is invalid\r\n", a, b,
                        c, text, d, e);
}
bool NetIOToLog::SendEnchantItemOverMaxLog(int32_t a, uint32_t b, uint32_t c, const char* text,
                                           int16_t d, uint16_t e) {
  return enchantMessage(*this, 1005,
                        "[NetIOToLog::SendEnchantItemOverMaxLog]pPropertyBuf is invalid\r\n", a, b,
                        c, text, d, e);
}
bool NetIOToLog::SendEnchantMapTeleportLog(int32_t a, uint32_t b) {
  return Message(1006).i32(a).u32(b).sendTo(*this);
}
bool NetIOToLog::SendRoleUseRpChangeLog(int32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e) {
  return Message(1007).i32(a).u32(b).u32(c).u32(d).u32(e).sendTo(*this);
}
bool NetIOToLog::SendRoleContributeChangeRPLog(int32_t a, uint32_t b, uint32_t c, uint32_t d,
                                               uint32_t e) {
  return Message(1008).i32(a).u32(b).u32(c).u32(d).u32(e).sendTo(*this);
}
bool NetIOToLog::SendRoleTradeByContributeLog(int32_t a, uint32_t b, uint32_t c) {
  return Message(1009).i32(a).u32(b).u32(c).sendTo(*this);
}
bool NetIOToLog::SendSiegeWarLog(uint8_t a, int32_t b, int32_t c, uint8_t d) {
  return Message(1406).u8(a).i32(b).i32(c).u8(d).sendTo(*this);
}
// Three single bytes put d at offset 5 and e at offset 9, 13 bytes in all.
bool NetIOToLog::SendSiegeWarGuardLog(uint8_t a, uint8_t b, uint8_t c, int32_t d, int32_t e) {
  return Message(1407).u8(a).u8(b).u8(c).i32(d).i32(e).sendTo(*this);
}

}  // namespace zephrin
