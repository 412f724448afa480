// The OpenGL vertex-array manager.
#include "arrays/array_managers.h"
#include "arrays/vertex_buffer.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender {

using orvix::kernel::LogInfo;

IVBManager::IVBManager(const GLBufferCalls& calls)
    : target_(GLBufferTarget::kArrayBuffer, "IVBManager", calls) {}

// The VBO buffers point to target_, so they are freed here, before that member goes.
IVBManager::~IVBManager() { ReleaseAll(); }

IVertexArray* IVBManager::allocInOwnBuffer(bool bufferObject, const char* logName, uint32_t format,
                                           BufferUsage usage, uint32_t count) {
  // With format 0, count is already a number of bytes. Otherwise it counts vertices: position plus
  // COLOR0 is 16 bytes, so 1000 vertices need 16000. The product is taken in 64 bits, because
  // 0x10000000 such vertices would wrap to 0 in 32 bits and pass the check below.
  const uint64_t bytes = format == 0 ? count : uint64_t{VertexSizeOf(format)} * count;
  if (bytes > UINT32_MAX) {
    LogInfo("[%s::AllocVertexArray] Invalid arguments: 0x%08X, %d, %u\n", logName, format,
            static_cast<int>(usage), count);
    return nullptr;
  }
  IVertexBuffer* buffer = bufferObject ? static_cast<IVertexBuffer*>(new IVertexBufferVBO(&target_))
                                       : new IVertexBufferDEFAULT();
  if (!buffer->Init(static_cast<uint32_t>(bytes), usage, nullptr)) {
    delete buffer;
    LogInfo("[%s::AllocVertexArray] Couldn't init vertex buffer.\n", logName);
    return nullptr;
  }
  IVertexArray* array = buffer->AllocVertexArray(format, static_cast<uint32_t>(bytes));
  if (array == nullptr) {
    // A count of 0 that gets past Init ends here, since the buffer hands out no empty array.
    delete buffer;
    return nullptr;
  }
  arrays_.insert(array);
  return array;
}

IVertexArray* IVBManager::AllocVertexArray(uint32_t format, BufferUsage usage, uint32_t count) {
  if (usage == BUFFER_SYSTEM_MEMORY || !target_.hasBufferObjects())
    return allocInOwnBuffer(false, "IVBManager", format, usage, count);
  return allocInOwnBuffer(true, "IVBManagerVBO", format, usage, count);
}

IVertexArray* IVBManagerVBO::AllocVertexArray(uint32_t format, BufferUsage usage, uint32_t count) {
  // Takes the buffer-object form for every usage, BUFFER_SYSTEM_MEMORY included.
  return allocInOwnBuffer(true, "IVBManagerVBO", format, usage, count);
}

IVertexArray* IVBManager::AllocShadowVertexArray(uint32_t format, IVertexArray* source) {
  if (source == nullptr || arrays_.count(source) == 0) return nullptr;
  // Both formats must step by the same number of bytes, so that vertex n starts at the same place
  // in either view.
  if (source->GetVertexSize() != VertexSizeOf(format)) return nullptr;
  // The shadow covers the source's bytes in the same buffer; no free range is taken for it.
  auto* shadow =
      new IVertexArray(source->GetVertexBuffer(), format, source->GetOffset(), source->GetSize());
  // Links the shadow in directly behind its source: A-C becomes A-B-C.
  IVertexArray* oldNext = source->GetNextShadow();
  shadow->SetPrevShadow(source);
  shadow->SetNextShadow(oldNext);
  if (oldNext != nullptr) oldNext->SetPrevShadow(shadow);
  source->SetNextShadow(shadow);
  arrays_.insert(shadow);
  return shadow;
}

void IVBManager::FreeVertexArray(IVertexArray* array) {
  if (array == nullptr) {
    LogInfo("[IVBManager::FreeVertexArray] Warning: Attempt to free a NULL array.\n");
    return;
  }
  if (arrays_.erase(array) == 0) {
    LogInfo("[IVBManager::FreeVertexArray] Warning: Attempt to free an array of another owner.\n");
    return;
  }
  // Read before the array is destroyed. The buffer lives until the last array of the shadow chain
  // is freed, in whatever order they go.
  const bool lastOnBuffer = array->GetPrevShadow() == nullptr && array->GetNextShadow() == nullptr;
  IVertexBuffer* buffer = array->GetVertexBuffer();
  buffer->FreeVertexArray(array);
  if (lastOnBuffer) delete buffer;
}

void IVBManager::ReleaseAll() {
  while (!arrays_.empty()) FreeVertexArray(*arrays_.begin());
}

void IVBManager::Reset() {
  ReleaseAll();
  target_.unbind();
}

void IVBManager::Report(bool withMemory) {
  LogInfo("IVBManager::Vertexarray count = %d.\r\n", static_cast<int>(arrays_.size()));
  if (!withMemory) return;
  uint64_t bytes = 0;
  for (IVertexArray* array : arrays_) bytes += array->GetSize();
  LogInfo("IVBManager::Vertexarray memory used = %d bytes.\r\n", static_cast<int>(bytes));
}

}  // namespace orvix::glrender
