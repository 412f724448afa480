#pragma once
// The Direct3D 9 texture region copy with colour modulation: a rectangle of
// one texture level is read into 32-bit work pixels, multiplied by a colour
// and written into a rectangle of another texture's level in its format.
// The image library links no Direct3D: the render device hands in the
// level description, lock and unlock calls and the clock of the lock retry.
#include <cstdint>

namespace orvix::basic {

// Direct3D 9 format codes the copy reads and writes.
constexpr uint32_t kRegionR8G8B8 = 20;
constexpr uint32_t kRegionA8R8G8B8 = 21;
constexpr uint32_t kRegionX8R8G8B8 = 22;
constexpr uint32_t kRegionDXT1 = 0x31545844;  // "DXT1"
constexpr uint32_t kRegionDXT3 = 0x33545844;
constexpr uint32_t kRegionDXT5 = 0x35545844;

struct D3D9RegionLevel {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t format = 0;
};

struct D3D9RegionLock {
  uint8_t* bits = nullptr;
  int32_t pitch = 0;
};

struct D3D9RegionApi {
  // The level's size and format; false when it has none.
  bool (*describe)(void* texture, uint32_t level, D3D9RegionLevel* out);
  // Locks the rectangle (left, top, right, bottom) with the lock flags; the
  // Direct3D result.
  int32_t (*lock)(void* texture, uint32_t level, const int32_t rect[4], uint32_t flags,
                  D3D9RegionLock* out);
  void (*unlock)(void* texture, uint32_t level);
  // True while the device presents (a lock may fail then and be retried).
  bool (*presenting)();
  // The retry's clock and pause, in milliseconds.
  uint32_t (*tickMs)();
  void (*sleepMs)(uint32_t milliseconds);
};

// How long a lock is retried while the device is still drawing or
// presenting.
constexpr uint32_t kRegionLockRetryMs = 1000;

// 1 on success, 0 (nothing written) when a texture or rectangle is missing,
// a rectangle leaves its level, the source rectangle is smaller than the
// destination's, a format is not one of R8G8B8, A8R8G8B8, X8R8G8B8 and
// DXT1/3/5, a block format's copy is under 4 pixels on a side, or a lock
// fails (retried for kRegionLockRetryMs while drawing or presenting).
int UpdateTexImageColorD3D9(const D3D9RegionApi& api, void* destination, void* source,
                            uint32_t destinationLevel, uint32_t sourceLevel,
                            const int32_t destinationRect[4], const int32_t sourceRect[4],
                            float red, float green, float blue, float alpha, int32_t mode);

}  // namespace orvix::basic
