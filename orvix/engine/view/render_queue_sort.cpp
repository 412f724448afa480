// Sorting the render queue after collection: the distance sorts with the
// water split, the "ForSky" order of the unsorted lists of buckets 2 and 4,
// the state lists, and the screen-space list's grouping and merge.
#include <algorithm>

#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/merged_render_datas.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/render_queue.h"

namespace orvix::engine {

namespace {

// While this is null, GetPostEffects falls back to the camera's own steps.
PostEffectLookup g_postEffects = nullptr;
// Starts with the built-in merger, so merging works without any setup. Null is a valid value:
// prepare then draws every group entry by entry.
HudMergeFunction g_hudMerger = &MergeHudGroup;

constexpr uint32_t kWaterType = 5;

// An entry without a material counts as not water, so the sort can pass any queued entry here.
bool isWater(const RenderQueueEntry* entry) {
  return entry->skin2 && entry->skin2->_nType == kWaterType;
}

// Element 7 of the world matrix serves as the height. sortEntries reads the same element of the
// camera's _view, so the two values can be compared.
float heightOf(const RenderQueueEntry* entry) { return entry->queuedWorld.data()[7]; }

// Nearest first. std::sort is not stable, so entries at equal distance may change places between
// frames.
void sortByDistance(std::vector<RenderQueueEntry*>& list) {
  std::sort(list.begin(), list.end(), [](const RenderQueueEntry* a, const RenderQueueEntry* b) {
    return a->distance < b->distance;
  });
}

// Descending "ForSky", values within 0.0001 of each other keeping their
// order. Such a comparison is no strict weak order (closeness does not
// carry over), so the library sorts may not use it; an insertion sort is
// well defined for any comparison. Entries without a node compare with
// nothing and keep their places.
void sortByForSky(std::vector<RenderQueueEntry*>& list) {
  // slots remembers which list positions held an entry with a node. Only those positions are
  // written back, so the entries without a node stay exactly where they were.
  std::vector<size_t> slots;
  std::vector<RenderQueueEntry*> withNode;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]->sourceNode) {
      slots.push_back(i);
      withNode.push_back(list[i]);
    }
  // For values 1.0, 1.00005 and 2.0 the second stays put, being less than 0.0001 above the first,
  // and the third moves past both, giving 2.0, 1.0, 1.00005.
  for (size_t i = 1; i < withNode.size(); ++i) {
    RenderQueueEntry* moving = withNode[i];
    const float value = moving->sourceNode->attribForSky();
    size_t j = i;
    while (j > 0 && value > withNode[j - 1]->sourceNode->attribForSky() + 0.0001f) {
      withNode[j] = withNode[j - 1];
      --j;
    }
    withNode[j] = moving;
  }
  for (size_t i = 0; i < slots.size(); ++i) list[slots[i]] = withNode[i];
}

// Touching edges do not overlap: a rectangle from x 0 with width 10 and one starting at x 10 are
// apart.
bool rectsOverlap(const HudList::Rect& a, const HudList::Rect& b) {
  const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                     b.y + b.height <= a.y;
  return !apart;
}

