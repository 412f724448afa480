#pragma once
// The cache of released resources: a list, oldest first, of resources whose
// last user let go. Each parked resource keeps one reference (the cache's),
// so it stays alive and findable by its path. Every change of the list and
// its counters happens under the object lock, which also guards the destroy
// decision of every release and every lookup by name: a resource is parked,
// taken back, evicted or cleared by one thread at a time.
#include <cstdint>

namespace orvix::kernel {

class q5Resource;

class ResourceCache {
 public:
  // With the object lock held and the caller's reference the last one:
  // parks the resource (keeping that reference for the cache) when the
  // cache is in use and the resource is named; then evicts the oldest one
  // when the cache is over its capacity. False when it was not parked.
  static bool park(q5Resource* resource);
  // Takes a parked resource out of the list; true when it was parked (the
  // caller then drops the cache's reference).
  static bool unpark(q5Resource* resource);
  // Unlinks a parked resource that is being destroyed by other means.
  static void forget(q5Resource* resource);
};

}  // namespace orvix::kernel
