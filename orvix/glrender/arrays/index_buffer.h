#pragma once
// The OpenGL index buffers, counted in 16-bit indices: a buffer object of
// the element target (VBO form) or client memory (DEFAULT form).
#include <cstdint>

#include "arrays/gl_buffer_store.h"
#include "orvix/glrender/vertex_array.h"

namespace orvix::glrender {

class IIndexBuffer {
 public:
  virtual ~IIndexBuffer() = default;
  IIndexBuffer(const IIndexBuffer&) = delete;
  IIndexBuffer& operator=(const IIndexBuffer&) = delete;

  // count indices; see GLBufferStore.
  virtual bool Init(uint32_t count, BufferUsage usage, const void* data);
  virtual void Fini();
  virtual void* Lock(LockMode mode);
  virtual void Unlock();
  virtual bool Update(const void* data, uint32_t first, uint32_t count);
  // An array over count indices of the free ranges; null when none is long
  // enough or the buffer is not initialised. Owned by the caller.
  virtual IIndexArray* AllocIndexArray(uint32_t count);
  virtual void FreeIndexArray(IIndexArray* array);
  // Where index first of the array lies: a byte offset into the bound
  // element buffer (VBO form) or a pointer into client memory.
  virtual void* GetIndexArrayDataPointer(IIndexArray* array, uint32_t first);
  virtual uint32_t GetSize() { return store_.size(); }
  virtual BufferUsage GetUsage() { return store_.usage(); }
  virtual void Bind() { store_.bind(); }

  GLBufferStore& store() { return store_; }

 protected:
  IIndexBuffer(const char* className, GLBufferTarget* target) : store_(className, 2, target) {}

  GLBufferStore store_;
};

class IIndexBufferVBO : public IIndexBuffer {
 public:
  explicit IIndexBufferVBO(GLBufferTarget* target) : IIndexBuffer("IIndexBufferVBO", target) {}
};

class IIndexBufferDEFAULT : public IIndexBuffer {
 public:
  IIndexBufferDEFAULT() : IIndexBuffer("IIndexBufferDEFAULT", nullptr) {}
};

}  // namespace orvix::glrender
