// The OpenGL index-array manager.
#include "arrays/array_managers.h"
#include "arrays/index_buffer.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender {

using orvix::kernel::LogInfo;

IIBManager::IIBManager(const GLBufferCalls& calls)
    : target_(GLBufferTarget::kElementArrayBuffer, "IIBManager", calls) {}

// Runs before target_ is destroyed: the VBO buffers hold a pointer to it, so they must be gone by
// then.
IIBManager::~IIBManager() { ReleaseAll(); }

IIndexArray* IIBManager::AllocIndexArray(BufferUsage usage, uint32_t count) {
  IIndexBuffer* buffer = usage == BUFFER_SYSTEM_MEMORY || !target_.hasBufferObjects()
                             ? static_cast<IIndexBuffer*>(new IIndexBufferDEFAULT())
                             : new IIndexBufferVBO(&target_);
  if (!buffer->Init(count, usage, nullptr)) {
    delete buffer;
    LogInfo("[IIBManager::AllocIndexArray] Couldn't init index buffer.\n");
    return nullptr;
  }
  // Each array gets a buffer of its own, sized for it alone, which is why FreeIndexArray can
  // delete the buffer along with the array.
  IIndexArray* array = buffer->AllocIndexArray(count);
  if (array == nullptr) {
    delete buffer;
    return nullptr;
  }
  arrays_.insert(array);
  return array;
}

void IIBManager::FreeIndexArray(IIndexArray* array) {
  if (array == nullptr) {
    LogInfo("[IIBManager::FreeIndexArray]Warning: Attempt to free a NULL array.\n");
    return;
  }
  // The erase is also the ownership test: it compares only the pointer, so an array unknown to
  // this manager is never read.
  if (arrays_.erase(array) == 0) {
    LogInfo("[IIBManager::FreeIndexArray]Warning: Attempt to free an array of another owner.\n");
    return;
  }
  // Fetched first, because the buffer's FreeIndexArray destroys the array.
  IIndexBuffer* buffer = array->GetIndexBuffer();
  buffer->FreeIndexArray(array);
  delete buffer;
}

void IIBManager::ReleaseAll() {
  while (!arrays_.empty()) FreeIndexArray(*arrays_.begin());
}

void IIBManager::Reset() {
  ReleaseAll();
  target_.unbind();
}

void IIBManager::Report(bool withMemory) {
  LogInfo("IIBManager::IndexArray count=%d.\r\n", static_cast<int>(arrays_.size()));
  if (!withMemory) return;
  uint64_t bytes = 0;
  // GetSize is in bytes, two per index: an array of 300 indices adds 600.
  for (IIndexArray* array : arrays_) bytes += array->GetSize();
  LogInfo("IIBManager::IndexArray memory used = %d bytes.\r\n", static_cast<int>(bytes));
}

}  // namespace orvix::glrender
