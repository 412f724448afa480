// The script classes of the buff entries and the appear cache.
#include <luabind/dependency_policy.hpp>
#include <luabind/luabind.hpp>

#include "zephrin/buff_data.h"

namespace zephrin {
namespace {

// Goes through count(), so scripts see the capped number even when the field itself is over the
// maximum.
int cacheCount(const LuaBuff_Appear_Cache& cache) { return cache.count(); }
int entryIndex(const LuaBuffData& entry) { return entry._cIndex; }
int entryStack(const LuaBuffData& entry) { return entry._cStackNum; }
int entryBuffId(const LuaBuffData& entry) { return entry._nBuffID; }

// Script numbers arrive as int and keep their low bits, as the native
// parameters of these widths would.
void addData(LuaBuff_Appear_Cache& cache, int index, int stackNum, int buffId, int32_t time,
             int32_t value1, int32_t value2) {
  // The casts drop the high bits without an error: an index of 257 becomes 1, and -1 becomes 255.
  cache.addData(static_cast<uint8_t>(index), static_cast<uint8_t>(stackNum),
                static_cast<uint16_t>(buffId), time, value1, value2);
}
// Narrowed in the same way as in addData, so an index finds the entry that was added under the
// same script number.
void delData(LuaBuff_Appear_Cache& cache, int index) { cache.delData(static_cast<uint8_t>(index)); }
void setData(LuaBuff_Appear_Cache& cache, int index, int stackNum, int32_t time) {
  cache.setData(static_cast<uint8_t>(index), static_cast<uint8_t>(stackNum), time);
}
// Positions start at 0, not at 1 as in Lua tables. The null for a position out of range reaches
// the script as nil.
const LuaBuffData* getData(const LuaBuff_Appear_Cache& cache, int32_t position) {
  return cache.getData(position);
}

}  // namespace

// Entries are read-only to scripts, as there are getters but no setters; changes go through the
// cache's setData. The scope registers nothing by itself until it is placed in a luabind module.
luabind::scope luaBuffDataScope() {
  return luabind::class_<LuaBuffData>("LuaBuffData")
      .property("_cIndex", &entryIndex)
      .property("_cStackNum", &entryStack)
      .property("_nBuffID", &entryBuffId)
      .def_readonly("_nTime", &LuaBuffData::_nTime)
      .def_readonly("_nValue1", &LuaBuffData::_nValue1)
      .def_readonly("_nValue2", &LuaBuffData::_nValue2);
}

// getData hands out a pointer into the cache's own array, so the dependency policy keeps the cache
// object alive for as long as a script holds the entry. LuaBuffData has to be registered too
// before a script can use the result.
luabind::scope buffAppearCacheScope() {
  return luabind::class_<LuaBuff_Appear_Cache>("LuaBuff_Appear_Cache")
      .property("cCount", &cacheCount)
      .def("addData", &addData)
      .def("delData", &delData)
      .def("setData", &setData)
      .def("getData", &getData, luabind::dependency(luabind::result, _1));
}

}  // namespace zephrin
