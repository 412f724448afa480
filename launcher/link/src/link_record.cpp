// The record codec of the socket pair between client and launcher.
#include "launcher/link/link_record.h"

#include <cstring>

#include "launcher/link/link_layout.h"
#include "orvix/kernel/logger.h"

namespace launcher::link {

namespace {

std::vector<uint8_t> header(RecordKind kind, uint32_t a, uint32_t b, uint32_t c, size_t payload) {
  // The vector starts zeroed and already has room for the payload, which the caller copies in
  // behind the 16 header bytes.
  std::vector<uint8_t> bytes(kRecordHeaderSize + payload);
  StoreWord(bytes.data(), static_cast<uint32_t>(kind));
  StoreWord(bytes.data() + 4, a);
  StoreWord(bytes.data() + 8, b);
  StoreWord(bytes.data() + 12, c);
  return bytes;
}

// Returns false so that DecodeRecord can log and refuse in a single return statement.
bool drop(const char* why, size_t size) {
  orvix::kernel::LogInfo("[LauncherLink] dropped a record of %zu bytes: %s.\r\n", size, why);
  return false;
}

}  // namespace

uint32_t LinkRecord::value() const {
  if (!hasData) return size;
  uint8_t word[4] = {0, 0, 0, 0};
  // Copies at most four bytes over a zeroed word: the single byte 0x41 reads as 65, and empty data
  // reads as 0.
  std::memcpy(word, data.data(), data.size() < 4 ? data.size() : 4);
  return LoadWord(word);
}

std::vector<uint8_t> EncodeCopy(uint32_t command, const void* data, uint32_t size) {
  std::vector<uint8_t> bytes = header(RecordKind::kCopy, command, size, 0, size);
  // With size 0 nothing is copied, so data may be null then. DecodeRecord accepts the record only
  // while size is at most kMaxRecordPayload.
  if (size > 0) std::memcpy(bytes.data() + kRecordHeaderSize, data, size);
  return bytes;
}

std::vector<uint8_t> EncodeCopyValue(uint32_t command, uint32_t value) {
  return header(RecordKind::kCopy, command, value, 1, 0);
}

std::vector<uint8_t> EncodePost(uint32_t message, uint32_t wparam, uint32_t lparam) {
  return header(RecordKind::kPost, message, wparam, lparam, 0);
}

// Value 7 becomes a 20-byte record with cbData 4, where EncodeCopyValue would make 16 bytes with 7
// in cbData. LinkRecord::value() reads 7 from both.
std::vector<uint8_t> EncodeCommand(uint32_t command, uint32_t value) {
  uint8_t word[4];
  StoreWord(word, value);
  return EncodeCopy(command, word, sizeof word);
}

bool DecodeRecord(const uint8_t* bytes, size_t size, LinkRecord& out) {
  if (bytes == nullptr || size < kRecordHeaderSize) return drop("shorter than its header", size);
  const uint32_t kind = LoadWord(bytes);
  const uint32_t third = LoadWord(bytes + 8);
  const uint32_t fourth = LoadWord(bytes + 12);
  // Cannot wrap, since shorter input was refused above.
  const size_t payload = size - kRecordHeaderSize;
  LinkRecord record;
  record.code = LoadWord(bytes + 4);
  record.size = third;
  if (kind == static_cast<uint32_t>(RecordKind::kPost)) {
    if (payload != 0) return drop("a posted message with a payload", size);
    record.kind = RecordKind::kPost;
    record.lparam = fourth;
  } else if (kind == static_cast<uint32_t>(RecordKind::kCopy)) {
    if (fourth > 1) return drop("an unknown data flag", size);
    record.hasData = fourth == 0;
    // With data flag 1 the third word is a value and not a size, so the record must end at its
    // header whatever that word holds.
    const size_t expected = record.hasData ? third : 0;
    // The match must be exact: cbData 8 needs a record of 24 bytes, and both missing and surplus
    // bytes are refused.
    if (payload != expected) return drop("a size that differs from the bytes received", size);
    if (payload > kMaxRecordPayload) return drop("a payload above the limit", size);
    record.data.assign(reinterpret_cast<const char*>(bytes + kRecordHeaderSize), payload);
  } else {
    return drop("an unknown kind", size);
  }
  // Reached only by a record that passed its checks, so out keeps its old content on every
  // refusal.
  out = std::move(record);
  return true;
}

}  // namespace launcher::link
