#pragma once
// The environment of script texts that come with data (node scripts of scene
// files, model scripts): every lookup falls through to the globals, except
// that "debug", "getfenv", "setfenv", "package", "require" and "module" are
// hidden, "_G" is the environment itself, and "os" is a copy without
// execute, remove, rename, exit, getenv and tmpname. Assignments stay in the
// environment.
struct lua_State;

namespace orvix::script {

// Pushes the state's restricted environment, built on first use and kept in
// the registry. Pushes nil when the state cannot build it.
void PushRestrictedEnvironment(lua_State* L);

// Gives the thread co (of L's state) the restricted environment as its
// globals, so that chunks it loads and functions they make see only it.
// False when the environment could not be built.
bool UseRestrictedEnvironment(lua_State* L, lua_State* co);

}  // namespace orvix::script