// Shared edges count as inside. A rectangle of zero width lying on the outer one's left edge is
// therefore contained although rectsOverlap calls it apart, which is why joins asks both.
bool rectContains(const HudList::Rect& outer, const HudList::Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

bool sameRect(const HudList::Rect& a, const HudList::Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// One axis of a rectangle cut to [low, low + size).
bool clipAxis(int32_t& start, int32_t& size, int32_t low, int32_t span) {
  const int32_t end = start + size;
  const int32_t clippedStart = std::max(start, low);
  const int32_t clippedEnd = std::min(end, low + span);
  const int32_t clippedSize = std::max(0, clippedEnd - clippedStart);
  const bool changed = clippedStart != start || clippedSize != size;
  start = clippedStart;
  size = clippedSize;
  return changed;
}

}  // namespace

void SetPostEffectLookup(PostEffectLookup lookup) { g_postEffects = lookup; }
// An installed lookup replaces the camera's own steps entirely: if it returns null, the camera is
// not asked as well.
PostEffectSteps* GetPostEffects(PassCamera* camera) {
  if (camera == nullptr) return nullptr;
  return g_postEffects != nullptr ? g_postEffects(camera) : camera->postEffectSteps();
}
void SetHudMerger(HudMergeFunction merger) { g_hudMerger = merger; }

// The bucket must be below kBucketCount, as it indexes the table unchecked. The value is added,
// not or-ed, so a pass flag that already holds the same bit would carry into the next one.
uint32_t RenderQueue::sortKey(int bucket) const {
  static constexpr uint32_t kAdded[kBucketCount] = {8192, 8192, 1024, 2048, 4096};
  return _passFlags + kAdded[bucket];
}

// Differs from sortKey for bucket 1 alone, so that bucket is sorted under one key and drawn under
// another.
uint32_t RenderQueue::drawKey(int bucket) const {
  if (bucket == 1) return _passFlags | kKeyMainScene;
  return sortKey(bucket);
}

void RenderQueue::sortQueue() {
  for (int index = 0; index < kBucketCount; ++index) {
    RenderBucket& bucket = _buckets[index];
    const uint32_t key = sortKey(index);
    bucket.sortByState();
    sortEntries(bucket._listA, key);
    // The blended flag sends this list through the water split in sortEntries whatever the
    // bucket's own key holds.
    sortEntries(bucket._blended, key | kKeyBlended);
    // The two bits are those that sortKey adds for buckets 2 and 4.
    if ((key & (1024u | 4096u)) != 0) sortByForSky(bucket._unsorted);
    bucket._hud.prepare(*this, key);
  }
}

// Lists outside the main scene and the blended ones are sorted by distance alone. The others are
// split around the nearest water, if there is one.
void RenderQueue::sortEntries(std::vector<RenderQueueEntry*>& list, uint32_t key) const {
  if ((key & (kKeyMainScene | kKeyBlended)) == 0) {
    sortByDistance(list);
    return;
  }
  const RenderQueueEntry* water = nullptr;
  // The nearest water sets the height for the whole split, even when several waters lie at
  // different heights. At equal distance the first one found stays.
  for (const RenderQueueEntry* entry : list)
    if (isWater(entry) && (water == nullptr || entry->distance < water->distance)) water = entry;
  if (water == nullptr) {
    sortByDistance(list);
    return;
  }
  const float waterHeight = heightOf(water);
  std::vector<RenderQueueEntry*> waters;
  std::vector<RenderQueueEntry*> above;
  std::vector<RenderQueueEntry*> rest;
  // An entry exactly at the water's height goes to rest. The waters themselves keep their list
  // order and are not sorted by distance.
  for (RenderQueueEntry* entry : list) {
    if (isWater(entry))
      waters.push_back(entry);
    else if (heightOf(entry) > waterHeight)
      above.push_back(entry);
    else
      rest.push_back(entry);
  }
  sortByDistance(above);
  sortByDistance(rest);
  // Without an owner the camera counts as being at height 0.
  const float cameraHeight = _owner != nullptr ? _owner->_view.data()[7] : 0.0f;
  const bool cameraBelow = waterHeight > cameraHeight;
  // The camera's side of the water comes first, in keeping with the nearest-first order. With
  // water at 10 and the camera at 15, an entry at 12 precedes the water and one at 3 follows it.
  std::vector<RenderQueueEntry*>& first = cameraBelow ? rest : above;
  std::vector<RenderQueueEntry*>& last = cameraBelow ? above : rest;
  list.clear();
  list.insert(list.end(), first.begin(), first.end());
  list.insert(list.end(), waters.begin(), waters.end());
  list.insert(list.end(), last.begin(), last.end());
}

// The screen-space list.

void HudList::add(RenderQueueEntry* entry, RenderCollector* owner) {
  // The global switch is read only for the first entry, so a change halfway through collection
  // cannot mix merging and plain entries in one list.
  if (entries_.empty()) merging_ = g_bMergeHUD.load(std::memory_order_relaxed);
  prepared_ = false;
  if (!merging_ || owner == nullptr) {
    if (entry->renderDatas != nullptr) RenderQueue::pendingUpdates().push_back(entry->renderDatas);
    entries_.push_back(entry);
    // rects_ runs parallel to entries_, so an empty rectangle is stored even here to keep the
    // indices equal.
    rects_.push_back(Rect());
    return;
  }
  Rect rect;
  rect.x = owner->_hudRect[0];
  rect.y = owner->_hudRect[1];
  rect.width = owner->_hudRect[2];
  rect.height = owner->_hudRect[3];
  int32_t viewport[4] = {0, 0, 0, 0};
  if (owner->_mainCamera != nullptr)
    owner->_mainCamera->getViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  const int32_t* clip = owner->_clipRect;
  // A clip rectangle of four zeros covers everything and cuts nothing.
  const bool coversWidth = clip[2] == 0 || clip[2] >= viewport[2];
  const bool coversHeight = clip[3] == 0 || clip[3] >= viewport[3];
  const bool covers = clip[0] < 1 && clip[1] < 1 && coversWidth && coversHeight;
  if (!covers) {
    // A zero extent of the clip rectangle stands for the whole viewport.
    const int32_t clipWidth = clip[2] != 0 ? clip[2] : viewport[2];
    const int32_t clipHeight = clip[3] != 0 ? clip[3] : viewport[3];
    // The clip's y is counted from the opposite edge to the rectangle's y, so it is turned over
    // first. In a viewport 600 high, a clip at 100 with height 200 starts at 300.
    const int32_t clipBottom = viewport[3] - clip[1] - clipHeight;
    const bool cutX = clipAxis(rect.x, rect.width, clip[0], clipWidth);
    const bool cutY = clipAxis(rect.y, rect.height, clipBottom, clipHeight);
    rect.clipped = cutX || cutY;
  }
  // An entry that the clip leaves whole loses its own clip rectangle.
  if (!rect.clipped) std::fill(entry->clipRect, entry->clipRect + 4, 0.0f);
  rects_.push_back(rect);
  entries_.push_back(entry);
}

// Compares the candidate with the group's first entry, not with each member. The caller has
// already checked that the first entry has no callbacks.
bool HudList::joins(size_t first, size_t candidate, const std::vector<bool>& grouped) const {
  const RenderQueueEntry* lead = entries_[first];
  const RenderQueueEntry* entry = entries_[candidate];
  if (entry->shaderId != lead->shaderId || entry->stateKey != lead->stateKey) return false;
  if (!entry->callbacks.empty()) return false;
  const Rect& leadRect = rects_[first];
  const Rect& rect = rects_[candidate];
  if (rect.clipped != leadRect.clipped) return false;
  if (leadRect.clipped && !sameRect(rect, leadRect)) return false;
  // Nothing still ungrouped between the two may lie under or over it, or
  // the draw order of the two would change.
  for (size_t between = first + 1; between < candidate; ++between) {
    // A grouped entry in between belongs to this group or to an earlier one, so it is still drawn
    // before the candidate and needs no test.
    if (grouped[between]) continue;
    const Rect& other = rects_[between];
    if (rectsOverlap(other, rect) || rectContains(other, rect) || rectContains(rect, other))
      return false;
  }
  return true;
}

void HudList::prepare(RenderQueue& queue, uint32_t) {
  if (prepared_) return;  // already grouped and merged for these entries
  // The merged entries of the last run are released before the pool is reset.
  for (RenderQueueEntry* entry : merged_) RenderQueue::releaseEntry(entry);
  merged_.clear();
  if (pool_) pool_->reset();
  groups_.clear();
  drawn_.clear();
  // Without merging, drawn_ stays empty and prepared_ false.
  if (!merging_ || entries_.empty()) return;
  std::vector<bool> grouped(entries_.size(), false);
  for (size_t first = 0; first < entries_.size(); ++first) {
    if (grouped[first]) continue;
    grouped[first] = true;
    std::vector<size_t> group{first};
    // An entry with callbacks forms a group of its own, since joins refuses it as a candidate as
    // well.
    if (entries_[first]->callbacks.empty()) {
      for (size_t candidate = first + 1; candidate < entries_.size(); ++candidate) {
        if (grouped[candidate] || !joins(first, candidate, grouped)) continue;
        grouped[candidate] = true;
        group.push_back(candidate);
      }
    }
    groups_.push_back(group);
  }
  std::vector<RenderQueueEntry*> members;
  for (const std::vector<size_t>& group : groups_) {
    // Groups of one or two entries are not offered to the merger.
    if (group.size() >= 3 && g_hudMerger != nullptr) {
      members.clear();
      for (size_t index : group) members.push_back(entries_[index]);
      if (!pool_) pool_ = std::make_unique<MergedRenderDatasPool>();
      // On success the members' own render data are not queued for update. On failure the group is
      // drawn entry by entry below.
      if (g_hudMerger(members, queue, *pool_, drawn_, merged_)) continue;
    }
    for (size_t index : group) {
      RenderQueueEntry* entry = entries_[index];
      if (entry->renderDatas != nullptr)
        RenderQueue::pendingUpdates().push_back(entry->renderDatas);
      drawn_.push_back(entry);
    }
  }
  prepared_ = true;
}

HudList::HudList() = default;
HudList::~HudList() = default;

// Releases both the collected and the merged entries, and lets the next add read the merge switch
// afresh.
void HudList::clear() {
  if (pool_) pool_->reset();
  for (RenderQueueEntry* entry : entries_) RenderQueue::releaseEntry(entry);
  for (RenderQueueEntry* entry : merged_) RenderQueue::releaseEntry(entry);
  entries_.clear();
  rects_.clear();
  groups_.clear();
  drawn_.clear();
  merged_.clear();
  prepared_ = false;
  merging_ = false;
}

}  // namespace orvix::engine
