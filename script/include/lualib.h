/*
** Standard libraries of the script core. The libraries themselves are the
** standard units, compiled against lua.h and lauxlib.h; the debug library's
** hook functions are replaced by this system's own so that one hook serves
** every thread of a state.
*/
#ifndef lualib_h
#define lualib_h

#include "lua.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Name of the metatable of io library file handles. */
#define LUA_FILEHANDLE "FILE*"

#define LUA_COLIBNAME "coroutine"
LUALIB_API int(luaopen_base)(lua_State *L);

#define LUA_TABLIBNAME "table"
LUALIB_API int(luaopen_table)(lua_State *L);

#define LUA_IOLIBNAME "io"
LUALIB_API int(luaopen_io)(lua_State *L);

#define LUA_OSLIBNAME "os"
LUALIB_API int(luaopen_os)(lua_State *L);

#define LUA_STRLIBNAME "string"
LUALIB_API int(luaopen_string)(lua_State *L);

#define LUA_MATHLIBNAME "math"
LUALIB_API int(luaopen_math)(lua_State *L);

/* Opens the debug library with debug.sethook and debug.gethook working on
** the state's single hook. */
#define LUA_DBLIBNAME "debug"
LUALIB_API int(luaopen_debug)(lua_State *L);

#define LUA_LOADLIBNAME "package"
LUALIB_API int(luaopen_package)(lua_State *L);

/* Opens every library above (io and package included). */
LUALIB_API void(luaL_openlibs)(lua_State *L);

#ifndef lua_assert
#define lua_assert(x) ((void)0)
#endif

#ifdef __cplusplus
}
#endif

#endif
