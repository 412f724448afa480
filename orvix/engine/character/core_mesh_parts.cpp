/*
 * Keeps one int32_t tag for each CalCoreMesh address in a process-wide table; each access holds
 * the same mutex, so threads may set, read and forget tags at the same time.
 */
#include "orvix/engine/character/core_mesh_parts.h"

#include <mutex>
#include <unordered_map>

namespace orvix::engine {
namespace {

std::mutex& partsLock() {
  static std::mutex lock;
  return lock;
}
std::unordered_map<const CalCoreMesh*, int32_t>& parts() {
  static std::unordered_map<const CalCoreMesh*, int32_t> table;
  return table;
}

}  // namespace

void SetCoreMeshPart(const CalCoreMesh* mesh, int32_t tag) {
  if (mesh == nullptr) return;
  std::lock_guard<std::mutex> guard(partsLock());
  parts()[mesh] = tag;
}

int32_t GetCoreMeshPart(const CalCoreMesh* mesh) {
  std::lock_guard<std::mutex> guard(partsLock());
  auto found = parts().find(mesh);
  return found == parts().end() ? 0 : found->second;
}

// The key is a bare address: an entry left behind would pass its tag to a later mesh at the same
// address.
void ForgetCoreMeshPart(const CalCoreMesh* mesh) {
  std::lock_guard<std::mutex> guard(partsLock());
  parts().erase(mesh);
}

}  // namespace orvix::engine
