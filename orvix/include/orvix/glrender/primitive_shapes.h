#pragma once
// How many vertices or indices a draw of a primitive kind reads: a fixed
// number per primitive plus a fixed number once per draw (a strip's or a
// fan's first two vertices, a line strip's first one).
#include <cstdint>

#include "orvix/glrender/render_types.h"

namespace orvix::glrender {

struct PrimitiveShape {
  int64_t perPrimitive;
  int64_t extra;
};

// clang-format off
inline constexpr PrimitiveShape kPrimitiveShapes[] = {
    {4, 0},  // quads
    {2, 2},  // quad strip
    {3, 0},  // triangles
    {1, 2},  // triangle strip
    {1, 2},  // triangle fan
    {2, 0},  // lines
    {1, 1},  // line strip
    {1, 0},  // line loop
    {1, 0},  // points
};
// clang-format on

inline constexpr bool IsPrimitiveType(int32_t type) {
  return type >= PRIMITIVE_QUADS && type <= PRIMITIVE_POINTS;
}
// The vertices or indices that count primitives of the kind read.
inline constexpr int64_t PrimitiveElements(PrimitiveType type, int64_t count) {
  return kPrimitiveShapes[type].perPrimitive * count + kPrimitiveShapes[type].extra;
}
// The most primitives of the kind that elements vertices or indices form.
inline constexpr int64_t PrimitivesFormed(PrimitiveType type, int64_t elements) {
  const int64_t rest = elements - kPrimitiveShapes[type].extra;
  return rest > 0 ? rest / kPrimitiveShapes[type].perPrimitive : 0;
}

}  // namespace orvix::glrender
