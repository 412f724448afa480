#pragma once
// One square tile of the tiled terrain: its vertices copied out of the
// terrain's height field, the level of detail it takes each frame from its
// distance to the camera, the shared index list that matches its level and
// its coarser neighbours, and its triangle-mesh collision in the terrain's
// collision space (the mesh is built when a query first reaches the tile's
// box). Made, linked and initialised by its terrain; culled by the
// landscape's octree; main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "orvix/engine/collide_property.h"
#include "orvix/engine/landscape/terrain.h"
#include "orvix/engine/landscape/terrain_layer_group.h"
#include "orvix/engine/node.h"
#include "orvix/engine/render_datas.h"

struct dxTriMeshData;
struct dxGeom;

namespace orvix::engine {
class CameraBase;
class GeomHandle;
}  // namespace orvix::engine

namespace orvix::engine {

// The collision property of the terrain's ground: a barrier everywhere,
// owned by no node. One shared instance.
class CollidePropertyTerrain final : public CollideProperty {
 public:
  static CollidePropertyTerrain& instance();
  uint32_t getCollideMask(const orvix::math::Vector3f&) const override { return COLLIDE_BARRIER; }
  Node* getOwnerNode() const override { return nullptr; }
};

}  // namespace orvix::engine

namespace orvix::engine::landscape {

// The two triangles of every cell of a tile of the side, (v, v + w, v + 1)
// and (v + 1, v + w, v + w + 1) for the cell's first vertex v and the row
// width w = side + 1, as 32-bit indices for the collision library; one list
// per side, shared by every tile and patch (the meshes read it in place).
// Any thread.
const std::vector<uint32_t>& cellTriangles(uint32_t side);

// Sends the four floats valueOf gives for the constant's name to its
// register (bank 0 for a vertex program, 1 otherwise); nothing when an
// argument is missing or valueOf knows no such name.
void sendNamedConstant(orvix::glrender::IRenderDevice* device,
                       orvix::glrender::GPUProgram2* program,
                       orvix::glrender::GPUProgramConstant* constant,
                       const std::function<bool(const char*, float*)>& valueOf);

class PatchEx;

// The squared switching distance of every level of a tile, made from the
// tile's vertices when first read: computeLodDistances fixes what they are
// made of (the box diagonal, the level count, the list or strip form, and
// the vertices of that moment: new vertices make the asked-for ones first).
// Most tiles of a large terrain are never drawn, or not before long.
class LodDistances {
 public:
  explicit LodDistances(const PatchEx& tile) : tile_(tile) {}
  LodDistances(const LodDistances&) = delete;
  LodDistances& operator=(const LodDistances&) = delete;

  size_t size() const { return values().size(); }
  float operator[](size_t level) const { return values()[level]; }
  std::vector<float>::const_iterator begin() const { return values().begin(); }
  std::vector<float>::const_iterator end() const { return values().end(); }
  // Whether the asked-for distances have been made.
  bool made() const { return !pending_; }

 private:
  friend class PatchEx;
  const std::vector<float>& values() const;

  const PatchEx& tile_;
  mutable std::vector<float> values_;
  mutable bool pending_ = false;
  int32_t levels_ = 0;
  int32_t tileSize_ = 0;
  bool strips_ = false;
};

class PatchEx : public Node, public RenderDatas {
 public:
  // The layer mask landscape tiles and nodes share.
  static constexpr uint32_t kLayerMask = 8;

  PatchEx();
  ~PatchEx() override;

