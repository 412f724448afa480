#pragma once
// The drawable behind a water node: the surface mesh, its collision mesh and
// the shore foam with a drawable of its own. The mesh comes from a ".water"
// file (the layout below), from any other model file loaded as the static
// model resource "CoreDrawable", or, without a file, from a flat grid of
// gridWidth by gridHeight vertices one unit apart. Loading is asynchronous:
// the node sets the file and size, raises reloadRequested and asks
// checkLoaded every frame until it answers true.
//
// ".water" (little-endian, 32-bit integers): the magic "$WT" in bytes 0-2,
// cellSize (float) at 8, rowCount at 12, shoreLineCount at 16; rowCount
// rows of firstColumn, vertexCount, quadStartColumn, quadCount and
// vertexCount depths (floats); shoreLineCount shore lines of pointCount
// (unsigned) and pointCount points of three bytes: cellX and cellZ (signed)
// and the direction flags (1 towards -Z, 2 -X, 4 +Z, 8 +X).
//
// Main thread: the node's collection calls everything here.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "orvix/engine/material/skin2.h"
#include "orvix/engine/render_datas.h"
#include "orvix/kernel/autoref.h"

struct dxGeom;
struct dxTriMeshData;

namespace orvix::kernel {
class FileStream;
class q5Resource;
}  // namespace orvix::kernel

namespace orvix::engine {

class CoreDrawable;

// One foam quad: its anchor on the shore line, the unit directions along the
// shore and of travel, its size and its cycle.
struct SpindriftParticle {
  float x = 0.0f;
  float z = 0.0f;
  float alongX = 0.0f;
  float alongZ = 0.0f;
  float dirX = 0.0f;
  float dirZ = 0.0f;
  float halfWidth = 0.0f;
  float halfDepth = 0.0f;
  float age = 0.0f;
  float period = 0.0f;
  float farSpeed = 0.0f;
  float nearSpeed = 0.0f;
  float startOffset = 0.0f;
};

// The serpentine triangle strip over a grid of width by height vertices:
// 2·width·(height − 1) indices, turning at the right edge by stepping down
// two rows, without degenerate triangles.
void buildGridStripIndices(int32_t width, int32_t height, std::vector<uint16_t>& out);

// The alpha of a water vertex at the depth: 255 from 5.0 on, else
// depth × 51.2 truncated and clamped to 0 … 255.
uint32_t waterDepthAlpha(float depth);

class WaterRenderDatas : public RenderDatas {
 public:
  // 16-bit indices reach this many vertices.
  static constexpr uint32_t kMaxVertices = 65536;
  // The foam of one file: four vertices a particle keep the foam drawable
  // within the reach of its 16-bit indices.
  static constexpr size_t kMaxSpindriftParticles = kMaxVertices / 4;

  WaterRenderDatas();
  ~WaterRenderDatas() override;
  WaterRenderDatas(const WaterRenderDatas&) = delete;
  WaterRenderDatas& operator=(const WaterRenderDatas&) = delete;

  // Starts a requested reload, advances a running one and answers whether
  // the mesh is ready. The call that ends a load answers true whatever the
  // builder made of it (failures leave an Error line and no mesh); later
  // calls answer whether the mesh has primitives.
  bool checkLoaded();
  // Ages the foam by the frame time and rewrites its quads.
  void updateSpindrift(float seconds);

  // The builders checkLoaded runs. Each replaces the mesh and the collision
  // geometry; false leaves no mesh (and, for the file, an Error line).
  bool loadRenderDatasFromWater(orvix::kernel::FileStream* stream);
  // The parse of a ".water" file held in memory.
  bool loadRenderDatasFromWater(const uint8_t* data, size_t size);
  bool buildFromModel(CoreDrawable* core);
  bool buildFlatGrid();

  // Set by the node.
  std::string fileName;
  int32_t gridWidth = 64;
  int32_t gridHeight = 64;
  bool reloadRequested = false;

  bool isLoading() const { return loading_; }
  // The surface's collision geometry (a triangle mesh, or a box for the
  // grid), owned here; null before the first build and after a failed one.
  dxGeom* collisionGeometry() const { return collisionGeom_; }
  RenderDatas& spindriftRenderDatas() { return spindriftRenderDatas_; }
  Skin2* spindriftSkin() const { return spindriftSkin_.get(); }
  bool hasSpindrift() const { return !particles_.empty(); }
  const std::vector<SpindriftParticle>& spindriftParticles() const { return particles_; }

 private:
  void startReload();
  void dropSource();
  // Destroys the collision geometry (a triangle mesh with its data).
  void destroyCollision();
  // A triangle mesh of the current positions and indices, in no space.
  void buildTriMesh();
  void clearSurface();
  void clearSpindrift();
  // Reads the shore lines at the offset into particles; false on a block
  // past the end (the reason in reason).
  bool readShoreLines(const uint8_t* data, size_t size, size_t offset, int32_t lineCount,
                      float cellSize, const char*& reason);
  void rebuildSpindriftStreams();
  // One Error line "<operation><fileName>: <reason>.", no mesh left; false.
  bool failFile(const char* operation, const char* reason);

  bool loading_ = false;
  orvix::utils::AutoRef<orvix::kernel::q5Resource> modelSource_;
  orvix::kernel::FileStream* fileStream_ = nullptr;
  dxGeom* collisionGeom_ = nullptr;
  dxTriMeshData* triMeshData_ = nullptr;
  // The trimesh's indices widened to the collision library's index type.
  std::vector<uint32_t> triMeshIndices_;
  std::vector<SpindriftParticle> particles_;
  RenderDatas spindriftRenderDatas_;
  Skin2::Ref spindriftSkin_;
  // The travel direction's z part carried to a point without flags.
  float carriedDirZ_ = 0.0f;
};

}  // namespace orvix::engine
