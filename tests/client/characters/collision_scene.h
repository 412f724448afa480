#pragma once
// Collision scenes built in code: a space of boxes and one flat triangle
// mesh, each geometry carrying a test collide property with its flags. The
// scene is the characters' collision space while it lives.
#include <ode/ode.h>

#include <cmath>
#include <memory>
#include <vector>

#include "client/characters/char_collision.h"
#include "orvix/engine/collide_property.h"
#include "orvix/engine/collision_library.h"

namespace cvchars::test {

class SceneProperty : public orvix::engine::CollideProperty {
 public:
  explicit SceneProperty(uint32_t flags) : flags_(flags) {}
  uint32_t getFlags(int32_t) override { return flags_; }
  orvix::engine::Node* getOwner() override { return owner; }
  orvix::engine::Node* owner = nullptr;

 private:
  uint32_t flags_;
};

class CollisionScene {
 public:
  CollisionScene() {
    orvix::engine::startCollisionLibrary();
    space_ = dSimpleSpaceCreate(nullptr);
    client::characters::setCharCollisionSpace(space_);
  }
  ~CollisionScene() {
    client::characters::setCharCollisionSpace(nullptr);
    dSpaceDestroy(space_);  // destroys the geometries in it
    for (dTriMeshDataID data : meshes_) dGeomTriMeshDataDestroy(data);
  }
  CollisionScene(const CollisionScene&) = delete;
  CollisionScene& operator=(const CollisionScene&) = delete;

  // A box by its centre and full sizes, turned about Z by the angle.
  SceneProperty& box(float cx, float cy, float cz, float sx, float sy, float sz,
                     uint32_t flags = 0x40, float angleZ = 0) {
    dGeomID geom = dCreateBox(space_, sx, sy, sz);
    dGeomSetPosition(geom, cx, cy, cz);
    if (angleZ != 0) {
      dMatrix3 r;
      dRFromAxisAndAngle(r, 0, 0, 1, angleZ);
      dGeomSetRotation(geom, r);
    }
    return attach(geom, flags);
  }
  // A flat square mesh of two triangles at the height, half-size h.
  SceneProperty& plane(float y, float h, uint32_t flags = 0x40) {
    auto& v = vertices_.emplace_back(std::make_unique<float[]>(12));
    const float corners[12] = {-h, y, -h, h, y, -h, h, y, h, -h, y, h};
    for (int i = 0; i < 12; ++i) v[i] = corners[i];
    auto& idx = indices_.emplace_back(std::make_unique<dTriIndex[]>(6));
    const dTriIndex tris[6] = {0, 2, 1, 0, 3, 2};
    for (int i = 0; i < 6; ++i) idx[i] = tris[i];
    dTriMeshDataID data = dGeomTriMeshDataCreate();
    dGeomTriMeshDataBuildSingle(data, v.get(), 3 * sizeof(float), 4, idx.get(), 6,
                                3 * sizeof(dTriIndex));
    meshes_.push_back(data);
    return attach(dCreateTriMesh(space_, data, nullptr, nullptr, nullptr), flags);
  }
  dSpaceID space() const { return space_; }

 private:
  SceneProperty& attach(dGeomID geom, uint32_t flags) {
    properties_.push_back(std::make_unique<SceneProperty>(flags));
    dGeomSetData(geom, properties_.back().get());
    return *properties_.back();
  }
  dSpaceID space_;
  std::vector<std::unique_ptr<SceneProperty>> properties_;
  std::vector<dTriMeshDataID> meshes_;
  std::vector<std::unique_ptr<float[]>> vertices_;
  std::vector<std::unique_ptr<dTriIndex[]>> indices_;
};

}  // namespace cvchars::test
