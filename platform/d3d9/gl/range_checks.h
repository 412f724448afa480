#pragma once
// The checks that keep draws, locks and copies inside their data, as
// Direct3D 9's debug runtime makes them: pure functions of the call and
// the sizes, so that they can be tried on any call without a device.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9_types.h"

namespace platform::d3d9::gl {

// A stream as the device has it bound.
struct StreamExtent {
  bool bound = false;
  uint64_t bufferBytes = 0;
  uint64_t offset = 0;
  uint64_t stride = 0;
};

// An element of the declaration: its stream, offset and size in bytes.
struct ElementExtent {
  unsigned stream = 0;
  uint64_t offset = 0;
  uint64_t bytes = 0;
};

// Whether vertices first .. first + count - 1 (first may be negative, from a
// base vertex) lie, with every element, inside their streams; *why says
// what passes the end.
bool VerticesInside(const std::vector<ElementExtent>& elements,
                    const std::vector<StreamExtent>& streams, int64_t first, uint64_t count,
                    std::string* why);

// Whether indices start .. start + count - 1 lie inside a buffer of
// indexCount indices and every one of them inside minIndex .. minIndex +
// numVertices - 1; reads the indices (2 or 4 bytes each) from `indices`.
bool IndicesInside(const uint8_t* indices, unsigned indexBytes, uint64_t indexCount, uint64_t start,
                   uint64_t count, uint64_t minIndex, uint64_t numVertices, std::string* why);

// Whether the rectangle is non-empty and inside a width x height level;
// with `blocks` its left and top sit on the 4 x 4 grid.
bool RectInside(const RECT& rect, uint64_t width, uint64_t height, bool blocks);

// The vertices a draw of that many primitives reads; 0 for an unknown
// primitive type.
uint64_t VerticesOfPrimitives(uint32_t primitiveType, uint64_t primitives);

}  // namespace platform::d3d9::gl
