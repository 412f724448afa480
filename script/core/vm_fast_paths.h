/*
** The machine's direct paths for tables. A read whose table holds the key,
** or has no __index to consult, is a raw lookup and one counted store, made
** in place; so is a store of a value other than nil into a slot the key
** has already. Everything else (metamethods, new keys, storing nil, values
** that are not tables, the errors) goes through luaV_gettable and
** luaV_settable.
*/
#ifndef vm_fast_paths_h
#define vm_fast_paths_h

#include "lgc.h"
#include "lobject.h"
#include "lstate.h"
#include "ltable.h"
#include "ltm.h"
#include "stack_slots.h"

/* Stores h[key] into val and returns 1 when no metamethod can be involved;
** returns 0, with val untouched, when the full lookup is needed. */
static inline int luaV_fastget(lua_State* L, Table* h, const TValue* key, StkId val) {
  const TValue* found = ttisstring(key) ? luaH_getstr(h, rawtsvalue(key)) : luaH_get(h, key);
  if (ttisnil(found) && fasttm(L, h->metatable, TM_INDEX) != NULL) return 0;
  luaD_setslot(L, val, found);
  return 1;
}

/* Stores val into h[key] and returns 1 when val is not nil and the key has
** a slot already, holding a value or, without __newindex, holding nil;
** returns 0, with h untouched, otherwise. The write barrier comes first, so
** nothing reads h after the store, whose release of the old value may run a
** finaliser. */
static inline int luaV_fastset(lua_State* L, Table* h, const TValue* key, const TValue* val) {
  if (ttisnil(val)) return 0;
  TValue* slot =
      cast(TValue*, ttisstring(key) ? luaH_getstr(h, rawtsvalue(key)) : luaH_get(h, key));
  if (ttisnil(slot) && (slot == luaO_nilobject || fasttm(L, h->metatable, TM_NEWINDEX) != NULL))
    return 0;
  luaC_barriert(L, h, val);
  luaD_setslot(L, slot, val); /* a table's value, never a key */
  return 1;
}

#endif
