// Range checks of draws, locks and copies.
#include "range_checks.h"

#include <algorithm>
#include <cstring>

#include "platform/d3d9/d3d9_states.h"

namespace platform::d3d9::gl {

// Turns a draw call into vertex and index ranges and tests them, and lock rectangles, against the
// sizes given. VerticesOfPrimitives gives the count that a range check can take. VerticesInside
// and IndicesInside stop at the first failure and write its reason to *why, which must not be null
// and is left alone on success. Nothing here keeps state.
uint64_t VerticesOfPrimitives(uint32_t type, uint64_t primitives) {
  switch (type) {
    case D3DPT_POINTLIST: return primitives;
    case D3DPT_LINELIST: return primitives * 2;
    // Neighbours in strips and fans share vertices: 10 joined lines take 11, and 10 triangles of a
    // strip take 12 instead of 30.
    case D3DPT_LINESTRIP: return primitives + 1;
    case D3DPT_TRIANGLELIST: return primitives * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return primitives + 2;
    default: return 0;
  }
}

bool VerticesInside(const std::vector<ElementExtent>& elements,
                    const std::vector<StreamExtent>& streams, int64_t first, uint64_t count,
                    std::string* why) {
  for (const ElementExtent& element : elements) {
    if (element.stream >= streams.size() || !streams[element.stream].bound) {
      *why = "stream " + std::to_string(element.stream) + " has no buffer";
      return false;
    }
    // A draw of no vertices still needs its streams bound, but no bytes are tested.
    if (count == 0) continue;
    const StreamExtent& stream = streams[element.stream];
    if (first < 0) {
      *why = "vertex " + std::to_string(first) + " lies before stream " +
             std::to_string(element.stream);
      return false;
    }
    // In 128 bits: no product of the call's numbers wraps round.
    const unsigned __int128 last = static_cast<unsigned __int128>(first) + count - 1;
    // The end of the last vertex's element, not of its whole stride. With first 2, count 3, stride
    // 20 and an element of 4 bytes at 12, last is 4 and end is 80 + 12 + 4 = 96, so 96 bytes
    // suffice. A stride of 0 makes all vertices read the same bytes.
    const unsigned __int128 end =
        stream.offset + last * stream.stride + element.offset + element.bytes;
    if (end > stream.bufferBytes) {
      *why = "vertices " + std::to_string(first) + " to " +
             std::to_string(static_cast<uint64_t>(first) + count - 1) + " pass the end of stream " +
             std::to_string(element.stream) + " (" + std::to_string(stream.bufferBytes) + " bytes)";
      return false;
    }
  }
  return true;
}

bool IndicesInside(const uint8_t* indices, unsigned indexBytes, uint64_t indexCount, uint64_t start,
                   uint64_t count, uint64_t minIndex, uint64_t numVertices, std::string* why) {
  if (count == 0) return true;  // reads nothing
  // Subtracting after the first test cannot wrap, whereas start + count could.
  if (start > indexCount || count > indexCount - start) {
    *why = "indices " + std::to_string(start) + " to " + std::to_string(start + count - 1) +
           " pass the end of the buffer (" + std::to_string(indexCount) + " indices)";
    return false;
  }
  uint64_t lowest = UINT64_MAX, highest = 0;
  const uint8_t* data = indices + start * indexBytes;
  for (uint64_t i = 0; i < count; ++i) {
    uint64_t index;
    if (indexBytes == 4) {
      uint32_t value;
      // memcpy reads the index without requiring the pointer to be aligned.
      std::memcpy(&value, data + 4 * i, 4);
      index = value;
    } else {
      uint16_t value;
      std::memcpy(&value, data + 2 * i, 2);
      index = value;
    }
    lowest = std::min(lowest, index);
    highest = std::max(highest, index);
  }
  // The first test guards the subtraction in the second from wrapping. With minIndex 10 and
  // numVertices 5, a highest index of 14 gives 4 and passes, 15 gives 5 and fails.
  if (lowest < minIndex || highest - minIndex >= numVertices) {
    *why = "indices " + std::to_string(lowest) + " to " + std::to_string(highest) +
           " outside vertices " + std::to_string(minIndex) + " to " +
           std::to_string(minIndex + numVertices - 1);
    return false;
  }
  return true;
}

bool RectInside(const RECT& rect, uint64_t width, uint64_t height, bool blocks) {
  // Once these pass, right and bottom are positive, so the casts below keep their values.
  if (rect.left < 0 || rect.top < 0 || rect.left >= rect.right || rect.top >= rect.bottom)
    return false;
  if (static_cast<uint64_t>(rect.right) > width || static_cast<uint64_t>(rect.bottom) > height)
    return false;
  // The OR joins the low two bits of both: left 4 and top 8 pass, left 4 and top 6 leave 2 and
  // fail. Right and bottom are not tested, so a level 6 wide can be covered whole.
  return !blocks || ((rect.left | rect.top) & 3) == 0;
}

}  // namespace platform::d3d9::gl
