/*
 * Measures stored records against the bytes left, then reads or skips them, and writes strings in
 * the same form. An Extent walks its own cursor, so measuring never moves the StreamBuffer.
 * TakeString checks nothing itself and relies on MeasureString having accepted the same bytes
 * first.
 */
#include "binary_io.h"

#include <cstdint>

#include "orvix/kernel/logger.h"

namespace orvix::glrender::binary {

// Once count is known to be within left_, used_ + count cannot wrap.
bool Extent::skip(uint64_t count) {
  // A record is at most what a relative seek can pass.
  if (!ok_ || count > left_ || used_ + count > INT32_MAX) return ok_ = false;
  data_ += count;
  left_ -= count;
  used_ += count;
  return true;
}

bool Extent::readInt(int32_t& out) {
  if (!ok_ || left_ < sizeof(out)) return ok_ = false;
  // Copied because the cursor may stand at an unaligned address.
  std::memcpy(&out, data_, sizeof(out));
  return skip(sizeof(out));
}

bool Extent::readByte(uint8_t& out) {
  if (!ok_ || left_ < 1) return ok_ = false;
  out = *data_;
  return skip(1);
}

bool MeasureString(Extent& extent) {
  uint8_t present = 0;
  if (!extent.readByte(present)) return false;
  if (present == 0) return true;
  int32_t length = 0;
  if (!extent.readInt(length)) return false;
  if (length < 1 || static_cast<uint64_t>(length) > extent.left()) return extent.fail();
  const uint8_t* text = extent.at();
  // The first zero must be the last byte: "abc" with length 4 passes, a zero further forward is
  // refused.
  if (std::memchr(text, 0, static_cast<size_t>(length)) != text + length - 1) return extent.fail();
  return extent.skip(static_cast<uint64_t>(length));
}

bool MeasureChannel(Extent& extent) {
  int32_t keys = 0;
  if (!extent.skip(8) || !extent.readInt(keys)) return false;
  // A negative count would turn into a huge one in the cast below. Three keys measure 8 + 4 + 24 =
  // 36 bytes.
  if (keys < 0) return extent.fail();
  return extent.skip(static_cast<uint64_t>(keys) * 8);
}

bool Refuse(const char* origin, const StreamBuffer& buffer) {
  orvix::kernel::LogError("[%s] Stored record is damaged or longer than the %u bytes left.\r\n",
                          origin, buffer.dataSize() - buffer.position());
  return false;
}

bool Fits(const StreamBuffer& buffer, uint32_t size, const char* origin) {
  Extent extent(buffer);
  return extent.skip(size) || Refuse(origin, buffer);
}

bool SkipFixed(StreamBuffer* buffer, uint32_t size, const char* origin) {
  if (!Fits(*buffer, size, origin)) return false;
  buffer->seek(static_cast<int32_t>(size), 1);
  return true;
}

void WriteString(q5File* file, const char* text) {
  WriteBool(file, text != nullptr);
  if (text == nullptr) return;
  // The zero byte counts, so an empty text is stored with length 1 and stays distinct from null.
  const int32_t length = static_cast<int32_t>(std::strlen(text) + 1);
  WriteValue(file, length);
  Write(file, text, static_cast<uint32_t>(length));
}

std::unique_ptr<char[]> TakeString(StreamBuffer* buffer) {
  if (!TakeBool(buffer)) return nullptr;
  const auto length = static_cast<uint32_t>(Take<int32_t>(buffer));
  auto text = std::make_unique<char[]>(length);
  buffer->read(text.get(), length);
  text[length - 1] = '\0';
  return text;
}

}  // namespace orvix::glrender::binary
