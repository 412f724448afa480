// Texel storage of one level and the lock rules.
#include <algorithm>
#include <cstring>

#include "support/d3d9_fake/fake_objects.h"

namespace orvix::test::d3d9 {
namespace {

// Padding past each row's bytes.
constexpr uint32_t kFakeRowPadding = 16;

// Right and bottom are exclusive, so an empty or inverted rectangle fails. The signed tests come
// first: once left >= 0 and left < right hold, right is positive and the unsigned cast cannot turn
// a negative edge into a huge one.
bool rectInside(const RECT& rect, uint32_t width, uint32_t height) {
  return rect.left >= 0 && rect.top >= 0 && rect.left < rect.right && rect.top < rect.bottom &&
         static_cast<uint32_t>(rect.right) <= width && static_cast<uint32_t>(rect.bottom) <= height;
}

// Block rectangles start on a block and end on one or at the level's edge.
bool rectOnBlocks(const RECT& rect, uint32_t width, uint32_t height) {
  // A level 10 texels wide accepts a right edge of 4, 8 or 10 but not 9, since its last block is
  // only partly covered.
  auto edgeFits = [](LONG value, uint32_t size) {
    return value % 4 == 0 || static_cast<uint32_t>(value) == size;
  };
  return rect.left % 4 == 0 && rect.top % 4 == 0 && edgeFits(rect.right, width) &&
         edgeFits(rect.bottom, height);
}

}  // namespace

FakeLevel::FakeLevel(D3DFORMAT format, uint32_t width, uint32_t height)
    : format_(format), width_(width), height_(height) {
  const uint64_t rowBytes = FakeRowBytes(format, width);
  // Rounds the row up to 4 bytes, then adds the padding: a 10-byte row gives 12 + 16 = 28.
  pitch_ = static_cast<uint32_t>((rowBytes + 3) / 4 * 4 + kFakeRowPadding);
  bytes_.assign(uint64_t{pitch_} * FakeRowCount(format, height), 0);
}

HRESULT FakeLevel::lock(FakeD3D9World& world, const std::string& what, D3DLOCKED_RECT* locked,
                        const RECT* rect, DWORD flags) {
  if (locked == nullptr) {
    world.violation(what + ": lock without a result record");
    return D3DERR_INVALIDCALL;
  }
  // Every check runs before enter(), so a refused lock leaves the level unlocked.
  if (HRESULT refused = lockState_.checkNotLocked(world, what); FAILED(refused)) return refused;
  const RECT whole{0, 0, static_cast<LONG>(width_), static_cast<LONG>(height_)};
  const RECT area = rect ? *rect : whole;
  if (!rectInside(area, width_, height_)) {
    world.violation(what + ": lock rectangle outside the level");
    return D3DERR_INVALIDCALL;
  }
  const FakeFormatSize size = FakeFormatSizeOf(format_);
  if (size.block && !rectOnBlocks(area, width_, height_)) {
    world.violation(what + ": lock rectangle off the block bounds");
    return D3DERR_INVALIDCALL;
  }
  // For block formats both offsets count whole blocks: top 8 is block row 2, and left is already
  // known to be a multiple of 4.
  const uint32_t firstRow = size.block ? area.top / 4 : area.top;
  const uint64_t columnBytes = FakeRowBytes(format_, area.left);
  locked->Pitch = static_cast<INT>(pitch_);
  locked->pBits = row(firstRow) + columnBytes;
  // The snapshot takes the whole store, padding included, so under a read-only lock a changed byte
  // outside the locked rectangle is reported at unlock too.
  lockState_.enter(bytes_, flags);
  return D3D_OK;
}

HRESULT FakeLevel::unlock(FakeD3D9World& world, const std::string& what) {
  return lockState_.leave(world, what, bytes_);
}

std::vector<uint8_t> FakeLevel::tightBytes() const {
  const uint64_t rowBytes = FakeRowBytes(format_, width_);
  const uint32_t rows = FakeRowCount(format_, height_);
  std::vector<uint8_t> tight(rowBytes * rows);
  for (uint32_t y = 0; y < rows; ++y) {
    // With a pitch of 28 and 10-byte rows, reads start at 0, 28, 56 and writes at 0, 10, 20.
    std::memcpy(tight.data() + y * rowBytes, bytes_.data() + uint64_t{y} * pitch_, rowBytes);
  }
  return tight;
}

bool FakeLevel::copyFrom(const FakeLevel& source) {
  if (source.format_ != format_ || source.width_ != width_ || source.height_ != height_) {
    return false;
  }
  // Equal format and size give an equal pitch, so the padded bytes can be taken over whole.
  bytes_ = source.bytes_;
  return true;
}

// Clips the rectangle to the level; one that lies outside writes nothing, and formats without
// 4-byte texels are left unchanged.
void FakeLevel::fill(const RECT& rect, uint32_t value) {
  if (FakeFormatSizeOf(format_).unitBytes != 4 || FakeFormatSizeOf(format_).block) return;
  const LONG right = std::min<LONG>(rect.right, static_cast<LONG>(width_));
  const LONG bottom = std::min<LONG>(rect.bottom, static_cast<LONG>(height_));
  for (LONG y = std::max<LONG>(rect.top, 0); y < bottom; ++y) {
    for (LONG x = std::max<LONG>(rect.left, 0); x < right; ++x) {
      std::memcpy(row(y) + uint64_t(x) * 4, &value, 4);
    }
  }
}

// Each side halves but stops at 1: 8 x 2 with four levels gives 8 x 2, 4 x 1, 2 x 1, 1 x 1. Levels
// are shared pointers so that a surface can use the same texels as its texture.
std::vector<std::shared_ptr<FakeLevel>> MakeFakeChain(D3DFORMAT format, uint32_t width,
                                                      uint32_t height, uint32_t levels) {
  std::vector<std::shared_ptr<FakeLevel>> chain;
  for (uint32_t i = 0; i < levels; ++i) {
    chain.push_back(std::make_shared<FakeLevel>(format, width, height));
    width = std::max(width / 2, 1u);
    height = std::max(height / 2, 1u);
  }
  return chain;
}

}  // namespace orvix::test::d3d9
