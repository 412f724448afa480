// The quadtree's blocks, links, boxes and picks.
#include "orvix/engine/landscape/quadtree.h"

#include <algorithm>
#include <cmath>

#include "orvix/engine/landscape/height_field.h"
#include "orvix/math/ray_shape.h"

namespace orvix::engine {

using orvix::math::Vector3f;

namespace {

// Used twice in rayHitsTriangle: as the smallest determinant that still counts as a crossing, and
// as the slack allowed on u and v at the triangle's edges.
constexpr float kPickTolerance = 0.00001f;

Vector3f minus(const Vector3f& a, const Vector3f& b) {
  return Vector3f(a.x - b.x, a.y - b.y, a.z - b.z);
}
Vector3f cross(const Vector3f& a, const Vector3f& b) {
  return Vector3f(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
float dot(const Vector3f& a, const Vector3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The grid holds one vertex more than cells a side: a field of size 64 needs 65 × 65 = 4225
// positions. computeBounds and pick index positions without further checks, so they rely on this
// test.
bool gridMatches(const HeightField* field, int32_t fieldSize) {
  const size_t side = static_cast<size_t>(fieldSize) + 1;
  return field != nullptr && field->size == fieldSize && field->positions.size() == side * side;
}

}  // namespace

// Solves for the barycentric u, v and the distance t with two cross products. t is in units of the
// direction's length, and a hit behind the origin (t < 0) still returns true, so the caller has to
// filter by sign and range.
bool rayHitsTriangle(const QuadtreeRay& ray, const Vector3f& p0, const Vector3f& p1,
                     const Vector3f& p2, float* t) {
  const Vector3f e1 = minus(p1, p0);
  const Vector3f e2 = minus(p2, p0);
  const Vector3f p = cross(ray.direction, e2);
  const float det = dot(e1, p);
  // The negated comparison also turns away a NaN determinant; fabs keeps triangles seen from
  // either face.
  if (!(std::fabs(det) >= kPickTolerance)) return false;
  const Vector3f s = minus(ray.origin, p0);
  const float u = dot(s, p) / det;
  // The slack keeps a ray that runs exactly along a shared edge from slipping between the two
  // triangles.
  if (u < -kPickTolerance || u > 1 + kPickTolerance) return false;
  const Vector3f q = cross(s, e1);
  const float v = dot(ray.direction, q) / det;
  if (v < -kPickTolerance || u + v > 1 + kPickTolerance) return false;
  *t = dot(e2, q) / det;
  return std::isfinite(*t);
}

QuadtreeBase::~QuadtreeBase() {
  for (QuadtreeBase*& child : children) {
    if (child != nullptr) child->destroy();
    child = nullptr;
  }
}

// The order matters: subdivide needs fieldSize to number the blocks, and linkNeighbours and
// computeBounds walk the children that subdivide makes.
void QuadtreeBase::build(const HeightField* field) {
  if (field == nullptr) return;
  fieldSize = field->size;
  subdivide(field);
  linkNeighbours();
  computeBounds(field);
}

QuadtreeBase* QuadtreeBase::createChild(int32_t childSize, int32_t childIndex) {
  return new QuadtreeBase(childSize, childIndex);
}

// index counts the blocks of this size row by row over an n × n grid; a child's index counts in
// the 2n × 2n grid below. With fieldSize 64, size 32 and index 3, n is 2, row and column are 1,
// and the children get 10, 14, 11 and 15. Child 1 is thus south of child 0, and child 2 east of
// it.
void QuadtreeBase::subdivide(const HeightField* field) {
  if (size <= 1 || fieldSize <= 0) return;
  const int32_t n = fieldSize / size;
  const int32_t row = index / n, column = index % n, m = 2 * n;
  const int32_t indices[4] = {(2 * row) * m + 2 * column, (2 * row + 1) * m + 2 * column,
                              (2 * row) * m + 2 * column + 1, (2 * row + 1) * m + 2 * column + 1};
  for (int i = 0; i < 4; ++i) {
    // A child that exists is kept, so a second build reuses the nodes.
    if (children[i] == nullptr) children[i] = createChild(size / 2, indices[i]);
    children[i]->fieldSize = fieldSize;
    children[i]->subdivide(field);
  }
}

// Works from the top down: a child's outer neighbour is a child of its parent's neighbour, so this
// node's own links must be set before its children's. At the field's edge the parent has no
// neighbour and the link stays null.
void QuadtreeBase::linkNeighbours() {
  QuadtreeBase* a = children[0];
  QuadtreeBase* b = children[1];
  QuadtreeBase* c = children[2];
  QuadtreeBase* d = children[3];
  if (a == nullptr || b == nullptr || c == nullptr || d == nullptr) return;
  auto child = [](QuadtreeBase* node, int i) {
    return node != nullptr ? node->children[i] : nullptr;
  };
  a->neighbourEast = c;
  a->neighbourSouth = b;
  // North of child 0 lies the southern neighbour-row child of the block above, which is its child
  // 1; the other outer links mirror across the border in the same way.
  a->neighbourNorth = child(neighbourNorth, 1);
  a->neighbourWest = child(neighbourWest, 2);
  c->neighbourWest = a;
  c->neighbourSouth = d;
  c->neighbourNorth = child(neighbourNorth, 3);
  c->neighbourEast = child(neighbourEast, 0);
  b->neighbourEast = d;
  b->neighbourNorth = a;
  b->neighbourWest = child(neighbourWest, 3);
  b->neighbourSouth = child(neighbourSouth, 0);
  d->neighbourWest = b;
  d->neighbourNorth = c;
  d->neighbourEast = child(neighbourEast, 1);
  d->neighbourSouth = child(neighbourSouth, 2);
  for (QuadtreeBase* node : children) node->linkNeighbours();
}

// Every node scans its own vertices instead of merging its children's boxes. The loops include row
// and column + size, the border shared with the next block, so neighbouring boxes leave no gap.
void QuadtreeBase::computeBounds(const HeightField* field) {
  if (!gridMatches(field, fieldSize) || size <= 0) return;
  const int32_t n = fieldSize / size;
  const int32_t firstRow = (index / n) * size, firstColumn = (index % n) * size;
  const int32_t side = fieldSize + 1;
  Vector3f low(99999, 99999, 99999), high(-99999, -99999, -99999);
  for (int32_t r = firstRow; r <= firstRow + size && r < side; ++r) {
    for (int32_t c = firstColumn; c <= firstColumn + size && c < side; ++c) {
      const Vector3f& p = field->positions[static_cast<size_t>(r) * side + c];
      low = Vector3f(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
      high = Vector3f(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    }
  }
  boxCentre = Vector3f((low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2);
  boxHalfExtent = minus(high, boxCentre);
  if (size >= 2)
    for (QuadtreeBase* child : children)
      if (child != nullptr) child->computeBounds(field);
}

// best carries the nearest distance so far through the whole recursion and must be seeded by the
// caller with the farthest distance it accepts. The box test prunes whole subtrees before their
// cells are looked at.
QuadtreeBase* QuadtreeBase::pick(const HeightField* field, const QuadtreeRay& ray, float& best) {
  if (!orvix::math::intersectRayWithShape(ray.origin, ray.direction, ray.length, boxCentre,
                                          boxHalfExtent))
    return nullptr;
  if (size < 2) {
    if (!gridMatches(field, fieldSize)) return nullptr;
    const size_t w = static_cast<size_t>(fieldSize) + 1;
    // A leaf's index counts cells, fieldSize to a row, while positions has fieldSize + 1 to a row.
    // In a field of 32, cell 33 is row 1, column 1, so its first vertex is 33 + 1 = 34.
    const size_t i =
        w * static_cast<size_t>(index / fieldSize) + static_cast<size_t>(index % fieldSize);
    const auto& p = field->positions;
    QuadtreeBase* result = nullptr;
    float t = 0;
    // A hit past the ray's end is no hit.
    auto take = [&](const Vector3f& p0, const Vector3f& p1, const Vector3f& p2) {
      if (rayHitsTriangle(ray, p0, p1, p2, &t) && t >= 0 && t < best &&
          (ray.length <= 0 || t <= ray.length)) {
        best = t;
        result = this;
      }
    };
    // The cell is split along the same diagonal as the triangles buildListIndices makes at step 1.
    take(p[i], p[i + w], p[i + 1]);
    take(p[i + 1], p[i + w], p[i + w + 1]);
    return result;
  }
  QuadtreeBase* result = nullptr;
  for (QuadtreeBase* child : children) {
    if (child == nullptr) continue;
    // A child returns a node just when it has lowered best, so the last one returned is the
    // nearest.
    if (QuadtreeBase* hit = child->pick(field, ray, best)) result = hit;
  }
  return result;
}

QuadtreeBase* Quadtree::createChild(int32_t childSize, int32_t childIndex) {
  return new Quadtree(childSize, childIndex);
}

// Gives row × tiles + column, with z choosing the row and x the column. In a field of 128 cells
// with scale 1 there are 4 tiles a side, and a point 70 along z and 10 along x falls in row 2,
// column 0: tile 8.
int32_t Quadtree::patchIndexAt(const QuadtreeBase& root, const HeightField& field,
                               const Vector3f& position) {
  const int32_t tiles = root.fieldSize / 32;
  if (tiles <= 0) return 0;
  const float minX = root.boxCentre.x - root.boxHalfExtent.x;
  const float maxX = root.boxCentre.x + root.boxHalfExtent.x;
  const float minZ = root.boxCentre.z - root.boxHalfExtent.z;
  const float maxZ = root.boxCentre.z + root.boxHalfExtent.z;
  // std::clamp would pass a NaN through, so it is replaced by the lower bound first; points
  // outside the box go to the nearest border tile.
  const float x = std::clamp(std::isnan(position.x) ? minX : position.x, minX, maxX);
  const float z = std::clamp(std::isnan(position.z) ? minZ : position.z, minZ, maxZ);
  // One tile is 32 cells of the field's cell size a side.
  const float tileX = 32.0f * field.scale[0], tileZ = 32.0f * field.scale[2];
  auto tileOf = [&](float offset, float tile) {
    if (!(tile > 0)) return 0;
    const float cell = offset / tile;
    // The quotient is capped before the cast because converting a float beyond int32_t's range is
    // undefined. A point on the far edge gives tiles and is brought back to tiles - 1.
    return std::clamp(static_cast<int32_t>(std::min(cell, static_cast<float>(tiles))), 0,
                      tiles - 1);
  };
  return tileOf(z - minZ, tileZ) * tiles + tileOf(x - minX, tileX);
}

}  // namespace orvix::engine
