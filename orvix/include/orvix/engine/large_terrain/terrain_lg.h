#pragma once
// The large-format terrain: a square ground cut into patches of 32 cells,
// described by a small ".landscapelg" file or by the inline text that
// describe writes, and kept as a grid of patch records by 32-bit key.
// Main thread only.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "orvix/engine/group.h"
#include "orvix/engine/landscape/terrain_tuning.h"
#include "orvix/engine/large_terrain/patch_lg.h"
#include "orvix/kernel/autoref.h"

namespace orvix::engine {
class Nlandscape;
}

namespace orvix::engine::landscape {

class TerrainLg;

// (column << 16) | (row & 0xFFFF): column along world x, row along world z.
constexpr uint32_t patchKey(int32_t column, int32_t row) {
  return (static_cast<uint32_t>(column) << 16) | (static_cast<uint32_t>(row) & 0xFFFFu);
}
// The key's halves as signed 16-bit numbers.
constexpr int32_t keyColumn(uint32_t key) { return static_cast<int16_t>(key >> 16); }
constexpr int32_t keyRow(uint32_t key) { return static_cast<int16_t>(key & 0xFFFFu); }

struct PatchRecord {
  // Stands in for a patch of the owner, another terrain joined to this one.
  bool borrowed = false;
  TerrainLg* owner = nullptr;
  // The patch once requested.
  orvix::utils::AutoRef<PatchLg> patch;
  // Coordinates in the owner's grid.
  int32_t column = 0;
  int32_t row = 0;
};

class TerrainLg : public Group, public TerrainTuning {
 public:
  // Ground cells per side a description may give: from one patch up to
  // 1024 patches (about a million records).
  static constexpr int32_t kMinHeightMapSize = 32;
  static constexpr int32_t kMaxHeightMapSize = 32768;

  TerrainLg();
  ~TerrainLg() override;

  // A ".landscapelg" file (its extension, lower-cased) or an inline text
  // "dir=..;version=..;size=..;scale=x,y,z;". A file that cannot be read
  // keeps the grid and reports true with an Error line; a file without its
  // "terrain" or "heightmap" element is false with an Info line; a size
  // outside kMinHeightMapSize..kMaxHeightMapSize gives no grid and false
  // with an Error line; a scale that is not finite or has a zero x or z
  // stays (1, 1, 1) with an Error line.
  bool Load(const std::string& path);
  // Every active patch saves its own description; then the inline text of
  // the terrain's, whole, however long.
  void describe(std::string& out);
  void saveActivePatches();

  void setLandscapeNode(Nlandscape* node);
  Nlandscape* getLandscapeNode() const { return landscapeNode; }
  void setHiddenPatches(const std::vector<int32_t>& list);

  // The record of the key; a borrowed record resolves to its owner's.
  PatchRecord* getPatchRecord(uint32_t key);
  // Coordinates outside the grid move to the linked terrain, with its
  // offsets, for as long as there is one.
  PatchRecord* findPatchRecord(int32_t column, int32_t row);

  // Group's bounds united with the ground's box.
  bool updateBounds() override;

  // Paging. A patch within radius r of the centre patch is requested
  // (nearest first, load priority 12288 - d²) and kept until it leaves
  // radius r + 2; with background loading at most one patch is requested
  // and one activated per pass.
  bool requestPatch(int32_t column, int32_t row, int32_t centreColumn, int32_t centreRow,
                    int64_t limit);
  void requestPatchesAround(int32_t centreColumn, int32_t centreRow, int32_t radius);
  void unloadFarPatches(int32_t centreColumn, int32_t centreRow, int32_t keepRadius);
  void activateLoadedPatches();
  // position in the terrain's space; extra is added to the paging distance.
  // A position or distance that is not finite or lies beyond 2^30 patches
  // skips the pass.
  void updatePaging(const orvix::math::Vector3f& position, float extra);

  void setMatrices(const Matrix44& world, const Matrix44& inverseWorld, bool notify) override;
  // In the main pass: pages around the focus point, then collects the
  // active patches and the terrain's own children.
  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          RenderCollector* collector) override;
  // The first visibility pass: with synchronous loading the first paging.
  bool load(orvix::glrender::IRenderDevice* device, const char* skin) override;
  void updateODEGeom();
  void setUpdateEnabled(bool enabled) override;

  // Joins the first large-format terrain beside this one under the landscape
  // node's parent that pages no other, has exactly this scale and stands a
  // whole number of patches away (within 0.001): it gets a borrowed record
  // for each of this terrain's (a cell where it has a record of its own keeps
  // that one) and pages them from then on. False when this terrain is a
  // master, has no parent or finds no such neighbour.
  bool linkToNeighbourTerrain();

  std::string directory;
  int32_t formatVersion = 0;
  int32_t heightMapSize = 0;
  float scale[3] = {1.0f, 1.0f, 1.0f};
  float cellToPatch = 1.0f / 32.0f;
  std::vector<int32_t> hiddenPatches;
  std::string baseMapFile;
  std::map<uint32_t, PatchRecord> patches;
  std::set<uint32_t> pendingPatches;
  std::set<uint32_t> activePatches;
  Nlandscape* landscapeNode = nullptr;
  bool isLinkMaster = false;
  orvix::utils::AutoRef<TerrainLg> linkedTerrain;
  int32_t linkOffsetColumn = 0;
  int32_t linkOffsetRow = 0;
  int32_t lastColumn = 0;
  int32_t lastRow = 0;
  int32_t lastRadius = 0;
  bool nothingRequested = false;

 private:
  bool loadXml(const std::string& path);
  bool loadInline(const std::string& text);
  // Takes the size when it lies in range; else no grid and an Error line.
  bool takeSize(long long size, const char* where);
  // Takes "x,y,z" when it is finite with non-zero x and z; else (1, 1, 1)
  // with an Error line. Recomputes cellToPatch.
  void takeScale(const char* text, const char* where);
  void finishLoad();
  // The smallest and largest record coordinates; the ring scan visits only
  // the rings that reach them.
  void updateRecordBounds();
  bool hidesIndex(int32_t index) const;
  PatchLg* patchAt(int32_t column, int32_t row);
  // The master's records of this terrain go.
  void leaveMaster();

  int32_t recordLow_[2] = {0, 0};
  int32_t recordHigh_[2] = {-1, -1};
};

}  // namespace orvix::engine::landscape
