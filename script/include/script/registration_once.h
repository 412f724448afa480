#pragma once
// A unit of script bindings (the classes and functions one registration
// function adds) is registered once per script state. Registered a second
// time, every function it defines would gain a second, identical overload,
// and each call of it would then fail as ambiguous.
struct lua_State;

namespace orvix::script {

// True the first time the unit of that name is registered on L's state,
// whose main thread and coroutines share one record; false on every later
// call, when the caller registers nothing (and for a null state or name).
// The record lives in the state's registry and ends with the state.
bool beginScriptRegistration(lua_State* L, const char* unit);

}  // namespace orvix::script
