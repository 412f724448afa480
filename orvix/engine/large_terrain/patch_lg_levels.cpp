// The large-format patch's levels and drawing: switching distances from
// the vertices, the level for the camera, the shared index buffers by level
// and neighbour mask in two slots by frame parity, the collection, the
// draw, the shader constants and the box.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "orvix/engine/camera_base.h"
#include "orvix/engine/landscape/patch_ex.h"
#include "orvix/engine/landscape/patch_indices.h"
#include "orvix/engine/large_terrain/patch_lg.h"
#include "orvix/engine/large_terrain/terrain_lg.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/scene_io.h"
#include "orvix/engine/view.h"
#include "orvix/glrender/gpu_program.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/render_window.h"

namespace orvix::engine::landscape {

namespace {

using orvix::math::Vector3f;

// The plane through three points as (a, b, c, d) with a unit normal; its
// height at (x, z) is -(a x + c z + d) / b.
struct Plane {
  // b is the normal's vertical part. It is 0 for an upright plane, which has no single height at
  // (x, z), so computeLodDistances skips such a plane.
  double a, b, c, d;
};

Plane planeThrough(const Vector3f& p, const Vector3f& q, const Vector3f& r) {
  const double ux = q.x - p.x, uy = q.y - p.y, uz = q.z - p.z;
  const double vx = r.x - p.x, vy = r.y - p.y, vz = r.z - p.z;
  double a = uy * vz - uz * vy, b = uz * vx - ux * vz, c = ux * vy - uy * vx;
  const double length = std::sqrt(a * a + b * b + c * c);
  // Three points on one line give a zero length; the normal then stays zero, and b with it.
  if (length > 0) a /= length, b /= length, c /= length;
  return {a, b, c, -(a * p.x + b * p.y + c * p.z)};
}

Box boxOf(const float box[6]) {
  Box out;
  for (int axis = 0; axis < 3; ++axis) {
    out.center[axis] = box[axis];
    out.extent[axis] = box[3 + axis];
  }
  return out;
}

}  // namespace

// ---- the shared buffers ------------------------------------------------------

PatchLgIndexCache& PatchLgIndexCache::instance() {
  static PatchLgIndexCache cache;
  return cache;
}

// Returns the slot for a level, mask and form, making an empty one if needed. The caller must hold
// mutex_.
PatchLgIndexCache::Slot& PatchLgIndexCache::slot(int32_t level, uint32_t mask, bool strips) {
  if (static_cast<size_t>(level) >= levels_.size()) levels_.resize(static_cast<size_t>(level) + 1);
  Entry& entry = levels_[static_cast<size_t>(level)];
  return (strips ? entry.strips : entry.lists)[mask];
}

// Returns the shared array, building it on first request. Null means that there is none yet:
// renderGeometry then draws nothing, and a later selectIndexBuffer asks again.
orvix::glrender::IIndexArray* PatchLgIndexCache::find(int32_t level, uint32_t mask, bool strips) {
  if (level < 0 || level > 15) return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  Slot& found = slot(level, mask, strips);
  // A posted slot without an array is still waiting for the render thread; going on would queue
  // the same upload twice.
  if (found.array != nullptr || found.posted) return found.array;
  orvix::kernel::AutorefObject holder;
  orvix::glrender::IRenderDevice* device = publishedRenderDevice(holder);
  if (device == nullptr) return nullptr;
  // The builds run on the main thread only: one scratch list serves them.
  static std::vector<uint16_t> scratch;
  if (strips)
    buildStripIndices(level, mask, 32, scratch);
  else
    buildListIndices(level, mask, 32, scratch);
  const orvix::glrender::IRenderWindow* window = device->GetWindow();
  if (window != nullptr && !window->OwnsContext()) {
    // The job needs its own copy, because the next build overwrites the scratch list before the
    // job may have run.
    auto list = std::make_shared<std::vector<uint16_t>>(scratch);
    const uint64_t generation = generation_;
    found.posted = PostRenderThreadJob(
        [this, level, mask, strips, list, generation, holder](orvix::glrender::IRenderDevice*) {
          std::lock_guard<std::mutex> relock(mutex_);
          if (generation != generation_) return;  // released meanwhile
          auto* made = dynamic_cast<orvix::glrender::IRenderDevice*>(holder.get());
          // The slot is looked up afresh, since a reference kept from the time of posting might
          // not outlive changes to the table.
          Slot& waiting = slot(level, mask, strips);
          // Cleared even if the upload fails, so that the next find can try again.
          waiting.posted = false;
          waiting.array = uploadIndexList(made, *list);
          if (waiting.array != nullptr) device_ = holder;
        });
    // If the job could not be posted, the upload is made directly below.
    if (found.posted) return nullptr;
  }
  found.array = uploadIndexList(device, scratch);
  // Holding the device lets release free the arrays through the one that made them.
  if (found.array != nullptr) device_ = holder;
  return found.array;
}

size_t PatchLgIndexCache::size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  size_t count = 0;
  for (const Entry& entry : levels_)
    for (const auto* byMask : {&entry.lists, &entry.strips})
      for (const auto& [mask, made] : *byMask) count += made.array != nullptr;
  return count;
}

