// The large-format patch as the terrain pages it: its files, its set-up,
// its neighbours and its hidden state.
#include "orvix/engine/large_terrain/patch_lg.h"

#include <algorithm>
#include <cstdio>

#include "orvix/engine/landscape/nlandscape.h"
#include "orvix/engine/large_terrain/terrain_lg.h"

namespace orvix::engine::landscape {

namespace {

// Prepares a large-format patch for its place in the terrain grid and switches its collision when
// it is hidden or shown. setup derives the file names and copies the terrain settings, and it must
// come before the load, which works from those copies.
std::string formatted(const char* format, const std::string& text, int32_t a, int32_t b) {
  // The first call only measures. The extra byte takes the terminating zero, which pop_back drops;
  // a failed measure ends as an empty string.
  const int length = std::snprintf(nullptr, 0, format, text.c_str(), a, b);
  std::string out(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
  std::snprintf(out.data(), out.size(), format, text.c_str(), a, b);
  out.pop_back();
  return out;
}

}  // namespace

// The directory is prefixed as it stands, so it needs its own trailing slash. For "land/", column
// 3 and row 7, version 1 gives land/t3.7.p, and another version gives land/patch.3.7/patch.xml.
PatchFiles patchFilesFor(const std::string& directory, int32_t formatVersion, int32_t column,
                         int32_t row) {
  PatchFiles files;
  if (formatVersion == 1) {
    files.folder = directory;
    files.resource = formatted("%st%d.%d.p", directory, column, row);
    files.lightMap = formatted("%slm%d.%d.dds", directory, column, row);
  } else {
    files.folder = formatted("%spatch.%d.%d/", directory, column, row);
    files.resource = files.folder + "patch.xml";
    files.lightMap = files.folder + "lightmap.dds";
  }
  return files;
}

PatchLg::PatchLg() { _pNode = this; }

PatchLg::~PatchLg() { releaseCollision(); }

bool PatchLg::setup(int32_t patchColumn, int32_t patchRow, TerrainLg* owner, bool hide) {
  terrain = owner;
  column = patchColumn;
  row = patchRow;
  hidden = hide;
  if (terrain == nullptr) return true;
  terrainDirectory = terrain->directory;
  terrainFormat = terrain->formatVersion;
  terrainMaxMipLevel = terrain->maxMipLevel;
  std::copy(std::begin(terrain->scale), std::end(terrain->scale), std::begin(scale));
  useStrips = terrain->useStrips;
  const PatchFiles files = patchFilesFor(terrain->directory, terrain->formatVersion, column, row);
  folder = files.folder;
  lightMapFile = files.lightMap;
  resourceFile = files.resource;
  setFileName(files.resource.c_str());
  if (Nlandscape* node = terrain->getLandscapeNode())
    setMatrices(node->getWorldMatrix(), node->getInverseWorldMatrix(), true);
  return true;
}

void PatchLg::setHidden(bool hide) {
  if (hide == hidden) return;
  // The flag is set first because updateODEGeom returns at once for a hidden patch.
  hidden = hide;
  if (hidden)
    leaveSpace();
  else
    updateODEGeom();
}

void PatchLg::setNeighbour(int32_t side, PatchLg* patch) {
  // Sides 0 and 1 are rows 0 and 32, side 2 is column 32 and side 3 is column 0; null clears a
  // link.
  if (side >= 0 && side < 4) neighbour[side] = patch;
}

}  // namespace orvix::engine::landscape
