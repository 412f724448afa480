#pragma once
// The OpenGL device's vertex-array and index-array managers. Every array
// they make gets a buffer of its own (shadow arrays share their source's);
// they keep the arrays they made in a set, ordered by address, and free them
// all on Reset and at destruction. Each manager owns the GL target its
// buffers bind to and the list of buffer names that wait for deletion.
#include <cstdint>
#include <set>

#include "arrays/gl_buffer_target.h"
#include "orvix/glrender/vertex_array.h"

namespace orvix::glrender {

class IVBManager {
 public:
  explicit IVBManager(const GLBufferCalls& calls);
  virtual ~IVBManager();
  IVBManager(const IVBManager&) = delete;
  IVBManager& operator=(const IVBManager&) = delete;

  // An array of count vertices of the format (count bytes for format 0) in
  // a buffer of its own: client memory for usage 2 or without buffer
  // objects, else a buffer object. Null with a line when the size does not
  // fit in 32 bits or the buffer cannot be made.
  virtual IVertexArray* AllocVertexArray(uint32_t format, BufferUsage usage, uint32_t count);
  // A second view of the source's data under another format of the same
  // vertex size, linked into the source's shadow chain; null otherwise.
  virtual IVertexArray* AllocShadowVertexArray(uint32_t format, IVertexArray* source);
  // Frees an array this manager made; the buffer goes with the last array
  // on it. Null and arrays of others are refused with a warning.
  virtual void FreeVertexArray(IVertexArray* array);

  void ReleaseAll();
  // ReleaseAll, then no buffer object stays bound.
  void Reset();
  // "IVBManager::Vertexarray count = ..." and, with memory, the bytes.
  void Report(bool withMemory);

  GLBufferTarget& target() { return target_; }
  size_t arrayCount() const { return arrays_.size(); }

 protected:
  // Makes the buffer, Init(bytes, usage) and the array over all of it;
  // a failed Init logs "[<logName>::AllocVertexArray] Couldn't init vertex
  // buffer." and destroys the buffer.
  IVertexArray* allocInOwnBuffer(bool bufferObject, const char* logName, uint32_t format,
                                 BufferUsage usage, uint32_t count);

  GLBufferTarget target_;
  std::set<IVertexArray*> arrays_;
};

// Every array in a buffer object: usage 2 is refused.
class IVBManagerVBO : public IVBManager {
 public:
  using IVBManager::IVBManager;
  IVertexArray* AllocVertexArray(uint32_t format, BufferUsage usage, uint32_t count) override;
};

class IVBManagerDEFAULT : public IVBManager {
 public:
  using IVBManager::IVBManager;
};

class IIBManager {
 public:
  explicit IIBManager(const GLBufferCalls& calls);
  virtual ~IIBManager();
  IIBManager(const IIBManager&) = delete;
  IIBManager& operator=(const IIBManager&) = delete;

  // count indices in a buffer of their own: client memory for usage 2 or
  // without buffer objects, else a buffer object.
  virtual IIndexArray* AllocIndexArray(BufferUsage usage, uint32_t count);
  virtual void FreeIndexArray(IIndexArray* array);

  void ReleaseAll();
  void Reset();
  void Report(bool withMemory);

  GLBufferTarget& target() { return target_; }
  size_t arrayCount() const { return arrays_.size(); }

 protected:
  GLBufferTarget target_;
  std::set<IIndexArray*> arrays_;
};

class IIBManagerVBO : public IIBManager {
 public:
  using IIBManager::IIBManager;
};

class IIBManagerDEFAULT : public IIBManager {
 public:
  using IIBManager::IIBManager;
};

}  // namespace orvix::glrender
