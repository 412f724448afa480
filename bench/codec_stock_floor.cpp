/*
 * Turns one encoded message into a flat pre-order list of values, then replays that list through
 * the stock Lua API, so the replay does no decoding of its own. PlanMessage must succeed first,
 * because BuildStockMessage reads the first entry unchecked. String entries point into the
 * message's bytes, which must stay alive and unmoved until the build is done. DescribeTable
 * renders a table from either library through the same templates, so that the two texts can be
 * compared.
 */
#include "codec_stock_floor.h"

#include <cstdio>
#include <cstring>

namespace orvix::bench {
namespace {

uint16_t readU16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

// Moves the caller's cursor past the table, recursing for nested ones. On false, values keeps
// whatever was planned before the bad byte.
bool planTable(const uint8_t*& at, const uint8_t* end, std::vector<PlannedValue>& values) {
  if (end - at < 2) return false;
  const int count = readU16(at);
  at += 2;
  // The table's entry goes in ahead of its elements: {7, {true}} plans as table 2, number 7, table
  // 1, boolean 1.
  values.push_back(PlannedValue{LUA_TTABLE, 0, nullptr, 0, count});
  for (int i = 0; i < count; ++i) {
    if (at == end) return false;
    const int tag = static_cast<int8_t>(*at++);
    PlannedValue value{tag, 0, nullptr, 0, 0};
    switch (tag) {
      case LUA_TNIL: break;
      case LUA_TBOOLEAN:
        if (at == end) return false;
        value.number = *at++ != 0;
        break;
      case LUA_TNUMBER:
        if (end - at < 8) return false;
        std::memcpy(&value.number, at, 8);
        at += 8;
        break;
      case LUA_TSTRING:
        // The first test guards the length read itself; a string of 5 bytes needs 7 here.
        if (end - at < 2 || end - at - 2 < readU16(at)) return false;
        value.length = readU16(at);
        value.text = reinterpret_cast<const char*>(at + 2);
        at += 2 + value.length;
        break;
      case LUA_TTABLE:
        if (!planTable(at, end, values)) return false;
        // The nested call has already pushed the table's entry, so the push below would add a
        // second one.
        continue;
      default: return false;
    }
    values.push_back(value);
  }
  return true;
}

// Fills the table on top of S with the elements of the planned table at
// values[at]; returns the position after it.
size_t fillStock(const StockLua& lua, StockState* S, const std::vector<PlannedValue>& values,
                 size_t at) {
  const int count = values[at++].count;
  for (int i = 1; i <= count; ++i) {
    const PlannedValue& value = values[at];
    switch (value.tag) {
      case LUA_TBOOLEAN: lua.pushBoolean(S, value.number != 0); break;
      case LUA_TNUMBER: lua.pushNumber(S, value.number); break;
      // The text ends at its first zero byte: "ab\0c" with length 4 is pushed as "ab".
      case LUA_TSTRING: lua.pushLString(S, value.text, strnlen(value.text, value.length)); break;
      case LUA_TTABLE:
        lua.createTable(S, value.count, 0);
        // The recursion returns the position after the nested elements, hence no further step of
        // at.
        at = fillStock(lua, S, values, at);
        lua.rawSetI(S, -2, i);
        continue;
      // A nil stores nothing but still uses up its index.
      default: ++at; continue;
    }
    lua.rawSetI(S, -2, i);
    ++at;
  }
  return at;
}

// The reads DescribeTable needs, from either library.
struct OurLua {
  static constexpr int kNil = LUA_TNIL, kBoolean = LUA_TBOOLEAN, kNumber = LUA_TNUMBER,
                       kString = LUA_TSTRING, kTable = LUA_TTABLE;
  static constexpr auto getTop = &lua_gettop;
  static constexpr auto setTop = &lua_settop;
  static constexpr auto rawGetI = &lua_rawgeti;
  static constexpr auto getField = &lua_getfield;
  static constexpr auto type = &lua_type;
  static constexpr auto toNumber = &lua_tonumber;
  static constexpr auto toBoolean = &lua_toboolean;
  static constexpr auto toLString = &lua_tolstring;
  static constexpr auto objLen = &lua_objlen;
};

template <class Lua, class State>
void describeValue(const Lua& lua, State* L, int index, std::string& out);

template <class Lua, class State>
void describeElements(const Lua& lua, State* L, int index, std::string& out) {
  out += '{';
  const int count = static_cast<int>(lua.objLen(L, index));
  for (int i = 1; i <= count; ++i) {
    lua.rawGetI(L, index, i);
    describeValue(lua, L, lua.getTop(L), out);
    // Pops one value.
    lua.setTop(L, -2);
    out += ',';
  }
  out += '}';
}

template <class Lua, class State>
void describeValue(const Lua& lua, State* L, int index, std::string& out) {
  const int type = lua.type(L, index);
  if (type == Lua::kNumber) {
    char number[32];
    // 17 significant digits tell any two different doubles apart.
    std::snprintf(number, sizeof number, "%.17g", lua.toNumber(L, index));
    out += number;
  } else if (type == Lua::kString) {
    size_t length = 0;
    const char* text = lua.toLString(L, index, &length);
    out += '"';
    out.append(text, length);
    out += '"';
  } else if (type == Lua::kBoolean) {
    out += lua.toBoolean(L, index) ? "true" : "false";
  } else if (type == Lua::kTable) {
    describeElements(lua, L, index, out);
  } else {
    out += "?";
  }
}

template <class Lua, class State>
std::string describe(const Lua& lua, State* L, int index) {
  std::string out;
  // A message of type 5 holding true and 2 reads 5{true,2,}.
  lua.getField(L, index, "wMsgType");
  describeValue(lua, L, lua.getTop(L), out);
  lua.setTop(L, -2);
  describeElements(lua, L, index, out);
  return out;
}

}  // namespace

bool PlanMessage(const std::vector<uint8_t>& message, uint16_t& type,
                 std::vector<PlannedValue>& values) {
  values.clear();
  if (message.size() < 2) return false;
  type = readU16(message.data());
  const uint8_t* at = message.data() + 2;
  const uint8_t* end = message.data() + message.size();
  // Bytes left over after the top table also fail the message.
  return planTable(at, end, values) && at == end;
}

void BuildStockMessage(const StockLua& lua, StockState* S, const char* name, uint16_t type,
                       const std::vector<PlannedValue>& values) {
  lua.createTable(S, values[0].count, 1);
  lua.pushNumber(S, type);
  lua.setField(S, -2, "wMsgType");
  // Storing the global pops the table, so it is fetched again for fillStock, which needs it on
  // top.
  lua.setField(S, StockLua::kGlobalsIndex, name);
  lua.getField(S, StockLua::kGlobalsIndex, name);
  fillStock(lua, S, values, 0);
  lua.setTop(S, -2);
}

std::string DescribeTable(lua_State* L, int index) { return describe(OurLua{}, L, index); }

std::string DescribeTable(const StockLua& lua, StockState* S, int index) {
  return describe(lua, S, index);
}

}  // namespace orvix::bench
