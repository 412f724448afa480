#pragma once
// The floor of receiving a script message: the values of a table encoding
// laid out in advance, made into tables and strings through the C API of
// Debian's stock Lua (stock_lua.h), exactly as the decoder makes them in
// ours: each table created with its element count, each element stored
// with a raw set at its index.
#include <lua.h>

#include <cstdint>
#include <string>
#include <vector>

#include "stock_lua.h"

namespace orvix::bench {

// One value of the encoding in pre-order: a table is followed by its count
// of elements.
struct PlannedValue {
  int tag;           // the Lua type number (1 boolean, 3 number, 4 string, 5 table, 0 nil)
  double number;     // number; boolean as 0 or 1
  const char* text;  // string bytes, inside the encoded message
  size_t length;     // string length
  int count;         // table element count
};

// The values of a message (u16 type, then a table encoding) of the tags
// 0, 1, 3, 4 and 5; false for anything else or a short message.
bool PlanMessage(const std::vector<uint8_t>& message, uint16_t& type,
                 std::vector<PlannedValue>& values);

// Builds the message's table in S as the decoder does: a table with room
// for the top count and one field, its "wMsgType", stored as the global
// name, then filled.
void BuildStockMessage(const StockLua& lua, StockState* S, const char* name, uint16_t type,
                       const std::vector<PlannedValue>& values);

// Canonical text of the table at index (its "wMsgType" and elements
// 1..length, nested tables inline), in our state and in a stock one.
std::string DescribeTable(lua_State* L, int index);
std::string DescribeTable(const StockLua& lua, StockState* S, int index);

}  // namespace orvix::bench
