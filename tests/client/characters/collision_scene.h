#pragma once
// Collision scenes built in code: a space of boxes and triangle meshes
// (level and tilted quads, closed boxes, grids placed by a transform
// geometry), each geometry carrying a test collide property with its
// flags. The scene is the characters' collision space while it lives.
#include <ode/ode.h>

#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "client/characters/char_collision.h"
#include "orvix/engine/collide_property.h"
#include "orvix/engine/collision_library.h"

namespace cvchars::test {

class SceneProperty : public orvix::engine::CollideProperty {
 public:
  explicit SceneProperty(uint32_t flags) : flags_(flags) {}
  uint32_t getCollideMask(const orvix::math::Vector3f&) const override { return flags_; }
  orvix::engine::Node* getOwnerNode() const override { return owner; }
  orvix::engine::Node* owner = nullptr;

 private:
  uint32_t flags_;
};

class CollisionScene {
 public:
  struct Corner {
    float x, y, z;
  };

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

  // A box by its centre and full sizes, turned about Z by the angle (its
  // local x axis rising towards +y for a positive angle).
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
    return quad({-h, y, -h}, {h, y, -h}, {h, y, h}, {-h, y, h}, flags);
  }
  // A mesh of two triangles over four corners in order round the quad;
  // the faces look up (a level quad's faces up, a tilted one's uphill side
  // too).
  SceneProperty& quad(Corner a, Corner b, Corner c, Corner d, uint32_t flags = 0x40) {
    return mesh({a, b, c, d}, {{0, 1, 2}, {0, 2, 3}}, Corner{a.x, a.y - 1e3f, a.z}, flags);
  }
  // A closed box mesh of twelve triangles by its centre and full sizes.
  SceneProperty& meshBox(float cx, float cy, float cz, float sx, float sy, float sz,
                         uint32_t flags = 0x40) {
    std::array<Corner, 8> corners;
    for (int i = 0; i < 8; ++i)
      corners[i] = {cx + (i & 1 ? 0.5f : -0.5f) * sx, cy + (i & 2 ? 0.5f : -0.5f) * sy,
                    cz + (i & 4 ? 0.5f : -0.5f) * sz};
    return meshBlock(corners, flags);
  }
  // A closed mesh of six four-cornered sides (twelve triangles); corner i
  // lies on the high x side for bit 0, the high y side for bit 1 and the
  // high z side for bit 2.
  SceneProperty& meshBlock(const std::array<Corner, 8>& corners, uint32_t flags = 0x40) {
    Corner inside{0, 0, 0};
    for (const Corner& c : corners) {
      inside.x += c.x / 8;
      inside.y += c.y / 8;
      inside.z += c.z / 8;
    }
    const std::vector<std::array<int, 3>> faces = {{0, 1, 3}, {0, 3, 2}, {4, 6, 7}, {4, 7, 5},
                                                   {0, 4, 5}, {0, 5, 1}, {2, 3, 7}, {2, 7, 6},
                                                   {0, 2, 6}, {0, 6, 4}, {1, 5, 7}, {1, 7, 3}};
    return mesh({corners.begin(), corners.end()}, faces, inside, flags);
  }
  // A ground of square cells (two triangles each) of the size over
  // [-h, h] in x and z, rising by the tangent along x, built about its own
  // origin and placed as the scene's models place their meshes: inside a
  // transform geometry at the offset, turned about Y by the angle.
  SceneProperty& placedGrid(float h, float cell, float tangent, Corner offset, float angleY,
                            uint32_t flags = 0x40) {
    const int n = static_cast<int>(std::ceil(2 * h / cell));
    std::vector<Corner> corners;
    for (int r = 0; r <= n; ++r)
      for (int c = 0; c <= n; ++c) {
        const float x = -h + 2 * h * static_cast<float>(c) / static_cast<float>(n);
        const float z = -h + 2 * h * static_cast<float>(r) / static_cast<float>(n);
        corners.push_back({x, x * tangent, z});
      }
    std::vector<std::array<int, 3>> faces;
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) {
        const int i = r * (n + 1) + c;
        faces.push_back({i, i + n + 1, i + 1});
        faces.push_back({i + 1, i + n + 1, i + n + 2});
      }
    dGeomID inner = meshGeom(corners, faces, Corner{0, -1e3f, 0}, nullptr);
    dGeomID placed = dCreateGeomTransform(space_);
    dGeomTransformSetCleanup(placed, 1);
    dGeomTransformSetGeom(placed, inner);
    dGeomSetPosition(placed, offset.x, offset.y, offset.z);
    dMatrix3 r;
    dRFromAxisAndAngle(r, 0, 1, 0, angleY);
    dGeomSetRotation(placed, r);
    return attach(placed, flags);
  }
  dSpaceID space() const { return space_; }

 private:
  SceneProperty& mesh(const std::vector<Corner>& corners,
                      const std::vector<std::array<int, 3>>& faces, Corner inside, uint32_t flags) {
    return attach(meshGeom(corners, faces, inside, space_), flags);
  }
  // Triangles wound so that their faces look away from the inside point.
  dGeomID meshGeom(const std::vector<Corner>& corners, const std::vector<std::array<int, 3>>& faces,
                   Corner inside, dSpaceID into) {
    auto& v = vertices_.emplace_back(std::make_unique<float[]>(3 * corners.size()));
    for (size_t i = 0; i < corners.size(); ++i) {
      v[3 * i] = corners[i].x;
      v[3 * i + 1] = corners[i].y;
      v[3 * i + 2] = corners[i].z;
    }
    auto& idx = indices_.emplace_back(std::make_unique<dTriIndex[]>(3 * faces.size()));
    for (size_t f = 0; f < faces.size(); ++f) {
      std::array<int, 3> t = faces[f];
      const Corner& p = corners[t[0]];
      const Corner& q = corners[t[1]];
      const Corner& r = corners[t[2]];
      const float e1[3] = {q.x - p.x, q.y - p.y, q.z - p.z};
      const float e2[3] = {r.x - p.x, r.y - p.y, r.z - p.z};
      const float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                          e1[0] * e2[1] - e1[1] * e2[0]};
      const float away =
          n[0] * (p.x - inside.x) + n[1] * (p.y - inside.y) + n[2] * (p.z - inside.z);
      if (away < 0) std::swap(t[1], t[2]);
      for (int k = 0; k < 3; ++k) idx[3 * f + k] = static_cast<dTriIndex>(t[k]);
    }
    dTriMeshDataID data = dGeomTriMeshDataCreate();
    dGeomTriMeshDataBuildSingle(data, v.get(), 3 * sizeof(float), static_cast<int>(corners.size()),
                                idx.get(), static_cast<int>(3 * faces.size()),
                                3 * sizeof(dTriIndex));
    meshes_.push_back(data);
    return dCreateTriMesh(into, data, nullptr, nullptr, nullptr);
  }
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
