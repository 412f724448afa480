/*
** The machine's direct path for reading a table. A read whose table holds
** the key, or has no __index to consult, is a raw lookup and one counted
** store, made in place; everything else (metamethods, indexing a value that
** is not a table, the errors) goes through luaV_gettable.
*/
#ifndef lvmfast_h
#define lvmfast_h

#include "lobject.h"
#include "lstate.h"
#include "ltable.h"
#include "ltm.h"

/* Stores h[key] into val and returns 1 when no metamethod can be involved;
** returns 0, with val untouched, when the full lookup is needed. */
static inline int luaV_fastget(lua_State *L, Table *h, const TValue *key, StkId val) {
  const TValue *found = ttisstring(key) ? luaH_getstr(h, rawtsvalue(key)) : luaH_get(h, key);
  if (ttisnil(found) && fasttm(L, h->metatable, TM_INDEX) != NULL) return 0;
  setobj2s(L, val, found);
  return 1;
}

#endif
