#pragma once
// Vertex and index arrays: the device's containers for geometry. A vertex
// array is a run of vertices of one stream mask inside a buffer; an index
// array a run of 16-bit indices. Callers get them from the device's
// AllocVertexArray / AllocShadowVertexArray / AllocIndexArray, fill them with
// Lock/Unlock or UpdateData and give them back through the device.
#include <cstdint>

#include "orvix/glrender/render_types.h"

namespace orvix::glrender {

class IVertexBuffer;
class IIndexBuffer;

enum LockMode : int32_t {
  LOCK_READ_ONLY = 0,
  LOCK_WRITE_ONLY = 1,
  LOCK_READ_WRITE = 2,
  LOCK_DISCARD = 3,
  LOCK_NO_OVERWRITE = 4,
};

// Bytes per vertex of a stream mask (0 for the raw byte array of mask 0).
uint32_t VertexSizeOf(uint32_t format);
// True when the value is exactly one attribute: 0x1, 0x2, 0x4, 0x8, 0x10,
// 0x20 or one of the three values of a texture-coordinate set.
bool IsSingleAttribute(uint32_t attribute);
// The byte offset of the attribute inside an interleaved vertex of the
// format: the sizes of the attributes before it that the format has.
uint32_t AttributeOffset(uint32_t format, uint32_t attribute);
// What a data pointer of an attribute the array's format does not carry
// comes back as: all bits set. It is never a valid pointer or offset.
inline void* const kNoCommonBit = reinterpret_cast<void*>(~uintptr_t{0});

class IVertexArray {
 public:
  IVertexArray(IVertexBuffer* buffer, uint32_t format, uint32_t offset, uint32_t size);
  virtual ~IVertexArray() = default;
  IVertexArray(const IVertexArray&) = delete;
  IVertexArray& operator=(const IVertexArray&) = delete;

  virtual uint32_t GetFormat() { return format_; }
  // A new format keeps offset, size and buffer; the vertex count follows.
  // The vertex count.
  virtual uint32_t SetFormat(uint32_t format);
  virtual uint32_t GetVertexSize() { return vertexSize_; }
  virtual uint32_t GetOffset() { return offset_; }
  virtual uint32_t GetSize() { return size_; }
  virtual uint32_t GetVertexCount() { return vertexCount_; }
  virtual IVertexBuffer* GetVertexBuffer() { return buffer_; }
  virtual IVertexArray* GetPrevShadow() { return prevShadow_; }
  virtual IVertexArray* GetNextShadow() { return nextShadow_; }
  virtual void SetPrevShadow(IVertexArray* array) { prevShadow_ = array; }
  virtual void SetNextShadow(IVertexArray* array) { nextShadow_ = array; }
  // Where the attribute starts for the array: a pointer in client memory,
  // a byte offset into the bound buffer object; kNoCommonBit when the format
  // lacks it, null (with an Info line) on a broken array.
  virtual void* GetDataPointer(uint32_t attribute);
  virtual void* GetDataOffset(uint32_t byteOffset);
  // The array's first vertex in the locked buffer; null with an Info line
  // when the buffer could not be locked. offset and size are not used.
  virtual void* Lock(LockMode mode, uint32_t offset, uint32_t size);
  virtual void Unlock();
  // Writes size bytes (cut to the array's size with a warning) at the
  // array's place. A size of 0 writes nothing.
  virtual bool UpdateData(const void* data, uint32_t size);
  virtual bool IsDirty() { return false; }
  virtual bool IsLost() { return false; }
  virtual void ClearLost() {}

 protected:
  uint32_t format_;
  uint32_t vertexSize_;
  uint32_t vertexCount_;
  uint32_t offset_;
  uint32_t size_;
  IVertexArray* prevShadow_ = nullptr;
  IVertexArray* nextShadow_ = nullptr;
  IVertexBuffer* buffer_;
};

class IIndexArray {
 public:
  // offset in indices, size in bytes.
  IIndexArray(IIndexBuffer* buffer, uint32_t offset, uint32_t size);
  virtual ~IIndexArray() = default;
  IIndexArray(const IIndexArray&) = delete;
  IIndexArray& operator=(const IIndexArray&) = delete;

  virtual uint32_t GetIndexCount() { return size_ / 2; }
  // The array's first index in the locked buffer; null with an Info line.
  virtual uint16_t* Lock(LockMode mode, uint32_t offset, uint32_t size);
  virtual void Unlock();
  // Writes bytes (cut to the array's size with a warning); marks the array
  // dirty. A byte count of 0 writes nothing.
  virtual bool UpdateData(const void* data, uint32_t bytes);
  virtual bool Bind() { return false; }
  virtual bool IsLost() { return false; }
  virtual void ClearLost() {}
  virtual bool IsDirty() { return dirty_; }
  virtual void SetDirty(bool dirty) { dirty_ = dirty; }

  uint32_t GetOffset() const { return offset_; }
  uint32_t GetSize() const { return size_; }
  IIndexBuffer* GetIndexBuffer() const { return buffer_; }

 protected:
  uint32_t offset_;
  uint32_t size_;
  IIndexBuffer* buffer_;
  bool dirty_ = true;
};

}  // namespace orvix::glrender
