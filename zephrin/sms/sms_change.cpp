// The server's change records of a friend's SMS data. Each record is read
// within its length: a field past the end, or a text without a zero inside
// the record, refuses the record.
#include <cstring>

#include "codec/byte_order.h"
#include "orvix/kernel/logger.h"
#include "zephrin/sms_setup.h"

namespace zephrin {
namespace {

constexpr size_t kKindOffset = 6;
constexpr size_t kValueOffset = 7;
constexpr size_t kIndexOffset = 11;
constexpr size_t kTextOffset = 11;

// The bytes a record of the kind needs, text kinds without their text.
size_t neededLength(uint8_t kind) {
  switch (kind) {
    case 1:
    case 3: return kValueOffset + 4;
    case 5: return kIndexOffset + 2;
    case 6:
    case 7: return kIndexOffset + 5;
    case 2:
    case 10: return kTextOffset + 1;
    default: return kKindOffset + 1;
  }
}

bool refuse(const char* why, uint8_t kind, size_t length) {
  orvix::kernel::LogError("[CSmsInfoToFriend::applyChange]%s: kind %d, length %zu\r\n", why, kind,
                          length);
  return false;
}

}  // namespace

bool CSmsInfoToFriend::applyChange(const uint8_t* record, size_t length) {
  if (record == nullptr || length <= kKindOffset) return false;
  const uint8_t kind = record[kKindOffset];
  if (kind < 1 || kind > 10) return false;
  if (length < neededLength(kind)) return refuse("record too short", kind, length);
  const bool textKind = kind == 2 || kind == 10;
  const char* text = reinterpret_cast<const char*>(record + kTextOffset);
  if (textKind && std::memchr(text, 0, length - kTextOffset) == nullptr)
    return refuse("text without its end", kind, length);
  const uint32_t value = kind == 1 || kind == 3 ? codec::loadU32(record + kValueOffset) : 0;
  const uint8_t index = kind >= 5 && kind <= 7 ? record[kIndexOffset] : 0;
  switch (kind) {
    case 1: return _personalInfo.setArea(value);
    case 2: return _personalInfo.setSelfIntroduce(text);
    case 3: return _personalInfo.setOpenSMS(value != 0 ? 1 : 0);
    case 4: return _smsPeriod.setAllowAllTime();
    case 5: return _smsPeriod.setOpen(index, record[kIndexOffset + 1]);
    case 6:
      return _smsPeriod.setStartTime(
          index, static_cast<int32_t>(codec::loadU32(record + kIndexOffset + 1)));
    case 7:
      return _smsPeriod.setEndTime(index,
                                   static_cast<int32_t>(codec::loadU32(record + kIndexOffset + 1)));
    case 8: return _personalInfo.setOpenSMS(0);
    case 9: return _personalInfo.setOpenSMS(1);
    default: return _personalInfo.setPhoneNumber(text);
  }
}

}  // namespace zephrin
