/*
 * Wraps the level description, lock and unlock of a Direct3D 9 texture as plain functions and
 * hands them out, with the presenting test, tick and sleep, as one table for the region copy.
 */
#include "texture/d3d9_region_api.h"

#include <chrono>
#include <thread>

#include "d3d9_device/d3d9_device.h"
#include "orvix/kernel/clock.h"
#include "platform/d3d9/d3d9.h"

namespace orvix::glrender {
namespace {

bool DescribeLevel(void* texture, uint32_t level, orvix::basic::D3D9RegionLevel* out) {
  D3DSURFACE_DESC desc{};
  if (FAILED(static_cast<IDirect3DTexture9*>(texture)->GetLevelDesc(level, &desc))) return false;
  *out = orvix::basic::D3D9RegionLevel{desc.Width, desc.Height, static_cast<uint32_t>(desc.Format)};
  return true;
}

// The rectangle is left, top, right, bottom. The raw HRESULT goes back so the caller can see why a
// lock failed, and out is left untouched in that case.
int32_t LockLevel(void* texture, uint32_t level, const int32_t rect[4], uint32_t flags,
                  orvix::basic::D3D9RegionLock* out) {
  const RECT area{rect[0], rect[1], rect[2], rect[3]};
  D3DLOCKED_RECT locked{};
  const HRESULT result =
      static_cast<IDirect3DTexture9*>(texture)->LockRect(level, &locked, &area, flags);
  if (SUCCEEDED(result)) {
    out->bits = static_cast<uint8_t*>(locked.pBits);
    out->pitch = locked.Pitch;
  }
  return result;
}

void UnlockLevel(void* texture, uint32_t level) {
  static_cast<IDirect3DTexture9*>(texture)->UnlockRect(level);
}

uint32_t KernelTick() { return orvix::kernel::GetTickMs(); }

void SleepMs(uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace

// The entries are matched by position. The table holds no texture, so one can be built for each
// copy, as ID3D9Texture::UpdateTexImageColor does.
orvix::basic::D3D9RegionApi D3D9TextureRegionApi() {
  return orvix::basic::D3D9RegionApi{
      &DescribeLevel, &LockLevel, &UnlockLevel, &ID3D9Device::IsPresenting, &KernelTick, &SleepMs};
}

}  // namespace orvix::glrender
