#pragma once
// HUD batch merging. A group of screen entries that share their render
// state and clip rectangle is written into one render data of vertices
// already carried through each entry's own matrices (to clip space, the
// division by w done), so that the group costs one draw instead of one per
// entry. The merged render data is drawn with identity matrices. The pool
// of one HUD list recycles them from frame to frame.
//
// Threads: the merge runs where the queue is sorted, on the collecting
// thread; the merged render data is uploaded with the frame's other render
// data updates, on the thread that draws.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "orvix/engine/render_datas.h"
#include "orvix/math/matrix44f.h"
#include "orvix/math/vector3f.h"

namespace orvix::engine {

class RenderCollector;
class RenderQueue;
class RenderQueueEntry;

class MergedRenderDatas : public RenderDatas {
 public:
  // Buffer usage 1, a triangle list, no vertices merged.
  MergedRenderDatas();
  ~MergedRenderDatas() override = default;

  uint32_t mergedVertexCount() const { return mergedVertexCount_; }

  // Merges the entries of one group in order. The state (material, skin,
  // textures, clip rectangle, flags, sort word, texture key, stream
  // format, whether the sources were in view space) is the first entry's
  // that adds vertices. Entries that cannot be merged are appended to
  // drawList in order, and the merged entry (from the entry pool, written
  // to *merged) after them, its render data listed for the frame's upload.
  // Groups of fewer than three entries, and groups whose mergeable entries
  // hold fewer than three vertices in all, merge nothing: false, nothing
  // appended, and the caller draws every entry on its own.
  bool mergeGroup(RenderCollector* collector, const std::vector<RenderQueueEntry*>& group,
                  std::vector<RenderQueueEntry*>& drawList, RenderQueueEntry** merged);
  // Appends one entry's triangles: false, nothing changed, for an entry
  // that is no triangle list, has no render data, or whose index list
  // names a vertex it does not have. An indexed source is expanded through
  // its index list.
  bool appendItem(RenderCollector* collector, const RenderQueueEntry& item);

  // The matrix that carries an entry's vertices to clip space: its
  // projection alone for sources in view space, otherwise projection ×
  // view (the inverse of the collector's camera transform) × the entry's
  // effective world matrix.
  static orvix::math::Matrix44f clipMatrix(const RenderCollector* collector,
                                           const RenderQueueEntry& item, bool viewSpace);
  // out[i] = (M · (in[i], 1)) divided by its w; a w of 0 writes in[i]
  // unchanged.
  static void transformPoints(const orvix::math::Matrix44f& m, const orvix::math::Vector3f* in,
                              orvix::math::Vector3f* out, size_t count);
  // out[i] = the upper-left 3×3 of M times in[i], neither divided nor
  // normalised.
  static void transformDirections(const orvix::math::Matrix44f& m, const orvix::math::Vector3f* in,
                                  orvix::math::Vector3f* out, size_t count);

 private:
  // Takes the merge's state from the entry about to add the first vertices.
  void takeState(const RenderQueueEntry& item, RenderQueueEntry& mergedEntry);
  // Grows every list the format holds to at least count entries (with
  // slack).
  void reserveVertices(size_t count);
  // Cuts every list the format holds to exactly the merged count.
  void fitLists();

  uint32_t mergedVertexCount_ = 0;
  // Whether the sources of this merge were in view space (projection
  // only); the merged vertices themselves are always final.
  bool sourcesInViewSpace_ = false;
  std::vector<uint32_t> order_;  // the source vertices of one entry, in draw order
};

// The merged render data of one HUD list: all of them (owned, in order of
// creation) and those free in the current frame.
class MergedRenderDatasPool {
 public:
  MergedRenderDatasPool() = default;
  // Deletes every merged render data, after taking them off the frame's
  // upload list.
  ~MergedRenderDatasPool();
  MergedRenderDatasPool(const MergedRenderDatasPool&) = delete;
  MergedRenderDatasPool& operator=(const MergedRenderDatasPool&) = delete;

  // The last free one, or a new one.
  MergedRenderDatas* acquire();
  void release(MergedRenderDatas* datas);
  // Every one free again, in creation order: the next acquire answers the
  // newest.
  void reset();

  size_t size() const { return all_.size(); }
  size_t freeCount() const { return free_.size(); }

 private:
  std::vector<std::unique_ptr<MergedRenderDatas>> all_;
  std::vector<MergedRenderDatas*> free_;
};

// The HUD list's merger: one group through a merged render data of the
// pool (released again when nothing merged). Installed as the queue's
// merger by default.
bool MergeHudGroup(const std::vector<RenderQueueEntry*>& group, RenderQueue& queue,
                   MergedRenderDatasPool& pool, std::vector<RenderQueueEntry*>& drawList,
                   std::vector<RenderQueueEntry*>& made);

}  // namespace orvix::engine
