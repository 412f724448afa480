/*
** Opening and closing the frame of a call, inlined where calls are hot.
**
** luaD_precall and luaD_poscall build on these, and the machine's CALL and
** RETURN use the fast forms directly: a call from one script function to
** another that needs no hook, no vararg adjustment and no growth of the
** stack or of the call records then runs without leaving the machine's loop.
** The slow cases go through luaD_precall / luaD_poscall as before.
*/
#ifndef call_frame_inline_h
#define call_frame_inline_h

#include "ldo.h"
#include "lobject.h"
#include "lstate.h"
#include "stack_slots.h"

/* Fills the new call record ci for script prototype p, called at func with
** its fixed arguments from base up, and gives back every slot from the
** stack top up to reach (stale values the caller left above the arguments);
** the frame's top becomes the stack top. The slots from reach up to the
** frame's top must be nil already. */
static luaD_hotinline void luaD_fillscriptframe(lua_State* L, CallInfo* ci, StkId func, StkId base,
                                                Proto* p, int nresults, StkId reach) {
  ci->func = func;
  ci->base = base;
  L->base = base;
  ci->top = base + p->maxstacksize;
  ci->nresults = nresults;
  ci->tailcalls = 0;
  L->savedpc = p->code;
  for (StkId slot = L->top; slot < reach; slot++) luaD_releaseslot(L, slot);
  L->top = ci->top;
}

/* The same, with no promise on the slots above reach: every slot up to the
** frame's top, or up to reach when that lies higher, is given back. */
static luaD_hotinline void luaD_openscriptframe(lua_State* L, CallInfo* ci, StkId func, StkId base,
                                                Proto* p, int nresults, StkId reach) {
  StkId top = base + p->maxstacksize;
  luaD_fillscriptframe(L, ci, func, base, p, nresults, (reach < top) ? top : reach);
}

/* Moves one value down the stack: its reference travels with it, and
** whatever the destination held is given back. */
static luaD_hotinline void luaD_moveslot(lua_State* L, StkId to, StkId from) {
  TValue moving = *from;
  setnilraw(from);
  luaD_releaseslot(L, to);
  *to = moving;
}

/* Closes the current call record (hooks already run): the results from
** firstResult up to the top move to the called function's slot, as many as
** the caller wants (missing ones nil), and every other slot of the frame,
** the function's own included, is given back. Returns 0 when the caller
** takes all results. */
static luaD_hotinline int luaD_closeframeto(lua_State* L, StkId firstResult, StkId frameEnd);
static luaD_hotinline int luaD_closeframe(lua_State* L, StkId firstResult) {
  return luaD_closeframeto(L, firstResult, L->top);
}

/* The same, the slots from the results up to frameEnd given back in the one
** pass over the frame, after the results moved. */
static luaD_hotinline int luaD_closeframeto(lua_State* L, StkId firstResult, StkId frameEnd) {
  CallInfo* done = L->ci--;
  StkId res = done->func;
  int left = done->nresults;
  L->base = L->ci->base;
  L->savedpc = L->ci->savedpc;
  for (; left != 0 && firstResult < L->top; left--) luaD_moveslot(L, res++, firstResult++);
  for (; left > 0; left--, res++) {
    if (res >= L->top) setnilraw(res);
    setnilvalue(L, res);
  }
  StkId frameTop = (L->top < frameEnd) ? frameEnd : L->top;
  L->top = res;
  for (StkId slot = res; slot < frameTop; slot++) luaD_releaseslot(L, slot);
  return done->nresults - LUA_MULTRET;
}

/* luaD_poscall for the machine: without a return hook the frame closes
** here. */
static luaD_hotinline int luaD_poscallfast(lua_State* L, StkId firstResult) {
  if (G(L)->hookmask & LUA_MASKRET) return luaD_poscall(L, firstResult);
  return luaD_closeframe(L, firstResult);
}

/* The machine's return: frameEnd is the frame's top before the results
** were marked; what lies between them goes back with the rest of the frame
** (before the return hook, when there is one). */
static luaD_hotinline int luaD_returnfast(lua_State* L, StkId firstResult, StkId frameEnd) {
  if (!(G(L)->hookmask & LUA_MASKRET)) return luaD_closeframeto(L, firstResult, frameEnd);
  for (StkId slot = L->top; slot < frameEnd; slot++) luaD_releaseslot(L, slot);
  return luaD_poscall(L, firstResult);
}

