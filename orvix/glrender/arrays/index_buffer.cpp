// The OpenGL index buffers: arrays carved from the free ranges.
#include "arrays/index_buffer.h"

#include "orvix/kernel/logger.h"

namespace orvix::glrender {

bool IIndexBuffer::Init(uint32_t count, BufferUsage usage, const void* data) {
  return store_.init(count, usage, data);
}

void IIndexBuffer::Fini() { store_.fini(); }

void* IIndexBuffer::Lock(LockMode mode) { return store_.lock(mode); }

void IIndexBuffer::Unlock() { store_.unlock(); }

bool IIndexBuffer::Update(const void* data, uint32_t first, uint32_t count) {
  return store_.update(data, first, count);
}

IIndexArray* IIndexBuffer::AllocIndexArray(uint32_t count) {
  if (!store_.initialised()) {
    orvix::kernel::LogInfo("[%s::AllocIndexArray] Buffer not initialized.\n", store_.className());
    return nullptr;
  }
  // Nothing asked, nothing handed out (a take of 0 would hand out a
  // whole short range).
  if (count == 0) return nullptr;
  const BufferRange range = store_.ranges().take(count);
  if (range.length < count) return nullptr;
  // The buffer's size in bytes fits in 32 bits (Init checked), so does this.
  return new IIndexArray(this, range.offset, range.length * 2);
}

void IIndexBuffer::FreeIndexArray(IIndexArray* array) {
  if (array == nullptr) return;
  store_.ranges().give({array->GetOffset(), array->GetSize() / 2});
  delete array;
}

void* IIndexBuffer::GetIndexArrayDataPointer(IIndexArray* array, uint32_t first) {
  const uintptr_t base = reinterpret_cast<uintptr_t>(store_.memory());
  return reinterpret_cast<void*>(base + (uintptr_t{array->GetOffset()} + first) * 2);
}

}  // namespace orvix::glrender