void PatchLgIndexCache::release() {
  std::lock_guard<std::mutex> lock(mutex_);
  auto* device = dynamic_cast<orvix::glrender::IRenderDevice*>(device_.get());
  for (Entry& entry : levels_)
    for (auto* byMask : {&entry.lists, &entry.strips})
      for (auto& [mask, made] : *byMask)
        if (device != nullptr && made.array != nullptr) device->FreeIndexArray(made.array);
  // This forgets the posted marks too, so lists can be requested again at once, while the new
  // generation turns away jobs queued before.
  levels_.clear();
  device_ = nullptr;
  ++generation_;
}

void PatchLg::releaseSharedIndexBuffers() { PatchLgIndexCache::instance().release(); }

// ---- levels ------------------------------------------------------------------

void PatchLg::computeLodDistances() {
  // Every level starts at the squared box diagonal, which is four times the squared half extents:
  // 16, 2 and 16 give 2064. Without a full vertex grid the levels stay there.
  const float hx = patchBox[3], hy = patchBox[4], hz = patchBox[5];
  boxDiagonalSq = 4.0f * (hx * hx + hy * hy + hz * hz);
  std::fill(std::begin(lodDistanceSq), std::end(lodDistanceSq), boxDiagonalSq);
  if (_positions.size() != static_cast<size_t>(kVertexSide) * kVertexSide) return;
  const int32_t maxLevel = terrain != nullptr ? std::clamp(terrainMaxMipLevel, 0, 5) : 5;
  auto at = [this](int32_t r, int32_t c) { return _positions[r * kVertexSide + c]; };
  for (int32_t level = 1; level <= maxLevel; ++level) {
    const int32_t s = 1 << level;
    double e = 0;
    for (int32_t r0 = 0; r0 < 32; r0 += s)
      for (int32_t c0 = 0; c0 < 32; c0 += s) {
        const Vector3f tl = at(r0, c0), tr = at(r0, c0 + s), bl = at(r0 + s, c0),
                       br = at(r0 + s, c0 + s);
        // Strips flip the cell diagonal on odd rows of cells, so the error is measured against the
        // triangles that are really drawn.
        const bool otherDiagonal = useStrips && (r0 / s) % 2 == 1;
        const Plane a = otherDiagonal ? planeThrough(tl, bl, br) : planeThrough(tl, bl, tr);
        const Plane b = otherDiagonal ? planeThrough(tl, br, tr) : planeThrough(tr, bl, br);
        for (int32_t i = 0; i < s; ++i)
          for (int32_t j = 0; j < s; ++j) {
            const Vector3f p = at(r0 + i, c0 + j);
            // Tells which of the cell's two triangles covers the vertex. A vertex on the shared
            // diagonal may use either, as both planes pass through that edge.
            const bool first = otherDiagonal ? j <= i : i + j <= s;
            const Plane& plane = first ? a : b;
            if (plane.b == 0) continue;
            const double height = -(plane.a * p.x + plane.c * p.z + plane.d) / plane.b;
            e = std::max(e, std::fabs(height - p.y));
          }
      }
    // The switching distance grows in proportion to the largest height error e. With e 0.5 and a
    // squared diagonal of 2064 the result is 3870; with e 0.2 it falls below the diagonal, which
    // is then used instead.
    const double distanceSq = 7.5 * e * e * boxDiagonalSq;
    lodDistanceSq[level] = std::isfinite(distanceSq)
                               ? std::max(static_cast<float>(distanceSq), boxDiagonalSq)
                               : boxDiagonalSq;
  }
}

