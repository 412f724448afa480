#pragma once
// The rules the inventory and the bank share for their paged slots: the
// room (the base and a VIP extra, never past the slots) and a slot's cell
// on the page shown.
#include <algorithm>
#include <cstdint>

namespace client::dialogs {

// No cell: the slot is on another page.
inline constexpr uint8_t kNoPageCell = 255;

// The extra is read unsigned and added in 64 bits, so that a large extra
// room never wraps below the base.
inline int32_t PagedRoom(uint32_t extra, int32_t base, int32_t slots) {
  return static_cast<int32_t>(
      std::min<uint64_t>(static_cast<uint64_t>(base) + extra, static_cast<uint64_t>(slots)));
}

inline uint8_t SlotToPageCell(int32_t slot, uint32_t page, int32_t cellsPerPage) {
  const int32_t first = static_cast<int32_t>(page) * cellsPerPage;
  if (slot < first || slot >= first + cellsPerPage) return kNoPageCell;
  return static_cast<uint8_t>(slot - first);
}

}  // namespace client::dialogs
