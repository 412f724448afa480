// HUD batch merging: the merged render data, the vertex transforms and the
// pool.
#include "orvix/engine/merged_render_datas.h"

#include <algorithm>

#include "orvix/engine/render_collector.h"
#include "orvix/engine/render_queue.h"

namespace orvix::engine {

using orvix::math::Matrix44f;
using orvix::math::Vector3f;

namespace {

// Turns a group of triangle entries into a single entry whose vertices are already in clip space.
// mergeGroup takes the draw state from the first entry that contributes vertices, appends each
// entry's transformed vertices, trims the lists and puts the result in the draw list. The state
// has to be taken before appending, because it sets the stream flags that decide which lists are
// filled. The pool owns the merged objects and lends them out until they are released or the pool
// is reset.
constexpr size_t kListSlack = 64;

// The format bits of a texture-coordinate set 0 of two components.
constexpr uint32_t kStage0Pairs = RenderDatas::stageBits(0, 2);

// Reserving, copying and trimming set 0 all ask this, so a set with another number of components
// is left out at each step alike.
bool holdsStage0(uint32_t flags) { return (flags & RenderDatas::stageMask(0)) == kStage0Pairs; }

}  // namespace

MergedRenderDatas::MergedRenderDatas() {
  _usage = 1;
  _primitiveType = orvix::glrender::PRIMITIVE_TRIANGLES;
}

// Multiplies the matrix, stored by rows, with each point as a column (x, y, z, 1) and divides by
// the resulting w. The division happens here because the merged entry is drawn with an identity
// projection: a point that comes out as (4, 2, 1) with w 2 is stored as (2, 1, 0.5). Each point is
// copied before its result is written, so in and out may be the same list.
void MergedRenderDatas::transformPoints(const Matrix44f& m, const Vector3f* in, Vector3f* out,
                                        size_t count) {
  // The matrix by columns, in a copy that no write to out can touch: each
  // point is then three multiplies and adds of whole columns held in
  // registers, summed in the same order as row by row.
  const float* e = m.data();
  float column[4][4];
  for (int row = 0; row < 4; ++row)
    for (int k = 0; k < 4; ++k) column[k][row] = e[row * 4 + k];
  for (size_t i = 0; i < count; ++i) {
    const Vector3f p = in[i];
    float v[4];
    for (int row = 0; row < 4; ++row)
      v[row] = column[0][row] * p.x + column[1][row] * p.y + column[2][row] * p.z + column[3][row];
    if (v[3] == 0.0f) {
      // No point at infinity: the vertex keeps its place.
      out[i] = p;
      continue;
    }
    const float inverse = 1.0f / v[3];
    out[i] = Vector3f(v[0] * inverse, v[1] * inverse, v[2] * inverse);
  }
}

// Uses the upper left 3x3 part, so translation has no effect. Results are not normalised: under a
// uniform scale of 2, (0, 0, 1) becomes (0, 0, 2).
void MergedRenderDatas::transformDirections(const Matrix44f& m, const Vector3f* in, Vector3f* out,
                                            size_t count) {
  const float* e = m.data();
  float column[3][3];  // as in transformPoints
  for (int row = 0; row < 3; ++row)
    for (int k = 0; k < 3; ++k) column[k][row] = e[row * 4 + k];
  for (size_t i = 0; i < count; ++i) {
    const Vector3f d = in[i];
    float v[3];
    for (int row = 0; row < 3; ++row)
      v[row] = column[0][row] * d.x + column[1][row] * d.y + column[2][row] * d.z;
    out[i] = Vector3f(v[0], v[1], v[2]);
  }
}

// Builds projection * inverse camera * world, applied to a vertex from right to left. Sources
// already in view space need the projection alone, and the same is used when there is no collector
// to supply a camera.
Matrix44f MergedRenderDatas::clipMatrix(const RenderCollector* collector,
                                        const RenderQueueEntry& item, bool viewSpace) {
  if (viewSpace || collector == nullptr) return item.projection;
  Matrix44f view = collector->_view;  // the camera's transform: the view is its inverse
  view.invertAffine();
  Matrix44f out;
  Matrix44f::Multiply(out, view, collector->worldFor(item, true));
  Matrix44f::Multiply(out, item.projection, out);
  return out;
}

// Called for each triangle entry while no vertex has been merged yet. If the first entry is empty
// or rejected, the next one overwrites its state, so the state that stays belongs to the entry
// that gave the first vertices.
void MergedRenderDatas::takeState(const RenderQueueEntry& item, RenderQueueEntry& mergedEntry) {
  const RenderDatas& source = *item.renderDatas;
  // Kept for appendItem, which applies it to the whole group: entries merged together must agree
  // on being in view space.
  sourcesInViewSpace_ = source._screenSpace;
  // The merged vertices are final: drawn with identity world and view.
  _screenSpace = true;
  _indexed = false;
  _indices.clear();
  _streamFlags = kPositionFlag;
  _streamFlags |= source._streamFlags & (kNormalFlag | kColorFlag | kColor2Flag);
  if ((source._streamFlags & stageMask(0)) == stageBits(0, source._texCoordSize[0]))
    _streamFlags |= stageBits(0, _texCoordSize[0]);
  mergedEntry.skin2 = item.skin2;
  mergedEntry.textureOverride = item.textureOverride;
  mergedEntry.shader = item.shader;
  mergedEntry.textures = item.textures;
  std::copy_n(item.clipRect, 4, mergedEntry.clipRect);
  mergedEntry.flags = item.flags;
  mergedEntry.shaderId = item.shaderId;
  mergedEntry.stateKey = item.stateKey;
  mergedEntry.distance = 0.0f;
  // The vertices already contain these transforms; leaving an entry's matrices here would apply
  // them twice.
  mergedEntry.world.identity();
  mergedEntry.projection.identity();
  mergedEntry.queuedWorld.identity();
  // The sources' callbacks are not carried over to the merged draw.
  mergedEntry.callbacks.clear();
}

// Each list the format holds on its own: a list of an earlier format may be
// shorter than the positions.
void MergedRenderDatas::reserveVertices(size_t count) {
  // Growing with slack saves resizing for each small entry: a list too short for 100 vertices is
  // made 164 long, enough for 64 more. The lists do not shrink here; fitLists cuts them to the
  // real count.
  const size_t grown = count + kListSlack;
  auto reserve = [count, grown](auto& list) {
    if (list.size() < count) list.resize(grown);
  };
  reserve(_positions);
  if (_streamFlags & kNormalFlag) reserve(_normals);
  if (holdsStage0(_streamFlags)) reserve(_texCoords2[0]);
  if (_streamFlags & kColorFlag) reserve(_colors);
  if ((_streamFlags & kColor2Flag) && _colors2.size() < _positions.size())
    _colors2.resize(_positions.size());
}

// Cuts the slack and leftovers of a longer earlier merge. The vertices were written straight into
// the lists, so the dirty flags are set here by hand.
void MergedRenderDatas::fitLists() {
  const size_t count = mergedVertexCount_;
  mutablePositions().resize(count);
  if (_streamFlags & kNormalFlag) {
    _normals.resize(count);
    _normalDirty = true;
  }
  if (holdsStage0(_streamFlags)) {
    _texCoords2[0].resize(count);
    _texCoordDirty[0] = true;
  }
  if (_streamFlags & kColorFlag) {
    _colors.resize(count);
    _colorDirty = true;
  }
  if (_streamFlags & kColor2Flag) {
    _colors2.resize(count);
    _color2Dirty = true;
  }
}

// Returns false if the entry cannot be merged, before any merged vertex list is touched, so the
// caller can still draw it by itself. An entry without a whole triangle counts as merged.
bool MergedRenderDatas::appendItem(RenderCollector* collector, const RenderQueueEntry& item) {
  const RenderDatas* source = item.renderDatas;
  if (source == nullptr || source->_primitiveType != orvix::glrender::PRIMITIVE_TRIANGLES)
    return false;
  const size_t vertices = source->_positions.size();
  // The triangles in draw order: through the index list of an indexed
  // source (whose vertices as a plain list would draw garbage), else the
  // vertices in list order, whole triangles only.
  order_.clear();
  if (source->_indexed) {
    // Leftover indices are dropped: 8 indices give 6, two triangles.
    const size_t indices = source->_indices.size() - source->_indices.size() % 3;
    for (size_t i = 0; i < indices; ++i) {
      const uint16_t index = source->_indices[i];
      // One index out of range rejects the whole entry, so the gathering loops below can use
      // order_ unchecked against the positions.
      if (index >= vertices) return false;
      order_.push_back(index);
    }
  }
  const size_t n = source->_indexed ? order_.size() : vertices - vertices % 3;
  if (n == 0) return true;  // merged, adding nothing
  const size_t at = mergedVertexCount_;
  // Has to come before any address into the lists is taken, since a resize may move their storage.
  reserveVertices(at + n);
  const Matrix44f m = clipMatrix(collector, item, sourcesInViewSpace_);
  // An indexed source is written out corner by corner: a rectangle of 4 vertices and 6 indices
  // adds 6 vertices.
  const bool gather = source->_indexed;
  if (gather) {
    for (size_t i = 0; i < n; ++i)
      transformPoints(m, &source->_positions[order_[i]], &_positions[at + i], 1);
  } else {
    transformPoints(m, source->_positions.data(), &_positions[at], n);
  }
  if ((_streamFlags & kNormalFlag) && source->_normals.size() >= vertices) {
    if (gather) {
      for (size_t i = 0; i < n; ++i)
        transformDirections(m, &source->_normals[order_[i]], &_normals[at + i], 1);
    } else {
      transformDirections(m, source->_normals.data(), &_normals[at], n);
    }
  }
  // The other lists unchanged: gathered, or copied whole.
  auto copyList = [&](const auto& from, auto& to) {
    // A list shorter than the positions is not read, as the indices were checked against the
    // position count alone.
    if (from.size() < vertices) return;
    if (gather) {
      for (size_t i = 0; i < n; ++i) to[at + i] = from[order_[i]];
    } else {
      std::copy_n(from.begin(), n, to.begin() + static_cast<std::ptrdiff_t>(at));
    }
  };
  if (holdsStage0(_streamFlags)) copyList(source->_texCoords2[0], _texCoords2[0]);
  if (_streamFlags & kColorFlag) copyList(source->_colors, _colors);
  if (_streamFlags & kColor2Flag) copyList(source->_colors2, _colors2);
  mergedVertexCount_ += static_cast<uint32_t>(n);
  return true;
}

// On false, drawList is unchanged and the caller still has to draw the group. On true, the group
// is covered by the merged entry plus any entries that could not be merged, which stand before it
// in drawList whatever their place in the group. Null entries are skipped. Groups of fewer than
// three entries are refused at once.
bool MergedRenderDatas::mergeGroup(RenderCollector* collector,
                                   const std::vector<RenderQueueEntry*>& group,
                                   std::vector<RenderQueueEntry*>& drawList,
                                   RenderQueueEntry** merged) {
  if (merged != nullptr) *merged = nullptr;
  if (group.size() < 3) return false;
  RenderQueueEntry* entry = RenderQueue::takeEntry();
  entry->renderDatas = this;
  mergedVertexCount_ = 0;
  std::vector<RenderQueueEntry*> alone;
  for (RenderQueueEntry* item : group) {
    if (item == nullptr) continue;
    if (mergedVertexCount_ == 0 && item->renderDatas != nullptr &&
        item->renderDatas->_primitiveType == orvix::glrender::PRIMITIVE_TRIANGLES)
      takeState(*item, *entry);
    if (!appendItem(collector, *item)) alone.push_back(item);
  }
  // Each entry adds a multiple of three vertices, so this means that none were added.
  if (mergedVertexCount_ < 3) {
    // Nothing worth a draw of its own: every entry is drawn as it came,
    // none of them lost.
    RenderQueue::releaseEntry(entry);
    return false;
  }
  _primitiveType = orvix::glrender::PRIMITIVE_TRIANGLES;
  _primitiveCount = mergedVertexCount_ / 3;
  _boxStale = true;
  _ready = false;
  fitLists();
  for (RenderQueueEntry* item : alone) {
    if (item->renderDatas != nullptr) RenderQueue::pendingUpdates().push_back(item->renderDatas);
    drawList.push_back(item);
  }
  drawList.push_back(entry);
  RenderQueue::pendingUpdates().push_back(this);
  if (merged != nullptr) *merged = entry;
  return true;
}

MergedRenderDatasPool::~MergedRenderDatasPool() {
  std::vector<RenderDatas*>& pending = RenderQueue::pendingUpdates();
  // The pending list holds plain pointers, put there by mergeGroup; they must go before all_ frees
  // the objects.
  for (const auto& datas : all_)
    pending.erase(std::remove(pending.begin(), pending.end(), datas.get()), pending.end());
  free_.clear();
  all_.clear();
}

// all_ owns the objects, while free_ merely points at the idle ones. A reused object keeps its old
// lists, which mergeGroup overwrites from the start.
MergedRenderDatas* MergedRenderDatasPool::acquire() {
  if (!free_.empty()) {
    MergedRenderDatas* datas = free_.back();
    free_.pop_back();
    return datas;
  }
  all_.push_back(std::make_unique<MergedRenderDatas>());
  return all_.back().get();
}

// To be called once per acquire: a pointer listed twice would be lent to two groups at the same
// time.
void MergedRenderDatasPool::release(MergedRenderDatas* datas) {
  if (datas != nullptr) free_.push_back(datas);
}

// Makes every object idle, lent ones included, so entries from earlier merges must no longer be
// drawn. Clearing free_ first prevents duplicates.
void MergedRenderDatasPool::reset() {
  free_.clear();
  for (const auto& datas : all_) free_.push_back(datas.get());
}

// On success the object stays lent, because the merged entry points to it, and the entry is also
// recorded in made. On failure the object goes straight back to the pool and neither list is
// changed.
bool MergeHudGroup(const std::vector<RenderQueueEntry*>& group, RenderQueue& queue,
                   MergedRenderDatasPool& pool, std::vector<RenderQueueEntry*>& drawList,
                   std::vector<RenderQueueEntry*>& made) {
  MergedRenderDatas* datas = pool.acquire();
  RenderQueueEntry* merged = nullptr;
  if (!datas->mergeGroup(queue.owner(), group, drawList, &merged)) {
    pool.release(datas);
    return false;
  }
  made.push_back(merged);
  return true;
}

}  // namespace orvix::engine
