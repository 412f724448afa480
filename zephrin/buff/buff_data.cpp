// Binary buff data into a script table.
#include <lua.h>

#include "codec/byte_order.h"
#include "orvix/kernel/logger.h"
#include "zephrin/buff_data.h"

namespace zephrin {
namespace {

// One optional field: the mask bit that says it is present, and the table key it is stored under.
struct Field {
  uint8_t bit;
  const char* key;
};

// The order here is the order of the values in the data, with the integers ahead of the single
// bytes. Moving a row would assign bytes to the wrong key.
constexpr Field kIntFields[] = {{BUFFDATA_ID, "_nID"},         {BUFFDATA_TIME, "_nTime"},
                                {BUFFDATA_VALUE1, "_nValue1"}, {BUFFDATA_VALUE2, "_nValue2"},
                                {BUFFDATA_VALUE3, "_nValue3"}, {BUFFDATA_VALUE4, "_nValue4"}};
constexpr Field kByteFields[] = {{BUFFDATA_INDEX, "_nIndex"}, {BUFFDATA_STACK, "_nStack"}};

}  // namespace

// Absent fields take no bytes and their keys are not touched. On a short buffer the fields read so
// far stay in the table; bytes left over at the end are no error.
bool decodeLuaBuffData(const luabind::object& table, const uint8_t* data, uint8_t mask,
                       int32_t length) {
  if (!table.is_valid() || luabind::type(table) != LUA_TTABLE) {
    orvix::kernel::LogError("[decodeLuaBuffData] <qorwen> para objTable is't a lua table!\r\n");
    return false;
  }
  // Counts down before each read, so data is never read past length. A mask with BUFFDATA_ID and
  // BUFFDATA_STACK uses 4 + 1 = 5 bytes, and with a length of 4 fails at the stack.
  int64_t left = length;
  for (const Field& field : kIntFields) {
    if ((mask & field.bit) == 0) continue;
    left -= 4;
    if (left < 0) {
      orvix::kernel::LogError(
          "[decodeLuaBuffData] <qorwen> read int error! size is too short!\r\n");
      return false;
    }
    table[field.key] = static_cast<int32_t>(codec::loadU32(data));
    data += 4;
  }
  for (const Field& field : kByteFields) {
    if ((mask & field.bit) == 0) continue;
    left -= 1;
    if (left < 0) {
      orvix::kernel::LogError(
          "[decodeLuaBuffData] <qorwen> read Uint8 error! size is too short!\r\n");
      return false;
    }
    table[field.key] = static_cast<int>(*data);
    data += 1;
  }
  return true;
}

// With every mask bit set, six integers and two bytes are read, 26 bytes in all.
bool decodeLuaBuffDataFull(const luabind::object& table, const uint8_t* data, int32_t length) {
  return decodeLuaBuffData(table, data, 0xFF, length);
}

}  // namespace zephrin
