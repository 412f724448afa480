// The device's registry of texture maps.
#include "orvix/glrender/render_types.h"
#include "orvix/glrender/shader_registries.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender {

using orvix::kernel::LogInfo;
using orvix::utils::AutoRef;

namespace {

// Indexed by the texture map type, so the order must follow the type values. A new type needs an
// entry here and a wider range check in AllocTexMap.
constexpr const char* kTexMapClasses[] = {"INormalTexMap", "INormalizationCubeMap",
                                          "IAnimatedTexMap", "ILightingTexMap"};

}  // namespace

AutoRef<ITexMap> ITexMapManager::AllocTexMap(int type, const char* name) {
  if (name == nullptr) {
    LogInfo("[ITexMapManager::AllocTexMap] Invalid arguments: %d, 0x%08X.\n", type, 0u);
    return nullptr;
  }
  if (LookupTexMap(name) != nullptr) {
    LogInfo("[ITexMapManager::AllocTexMap] TexMap <%s> already exists.\n", name);
    return nullptr;
  }
  if (type < TEXMAP_NORMAL || type > TEXMAP_LIGHTING) {
    LogInfo("[ITexMapManager::AllocTexMap] Unknown texmap type: %d.\n", type);
    return nullptr;
  }
  orvix::kernel::AutorefObject object = q5Kernel_CreateObject(kTexMapClasses[type]);
  // The cast gives null when the created object is not a texture map, and the next line turns that
  // into a null result.
  AutoRef<ITexMap> map(dynamic_cast<ITexMap*>(object.get()));
  // A map is registered only after it has been initialised, so a failure leaves the name free for
  // another try.
  if (map.get() == nullptr || !map->InitTexMap(device_, name)) return nullptr;
  texMaps_.emplace(name, map);
  return map;
}

// Returns a bare pointer and hands over no reference. A caller that keeps the map past its removal
// needs its own AutoRef.
ITexMap* ITexMapManager::LookupTexMap(const char* name) {
  if (name == nullptr) return nullptr;
  auto found = texMaps_.find(name);
  return found == texMaps_.end() ? nullptr : found->second.get();
}

void ITexMapManager::RemoveTexMap(ITexMap* map) {
  if (map == nullptr) return;
  auto found = texMaps_.find(map->GetObjectName());
  // The address is compared as well, so a different map registered under the same name is not
  // removed by mistake.
  if (found != texMaps_.end() && found->second.get() == map) {
    texMaps_.erase(found);
    return;
  }
  // A map whose object name is not its registry name is found by address.
  for (auto it = texMaps_.begin(); it != texMaps_.end(); ++it) {
    if (it->second.get() != map) continue;
    // Erasing invalidates the iterator, so the loop must end here.
    texMaps_.erase(it);
    return;
  }
}

}  // namespace orvix::glrender
