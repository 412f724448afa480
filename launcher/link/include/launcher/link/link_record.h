#pragma once
// The records the client sends on its end of the socket pair, in the order
// it sends them. A record is four little-endian words and a payload:
//   copy:  {1, dwData, cbData, dataFlag} then cbData bytes (dataFlag 0),
//          or no bytes and the value in cbData (dataFlag 1: no data pointer)
//   post:  {2, message, wparam, lparam}, no payload
// Records are outside input for the launcher: sizes are checked against the
// bytes received, and a record that does not read is dropped with an Info
// line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace launcher::link {

inline constexpr size_t kRecordHeaderSize = 16;
// Largest payload of a copy record (hint texts, titles, folder names).
inline constexpr size_t kMaxRecordPayload = 8192;

enum class RecordKind : uint32_t { kCopy = 1, kPost = 2 };

struct LinkRecord {
  RecordKind kind = RecordKind::kCopy;
  uint32_t code = 0;    // copy: dwData (the command); post: the message
  uint32_t size = 0;    // copy: cbData; post: wparam
  uint32_t lparam = 0;  // post only
  bool hasData = true;  // copy: false when the value travels in size
  std::string data;     // copy: the cbData bytes

  // A copy's value: the first word of its data (fewer bytes are
  // zero-extended), or size when it carries no data.
  uint32_t value() const;
};

// The bytes of a copy record carrying data, of a copy record whose value
// travels in cbData, and of a post record.
std::vector<uint8_t> EncodeCopy(uint32_t command, const void* data, uint32_t size);
std::vector<uint8_t> EncodeCopyValue(uint32_t command, uint32_t value);
std::vector<uint8_t> EncodePost(uint32_t message, uint32_t wparam, uint32_t lparam);
// A copy of a 32-bit value as its data (the client's numbered commands).
std::vector<uint8_t> EncodeCommand(uint32_t command, uint32_t value);

// Reads one received record. False with an Info line for a short record,
// an unknown kind, a payload whose size differs from cbData or that exceeds
// the limit, a post with a payload, or a copy whose data flag is not 0 or 1.
bool DecodeRecord(const uint8_t* bytes, size_t size, LinkRecord& out);

}  // namespace launcher::link
