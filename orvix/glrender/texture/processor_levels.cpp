// Processor copies of level chains: decoding, box filter, the clipped
// modulated rectangle copy and the byte budget.
#include "orvix/glrender/processor_levels.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>
#include <list>

#include "orvix/basic/block_compress.h"
#include "orvix/basic/dds_codec.h"
#include "orvix/basic/pixel_format.h"
#include "orvix/glrender/dds_level_plan.h"
#include "orvix/kernel/vfs/rwops.h"

namespace orvix::glrender {

using namespace orvix::basic;

// Builds and edits mip chains of four-byte BGRA texels in main memory and keeps their total size
// near a limit. A chain starts from raw texels, compressed blocks or a DDS image, and is then cut
// or filled down to 1 x 1 by repeated 2 x 2 averaging. A rectangle copy writes into an existing
// chain and reports for each level what it wrote. Beside the chains stands a process-wide list,
// ordered by use and under its own lock, that counts the bytes of droppable copies and resets the
// oldest chains first when the sum passes the limit.
uint64_t ProcessorLevels::bytes() const {
  uint64_t total = 0;
  for (const ProcessorLevel& level : levels) total += level.pixels.size();
  return total;
}

namespace {

using BlockDecoder = void (*)(const uint8_t*, uint32_t*, uint32_t, uint32_t, uint32_t);

// Sides round up to whole 4 x 4 blocks: 5 x 5 texels at 16 bytes a block take 2 * 2 * 16 = 64
// bytes.
uint64_t blockBytes(uint32_t width, uint32_t height, uint32_t unit) {
  return uint64_t{(width + 3) / 4} * ((height + 3) / 4) * unit;
}

// Blocks decoded into a buffer of whole blocks, then cut to the level.
void decodeBlocks(BlockDecoder decode, const uint8_t* blocks, uint32_t width, uint32_t height,
                  ProcessorLevel& out) {
  // A 5 x 6 level gets an 8 x 8 buffer of 64 words, and the row copy below keeps 5 words of each
  // 8.
  const uint32_t stride = (width + 3) & ~3u;
  std::vector<uint32_t> whole(uint64_t{stride} * ((height + 3) & ~3u));
  decode(blocks, whole.data(), width, height, stride);
  out.width = width;
  out.height = height;
  out.pixels.resize(uint64_t{width} * height * 4);
  // 0xAARRGGBB words are blue-first bytes on this little-endian machine.
  CopyRows32(out.pixels.data(), width * 4, reinterpret_cast<const uint8_t*>(whole.data()),
             stride * 4, width, height);
}

// Null means the format is not block compressed, and then *unit is left alone, so read it only
// after a non-null result. DXT2 and DXT4 store their blocks in the layouts of DXT3 and DXT5 and
// share those decoders.
BlockDecoder decoderOf(int32_t format, uint32_t* unit) {
  switch (format) {
    case PF_DXT1: *unit = 8; return &IDDSCodec::DecodeDXT1;
    case PF_DXT2:
    case PF_DXT3: *unit = 16; return &IDDSCodec::DecodeDXT3;
    case PF_DXT4:
    case PF_DXT5: *unit = 16; return &IDDSCodec::DecodeDXT5;
    default: return nullptr;
  }
}

}  // namespace

// No byte count is passed, so the caller must own enough source bytes for the size and format.
// With null pixels an uncompressed format gives zero texels, while a compressed one gives whatever
// all-zero blocks decode to.
bool LevelZeroFromPixels(const void* pixels, uint32_t width, uint32_t height, int32_t format,
                         ProcessorLevel& out) {
  if (width == 0 || height == 0) return false;
  uint32_t unit = 0;
  const auto* bytes = static_cast<const uint8_t*>(pixels);
  if (BlockDecoder decode = decoderOf(format, &unit)) {
    if (bytes == nullptr) {
      std::vector<uint8_t> zero(blockBytes(width, height, unit));
      decodeBlocks(decode, zero.data(), width, height, out);
    } else {
      decodeBlocks(decode, bytes, width, height, out);
    }
    return true;
  }
  const uint32_t bits = GetBitsPerPixel(format);
  // The loop below steps by whole bytes, 3 for a 24-bit format, so a format with part-byte texels
  // is refused along with one of 0 bits.
  if (bits == 0 || bits % 8 != 0) return false;
  out.width = width;
  out.height = height;
  out.pixels.assign(uint64_t{width} * height * 4, 0);
  if (bytes == nullptr) return true;
  const uint64_t count = uint64_t{width} * height;
  if (format == PF_BGRA8) {
    std::memcpy(out.pixels.data(), bytes, count * 4);
    return true;
  }
  for (uint64_t i = 0; i < count; ++i)
    ConvertPixel(format, PF_BGRA8, bytes + i * (bits / 8), out.pixels.data() + i * 4);
  return true;
}

// A compressed image can yield several levels, any other kind yields level 0 alone. If planning
// fails, `out` keeps its old levels; a later failure leaves it empty.
bool LevelsFromDDS(const void* data, uint32_t size, ProcessorLevels& out) {
  DDSLevelPlan plan;
  if (data == nullptr || PlanDDSLevels(data, size, plan) != DDSPlanResult::Ok) return false;
  out.levels.clear();
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (plan.format.compressed) {
    const int32_t format = plan.format.internalFormat == GL_COMPRESSED_RGBA_S3TC_DXT1_EXT ? PF_DXT1
                           : plan.format.internalFormat == GL_COMPRESSED_RGBA_S3TC_DXT3_EXT
                               ? PF_DXT3
                               : PF_DXT5;
    for (const DDSLevel& level : plan.levels) {
      // A level's position in the vector is its level number, so the first gap has to end the
      // chain; skipping it would shift the smaller levels up.
      if (!level.hasData) break;
      ProcessorLevel decoded;
      if (!LevelZeroFromPixels(bytes + level.offset, level.width, level.height, format, decoded))
        break;
      out.levels.push_back(std::move(decoded));
    }
    return !out.levels.empty();
  }
  // Uncompressed kinds: the codec's level 0, blue first.
  IDDSCodec codec;
  // The memory stream gets a private writable copy, so the caller's const bytes are not handed to
  // it.
  std::vector<uint8_t> copy(bytes, bytes + size);
  orvix::kernel::IRWopsMem source(copy.data(), size);
  ImageCodecInfo info;
  if (!codec.BeginDecode(&source, &info) || info.width == 0 || info.height == 0) return false;
  ProcessorLevel level;
  level.width = info.width;
  level.height = info.height;
  level.pixels.assign(uint64_t{info.width} * info.height * 4, 0);
  orvix::kernel::IRWopsMem pixels(level.pixels.data(), static_cast<uint32_t>(level.pixels.size()));
  // The buffer has room for four bytes a texel, so the format is tested before Decode may write.
  // EndDecode then runs whether or not Decode did.
  const bool decoded = info.format == PF_BGRA8 && codec.Decode(&pixels, &info);
  codec.EndDecode(&info);
  if (!decoded) return false;
  out.levels.push_back(std::move(level));
  return true;
}

namespace {

// The rectangle's texels of `level` from 2 x 2 averages of the level above
// (an edge of the level above repeats its last texel).
void filterRect(const ProcessorLevel& above, ProcessorLevel& level, const LevelRect& r) {
  // `r` is in texels of the smaller level and must lie inside it, since only the reads from the
  // level above are clamped.
  for (int32_t y = r.y; y < r.y + r.height; ++y) {
    // The clamp matters once a side has shrunk to 1: above a height of 1, y0 and y1 are both 0 and
    // that row counts twice in the average.
    const uint32_t y0 = std::min<uint32_t>(2 * y, above.height - 1),
                   y1 = std::min<uint32_t>(2 * y + 1, above.height - 1);
    for (int32_t x = r.x; x < r.x + r.width; ++x) {
      const uint32_t x0 = std::min<uint32_t>(2 * x, above.width - 1),
                     x1 = std::min<uint32_t>(2 * x + 1, above.width - 1);
      const uint8_t* a = above.pixels.data() + (uint64_t{y0} * above.width + x0) * 4;
      const uint8_t* b = above.pixels.data() + (uint64_t{y0} * above.width + x1) * 4;
      const uint8_t* c = above.pixels.data() + (uint64_t{y1} * above.width + x0) * 4;
      const uint8_t* d = above.pixels.data() + (uint64_t{y1} * above.width + x1) * 4;
      uint8_t* o = level.pixels.data() + (uint64_t(y) * level.width + x) * 4;
      // Adding 2 rounds to the nearest value: 10, 10, 11 and 11 sum to 42, and 44 / 4 gives 11.
      for (int k = 0; k < 4; ++k) o[k] = static_cast<uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
    }
  }
}

}  // namespace

// Odd sides round down, so 5 x 3 becomes 2 x 1 and the last column and row above have no part in
// the result. Both sides of `above` must be at least 1, and `out` must be a different object
// because it is resized before the reads.
void BoxFilterLevel(const ProcessorLevel& above, ProcessorLevel& out) {
  out.width = std::max(1u, above.width / 2);
  out.height = std::max(1u, above.height / 2);
  out.pixels.resize(uint64_t{out.width} * out.height * 4);
  filterRect(above, out, {0, 0, static_cast<int32_t>(out.width), static_cast<int32_t>(out.height)});
}

// An 8 x 2 level 0 ends up with 4 x 1, 2 x 1 and 1 x 1 below it. Stored levels that fit are kept,
// and only the missing tail is filtered.
void CompleteLevelChain(ProcessorLevels& chain, bool mipmaps) {
  if (chain.levels.empty()) return;
  if (!mipmaps) {
    chain.levels.resize(1);
    return;
  }
  // A stored level of the wrong size ends the stored chain.
  for (size_t i = 1; i < chain.levels.size(); ++i) {
    const ProcessorLevel& above = chain.levels[i - 1];
    if (chain.levels[i].width != std::max(1u, above.width / 2) ||
        chain.levels[i].height != std::max(1u, above.height / 2)) {
      chain.levels.resize(i);
      break;
    }
  }
  while (chain.levels.back().width > 1 || chain.levels.back().height > 1) {
    // The new level is built apart and then moved in, because growing the vector can move the
    // element that `above` refers to.
    ProcessorLevel next;
    BoxFilterLevel(chain.levels.back(), next);
    chain.levels.push_back(std::move(next));
  }
}

namespace {

// The target rectangle of level k that covers the level-0 one.
LevelRect levelCover(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t k,
                     const ProcessorLevel& level) {
  // The start rounds down and the end rounds up: x 3 and width 4 at level 1 give 1 to 4, three
  // texels. The 64-bit sums keep x + width from overflowing.
  const int64_t scale = int64_t{1} << k;
  const int64_t x0 = x / scale, y0 = y / scale;
  int64_t x1 = (int64_t{x} + width + scale - 1) / scale,
          y1 = (int64_t{y} + height + scale - 1) / scale;
  x1 = std::min<int64_t>(std::max(x1, x0 + 1), level.width);
  y1 = std::min<int64_t>(std::max(y1, y0 + 1), level.height);
  // A level whose side was rounded down may have no texel for the last column. With level 0 five
  // wide, x 4 and width 1 at level 1 start at 2, where the two-texel level has already ended.
  if (x0 >= x1 || y0 >= y1) return {};
  return {static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x1 - x0),
          static_cast<int32_t>(y1 - y0)};
}

// The part of the rectangle the source level has texels for, copied and
// modulated; the written rectangle (empty when none).
LevelRect copyClipped(ProcessorLevel& target, const LevelRect& to, const ProcessorLevel& source,
                      int32_t sx, int32_t sy, const float* colour, int32_t mode) {
  // Only the source side is checked here; `to` must already lie inside the target level.
  if (sx < 0 || sy < 0 || static_cast<uint32_t>(sx) >= source.width ||
      static_cast<uint32_t>(sy) >= source.height)
    return {};
  // Eight texels wanted from column 12 of a 16-wide source shrink to four. The result reports this
  // smaller size, not the one asked for.
  const int32_t width = std::min<int64_t>(to.width, int64_t{source.width} - sx);
  const int32_t height = std::min<int64_t>(to.height, int64_t{source.height} - sy);
  if (width <= 0 || height <= 0) return {};
  uint8_t* first = target.pixels.data() + (uint64_t(to.y) * target.width + to.x) * 4;
  const uint8_t* from = source.pixels.data() + (uint64_t(sy) * source.width + sx) * 4;
  if (colour != nullptr)
    ModulateColorRows(first, target.width * 4, from, source.width * 4, static_cast<uint32_t>(width),
                      static_cast<uint32_t>(height), colour, mode);
  else
    CopyRows32(first, target.width * 4, from, source.width * 4, static_cast<uint32_t>(width),
               static_cast<uint32_t>(height));
  return {to.x, to.y, width, height};
}

}  // namespace

