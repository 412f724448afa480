/*
 * Converts Lua tables to bytes and back: a u16 count, then a type byte and a value for each
 * element, with nested tables in the same layout. The functions at the end wrap their work in a
 * step for runProtected, so a script error comes back as StepResult::Raised instead of jumping
 * through the caller. Inside a step, encodeAt and decodeAt walk the elements and recurse through
 * their helpers, handing down the depth and a TablePath for log lines. Decoding advances one
 * shared position, so the order of reads is the format itself.
 */
#include "zephrin/table_codec_state.h"

#include <lauxlib.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <luabind/luabind.hpp>
#include <string>

#include "codec/byte_order.h"
#include "codec/received_fields.h"
#include "orvix/kernel/logger.h"
#include "script/lua_buffer.h"
#include "script/table_count.h"
#include "zephrin/lua_table_codec.h"

namespace zephrin::codec {
namespace {

using orvix::kernel::LogError;
using orvix::kernel::LogInfo;
using orvix::kernel::luaBuffer;

// The largest value a u16 field can hold; it bounds element counts, string lengths and object
// data.
constexpr uint32_t kMaxField = 65535;

// The steps below raise script errors (through the core's long jumps), so
// their frames hold nothing that needs a destructor; what needs one lives
// in the small helpers that return before anything can raise.

int absolute(lua_State* L, int index) {
  // Negative indices shift when something is pushed, so they are resolved first: with five values
  // on the stack, -1 becomes 5. Pseudo-indices such as the registry's are not relative to the top
  // and pass unchanged.
  return index > 0 || index <= LUA_REGISTRYINDEX ? index : lua_gettop(L) + index + 1;
}

bool appendU16(LuaMsgBuffer& buffer, uint32_t value) {
  uint8_t bytes[2];
  storeU16(bytes, static_cast<uint16_t>(value));
  return buffer.append(bytes, sizeof bytes);
}

// The caller must have checked length against kMaxField. The prefix keeps only 16 bits, so 65536
// would be written as 0 and followed by 65536 bytes.
bool appendField(LuaMsgBuffer& buffer, const void* bytes, size_t length) {
  return appendU16(buffer, static_cast<uint32_t>(length)) && buffer.append(bytes, length);
}

// Log lines print lengths with %d, so a size_t is clamped to INT_MAX first.
int printable(size_t length) { return static_cast<int>(std::min<size_t>(length, INT_MAX)); }

// Pushes a new "luaBuffer": an empty owned one without bytes, or one that
// borrows the given bytes. False when the state does not know the class.
bool pushBufferObject(lua_State* L, const uint8_t* borrowed, uint32_t length) {
  try {
    // The C++ objects live and die inside this block, before the caller can raise a script error
    // that might jump over their destructors.
    luaBuffer buffer = borrowed != nullptr ? luaBuffer(borrowed, length) : luaBuffer();
    luabind::object(L, buffer).push(L);
    return true;
  } catch (...) {
    return false;
  }
}

// Raising is kept apart from building the object: by the time lua_error runs, pushBufferObject has
// returned and its locals are gone.
void pushBufferOrRaise(lua_State* L, const uint8_t* borrowed, uint32_t length) {
  if (!pushBufferObject(L, borrowed, length)) {
    lua_pushliteral(L, "the script class luaBuffer is not registered");
    lua_error(L);
  }
}

luaBuffer* bufferAt(lua_State* L, int index) {
  try {
    // The pointer refers to the object held by the userdata, so it is good only while that value
    // stays on the stack or is otherwise referenced. A value of another class gives null.
    return luabind::object_cast<luaBuffer*>(luabind::object(luabind::from_stack(L, index)));
  } catch (...) {
    return nullptr;
  }
}

// The name of a table in log lines: the root's name and the indices down to
// it ("SendMsg[3][1]"), put together only when a line is written.
struct TablePath {
  // root counts only when parent is null. Nested nodes sit in the frames of the recursive calls
  // and point at their caller's node, so a walk allocates nothing for names and leaves nothing to
  // destroy when a script error jumps out.
  const char* root;
  const TablePath* parent;
  int index;
  std::string text() const {
    return parent == nullptr ? std::string(root)
                             : parent->text() + "[" + std::to_string(index) + "]";
  }
};

// Pushes a new table sized for the encoding at position: its count, but
// never more elements than the bytes left could hold, and fields named
// fields. (A table whose hash part is full when a field is set is rehashed,
// and a rehash before the elements are stored would drop the array part.)
void newTableFor(lua_State* L, ByteSpan bytes, int32_t position, int fields = 0) {
  // An element takes at least its type byte, so the bytes after the count bound the table. A count
  // of 1000 with 10 bytes left reserves 10 slots, which keeps a short message from causing a huge
  // allocation. Without room for a count the table starts empty, and decodeAt reports the problem.
  int count = 0;
  if (position >= 0 && static_cast<int64_t>(position) + 2 <= bytes.size)
    count = std::min<int>(loadU16(bytes.data + position), bytes.size - position - 2);
  lua_createtable(L, count, fields);
}

uint16_t messageType(lua_Number number) {
  // Values that do not fit int64_t, and NaN, are turned away because casting them is undefined.
  // The rest keep their low 16 bits after dropping the fraction: 65537 gives 1 and -1 gives 65535.
  if (!std::isfinite(number) || std::fabs(number) >= 9.2e18) return 0;
  return static_cast<uint16_t>(static_cast<uint64_t>(static_cast<int64_t>(number)));
}

bool encodeAt(lua_State* L, int index, LuaMsgBuffer& buffer, const TablePath& name, int depth);

// Pushes the member of the value at index; nil for a userdata without a
// metatable, which has no members to look up.
void pushMember(lua_State* L, int index, const char* member) {
  if (lua_type(L, index) == LUA_TUSERDATA) {
    if (lua_getmetatable(L, index) == 0) {
      lua_pushnil(L);
      return;
    }
    lua_pop(L, 1);
  }
  // This is an ordinary lookup, so an __index metamethod may run here and may raise.
  lua_getfield(L, index, member);
}

// The string at index as a u16 length and its bytes, zero bytes included.
bool appendText(lua_State* L, int index, LuaMsgBuffer& buffer, const TablePath& name, int i) {
  size_t length = 0;
  // Callers have checked that the value is a string, so nothing is converted in place. The text
  // pointer holds as long as that string stays on the stack.
  const char* text = lua_tolstring(L, index, &length);
  if (length > kMaxField) {
    LogError(
        "[LuaUtil::encodeTable]:Table(%s) parameter(%d) string len(%d) < 0 or overrange(%d)! "
        "\r\n",
        name.text().c_str(), i, printable(length), kMaxField);
    return false;
  }
  return appendField(buffer, text, length);
}

// The userdata element at index: class name and data.
bool encodeMessageObject(lua_State* L, int element, int i, LuaMsgBuffer& buffer,
                         const TablePath& name) {
  // The values pushed from here on are not popped on any return; encodeAt cuts the stack back
  // below the element afterwards.
  pushMember(L, element, "getRegName");
  if (!lua_isfunction(L, -1)) {
    LogError(
        "[LuaUtil::encodeTable]:Table(%s): SendMsg[%d] is userdata, but not find getRegName() "
        "function! \r\n",
        name.text().c_str(), i);
    return false;
  }
  // The method is called with the object as its self argument, like object:getRegName() in a
  // script.
  lua_pushvalue(L, element);
  lua_call(L, 1, 1);
  if (lua_type(L, -1) != LUA_TSTRING) {
    LogError("[LuaUtil::encodeTable]:Table(%s): SendMsg[%d]:getRegName() return not string! \r\n",
             name.text().c_str(), i);
    return false;
  }
  if (!appendText(L, -1, buffer, name, i)) return false;
  // The script method gets an empty buffer object to fill. Its stack slot is kept in view so that
  // the data can be read back after the call has consumed its own arguments.
  pushBufferOrRaise(L, nullptr, 0);
  const int view = lua_gettop(L);
  pushMember(L, element, "createBuffForLuaMsg");
  if (!lua_isfunction(L, -1)) {
    LogError(
        "[LuaUtil::encodeTable]:Table(%s): SendMsg[%d] is userdata, but not find "
        "createBuffForLuaMsg() function! \r\n",
        name.text().c_str(), i);
    return false;
  }
  lua_pushvalue(L, element);
  lua_pushvalue(L, view);
  lua_call(L, 2, 0);
  const luaBuffer* data = bufferAt(L, view);
  // A view that cannot be cast counts as empty, and an empty one is written as length 0 with no
  // bytes after it.
  const uint32_t size = data != nullptr ? data->GetSize() : 0;
  if (size > kMaxField) {
    LogError(
        "[LuaUtil::encodeTable]:Table(%s): SendMsg[%d]:createBuffForLuaMsg() data len(%d) "
        "overrange(%d)! \r\n",
        name.text().c_str(), i, printable(size), kMaxField);
    return false;
  }
  return appendField(buffer, size > 0 ? data->GetData() : nullptr, size);
}

bool encodeElement(lua_State* L, int element, int i, LuaMsgBuffer& buffer, const TablePath& name,
                   int depth) {
  const int type = lua_type(L, element);
  // The type number is stored as a signed byte, so LUA_TNONE (-1) becomes 0xFF and decodeAt gets
  // -1 back through the same cast.
  const uint8_t tag = static_cast<uint8_t>(static_cast<int8_t>(type));
  // The tag goes out before the value is looked at, so a failed encoding leaves partial bytes in
  // the buffer.
  if (!buffer.append(&tag, 1)) return false;
  switch (type) {
    case LUA_TNONE:
    case LUA_TNIL:
      LogInfo("[LuaUtil::encodeTable]:Table(%s): SendMsg[%d] is nil / none! \r\n",
              name.text().c_str(), i);
      // A nil element is its tag alone; it still takes a place, so the elements after it keep
      // their indices.
      return true;
    case LUA_TBOOLEAN: {
      const uint8_t value = lua_toboolean(L, element) ? 1 : 0;
      // One byte, 0 or 1, whereas the decoder takes any nonzero byte as true.
      return buffer.append(&value, 1);
    }
    case LUA_TNUMBER: {
      uint8_t bytes[8];
      storeDouble(bytes, lua_tonumber(L, element));
      return buffer.append(bytes, sizeof bytes);
    }
    case LUA_TSTRING: return appendText(L, element, buffer, name, i);
    case LUA_TTABLE: {
      // A nested node has no root name; its text comes from the parent's path and this index.
      const TablePath nested{nullptr, &name, i};
      if (!encodeAt(L, element, buffer, nested, depth + 1)) {
        LogError("[LuaUtil::encodeTable]:Table(%s): LUA_TTABLE: read Table(%s) return false! \r\n",
                 name.text().c_str(), nested.text().c_str());
        return false;
      }
      return true;
    }
    case LUA_TUSERDATA: return encodeMessageObject(L, element, i, buffer, name);
    default:
      LogError("[LuaUtil::encodeTable]:Table(%s): SendMsg[%d]'s type(%s) cannot send! \r\n",
               name.text().c_str(), i, lua_typename(L, type));
      return false;
  }
}

bool encodeAt(lua_State* L, int index, LuaMsgBuffer& buffer, const TablePath& name, int depth) {
  // The outermost table has depth 1, so kMaxTableDepth itself is still accepted. The check also
  // ends the recursion for a table that contains itself.
  if (depth > kMaxTableDepth) {
    LogError("[LuaUtil::encodeTable]:Table(%s): tables nest deeper than %d! \r\n",
             name.text().c_str(), kMaxTableDepth);
    return false;
  }
  // Every nesting level keeps its element on the Lua stack while the next one runs, so each level
  // reserves its own slots. This raises a script error when the stack cannot grow.
  luaL_checkstack(L, 8, "table codec");
  const int count = orvix::script::TableCount(L, index);
  // The unsigned cast lets one comparison catch both ends, since a count of -1 becomes 4294967295.
  if (static_cast<uint32_t>(count) > kMaxField) {
    LogError("[LuaUtil::encodeTable]: Table(%s) GetN() return (%d) < 0 or overrange(%d)! \r\n",
             name.text().c_str(), count, kMaxField);
    return false;
  }
  if (!appendU16(buffer, static_cast<uint32_t>(count))) return false;
  // Without a metatable an ordinary read is a raw one.
  const bool plain = lua_getmetatable(L, index) == 0;
  // lua_getmetatable pushes only when it finds a metatable, so the pop must depend on the result.
  if (!plain) lua_pop(L, 1);
  for (int i = 1; i <= count; ++i) {
    if (plain) {
      lua_rawgeti(L, index, i);
    } else {
      lua_pushinteger(L, i);
      // With a metatable the read goes through __index, so a proxy table sends the values it shows
      // to scripts.
      lua_gettable(L, index);
    }
    const int element = lua_gettop(L);
    const bool ok = encodeElement(L, element, i, buffer, name, depth);
    // Drops the element and whatever its encoder left above it, before the result is examined, so
    // the stack does not grow with the count.
    lua_settop(L, element - 1);
    if (!ok) return false;
  }
  return true;
}

// True when the value at index is a message class: a table or userdata
// whose "getRegName" and "createBuffForLuaMsg" are functions.
bool isMessageClass(lua_State* L, int index) {
  const int type = lua_type(L, index);
  if (type != LUA_TTABLE && type != LUA_TUSERDATA) return false;
  pushMember(L, index, "getRegName");
  pushMember(L, index, "createBuffForLuaMsg");
  // Both lookups are on the stack at once: -1 is the later one, -2 the earlier.
  const bool methods = lua_isfunction(L, -1) && lua_isfunction(L, -2);
  lua_pop(L, 2);
  return methods;
}

// Ends the borrow of a view that pushBufferOrRaise made.
void endBorrow(lua_State* L, int index) {
  if (luaBuffer* view = bufferAt(L, index)) view->EndBorrow();
}

bool decodeMessageObject(lua_State* L, int table, int i, ByteSpan bytes, int32_t& position,
                         const TablePath& name) {
  const uint8_t* field = nullptr;
  // The layout is a u16 name length, the name, a u16 data length and the data. All four parts are
  // checked before any script code runs.
  if (!takeField(Field::ClassNameLength, position, 2, bytes, field, i)) return false;
  const uint16_t nameLength = loadU16(field);
  if (!takeField(Field::ClassName, position, nameLength, bytes, field, i)) return false;
  // The name ends at its first zero byte, while position has already passed the full stored
  // length. The pushed copy is zero-terminated and stays on the stack, which keeps className valid
  // for the lookup and the log line.
  lua_pushlstring(L, reinterpret_cast<const char*>(field),
                  strnlen(reinterpret_cast<const char*>(field), nameLength));
  const char* className = lua_tostring(L, -1);
  if (!takeField(Field::DataLength, position, 2, bytes, field, i)) return false;
  const uint16_t dataLength = loadU16(field);
  if (!takeField(Field::Data, position, dataLength, bytes, field, i)) return false;
  // The name comes from the message and may match any global, so the value found must pass
  // isMessageClass before it is called.
  lua_getfield(L, LUA_GLOBALSINDEX, className);
  const int messageClass = lua_gettop(L);
  if (!isMessageClass(L, messageClass)) {
    LogError(
        "[LuaUtil::decodeTable]:Table(%s): parameter(%d)'s class(%s) is not a message class! "
        "\r\n",
        name.text().c_str(), i, className);
    return false;
  }
  // The view borrows the received bytes without a copy, which is why its borrow has to end before
  // this function is left.
  pushBufferOrRaise(L, field, dataLength);
  const int view = lua_gettop(L);
  lua_pushvalue(L, messageClass);
  lua_pushvalue(L, view);
  // The class is called with the view as its only argument and returns the new object. The inner
  // protected call gives control back here even when the constructor raises.
  const int status = lua_pcall(L, 1, 1, 0);
  // This comes before the error is raised again. A script could have kept the view, and the bytes
  // behind it belong to the caller.
  endBorrow(L, view);
  // The error value is still on top of the stack, so runProtected's outer call receives it
  // unchanged.
  if (status != 0) lua_error(L);
  // The store is raw, so no __newindex runs, and it pops the new object.
  lua_rawseti(L, table, i);
  return true;
}

bool decodeAt(lua_State* L, int table, ByteSpan bytes, int32_t& position, const TablePath& name,
              int depth);

// Element i of the table at index: a new table, stored before it is filled
// (a failed decode leaves it partly filled in place). The store is an
// ordinary one; into a table without a metatable that is a raw one.
bool decodeNested(lua_State* L, int table, bool plain, int i, ByteSpan bytes, int32_t& position,
                  const TablePath& name, int depth) {
  newTableFor(L, bytes, position);
  const int nested = lua_gettop(L);
  if (plain) {
    // Storing pops its value, so a second reference is pushed and the table itself stays on the
    // stack to be filled.
    lua_pushvalue(L, nested);
    lua_rawseti(L, table, i);
  } else {
    lua_pushinteger(L, i);
    lua_pushvalue(L, nested);
    lua_settable(L, table);
  }
  const TablePath nestedName{nullptr, &name, i};
  const bool decoded = decodeAt(L, nested, bytes, position, nestedName, depth + 1);
  if (!decoded)
    LogError("[LuaUtil::decodeTable]:Table(%s): LUA_TTABLE: write Table(%s) return false! \r\n",
             name.text().c_str(), nestedName.text().c_str());
  // Cuts away the nested table and anything a failed decode left above it.
  lua_settop(L, nested - 1);
  return decoded;
}

bool decodeAt(lua_State* L, int table, ByteSpan bytes, int32_t& position, const TablePath& name,
              int depth) {
  if (depth > kMaxTableDepth) {
    LogError("[LuaUtil::decodeTable]:Table(%s): tables nest deeper than %d! \r\n",
             name.text().c_str(), kMaxTableDepth);
    return false;
  }
  luaL_checkstack(L, 8, "table codec");
  const uint8_t* field = nullptr;
  // A count larger than the data fails at the first missing field: a count of 3 with bytes for two
  // elements stops at element 3's type, with elements 1 and 2 already stored.
  if (!takeField(Field::Count, position, 2, bytes, field, 0)) return false;
  const int count = loadU16(field);
  const bool plain = lua_getmetatable(L, table) == 0;
  if (!plain) lua_pop(L, 1);
  // Every branch leaves the stack as it found it.
  for (int i = 1; i <= count; ++i) {
    if (!takeField(Field::Type, position, 1, bytes, field, i)) return false;
    const int tag = static_cast<int8_t>(field[0]);
    switch (tag) {
      case LUA_TNONE:
      case LUA_TNIL:
        // Nothing is stored for a nil, so a value that a caller's table already has at this index
        // stays there.
        LogInfo("[LuaUtil::decodeTable]:Table(%s): AcceptMsg[%d] is nil / none! \r\n",
                name.text().c_str(), i);
        break;
      case LUA_TBOOLEAN:
        if (!takeField(Field::Boolean, position, 1, bytes, field, i)) return false;
        lua_pushboolean(L, field[0] != 0);
        lua_rawseti(L, table, i);
        break;
      case LUA_TNUMBER:
        if (!takeField(Field::Number, position, 8, bytes, field, i)) return false;
        lua_pushnumber(L, loadDouble(field));
        lua_rawseti(L, table, i);
        break;
      case LUA_TSTRING: {
        if (!takeField(Field::StringLength, position, 2, bytes, field, i)) return false;
        const uint16_t length = loadU16(field);
        if (!takeField(Field::String, position, length, bytes, field, i)) return false;
        const char* text = reinterpret_cast<const char*>(field);
        // The string ends at its first zero byte, but position has moved by the full length, so
        // the next element is read from the right place.
        lua_pushlstring(L, text, strnlen(text, length));
        lua_rawseti(L, table, i);
        break;
      }
      case LUA_TTABLE:
        if (!decodeNested(L, table, plain, i, bytes, position, name, depth)) return false;
        break;
      case LUA_TUSERDATA: {
        // decodeMessageObject leaves its name, class and view on the stack; the saved top clears
        // them before the next element.
        const int top = lua_gettop(L);
        if (!decodeMessageObject(L, table, i, bytes, position, name)) return false;
        lua_settop(L, top);
        break;
      }
      case LUA_TLIGHTUSERDATA:
      case LUA_TFUNCTION:
      case LUA_TTHREAD:
        // The encoder refuses these types and their tags carry no value to read, so the whole
        // decode stops here.
        LogError(
            "[LuaUtil::decodeTable]:Table(%s): when read parameter(%d)'s type(%d) cannot send! "
            "\r\n",
            name.text().c_str(), i, tag);
        return false;
      default: break;
    }
  }
  return true;
}

// Runs step(L) protected; the table at tableIndex (0: none) is passed to it
// at index 2.
template <class Step>
StepResult runProtected(lua_State* L, int tableIndex, Step& step) {
  // Carries the step and its result across the C call. It lives in this frame and is passed by
  // address, which holds because lua_pcall returns before the frame ends.
  struct Call {
    Step* step;
    bool result;
    static int run(lua_State* L) {
      Call* call = static_cast<Call*>(lua_touserdata(L, 1));
      call->result = (*call->step)(L);
      return 0;
    }
  } call{&step, false};
  // Has to be resolved before the two pushes below, which would shift a relative index.
  const int table = tableIndex == 0 ? 0 : absolute(L, tableIndex);
  lua_pushcfunction(L, &Call::run);
  lua_pushlightuserdata(L, &call);
  if (table != 0)
    lua_pushvalue(L, table);
  else
    lua_pushnil(L);
  // On an error the error value stays on the stack for the caller. Otherwise the stack is as
  // before, since whatever the step left behind goes away with the called function's own stack.
  if (lua_pcall(L, 2, 0, 0) != 0) return StepResult::Raised;
  return call.result ? StepResult::Done : StepResult::Failed;
}

// Index 1 holds the pointer to Call; index 2 holds the table, or nil for a step that finds its
// own.
constexpr int kStepTable = 2;

}  // namespace

StepResult encodeOn(lua_State* L, int tableIndex, LuaMsgBuffer& buffer, const char* tableName) {
  const char* name = tableName != nullptr ? tableName : "";
  // The step captures by reference only, so a script error can jump out of it without skipping a
  // destructor.
  auto step = [&](lua_State* S) {
    if (!lua_istable(S, kStepTable)) {
      LogError("[LuaUtil::encodeTable]: Table(%s) is not a table! \r\n", name);
      return false;
    }
    // The temporary TablePath lasts until encodeAt returns, long enough for the nested nodes that
    // point at it.
    return encodeAt(S, kStepTable, buffer, TablePath{name, nullptr, 0}, 1);
  };
  return runProtected(L, tableIndex, step);
}

StepResult decodeOn(lua_State* L, int tableIndex, ByteSpan bytes, int32_t& position,
                    const char* tableName) {
  const char* name = tableName != nullptr ? tableName : "";
  auto step = [&](lua_State* S) {
    if (!lua_istable(S, kStepTable)) {
      LogError("[LuaUtil::decodeTable]:Table(%s) is not a table! \r\n", name);
      return false;
    }
    // On failure position stays where reading stopped, and the elements decoded so far remain in
    // the caller's table.
    return decodeAt(S, kStepTable, bytes, position, TablePath{name, nullptr, 0}, 1);
  };
  return runProtected(L, tableIndex, step);
}

StepResult readSendMsgOn(lua_State* L, const char* tableName, LuaMsgBuffer& buffer) {
  if (tableName == nullptr || tableName[0] == '\0') {
    LogError("[LuaUtil::ReadSendMsg]: sSendMsgTableName is null! \r\n");
    return StepResult::Failed;
  }
  auto step = [&](lua_State* S) {
    // The lookup happens inside the step because a metatable on the globals may run script code
    // that raises.
    lua_getfield(S, LUA_GLOBALSINDEX, tableName);
    const int table = lua_gettop(S);
    if (!lua_istable(S, table)) {
      LogError("[LuaUtil::ReadSendMsg]: nObjType no valid ! \r\n");
      LogError("[LuaUtil::ReadSendMsg]: sSendMsgTableName:%s is not a table in lua! \r\n",
               tableName);
      return false;
    }
    lua_getfield(S, table, "wMsgType");
    if (lua_type(S, -1) != LUA_TNUMBER) {
      LogError("[LuaUtil::ReadSendMsg]: nObjType no valid ! \r\n");
      LogError("[LuaUtil::ReadSendMsg]: Table.%s is not number! \r\n", "wMsgType");
      return false;
    }
    const uint16_t type = messageType(lua_tonumber(S, -1));
    // Cleared only once the table and its type have been checked, so an earlier failure keeps the
    // buffer's old contents, while a later one leaves a partial message in it.
    buffer.clear();
    // The message is the u16 type followed by the table's encoding; "wMsgType" is a named field,
    // so the walk over the indices does not repeat it.
    if (!appendU16(buffer, type)) return false;
    if (!encodeAt(S, table, buffer, TablePath{tableName, nullptr, 0}, 1)) {
      LogError("[LuaUtil::ReadSendMsg]:wMsgType(%d): encodeTable() error! \r\n", type);
      return false;
    }
    return true;
  };
  return runProtected(L, 0, step);
}

StepResult writeSendMsgOn(lua_State* L, const char* tableName, ByteSpan bytes) {
  if (tableName == nullptr || tableName[0] == '\0') {
    LogError("[LuaUtil::WriteSendMsg]: sAcceptMsgTableName is null! \r\n");
    return StepResult::Failed;
  }
  if (bytes.size < 2) {
    LogError("[LuaUtil::WriteSendMsg]: buff leng(%d) not enough! \r\n", bytes.size);
    return StepResult::Failed;
  }
  const uint16_t type = loadU16(bytes.data);
  auto step = [&](lua_State* S) {
    // Starts at 2 because the count follows the message type.
    newTableFor(S, bytes, 2, 1);  // the elements and "wMsgType"
    const int table = lua_gettop(S);
    lua_pushnumber(S, type);
    lua_setfield(S, table, "wMsgType");
    // The table becomes the global before it is filled, so a failed decode leaves the new, partly
    // filled table under that name and the previous value is replaced.
    lua_pushvalue(S, table);
    lua_setfield(S, LUA_GLOBALSINDEX, tableName);
    // A message of two bytes is a type without a table; it has no count, so decodeAt would report
    // a failure.
    if (bytes.size == 2) return true;
    int32_t position = 2;
    if (!decodeAt(S, table, bytes, position, TablePath{tableName, nullptr, 0}, 1)) {
      LogError("[LuaUtil::WriteSendMsg]: decodeTable() return false! \r\n");
      return false;
    }
    // Bytes left over are logged but the message still counts as read; recordFinished, by
    // contrast, fails on them.
    if (position != bytes.size)
      LogError("[LuaUtil::WriteSendMsg]:wMsgType:%d size error! \r\n", type);
    return true;
  };
  return runProtected(L, 0, step);
}

bool recordBody(ByteSpan record, ByteSpan& body) {
  const uint32_t length = record.size >= 4 ? loadU32(record.data) : 0;
  // The size is tested first, so the subtraction cannot go negative and the cast is exact. A
  // record of 10 bytes may state a length of up to 6.
  if (record.size < 4 || length > static_cast<uint32_t>(record.size - 4)) {
    LogError(
        "[AppendLuaDataStream::stream2LuaTable]: record length(%u) runs past the %d bytes "
        "available! \r\n",
        length, record.size);
    return false;
  }
  // The body is cut to the stated length, so bytes of a following record are out of the decoder's
  // reach.
  body = ByteSpan{record.data + 4, static_cast<int32_t>(length)};
  return true;
}

bool recordFinished(StepResult decoded, int32_t position, ByteSpan body, uint32_t* recordSize) {
  if (decoded != StepResult::Done) {
    LogError("[AppendLuaDataStream::stream2LuaTable]: decodeTable() return error! \r\n");
    return false;
  }
  if (position != body.size) {
    LogError("[AppendLuaDataStream::stream2LuaTable]: read size error! \r\n");
    return false;
  }
  // Adds the four bytes of the length prefix, so a body of 6 reports 10, the distance to whatever
  // follows. On failure the caller's value is untouched.
  if (recordSize != nullptr) *recordSize = static_cast<uint32_t>(body.size) + 4;
  return true;
}

StepResult stream2LuaTableOn(lua_State* L, int tableIndex, ByteSpan record, uint32_t* recordSize) {
  ByteSpan body;
  if (!recordBody(record, body)) return StepResult::Failed;
  int32_t position = 0;
  const StepResult decoded = decodeOn(L, tableIndex, body, position, "");
  // Returned at once because the error value is still on the stack, for the caller to report.
  if (decoded == StepResult::Raised) return decoded;
  return recordFinished(decoded, position, body, recordSize) ? StepResult::Done
                                                             : StepResult::Failed;
}

}  // namespace zephrin::codec
