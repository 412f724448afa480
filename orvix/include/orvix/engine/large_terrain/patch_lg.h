#pragma once
// One patch of a large-format terrain: 32 × 32 cells with their own files,
// a resource of the loader (read in the background or at once) and a
// group that holds the objects standing on it. The terrain creates it by
// class name, sets it up with its grid coordinates, links it to its four
// neighbours once it is ready and releases it when it leaves the range.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "orvix/engine/collide_property.h"
#include "orvix/engine/geom_handle.h"
#include "orvix/engine/group.h"
#include "orvix/engine/landscape/splatting.h"
#include "orvix/engine/landscape/terrain.h"
#include "orvix/engine/render_datas.h"
#include "orvix/kernel/resource.h"

struct dxTriMeshData;
struct dxGeom;
class TiXmlElement;

namespace orvix::glrender {
class IIndexArray;
class GPUProgram2;
struct GPUProgramConstant;
}  // namespace orvix::glrender

namespace orvix::engine {
class CameraBase;
class GeomHandle;
class Ntransform;
}  // namespace orvix::engine

namespace orvix::engine::landscape {

class TerrainLg;

// The index buffers every patch of the process shares: one per level and
// neighbour mask, made on first need through the published device and
// given back to it only by release (the view's clear). Collection asks for
// them; while the view's render thread holds the device's context, a new
// buffer is made there as a device job, and the collections until it has
// run find none (the patch draws nothing meanwhile).
class PatchLgIndexCache {
 public:
  static PatchLgIndexCache& instance();
  // The buffer of the level and mask (strips when set); null without a
  // device, for a level outside 0..15, or while its device job is waiting.
  orvix::glrender::IIndexArray* find(int32_t level, uint32_t mask, bool strips);
  // The buffers made.
  size_t size() const;
  // Every buffer back to the device that made it, then empty; device jobs
  // still waiting then make nothing.
  void release();

 private:
  struct Slot {
    orvix::glrender::IIndexArray* array = nullptr;
    bool posted = false;  // a device job makes the array
  };
  struct Entry {
    std::map<uint32_t, Slot> lists;
    std::map<uint32_t, Slot> strips;
  };
  Slot& slot(int32_t level, uint32_t mask, bool strips);

  // The render thread's device jobs fill slots while collection reads them.
  mutable std::mutex mutex_;
  std::vector<Entry> levels_;
  orvix::kernel::AutorefObject device_;
  uint64_t generation_ = 0;  // one more at each release
};

// The surface table of a patch's collision mesh: one value per cell, read
// at a contact point. Without a table, or outside the 32 × 32 cells, the
// mask is 1 (a barrier); inside, the cell's value with bit 0 set. A patch's
// collision names no owner node.
class CollidePropertyPatchLg final : public CollideProperty {
 public:
  static constexpr uint32_t kSide = 32;
  uint32_t getCollideMask(const orvix::math::Vector3f& point) const override;
  Node* getOwnerNode() const override { return nullptr; }

  std::vector<uint8_t> surface;  // empty: none
  uint32_t size = kSide;
  float originX = 0.0f;
  float originZ = 0.0f;
  float invCellX = 1.0f;
  float invCellZ = 1.0f;
};

class PatchLg : public RenderDatas, public orvix::kernel::q5Resource, public Group {
 public:
  // Load priorities sit this far above the patch's own term (12288 - d²).
  static constexpr int32_t kPriorityBase = 12288;
  // The sides of a patch: 0 (column, row - 1), 1 (column, row + 1),
  // 2 (column + 1, row), 3 (column - 1, row).
  static constexpr int32_t kSideRowBefore = 0;
  static constexpr int32_t kSideRowAfter = 1;
  static constexpr int32_t kSideColumnAfter = 2;
  static constexpr int32_t kSideColumnBefore = 3;

  PatchLg();
  ~PatchLg() override;

  // The vertex block: 1089 positions and normals and the box.
  static constexpr size_t kVertexBlockSize = 26160;
  // Where a packed file's block and text start.
  static constexpr size_t kPackedBlockOffset = 28;
  static constexpr size_t kPackedTextOffset = kPackedBlockOffset + kVertexBlockSize;
  static constexpr size_t kAlphaBytes = 32 * 32;
  static constexpr int32_t kVertexSide = 33;

  bool canLoadAsync() override { return true; }
  // Reads the patch's files after the base read (on a loader thread in the
  // background): the vertices, the details and their alpha maps, the
  // surface table, the collision mesh's data and the attached objects.
  // False for a packed file too short for its own fields or a "patch.hm"
  // that is not the whole block, with the streams as they were.
  bool loadFromSource() override;
  // On the main thread: the light map, the collision mesh, the attached
  // objects into the patch node, then the base upload.
  bool loadToDevice() override;
  // Writes the folder form's patch.xml with every detail's texture, tile and
  // collide value and the attached objects; false while not ready or when
  // the file cannot be written.
  bool save();
  // Fills the splatting record once the layers are read: the directory,
  // column and row of the material's texture name, the matrices that map
  // world x and z to 0..1 across the patch, the layer constants (tile /
  // (32 × scale), and for layers 1 to 3 the patch's -column, -row) and the
  // load priority less 12288.
  void initSplatting();

