#pragma once
// The storage of one OpenGL buffer, shared by the vertex and index forms: a
// buffer object of a target (the VBO forms) or a block of client memory (the
// DEFAULT forms), its size in the buffer's unit, the lock count and the free
// ranges. Log lines name the form, as "[IVertexBufferVBO::Lock] ...".
#include <cstdint>
#include <memory>

#include "arrays/free_ranges.h"
#include "arrays/gl_buffer_target.h"
#include "orvix/glrender/render_types.h"
#include "orvix/glrender/vertex_array.h"

namespace orvix::glrender {

class GLBufferStore {
 public:
  // target null: client memory. unitBytes: 1 for vertex data, 2 for indices.
  GLBufferStore(const char* className, uint32_t unitBytes, GLBufferTarget* target);
  ~GLBufferStore();
  GLBufferStore(const GLBufferStore&) = delete;
  GLBufferStore& operator=(const GLBufferStore&) = delete;

  // size units; data (null: none) holds size units. Refuses size 0, a size
  // whose bytes do not fit in 32 bits, a usage the form cannot take, and a
  // locked buffer. The free ranges become one range over the buffer.
  bool init(uint32_t size, BufferUsage usage, const void* data);
  // Unmaps a buffer still locked (with a warning), hands a buffer-object
  // name to its target's deletion list, frees client memory.
  void fini();
  // Counted; a buffer object is mapped on the first lock only. Null when
  // not initialised, for a bad mode, or when the map failed (the count is
  // raised all the same, so Unlock must follow).
  void* lock(LockMode mode);
  void unlock();
  // Writes size units at offset; size 0 means the whole buffer. Refuses a
  // region past the end, an uninitialised or a locked buffer.
  bool update(const void* data, uint32_t offset, uint32_t size);
  // Binds the buffer object to its target (client memory: nothing).
  void bind();

  bool initialised() const { return name_ != 0 || memory_ != nullptr; }
  bool isObject() const { return target_ != nullptr; }
  uint32_t size() const { return size_; }
  BufferUsage usage() const { return usage_; }
  uint32_t name() const { return name_; }
  int32_t lockCount() const { return lockCount_; }
  uint8_t* memory() const { return memory_.get(); }
  const char* className() const { return className_; }
  FreeRanges& ranges() { return ranges_; }

 private:
  bool initObject(uint32_t size, BufferUsage usage, const void* data);
  bool initMemory(uint32_t size, const void* data);

  const char* className_;
  uint32_t unitBytes_;
  GLBufferTarget* target_;
  uint32_t name_ = 0;
  std::unique_ptr<uint8_t[]> memory_;
  BufferUsage usage_ = BUFFER_STATIC;
  uint32_t size_ = 0;
  int32_t lockCount_ = 0;
  void* mapped_ = nullptr;
  FreeRanges ranges_;
};

}  // namespace orvix::glrender