// An empty rectangle is passed over, since its 0, 0 corner would stretch the union to the origin.
// {2, 2, 4, 4} and {8, 3, 2, 2} give {2, 2, 8, 4}, which also takes in the texels between them.
LevelRect UniteLevelRects(const LevelRect& a, const LevelRect& b) {
  if (a.width <= 0 || a.height <= 0) return b;
  if (b.width <= 0 || b.height <= 0) return a;
  const int32_t x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  const int32_t right = std::max(a.x + a.width, b.x + b.width);
  const int32_t bottom = std::max(a.y + a.height, b.y + b.height);
  return {x, y, right - x, bottom - y};
}

// Target level k takes its texels from source level sourceLevel + k, and once the source runs out,
// from the target's own level above. With sourceLevel 1, three source levels and four target
// levels, levels 0 and 1 are copied and levels 2 and 3 filtered.
void CopyLevelRect(ProcessorLevels& target, int32_t dx, int32_t dy, int32_t width, int32_t height,
                   const ProcessorLevels& source, int32_t sourceLevel, int32_t sx, int32_t sy,
                   const float* colour, int32_t mode, std::vector<LevelRect>& changed) {
  // Filled before the early returns, so a refused copy still leaves one empty rectangle for each
  // target level.
  changed.assign(target.levels.size(), LevelRect{});
  if (target.levels.empty() || source.levels.empty() || width <= 0 || height <= 0 || dx < 0 ||
      dy < 0 || sourceLevel < 0)
    return;
  // Level 0 sets the extent the lower levels follow.
  const ProcessorLevel& top = target.levels[0];
  if (static_cast<uint32_t>(dx) >= top.width || static_cast<uint32_t>(dy) >= top.height) return;
  width = static_cast<int32_t>(std::min<int64_t>(width, int64_t{top.width} - dx));
  height = static_cast<int32_t>(std::min<int64_t>(height, int64_t{top.height} - dy));
  for (uint32_t k = 0; k < target.levels.size(); ++k) {
    ProcessorLevel& level = target.levels[k];
    const uint64_t from = uint64_t(sourceLevel) + k;
    if (from < source.levels.size()) {
      LevelRect to = levelCover(dx, dy, width, height, k, level);
      if (k == 0) to = {dx, dy, width, height};
      if (to.width == 0) break;
      const LevelRect done =
          copyClipped(level, to, source.levels[from], sx >> k, sy >> k, colour, mode);
      changed[k] = done;
      if (done.width == 0) break;
      // The next level covers what this one wrote.
      if (k == 0) width = done.width, height = done.height;
      continue;
    }
    // Level 0 has nothing above it to filter from, so a sourceLevel beyond the source chain
    // changes nothing.
    if (k == 0) break;
    const LevelRect to = levelCover(dx, dy, width, height, k, level);
    if (to.width == 0) break;
    // This needs level k - 1 already updated, hence the walk from large to small. Its texels
    // already carry the colour, so it is not applied again.
    filterRect(target.levels[k - 1], level, to);
    changed[k] = to;
  }
}

