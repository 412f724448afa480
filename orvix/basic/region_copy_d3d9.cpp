/*
 * Copies a rectangle from one Direct3D 9 texture level to another and modulates its colour on the
 * way, with device access going through the callbacks in D3D9RegionApi. Pixels pass through a work
 * buffer of 4 bytes each: the source is locked, read and unlocked before ModulateColor runs and
 * the destination is locked. Blocks are unpacked on reading and packed again on writing, so the
 * two formats may differ. The result is 1 after a completed copy and 0 otherwise.
 */
#include "orvix/basic/region_copy_d3d9.h"

#include <algorithm>
#include <vector>

#include "orvix/basic/block_compress.h"

namespace orvix::basic {
namespace {

constexpr int32_t kWasStillDrawing = static_cast<int32_t>(0x8876021C);
constexpr uint32_t kReadOnlyNoSysLock = 0x810;

bool IsBlockFormat(uint32_t format) {
  return format == kRegionDXT1 || format == kRegionDXT3 || format == kRegionDXT5;
}

bool IsKnownFormat(uint32_t format) {
  return IsBlockFormat(format) || format == kRegionR8G8B8 || format == kRegionA8R8G8B8 ||
         format == kRegionX8R8G8B8;
}

// Rectangles are left, top, right, bottom with the last two exclusive: on a level 64 wide, right
// may be 64 but not 65. Empty ones fail. The sign tests come first, so the casts never see a
// negative value.
bool RectInside(const int32_t rect[4], const D3D9RegionLevel& level) {
  return rect[0] >= 0 && rect[1] >= 0 && rect[0] < rect[2] && rect[1] < rect[3] &&
         static_cast<uint32_t>(rect[2]) <= level.width &&
         static_cast<uint32_t>(rect[3]) <= level.height;
}

// Locks with a bounded retry while the device is still drawing or
// presenting.
bool LockWithRetry(const D3D9RegionApi& api, void* texture, uint32_t level, const int32_t rect[4],
                   uint32_t flags, D3D9RegionLock* out) {
  const uint32_t start = api.tickMs();
  for (;;) {
    const int32_t result = api.lock(texture, level, rect, flags, out);
    if (result >= 0 && out->bits != nullptr) return true;
    // The busy code is retried in any case, other failures only while the device is presenting.
    // The time limit is checked after an attempt, so at least one lock is tried.
    const bool retry = result == kWasStillDrawing || (result < 0 && api.presenting());
    if (!retry || api.tickMs() - start >= kRegionLockRetryMs) return false;
    api.sleepMs(1);
  }
}

// Work rows are packed at width * 4 bytes, while the locked side uses the pitch the lock reported.
// The default case suits only the two 32-bit formats, which holds because the caller has already
// refused unknown ones.
void ReadSource(uint32_t format, const D3D9RegionLock& lock, uint8_t* work, uint32_t width,
                uint32_t height) {
  const uint32_t pitch = static_cast<uint32_t>(lock.pitch);
  switch (format) {
    case kRegionDXT1: return ReadBackDXT1(work, width * 4, lock.bits, pitch, width, height);
    case kRegionDXT3: return ReadBackDXT3(work, width * 4, lock.bits, pitch, width, height);
    case kRegionDXT5: return ReadBackDXT5(work, width * 4, lock.bits, pitch, width, height);
    case kRegionR8G8B8: CopyRows24To32(work, width * 4, lock.bits, pitch, width, height); return;
    default: return CopyRows32(work, width * 4, lock.bits, pitch, width, height);
  }
}

void WriteDestination(uint32_t format, const D3D9RegionLock& lock, const uint8_t* work,
                      uint32_t width, uint32_t height) {
  const uint32_t pitch = static_cast<uint32_t>(lock.pitch);
  switch (format) {
    case kRegionDXT1: CompressDXT1(lock.bits, pitch, work, width * 4, width, height); return;
    case kRegionDXT3: CompressDXT3(lock.bits, pitch, work, width * 4, width, height); return;
    case kRegionDXT5: CompressDXT5(lock.bits, pitch, work, width * 4, width, height); return;
    case kRegionR8G8B8: return CopyRows32To24(lock.bits, pitch, work, width * 4, width, height);
    default: return CopyRows32(lock.bits, pitch, work, width * 4, width, height);
  }
}

}  // namespace

int UpdateTexImageColorD3D9(const D3D9RegionApi& api, void* destination, void* source,
                            uint32_t destinationLevel, uint32_t sourceLevel,
                            const int32_t destinationRect[4], const int32_t sourceRect[4],
                            float red, float green, float blue, float alpha, int32_t mode) {
  if (destination == nullptr || source == nullptr || destinationRect == nullptr ||
      sourceRect == nullptr) {
    return 0;
  }
  D3D9RegionLevel from, to;
  if (!api.describe(source, sourceLevel, &from) ||
      !api.describe(destination, destinationLevel, &to))
    return 0;
  if (!RectInside(sourceRect, from) || !RectInside(destinationRect, to)) return 0;
  // Formats the copy cannot read or write are refused before anything is
  // locked, so no work pixels are left unset.
  if (!IsKnownFormat(from.format) || !IsKnownFormat(to.format)) return 0;
  // The destination rectangle sets the size and nothing is scaled: a 100x100 source rectangle with
  // a 64x32 destination copies the source's top left 64x32 pixels.
  const uint32_t width = static_cast<uint32_t>(destinationRect[2] - destinationRect[0]);
  const uint32_t height = static_cast<uint32_t>(destinationRect[3] - destinationRect[1]);
  // The source rectangle must hold the whole copy.
  if (static_cast<uint32_t>(sourceRect[2] - sourceRect[0]) < width ||
      static_cast<uint32_t>(sourceRect[3] - sourceRect[1]) < height) {
    return 0;
  }
  // One block format on either side is enough to demand 4 pixels in both directions, since blocks
  // cover 4x4 pixels.
  if ((IsBlockFormat(from.format) || IsBlockFormat(to.format)) && (width < 4 || height < 4)) {
    return 0;
  }
  D3D9RegionLock in;
  if (!LockWithRetry(api, source, sourceLevel, sourceRect, kReadOnlyNoSysLock, &in)) return 0;
  // Each side counts as at least 4, so a 2x3 copy gets 64 bytes instead of 24.
  std::vector<uint8_t> work(size_t{std::max(4u, width)} * std::max(4u, height) * 4, 0);
  ReadSource(from.format, in, work.data(), width, height);
  // The work buffer now holds the whole copy, so the source is released before the destination
  // lock. The two locks never overlap, even when both name the same level.
  api.unlock(source, sourceLevel);
  const float colour[4] = {red, green, blue, alpha};
  ModulateColor(work.data(), width, height, colour, mode);
  D3D9RegionLock out;
  // If this lock fails, nothing has been written to the destination.
  if (!LockWithRetry(api, destination, destinationLevel, destinationRect, 0, &out)) return 0;
  WriteDestination(to.format, out, work.data(), width, height);
  api.unlock(destination, destinationLevel);
  return 1;
}

}  // namespace orvix::basic
