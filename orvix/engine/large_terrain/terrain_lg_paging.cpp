// The large-format terrain's paging around the focus point: requests in
// ring order, activation with the neighbour links, freeing past the keep
// radius, and the node operations that pass down to the patches.
#include <algorithm>
#include <climits>
#include <cmath>

#include "orvix/engine/config.h"
#include "orvix/engine/landscape/nlandscape.h"
#include "orvix/engine/large_terrain/terrain_lg.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/res_loader.h"

namespace orvix::engine::landscape {

namespace {

// Positions and distances beyond this many patches are not paged: their
// patch coordinates would not fit the integers they are turned into.
constexpr double kPagingLimit = 1073741824.0;  // 2^30

// Cuts toward zero, so 3.9 gives 3 and -0.5 gives 0. NaN, infinity and values past the limit
// return false and leave out untouched.
bool patchCoordinate(float value, int32_t& out) {
  if (!std::isfinite(value) || std::fabs(static_cast<double>(value)) > kPagingLimit) return false;
  out = static_cast<int32_t>(value);
  return true;
}

// Chooses the pace of paging: in the background one request and one activation per pass, otherwise
// all that are due at once.
bool loadsInBackground() { return orvix::kernel::ResLoader::instance().isAsyncLoad(); }

}  // namespace

// Must run after records are added or removed, since requestPatchesAround visits no cell outside
// this rectangle. No records give low 0 and high -1, an empty range.
void TerrainLg::updateRecordBounds() {
  recordLow_[0] = recordLow_[1] = 0;
  recordHigh_[0] = recordHigh_[1] = -1;
  bool first = true;
  for (const auto& [key, record] : patches) {
    // The position comes from the key, because a borrowed record's column and row belong to its
    // owner's grid.
    const int32_t at[2] = {keyColumn(key), keyRow(key)};
    for (int axis = 0; axis < 2; ++axis) {
      recordLow_[axis] = first ? at[axis] : std::min(recordLow_[axis], at[axis]);
      recordHigh_[axis] = first ? at[axis] : std::max(recordHigh_[axis], at[axis]);
    }
    first = false;
  }
}

bool TerrainLg::hidesIndex(int32_t index) const {
  return std::find(hiddenPatches.begin(), hiddenPatches.end(), index) != hiddenPatches.end();
}

// Goes through findPatchRecord so that neighbour links also reach across a join.
PatchLg* TerrainLg::patchAt(int32_t column, int32_t row) {
  PatchRecord* record = findPatchRecord(column, row);
  return record != nullptr ? record->patch.get() : nullptr;
}

// Returns true only when a load was started. Column, row and centre are in this terrain's grid,
// and limit is the squared radius.
bool TerrainLg::requestPatch(int32_t column, int32_t row, int32_t centreColumn, int32_t centreRow,
                             int64_t limit) {
  const int64_t dc = static_cast<int64_t>(column) - centreColumn;
  const int64_t dr = static_cast<int64_t>(row) - centreRow;
  const int64_t distanceSq = dc * dc + dr * dr;
  // Makes the square rings a disc: with radius 3 the offset (3, 1) has the squared distance 10,
  // above 9, and is skipped.
  if (distanceSq > limit) return false;
  // The record may belong to a joined terrain. From here on its column and row are the owner's,
  // while the distance stays measured in this grid.
  PatchRecord* record = getPatchRecord(patchKey(column, row));
  if (record == nullptr || record->patch || record->owner == nullptr) return false;
  TerrainLg* owner = record->owner;
  // Hidden patches are listed by index in the owner's grid, row * side + column: (2, 5) with 32
  // per side is 162. The product is formed in 64 bits.
  const bool hidden = owner->hidesIndex(static_cast<int32_t>(
      static_cast<int64_t>(record->row) * owner->patchesPerSide + record->column));
  orvix::kernel::AutorefObject made = q5Kernel_CreateObject("landscape::PatchLg");
  // An object of another class turns into null in the cast; the record then stays without a patch
  // and nothing is requested.
  record->patch = orvix::utils::AutoRef<PatchLg>(dynamic_cast<PatchLg*>(made.get()));
  if (!record->patch) return false;
  PatchLg* patch = record->patch.get();
  patch->setup(record->column, record->row, owner, hidden);
  // The qualified call bypasses any override in the patch class and runs the Node version alone.
  patch->Node::setUpdateEnabled(isUpdateEnabledFlag());
  // The patch waits in its owner's set under the owner's key, so the owner activates and later
  // frees it, even when the master asked for it.
  owner->pendingPatches.insert(patchKey(record->column, record->row));
  nothingRequested = false;
  // Nearer patches get the higher priority: the offset (3, 1) gives the base less 10. The lower
  // bound keeps the cast within 32 bits.
  patch->setPriority(
      static_cast<int32_t>(std::max<int64_t>(INT32_MIN, PatchLg::kPriorityBase - distanceSq)));
  orvix::kernel::ResLoader::instance().load(patch, false);
  return true;
}

void TerrainLg::requestPatchesAround(int32_t centreColumn, int32_t centreRow, int32_t radius) {
  // Set before the walk and cleared by requestPatch. If it is still true afterwards, nothing was
  // left to load, and updatePaging stops asking until the focus or radius changes.
  nothingRequested = true;
  if (radius < 0 || patches.empty()) return;
  const int64_t limit = static_cast<int64_t>(radius) * radius;
  const int64_t cx = centreColumn, cy = centreRow;
  const int64_t low[2] = {recordLow_[0], recordLow_[1]};
  const int64_t high[2] = {recordHigh_[0], recordHigh_[1]};
  // Rings before the records' rectangle and after its far corner hold no
  // record; the ring order is kept for the rest.
  const int64_t reachLow =
      std::max({low[0] - cx, cx - high[0], low[1] - cy, cy - high[1], int64_t{0}});
  const int64_t reachHigh = std::max({high[0] - cx, cx - low[0], high[1] - cy, cy - low[1]});
  const bool background = loadsInBackground();
  auto inside = [&](int64_t value, int axis) { return value >= low[axis] && value <= high[axis]; };
  auto request = [&](int64_t column, int64_t row) {
    // The range test comes before the narrowing to 32 bits. In the background a started load
    // returns true and ends the walk; otherwise the result is false and the walk goes on through
    // all rings.
    if (!inside(column, 0) || !inside(row, 1)) return false;
    return requestPatch(static_cast<int32_t>(column), static_cast<int32_t>(row), centreColumn,
                        centreRow, limit) &&
           background;
  };
  for (int64_t k = reachLow; k <= std::min<int64_t>(radius, reachHigh); ++k) {
    // The two rows of the ring are walked over their full width, corners included. For k = 0 both
    // are the same cell, so the second request is left out.
    const int64_t firstColumn = std::max(cx - k, low[0]), lastColumn = std::min(cx + k, high[0]);
    for (int64_t column = firstColumn; column <= lastColumn; ++column) {
      if (request(column, cy - k)) return;
      if (k > 0 && request(column, cy + k)) return;
    }
    // The sides leave out the corners already visited. Around (5, 5), ring 1 asks for columns 4 to
    // 6 in rows 4 and 6, then for row 5 in columns 4 and 6, eight cells in all.
    const int64_t firstRow = std::max(cy - k + 1, low[1]), lastRow = std::min(cy + k - 1, high[1]);
    for (int64_t row = firstRow; row <= lastRow; ++row) {
      if (request(cx - k, row)) return;
      if (k > 0 && request(cx + k, row)) return;
    }
  }
}

// Frees active patches at or beyond keepRadius. The caller passes the load radius plus 2, so with
// radius 3 patches load up to a squared distance of 9 and go at 25; a small move back and forth
// does not reload them.
void TerrainLg::unloadFarPatches(int32_t centreColumn, int32_t centreRow, int32_t keepRadius) {
  const int64_t keepSq = static_cast<int64_t>(keepRadius) * keepRadius;
  for (auto it = activePatches.begin(); it != activePatches.end();) {
    const uint32_t key = *it;
    PatchRecord* record = getPatchRecord(key);
    if (record == nullptr) {
      it = activePatches.erase(it);
      continue;
    }
    const int32_t column = keyColumn(key), row = keyRow(key);
    const int64_t dc = static_cast<int64_t>(column) - centreColumn;
    const int64_t dr = static_cast<int64_t>(row) - centreRow;
    if (dr * dr + dc * dc < keepSq) {
      ++it;
      continue;
    }
    // The four neighbours still point at this patch, so their links are cleared before the record
    // lets go of it.
    if (PatchLg* next = patchAt(column + 1, row))
      next->setNeighbour(PatchLg::kSideColumnBefore, nullptr);
    if (PatchLg* before = patchAt(column - 1, row))
      before->setNeighbour(PatchLg::kSideColumnAfter, nullptr);
    if (PatchLg* above = patchAt(column, row - 1))
      above->setNeighbour(PatchLg::kSideRowAfter, nullptr);
    if (PatchLg* below = patchAt(column, row + 1))
      below->setNeighbour(PatchLg::kSideRowBefore, nullptr);
    it = activePatches.erase(it);
    // The record itself stays, and its empty patch lets requestPatch load the cell again.
    record->patch = nullptr;
  }
}

void TerrainLg::activateLoadedPatches() {
  const bool background = loadsInBackground();
  for (auto it = pendingPatches.begin(); it != pendingPatches.end();) {
    PatchRecord* record = getPatchRecord(*it);
    PatchLg* patch = record != nullptr ? record->patch.get() : nullptr;
    // Not loaded yet: the key stays in the set and is looked at again in the next call.
    if (patch == nullptr || !patch->isReady()) {
      ++it;
      continue;
    }
    const int32_t column = record->column, row = record->row;
    struct Link {
      int32_t column, row, side, otherSide;
    };
    // Both directions of a link are set together: the patch at column + 1 becomes this one's side
    // after, and this one becomes its side before. A neighbour that is still pending is linked
    // too, and again when its own turn comes.
    const Link links[] = {{column + 1, row, PatchLg::kSideColumnAfter, PatchLg::kSideColumnBefore},
                          {column - 1, row, PatchLg::kSideColumnBefore, PatchLg::kSideColumnAfter},
                          {column, row - 1, PatchLg::kSideRowBefore, PatchLg::kSideRowAfter},
                          {column, row + 1, PatchLg::kSideRowAfter, PatchLg::kSideRowBefore}};
    for (const Link& link : links) {
      if (PatchLg* other = patchAt(link.column, link.row)) {
        patch->setNeighbour(link.side, other);
        other->setNeighbour(link.otherSide, patch);
      }
    }
    activePatches.insert(patchKey(column, row));
    it = pendingPatches.erase(it);
    patch->updateODEGeom();
    // One activation per call in the background spreads the work over several frames.
    if (background) return;
  }
}

void TerrainLg::updatePaging(const orvix::math::Vector3f& position, float extra) {
  const float far = Config::instance().getTerrainLoadDistance();
  int32_t column = 0, row = 0, radius = 0;
  // Position and radius are turned into whole patches: a distance of 1600 at a factor of 1/32 is a
  // radius of 50. If one of the three does not fit, the call ends before anything is freed,
  // requested or activated.
  if (!patchCoordinate(position.x * cellToPatch, column) ||
      !patchCoordinate(position.z * cellToPatch, row) ||
      !patchCoordinate((far + extra) * cellToPatch, radius))
    return;
  const bool changed = column != lastColumn || row != lastRow || radius != lastRadius;
  if (changed) unloadFarPatches(column, row, radius + 2);
  // A joined terrain requests nothing, because its master does so through the borrowed records. It
  // still frees and activates its own patches here.
  if (!linkedTerrain && (!nothingRequested || changed)) requestPatchesAround(column, row, radius);
  activateLoadedPatches();
  lastColumn = column;
  lastRow = row;
  lastRadius = radius;
}

void TerrainLg::setMatrices(const Matrix44& world, const Matrix44& inverseWorld, bool notify) {
  Group::setMatrices(world, inverseWorld, notify);
  if (!isLoaded()) return;
  // Patches take the terrain's own matrices without an offset. Pending ones are included so that
  // they are in place when they become active.
  for (const std::set<uint32_t>* keys : {&activePatches, &pendingPatches})
    for (uint32_t key : *keys)
      if (PatchRecord* record = getPatchRecord(key); record != nullptr && record->patch)
        record->patch->setMatrices(world, inverseWorld, notify);
}

void TerrainLg::collectRenderDatas(orvix::glrender::IRenderDevice* device,
                                   RenderCollector* collector) {
  // Paging is tied to passes with layer mask 0; other passes draw what is already active.
  if (collector != nullptr && collector->_layerMask == 0) {
    const float* world = collector->_world.data();
    const orvix::math::Vector3f& focus = orvix::glrender::g_FocusPosition;
    const orvix::math::Vector3f position(focus.x - world[3], focus.y - world[7],
                                         focus.z - world[11]);
    const float far = collector->_mainCamera != nullptr ? collector->_mainCamera->farPlane
                                                        : orvix::glrender::g_MainCameraFarDistance;
    updatePaging(position, far);
  }
  for (auto it = activePatches.begin(); it != activePatches.end();) {
    PatchRecord* record = getPatchRecord(*it);
    if (record == nullptr) {
      it = activePatches.erase(it);
      continue;
    }
    if (record->patch) record->patch->collectRenderDatas(device, collector);
    ++it;
  }
  Group::collectRenderDatas(device, collector);
}

bool TerrainLg::load(orvix::glrender::IRenderDevice*, const char*) {
  // Set first, since setMatrices and updateODEGeom pass nothing to the patches before it.
  setLoadedFlag(true);
  if (landscapeNode != nullptr) landscapeNode->setBoundsDirty(true);
  // A joined terrain leaves paging to the master. One that stands alone pages at once when loading
  // is synchronous; in the background its first paging comes with collectRenderDatas.
  if (!linkToNeighbourTerrain() && !loadsInBackground()) {
    orvix::math::Vector3f position;
    orvix::math::Matrix44f::TransformPoint(position, getInverseWorldMatrix(),
                                           orvix::glrender::g_FocusPosition);
    updatePaging(position, orvix::glrender::g_MainCameraFarDistance);
  }
  return true;
}

void TerrainLg::updateODEGeom() {
  if (!isLoaded()) return;
  for (uint32_t key : activePatches)
    if (PatchRecord* record = getPatchRecord(key); record != nullptr && record->patch)
      record->patch->updateODEGeom();
}

void TerrainLg::setUpdateEnabled(bool enabled) {
  if (enabled == isUpdateEnabledFlag()) return;
  Group::setUpdateEnabled(enabled);
  // Borrowed records are skipped because their owner passes the flag to its own patches.
  for (auto& [key, record] : patches)
    if (!record.borrowed && record.patch) record.patch->setUpdateEnabled(enabled);
}

void TerrainLg::setHiddenPatches(const std::vector<int32_t>& list) {
  if (list == hiddenPatches) return;
  // Splits an index back into a cell: 162 with 32 per side is column 2, row 5. The zero test
  // guards the division after a refused size. A negative index lies outside the square and is
  // looked up across the join, if there is one.
  auto patchOfIndex = [this](int32_t index) -> PatchLg* {
    if (patchesPerSide <= 0) return nullptr;
    const int32_t column = index % patchesPerSide, row = index / patchesPerSide;
    const bool outside = column < 0 || row < 0 || row >= patchesPerSide;
    PatchRecord* record = linkedTerrain && outside ? findPatchRecord(column, row)
                                                   : getPatchRecord(patchKey(column, row));
    return record != nullptr ? record->patch.get() : nullptr;
  };
  // Old entries are shown before new ones are hidden, so a patch on both lists ends hidden.
  // Patches not loaded yet take their state from the stored list when requestPatch creates them.
  for (int32_t index : hiddenPatches)
    if (PatchLg* patch = patchOfIndex(index)) patch->setHidden(false);
  hiddenPatches = list;
  for (int32_t index : hiddenPatches)
    if (PatchLg* patch = patchOfIndex(index)) patch->setHidden(true);
}

}  // namespace orvix::engine::landscape