void PatchLg::updateLod(CameraBase& camera) {
  const int32_t before = lod;
  if (terrain != nullptr && terrain->forcedLod >= 0) {
    lod = terrain->forcedLod;
  } else {
    const Vector3f eye = camera.transform.getTranslation();
    const float dx = eye.x - patchBox[0], dy = eye.y - patchBox[1], dz = eye.z - patchBox[2];
    const float distanceSq = dx * dx + dy * dy + dz * dz;
    const float basemap = terrain != nullptr ? terrain->basemapDistance : 0.0f;
    farFromCamera = terrain != nullptr && terrain->useBasemap && distanceSq > basemap * basemap;
    const int32_t maxLevel = terrain != nullptr ? std::clamp(terrain->maxMipLevel, 0, 15) : 5;
    lod = 0;
    // Tried from the coarsest level down, so the coarsest one whose distance is reached wins. With
    // squared limits 2064, 2064, 3870 and 9000, a camera at 5000 gets level 2.
    for (int32_t level = maxLevel; level >= 0; --level)
      if (distanceSq >= lodDistanceSq[level]) {
        lod = level;
        break;
      }
  }
  // Needed even when the level is unchanged, because a neighbour's state and the frame's slot can
  // change on their own.
  selectIndexBuffer();
  if (lod == before) return;
  // A neighbour's mask depends on this level. Only its buffer is chosen again, not its level, so
  // the change does not run on across the terrain.
  for (PatchLg* other : neighbour)
    if (other != nullptr && other->getState() == orvix::kernel::RES_STATE_ON_DEVICE)
      other->selectIndexBuffer();
}

void PatchLg::selectIndexBuffer() {
  // Byte 0: side 0 (row 0); byte 1: side 1 (row 32); byte 2: side 3
  // (column 0); byte 3: side 2 (column 32).
  static constexpr int kByteOfSide[4] = {0, 1, 3, 2};
  uint32_t mask = 0;
  for (int side = 0; side < 4; ++side) {
    const PatchLg* other = neighbour[side];
    if (other == nullptr || other->getState() != orvix::kernel::RES_STATE_ON_DEVICE ||
        other->lod <= lod)
      continue;
    // Only the finer side of an edge adapts. The top bit marks a coarser neighbour and the low
    // seven hold the level difference: level 1 beside level 3 on side 2 gives 0x82 in byte 3, a
    // mask of 0x82000000.
    const uint32_t byte = 0x80u | (static_cast<uint32_t>(other->lod - lod) & 0x7Fu);
    mask |= byte << (8 * kByteOfSide[side]);
  }
  mask_ = mask;
  orvix::glrender::IIndexArray* buffer = PatchLgIndexCache::instance().find(lod, mask, useStrips);
  // Read once: drawing reads the other slot until the next flip.
  const bool parity = FrameParity();
  indexBuffers[parity ? 0 : 1] = buffer;
}

// ---- drawing -----------------------------------------------------------------

