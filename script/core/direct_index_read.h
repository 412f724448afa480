/*
** The machine's direct read of a userdata's field (lua_direct_index.h):
** the registered reader answers in place of the call of the userdata's
** __index closure, on the stack above the running frame's top. The value
** it pushes is stored into the result slot with a counted store, and every
** slot it filled is given back, as a metamethod call's result is.
*/
#ifndef direct_index_read_h
#define direct_index_read_h

#include "ldo.h"
#include "lobject.h"
#include "lstate.h"
#include "stack_slots.h"

/* the machine's call of an __index function: res = f(p1, p2) */
typedef void (*luaR_IndexCall)(lua_State* L, StkId res, const TValue* f, const TValue* p1,
                               const TValue* p2);

/* Gives back every slot from L->top down to base but keep, and sets the
** top to base. */
static luaD_hotinline void luaR_dropabove(lua_State* L, StkId base, StkId keep) {
  if (L->top < base) L->top = base; /* a reader that popped too much */
  while (L->top > base) {
    L->top--;
    if (L->top != keep) luaD_releaseslot(L, L->top);
  }
}

/* t[key] into val when t is a full userdata, key a string and tm, t's
** __index function, a native closure of the function the reader answers
** for: the reader's value, or, when it declines, the call's (made with
** call). Returns 0, with nothing touched, in every other case. The reader
** may move the stack, so t, tm, key and val are not used after it; t, tm
** and key are read from copies that their places still hold. */
static luaD_hotinline int luaR_directindex(lua_State* L, const TValue* t, const TValue* tm,
                                           const TValue* key, StkId val, luaR_IndexCall call) {
  global_State* g = G(L);
  const DirectIndexState* di = &g->di;
  if (di->reader == NULL || !ttisuserdata(t) || !ttisstring(key) || !ttisfunction(tm)) return 0;
  const CClosure* cl = &clvalue(tm)->c;
  if (!cl->isC || cl->f != di->function || (g->hookmask & (LUA_MASKCALL | LUA_MASKRET)) != 0)
    return 0;
  void* upvalue = NULL;
  if (cl->nupvalues > 0) {
    const TValue* first = &cl->upvalue[0];
    if (ttisuserdata(first))
      upvalue = rawuvalue(first) + 1;
    else if (ttislightuserdata(first))
      upvalue = pvalue(first);
  }
  const TValue object = *t, index = *tm, name = *key;
  ptrdiff_t result = savestack(L, val);
  luaD_checkstack(L, LUA_MINSTACK);
  ptrdiff_t base = savestack(L, L->top);
  ptrdiff_t frametop = savestack(L, L->ci->top);
  const TString* text = rawtsvalue(&name);
  int answered = di->reader(L, upvalue, rawuvalue(&object) + 1, getstr(text), text->tsv.len);
  L->ci->top = restorestack(L, frametop);
  StkId from = restorestack(L, base);
  StkId res = restorestack(L, result);
  if (answered && L->top > from) {
    StkId r = L->top - 1;
    if (r != res) setobjs2s(L, res, r);
    luaR_dropabove(L, from, res);
    return 1;
  }
  luaR_dropabove(L, from, NULL);
  call(L, res, &index, &object, &name);
  return 1;
}

#endif
