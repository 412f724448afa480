// Joining two large-format terrains that stand side by side: the joined
// terrain's records are borrowed by the master, which pages them, and they
// leave the master with the joined terrain.
#include <cmath>

#include "orvix/engine/landscape/nlandscape.h"
#include "orvix/engine/large_terrain/terrain_lg.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/kernel/res_loader.h"

namespace orvix::engine::landscape {

namespace {

// The whole number of cells in the distance, when the distance is one
// within 0.001.
bool wholeCells(float distance, float cell, int32_t& out) {
  // The quotient is cut toward zero and the remainder compared with the tolerance: with cells of
  // 32, a distance of 64.0005 gives 2 and a rest of 0.0005. A zero cell fails the finite test, and
  // the limit of 2^30 keeps the cast within 32 bits.
  const double cells = static_cast<double>(distance) / cell;
  if (!std::isfinite(cells) || std::fabs(cells) > 1073741824.0) return false;
  out = static_cast<int32_t>(cells);
  const double rest = static_cast<double>(distance) - static_cast<double>(out) * cell;
  return rest >= -0.001 && rest <= 0.001;
}

// The translation sits in elements 3, 7 and 11, the last column of a matrix stored row by row.
orvix::math::Vector3f translationOf(const Node& node) {
  const float* m = node.getWorldMatrix().data();
  return {m[3], m[7], m[11]};
}

}  // namespace

// Looks among the landscape nodes under the same parent and joins the first terrain that fits,
// which becomes the master. Returns false, with nothing changed, when none fits.
bool TerrainLg::linkToNeighbourTerrain() {
  if (isLinkMaster || landscapeNode == nullptr) return false;
  auto* parent = dynamic_cast<Group*>(landscapeNode->getParent());
  if (parent == nullptr) return false;
  const float cellX = scale[0] * 32.0f, cellZ = scale[2] * 32.0f;
  for (const NodeRef& child : parent->children()) {
    auto* other = dynamic_cast<Nlandscape*>(child.get());
    if (other == nullptr || other == landscapeNode) continue;
    TerrainLg* candidate = other->getLargeFormatTerrain();
    // A terrain that is itself joined cannot serve as master. With the isLinkMaster test above,
    // joins made here stay one step deep.
    if (candidate == nullptr || candidate == this || candidate->linkedTerrain) continue;
    // One offset in whole patches can map all records only if both grids have the same cell size,
    // so the scales must match exactly.
    if (candidate->scale[0] != scale[0] || candidate->scale[1] != scale[1] ||
        candidate->scale[2] != scale[2])
      continue;
    const orvix::math::Vector3f own = translationOf(*landscapeNode);
    const orvix::math::Vector3f theirs = translationOf(*other);
    // Own minus theirs: the offset leads from this grid into the candidate's. At x = 1024 against
    // 0, with cells of 32, ix is 32 and the record (2, 5) appears in the master as (34, 5).
    const orvix::math::Vector3f d(own.x - theirs.x, own.y - theirs.y, own.z - theirs.z);
    int32_t ix = 0, iz = 0;
    if (!wholeCells(d.x, cellX, ix) || !wholeCells(d.z, cellZ, iz)) continue;

    linkOffsetColumn = ix;
    linkOffsetRow = iz;
    for (const auto& [key, record] : patches) {
      if (record.borrowed) continue;
      // The lookup creates an empty record where the master has none, recognised by its null
      // owner.
      PatchRecord& borrowed = candidate->patches[patchKey(record.column + ix, record.row + iz)];
      if (borrowed.owner != nullptr && !borrowed.borrowed) continue;  // its own cell stays
      borrowed.borrowed = true;
      borrowed.owner = this;
      // These stay the owner's coordinates, not those of the key, because getPatchRecord uses them
      // to find the real record.
      borrowed.column = record.column;
      borrowed.row = record.row;
    }
    candidate->updateRecordBounds();
    // The master's box reaches over this ground, moved into its space.
    Box ground = getBoundingBox(true);
    const float delta[3] = {d.x, d.y, d.z};
    for (int axis = 0; axis < 3; ++axis) ground.center[axis] += delta[axis];
    candidate->box() = Box::unite(candidate->getBoundingBox(true), ground);
    // The flag is cleared once the joined box is written, because updateBounds would rebuild it
    // from the master's own size. The nodes above are marked instead, so that they take in the
    // larger box.
    candidate->setBoundsDirty(false);
    for (Node* up = candidate->getLandscapeNode(); up != nullptr; up = up->getParent())
      up->setBoundsDirty(true);
    candidate->isLinkMaster = true;
    linkedTerrain = candidate;
    // Makes the master's next updatePaging request patches even if the focus has not moved.
    candidate->nothingRequested = false;
    if (!orvix::kernel::ResLoader::instance().isAsyncLoad()) {
      orvix::math::Vector3f position;
      orvix::math::Matrix44f::TransformPoint(position, candidate->getInverseWorldMatrix(),
                                             orvix::glrender::g_FocusPosition);
      candidate->updatePaging(position, orvix::glrender::g_MainCameraFarDistance);
    }
    return true;
  }
  return false;
}

void TerrainLg::leaveMaster() {
  if (!linkedTerrain) return;
  TerrainLg* master = linkedTerrain.get();
  for (const auto& [key, record] : patches) {
    if (record.borrowed) continue;
    // The cell may be the master's own or borrowed since from another terrain, so a record is
    // erased only if it is borrowed and names this terrain as owner.
    auto it = master->patches.find(
        patchKey(record.column + linkOffsetColumn, record.row + linkOffsetRow));
    if (it != master->patches.end() && it->second.borrowed && it->second.owner == this)
      master->patches.erase(it);
  }
  master->updateRecordBounds();
  // Cleared last, since the master is still used up to the update of its rectangle.
  linkedTerrain = nullptr;
}

}  // namespace orvix::engine::landscape
