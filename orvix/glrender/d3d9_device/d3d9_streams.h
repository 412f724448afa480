#pragma once
// What the Direct3D 9 device asks of its vertex streams: the arrays bound
// per stream slot with the union of their bits, the vertex count of the
// array bound last, and the binding of the bound slots with the vertex
// declaration of a stream mask. The vertex-buffer manager provides it.
#include <cstdint>

#include "platform/d3d9/d3d9.h"

namespace orvix::glrender {

class IVertexArray;

class D3D9Streams {
 public:
  virtual ~D3D9Streams() = default;
  // Forgets every bound array.
  virtual void ResetStreams() = 0;
  // Binds the array in the slot of the attribute; a null array empties
  // the slot of the attribute.
  virtual void SetStreamSource(IVertexArray* array, uint32_t attribute) = 0;
  // The union of the bits of the bound arrays.
  virtual uint32_t BoundMask() const = 0;
  // The vertex count of the array bound last (0 before any).
  virtual uint32_t LastVertexCount() const = 0;
  // Sets the stream sources and the vertex declaration for the mask.
  virtual void ApplyStreams(IDirect3DDevice9* device, uint32_t mask) = 0;
};

}  // namespace orvix::glrender
