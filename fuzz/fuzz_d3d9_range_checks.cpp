// The Direct3D 9 layer's range checks of draws, locks and copies on random
// calls, against a reference model that walks every vertex, index and
// texel the call would touch.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "range_checks.h"

namespace {

namespace gl = platform::d3d9::gl;

// Gives 0 once the input runs out, so even an empty input makes a complete set of calls.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t next() { return offset_ < size_ ? data_[offset_++] : 0; }
  // Puts the first byte on top: 1, 2, 3, 4 become 0x01020304.
  uint32_t word() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | next();
    return value;
  }
  // Mostly small numbers, sometimes huge ones.
  uint64_t number() {
    // A first byte of 85 gives 5 and reads nothing more; from 200 up, four further bytes follow.
    // Results stay below 2^32, so adding a few of them cannot wrap 64 bits.
    const uint8_t kind = next();
    if (kind < 200) return kind % 40;
    if (kind < 250) return word() % 100000;
    return word();
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t offset_ = 0;
};

// Every byte of every element of every vertex, one by one.
bool referenceVertices(const std::vector<gl::ElementExtent>& elements,
                       const std::vector<gl::StreamExtent>& streams, int64_t first,
                       uint64_t count) {
  for (const gl::ElementExtent& element : elements) {
    // Tested before the vertex loop, so an element on an unbound or nonexistent stream is refused
    // even when count is 0.
    if (element.stream >= streams.size() || !streams[element.stream].bound) return false;
    const gl::StreamExtent& stream = streams[element.stream];
    for (uint64_t i = 0; i < count; ++i) {
      const int64_t vertex = first + static_cast<int64_t>(i);
      if (vertex < 0) return false;
      // Vertex times stride can pass 2^64 with the largest numbers. Floating point keeps the
      // product from wrapping round to a small value that would seem to fit.
      const long double end = static_cast<long double>(stream.offset) +
                              static_cast<long double>(vertex) * stream.stride + element.offset +
                              element.bytes;
      // end is one past the last byte, so equality still fits: vertex 3 at stride 16, element
      // offset 12 and 4 bytes end at 64, just inside a 64-byte buffer.
      if (end > static_cast<long double>(stream.bufferBytes)) return false;
    }
  }
  return true;
}

// The allowed indices are half-open: minIndex 2 with numVertices 3 accepts 2, 3 and 4. A count of
// 0 passes whatever start is.
bool referenceIndices(const std::vector<uint32_t>& indices, uint64_t start, uint64_t count,
                      uint64_t minIndex, uint64_t numVertices) {
  for (uint64_t i = 0; i < count; ++i) {
    if (start + i >= indices.size()) return false;
    const uint64_t index = indices[start + i];
    if (index < minIndex || index >= minIndex + numVertices) return false;
  }
  return true;
}

bool referenceRect(const RECT& rect, uint64_t width, uint64_t height, bool blocks) {
  // Empty and reversed rectangles are refused first, so the corners below belong to a real area.
  if (rect.right <= rect.left || rect.bottom <= rect.top) return false;
  // Right and bottom are exclusive, so the last texel is one less. Two opposite corners suffice,
  // because everything between them lies inside if they do. The LL suffix makes the subtraction
  // 64-bit.
  const int64_t corners[2][2] = {{rect.left, rect.top}, {rect.right - 1LL, rect.bottom - 1LL}};
  for (const auto& corner : corners)
    if (corner[0] < 0 || corner[1] < 0 || corner[0] >= static_cast<int64_t>(width) ||
        corner[1] >= static_cast<int64_t>(height))
      return false;
  // With blocks, only the left and top edges must be multiples of 4; right and bottom may be
  // anything.
  return !blocks || (rect.left % 4 == 0 && rect.top % 4 == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes bytes(data, size);
  std::string why;

  // Vertices: a few streams and elements, a range of at most 64 vertices
  // so that the reference can walk them.
  std::vector<gl::StreamExtent> streams(1 + bytes.next() % 3);
  // About one stream in eight is unbound. Braced initialisers are evaluated left to right, so the
  // bytes are read in a fixed order.
  for (gl::StreamExtent& stream : streams)
    stream = {bytes.next() % 8 != 0, bytes.number(), bytes.number(), bytes.number()};
  std::vector<gl::ElementExtent> elements(bytes.next() % 4);
  // An element may name stream 0 to 3 while only one to three streams exist, which covers
  // references to a stream that is not there.
  for (gl::ElementExtent& element : elements)
    element = {bytes.next() % 4u, bytes.number(), 1 + bytes.next() % 16u};
  // Shifted down by 3 so that small numbers also give negative first vertices.
  const int64_t first = static_cast<int64_t>(bytes.number()) - 3;
  const uint64_t count = bytes.next() % 65;
  const bool inside = gl::VerticesInside(elements, streams, first, count, &why);
  // With a count of 0 no vertex is walked, so first plays no part in the answer.
  const bool expected = count == 0 ? referenceVertices(elements, streams, 0, 0)
                                   : referenceVertices(elements, streams, first, count);
  if (inside != expected) std::abort();
  // A refusal must also say why. The string is cleared before the index check, or this reason
  // would pass for that one's.
  if (!inside && why.empty()) std::abort();

  // Indices of 16 or 32 bits.
  const unsigned indexBytes = bytes.next() % 2 ? 4 : 2;
  std::vector<uint32_t> values(bytes.next() % 48);
  // Values stay below 64 in both widths, so the 16-bit narrowing further down loses nothing.
  for (uint32_t& value : values) value = indexBytes == 4 ? bytes.word() % 64 : bytes.next() % 64;
  // The indices are packed as raw bytes with no gaps, and memcpy writes them without relying on
  // alignment.
  std::vector<uint8_t> packed(values.size() * indexBytes);
  for (size_t i = 0; i < values.size(); ++i) {
    if (indexBytes == 4) {
      std::memcpy(&packed[4 * i], &values[i], 4);
    } else {
      const uint16_t value = static_cast<uint16_t>(values[i]);
      std::memcpy(&packed[2 * i], &value, 2);
    }
  }
  const uint64_t start = bytes.number(), indexCount = bytes.next() % 50;
  const uint64_t minIndex = bytes.number(), numVertices = bytes.number();
  why.clear();
  const bool indicesInside = gl::IndicesInside(packed.data(), indexBytes, values.size(), start,
                                               indexCount, minIndex, numVertices, &why);
  if (indicesInside != referenceIndices(values, start, indexCount, minIndex, numVertices))
    std::abort();
  if (!indicesInside && why.empty()) std::abort();

  // Lock and copy rectangles.
  const RECT rect{static_cast<LONG>(bytes.word()), static_cast<LONG>(bytes.word()),
                  static_cast<LONG>(bytes.word()), static_cast<LONG>(bytes.word())};
  // Edges from -8 to 247 often land near a small surface's borders, where full 32-bit words rarely
  // would.
  const RECT small{static_cast<LONG>(bytes.next()) - 8, static_cast<LONG>(bytes.next()) - 8,
                   static_cast<LONG>(bytes.next()) - 8, static_cast<LONG>(bytes.next()) - 8};
  const uint64_t width = bytes.number(), height = bytes.number();
  const bool blocks = bytes.next() % 2 != 0;
  // Only the verdict is compared here, as RectInside takes no reason string.
  for (const RECT& r : {rect, small})
    if (gl::RectInside(r, width, height, blocks) != referenceRect(r, width, height, blocks))
      std::abort();
  return 0;
}
