#pragma once
// Moving texels between a texture level and 32-bit work pixels (bytes
// blue, green, red, alpha), and the box filter between levels.
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/d3d9/d3d9.h"

namespace orvix::glrender::d3dx {

// An allocator whose resize leaves new bytes as they come: every byte of a
// work picture is written before it is read, so zero-filling megabytes
// first would only cost time.
template <typename T>
struct UninitializedAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UninitializedAllocator<U>;
  };
  UninitializedAllocator() = default;
  template <typename U>
  UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
  template <typename U>
  void construct(U* at) noexcept {
    ::new (static_cast<void*>(at)) U;
  }
  template <typename U, typename... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
};
using WorkBytes = std::vector<uint8_t, UninitializedAllocator<uint8_t>>;

// Work pixels of one picture, rows without gaps.
struct WorkImage {
  uint32_t width = 0;
  uint32_t height = 0;
  WorkBytes pixels;
};

// Locks a level or face level (face < 0 for a plain texture) and reads or
// writes it; failures give a failing result, nothing is left locked.
HRESULT ReadLevel(IDirect3DBaseTexture9* texture, int face, UINT level, WorkImage& image);
HRESULT WriteLevel(IDirect3DBaseTexture9* texture, int face, UINT level, const WorkImage& image);
// Copies raw bytes (tight rows of the level's own format) into a level.
HRESULT WriteLevelBytes(IDirect3DBaseTexture9* texture, int face, UINT level, const uint8_t* bytes,
                        uint64_t size);
// Tight rows of the level in its own format.
HRESULT ReadLevelBytes(IDirect3DBaseTexture9* texture, int face, UINT level,
                       std::vector<uint8_t>& bytes);

// Half size by averaging 2 x 2 texels (edges repeat on odd sizes), into a
// new picture or one whose buffer is reused.
WorkImage BoxDown(const WorkImage& source);
void BoxDownInto(const WorkImage& source, WorkImage& out);

// Lends the calling thread's kept buffer of a slot to a work picture for
// the borrower's life, and takes it back after (small ones stay kept).
// A loader thread that makes texture after texture then writes into warm
// memory instead of fresh pages each time.
class BorrowedBytes {
 public:
  static constexpr int kSlots = 3;
  BorrowedBytes(WorkBytes& into, int slot);
  ~BorrowedBytes();
  BorrowedBytes(const BorrowedBytes&) = delete;
  BorrowedBytes& operator=(const BorrowedBytes&) = delete;

 private:
  WorkBytes& into_;
  int slot_;
};
// Any size by the nearest texel.
WorkImage Resample(const WorkImage& source, uint32_t width, uint32_t height);

}  // namespace orvix::glrender::d3dx
