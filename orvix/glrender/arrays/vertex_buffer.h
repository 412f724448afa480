#pragma once
// The OpenGL vertex buffers. Each holds the data of the arrays carved out of
// it; the VBO form keeps it in a buffer object, the DEFAULT form in client
// memory. Data pointers of the VBO form are byte offsets into the bound
// buffer object, as GL array pointers take them.
#include <cstdint>

#include "arrays/gl_buffer_store.h"
#include "orvix/glrender/vertex_array.h"

namespace orvix::glrender {

class IVertexBuffer {
 public:
  virtual ~IVertexBuffer() = default;
  IVertexBuffer(const IVertexBuffer&) = delete;
  IVertexBuffer& operator=(const IVertexBuffer&) = delete;

  // size bytes; see GLBufferStore.
  virtual bool Init(uint32_t size, BufferUsage usage, const void* data);
  virtual void Fini();
  virtual void* Lock(LockMode mode);
  virtual void Unlock();
  virtual bool Update(const void* data, uint32_t offset, uint32_t size);
  // An array over size bytes of the free ranges; null when none is long
  // enough or the buffer is not initialised. The caller owns the array and
  // gives it back through FreeVertexArray.
  virtual IVertexArray* AllocVertexArray(uint32_t format, uint32_t size);
  // Gives the range back (an array in a shadow chain is unlinked instead)
  // and destroys the array.
  virtual void FreeVertexArray(IVertexArray* array);
  virtual void* GetVertexArrayDataPointer(IVertexArray* array, uint32_t attribute);
  virtual void* GetVertexArrayDataOffset(IVertexArray* array, uint32_t byteOffset);
  virtual uint32_t GetSize() { return store_.size(); }
  virtual BufferUsage GetUsage() { return store_.usage(); }
  virtual void Bind() { store_.bind(); }

  GLBufferStore& store() { return store_; }

 protected:
  IVertexBuffer(const char* className, GLBufferTarget* target) : store_(className, 1, target) {}

  // The start of the buffer's data for array pointers: the client block, or
  // 0 for a buffer object.
  uintptr_t base() const { return reinterpret_cast<uintptr_t>(store_.memory()); }

  GLBufferStore store_;
};

class IVertexBufferVBO : public IVertexBuffer {
 public:
  explicit IVertexBufferVBO(GLBufferTarget* target) : IVertexBuffer("IVertexBufferVBO", target) {}
};

class IVertexBufferDEFAULT : public IVertexBuffer {
 public:
  IVertexBufferDEFAULT() : IVertexBuffer("IVertexBufferDEFAULT", nullptr) {}
};

}  // namespace orvix::glrender
