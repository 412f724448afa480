/*
 * Keeps named resources alive after their last user lets go and destroys the oldest ones once the
 * list outgrows its capacity. q5Resource::release hands the last reference to the list instead of
 * dropping it, and q5Resource::addRef takes the resource back out and drops the list's reference.
 * Both work on one shared list, linked through fields inside the resources themselves, so parking
 * allocates nothing. Resources leave the list for good through q5Object::release, called by name
 * so that the parking step is not entered again.
 */
#include "resource_cache.h"

#include <cstdio>
#include <string>

#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/object_factory.h"
#include "orvix/kernel/resource.h"

namespace orvix::kernel {
namespace {

constexpr int32_t kDefaultCapacity = 32;

// Guarded by the object lock.
struct CacheList {
  int32_t capacity = kDefaultCapacity;
  bool enabled = true;
  q5Resource* head = nullptr;  // oldest
  q5Resource* tail = nullptr;  // newest
  int32_t count = 0;
};

CacheList& cacheList() {
  static CacheList list;
  return list;
}

void discardLine(const char*) {}

std::atomic<q5Resource::TraceHook> g_traceHook{&discardLine};

}  // namespace

bool ResourceCache::park(q5Resource* resource) {
  CacheList& cache = cacheList();
  // A resource without a name could never be found again by a lookup, so it is not kept; the
  // isInCache test prevents linking it twice.
  if (!cache.enabled || resource->isInCache() || resource->GetObjectName()[0] == '\0') return false;
  resource->inCache_.store(true, std::memory_order_release);
  resource->cachePrev_ = cache.tail;
  resource->cacheNext_ = nullptr;
  if (cache.tail != nullptr) cache.tail->cacheNext_ = resource;
  cache.tail = resource;
  if (cache.head == nullptr) cache.head = resource;
  ++cache.count;
  // With a capacity of 32, the 33rd parked resource raises the count to 33 and pushes out the
  // head, which brings it back to 32.
  if (cache.count > cache.capacity) {
    q5Resource* oldest = cache.head;
    // Unlinked before the release: q5Resource::release would see a count of 1 and park the
    // resource again.
    unpark(oldest);
    // The cache's reference was the last one: this destroys the resource.
    oldest->q5Object::release();
  }
  return true;
}

bool ResourceCache::unpark(q5Resource* resource) {
  if (!resource->isInCache()) return false;
  CacheList& cache = cacheList();
  if (resource->cachePrev_ != nullptr)
    resource->cachePrev_->cacheNext_ = resource->cacheNext_;
  else
    cache.head = resource->cacheNext_;
  if (resource->cacheNext_ != nullptr)
    resource->cacheNext_->cachePrev_ = resource->cachePrev_;
  else
    cache.tail = resource->cachePrev_;
  resource->cachePrev_ = resource->cacheNext_ = nullptr;
  resource->inCache_.store(false, std::memory_order_release);
  --cache.count;
  return true;
}

void ResourceCache::forget(q5Resource* resource) {
  ScopedLock guard(ObjectLock());
  unpark(resource);
}

// ---- q5Resource's counting ---------------------------------------------------

// The step that may reach zero is decided under the object lock, like the
// destroy decision of every object: a lookup by name (which adds its
// reference under the same lock) either comes first and keeps the resource
// in use, or comes after and takes it out of the cache again.
int32_t q5Resource::release() {
  ScopedLock guard(ObjectLock());
  // A count of 1 means the caller holds the last reference. When park accepts it, the count stays
  // at 1 for the cache, but the caller is told 0.
  if (getRefCount() == 1 && ResourceCache::park(this)) return 0;
  return q5Object::release();
}

int32_t q5Resource::addRef() {
  const int32_t count = q5Object::addRef();
  // For a parked resource the count has just gone from 1 to 2; dropping the cache's reference
  // below brings it back to 1, the caller's.
  if (!isInCache()) return count;
  ScopedLock guard(ObjectLock());
  // Another thread may have taken it out between the test above and the lock; it has then dropped
  // the cache's reference already.
  if (!ResourceCache::unpark(this)) return getRefCount();
  return q5Object::release();  // the cache's reference; the caller's stays
}

void q5Resource::setCacheSize(int32_t n) {
  ScopedLock guard(ObjectLock());
  CacheList& cache = cacheList();
  cache.capacity = n;
  cache.enabled = n > 0;
  // clearCache takes the object lock a second time on this thread, so that lock has to be
  // re-entrant.
  if (n <= 0) clearCache();
}

void q5Resource::clearCache() {
  ScopedLock guard(ObjectLock());
  CacheList& cache = cacheList();
  // Turned off before the loop, so that a resource released while another one is destroyed is not
  // parked again. It stays off until setCacheSize gets a positive size.
  cache.enabled = false;
  while (cache.head != nullptr) {
    q5Resource* oldest = cache.head;
    ResourceCache::unpark(oldest);
    oldest->q5Object::release();
  }
}

void q5Resource::reportCache(bool detailed) {
  // Read once, so one report goes to one hook even if the hook is changed meanwhile. The hook runs
  // with the object lock held.
  const TraceHook hook = g_traceHook.load();
  ScopedLock guard(ObjectLock());
  CacheList& cache = cacheList();
  char line[1024];
  std::snprintf(line, sizeof line, "q5Resource::CacheUsage %d/%d.\r\n", cache.count,
                cache.capacity);
  hook(line);
  if (!detailed) return;
  for (q5Resource* resource = cache.head; resource != nullptr; resource = resource->cacheNext_) {
    AttribValue file;
    const std::string* text = nullptr;
    if (q5Kernel_GetObjectAttrib(resource, "file", file)) text = file.get<std::string>();
    if (text != nullptr)
      std::snprintf(line, sizeof line, "q5Resource::class[%s].name[%s].file[%s]\r\n",
                    resource->GetClassName(), resource->GetObjectName(), text->c_str());
    else
      std::snprintf(line, sizeof line, "q5Resource::class[%s].name[%s].\r\n",
                    resource->GetClassName(), resource->GetObjectName());
    hook(line);
  }
}

void q5Resource::setTraceHook(TraceHook hook) { g_traceHook.store(hook ? hook : &discardLine); }

int32_t q5Resource::cacheCount() {
  ScopedLock guard(ObjectLock());
  return cacheList().count;
}

int32_t q5Resource::cacheCapacity() {
  ScopedLock guard(ObjectLock());
  return cacheList().capacity;
}

}  // namespace orvix::kernel
