/*
** Live counts and reference counts of a state, for reports and tests,
** and the collector's threshold, which the script debugger raises while it
** runs a file.
*/

#include "lua.h"

#include "lstate.h"

LUA_API void lua_getlivecounts(lua_State* L, lua_LiveCounts* out) {
  global_State* g = G(L);
  out->ntables = g->ntables;
  out->nfunctions = g->nfunctions;
  out->nudata = g->nudata;
  out->nthreads = g->nthreads;
  out->nprotos = g->nprotos;
  out->nupvals = g->nupvals;
  out->nstrings = cast_int(g->strt.nuse);
  out->totalbytes = g->totalbytes;
  out->estimate = g->estimate;
}

/* The copy pushed to look at the value holds one count of its own, which
** is not reported; popping it cannot free the value, which idx still holds. */
LUA_API int lua_getrefcount(lua_State* L, int idx) {
  lua_pushvalue(L, idx);
  const TValue* o = L->top - 1;
  int ref = iscounted(o) ? gcvalue(o)->gch.ref - 1 : -1;
  lua_pop(L, 1);
  return ref;
}

LUA_API int lua_getccalls(lua_State* L) { return L->nCcalls; }

LUA_API size_t lua_getgcthreshold(lua_State* L) { return G(L)->GCthreshold; }

LUA_API void lua_setgcthreshold(lua_State* L, size_t bytes) { G(L)->GCthreshold = bytes; }
