// Stream-mask sizes and offsets, and the OpenGL forms of the vertex and
// index arrays, which reach their data through their buffer.
#include "orvix/glrender/vertex_array.h"

#include "arrays/index_buffer.h"
#include "arrays/vertex_buffer.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender {

using orvix::kernel::LogInfo;

namespace {

constexpr int kTexCoordSets = 8;

// Two bits per set hold its number of components, 0 to 3: set 0 in bits 30-31, down to set 7 in
// bits 16-17.
uint32_t texCoordComponents(uint32_t format, int set) { return (format >> (30 - 2 * set)) & 3u; }

// Sizes of the fixed attributes in interleaved order.
struct FixedAttribute {
  uint32_t bit;
  uint32_t bytes;
};
// The order is the memory layout: AttributeOffset adds up the entries before the one asked for.
constexpr FixedAttribute kFixedAttributes[] = {
    {STREAM_POSITION, 12}, {STREAM_NORMAL, 12},  {STREAM_COLOR0, 4},
    {STREAM_COLOR1, 4},    {STREAM_FOGCOORD, 8},
};

}  // namespace

uint32_t VertexSizeOf(uint32_t format) {
  uint32_t size = (format & STREAM_BLENDED_POSITION) != 0 ? 28 : 0;
  for (const FixedAttribute& attribute : kFixedAttributes)
    if ((format & attribute.bit) != 0) size += attribute.bytes;
  // Four bytes a component: position, normal and a two-component set 0 make 12 + 12 + 8 = 32.
  for (int set = 0; set < kTexCoordSets; ++set) size += 4 * texCoordComponents(format, set);
  return size;
}

bool IsSingleAttribute(uint32_t attribute) {
  if (attribute == STREAM_BLENDED_POSITION) return true;
  for (const FixedAttribute& fixed : kFixedAttributes)
    if (attribute == fixed.bit) return true;
  for (int set = 0; set < kTexCoordSets; ++set) {
    const uint32_t components = texCoordComponents(attribute, set);
    // Comparing with the mask of this one set refuses a mask with further bits, such as two sets
    // at once.
    if (components != 0 && attribute == StreamTexCoordBits(set, components)) return true;
  }
  return false;
}

// Sums what the format stores before the attribute: with position, normal, COLOR0 and set 0,
// COLOR0 lies at 24 and set 0 at 28. Whether the format holds the attribute is for the caller to
// check.
uint32_t AttributeOffset(uint32_t format, uint32_t attribute) {
  uint32_t offset = 0;
  for (const FixedAttribute& fixed : kFixedAttributes) {
    if ((attribute & fixed.bit) != 0) return offset;
    if ((format & fixed.bit) != 0) offset += fixed.bytes;
  }
  for (int set = 0; set < kTexCoordSets; ++set) {
    if (texCoordComponents(attribute, set) != 0) return offset;
    offset += 4 * texCoordComponents(format, set);
  }
  return offset;
}

// A trailing part of a vertex is not counted, and a vertex size of 0 gives no vertices instead of
// a division by zero. Members are initialised in declaration order, so the class must declare
// vertexSize_ before vertexCount_.
IVertexArray::IVertexArray(IVertexBuffer* buffer, uint32_t format, uint32_t offset, uint32_t size)
    : format_(format),
      vertexSize_(VertexSizeOf(format)),
      vertexCount_(vertexSize_ != 0 ? size / vertexSize_ : 0),
      offset_(offset),
      size_(size),
      buffer_(buffer) {}

uint32_t IVertexArray::SetFormat(uint32_t format) {
  if (format == format_) return format;
  // The bytes stay as they are and are only divided anew: 96 bytes hold 6 vertices of 16 bytes or
  // 4 of 24.
  format_ = format;
  vertexSize_ = VertexSizeOf(format);
  vertexCount_ = vertexSize_ != 0 ? size_ / vertexSize_ : 0;
  return vertexCount_;
}

void* IVertexArray::GetDataPointer(uint32_t attribute) {
  return buffer_->GetVertexArrayDataPointer(this, attribute);
}

void* IVertexArray::GetDataOffset(uint32_t byteOffset) {
  return buffer_->GetVertexArrayDataOffset(this, byteOffset);
}

// Locks the whole buffer; the two range arguments are not used.
void* IVertexArray::Lock(LockMode mode, uint32_t, uint32_t) {
  uint8_t* data = static_cast<uint8_t*>(buffer_->Lock(mode));
  if (data == nullptr) {
    LogInfo("[IVertexArray::Lock] Vertex buffer lock failed.\n");
    return nullptr;
  }
  return data + offset_;
}

void IVertexArray::Unlock() { buffer_->Unlock(); }

bool IVertexArray::UpdateData(const void* data, uint32_t size) {
  if (size > size_) {
    LogInfo(
        "[IVertexArray::UpdateData] **Warning: Data exceeds bounds of the vertex array and will be "
        "truncated.\n");
    size = size_;
  }
  // The buffer reads a size of 0 as "all of it"; here it means nothing.
  if (size == 0) return true;
  return buffer_->Update(data, offset_, size);
}

// The units differ: offset counts 16-bit indices, size counts bytes.
IIndexArray::IIndexArray(IIndexBuffer* buffer, uint32_t offset, uint32_t size)
    : offset_(offset), size_(size), buffer_(buffer) {}

uint16_t* IIndexArray::Lock(LockMode mode, uint32_t, uint32_t) {
  uint8_t* data = static_cast<uint8_t*>(buffer_->Lock(mode));
  if (data == nullptr) {
    LogInfo("[IIndexArray::Lock] Index buffer lock failed.\n");
    return nullptr;
  }
  return reinterpret_cast<uint16_t*>(data + size_t{offset_} * 2);
}

void IIndexArray::Unlock() { buffer_->Unlock(); }

bool IIndexArray::UpdateData(const void* data, uint32_t bytes) {
  if (bytes > size_) {
    LogInfo(
        "[IIndexArray::UpdateData] **Warning: Data exceeds bounds of the index array and will be "
        "truncated.\n");
    bytes = size_;
  }
  dirty_ = true;
  // An odd last byte is dropped: 7 bytes update 3 indices. A count of 0 must not reach the buffer,
  // which would take it as everything.
  if (bytes / 2 == 0) return true;
  return buffer_->Update(data, offset_, bytes / 2);
}

}  // namespace orvix::glrender
