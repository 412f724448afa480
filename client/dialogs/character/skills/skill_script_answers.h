#pragma once
// How the skill book asks the scripts: a function of a global script
// table, called in a script call scope under the caller's label, whose
// answer is taken only when it has the expected type. A missing table or
// function, an answer of another type and a failed call (logged by the
// scope as "[LUA]error occurred when call <label>. bug: <message> !")
// give no answer, so the caller answers its default. Main thread only.
#include <lua.h>

#include <luabind/luabind.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace client::dialogs::skill_scripts {

// Calls the function found with the arguments of the question.
using Call = std::function<luabind::object(const luabind::object& callee, lua_State* L)>;

// A call with these arguments.
template <class... Args>
Call passing(const Args&... arguments) {
  return [=](const luabind::object& callee, lua_State*) -> luabind::object {
    return luabind::call_function<luabind::object>(callee, arguments...);
  };
}

// table[key] read as the scripts read it (through the table's metatable)
// but under a protected call: a script error raises luabind::error with
// its message on top of the stack, for the script call scope around it to
// log. Runs inside a script call scope.
luabind::object field(lua_State* L, const luabind::object& table, const char* key);
luabind::object field(lua_State* L, const luabind::object& table, int32_t key);

// The global table's function, or nil when the global is no table or the
// field no function. Runs inside a script call scope.
luabind::object tableFunction(lua_State* L, const char* table, const char* function);

// A number of the scripts as a whole number of [low, high], a fraction
// cut toward zero. False for a value that is no number; false with an
// Error line under the label for NaN, an infinity or a number outside the
// range, which count as missing.
bool readWhole(const luabind::object& value, int64_t low, int64_t high, const char* label,
               int64_t& whole);

// The answer of table.function as a 32-bit whole number, a boolean or a
// text.
std::optional<int32_t> askWhole(const char* label, const char* table, const char* function,
                                const Call& call);
std::optional<bool> askFlag(const char* label, const char* table, const char* function,
                            const Call& call);
std::optional<std::string> askText(const char* label, const char* table, const char* function,
                                   const Call& call);

}  // namespace client::dialogs::skill_scripts
