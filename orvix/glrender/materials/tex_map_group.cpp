// The texture maps of a pass's layers.
#include "orvix/glrender/tex_map_group.h"

#include "orvix/glrender/render_device.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"
#include "text_copy.h"

namespace orvix::glrender {

using orvix::kernel::LogInfo;
using orvix::utils::AutoRef;

namespace {

// Looked up afresh on each call, so a device created after the group is still found. The result is
// null if the object is absent or of another type.
AutoRef<IRenderDevice> RenderDevice() {
  orvix::kernel::AutorefObject object = q5Kernel_FindObject("$RenderDevice");
  return AutoRef<IRenderDevice>(dynamic_cast<IRenderDevice*>(object.get()));
}

}  // namespace

TexMapGroup::TexMapGroup(uint32_t count, const char* const names[kLayers]) : layerCount_(count) {
  for (uint32_t i = 0; i < kLayers; ++i) {
    names_[i] = CopyText(names[i]);
    // Names are only recorded here; the maps are looked up later, on demand.
    pending_[i] = names_[i] != nullptr;
  }
}

TexMapGroup::~TexMapGroup() {
  for (AutoRef<ITexMap>& map : maps_) {
    if (!map) continue;
    // This group's reference and the registry's.
    if (map->getRefCount() == 2) {
      auto* kind = dynamic_cast<TexMap*>(map.get());
      if (kind != nullptr && kind->GetDevice() != nullptr) kind->GetDevice()->FreeTexMap(map.get());
    }
    map = nullptr;
  }
}

void TexMapGroup::SetlayerCount(uint32_t count) {
  if (count > kLayers) {
    LogInfo("[TexMapGroup::SetlayerCount] Invalid layer index: %d.\n", count);
    return;
  }
  // Names and maps beyond the new count are kept, so raising the count again brings them back.
  layerCount_ = count;
}

void TexMapGroup::Setlayer(uint32_t layer, const char* name) {
  if (layer >= kLayers) {
    LogInfo("[TexMapGroup::Setlayer] Invalid layer index: %d.\n", layer);
    return;
  }
  if (SameText(names_[layer].get(), name)) return;
  names_[layer] = CopyText(name);
  if (name == nullptr) {
    maps_[layer] = nullptr;
    pending_[layer] = false;
    return;
  }
  AutoRef<IRenderDevice> device = RenderDevice();
  if (!device) {
    pending_[layer] = true;
    return;
  }
  maps_[layer] = device->LookupTexMap(name);
  // A name the device does not know yet stays pending and is tried again later.
  pending_[layer] = !maps_[layer];
}

void TexMapGroup::SetlayerTexMap(uint32_t layer, ITexMap* map) {
  if (layer >= kLayers) return;
  if (maps_[layer].get() != map) maps_[layer] = map;
  pending_[layer] = false;
  if (map == nullptr) {
    names_[layer] = nullptr;
    return;
  }
  const auto* kind = dynamic_cast<const TexMap*>(map);
  // The name follows the map, so a later lookup or write uses the name of what is actually set.
  const char* name = kind != nullptr ? kind->GetName() : map->GetObjectName();
  if (!SameText(names_[layer].get(), name)) names_[layer] = CopyText(name);
}

ITexMap* TexMapGroup::GetlayerTexMap(uint32_t layer) {
  if (layer >= kLayers) return nullptr;
  // An unresolved name is looked up again on every call, whatever pending_ says. The group keeps
  // the reference; the caller gets a plain pointer.
  if (maps_[layer] || names_[layer] == nullptr) return maps_[layer].get();
  if (AutoRef<IRenderDevice> device = RenderDevice()) {
    maps_[layer] = device->LookupTexMap(names_[layer].get());
    pending_[layer] = !maps_[layer];
  }
  return maps_[layer].get();
}

bool TexMapGroup::ResolvePending(uint32_t layer, IRenderDevice* device) {
  if (layer >= kLayers || !pending_[layer] || device == nullptr) return false;
  maps_[layer] = device->LookupTexMap(names_[layer].get());
  // Cleared even when the lookup found nothing: true means an attempt was made, not that a map
  // exists.
  pending_[layer] = false;
  return true;
}

// Stops at the first layer that is not ready, so later layers are not advanced in that call. A
// counted layer without a map gives TEXMAP_FAILED, and a group of no layers is ready.
uint32_t TexMapGroup::UpdateLoadState() {
  for (uint32_t i = 0; i < layerCount_ && i < kLayers; ++i) {
    if (pending_[i]) GetlayerTexMap(i);
    if (!maps_[i]) return TEXMAP_FAILED;
    auto* kind = dynamic_cast<TexMap*>(maps_[i].get());
    const uint32_t state = kind != nullptr ? kind->UpdateLoadState() : TEXMAP_READY;
    if (state != TEXMAP_READY) return state;
  }
  return TEXMAP_READY;
}

}  // namespace orvix::glrender
