/*
 * Walks tables, functions, userdata and threads from the Lua registry and returns a table that
 * maps object addresses to a text of the references holding them. The visit functions recurse
 * through visitObject, and a visit takes its value off the top of the stack it is given.
 * claimObject lets only the first arrival walk an object, which is what ends cycles. Results
 * gather in six tables at fixed positions on a separate work thread, so code that pushes there
 * must leave that stack balanced. describeKind then turns them into text.
 */
#include "script_debugger/snapshot.h"

#include <lauxlib.h>
#include <lua.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "script_debugger/value_text.h"

namespace orvix::script::debugger {
namespace {

// Positions of the work thread's tables.
enum : int { kTables = 1, kFunctions = 2, kSources = 3, kThreads = 4, kUserdata = 5, kReached = 6 };

// The result doubles as the stack position of that type's work table. 0 is no valid position and
// marks what is not tracked, such as strings, numbers and light userdata.
int kindOf(int type) {
  switch (type) {
    case LUA_TTABLE: return kTables;
    case LUA_TFUNCTION: return kFunctions;
    case LUA_TUSERDATA: return kUserdata;
    case LUA_TTHREAD: return kThreads;
    default: return 0;
  }
}

// The text of a key or value in a path.
std::string keyText(lua_State* L, int index) {
  char text[128];
  switch (lua_type(L, index)) {
    case LUA_TNIL: return "[nil]";
    case LUA_TBOOLEAN: return lua_toboolean(L, index) ? "[true]" : "[false]";
    case LUA_TNUMBER: std::snprintf(text, sizeof text, "[%g]", lua_tonumber(L, index)); return text;
    // Only a real string goes through lua_tolstring: on a number it would convert the slot in
    // place, and lua_next could no longer continue from the changed key.
    case LUA_TSTRING: {
      size_t length = 0;
      const char* s = lua_tolstring(L, index, &length);
      return std::string(s, length);
    }
    default: {
      std::snprintf(text, sizeof text, "[%s:%p]", lua_typename(L, lua_type(L, index)),
                    lua_topointer(L, index));
      std::string out = text;
      if (lua_type(L, index) == LUA_TUSERDATA) out += UserdataText(L, index);
      return out;
    }
  }
}

void visitObject(lua_State* L, lua_State* work, const void* parent, const std::string& description);

// The thread that called snapshot(): its own text starts at the caller's
// frame, also when the walk reaches it through another thread's stack.
thread_local lua_State* tCaller = nullptr;

// Claims the object on top of L: the first time it is recorded with its
// parent and stays on L for the visit; later only the reference is added
// and the object is popped. Null when it was popped or is no object.
const void* claimObject(lua_State* L, lua_State* work, const void* parent,
                        const std::string& description) {
  int kind = kindOf(lua_type(L, -1));
  if (!kind) return nullptr;
  void* p = const_cast<void*>(lua_topointer(L, -1));
  lua_rawgetlud(work, kReached, p);
  bool reached = !lua_isnil(work, -1);
  lua_pop(work, 1);
  if (!reached) {
    // Marked before the visit begins, so a cycle leading back here finds the object reached and
    // goes no deeper.
    lua_pushboolean(work, 1);
    lua_rawsetlud(work, kReached, p);
    lua_newtable(work);
    lua_pushlstring(work, description.data(), description.size());
    lua_rawsetlud(work, -2, const_cast<void*>(parent));
    lua_rawsetlud(work, kind, p);
    return p;
  }
  lua_rawgetlud(work, kind, p);
  // A C function without upvalues is reached but has had its entry removed (see visitFunction), so
  // there may be no table to add to.
  if (lua_istable(work, -1)) {
    lua_pushlstring(work, description.data(), description.size());
    // References are keyed by parent: another one from the same parent replaces the earlier text.
    lua_rawsetlud(work, -2, const_cast<void*>(parent));
  }
  lua_pop(work, 1);
  lua_pop(L, 1);
  return nullptr;
}

void visitMetatable(lua_State* L, lua_State* work, const void* p, const std::string& description) {
  if (lua_getmetatable(L, -1)) visitObject(L, work, p, description + "[metatable]");
}

// A value's path names its key and the value itself: under "[registry]", a table stored at key x
// is listed as "[registry][k:x] = [table:0x...]". Both kinds of text come from keyText.
void visitTable(lua_State* L, lua_State* work, const void* parent, const std::string& description) {
  const void* p = claimObject(L, work, parent, description);
  if (!p) return;
  // Weak references do not keep an object alive, so they are not reported as holding it. A mode of
  // "k" skips the keys, "v" the values, "kv" both; the metatable is visited in every case.
  bool weakKeys = false, weakValues = false;
  if (lua_getmetatable(L, -1)) {
    lua_pushliteral(L, "__mode");
    lua_rawget(L, -2);
    if (lua_type(L, -1) == LUA_TSTRING) {
      const char* mode = lua_tostring(L, -1);
      weakKeys = std::strchr(mode, 'k') != nullptr;
      weakValues = std::strchr(mode, 'v') != nullptr;
    }
    lua_pop(L, 1);
    visitObject(L, work, p, description + "[metatable]");
  }
  lua_pushnil(L);
  while (lua_next(L, -2)) {
    std::string keyPath = description + "[k:" + keyText(L, -2) + "]";
    if (!weakKeys) {
      // The visit consumes what it is given, so it gets a copy; the original key must stay in
      // place for the next lua_next.
      lua_pushvalue(L, -2);
      visitObject(L, work, p, description);
    }
    // Either branch removes the value and leaves the key on top, as lua_next requires.
    if (weakValues)
      lua_pop(L, 1);
    else
      visitObject(L, work, p, keyPath + " = " + keyText(L, -1));
  }
  lua_pop(L, 1);
}

void visitUserdata(lua_State* L, lua_State* work, const void* parent,
                   const std::string& description) {
  const void* p = claimObject(L, work, parent, description);
  if (!p) return;
  visitMetatable(L, work, p, description);
  lua_pushmetatable(L, -1);
  if (lua_istable(L, -1))
    visitObject(L, work, p, description + "[uservalue]");
  else
    lua_pop(L, 1);
  lua_pop(L, 1);
}

void visitFunction(lua_State* L, lua_State* work, const void* parent,
                   const std::string& description) {
  const void* p = claimObject(L, work, parent, description);
  if (!p) return;
  int count = 0;
  // lua_getupvalue pushes the value, and the visit pops it, so the function is back on top for the
  // next round. An upvalue with a name is listed under that name alone; an empty name, as Lua
  // gives for C functions, falls back to the path.
  for (int i = 1; const char* name = lua_getupvalue(L, -1, i); ++i, ++count)
    visitObject(L, work, p, *name ? std::string(name) : description + "[upvalue]");
  if (lua_iscfunction(L, -1)) {
    // A C function that holds nothing is taken out of the listing again. It stays marked as
    // reached, so later references to it add nothing either.
    if (count == 0) {
      lua_pushnil(work);
      lua_rawsetlud(work, kFunctions, const_cast<void*>(p));
    }
    lua_pop(L, 1);
    return;
  }
  lua_Debug ar;
  lua_getinfo(L, ">S", &ar);
  char line[32];
  std::snprintf(line, sizeof line, ":%d", ar.linedefined);
  std::string source = std::string(ar.short_src) + line;
  lua_pushlstring(work, source.data(), source.size());
  lua_rawsetlud(work, kSources, const_cast<void*>(p));
}

void visitThread(lua_State* L, lua_State* work, const void* parent,
                 const std::string& description) {
  const void* p = claimObject(L, work, parent, description);
  if (!p) return;
  lua_State* T = lua_tothread(L, -1);
  std::string text;
  lua_Debug ar;
  for (int level = T == tCaller ? 1 : 0; lua_getstack(T, level, &ar); ++level) {
    lua_getinfo(T, "Sl", &ar);
    text += ar.short_src;
    char buffer[160];
    // C frames report -1 here and are listed without a line.
    if (ar.currentline >= 0) {
      std::snprintf(buffer, sizeof buffer, ":%d ", ar.currentline);
      text += buffer;
    }
    for (int i = 1; const char* name = lua_getlocal(T, &ar, i); ++i) {
      std::snprintf(
          buffer, sizeof buffer, "%.127s",
          (std::string(name) + ":" + ar.short_src + ":" + std::to_string(ar.currentline)).c_str());
      // lua_getlocal pushed the value on T, not on L, so the visit has to work on T's stack.
      visitObject(T, work, p, description + buffer);
    }
  }
  lua_pushlstring(work, text.data(), text.size());
  lua_rawsetlud(work, kSources, const_cast<void*>(p));
  lua_pop(L, 1);
}

// Objects first reached deeper than this are listed with the reference
// that reached them but not walked: a long chain of tables (a linked list)
// would otherwise take the native stack, and its paths grow with the depth.
constexpr int kMaxDepth = 200;
thread_local int tDepth = 0;

void visitObject(lua_State* L, lua_State* work, const void* parent,
                 const std::string& description) {
  // Room for the few slots one visit needs on either stack. When a stack cannot grow, the value is
  // dropped unrecorded, but still popped as callers expect.
  if (!lua_checkstack(L, 6) || !lua_checkstack(work, 6)) {
    lua_pop(L, 1);
    return;
  }
  if (tDepth >= kMaxDepth) {
    // claimObject pops an object reached before and leaves any other value
    if (!kindOf(lua_type(L, -1)) || claimObject(L, work, parent, description)) lua_pop(L, 1);
    return;
  }
  // Ties the depth to the scope, so every return below gives its level back.
  struct Deeper {
    Deeper() { ++tDepth; }
    ~Deeper() { --tDepth; }
  } deeper;
  switch (lua_type(L, -1)) {
    case LUA_TTABLE: visitTable(L, work, parent, description); break;
    case LUA_TFUNCTION: visitFunction(L, work, parent, description); break;
    case LUA_TUSERDATA: visitUserdata(L, work, parent, description); break;
    case LUA_TTHREAD: visitThread(L, work, parent, description); break;
    default: lua_pop(L, 1); break;
  }
}

int countEntries(lua_State* work, int position) {
  int count = 0;
  lua_pushnil(work);
  while (lua_next(work, position)) {
    ++count;
    lua_pop(work, 1);
  }
  return count;
}

// Adds one text per object to the result table on top of L. It opens with the kind, or for
// functions and threads with the stored source, followed by a line "parent address : path" for
// each parent.
void describeKind(lua_State* L, lua_State* work, int position, const char* kindName) {
  lua_pushnil(work);
  while (lua_next(work, position)) {
    void* p = lua_touserdata(work, -2);
    std::string text;
    if (position == kFunctions || position == kThreads) {
      lua_rawgetlud(work, kSources, p);
      if (lua_isstring(work, -1))
        text = std::string(lua_tostring(work, -1)) + " ";
      else if (position == kFunctions)
        text = "cfunction ";
      lua_pop(work, 1);
    } else {
      text = std::string(kindName) + " ";
    }
    lua_pushnil(work);
    while (lua_next(work, -2)) {
      char parent[40];
      std::snprintf(parent, sizeof parent, "%p : ", lua_touserdata(work, -2));
      size_t length = 0;
      const char* description = lua_tolstring(work, -1, &length);
      text += parent;
      text.append(description ? description : "", description ? length : 0);
      text += "\n";
      lua_pop(work, 1);
    }
    lua_pop(work, 1);
    lua_pushlstring(L, text.data(), text.size());
    lua_rawsetlud(L, -2, p);
  }
}

int snapshot(lua_State* L) {
  tCaller = L;
  lua_State* work = lua_newthread(L);
  // luaL_ref pops the new thread from L, and the registry reference then keeps the collector from
  // freeing it while only a C pointer is left.
  int anchor = luaL_ref(L, LUA_REGISTRYINDEX);
  // Six tables on an empty stack take positions 1 to 6, which is what the enum relies on.
  for (int i = 0; i < 6; ++i) lua_newtable(work);
  lua_pushvalue(L, LUA_REGISTRYINDEX);
  visitTable(L, work, nullptr, "[registry]");
  int total = countEntries(work, kTables) + countEntries(work, kFunctions) +
              countEntries(work, kUserdata) + countEntries(work, kThreads);
  // Made after the walk, so the result does not list itself. The total only sizes the table in
  // advance.
  lua_createtable(L, 0, total);
  describeKind(L, work, kTables, "table");
  describeKind(L, work, kUserdata, "userdata");
  describeKind(L, work, kFunctions, "function");
  describeKind(L, work, kThreads, "thread");
  luaL_unref(L, LUA_REGISTRYINDEX, anchor);
  return 1;
}

}  // namespace

int OpenSnapshotLibrary(lua_State* L) {
  static const luaL_Reg functions[] = {{"snapshot", snapshot}, {nullptr, nullptr}};
  luaL_register(L, "lib_snapshot", functions);
  lua_pop(L, 1);
  return 2;
}

}  // namespace orvix::script::debugger
