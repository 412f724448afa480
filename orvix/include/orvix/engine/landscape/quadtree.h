#pragma once
// The quadtree over a height field: every square block of cells gets a box
// and links to the blocks of its size around it, and rays are picked down
// to the two triangles of one cell. The root covers the whole field; leaves
// are single cells. Main thread; built once per field by its owner.
#include <cstdint>

#include "orvix/math/vector3f.h"

namespace orvix::engine {

class HeightField;

// A pick ray: points origin + t × direction for t from 0 to length (0: no
// end).
struct QuadtreeRay {
  orvix::math::Vector3f origin;
  orvix::math::Vector3f direction;
  float length = 0;
};

class QuadtreeBase {
 public:
  // A block of size cells a side at row-major position index among the
  // blocks of that size.
  QuadtreeBase(int32_t size, int32_t index) : size(size), index(index) {}
  // Deletes the four children.
  virtual ~QuadtreeBase();
  QuadtreeBase(const QuadtreeBase&) = delete;
  QuadtreeBase& operator=(const QuadtreeBase&) = delete;

  // subdivide, linkNeighbours, computeBounds. A root made with the field's
  // size and index 0.
  virtual void build(const HeightField* field);
  // The node of the nearest cell the ray hits closer than best, which is
  // lowered to that hit; null for none (and for a leaf without a field).
  virtual QuadtreeBase* pick(const HeightField* field, const QuadtreeRay& ray, float& best);
  // The factory of the children; a subclass makes its own kind.
  virtual QuadtreeBase* createChild(int32_t childSize, int32_t childIndex);
  virtual void destroy() { delete this; }
  virtual void subdivide(const HeightField* field);
  virtual void computeBounds(const HeightField* field);
  virtual void linkNeighbours();

  int32_t size;
  int32_t index;
  // The field's size, handed down by subdivide.
  int32_t fieldSize = 0;
  orvix::math::Vector3f boxCentre;
  orvix::math::Vector3f boxHalfExtent;
  // (2r, 2c), (2r+1, 2c), (2r, 2c+1), (2r+1, 2c+1) in the next level's rows
  // r and columns c.
  QuadtreeBase* children[4] = {nullptr, nullptr, nullptr, nullptr};
  QuadtreeBase* neighbourWest = nullptr;
  QuadtreeBase* neighbourNorth = nullptr;
  QuadtreeBase* neighbourEast = nullptr;
  QuadtreeBase* neighbourSouth = nullptr;
};

// The older terrain's quadtree: its 32-cell nodes carry the tile they draw
// and the device buffers of the tile's vertices, which the older terrain
// fills and releases.
class Quadtree : public QuadtreeBase {
 public:
  using QuadtreeBase::QuadtreeBase;
  QuadtreeBase* createChild(int32_t childSize, int32_t childIndex) override;

  // The tile of 32 × 32 cells under the position (x and z clamped into the
  // root's box), row-major among the field's tiles; a tile spans 32 cells
  // of the field's cell size in x and in z.
  static int32_t patchIndexAt(const QuadtreeBase& root, const HeightField& field,
                              const orvix::math::Vector3f& position);

  void* patch = nullptr;
  void* positionBuffer = nullptr;
  void* normalBuffer = nullptr;
};

// The ray against one triangle (Möller–Trumbore with the terrain's
// tolerances): true with *t the ray parameter of the hit.
bool rayHitsTriangle(const QuadtreeRay& ray, const orvix::math::Vector3f& p0,
                     const orvix::math::Vector3f& p1, const orvix::math::Vector3f& p2, float* t);

}  // namespace orvix::engine
