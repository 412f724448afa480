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
  // The inline text of the description, whole, however long.
  void describe(std::string& out);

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
};

}  // namespace orvix::engine::landscape