  // Levels and drawing. The squared switching distance of every level
  // from the vertices' largest vertical error against the level's planes.
  void computeLodDistances();
  // The level for the camera (forced, or the largest whose distance the
  // camera reaches), then the index buffer; a changed level re-selects the
  // ready neighbours' buffers.
  void updateLod(CameraBase& camera);
  // The buffer of the level and the coarser ready neighbours, into the slot
  // the next frame's drawing reads.
  void selectIndexBuffer();
  // The neighbour mask selectIndexBuffer formed last.
  uint32_t neighbourMask() const { return mask_; }
  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          RenderCollector* collector) override;
  bool updateBounds() override;
  // Draws the slot of the current frame parity.
  void renderGeometry(orvix::glrender::IRenderDevice* device);
  void renderRaw(orvix::glrender::IRenderDevice* device, Pass2* pass) override;
  void setShaderConstants(orvix::glrender::IRenderDevice* device,
                          orvix::glrender::GPUProgram2* program,
                          orvix::glrender::GPUProgramConstant* constant) override;
  // The four floats of the named constant ("0" to "3", "a", "p"); false for
  // any other name.
  bool shaderConstant(const char* name, float out[4]) const;
  // Every shared buffer back to the device (the view's clear).
  static void releaseSharedIndexBuffers();
  OdeSpaceRef* getCollisionSpace() override;

  // Takes the coordinates, the owner and the hidden state, copies the
  // owner's scale and strip switch, names the files of the owner's form
  // (version 1 packed, any other a folder per patch) and takes the landscape
  // node's matrices. True.
  bool setup(int32_t column, int32_t row, TerrainLg* terrain, bool hidden);
  // True once the resource is on the device (its own readiness check).
  bool isReady() { return checkLoaded(); }
  void setHidden(bool hide);
  void setNeighbour(int32_t side, PatchLg* patch);
  PatchLg* getNeighbour(int32_t side) const {
    return side >= 0 && side < 4 ? neighbour[side] : nullptr;
  }
  // Puts the collision mesh, placed by the node's matrix, into the landscape
  // node's collision space; nothing while hidden or not ready.
  void updateODEGeom();
  // The geometry the collision space holds, null without one.
  dxGeom* collisionGeometry() const;
  OdeSpaceRef* joinedSpace() const { return collisionSpace; }
  // The load priority less kPriorityBase (held to the 32-bit range): what
  // the patch's light map and material load with.
  int32_t ownPriority() const {
    const int64_t own = static_cast<int64_t>(getPriority()) - kPriorityBase;
    return static_cast<int32_t>(own < INT32_MIN ? INT32_MIN : own);
  }

  TerrainLg* terrain = nullptr;
  // What the load reads of the terrain, copied by setup: the load runs on
  // a loader thread and may outlive the terrain (a level left while its
  // patches still load), so it never reads the terrain itself.
  std::string terrainDirectory;
  int32_t terrainFormat = 0;
  int32_t terrainMaxMipLevel = 5;
  int32_t column = 0;
  int32_t row = 0;
  bool hidden = false;
  float scale[3] = {1.0f, 1.0f, 1.0f};
  bool useStrips = false;
  int32_t originCellX = 0;
  int32_t originCellZ = 0;
  std::string folder;
  // The resource file's whole path, as the messages name it.
  std::string resourceFile;
  std::string lightMapFile;
  PatchLg* neighbour[4] = {nullptr, nullptr, nullptr, nullptr};
  std::vector<TerrainDetail> details;
  SplattingLg splatting;
  orvix::utils::AutoRef<Ntransform> childContainer;
  float patchBox[6] = {0, 0, 0, 0, 0, 0};
  float childBox[6] = {0, 0, 0, 0, 0, 0};
  std::unique_ptr<CollidePropertyPatchLg> collideProperty;
  int32_t lod = 0;
  bool farFromCamera = false;
  float lodDistanceSq[16] = {};
  float boxDiagonalSq = 0.0f;
  // Slot 1 is filled while the parity is clear, slot 0 while it is set;
  // drawing reads the other.
  orvix::glrender::IIndexArray* indexBuffers[2] = {nullptr, nullptr};

 private:
  bool loadPacked(const uint8_t* bytes, size_t size);
  bool loadFolder(const uint8_t* bytes, size_t size);
  // Copies a whole vertex block into the streams and the box.
  void takeVertexBlock(const uint8_t* block);
  // Reads "patch"/"details"; each detail without "tile" or "collide" takes
  // the previous detail's.
  void readDetails(const TiXmlElement* root);
  void buildCollideGrid(const uint8_t* const alpha[3]);
  void buildCollisionMeshData();
  void readChildObjects(TiXmlElement* root);
  void leaveSpace();
  void releaseCollision();

  uint32_t mask_ = 0;
  dxTriMeshData* meshData_ = nullptr;
  dxGeom* collisionMesh_ = nullptr;
  std::unique_ptr<GeomHandle> collisionObject_;
  OdeSpaceRef* collisionSpace = nullptr;
};

// The file names of a patch: the resource file, its folder and its light
// map, for the terrain's directory and form.
struct PatchFiles {
  std::string folder;
  std::string resource;
  std::string lightMap;
};
PatchFiles patchFilesFor(const std::string& directory, int32_t formatVersion, int32_t column,
                         int32_t row);

}  // namespace orvix::engine::landscape
