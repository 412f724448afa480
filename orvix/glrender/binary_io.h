#pragma once
// Helpers of the binary forms of pass records, colour tracks and texture
// transforms. Stored data comes from outside, so a record is first measured
// against the bytes left (every length and count checked, nothing moved) and
// only then read or skipped; a record that does not fit is refused whole.
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

#include "orvix/kernel/vfs/file.h"
#include "orvix/kernel/vfs/stream_buffer.h"

namespace orvix::glrender::binary {

static_assert(std::endian::native == std::endian::little,
              "the binary forms are little-endian and copied as they are");

using orvix::kernel::q5File;
using orvix::kernel::StreamBuffer;

// A read-only cursor over the bytes left in a buffer. Every step checks the
// bytes left; after the first failed step the extent stays failed.
class Extent {
 public:
  explicit Extent(const StreamBuffer& buffer)
      : data_(buffer.current()), left_(buffer.dataSize() - buffer.position()) {}

  bool skip(uint64_t count);
  bool readInt(int32_t& out);
  bool readByte(uint8_t& out);
  // The next byte not yet measured.
  const uint8_t* at() const { return data_; }
  // Marks the extent failed (a value the form does not allow).
  bool fail() { return ok_ = false; }

  bool ok() const { return ok_; }
  // Bytes measured so far.
  uint64_t used() const { return used_; }
  uint64_t left() const { return left_; }

 private:
  const uint8_t* data_;
  uint64_t left_;
  uint64_t used_ = 0;
  bool ok_ = true;
};

// A string: a presence byte; when 1, a length L >= 1 and L bytes: the
// characters and one zero byte at the end (a zero inside would change the
// text's length when it is written again).
bool MeasureString(Extent& extent);
// One animated value: interpolation type, repeat mode, key count K, K keys.
bool MeasureChannel(Extent& extent);

// Logs the refusal of a stored record: "[<origin>] Stored record is damaged
// or longer than the %u bytes left.\r\n". Returns false.
bool Refuse(const char* origin, const StreamBuffer& buffer);

// A fixed-size record: true when its bytes are left, else the refusal.
bool Fits(const StreamBuffer& buffer, uint32_t size, const char* origin);
// Skips a fixed-size record when it fits, else the refusal without a move.
bool SkipFixed(StreamBuffer* buffer, uint32_t size, const char* origin);

// Writing: one call of the file's write per group.
inline void Write(q5File* file, const void* data, uint32_t size) { file->Write(data, size); }
template <typename T>
void WriteValue(q5File* file, const T& value) {
  Write(file, &value, sizeof(T));
}
inline void WriteBool(q5File* file, bool value) { WriteValue<uint8_t>(file, value ? 1 : 0); }
void WriteString(q5File* file, const char* text);

// Reading a record already measured: the bytes are known to be there.
template <typename T>
T Take(StreamBuffer* buffer) {
  T value{};
  buffer->read(&value, sizeof(T));
  return value;
}
inline bool TakeBool(StreamBuffer* buffer) { return Take<uint8_t>(buffer) != 0; }
// A stored string in its own allocation of the stored length (zero byte
// included, and forced), or null when absent.
std::unique_ptr<char[]> TakeString(StreamBuffer* buffer);

}  // namespace orvix::glrender::binary
