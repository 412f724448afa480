#pragma once
// A function of a global script table, looked up as the script manager
// checks a script value: each missing part writes its Error line.
#include <luabind/object.hpp>

namespace client::scripts {

// table.function of the current state's globals: nil, with the manager's
// Error line under the table's name when it is no table, or under the
// label when the member is no function; nil without a state.
luabind::object checkedTableFunction(const char* table, const char* function, const char* label);

}  // namespace client::scripts