void PatchLg::collectRenderDatas(orvix::glrender::IRenderDevice* device,
                                 RenderCollector* collector) {
  if (collector == nullptr || !checkLoaded()) return;
  if (collector->cullBox(Node::getBoundingBox(true), *this) != RenderCollector::kVisible) return;
  if (!hidden && collector->cullBox(boxOf(patchBox), *this) == RenderCollector::kVisible) {
    PassCamera* camera = collector->getCamera();
    // Only a camera without render flags moves the level; other passes draw with the level already
    // chosen.
    if (camera != nullptr && camera->renderFlags == 0) updateLod(*camera);
    Skin2::Ref material = splatting.getSkin(device);
    // The patch is still collected with a null material while its own is not ready.
    if (material && !material->isReady(this)) material = nullptr;
    collector->addSkin2RenderDatas(device, 1, this, collector->_world, *collector->getTransform(),
                                   this, material.get(), 0);
  }
  if (children().size() == 1 ||
      (children().size() > 1 &&
       collector->cullBox(boxOf(childBox), *this) == RenderCollector::kVisible))
    Group::collectRenderDatas(device, collector);
}

void PatchLg::renderGeometry(orvix::glrender::IRenderDevice* device) {
  const bool parity = FrameParity();
  // This is the slot selectIndexBuffer does not write under the same parity, so a new choice shows
  // after the flip.
  orvix::glrender::IIndexArray* buffer = indexBuffers[parity ? 1 : 0];
  if (device == nullptr || buffer == nullptr) return;
  const int count = static_cast<int>(buffer->GetIndexCount());
  if (useStrips)
    device->RenderStreamsIndexed(buffer, orvix::glrender::PRIMITIVE_TRIANGLE_STRIP, count - 2, 0, 0,
                                 0);
  else
    device->RenderStreamsIndexed(buffer, orvix::glrender::PRIMITIVE_TRIANGLES, count / 3, 0, 0, 0);
}

void PatchLg::renderRaw(orvix::glrender::IRenderDevice* device, Pass2*) { renderGeometry(device); }

// Only the first character of the name counts: a digit from 0 to 3 picks a splat layer's
// constants, 'a' the inverse patch size and 'p' the patch origin. Another name returns false and
// leaves out untouched.
bool PatchLg::shaderConstant(const char* name, float out[4]) const {
  if (name == nullptr) return false;
  const char first = name[0];
  if (first >= '0' && first <= '3') {
    std::memcpy(out, splatting.layerConstants[first - '0'], 4 * sizeof(float));
    return true;
  }
  if (first == 'a') {
    // A patch is 32 cells wide, so with a scale of 2 this is 1/64, which maps its full width to 1.
    out[0] = 1.0f / (32.0f * scale[0]);
    out[1] = 1.0f / (32.0f * scale[2]);
    out[2] = out[3] = 0.0f;
    return true;
  }
  if (first == 'p') {
    out[0] = static_cast<float>(originCellX) * scale[0];
    out[1] = 0.0f;
    out[2] = static_cast<float>(originCellZ) * scale[2];
    out[3] = 0.0f;
    return true;
  }
  return false;
}

void PatchLg::setShaderConstants(orvix::glrender::IRenderDevice* device,
                                 orvix::glrender::GPUProgram2* program,
                                 orvix::glrender::GPUProgramConstant* constant) {
  sendNamedConstant(device, program, constant,
                    [this](const char* name, float* out) { return shaderConstant(name, out); });
}

bool PatchLg::updateBounds() {
  const bool result = Group::updateBounds();
  // This refers to the node's own box, which holds the children's bounds only until it is
  // overwritten below, so childBox has to be copied first.
  const Box& children = box();
  for (int axis = 0; axis < 3; ++axis) {
    childBox[axis] = children.center[axis];
    childBox[3 + axis] = children.extent[axis];
  }
  // Without children the patch's box stands alone, so an empty group's box cannot stretch the
  // union.
  box() = this->children().empty() ? boxOf(patchBox) : Box::unite(boxOf(patchBox), children);
  return result;
}

}  // namespace orvix::engine::landscape
