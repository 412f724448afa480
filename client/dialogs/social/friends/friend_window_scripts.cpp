// The friends window's script calls and colours.
#include "friend_window_scripts.h"

#include <lua.h>

#include <luabind/luabind.hpp>
#include <stdexcept>

#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::dialogs::friend_scripts {

namespace {

// Calls functions of global Lua tables through the raw stack API and falls back to a neutral value
// when that does not work out. AskBoolean builds on Call, which runs its work inside ScriptCall,
// so that a throw from the call or from the reader turns into a false result. RowColour reads a
// nested table without calling a function and puts the stack back itself.
bool hasState() { return LuaManager::getInstance()->getCurrentState() != nullptr; }

// The value at the top is of the type: checked under the label, or
// silently without one.
bool isType(lua_State* L, int type, const char* label) {
  if (label != nullptr) return LuaManager::checkStackType(L, -1, type, true, label);
  return lua_type(L, -1) == type;
}

}  // namespace

bool Call(const char* table, const char* function, const Labels& labels, const PushArguments& push,
          const ReadResult& read) {
  if (!hasState()) return false;
  // An early return for a missing table or function is no error to ScriptCall, so this flag tells
  // a finished call from a skipped one.
  bool ran = false;
  const bool ended = orvix::script::ScriptCall(labels.error, [&](lua_State* L) {
    lua_getfield(L, LUA_GLOBALSINDEX, table);
    if (!isType(L, LUA_TTABLE, labels.table)) return;
    lua_getfield(L, -1, function);
    if (!isType(L, LUA_TFUNCTION, labels.function)) return;
    // push has to leave exactly as many values as it answers, since lua_pcall looks for the
    // function right below them.
    const int count = push ? push(L) : 0;
    if (lua_pcall(L, count, read ? 1 : 0, 0) != 0) throw luabind::error(L);
    if (read) read(L);
    ran = true;
  });
  return ended && ran;
}

bool AskBoolean(const char* table, const char* function, const Labels& labels, bool neutral,
                const PushArguments& push) {
  bool answer = neutral;
  const bool answered = Call(table, function, labels, push, [&](lua_State* L) {
    if (!lua_isboolean(L, -1)) throw std::runtime_error("the answer is not a boolean");
    answer = lua_toboolean(L, -1) != 0;
  });
  return answered ? answer : neutral;
}

FriendRowColour RowColour(const char* field) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr) return CDlgSoce_Friend::kDefaultColour;
  const int top = lua_gettop(L);
  FriendRowColour colour = CDlgSoce_Friend::kDefaultColour;
  lua_getfield(L, LUA_GLOBALSINDEX, "Sociality");
  // Each test looks at the stack top only: once a step finds no table, nothing more is pushed and
  // the later tests fail on the same value.
  if (lua_istable(L, -1)) lua_getfield(L, -1, "SocFriendColor");
  if (lua_istable(L, -1)) lua_getfield(L, -1, field);
  if (lua_istable(L, -1)) {
    FriendRowColour read{};
    bool whole = true;
    for (int i = 0; i < 4 && whole; ++i) {
      // Lua counts from 1, so i from 0 to 3 reads entries 1 to 4; one entry that is not a number
      // drops the whole colour.
      lua_rawgeti(L, -1, i + 1);
      whole = lua_type(L, -1) == LUA_TNUMBER;
      if (whole) read[static_cast<size_t>(i)] = static_cast<int32_t>(lua_tointeger(L, -1));
      lua_pop(L, 1);
    }
    if (whole) colour = read;
  }
  // Takes off whatever was pushed, whichever step the lookup stopped at.
  lua_settop(L, top);
  return colour;
}

}  // namespace client::dialogs::friend_scripts