/* Runs the native function at func in the new call record ci (room for its
** LUA_MINSTACK slots checked by the caller), then closes the record.
** Returns PCRC, or PCRYIELD when the function yields. */
static luaD_hotinline int luaD_callnative(lua_State* L, CallInfo* ci, StkId func, int nresults) {
  ci->func = func;
  ci->base = func + 1;
  L->base = func + 1;
  ci->top = L->top + LUA_MINSTACK;
  ci->nresults = nresults;
  ci->tailcalls = 0;
  if (G(L)->hookmask & LUA_MASKCALL) luaD_callhook(L, LUA_HOOKCALL, -1);
  int n = (*curr_func(L)->c.f)(L); /* the hook may have moved the stack */
  if (n < 0) return PCRYIELD;
  luaD_poscallfast(L, L->top - n);
  return PCRC;
}

/* Gives back the stale slots [L->top, stale) a caller left above its call's
** arguments. */
static luaD_hotinline void luaD_releasestale(lua_State* L, StkId stale) {
  for (StkId slot = L->top; slot < stale; slot++) luaD_releaseslot(L, slot);
}

/* Lays out the arguments of a vararg script function, the actual ones
** ending at the stack top: missing fixed ones become nil, and the fixed ones
** move (references and all) above the extra ones, where the frame's base
** starts. Returns that base; the caller checked room for twice the fixed
** parameters. */
static luaD_hotinline StkId luaD_varargframe(lua_State* L, Proto* p, int actual) {
  for (; actual < p->numparams; actual++) setnilvalue(L, L->top++);
  StkId fixed = L->top - actual;
  StkId base = L->top;
  for (int i = 0; i < p->numparams; i++) {
    *L->top++ = fixed[i];
    setnilraw(fixed + i);
  }
  return base;
}

/* The stale slots go back, then the call goes through luaD_precall. */
static inline int luaD_precallslow(lua_State* L, StkId func, int nresults, StkId stale) {
  luaD_releasestale(L, stale);
  return luaD_precall(L, func, nresults);
}

/* luaD_precall for the machine, whose caller's frame reached up to stale
** (values there above the arguments are given back before the callee runs):
** a script function with fixed parameters, no call hook, and room for its
** frame and its call record, is entered here; so is a vararg script function
** that needs no "arg" table, and a native function with room for its slots.
** Anything else goes through luaD_precall.
**
** Every slot above the running frame is nil: frames give back all their
** slots when they close, calls give back the stale ones, and the stack grows
** with nil slots. The new frame's registers above stale are therefore not
** visited at all. */
static luaD_hotinline int luaD_precallfast(lua_State* L, StkId func, int nresults, StkId stale) {
  if (!ttisfunction(func) || (G(L)->hookmask & LUA_MASKCALL) || L->ci == L->end_ci)
    return luaD_precallslow(L, func, nresults, stale);
  if (clvalue(func)->c.isC) {
    if ((char*)L->stack_last - (char*)L->top <= LUA_MINSTACK * (int)sizeof(TValue))
      return luaD_precallslow(L, func, nresults, stale);
    luaD_releasestale(L, stale);
    L->ci->savedpc = L->savedpc;
    return luaD_callnative(L, ++L->ci, func, nresults);
  }
  Proto* p = clvalue(func)->l.p;
  int need = p->maxstacksize + (p->is_vararg ? 2 * p->numparams : 0);
  if ((p->is_vararg & VARARG_NEEDSARG) ||
      (char*)L->stack_last - (char*)L->top <= need * (int)sizeof(TValue))
    return luaD_precallslow(L, func, nresults, stale);
  StkId base;
  if (p->is_vararg) { /* the layout writes above the arguments: stale slots go first */
    luaD_releasestale(L, stale);
    base = luaD_varargframe(L, p, cast_int(L->top - func) - 1);
  } else {
    base = func + 1;
    if (L->top > base + p->numparams) L->top = base + p->numparams;
  }
  L->ci->savedpc = L->savedpc;
  luaD_fillscriptframe(L, ++L->ci, func, base, p, nresults, stale);
  return PCRLUA;
}

#endif
