/*
** Interface functions that this core adds for its users beyond the stock
** ones: live counts and reference counts for reports and tests, and the
** writer of the core's own log lines. lua.h includes this header.
*/
#ifndef lua_core_extras_h
#define lua_core_extras_h

#include "lua.h"

#ifdef __cplusplus
extern "C" {
#endif

/* live-object counters of a state (tables, functions, userdata, threads,
** prototypes, upvalues, strings) and its memory: bytes in use and the
** collector's estimate of the bytes still reachable */
typedef struct lua_LiveCounts {
  int ntables, nfunctions, nudata, nthreads, nprotos, nupvals, nstrings;
  size_t totalbytes, estimate;
} lua_LiveCounts;
LUA_API void(lua_getlivecounts)(lua_State* L, lua_LiveCounts* out);
/* reference count of the collectable value at idx, or -1 for other values */
LUA_API int(lua_getrefcount)(lua_State* L, int idx);
/* the number of nested C calls of the thread L (0 outside every call) */
LUA_API int(lua_getccalls)(lua_State* L);
/* the collector's threshold in bytes: a step of the collector runs when
** the bytes in use reach it */
LUA_API size_t(lua_getgcthreshold)(lua_State* L);
LUA_API void(lua_setgcthreshold)(lua_State* L, size_t bytes);

/* The core's own log lines (collector checks, failed finalisers) go to one
** process-wide writer; null (the default) drops them. The line is only
** valid during the call. */
#define LUA_LOGINFO 0
#define LUA_LOGERROR 1
typedef void (*lua_LogWriter)(int level, const char* line);
LUA_API void(lua_setlogwriter)(lua_LogWriter writer);

#ifdef __cplusplus
}
#endif

#endif
