// The local player's text-message setup: each setter changes the record
// first and sends its request only when the record reports a change. The
// requests carry a 4-byte head (id, payload length), little-endian.
#include <cstring>
#include <vector>

#include "client/characters/char_kind_points.h"
#include "client/characters/client_char_user.h"

namespace client::characters {
namespace {

// The ids have gaps: 783 and 790 are not used here, so an id can't be found by counting on from
// its neighbour.
constexpr uint16_t kSetAreaRequest = 779;
constexpr uint16_t kSetPhoneRequest = 780;
constexpr uint16_t kSetIntroductionRequest = 781;
constexpr uint16_t kSetOpenSmsRequest = 782;
constexpr uint16_t kAddBlacklistRequest = 784;
constexpr uint16_t kDelBlacklistRequest = 785;
constexpr uint16_t kAllowAllTimeRequest = 786;
constexpr uint16_t kSetOpenRequest = 787;
constexpr uint16_t kSetStartRequest = 788;
constexpr uint16_t kSetEndRequest = 789;
constexpr uint16_t kSetTemplateRequest = 791;

// A request under construction: the head first, its length filled in when
// it is sent.
class SmsRequest {
 public:
  // Writes the four bytes of the head, the length as 0 for now. send() fills in bytes 2 and 3 by
  // position, so nothing may be put before them.
  explicit SmsRequest(uint16_t id) {
    put16(id);
    put16(0);
  }
  void put8(uint32_t value) { bytes_.push_back(static_cast<uint8_t>(value & 0xFF)); }
  // Low byte first: 779 is 0x030B and goes out as 0B 03. Bits above the sixteenth are dropped.
  void put16(uint32_t value) {
    put8(value);
    put8(value >> 8);
  }
  void put32(uint32_t value) {
    put16(value & 0xFFFF);
    put16(value >> 16);
  }
  // The text in n = min(length + 1, room) bytes, the last one 0; the
  // length is counted within the room only, so a text without a 0 in reach
  // is never read past it.
  void putText(const char* text, size_t room) {
    // With a room of 16, a text of 5 characters takes 6 bytes, and one of 20 is cut to 15
    // characters and the closing 0.
    const size_t n = textBytes(text, room);
    for (size_t i = 0; i + 1 < n; ++i) put8(static_cast<uint8_t>(text[i]));
    put8(0);
  }
  // Counts the closing 0, so a null or empty text takes 1 byte. It is separate from putText
  // because smsSetTemplate writes this number ahead of the text.
  static size_t textBytes(const char* text, size_t room) {
    const size_t length = text != nullptr ? strnlen(text, room) : 0;
    return length + 1 < room ? length + 1 : room;
  }
  // The length leaves out the head: a request with one 32-bit value has 8 bytes and the length 4.
  // The field has 16 bits, so a payload must stay below 65536 bytes.
  void send() {
    const size_t payload = bytes_.size() - 4;
    bytes_[2] = static_cast<uint8_t>(payload & 0xFF);
    bytes_[3] = static_cast<uint8_t>(payload >> 8);
    charKindPoints().sendRequest(bytes_.data(), static_cast<uint32_t>(bytes_.size()));
  }

