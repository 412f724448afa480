// The process-wide set of live render data, its count and the dump of both.
#include <atomic>
#include <set>
#include <string>

#include "orvix/engine/render_datas.h"
#include "orvix/engine/render_datas_live.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/lock.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {

namespace {

// Keeps the addresses of registered RenderDatas in one locked set beside an atomic count, for
// diagnostics and membership tests. joinLiveSet enters an object in both and the destructor takes
// it out of both, one after the other, so a reader can briefly see them differ. A detailed dump
// walks the set under the lock, sizing each member with usageOf and printing it with logMember.
struct LiveSet {
  orvix::kernel::LockSpin lock;
  std::set<RenderDatas*> members;
};

// Never destroyed: render data that live in static storage leave the set
// at exit, in any order.
LiveSet& liveSet() {
  static LiveSet* set = new LiveSet;
  return *set;
}

// Diagnostics only; atomic so that threads building render data need no
// lock for it.
std::atomic<int32_t> g_liveCount{0};

struct Usage {
  uint32_t vertices = 0;
  uint32_t bytes = 0;
};

Usage usageOf(const RenderDatas& data) {
  Usage usage;
  usage.vertices = static_cast<uint32_t>(data._positions.size());
  usage.bytes = 12 * usage.vertices;
  // Weighted vertices replace the plain positions in the sum, at 28 bytes each. With 100
  // positions, normals, one 2D stage and 300 indices the result is 1200 + 1200 + 800 + 600 = 3800
  // bytes; with 100 weighted vertices it is 5400.
  if (!data._weightedVertices.empty()) {
    usage.vertices = static_cast<uint32_t>(data._weightedVertices.size());
    usage.bytes = 28 * usage.vertices;
  }
  if (!data._normals.empty()) usage.bytes += 12 * usage.vertices;
  for (int stage = 0; stage < RenderDatas::kStages; ++stage) {
    if (!data._texCoords2[stage].empty()) usage.bytes += 8 * usage.vertices;
    if (!data._texCoords3[stage].empty()) usage.bytes += 12 * usage.vertices;
  }
  usage.bytes += 2 * static_cast<uint32_t>(data._indices.size());
  return usage;
}

void logMember(const RenderDatas& data, const Usage& usage) {
  using orvix::kernel::LogInfo;
  const int vertices = static_cast<int>(usage.vertices);
  const int bytes = static_cast<int>(usage.bytes);
  orvix::kernel::q5Object* owner = data._pNode;
  if (owner == nullptr) {
    LogInfo("RenderDatas::_pNode = NULL, vertexcount=%d, memuse=%d.\r\n", vertices, bytes);
    return;
  }
  orvix::kernel::AttribValue file;
  // The pointer from get is tested because it is dereferenced below; without a file string the
  // shorter line is logged.
  if (q5Kernel_GetObjectAttrib(owner, "file", file) && file.get<std::string>() != nullptr) {
    LogInfo("RenderDatas::_pNode class[%s].name[%s].file[%s], vertexcount=%d, memuse=%d\r\n",
            owner->GetClassName(), owner->GetObjectName(), file.get<std::string>()->c_str(),
            vertices, bytes);
    return;
  }
  LogInfo("RenderDatas::_pNode class[%s].name[%s], vertexcount=%d, memuse=%d.\r\n",
          owner->GetClassName(), owner->GetObjectName(), vertices, bytes);
}

}  // namespace

// Must run once per object: a second call would raise the count again, while the set ignores the
// duplicate address.
void RenderDatas::joinLiveSet() {
  g_liveCount.fetch_add(1, std::memory_order_relaxed);
  LiveSet& set = liveSet();
  orvix::kernel::ScopedLock guard(set.lock);
  set.members.insert(this);
}

RenderDatas::~RenderDatas() {
  destroyData();
  g_liveCount.fetch_sub(1, std::memory_order_relaxed);
  LiveSet& set = liveSet();
  orvix::kernel::ScopedLock guard(set.lock);
  set.members.erase(this);
}

// Only compares addresses and never dereferences data. The answer can be outdated as soon as the
// lock is released.
bool IsInLiveSet(const RenderDatas* data) {
  LiveSet& set = liveSet();
  orvix::kernel::ScopedLock guard(set.lock);
  return set.members.count(const_cast<RenderDatas*>(data)) != 0;
}

int32_t RenderDatas::liveCount() { return g_liveCount.load(std::memory_order_relaxed); }

void RenderDatas::dumpRenderDatas(bool detailed) {
  orvix::kernel::LogInfo("RenderDatas::renderdatas count=%d.\r\n", liveCount());
  if (!detailed) return;
  uint32_t total = 0;
  {
    LiveSet& set = liveSet();
    // Held for the whole walk, since an insert or erase by another thread would disturb the
    // iteration.
    orvix::kernel::ScopedLock guard(set.lock);
    for (const RenderDatas* data : set.members) {
      const Usage usage = usageOf(*data);
      total += usage.bytes;
      logMember(*data, usage);
    }
  }
  orvix::kernel::LogInfo("RenderDatas::renderdatas memory used %d bytes.\r\n",
                         static_cast<int>(total));
}

}  // namespace orvix::engine
