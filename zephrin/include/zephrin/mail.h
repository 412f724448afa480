#pragma once
// The mail messages: the title list and the content of one mail with its
// attachments as received from the server, and the send request. Only
// lengths are checked here; what the fields mean is the mail dialogs'
// business. Decoders return the number of bytes read (0 after a refused
// count or length, with a Warn line naming the decoder) and keep what they
// had read so far; callers discard a partial result.
#include <array>
#include <cstdint>
#include <vector>

namespace zephrin {

struct CMailTitleData {
  static constexpr uint32_t kMaxSender = 30;
  static constexpr uint32_t kMaxTitle = 32;

  uint32_t mailId[2] = {0, 0};
  char sender[31] = {};
  char title[33] = {};
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  int32_t value3 = 0;
  int32_t value4 = 0;
  uint8_t flags = 0;

  // The four values by meaning, in their wire order: the list's order
  // value (largest first) and the seconds left are signed, the money and
  // the payment due on delivery (copper) unsigned.
  int32_t orderValue() const { return static_cast<int32_t>(value1); }
  int32_t secondsLeft() const { return static_cast<int32_t>(value2); }
  uint32_t money() const { return static_cast<uint32_t>(value3); }
  uint32_t paymentDue() const { return static_cast<uint32_t>(value4); }
  void setOrderValue(int32_t value) { value1 = static_cast<uint32_t>(value); }
  void setSecondsLeft(int32_t value) { value2 = static_cast<uint32_t>(value); }
  void setMoney(uint32_t value) { value3 = static_cast<int32_t>(value); }
  void setPaymentDue(uint32_t value) { value4 = static_cast<int32_t>(value); }

  uint32_t SerializeFrom(const uint8_t* data, uint32_t size);
};

struct CMailAttachData {
  static constexpr uint32_t kBlockRoom = 120;
  static constexpr uint32_t kExtraRoom = 302;

  uint32_t itemTypeId = 0;
  uint8_t kind = 0;  // 0 item, 1 pet
  uint8_t cellIndex = 0;
  uint8_t blockLength = 0;  // as received; the block keeps at most kBlockRoom bytes
  uint8_t block[kBlockRoom] = {};
  uint16_t extraLength = 0;  // as received; the extra data keeps at most kExtraRoom bytes
  uint8_t extra[kExtraRoom] = {};

  // The bytes kept of the block and of the extra data.
  uint32_t keptBlockLength() const { return blockLength < kBlockRoom ? blockLength : kBlockRoom; }
  uint32_t keptExtraLength() const { return extraLength < kExtraRoom ? extraLength : kExtraRoom; }
  // With a block length of 0 the block's first two words hold these.
  uint32_t count() const;
  uint32_t secondValue() const;

  uint32_t SerializeFrom(const uint8_t* data, uint32_t size);
};

struct GMA2C_Mail_GetMailTitleListResult {
  static constexpr uint32_t kMaxTitles = 60;

  uint8_t result = 0;
  uint8_t more = 0;
  std::vector<CMailTitleData> titles;

  // A title that is refused or ends early ends the list; a partly read one
  // is kept, one of which nothing arrived is not.
  uint32_t SerializeFrom(const uint8_t* data, uint32_t size);
};

struct GMA2C_Mail_GetMailContextResult {
  static constexpr uint32_t kTextRoom = 500;
  static constexpr uint32_t kMaxAttachments = 12;

  uint8_t result = 0;
  uint32_t mailId[2] = {0, 0};
  char text[kTextRoom] = {};
  std::vector<CMailAttachData> attachments;

  // An attachment that ends early ends the list; a partly read one is
  // kept, one of which nothing arrived is not.
  uint32_t SerializeFrom(const uint8_t* data, uint32_t size);
};

struct GMC2A_Mail_SendMail {
  static constexpr uint16_t kMessageId = 693;
  static constexpr uint32_t kMaxName = 30;
  static constexpr uint32_t kMaxText = 499;
  static constexpr uint32_t kMaxAttachments = 12;
  static constexpr uint32_t kLongest = 19 + kMaxName + kMaxName + kMaxText + kMaxAttachments;
  using Output = std::array<uint8_t, kLongest>;

  uint16_t msgId = kMessageId;
  char receiver[31] = {};
  char title[31] = {};
  char text[500] = {};
  uint32_t money = 0;     // sent with the mail
  uint32_t codMoney = 0;  // paid by the receiver on delivery
  uint32_t fee = 0;
  std::vector<uint8_t> cells;  // one bag cell per attachment

  // Writes the request, names and title cut to 30 bytes, the text to 499,
  // the attachments to 12; returns the length written.
  uint32_t SerializeTo(Output& out) const;
};

}  // namespace zephrin
