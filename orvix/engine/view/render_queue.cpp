// The render queue's data: buckets, the entry pool, the pending-update
// list, filing entries under their keys, clearing and matrix refresh.
#include "orvix/engine/render_queue.h"

#include <algorithm>
#include <cassert>
#include <deque>
#include <thread>

#include "orvix/engine/render_collector.h"
#include "orvix/engine/render_datas.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/kernel/kernel_start.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {

using orvix::math::Matrix44f;

namespace {

MaterialVariants g_variants;
DoodadListFactory g_doodadFactory = nullptr;

// The pool: entries live in a store that is never shrunk, so their
// addresses stay valid for the whole run; the free list links the unused.
struct EntryPool {
  std::deque<RenderQueueEntry> store;
  RenderQueueEntry* freeList = nullptr;
  size_t freeCount = 0;
};

// The pool has no lock of its own: entries are taken and given back only
// on the collecting thread (the kernel's main thread once the kernel has
// started), never on the thread that draws.
EntryPool& pool() {
  static EntryPool* instance = new EntryPool();  // lives to the end of the run
  assert(orvix::kernel::MainThreadId() == std::thread::id() ||
         orvix::kernel::MainThreadId() == std::this_thread::get_id());
  return *instance;
}

uint32_t textureSerial(orvix::glrender::ITexture* texture) {
  return texture != nullptr ? texture->GetSerial() : 0;
}

// Layer 0's current texture of the first group.
uint32_t groupStateKey(const TexMapGroupList& groups) {
  if (groups.empty() || !groups[0]) return 0;
  auto* map = dynamic_cast<orvix::glrender::TexMap*>(groups[0]->GetlayerTexMap(0));
  return map != nullptr ? textureSerial(map->GetTexture()) : 0;
}

}  // namespace

void SetMaterialVariants(const MaterialVariants& variants) { g_variants = variants; }
const MaterialVariants& GetMaterialVariants() { return g_variants; }
void SetDoodadListFactory(DoodadListFactory factory) { g_doodadFactory = factory; }

RenderQueue::RenderQueue(RenderCollector* owner) : _owner(owner) {
  if (g_doodadFactory != nullptr) _doodads = g_doodadFactory();
}

void RenderQueue::releaseQueue() {
  clear();
  _doodads.reset();
  _overrideSkin = nullptr;
}

RenderQueueEntry* RenderQueue::takeEntry() {
  EntryPool& entries = pool();
  if (entries.freeList == nullptr) return &entries.store.emplace_back();
  RenderQueueEntry* entry = entries.freeList;
  entries.freeList = entry->nextFree;
  entry->nextFree = nullptr;
  --entries.freeCount;
  return entry;
}

void RenderQueue::releaseEntry(RenderQueueEntry* entry) {
  if (entry == nullptr) return;
  entry->distance = 0.0f;
  // A taken entry starts without the last batch's billboard, camera or
  // draw flags.
  entry->flags = 0;
  entry->skin2 = nullptr;
  entry->textureOverride = nullptr;
  if (entry->sourceNode) {
    entry->sourceNode->lowerQueuedEntries();
    entry->sourceNode = nullptr;
  }
  entry->textures.clear();
  entry->callbacks.clear();
  entry->shader = nullptr;
  entry->renderDatas = nullptr;
  EntryPool& entries = pool();
  entry->nextFree = entries.freeList;
  entries.freeList = entry;
  ++entries.freeCount;
}

RenderQueue::PoolCounts RenderQueue::poolCounts() {
  const EntryPool& entries = pool();
  return {entries.store.size(), entries.freeCount};
}

std::vector<RenderDatas*>& RenderQueue::pendingUpdates() {
  static std::vector<RenderDatas*> pending;
  return pending;
}

void RenderQueue::updatePendingRenderDatas(orvix::glrender::IRenderDevice* device) {
  std::vector<RenderDatas*>& pending = pendingUpdates();
  for (RenderDatas* renderDatas : pending) renderDatas->update(device);
  pending.clear();
}

// The texture serial is zero-extended into bits 16 to 47, so no texture bit
// reaches the material id above it; the id keeps its low 16 bits only.
uint64_t RenderQueue::stateSortKey(uint32_t shaderId, uint32_t textureSerial, float distance) {
  double whole = distance;
  if (!(whole > 0.0)) whole = 0.0;  // NaN and negatives sort first
  whole = std::min(whole, 4.0e9);
  const uint64_t steps = (static_cast<uint64_t>(whole) * 10u) & 0xFFFFu;
  return (static_cast<uint64_t>(shaderId & 0xFFFFu) << 48) |
         (static_cast<uint64_t>(textureSerial) << 16) | steps;
}

uint32_t RenderQueue::entryStateKey(RenderQueueEntry& entry) {
  if (entry.textureOverride) return textureSerial(entry.textureOverride.get());
  if (entry.skin2) {
    Technique2* technique = entry.skin2->getChosenTechnique();
    Pass2* first = technique != nullptr ? technique->getPass(0) : nullptr;
    return first != nullptr ? textureSerial(first->stageTexture(0).get()) : 0;
  }
  return groupStateKey(entry.textures);
}

