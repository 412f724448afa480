#pragma once
// The two places the binary readers of this library take bytes from: a
// kernel file from its position to its end, and a stream buffer from its
// read position to its end. Both answer how many bytes are left, so a
// reader can check a count before it makes anything from it, and both can
// go back to where the reading began.
#include <cstddef>
#include <cstdint>

#include "orvix/kernel/vfs/file.h"
#include "orvix/kernel/vfs/stream_buffer.h"

namespace orvix::engine {

class FileSource {
 public:
  explicit FileSource(kernel::q5File* file) : file_(file) {}
  size_t left() const {
    const int32_t size = file_->GetSize();
    const int32_t at = file_->Tell();
    return size > at && at >= 0 ? static_cast<size_t>(size - at) : 0;
  }
  // Copies count bytes and moves past them; false when fewer are left.
  bool take(void* out, size_t count) {
    if (count == 0) return true;
    return count <= left() && file_->Read(out, static_cast<uint32_t>(count)) == count;
  }
  void rewind() { file_->Seek(start_, 0); }

 private:
  kernel::q5File* file_;
  int32_t start_ = file_->Tell();
};

class StreamSource {
 public:
  explicit StreamSource(kernel::StreamBuffer* stream) : stream_(stream) {}
  size_t left() const { return stream_->dataSize() - stream_->position(); }
  bool take(void* out, size_t count) {
    if (count == 0) return true;
    return count <= left() && stream_->read(out, static_cast<uint32_t>(count)) == count;
  }
  void rewind() { stream_->seek(static_cast<int32_t>(start_), 0); }

 private:
  kernel::StreamBuffer* stream_;
  uint32_t start_ = stream_->position();
};

}  // namespace orvix::engine
