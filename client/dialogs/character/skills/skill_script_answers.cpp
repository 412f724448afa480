// The skill book's questions to the scripts and the reading of their
// numbers.
#include "skill_script_answers.h"

#include <luabind/luabind.hpp>

#include <cmath>

#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::dialogs::skill_scripts {
namespace {

// Indexes the table (argument 1) with the key (argument 2).
int indexTable(lua_State* L) {
  // The lookup pops the key and leaves the value in its place. It may run an __index metamethod,
  // which can raise an error, and so it is made from a C function that lua_pcall can guard.
  lua_gettable(L, 1);
  return 1;
}

// The value at the table's key pushed by pushKey, read in a protected
// call.
template <class PushKey>
luabind::object protectedField(lua_State* L, const luabind::object& table, PushKey&& pushKey) {
  // The push order is fixed by lua_pcall: the function, then the table as argument 1 and the key
  // as argument 2. pushKey must push exactly one value, or the argument count of 2 would no longer
  // fit.
  lua_pushcfunction(L, indexTable);
  table.push(L);
  pushKey();
  // The error message is left on the stack on purpose, because the surrounding scope reads it
  // after the throw.
  if (lua_pcall(L, 2, 1, 0) != 0) throw luabind::error(L);
  // The object takes its own reference to the value before the pop. In the other order, index -1
  // would name a different stack slot.
  luabind::object value(luabind::from_stack(L, -1));
  lua_pop(L, 1);
  return value;
}

// The answer of the call, nil when the function is missing.
luabind::object answerOf(const char* table, const char* function, const Call& call, lua_State* L) {
  const luabind::object callee = tableFunction(L, table, function);
  // The callee is nil here and is returned as if it were the answer. The readers refuse nil, so a
  // missing function ends as no answer without a call being tried.
  if (luabind::type(callee) != LUA_TFUNCTION) return callee;
  return call(callee, L);
}

// The answer when it is of the type, read by read; nothing otherwise.
template <class Result, class Read>
std::optional<Result> ask(const char* label, const char* table, const char* function,
                          const Call& call, Read&& read) {
  // Reading happens inside the scope too, so an error while converting the answer gives the same
  // empty result as a failed call.
  return orvix::script::ScriptCallResult(label, std::optional<Result>(),
                                         [&](lua_State* L) -> std::optional<Result> {
                                           return read(answerOf(table, function, call, L));
                                         });
}

}  // namespace

luabind::object field(lua_State* L, const luabind::object& table, const char* key) {
  return protectedField(L, table, [&] { lua_pushstring(L, key); });
}

luabind::object field(lua_State* L, const luabind::object& table, int32_t key) {
  // An integer key and a text key are different in Lua: 5 finds t[5], not t["5"].
  return protectedField(L, table, [&] { lua_pushinteger(L, key); });
}

luabind::object tableFunction(lua_State* L, const char* table, const char* function) {
  LuaManager& manager = *LuaManager::getInstance();
  const luabind::object owner = field(L, manager.getGlobals(), table);
  // A value of the wrong type is replaced by nil, so callers have two cases to handle, a function
  // or nil. A global that is a number, for example, ends here before it is indexed.
  if (luabind::type(owner) != LUA_TTABLE) return manager.emptyValue();
  luabind::object callee = field(L, owner, function);
  if (luabind::type(callee) != LUA_TFUNCTION) return manager.emptyValue();
  return callee;
}

bool readWhole(const luabind::object& value, int64_t low, int64_t high, const char* label,
               int64_t& whole) {
  if (luabind::type(value) != LUA_TNUMBER) return false;
  // The fraction is cut before the range test. For a 32-bit range, 2147483647.9 becomes 2147483647
  // and passes, 2147483648 is refused, and -0.5 becomes 0.
  const double number = std::trunc(luabind::object_cast<double>(value));
  // NaN fails both comparisons, so it is refused with the infinities.
  if (!(number >= static_cast<double>(low) && number <= static_cast<double>(high))) {
    orvix::kernel::LogError("[%s] the script's number %g is not a whole number of %lld..%lld.\r\n",
                            label, luabind::object_cast<double>(value), static_cast<long long>(low),
                            static_cast<long long>(high));
    return false;
  }
  // The output is written only on success, so after a false the caller's variable still holds its
  // old value.
  whole = static_cast<int64_t>(number);
  return true;
}

std::optional<int32_t> askWhole(const char* label, const char* table, const char* function,
                                const Call& call) {
  return ask<int32_t>(label, table, function, call,
                      [label](const luabind::object& answer) -> std::optional<int32_t> {
                        int64_t whole = 0;
                        if (!readWhole(answer, INT32_MIN, INT32_MAX, label, whole))
                          return std::nullopt;
                        // The narrowing loses nothing, because readWhole has already held the
                        // number to the 32-bit range.
                        return static_cast<int32_t>(whole);
                      });
}

std::optional<bool> askFlag(const char* label, const char* table, const char* function,
                            const Call& call) {
  return ask<bool>(label, table, function, call,
                   [](const luabind::object& answer) -> std::optional<bool> {
                     // Only a real boolean counts, not Lua's own idea of truth: a script that
                     // returns 1 or nil gives no answer, and the caller's default applies.
                     if (luabind::type(answer) != LUA_TBOOLEAN) return std::nullopt;
                     return luabind::object_cast<bool>(answer);
                   });
}

std::optional<std::string> askText(const char* label, const char* table, const char* function,
                                   const Call& call) {
  return ask<std::string>(label, table, function, call,
                          [](const luabind::object& answer) -> std::optional<std::string> {
                            // A number is refused although Lua would convert it to text, so an
                            // answer of 12 counts as none while "12" is taken.
                            if (luabind::type(answer) != LUA_TSTRING) return std::nullopt;
                            return luabind::object_cast<std::string>(answer);
                          });
}

}  // namespace client::dialogs::skill_scripts
