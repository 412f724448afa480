#pragma once
// Regions narrowed by a closed triangle mesh: a point belongs to the region
// when it lies in the region's box and inside the mesh, judged by one
// segment cast from the box centre. The mesh is a static model placed by a
// matrix and built lazily, on the first test after a change. Main thread.
#include <memory>
#include <string>

#include "orvix/engine/core_drawable.h"
#include "orvix/kernel/autoref.h"
#include "orvix/kernel/region.h"

class TiXmlElement;
struct dxGeom;

namespace orvix::engine {

class GeomHandle;

class RegionCollisionModel {
 public:
  RegionCollisionModel();
  ~RegionCollisionModel();
  RegionCollisionModel(const RegionCollisionModel&) = delete;
  RegionCollisionModel& operator=(const RegionCollisionModel&) = delete;

  // Takes "polygonsoup" (the model file) and "matrix" (128 hexadecimal
  // digits, the kernel's matrix text) when present, marks the model dirty
  // and rebuilds. True.
  bool load(TiXmlElement* element);
  // load without the rebuild: the model stays dirty until the next test.
  bool read(const TiXmlElement* element);
  // Loads the model without building its mesh test and gives the box the
  // rebuild will give it: false when the model is missing, not ready, has no
  // collision mesh or is placed outside the float range (Error line). A
  // reader off the main thread takes the box this way; the mesh test, which
  // collides, is left to the first test on the main thread.
  bool placedModelBox(float centre[3], float halfExtent[3]);
  // Nothing unless dirty: loads the model, wraps its first collision mesh
  // in a geometry transform placed by the matrix, takes the box around the
  // placed model and tests whether the model's centre is inside its mesh.
  // A model that is missing or not ready, or whose mesh the collision
  // library refuses, leaves no mesh test and a zero box. A model of more
  // than one mesh is noted with one Info line per file.
  void rebuild();
  // Whether the point is inside the mesh (true without a mesh); distance,
  // when given, receives how far the point lies past the last surface
  // crossed from the box centre (0 when none is crossed).
  bool testPoint(const float point[3], float* distance);

  void setModelFile(const std::string& file);
  void setMatrix(const float matrix[16]);
  void markDirty() { dirty_ = true; }
  bool dirty() const { return dirty_; }
  bool hasMesh() const { return object_ != nullptr; }
  bool centreInside() const { return centreInside_; }
  const float* matrix() const { return matrix_; }
  const float* boxCentre() const { return boxCentre_; }
  const float* boxHalfExtent() const { return boxHalfExtent_; }

 private:
  void dropMesh();
  void dropMeshAndBox();
  // The model named by the file, loaded now (none without a file), and its
  // first collision mesh when it is ready.
  dxGeom* takeModel();
  // The box around the model's box as placed by the matrix; false (Error
  // line) when it leaves the float range.
  bool placeBox(float centre[3], float halfExtent[3]) const;

  // Converting assignment keeps only a CoreDrawable.
  orvix::utils::AutoRef<CoreDrawable> model_;
  std::unique_ptr<GeomHandle> object_;
  bool centreInside_ = false;
  std::string file_;
  float matrix_[16];
  bool dirty_ = false;
  float boxCentre_[3] = {0, 0, 0};
  float boxHalfExtent_[3] = {0, 0, 0};
};

class CRegionCollision : public orvix::kernel::CRegion {
 public:
  using CRegion::CRegion;
  // The kernel region's init, then the model's load; a built model's box
  // becomes the region's box.
  bool init(TiXmlElement* element) override;
  // Rebuilds a dirty model first (taking its box as above), then the box
  // test, then the mesh test.
  bool getDistance(const float point[3], float* distance) const override;

  RegionCollisionModel& collisionModel() const { return model_; }

 private:
  void takeModelBox() const;
  mutable RegionCollisionModel model_;
};

}  // namespace orvix::engine
