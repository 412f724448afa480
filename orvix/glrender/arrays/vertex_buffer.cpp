// The OpenGL vertex buffers: arrays carved from the free ranges and the data
// pointers of their attributes.
#include "arrays/vertex_buffer.h"

#include "orvix/kernel/logger.h"

namespace orvix::glrender {

using orvix::kernel::LogInfo;

bool IVertexBuffer::Init(uint32_t size, BufferUsage usage, const void* data) {
  return store_.init(size, usage, data);
}

void IVertexBuffer::Fini() { store_.fini(); }

void* IVertexBuffer::Lock(LockMode mode) { return store_.lock(mode); }

void IVertexBuffer::Unlock() { store_.unlock(); }

bool IVertexBuffer::Update(const void* data, uint32_t offset, uint32_t size) {
  return store_.update(data, offset, size);
}

IVertexArray* IVertexBuffer::AllocVertexArray(uint32_t format, uint32_t size) {
  if (!store_.initialised()) {
    LogInfo("[%s::AllocVertexArray] Buffer not initialized.\n", store_.className());
    return nullptr;
  }
  // Nothing asked, nothing handed out (a take of 0 would hand out a
  // whole short range).
  if (size == 0) return nullptr;
  const BufferRange range = store_.ranges().take(size);
  // A range shorter than asked means the request could not be met.
  if (range.length < size) return nullptr;
  // The array keeps the range's own length, so that FreeVertexArray gives back exactly what was
  // taken.
  return new IVertexArray(this, format, range.offset, range.length);
}

// The arrays of a shadow chain share one range, so it goes back only with the last of them. Until
// then the neighbours are joined: freeing B turns A-B-C into A-C.
void IVertexBuffer::FreeVertexArray(IVertexArray* array) {
  if (array == nullptr) return;
  IVertexArray* previous = array->GetPrevShadow();
  IVertexArray* next = array->GetNextShadow();
  if (previous == nullptr && next == nullptr) {
    store_.ranges().give({array->GetOffset(), array->GetSize()});
  } else {
    if (previous != nullptr) previous->SetNextShadow(next);
    if (next != nullptr) next->SetPrevShadow(previous);
  }
  delete array;
}

void* IVertexBuffer::GetVertexArrayDataPointer(IVertexArray* array, uint32_t attribute) {
  if (array == nullptr) {
    LogInfo("[%s::GetVertexArrayDataPointer] Invalid arguments: 0x%08X, %d\n", store_.className(),
            0u, static_cast<int>(attribute));
    return nullptr;
  }
  const uint32_t format = array->GetFormat();
  // Only a single attribute that the format holds has a place; a combined mask or the blended
  // position is answered with kNoCommonBit.
  if (!IsSingleAttribute(attribute) || attribute == STREAM_BLENDED_POSITION ||
      (attribute & format) == 0)
    return kNoCommonBit;
  // For a buffer object base() is 0, so a null result is a valid place: position in an array at
  // offset 0. In an array at 256, a normal behind the position lies at 268.
  return reinterpret_cast<void*>(base() + array->GetOffset() + AttributeOffset(format, attribute));
}

void* IVertexBuffer::GetVertexArrayDataOffset(IVertexArray* array, uint32_t byteOffset) {
  if (array == nullptr) {
    LogInfo("[%s::GetVertexArrayDataOffset] Invalid arguments: 0x%08X, %d\n", store_.className(),
            0u, static_cast<int>(byteOffset));
    return nullptr;
  }
  // byteOffset counts from the array's start, not the buffer's; keeping it within the array is up
  // to the caller.
  return reinterpret_cast<void*>(base() + array->GetOffset() + uintptr_t{byteOffset});
}

}  // namespace orvix::glrender
