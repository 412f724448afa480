// The send-mail request.
#include <cstring>

#include "codec/byte_order.h"
#include "zephrin/mail.h"

namespace zephrin {
namespace {

// Encodes a send-mail request into the caller's buffer and answers the number of bytes written.
// SerializeTo cuts each variable part to its maximum first and then writes the length and that
// many bytes, so prefix and content agree. Writer appends at position_ without checking for room,
// so Output must hold a request with every part at its maximum.
class Writer {
 public:
  explicit Writer(GMC2A_Mail_SendMail::Output& out) : out_(out) {}
  void u8(uint8_t value) { out_[position_++] = value; }
  void u16(uint16_t value) {
    codec::storeU16(out_.data() + position_, value);
    position_ += 2;
  }
  void u32(uint32_t value) {
    codec::storeU32(out_.data() + position_, value);
    position_ += 4;
  }
  void bytes(const void* data, size_t count) {
    // An empty vector may give a null data(), which memcpy must not receive even for zero bytes.
    if (count != 0) std::memcpy(out_.data() + position_, data, count);
    position_ += static_cast<uint32_t>(count);
  }
  uint32_t position() const { return position_; }

 private:
  GMC2A_Mail_SendMail::Output& out_;
  uint32_t position_ = 0;
};

// The array size bounds the scan, so a field without a terminator counts as N characters before
// the cut to max.
template <size_t N>
size_t cutLength(const char (&field)[N], size_t max) {
  const size_t length = strnlen(field, N);
  return length < max ? length : max;
}

}  // namespace

uint32_t GMC2A_Mail_SendMail::SerializeTo(Output& out) const {
  Writer writer(out);
  writer.u16(msgId);
  // The lengths are taken here from the arrays themselves, since inside the pair a field is just a
  // pointer and its size is gone.
  for (const auto& [field, length] : {std::pair{receiver, cutLength(receiver, kMaxName)},
                                      std::pair{title, cutLength(title, kMaxName)}}) {
    writer.u8(static_cast<uint8_t>(length));
    writer.bytes(field, length);
  }
  const size_t textLength = cutLength(text, kMaxText);
  writer.u16(static_cast<uint16_t>(textLength));
  writer.bytes(text, textLength);
  writer.u32(money);
  writer.u32(codMoney);
  writer.u32(fee);
  // Cells beyond kMaxAttachments are left out without a sign to the caller. The same count is used
  // as a number of bytes below, so a cell has to stay one byte wide.
  const size_t count = cells.size() < kMaxAttachments ? cells.size() : kMaxAttachments;
  writer.u8(static_cast<uint8_t>(count));
  writer.bytes(cells.data(), count);
  return writer.position();
}

}  // namespace zephrin