void RenderQueue::addToRenderBatch(int bucket, int sort, RenderQueueEntry* entry) {
  if (entry == nullptr) return;
  if (bucket < 0 || bucket >= kBucketCount) {
    orvix::kernel::LogError("[RenderQueue::addToRenderBatch]invalid bucket = %d\r\n", bucket);
    releaseEntry(entry);
    return;
  }
  entry->stateKey = entryStateKey(*entry);
  fileEntry(bucket, sort, entry);
}

void RenderQueue::fileEntry(int bucket, int sort, RenderQueueEntry* entry) {
  RenderBucket& target = _buckets[bucket];
  switch (sort) {
    case 0:
      if (bucket == 3) {
        // The screen-space list lists its render data itself (or its merge).
        target._hud.add(entry, _owner);
        return;
      }
      target._unsorted.push_back(entry);
      break;
    case 2:
    case 3:
      // Appended here and ordered once by sortQueue: far cheaper than a
      // tree insert per batch, in the same order.
      target._byState.emplace_back(stateSortKey(entry->shaderId, entry->stateKey, entry->distance),
                                   entry);
      target._byStateSorted = false;
      break;
    case 4: target._blended.push_back(entry); break;
    case 5: {
      float key = 0.0f;
      if (entry->sourceNode)
        key =
            (_owner != nullptr ? _owner->_priorityBias : 0.0f) + entry->sourceNode->attribForSky();
      target._byPriority.emplace(key, entry);
      break;
    }
    default:
      // Filed nowhere, so no clear would reach it: back to the pool now,
      // which also lowers its node's queued count.
      orvix::kernel::LogError("[RenderQueue::addToRenderBatch]invalid sort = %d\r\n", sort);
      releaseEntry(entry);
      return;
  }
  if (entry->renderDatas != nullptr) pendingUpdates().push_back(entry->renderDatas);
}

void RenderQueue::releaseBucket(RenderBucket& bucket) {
  for (auto& [key, entry] : bucket._byPriority) releaseEntry(entry);
  for (auto& [key, entry] : bucket._byState) releaseEntry(entry);
  bucket._byPriority.clear();
  bucket._byState.clear();
  bucket._byStateSorted = true;
  for (auto* list : {&bucket._listA, &bucket._blended, &bucket._unsorted}) {
    for (RenderQueueEntry* entry : *list) releaseEntry(entry);
    list->clear();
  }
  bucket._hud.clear();
}

void RenderBucket::sortByState() {
  if (_byStateSorted) return;
  std::stable_sort(_byState.begin(), _byState.end(),
                   [](const StateItem& a, const StateItem& b) { return a.first < b.first; });
  _byStateSorted = true;
}

void RenderQueue::clear() {
  for (RenderBucket& bucket : _buckets) releaseBucket(bucket);
  if (_doodads) _doodads->clear();
  _outlineNeeded = false;
  _backgroundTranslucent = true;
}

namespace {

void refreshFromNode(RenderQueueEntry* entry, RenderCollector& owner) {
  if (!entry->sourceNode) return;
  Matrix44f matrices[2] = {entry->world, entry->projection};
  entry->sourceNode->getMatrices(matrices, owner);
  entry->world = matrices[0];
  entry->projection = matrices[1];
}

}  // namespace

void RenderQueue::refreshEntryMatrices() {
  if (_owner == nullptr) return;
  for (RenderBucket& bucket : _buckets) {
    for (auto& [key, entry] : bucket._byPriority) refreshFromNode(entry, *_owner);
    for (auto& [key, entry] : bucket._byState) refreshFromNode(entry, *_owner);
    for (auto* list : {&bucket._listA, &bucket._unsorted, &bucket._blended})
      for (RenderQueueEntry* entry : *list) refreshFromNode(entry, *_owner);
  }
}

void RenderQueue::queueEntry(int bucket, int sort, const RenderQueueEntry& record) {
  RenderQueueEntry* entry = takeEntry();
  entry->world = record.world;
  entry->projection = record.projection;
  entry->distance = record.distance;
  entry->shaderId = record.shaderId;
  entry->flags = record.flags;
  entry->renderDatas = record.renderDatas;
  entry->queuedWorld = record.queuedWorld;
  entry->nodeBox = record.nodeBox;
  std::copy(record.clipRect, record.clipRect + 4, entry->clipRect);
  entry->shader = record.shader;
  entry->textures = record.textures;
  entry->skin2 = record.skin2;
  entry->textureOverride = record.textureOverride;
  entry->callbacks = record.callbacks;
  if (record.sourceNode) {
    entry->sourceNode = record.sourceNode;
    entry->sourceNode->raiseQueuedEntries();
    if (_owner != nullptr) refreshFromNode(entry, *_owner);
  }
  addToRenderBatch(bucket, sort, entry);
}

}  // namespace orvix::engine
