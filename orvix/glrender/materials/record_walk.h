#pragma once
// A walk over the bytes left in a stream, for measuring a stored record
// before anything is read: every step checks the bytes left, and the
// record's own skippers run on a private view so that the stream itself
// never moves while a record is measured.
#include <cstdint>
#include <cstring>

#include "orvix/kernel/vfs/stream_buffer.h"

namespace orvix::glrender {

class RecordWalk {
 public:
  explicit RecordWalk(const orvix::kernel::StreamBuffer& stream)
      : view_(stream.current(), stream.dataSize() - stream.position()) {}

  bool ok() const { return ok_; }
  bool fail() { return ok_ = false; }
  uint64_t left() const { return view_.dataSize() - view_.position(); }
  // Bytes measured so far.
  uint32_t used() const { return view_.position(); }

  bool skip(uint64_t count) {
    if (!ok_ || count > left()) return fail();
    view_.seek(static_cast<int32_t>(count), 1);
    return true;
  }
  bool readInt(uint32_t& out) { return take(&out, sizeof(out)); }
  bool readByte(uint8_t& out) { return take(&out, sizeof(out)); }
  // A length L >= 1 and L bytes whose only zero is the last.
  bool name() {
    uint32_t length = 0;
    if (!readInt(length)) return false;
    if (length < 1 || length > left()) return fail();
    const uint8_t* text = view_.current();
    if (std::memchr(text, 0, length) != text + length - 1) return fail();
    return skip(length);
  }
  // A presence byte and, when it is not 0, a name.
  bool optionalName(bool& present) {
    uint8_t byte = 0;
    if (!readByte(byte)) return false;
    present = byte != 0;
    return !present || name();
  }
  // One record of a form with its own skipper (which logs its refusal).
  bool record(bool (*skipper)(orvix::kernel::StreamBuffer*)) {
    if (!ok_) return false;
    return ok_ = skipper(&view_);
  }

 private:
  bool take(void* out, uint32_t size) {
    if (!ok_ || left() < size) return fail();
    view_.read(out, size);
    return true;
  }

  orvix::kernel::MemoryStreamBuffer view_;
  bool ok_ = true;
};

}  // namespace orvix::glrender
