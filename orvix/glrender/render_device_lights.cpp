// The light table of the render device: entries addressed by handle (index
// plus 1) and the eight hardware slots that enabled lights occupy.
#include <algorithm>

#include "orvix/glrender/render_device.h"

namespace orvix::glrender {

bool IRenderDevice::HandleInRange(int handle) const {
  return handle >= 1 && static_cast<uint32_t>(handle) <= lightCapacity_;
}

// The table grows by one block; new entries get the defaults and earlier
// entries keep their index, so handles stay stable.
void IRenderDevice::GrowLights() {
  auto grown = std::make_unique<LightDesc[]>(lightCapacity_ + kLightBlock);
  std::copy_n(lights_.get(), lightCapacity_, grown.get());
  lights_ = std::move(grown);
  lightCapacity_ += kLightBlock;
}

int IRenderDevice::AddLight(const LightDesc* light) {
  if (light == nullptr || light->type == LIGHT_UNUSED) return 0;
  uint32_t index = 0;
  while (index < lightCapacity_ && lights_[index].type != LIGHT_UNUSED) ++index;
  if (index == lightCapacity_) GrowLights();
  lights_[index] = *light;
  return static_cast<int>(index) + 1;
}

bool IRenderDevice::IsLightValid(int handle) {
  return HandleInRange(handle) && lights_[handle - 1].type != LIGHT_UNUSED;
}

bool IRenderDevice::IsLightEnabled(int handle) {
  if (!IsLightValid(handle)) return false;
  return std::find(enabledLights_, enabledLights_ + kHardwareLights, handle) !=
         enabledLights_ + kHardwareLights;
}

LightDesc* IRenderDevice::GetLight(int handle) {
  if (handle == 0) handle = 1;
  return IsLightEnabled(handle) ? &lights_[handle - 1] : nullptr;
}

bool IRenderDevice::SetLight(int handle, const LightDesc* light) {
  if (light == nullptr || !IsLightValid(handle)) return false;
  // Asked before the copy: a replacement of type 0 makes the entry invalid.
  const bool enabled = IsLightEnabled(handle);
  lights_[handle - 1] = *light;
  if (enabled) DisableLight(handle);
  return true;
}

int IRenderDevice::EnableLight(int handle) {
  if (!IsLightValid(handle)) return 0;
  int* end = enabledLights_ + kHardwareLights;
  int* held = std::find(enabledLights_, end, handle);
  if (held == end) held = std::find(enabledLights_, end, 0);
  if (held == end) return 0;
  *held = handle;
  return static_cast<int>(held - enabledLights_) + 1;
}

int IRenderDevice::DisableLight(int handle) {
  if (!HandleInRange(handle)) return 0;
  int* end = enabledLights_ + kHardwareLights;
  int* held = std::find(enabledLights_, end, handle);
  if (held == end) return 0;
  *held = 0;
  return static_cast<int>(held - enabledLights_) + 1;
}

void IRenderDevice::RemoveLight(int handle) {
  if (!IsLightValid(handle)) return;
  DisableLight(handle);
  lights_[handle - 1].type = LIGHT_UNUSED;
}

void IRenderDevice::RestoreLights() {
  for (int slot = 0; slot < kHardwareLights; ++slot)
    if (enabledLights_[slot] != 0) EnableLight(enabledLights_[slot]);
}

void IRenderDevice::SuspendLights() {
  // Each light leaves its slot, as DisableLight does.
  for (int slot = 0; slot < kHardwareLights; ++slot)
    if (enabledLights_[slot] != 0) DisableLight(enabledLights_[slot]);
}

void IRenderDevice::RemoveAllLights() {
  for (uint32_t index = 0; index < lightCapacity_; ++index) {
    DisableLight(static_cast<int>(index) + 1);
    lights_[index].type = LIGHT_UNUSED;
  }
}

}  // namespace orvix::glrender
