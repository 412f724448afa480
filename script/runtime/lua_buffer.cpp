#include "script/lua_buffer.h"

#include <cstdlib>
#include <cstring>

#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/file.h"

namespace orvix::kernel {

luaBuffer::luaBuffer(uint32_t size) : block_(new luaBufferBlock) {
  if (size == 0) return;
  // Zeroed, so that a script never reads what the heap held before.
  block_->data = static_cast<uint8_t*>(std::calloc(size, 1));
  if (block_->data == nullptr) {
    LogError("[luaBuffer::Resize] out of memory for %u bytes.\r\n", size);
    return;
  }
  block_->size = size;
}

luaBuffer::luaBuffer(const void* bytes, uint32_t length) : block_(new luaBufferBlock) {
  block_->borrowed = true;
  if (bytes == nullptr) return;
  block_->data = static_cast<uint8_t*>(const_cast<void*>(bytes));
  block_->size = length;
}

luaBuffer::luaBuffer(const luaBuffer& other) : block_(other.block_) {
  if (block_ != nullptr) block_->count.fetch_add(1, std::memory_order_relaxed);
}

luaBuffer& luaBuffer::operator=(const luaBuffer& other) {
  if (block_ == other.block_) return *this;
  Release();
  block_ = other.block_;
  if (block_ != nullptr) block_->count.fetch_add(1, std::memory_order_relaxed);
  return *this;
}

void luaBuffer::Release() {
  luaBufferBlock* block = block_;
  block_ = nullptr;
  if (block == nullptr || block->count.fetch_sub(1, std::memory_order_acq_rel) > 1) return;
  if (!block->borrowed) std::free(block->data);
  delete block;
}

void luaBuffer::EndBorrow() {
  if (block_ == nullptr || !block_->borrowed) return;
  block_->data = nullptr;
  block_->size = 0;
}

void luaBuffer::Resize(uint32_t newSize) {
  // A borrowed block never takes bytes of its own: it would never free them.
  if (IsReadOnly()) {
    LogError("[luaBuffer::Resize] resize a readonly buffer.\r\n");
    return;
  }
  if (block_ == nullptr) block_ = new luaBufferBlock;
  if (newSize <= block_->size) return;
  auto* grown = static_cast<uint8_t*>(std::realloc(block_->data, newSize));
  if (grown == nullptr) {
    LogError("[luaBuffer::Resize] out of memory for %u bytes.\r\n", newSize);
    return;
  }
  std::memset(grown + block_->size, 0, newSize - block_->size);
  block_->data = grown;
  block_->size = newSize;
}

bool luaBuffer::Holds(uint32_t offset, uint64_t width) const {
  return static_cast<uint64_t>(offset) + width <= GetSize();
}

bool luaBuffer::Writable(uint32_t offset, uint64_t width, const char* operation) {
  if (IsReadOnly()) {
    LogError("[luaBuffer::%s]set data to readonly buffer.\r\n", operation);
    return false;
  }
  if (!Holds(offset, width)) {
    LogError("[luaBuffer::%s]overflow!.\r\n", operation);
    return false;
  }
  return true;
}

bool luaBuffer::SetData(uint32_t offset, uint32_t value, uint32_t width) {
  if (width > 4 || !Writable(offset, width, "SetData")) return false;
  for (uint32_t i = 0; i < width; ++i)
    block_->data[offset + i] = static_cast<uint8_t>(value >> (8 * i));
  return true;
}

bool luaBuffer::SetString(uint32_t offset, const std::string& text) {
  if (!Writable(offset, text.size(), "SetString")) return false;
  if (!text.empty()) std::memcpy(block_->data + offset, text.data(), text.size());
  return true;
}

bool luaBuffer::CopyFrom(uint32_t offset, const luaBuffer& source, uint32_t sourceOffset,
                         uint32_t count) {
  if (IsReadOnly()) {
    LogError("[luaBuffer::CopyFrom]set data to readonly buffer.\r\n");
    return false;
  }
  if (!Holds(offset, count) || !source.Holds(sourceOffset, count)) {
    LogError("[luaBuffer::CopyFrom]overflow!.\r\n");
    return false;
  }
  if (count != 0) std::memmove(block_->data + offset, source.GetData() + sourceOffset, count);
  return true;
}

uint32_t luaBuffer::GetData(uint32_t offset, uint32_t width) const {
  if (width > 4 || !Holds(offset, width)) {
    LogError("[luaBuffer::GetData]overflow!.\r\n");
    return 0;
  }
  uint32_t value = 0;
  for (uint32_t i = 0; i < width; ++i)
    value |= static_cast<uint32_t>(block_->data[offset + i]) << (8 * i);
  return value;
}

std::string luaBuffer::GetString(uint32_t offset) const {
  if (offset >= GetSize()) {
    LogError("[luaBuffer::GetString]overflow!.\r\n");
    return {};
  }
  const char* begin = reinterpret_cast<const char*>(block_->data) + offset;
  const void* zero = std::memchr(begin, 0, GetSize() - offset);
  return std::string(
      begin, zero != nullptr ? static_cast<const char*>(zero) : begin + (GetSize() - offset));
}

bxMPID luaBuffer::GetMPID(uint32_t offset) const {
  if (!Holds(offset, 8)) {
    LogError("[luaBuffer::GetMPID]overflow!.\r\n");
    return {};
  }
  return bxMPID{GetData(offset, 4), GetData(offset + 4, 4)};
}

uint32_t readFileToBuffer(q5File* file, uint32_t count, luaBuffer& buffer, uint32_t offset) {
  if (static_cast<uint64_t>(offset) + count > UINT32_MAX) {
    LogError("[readFileToBuffer]overflow!.\r\n");
    return 0;
  }
  buffer.Resize(offset + count);
  uint8_t* data = buffer.GetWritableData();
  if (data == nullptr || buffer.GetSize() < offset + count || file == nullptr) return 0;
  // Through the handle, so that a short read sets its end-of-file flag.
  return file->Read(data + offset, count);
}

uint32_t writeFileFromBuffer(q5File* file, uint32_t count, const luaBuffer& buffer,
                             uint32_t offset) {
  if (static_cast<uint64_t>(offset) + count > buffer.GetSize()) {
    LogError("[writeFileFromBuffer]overflow!.\r\n");
    return 0;
  }
  if (file == nullptr || count == 0) return 0;
  return file->Write(buffer.GetData() + offset, count);
}

}  // namespace orvix::kernel
