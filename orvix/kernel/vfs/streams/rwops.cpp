/*
 * Offers reading and writing by items over a block of memory or over a q5File. The memory stream
 * moves one pointer between the block's ends, copies whole items only and raises an end flag when
 * a request goes past the end. The file stream turns item counts into bytes, passes the call to
 * the file and turns the result back into items.
 */
#include "vfs/streams/rwops.h"

#include <cstring>

#include "orvix/kernel/vfs/file.h"

namespace orvix::kernel {

// Null data counts as size 0, so all later requests find nothing left.
IRWopsMem::IRWopsMem(void* data, uint32_t size)
    : begin_(static_cast<uint8_t*>(data)), current_(begin_), end_(begin_ + (data ? size : 0)) {}

int32_t IRWopsMem::Tell() { return static_cast<int32_t>(current_ - begin_); }

uint32_t IRWopsMem::Size() { return static_cast<uint32_t>(end_ - begin_); }

int32_t IRWopsMem::Seek(int32_t offset, int32_t origin) {
  // Offsets are computed as numbers: a pointer outside the block is never formed.
  int64_t target = offset;
  switch (origin) {
    case 0: break;
    case 1: target += current_ - begin_; break;
    case 2: target += end_ - begin_; break;
    default: return -1;
  }
  // Only a target beyond the end raises the flag. In a block of 10 bytes, offset 4 from the end
  // gives 14, which stops at 10 with the flag set; offset 0 from the end also returns 10 but
  // clears it. Targets below 0 stop at 0.
  if (target > end_ - begin_) {
    current_ = end_;
    eof_ = true;
    return static_cast<int32_t>(end_ - begin_);
  }
  eof_ = false;
  current_ = begin_ + (target < 0 ? 0 : target);
  return static_cast<int32_t>(current_ - begin_);
}

// Items that fit before the end; sets the flag when the request is cut.
uint32_t IRWopsMem::fit(uint32_t itemSize, uint32_t count) {
  // Items of size 0 would otherwise always fit and be reported as copied.
  if (itemSize == 0) return 0;
  const uint64_t left = static_cast<uint64_t>(end_ - current_);
  // The product is taken in 64 bits so that it can't wrap. With 10 bytes left, 3 items of 4 need
  // 12, so 2 are granted and the last 2 bytes stay unread.
  if (static_cast<uint64_t>(itemSize) * count > left) {
    count = static_cast<uint32_t>(left / itemSize);
    eof_ = true;
  }
  return count;
}

uint32_t IRWopsMem::Read(void* buffer, uint32_t itemSize, uint32_t count) {
  if (buffer == nullptr) return 0;
  count = fit(itemSize, count);
  const size_t bytes = static_cast<size_t>(itemSize) * count;
  // An empty stream may hold a null pointer, which memcpy must not get even for 0 bytes.
  if (bytes != 0) std::memcpy(buffer, current_, bytes);
  current_ += bytes;
  return count;
}

uint32_t IRWopsMem::Write(const void* buffer, uint32_t itemSize, uint32_t count) {
  if (buffer == nullptr) return 0;
  count = fit(itemSize, count);
  const size_t bytes = static_cast<size_t>(itemSize) * count;
  if (bytes != 0) std::memcpy(current_, buffer, bytes);
  current_ += bytes;
  return count;
}

uint8_t IRWopsMem::ReadByte() {
  uint8_t byte = 0;
  // A result of 0 is either a real zero byte or a failed read; the end flag tells them apart.
  return Read(&byte, 1, 1) == 1 ? byte : 0;
}

int32_t IRWopsVFS::Tell() { return file_ != nullptr ? file_->Tell() : -1; }

uint32_t IRWopsVFS::Size() {
  if (file_ == nullptr) return 0;
  const int32_t size = file_->GetSize();
  return size < 0 ? 0 : static_cast<uint32_t>(size);
}

bool IRWopsVFS::Eof() { return file_ != nullptr && file_->IsEof(); }

int32_t IRWopsVFS::Seek(int32_t offset, int32_t origin) {
  if (file_ == nullptr || origin < 0 || origin > 2) return -1;
  file_->Seek(offset, origin);
  // The position is read back from the file, so the result shows where the seek really ended.
  return file_->Tell();
}

uint32_t IRWopsVFS::Read(void* buffer, uint32_t itemSize, uint32_t count) {
  if (file_ == nullptr || itemSize == 0) return 0;
  const uint64_t bytes = static_cast<uint64_t>(itemSize) * count;
  // A count beyond 32 bits is refused whole: 65536 items of 65536 bytes would be cut to 0.
  if (bytes > UINT32_MAX) return 0;
  // The division drops a partial item: 10 bytes read as items of 4 give 2, though the odd 2 bytes
  // are in the buffer too.
  return file_->Read(buffer, static_cast<uint32_t>(bytes)) / itemSize;
}

uint32_t IRWopsVFS::Write(const void* buffer, uint32_t itemSize, uint32_t count) {
  if (file_ == nullptr || itemSize == 0) return 0;
  const uint64_t bytes = static_cast<uint64_t>(itemSize) * count;
  if (bytes > UINT32_MAX) return 0;
  return file_->Write(buffer, static_cast<uint32_t>(bytes)) / itemSize;
}

uint8_t IRWopsVFS::ReadByte() {
  uint8_t byte = 0;
  return Read(&byte, 1, 1) == 1 ? byte : 0;
}

IRWops* CreateIRWopsMem(void* data, uint32_t size) { return new IRWopsMem(data, size); }

IRWops* CreateIRWopsVFS(q5File* file) { return new IRWopsVFS(file); }

void DestroyIRWops(IRWops* stream) { delete stream; }

}  // namespace orvix::kernel
