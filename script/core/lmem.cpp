/*
** The allocation funnel of the core: every allocation, growth and free goes
** through luaM_realloc_, which keeps the global byte count.
*/

#include <stddef.h>

#include "lua.h"

#include "ldebug.h"
#include "ldo.h"
#include "lgc.h"
#include "lmem.h"
#include "lobject.h"
#include "lstate.h"
#include "refcount_release.h"

#define MINSIZEARRAY 4

void *luaM_growaux_(lua_State *L, void *block, int *size, size_t size_elems, int limit,
                    const char *errormsg) {
  void *newblock;
  int newsize;
  if (*size >= limit / 2) { /* cannot double it? */
    if (*size >= limit) /* cannot grow even a little? */
      luaG_runerror(L, errormsg);
    newsize = limit; /* still have at least one free place */
  } else {
    newsize = (*size) * 2;
    if (newsize < MINSIZEARRAY) newsize = MINSIZEARRAY; /* minimum size */
  }
  newblock = luaM_reallocv(L, block, *size, newsize, size_elems);
  *size = newsize; /* update only when everything else is OK */
  return newblock;
}

void *luaM_toobig(lua_State *L) {
  luaG_runerror(L, "memory allocation error: block too big");
  return NULL; /* to avoid warnings */
}

void *luaM_realloc_(lua_State *L, void *block, size_t osize, size_t nsize) {
  global_State *g = G(L);
  block = (*g->frealloc)(g->ud, block, osize, nsize);
  if (block == NULL && nsize > 0) luaD_throw(L, LUA_ERRMEM);
  g->totalbytes = (g->totalbytes - osize) + nsize;
  luaR_notefree(g, osize, nsize);
  return block;
}