namespace {

// `bytes` is the size at the last touch. Removal subtracts this figure and not the chain's present
// size, which may have changed, so the total stays exact.
struct BudgetEntry {
  IGLTexture* texture;
  ProcessorCopy* copy;
  uint64_t bytes;
};

// `lock` guards the other fields, and `total` is the sum of the entries' bytes. The starting limit
// is 64 MiB.
struct Budget {
  std::mutex lock;
  std::list<BudgetEntry> entries;  // least recently used first
  uint64_t total = 0;
  uint64_t limit = uint64_t{64} << 20;
};

// Allocated once and not deleted, so it can still be used while static objects are being destroyed
// at exit.
Budget& budget() {
  static Budget* instance = new Budget();
  return *instance;
}

// Drops the texture's entry, if any, from the count.
void removeEntry(Budget& b, IGLTexture* texture) {
  for (auto it = b.entries.begin(); it != b.entries.end(); ++it)
    if (it->texture == texture) {
      b.total -= it->bytes;
      b.entries.erase(it);
      return;
    }
}

// The caller holds b.lock. `keep` is passed over even when it alone exceeds the limit, so the
// total can stay above the limit afterwards.
void evict(Budget& b, IGLTexture* keep) {
  for (auto it = b.entries.begin(); it != b.entries.end() && b.total > b.limit;) {
    if (it->texture == keep) {
      ++it;
      continue;
    }
    {
      // The copy's lock is taken inside the budget's. Code that holds a copy's lock must therefore
      // not call a function that takes the budget lock, or two threads can wait for each other.
      std::lock_guard<std::mutex> guard(it->copy->lock);
      it->copy->chain.reset();
    }
    b.total -= it->bytes;
    it = b.entries.erase(it);
  }
}

}  // namespace