 private:
  std::vector<uint8_t> bytes_;
};

// Sends the request of one 32-bit value when the change happened.
bool sendValue(bool changed, uint16_t id, uint32_t value) {
  // The callers pass the setter's result as this argument, so the record has already changed, or
  // refused the value, before the request is built.
  if (!changed) return false;
  SmsRequest request(id);
  request.put32(value);
  request.send();
  return true;
}

// The room must be the one of the field that the text belongs to, since it decides where the sent
// text is cut.
bool sendText(bool changed, uint16_t id, const char* text, size_t room) {
  if (!changed) return false;
  SmsRequest request(id);
  request.putText(text, room);
  request.send();
  return true;
}

// A slot and a value of a time window.
bool sendSlot(bool changed, uint16_t id, int32_t slot, uint32_t value, bool wide) {
  if (!changed) return false;
  SmsRequest request(id);
  // The slot goes out as one byte. The value after it takes one byte for a switch and four for a
  // time, giving payloads of 2 and 5 bytes.
  request.put8(static_cast<uint32_t>(slot));
  if (wide)
    request.put32(value);
  else
    request.put8(value);
  request.send();
  return true;
}

}  // namespace

bool CClientCharUser::smsSetArea(uint32_t area) {
  return sendValue(_personalRecord._smsInfoToFriend._personalInfo.setArea(area), kSetAreaRequest,
                   area);
}

// A null text is treated as an empty one. Record and request get the same pointer, so both work
// from the same text.
bool CClientCharUser::smsSetPhoneNumber(const char* text) {
  const char* safe = text != nullptr ? text : "";
  return sendText(_personalRecord._smsInfoToFriend._personalInfo.setPhoneNumber(safe),
                  kSetPhoneRequest, safe, zephrin::CPersonalInfo::kPhoneRoom);
}

bool CClientCharUser::smsSetSelfIntroduce(const char* text) {
  const char* safe = text != nullptr ? text : "";
  return sendText(_personalRecord._smsInfoToFriend._personalInfo.setSelfIntroduce(safe),
                  kSetIntroductionRequest, safe, zephrin::CPersonalInfo::kIntroductionRoom);
}

// Built by hand because the switch is a single byte, while sendValue would write four.
bool CClientCharUser::smsSetOpenSMS(bool open) {
  if (!_personalRecord._smsInfoToFriend._personalInfo.setOpenSMS(open ? 1 : 0)) return false;
  SmsRequest request(kSetOpenSmsRequest);
  request.put8(open ? 1 : 0);
  request.send();
  return true;
}

bool CClientCharUser::smsAddToBlacklist(uint32_t dbid) {
  return sendValue(_personalRecord.addToBlacklist(dbid), kAddBlacklistRequest, dbid);
}

bool CClientCharUser::smsDelFromBlacklist(uint32_t dbid) {
  return sendValue(_personalRecord.delFromBlacklist(dbid), kDelBlacklistRequest, dbid);
}

// The request is the head alone, with a length of 0: its id says everything.
bool CClientCharUser::smsSetAllowAllTime() {
  if (!_personalRecord._smsInfoToFriend._smsPeriod.setAllowAllTime()) return false;
  SmsRequest(kAllowAllTimeRequest).send();
  return true;
}

// False for a slot or value the record didn't take as a change, and then nothing is sent. The
// times below follow the same rule.
bool CClientCharUser::smsSetOpen(int32_t slot, bool open) {
  return sendSlot(_personalRecord._smsInfoToFriend._smsPeriod.setOpen(slot, open ? 1 : 0),
                  kSetOpenRequest, slot, open ? 1 : 0, false);
}

bool CClientCharUser::smsSetStartTime(int32_t slot, int32_t start) {
  return sendSlot(_personalRecord._smsInfoToFriend._smsPeriod.setStartTime(slot, start),
                  kSetStartRequest, slot, static_cast<uint32_t>(start), true);
}

bool CClientCharUser::smsSetEndTime(int32_t slot, int32_t end) {
  return sendSlot(_personalRecord._smsInfoToFriend._smsPeriod.setEndTime(slot, end), kSetEndRequest,
                  slot, static_cast<uint32_t>(end), true);
}

// The payload is the id, the kind, the byte count and the text. "Hi" counts 3 with its closing 0,
// so the payload is 4 + 1 + 4 + 3 = 12 bytes.
bool CClientCharUser::smsSetTemplate(uint32_t id, bool shortText, const char* text) {
  const char* safe = text != nullptr ? text : "";
  if (!_personalRecord.setTemplate(id, shortText ? 1 : 0, safe)) return false;
  const size_t room =
      shortText ? zephrin::CSmsTemplate::kNameRoom : zephrin::CSmsTemplate::kContentRoom;
  SmsRequest request(kSetTemplateRequest);
  request.put32(id);
  request.put8(shortText ? 1 : 0);
  // Count and text must use the same room; otherwise the number would not match the bytes that
  // follow it.
  request.put32(static_cast<uint32_t>(SmsRequest::textBytes(safe, room)));
  request.putText(safe, room);
  request.send();
  return true;
}

}  // namespace client::characters
