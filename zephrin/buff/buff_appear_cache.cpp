// The appear cache: up to 99 buff entries in the order scripts added them.
#include <algorithm>

#include "orvix/kernel/logger.h"
#include "zephrin/buff_data.h"

namespace zephrin {

// Brings cCount back within the array. Methods that write to data call it first, because they use
// cCount as an index or an end.
void LuaBuff_Appear_Cache::clampCount(const char* caller) {
  if (cCount <= kMaxAppearCacheEntries) return;
  orvix::kernel::LogError(
      "[LuaBuff_Appear_Cache::%s] <qorwen> buff count(%d) over the max count(%d)! cut to it.\r\n",
      caller, cCount, kMaxAppearCacheEntries);
  cCount = kMaxAppearCacheEntries;
}

// Assigns only the base part, taking the record's count over as it is, hence the clamp afterwards.
void LuaBuff_Appear_Cache::copyRecord(const GMA2C_LuaBuff_Appear& record) {
  static_cast<GMA2C_LuaBuff_Appear&>(*this) = record;
  clampCount("copyRecord");
}

// Being const, it cannot repair cCount and caps the value it returns instead.
int LuaBuff_Appear_Cache::count() const { return std::min<int>(cCount, kMaxAppearCacheEntries); }

// Appends without looking for an entry of the same index, so duplicates can stand side by side. A
// full cache logs and drops the new entry.
void LuaBuff_Appear_Cache::addData(uint8_t index, uint8_t stackNum, uint16_t buffId, int32_t time,
                                   int32_t value1, int32_t value2) {
  clampCount("addData");
  if (cCount >= kMaxAppearCacheEntries) {
    orvix::kernel::LogError(
        "[LuaBuff_Appear_Cache::addData] <qorwen> buff is full! please check the max count "
        "macro.\r\n");
    return;
  }
  data[cCount] = LuaBuffData{index, stackNum, buffId, time, value1, value2};
  ++cCount;
}

// Removes the first entry with this index and closes the gap, keeping the order: deleting 7 from
// 4, 7, 9 leaves 4, 9. An unknown index changes nothing.
void LuaBuff_Appear_Cache::delData(uint8_t index) {
  clampCount("delData");
  LuaBuffData* end = data + cCount;
  LuaBuffData* found =
      std::find_if(data, end, [index](const LuaBuffData& entry) { return entry._cIndex == index; });
  if (found == end) return;
  std::copy(found + 1, end, found);
  --cCount;
}

// Updates every entry with this index, unlike delData, and leaves the buff id and values alone.
void LuaBuff_Appear_Cache::setData(uint8_t index, uint8_t stackNum, int32_t time) {
  clampCount("setData");
  for (int i = 0; i < cCount; ++i) {
    if (data[i]._cIndex != index) continue;
    data[i]._cStackNum = stackNum;
    data[i]._nTime = time;
  }
}

// The position counts from 0 in the array and is not the entry's _cIndex. The pointer leads into
// the array, so a later delData can put another entry behind it.
const LuaBuffData* LuaBuff_Appear_Cache::getData(int32_t position) const {
  if (position < 0 || position >= count()) return nullptr;
  return &data[position];
}

}  // namespace zephrin
