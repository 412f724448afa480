// Texture levels to and from work pixels, and the box filter.
#include "d3dx_levels.h"

#include <algorithm>
#include <cstring>

#include "d3dx_formats.h"
#include "orvix/basic/block_compress.h"

namespace orvix::glrender::d3dx {
namespace {

// Moves texels between a locked texture level and tightly packed pictures, and shrinks or resizes
// such pictures. The four level functions share one path: a LevelLock on the stack locks the level
// and fills its description, format and size are checked against that, then rows are converted or
// copied. The destructor unlocks on every return, so the early exits need no cleanup.
// BorrowedBytes swaps a thread's kept buffer into a work picture and back, which lets one picture
// after another reuse the same memory.
struct LevelLock {
  IDirect3DTexture9* texture = nullptr;
  IDirect3DCubeTexture9* cube = nullptr;
  int face = -1;
  UINT level = 0;
  D3DSURFACE_DESC desc{};
  D3DLOCKED_RECT locked{};
  bool held = false;

  // To be called once per object, as the destructor undoes a single lock. The face is checked only
  // for cubes; a plain texture ignores it, so callers can pass -1.
  HRESULT lock(IDirect3DBaseTexture9* base, int faceIndex, UINT levelIndex, DWORD flags) {
    face = faceIndex;
    level = levelIndex;
    if (base == nullptr) return D3DERR_INVALIDCALL;
    HRESULT result;
    if (base->GetType() == D3DRTYPE_CUBETEXTURE) {
      cube = static_cast<IDirect3DCubeTexture9*>(base);
      if (face < 0 || face > 5) return D3DERR_INVALIDCALL;
      result = cube->GetLevelDesc(level, &desc);
      if (SUCCEEDED(result))
        result =
            cube->LockRect(static_cast<D3DCUBEMAP_FACES>(face), level, &locked, nullptr, flags);
    } else {
      texture = static_cast<IDirect3DTexture9*>(base);
      result = texture->GetLevelDesc(level, &desc);
      if (SUCCEEDED(result)) result = texture->LockRect(level, &locked, nullptr, flags);
    }
    // Set only after LockRect succeeded, so a failed description or lock is never followed by an
    // unlock.
    held = SUCCEEDED(result);
    return result;
  }
  ~LevelLock() {
    if (!held) return;
    if (cube != nullptr)
      cube->UnlockRect(static_cast<D3DCUBEMAP_FACES>(face), level);
    else
      texture->UnlockRect(level);
  }
  uint8_t* row(uint32_t index) const {
    // Steps by the pitch of the lock, which can be larger than the row's own bytes. For block
    // formats one step is a row of blocks, not of texels.
    return static_cast<uint8_t*>(locked.pBits) + int64_t{locked.Pitch} * index;
  }
};

}  // namespace

HRESULT ReadLevel(IDirect3DBaseTexture9* texture, int face, UINT level, WorkImage& image) {
  LevelLock lock;
  const HRESULT locked = lock.lock(texture, face, level, D3DLOCK_READONLY);
  if (FAILED(locked)) return locked;
  const D3DFORMAT format = lock.desc.Format;
  if (!FormatInfo(format).convertible) return D3DERR_INVALIDCALL;
  image.width = lock.desc.Width;
  image.height = lock.desc.Height;
  // Resizing this vector would leave new bytes unset, and a borrowed buffer can still hold an
  // earlier picture, so the pixels are explicitly zeroed.
  image.pixels.assign(uint64_t{image.width} * image.height * 4, 0);
  const uint32_t pitch = image.width * 4;
  const uint32_t w = image.width, h = image.height;
  const uint32_t sourcePitch = static_cast<uint32_t>(lock.locked.Pitch);
  // The block readers take the whole level in one call, since each block spans four rows; other
  // formats go row by row.
  switch (format) {
    case D3DFMT_DXT1:
      orvix::basic::ReadBackDXT1(image.pixels.data(), pitch, lock.row(0), sourcePitch, w, h);
      break;
    case D3DFMT_DXT3:
      orvix::basic::ReadBackDXT3(image.pixels.data(), pitch, lock.row(0), sourcePitch, w, h);
      break;
    case D3DFMT_DXT5:
      orvix::basic::ReadBackDXT5(image.pixels.data(), pitch, lock.row(0), sourcePitch, w, h);
      break;
    default:
      for (uint32_t y = 0; y < h; ++y)
        ReadRow(format, lock.row(y), w, image.pixels.data() + uint64_t{y} * pitch);
  }
  return D3D_OK;
}

HRESULT WriteLevel(IDirect3DBaseTexture9* texture, int face, UINT level, const WorkImage& image) {
  LevelLock lock;
  const HRESULT locked = lock.lock(texture, face, level, 0);
  if (FAILED(locked)) return locked;
  const D3DFORMAT format = lock.desc.Format;
  // No scaling happens here: the picture must already have the level's exact size, so callers
  // resample first.
  if (!FormatInfo(format).convertible || lock.desc.Width != image.width ||
      lock.desc.Height != image.height)
    return D3DERR_INVALIDCALL;
  const uint32_t pitch = image.width * 4;
  const uint32_t w = image.width, h = image.height;
  const uint32_t destinationPitch = static_cast<uint32_t>(lock.locked.Pitch);
  switch (format) {
    case D3DFMT_DXT1:
      orvix::basic::CompressDXT1(lock.row(0), destinationPitch, image.pixels.data(), pitch, w, h);
      break;
    case D3DFMT_DXT3:
      orvix::basic::CompressDXT3(lock.row(0), destinationPitch, image.pixels.data(), pitch, w, h);
      break;
    case D3DFMT_DXT5:
      orvix::basic::CompressDXT5(lock.row(0), destinationPitch, image.pixels.data(), pitch, w, h);
      break;
    default:
      for (uint32_t y = 0; y < h; ++y)
        WriteRow(format, image.pixels.data() + uint64_t{y} * pitch, w, lock.row(y));
  }
  return D3D_OK;
}

HRESULT WriteLevelBytes(IDirect3DBaseTexture9* texture, int face, UINT level, const uint8_t* bytes,
                        uint64_t size) {
  LevelLock lock;
  const HRESULT locked = lock.lock(texture, face, level, 0);
  if (FAILED(locked)) return locked;
  const D3DFORMAT format = lock.desc.Format;
  const uint64_t rowBytes = RowBytes(format, lock.desc.Width);
  const uint32_t rows = RowCount(format, lock.desc.Height);
  // Zero row bytes mark a format whose layout is unknown. An 8 x 8 DXT1 level has 2 block rows of
  // 16 bytes, so it needs at least 32 bytes; extra input is ignored.
  if (rowBytes == 0 || rowBytes * rows > size) return D3DERR_INVALIDCALL;
  for (uint32_t y = 0; y < rows; ++y) std::memcpy(lock.row(y), bytes + y * rowBytes, rowBytes);
  return D3D_OK;
}

HRESULT ReadLevelBytes(IDirect3DBaseTexture9* texture, int face, UINT level,
                       std::vector<uint8_t>& bytes) {
  LevelLock lock;
  const HRESULT locked = lock.lock(texture, face, level, D3DLOCK_READONLY);
  if (FAILED(locked)) return locked;
  const D3DFORMAT format = lock.desc.Format;
  const uint64_t rowBytes = RowBytes(format, lock.desc.Width);
  const uint32_t rows = RowCount(format, lock.desc.Height);
  if (rowBytes == 0) return D3DERR_INVALIDCALL;
  bytes.resize(rowBytes * rows);
  for (uint32_t y = 0; y < rows; ++y)
    std::memcpy(bytes.data() + y * rowBytes, lock.row(y), rowBytes);
  return D3D_OK;
}

// The source and out must be different pictures, because out is resized before the source is read.
void BoxDownInto(const WorkImage& source, WorkImage& out) {
  out.width = std::max(source.width / 2, 1u);
  out.height = std::max(source.height / 2, 1u);
  out.pixels.resize(uint64_t{out.width} * out.height * 4);
  const uint64_t pitch = uint64_t{source.width} * 4;
  for (uint32_t y = 0; y < out.height; ++y) {
    // The clamp matters only for a source one texel high, where both rows become row 0. A height
    // of 5 gives 2 rows, averaged from rows 0 to 3.
    const uint8_t* row0 = source.pixels.data() + std::min(2 * y, source.height - 1) * pitch;
    const uint8_t* row1 = source.pixels.data() + std::min(2 * y + 1, source.height - 1) * pitch;
    uint8_t* target = out.pixels.data() + uint64_t{y} * out.width * 4;
    for (uint32_t x = 0; x < out.width; ++x) {
      const uint64_t left = uint64_t{std::min(2 * x, source.width - 1)} * 4;
      const uint64_t right = uint64_t{std::min(2 * x + 1, source.width - 1)} * 4;
      for (uint32_t c = 0; c < 4; ++c) {
        const uint32_t sum = row0[left + c] + row0[right + c] + row1[left + c] + row1[right + c];
        // Adding 2 rounds to nearest: a sum of 6 gives 2, not 1. The largest sum, 1020, still
        // gives 255.
        target[x * 4 + c] = static_cast<uint8_t>((sum + 2) / 4);
      }
    }
  }
}

WorkImage BoxDown(const WorkImage& source) {
  WorkImage out;
  BoxDownInto(source, out);
  return out;
}

namespace {

// Buffers above this size go back to the heap after use instead of being
// kept for the thread's next picture.
constexpr size_t kKeptBytes = size_t{16} << 20;

WorkBytes& keptBuffer(int slot) {
  // One set per thread, so no locking is needed. The slot must be from 0 to 2, and pictures in use
  // together take different slots.
  thread_local WorkBytes kept[BorrowedBytes::kSlots];
  return kept[slot];
}

}  // namespace

BorrowedBytes::BorrowedBytes(WorkBytes& into, int slot) : into_(into), slot_(slot) {
  // The buffer arrives with its old size and bytes, so the borrower must set the size and write
  // the pixels before reading them.
  into_.swap(keptBuffer(slot_));
}

BorrowedBytes::~BorrowedBytes() {
  WorkBytes& kept = keptBuffer(slot_);
  // Hands the work buffer, with any growth, back to the slot. The picture must therefore outlive
  // this object and is left empty.
  kept.swap(into_);
  into_.clear();
  // Clearing would keep the capacity; swapping with an empty temporary really frees it.
  if (kept.capacity() > kKeptBytes) WorkBytes().swap(kept);
}

WorkImage Resample(const WorkImage& source, uint32_t width, uint32_t height) {
  if (source.width == width && source.height == height) return source;
  WorkImage out{width, height, WorkBytes(uint64_t{width} * height * 4)};
  for (uint32_t y = 0; y < height; ++y) {
    // Rounds down, so the index stays below the source height: 4 rows to 2 picks rows 0 and 2, and
    // 2 to 4 picks 0, 0, 1, 1. The 64-bit product cannot overflow.
    const uint64_t sy = uint64_t{y} * source.height / height;
    for (uint32_t x = 0; x < width; ++x) {
      const uint64_t sx = uint64_t{x} * source.width / width;
      std::memcpy(&out.pixels[(uint64_t{y} * width + x) * 4],
                  &source.pixels[(sy * source.width + sx) * 4], 4);
    }
  }
  return out;
}

}  // namespace orvix::glrender::d3dx
