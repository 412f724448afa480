#pragma once
// One patch of a large-format terrain: 32 × 32 cells with their own files,
// a resource of the loader (read in the background or at once) and a
// group that holds the objects standing on it. The terrain creates it by
// class name, sets it up with its grid coordinates, links it to its four
// neighbours once it is ready and releases it when it leaves the range.
#include <cstdint>
#include <string>

#include "orvix/engine/group.h"
#include "orvix/engine/render_datas.h"
#include "orvix/kernel/resource.h"

namespace orvix::engine::landscape {

class TerrainLg;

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

  bool canLoadAsync() override { return true; }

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
  void updateODEGeom();

  TerrainLg* terrain = nullptr;
  int32_t column = 0;
  int32_t row = 0;
  bool hidden = false;
  float scale[3] = {1.0f, 1.0f, 1.0f};
  bool useStrips = false;
  int32_t originCellX = 0;
  int32_t originCellZ = 0;
  std::string folder;
  std::string lightMapFile;
  PatchLg* neighbour[4] = {nullptr, nullptr, nullptr, nullptr};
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
