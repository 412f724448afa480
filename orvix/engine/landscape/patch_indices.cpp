// The tile index lists: interior quads, the stitching fans of the coarser
// sides, the back-and-forth strip, and the shared cache of device arrays.
#include "orvix/engine/landscape/patch_indices.h"

#include <algorithm>
#include <memory>
#include <tuple>

#include "orvix/engine/view.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/render_window.h"
#include "orvix/glrender/vertex_array.h"

namespace orvix::engine::landscape {

namespace {

// A side seen from its own walk: "along" runs the edge, "inward" goes into
// the tile. The sides are walked so that every one turns the same way
// round the tile (row 0 left to right, column T top to bottom, row T right
// to left, column 0 bottom to top), so their fans face as the interior's.
struct SideWalk {
  int32_t tileSize;
  PatchSide side;
  // The vertex index of the point (along, inward).
  uint16_t at(int32_t along, int32_t inward) const {
    const int32_t t = tileSize;
    int32_t row = 0, column = 0;
    switch (side) {
      case kSidePrevRow: column = along, row = inward; break;
      case kSideNextCol: column = t - inward, row = along; break;
      case kSideNextRow: column = t - along, row = t - inward; break;
      case kSidePrevCol: column = inward, row = t - along; break;
    }
    return static_cast<uint16_t>(row * (t + 1) + column);
  }
};

// The side the walk reaches just before this one (at its start corner) and
// just after it (at its end corner).
constexpr PatchSide kSideBefore[4] = {kSidePrevCol, kSideNextCol, kSideNextRow, kSidePrevRow};
constexpr PatchSide kSideAfter[4] = {kSideNextCol, kSidePrevCol, kSidePrevRow, kSideNextRow};

uint32_t sideByte(uint32_t mask, PatchSide side) { return (mask >> (8 * side)) & 0xFF; }

// The neighbour step of a flagged side, or 0 when the side is drawn plain:
// not flagged, or a step that cannot close within the tile.
int32_t neighbourStep(uint32_t mask, PatchSide side, int32_t step, int32_t tileSize) {
  const uint32_t byte = sideByte(mask, side);
  if ((byte & kStitchFlag) == 0) return 0;
  const uint32_t levels = byte & 0x7F;
  if (levels == 0 || levels > 15) return 0;
  const int64_t wide = static_cast<int64_t>(step) << levels;
  const int32_t neighbour = static_cast<int32_t>(std::min<int64_t>(wide, tileSize));
  return neighbour >= 2 * step ? neighbour : 0;
}

void push(std::vector<uint16_t>& out, uint16_t a, uint16_t b, uint16_t c) {
  out.push_back(a);
  out.push_back(b);
  out.push_back(c);
}

// The fans along one flagged side, one per neighbour segment [a, a + n].
// At a corner whose other side is flagged too, the fan triangle that
// would use that side's in-between vertex is left out: the other side's
// fan covers the rest of the corner cell.
void addSideFans(std::vector<uint16_t>& out, const SideWalk& walk, int32_t step, int32_t neighbour,
                 bool skipStart, bool skipEnd) {
  const int32_t t = walk.tileSize, s = step, n = neighbour, h = n / 2;
  for (int32_t a = 0; a < t; a += n) {
    const bool first = a == 0, last = a + n >= t;
    for (int32_t k = 0; k < h; k += s) {
      if (first && skipStart && k == 0) continue;
      push(out, walk.at(a, 0), walk.at(a + k, s), walk.at(a + k + s, s));
    }
    push(out, walk.at(a, 0), walk.at(a + h, s), walk.at(a + n, 0));
    for (int32_t k = h; k < n; k += s) {
      if (last && skipEnd && k + s == n) continue;
      push(out, walk.at(a + n, 0), walk.at(a + k, s), walk.at(a + k + s, s));
    }
  }
}

}  // namespace

void buildListIndices(int32_t level, uint32_t mask, int32_t tileSize, std::vector<uint16_t>& out) {
  out.clear();
  if (tileSize <= 0 || level < 0 || level > 15) return;
  const int32_t s = std::min(1 << level, tileSize), t = tileSize, w = t + 1;
  int32_t neighbour[4];
  for (int side = 0; side < 4; ++side)
    neighbour[side] = neighbourStep(mask, static_cast<PatchSide>(side), s, t);
  auto width = [&](PatchSide side) { return neighbour[side] != 0 ? s : 0; };
  auto vertex = [w](int32_t r, int32_t c) { return static_cast<uint16_t>(r * w + c); };

  for (int32_t r = width(kSidePrevRow); r < t - width(kSideNextRow); r += s) {
    for (int32_t c = width(kSidePrevCol); c < t - width(kSideNextCol); c += s) {
      push(out, vertex(r, c), vertex(r + s, c), vertex(r, c + s));
      push(out, vertex(r + s, c), vertex(r + s, c + s), vertex(r, c + s));
    }
  }
  for (int side = 0; side < 4; ++side) {
    if (neighbour[side] == 0) continue;
    const SideWalk walk{t, static_cast<PatchSide>(side)};
    addSideFans(out, walk, s, neighbour[side], neighbour[kSideBefore[side]] != 0,
                neighbour[kSideAfter[side]] != 0);
  }
}

int32_t stripLevel(int32_t level, int32_t tileSize) {
  int32_t capped = std::clamp(level, 0, 15);
  while (capped > 0 && (2 << capped) > tileSize) --capped;
  return capped;
}

void buildStripIndices(int32_t level, uint32_t mask, int32_t tileSize, std::vector<uint16_t>& out) {
  out.clear();
  if (tileSize < 2) return;
  const int32_t t = tileSize, s = 1 << stripLevel(level, tileSize), w = t + 1;
  auto flagged = [mask](PatchSide side) { return (sideByte(mask, side) & kStitchFlag) != 0; };
  // A vertex of a flagged edge at an odd multiple of the step takes the
  // even one before it.
  auto vertex = [&](int32_t r, int32_t c) {
    if ((r == 0 && flagged(kSidePrevRow)) || (r == t && flagged(kSideNextRow)))
      if ((c / s) % 2 != 0) c -= s;
    if ((c == 0 && flagged(kSidePrevCol)) || (c == t && flagged(kSideNextCol)))
      if ((r / s) % 2 != 0) r -= s;
    return static_cast<uint16_t>(r * w + c);
  };
  // Row pair k starts on an index of parity k, so that its first triangle
  // faces as the list's do (a strip flips every odd triangle); even pairs
  // run left to right, odd ones back, and take the other block diagonal.
  for (int32_t r = 0, pair = 0; r < t; r += s, ++pair) {
    const bool back = pair % 2 != 0;
    const int32_t firstColumn = back ? t : 0;
    if (!out.empty()) {
      const uint16_t first = vertex(r, firstColumn);
      if (static_cast<int32_t>(out.size() % 2) != pair % 2) out.push_back(first);
      out.push_back(first);
      out.push_back(vertex(r + s, firstColumn));
    } else {
      out.push_back(vertex(r, firstColumn));
      out.push_back(vertex(r + s, firstColumn));
    }
    for (int32_t i = 1; i <= t / s; ++i) {
      const int32_t c = back ? t - i * s : i * s;
      out.push_back(vertex(r, c));
      out.push_back(vertex(r + s, c));
    }
  }
}

bool PatchExIndexCache::Key::operator<(const Key& other) const {
  return std::tie(tileSize, strips, mask) < std::tie(other.tileSize, other.strips, other.mask);
}

PatchExIndexCache& PatchExIndexCache::instance() {
  static PatchExIndexCache* cache = new PatchExIndexCache();
  return *cache;
}

orvix::glrender::IIndexArray* uploadIndexList(orvix::glrender::IRenderDevice* device,
                                              const std::vector<uint16_t>& list) {
  if (device == nullptr || list.empty()) return nullptr;
  orvix::glrender::IIndexArray* array =
      device->AllocIndexArray(orvix::glrender::BUFFER_STATIC, static_cast<uint32_t>(list.size()));
  if (array == nullptr) return nullptr;
  const uint32_t bytes = static_cast<uint32_t>(list.size() * sizeof(uint16_t));
  uint16_t* target = array->Lock(orvix::glrender::LOCK_WRITE_ONLY, 0, bytes);
  if (target != nullptr) {
    std::copy(list.begin(), list.end(), target);
    array->Unlock();
  } else {
    array->UpdateData(list.data(), bytes);
  }
  return array;
}

PatchExIndexCache::Slot& PatchExIndexCache::slot(int32_t level, const Key& key) {
  if (static_cast<size_t>(level) >= levels_.size()) levels_.resize(static_cast<size_t>(level) + 1);
  return levels_[static_cast<size_t>(level)][key];
}

orvix::glrender::IIndexArray* PatchExIndexCache::find(orvix::glrender::IRenderDevice* device,
                                                      int32_t level, uint32_t mask,
                                                      int32_t tileSize, bool strips) {
  if (level < 0 || level > 15) return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  const Key key{tileSize, strips, mask};
  if (static_cast<size_t>(level) < levels_.size()) {
    const auto& byKey = levels_[static_cast<size_t>(level)];
    if (auto found = byKey.find(key); found != byKey.end() && found->second.array != nullptr)
      return found->second.array;
  }
  if (device == nullptr) return nullptr;
  Slot& found = slot(level, key);
  if (found.posted) return nullptr;
  // One scratch list for every build: the lists are made by collection,
  // on the main thread only; a device job takes a copy.
  static std::vector<uint16_t> scratch;
  if (strips)
    buildStripIndices(level, mask, tileSize, scratch);
  else
    buildListIndices(level, mask, tileSize, scratch);
  const orvix::glrender::IRenderWindow* window = device->GetWindow();
  if (window != nullptr && !window->OwnsContext()) {
    auto list = std::make_shared<std::vector<uint16_t>>(scratch);
    const uint64_t generation = generation_;
    found.posted = PostRenderThreadJob(
        [this, level, key, list, generation](orvix::glrender::IRenderDevice* owner) {
          std::lock_guard<std::mutex> relock(mutex_);
          if (generation != generation_) return;  // forgotten meanwhile
          Slot& waiting = slot(level, key);
          waiting.posted = false;
          waiting.array = uploadIndexList(owner, *list);
        });
    if (found.posted) return nullptr;
  }
  found.array = uploadIndexList(device, scratch);
  return found.array;
}

size_t PatchExIndexCache::size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  size_t total = 0;
  for (const auto& byKey : levels_)
    for (const auto& [key, made] : byKey) total += made.array != nullptr;
  return total;
}

void PatchExIndexCache::forget() {
  std::lock_guard<std::mutex> lock(mutex_);
  levels_.clear();
  ++generation_;
}

}  // namespace orvix::engine::landscape
