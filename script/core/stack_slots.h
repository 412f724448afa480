/*
** Counted stores into stack slots, for the machine and the frame code.
**
** Only table keys ever carry the dead-key tag; a stack slot, a constant, an
** upvalue's value or a table's value never does. Between such places every
** tag above number is therefore a counted one, and one compare tells a
** store whether a count moves, where the general stores of lobject.h test
** the whole range of counted tags.
*/
#ifndef stack_slots_h
#define stack_slots_h

#include "lobject.h"

/* the machine's loop is large; without this the compiler may call these
** out of line once they have two callers there */
#if defined(__GNUC__)
#define luaD_hotinline inline __attribute__((always_inline))
#else
#define luaD_hotinline inline
#endif

/* a tag of a value that is no table key, counted */
#define isslotcounted(t) ((t) > LUA_TNUMBER)

/* Gives back a stack slot and tags it nil. */
static luaD_hotinline void luaD_releaseslot(lua_State* L, StkId slot) {
  if (isslotcounted(ttype(slot))) {
    GCObject* o = slot->value.gc;
    setnilraw(slot);
    luaO_decref(L, o);
  } else {
    setnilraw(slot);
  }
}

/* Stores number n into a stack slot, giving back what the slot held. */
static luaD_hotinline void luaD_setnumslot(lua_State* L, StkId slot, lua_Number n) {
  if (isslotcounted(ttype(slot))) {
    GCObject* o = slot->value.gc;
    slot->value.n = n;
    slot->tt = LUA_TNUMBER;
    luaO_decref(L, o);
  } else {
    slot->value.n = n;
    slot->tt = LUA_TNUMBER;
  }
}

/* Copies the value src (no table key) into a stack slot, or into any other
** place that holds no table key (a table's value): its count rises, then
** the slot's old value is given back. */
static luaD_hotinline void luaD_setslot(lua_State* L, StkId slot, const TValue* src) {
  GCObject* oldgc = slot->value.gc;
  int oldtt = ttype(slot);
  slot->value = src->value;
  slot->tt = src->tt;
  if (isslotcounted(slot->tt)) incref(slot->value.gc);
  if (isslotcounted(oldtt)) luaO_decref(L, oldgc);
}

#endif