// The new limit takes effect at once and no texture is spared; a limit of 0 empties the list.
void SetProcessorCopyBudget(uint64_t bytes) {
  Budget& b = budget();
  std::lock_guard<std::mutex> guard(b.lock);
  b.limit = bytes;
  evict(b, nullptr);
}

uint64_t ProcessorCopyBudget() {
  Budget& b = budget();
  std::lock_guard<std::mutex> guard(b.lock);
  return b.limit;
}

uint64_t ProcessorCopyBytes() {
  Budget& b = budget();
  std::lock_guard<std::mutex> guard(b.lock);
  return b.total;
}

// The caller must not hold copy.lock. The size is read under that lock, which is released before
// the budget's is taken, as evict nests them the other way round.
void TouchProcessorCopy(IGLTexture* texture, ProcessorCopy& copy) {
  if (!copy.droppable) return;
  uint64_t bytes = 0;
  {
    std::lock_guard<std::mutex> guard(copy.lock);
    if (copy.chain) bytes = copy.chain->bytes();
  }
  Budget& b = budget();
  std::lock_guard<std::mutex> guard(b.lock);
  // Removing the entry and adding it at the back marks it most recently used and renews its size.
  // A copy without a chain just leaves the list.
  removeEntry(b, texture);
  if (bytes == 0) return;
  b.entries.push_back({texture, &copy, bytes});
  b.total += bytes;
  evict(b, texture);
}

// Call this before the texture or its copy is destroyed, because evict follows the stored copy
// pointer. It does nothing for a texture without an entry.
void ForgetProcessorCopy(IGLTexture* texture) {
  Budget& b = budget();
  std::lock_guard<std::mutex> guard(b.lock);
  removeEntry(b, texture);
}

}  // namespace orvix::glrender
