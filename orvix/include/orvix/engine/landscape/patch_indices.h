#pragma once
// The index lists of a terrain tile at one level of detail: level L draws
// every 2^L-th vertex of the (T+1)² grid, and each side whose neighbour is
// coarser is closed by fans that meet the neighbour's vertices only, so no
// crack opens between them. The lists are shared by every tile through one
// process-wide cache of device index arrays per (level, neighbour mask).
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace orvix::glrender {
class IIndexArray;
class IRenderDevice;
}  // namespace orvix::glrender

namespace orvix::engine::landscape {

// The neighbour mask: one byte per side, bit 7 set when the side needs
// stitching, bits 0 to 6 how many levels coarser the neighbour is.
enum PatchSide : int {
  kSidePrevRow = 0,  // the row-0 side
  kSideNextRow = 1,  // the row-T side
  kSidePrevCol = 2,  // the column-0 side
  kSideNextCol = 3,  // the column-T side
};
constexpr uint32_t kStitchFlag = 0x80;

// The mask byte of one side for a neighbour that many levels coarser.
constexpr uint32_t sideMask(PatchSide side, uint32_t levels) {
  return (kStitchFlag | (levels & 0x7F)) << (8 * side);
}

// A triangle list (three indices a triangle) over a tile of tileSize cells
// at the level, stitched on the sides the mask flags. A flagged side whose
// neighbour step would not fit the tile is drawn as if unflagged.
void buildListIndices(int32_t level, uint32_t mask, int32_t tileSize, std::vector<uint16_t>& out);
// One triangle strip over the tile, row pairs walked back and forth with
// repeated vertices at the turns; on a flagged side the edge vertices at odd
// multiples of the step move back one step, which closes a neighbour one
// level coarser. The level is capped so that two steps fit the tile.
void buildStripIndices(int32_t level, uint32_t mask, int32_t tileSize, std::vector<uint16_t>& out);
// The strip level cap: the largest level L at most level with 2 × 2^L ≤
// tileSize.
int32_t stripLevel(int32_t level, int32_t tileSize);

// A static device index array holding the list; null without a device, for
// an empty list, or when the device refuses it.
orvix::glrender::IIndexArray* uploadIndexList(orvix::glrender::IRenderDevice* device,
                                              const std::vector<uint16_t>& list);

// The process-wide cache: one device index array per level and mask, made
// on first request and kept until the view's teardown forgets them (the
// device that made them owns them). Collection asks for them; while the
// view's render thread holds the device's context, a new array is made
// there as a device job, and the collections until it has run find none
// (the tile draws nothing meanwhile).
class PatchExIndexCache {
 public:
  static PatchExIndexCache& instance();
  // The array of the list (strips when set), made through the device on
  // first use; null when the device refuses it or while its device job
  // is waiting.
  orvix::glrender::IIndexArray* find(orvix::glrender::IRenderDevice* device, int32_t level,
                                     uint32_t mask, int32_t tileSize, bool strips);
  // The arrays made so far.
  size_t size() const;
  // Forgets every array (the device that made them owns and frees them);
  // device jobs still waiting then make nothing.
  void forget();

 private:
  struct Key {
    int32_t tileSize;
    bool strips;
    uint32_t mask;
    bool operator<(const Key& other) const;
  };
  struct Slot {
    orvix::glrender::IIndexArray* array = nullptr;
    bool posted = false;  // a device job makes the array
  };
  Slot& slot(int32_t level, const Key& key);

  // The render thread's device jobs fill slots while collection reads them.
  mutable std::mutex mutex_;
  std::vector<std::map<Key, Slot>> levels_;
  uint64_t generation_ = 0;  // one more at each forget
};

}  // namespace orvix::engine::landscape