  // Takes the tile at (originX, originY) cells with its detail layers;
  // with keepData only the hidden flag, the owner and the geometry are
  // refreshed. False (Info line) for a null terrain or a maximum level
  // whose step does not fit the tile.
  bool init(int32_t originX, int32_t originY, int32_t index,
            const std::vector<TerrainDetail>& details, Terrain* terrain, bool keepData,
            bool hidden);
  // Copies the tile's vertices, its box and its collision mesh.
  void buildGeometry();
  // The squared switching distance of every level from the geometry, made
  // when lodDistanceSq is first read; the box diagonal at once.
  void computeLodDistances();
  // The level for the camera: forced, or by distance, capped.
  void updateLod(CameraBase& camera);
  // The shared index list for the level and the neighbours' levels of this
  // moment; null without a device.
  orvix::glrender::IIndexArray* selectIndexBuffer(orvix::glrender::IRenderDevice* device);
  // The neighbour mask selectIndexBuffer formed last.
  uint32_t neighbourMask() const { return mask_; }

  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          RenderCollector* collector) override;
  void syncPhysics() override;
  OdeSpaceRef* getCollisionSpace() override { return collisionSpace; }
  // Draws the tile with the layer group's shader for its distance (bound
  // to the tile's groups); nothing without one or while a texture map of
  // the set is not ready.
  void render(orvix::glrender::IRenderDevice* device) override;
  // The same primitives without textures.
  void renderRaw(orvix::glrender::IRenderDevice* device, Pass2* pass) override;
  void renderGeometry(orvix::glrender::IRenderDevice* device);
  void setShaderConstants(orvix::glrender::IRenderDevice* device,
                          orvix::glrender::GPUProgram2* program,
                          orvix::glrender::GPUProgramConstant* constant) override;
  // The four floats of the named constant ("0" to "3", "a", "l", "p");
  // false for other names.
  bool shaderConstant(const char* name, float out[4]) const;

  void setCollisionSpace(OdeSpaceRef* space);
  void setHidden(bool hide, OdeSpaceRef* space);
  // The collision geometry (the placed tile, which carries the terrain's
  // collide property), null without one.
  dxGeom* collisionGeometry() const;
  // Whether the tile's triangle mesh has been built: a query that reaches
  // the tile's box builds it, once for each set of vertices.
  bool collisionMeshBuilt() const { return collisionMesh_ != nullptr; }

  Terrain* terrain = nullptr;
  int32_t originX = 0;
  int32_t originY = 0;
  int32_t tileX = 0;
  int32_t tileY = 0;
  float scale[3] = {1.0f, 1.0f, 1.0f};
  int32_t lod = 0;
  LodDistances lodDistanceSq{*this};
  float boxDiagonalSq = 0.0f;
  float pixelScale = 0.0f;
  bool farFromCamera = false;
  bool hidden = false;
  bool initialised = false;
  PatchEx* neighbourPrevRow = nullptr;
  PatchEx* neighbourNextRow = nullptr;
  PatchEx* neighbourNextCol = nullptr;
  PatchEx* neighbourPrevCol = nullptr;
  TerrainLayerGroup layerGroup;
  orvix::glrender::IIndexArray* indexBuffer = nullptr;
  OdeSpaceRef* collisionSpace = nullptr;

 private:
  int32_t tileSize() const;
  // The collision geometry for new vertices, whose box runs from low to
  // high.
  void buildCollision(const orvix::math::Vector3f& low, const orvix::math::Vector3f& high);
  void copyClampedVertices(const HeightField& field);
  // The triangle mesh of the tile's vertices, built on first need; null
  // when the library refused it.
  dxGeom* collisionMesh();
  void releaseCollisionMesh();
  void releaseCollision();
  friend struct TileCollision;
  friend class LodDistances;
  // The distances lodDistanceSq was asked for, from the vertices.
  void makeLodDistances(std::vector<float>& out) const;
  void leaveSpace();
  void joinSpace(OdeSpaceRef* space);
  void placeCollision();
  void drawIndexed(orvix::glrender::IRenderDevice* device);

  uint32_t mask_ = 0;
  std::vector<TerrainDetail> details_;
  std::unique_ptr<GeomHandle> collisionObject_;
  float collisionLow_[3] = {}, collisionHigh_[3] = {};  // the vertices' box
  bool collisionRefused_ = false;
  dxGeom* collisionMesh_ = nullptr;
  dxTriMeshData* collisionMeshData_ = nullptr;
  OdeSpaceRef* joinedSpace_ = nullptr;
};

}  // namespace orvix::engine::landscape
