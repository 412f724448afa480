#pragma once
// The collision scene of the motion targets, made once: a flat ground of
// two triangles, a step of 0.4, a block of 0.7, a wall and a slope, each
// with a collide property, as the characters' collision space.
#include <ode/ode.h>

#include "client/characters/char_collision.h"
#include "orvix/engine/collide_property.h"
#include "orvix/engine/collision_library.h"

namespace motion_fuzz {

class FlagProperty : public orvix::engine::CollideProperty {
 public:
  explicit FlagProperty(uint32_t flags) : flags_(flags) {}
  uint32_t getCollideMask(const orvix::math::Vector3f&) const override { return flags_; }
  orvix::engine::Node* getOwnerNode() const override { return nullptr; }

 private:
  uint32_t flags_;
};

inline void prepareScene() {
  static const bool ready = [] {
    orvix::engine::startCollisionLibrary();
    dSpaceID space = dSimpleSpaceCreate(nullptr);
    static float vertices[12] = {-500, 0, -500, 500, 0, -500, 500, 0, 500, -500, 0, 500};
    static dTriIndex indices[6] = {0, 2, 1, 0, 3, 2};
    dTriMeshDataID mesh = dGeomTriMeshDataCreate();
    dGeomTriMeshDataBuildSingle(mesh, vertices, 3 * sizeof(float), 4, indices, 6,
                                3 * sizeof(dTriIndex));
    static FlagProperty ground(0x40), water(0x8);
    dGeomSetData(dCreateTriMesh(space, mesh, nullptr, nullptr, nullptr), &ground);
    auto box = [&](float cx, float cy, float cz, float sx, float sy, float sz, float angle,
                   FlagProperty* property) {
      dGeomID geom = dCreateBox(space, sx, sy, sz);
      dGeomSetPosition(geom, cx, cy, cz);
      dMatrix3 r;
      dRFromAxisAndAngle(r, 0, 0, 1, angle);
      dGeomSetRotation(geom, r);
      dGeomSetData(geom, property);
    };
    box(4, 0.2f, 0, 4, 0.4f, 10, 0, &ground);
    box(-4, 0.35f, 0, 4, 0.7f, 10, 0, &ground);
    box(0, 2, 8, 20, 4, 1, 0, &ground);
    box(0, 0, -8, 10, 2, 6, 0.7227f, &ground);
    box(10, -1, 10, 6, 4, 6, 0, &water);
    client::characters::setCharCollisionSpace(space);
    return true;
  }();
  (void)ready;
}

}  // namespace motion_fuzz
