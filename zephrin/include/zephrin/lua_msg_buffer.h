#pragma once
// LuaMsgBuffer: the growable byte block that script messages are written
// into and read from. Bytes from used() to capacity() are always zero. The
// block grows by whole steps and never past its limit: an append that would
// pass the limit is refused with an Error line and changes nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

class LuaMsgBuffer {
 public:
  // The default limit: room for any message the game core joins from its
  // fragments.
  static constexpr uint32_t kDefaultLimit = 8u << 20;

  // A zeroed block of growStep bytes (a negative step counts as 0).
  explicit LuaMsgBuffer(int32_t growStep, uint32_t limit = kDefaultLimit);

  LuaMsgBuffer(const LuaMsgBuffer&) = delete;
  LuaMsgBuffer& operator=(const LuaMsgBuffer&) = delete;

  // used 0 and the whole block zeroed; the capacity stays.
  void clear();
  // Copies n bytes at used(), growing the block to used + n + growStep
  // (capped at the limit) when they do not fit. False with
  // "[LuaMsgBuffer::append]: size(%lld) over limit(%u)! \r\n" when
  // used + n would pass the limit.
  bool append(const void* bytes, size_t n);

  const uint8_t* data() const { return block_.data(); }
  int32_t used() const { return used_; }
  int32_t capacity() const { return static_cast<int32_t>(block_.size()); }
  int32_t growStep() const { return grow_step_; }
  uint32_t limit() const { return limit_; }

 private:
  std::vector<uint8_t> block_;
  int32_t used_ = 0;
  int32_t grow_step_;
  uint32_t limit_;
};
