/*
** The machine's direct paths for tables. A read whose table holds the key,
** or has no __index to consult, is a raw lookup and one counted store, made
** in place; so is a store of a value other than nil into a slot the key
** has already, or into a new slot of a table without __newindex. Everything
** else (metamethods, storing nil, values that are not tables, the errors)
** goes through luaV_gettable and luaV_settable.
*/
#ifndef vm_fast_paths_h
#define vm_fast_paths_h

#include "lgc.h"
#include "lobject.h"
#include "lstate.h"
#include "ltable.h"
#include "ltm.h"
#include "stack_slots.h"

/* The slot of key in h, or luaO_nilobject: a string is looked up in the hash
** part directly, a whole number inside the array part is read in place. */
static inline const TValue* luaV_rawslot(Table* h, const TValue* key) {
  if (ttisstring(key)) return luaH_getstr(h, rawtsvalue(key));
  if (ttisnumber(key)) {
    lua_Number n = nvalue(key); /* the compares fail for nan */
    if (n >= 1 && n <= cast_num(h->sizearray) && cast_num(cast_int(n)) == n)
      return &h->array[cast_int(n) - 1];
  }
  return luaH_get(h, key);
}

/* Stores h[key] into val and returns 1 when no metamethod can be involved;
** returns 0, with val untouched, when the full lookup is needed. */
static inline int luaV_fastget(lua_State* L, Table* h, const TValue* key, StkId val) {
  const TValue* found = luaV_rawslot(h, key);
  if (ttisnil(found) && fasttm(L, h->metatable, TM_INDEX) != NULL) return 0;
  luaD_setslot(L, val, found);
  return 1;
}

/* a key that a table can take: nil and NaN raise their errors in luaV_settable */
static inline int luaV_insertablekey(const TValue* key) {
  return !ttisnil(key) && !(ttisnumber(key) && luai_numisnan(nvalue(key)));
}

/* Stores val (not nil) under key, missing from h, which has no __newindex;
** returns 0, with h untouched, for a nil or NaN key. Kept out of line, so
** that the machine's loop around the common stores stays small. */
[[gnu::noinline]] static int luaV_setnewkey(lua_State* L, Table* h, const TValue* key,
                                            const TValue* val) {
  if (!luaV_insertablekey(key)) return 0;
  TValue* slot = luaH_newkey(L, h, key);
  luaC_barriert(L, h, val);
  luaD_setslot(L, slot, val); /* a table's value, never a key */
  return 1;
}

/* Stores val into h[key] and returns 1 when val is not nil and h has no
** __newindex to consult, or the key holds a value already; a missing key
** gets its slot at once, without luaV_settable's second lookup. Returns 0,
** with h untouched, otherwise. The write barrier comes first, so nothing
** reads h after the store, whose release of the old value may run a
** finaliser. */
static inline int luaV_fastset(lua_State* L, Table* h, const TValue* key, const TValue* val) {
  if (ttisnil(val)) return 0;
  TValue* slot = cast(TValue*, luaV_rawslot(h, key));
  if (ttisnil(slot)) {
    if (fasttm(L, h->metatable, TM_NEWINDEX) != NULL) return 0;
    if (slot == luaO_nilobject) return luaV_setnewkey(L, h, key, val);
  }
  luaC_barriert(L, h, val);
  luaD_setslot(L, slot, val); /* a table's value, never a key */
  return 1;
}

#endif
