#pragma once
// luaBuffer: a handle to a counted block of bytes shared by native code and
// scripts. Copies of a handle share the block (and see each other's writes
// and resizes); the block is freed with its last handle. A block made over
// somebody else's bytes is borrowed: it never frees them and refuses every
// write and resize. Multi-byte values are little-endian at any offset.
// Every read and write is range-checked: a refused one logs an Error line
// and changes nothing (reads then give 0 or an empty text).
#include <atomic>
#include <cstdint>
#include <string>

#include "orvix/kernel/bx_mpid.h"

namespace orvix::kernel {

class q5File;

struct luaBufferBlock {
  uint8_t* data = nullptr;  // null in a block that never had bytes
  uint32_t size = 0;
  bool borrowed = false;
  std::atomic<int32_t> count{1};  // handles sharing the block
};

class luaBuffer {
 public:
  // An empty buffer: no block, size 0.
  luaBuffer() = default;
  // An owned block of size bytes, set to zero.
  explicit luaBuffer(uint32_t size);
  // A borrowed block over the caller's bytes, which must outlive every
  // handle on it. A null pointer gives a borrowed block of size 0.
  luaBuffer(const void* bytes, uint32_t length);
  luaBuffer(const luaBuffer& other);
  luaBuffer& operator=(const luaBuffer& other);
  ~luaBuffer() { Release(); }

  // Drops this handle's share; the last one frees the block (and its bytes
  // unless borrowed). The handle becomes empty.
  void Release();
  // For the owner of borrowed bytes, before they go away: every handle on
  // the borrowed block (a script may have kept one) then sees a block
  // without bytes, size 0, instead of reaching freed memory. Owned blocks
  // are left alone.
  void EndBorrow();
  // Grows the block to newSize (old bytes kept, new ones zero); a smaller
  // size changes nothing. A handle without a block gets an owned one.
  // Borrowed blocks are refused with an Error line.
  void Resize(uint32_t newSize);

  uint32_t GetSize() const { return block_ != nullptr ? block_->size : 0; }
  bool IsReadOnly() const { return block_ != nullptr && block_->borrowed; }
  // The bytes (null without any); writable only when not borrowed.
  const uint8_t* GetData() const { return block_ != nullptr ? block_->data : nullptr; }
  uint8_t* GetWritableData() { return IsReadOnly() || block_ == nullptr ? nullptr : block_->data; }
  // True when both handles share one block.
  bool SharesWith(const luaBuffer& other) const {
    return block_ != nullptr && block_ == other.block_;
  }

  // The width (1, 2 or 4) low bytes of value at offset. False with
  // "[luaBuffer::SetData]set data to readonly buffer.\r\n" or
  // "[luaBuffer::SetData]overflow!.\r\n".
  bool SetData(uint32_t offset, uint32_t value, uint32_t width);
  // The text's bytes at offset, without a terminating zero; the lines name
  // "[luaBuffer::SetString]".
  bool SetString(uint32_t offset, const std::string& text);
  // count bytes of source from sourceOffset to offset; the source may be
  // borrowed and may be this buffer (overlap allowed).
  bool CopyFrom(uint32_t offset, const luaBuffer& source, uint32_t sourceOffset, uint32_t count);

  // The width (1, 2 or 4) bytes at offset as an unsigned number; 0 with
  // "[luaBuffer::GetData]overflow!.\r\n" when they are not all inside.
  uint32_t GetData(uint32_t offset, uint32_t width) const;
  // The bytes from offset up to the first zero or the end of the block; ""
  // with "[luaBuffer::GetString]overflow!.\r\n" when offset is beyond it.
  std::string GetString(uint32_t offset) const;
  // The first word from the four bytes at offset, the second from the four
  // after them; zero with "[luaBuffer::GetMPID]overflow!.\r\n" when outside.
  bxMPID GetMPID(uint32_t offset) const;

 private:
  // True when [offset, offset + width) lies inside the block.
  bool Holds(uint32_t offset, uint64_t width) const;
  bool Writable(uint32_t offset, uint64_t width, const char* operation);

  luaBufferBlock* block_ = nullptr;
};

// Grows buffer to offset + count, then reads up to count bytes of the file
// into it at offset; the number read. 0 for a borrowed buffer, a closed
// file, or an offset + count beyond 4 GB.
uint32_t readFileToBuffer(q5File* file, uint32_t count, luaBuffer& buffer, uint32_t offset);
// Writes count bytes of buffer from offset to the file; the number written.
// 0 when offset + count exceeds the buffer's size or the file is closed.
uint32_t writeFileFromBuffer(q5File* file, uint32_t count, const luaBuffer& buffer,
                             uint32_t offset);

}  // namespace orvix::kernel
