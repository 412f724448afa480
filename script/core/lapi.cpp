/*
** The C interface. Every function that writes a slot does a counted store;
** every function that lowers the top gives back the slots it leaves.
*/

#include <math.h>
#include <stdarg.h>
#include <string.h>

#include "lua.h"

#include "ldebug.h"
#include "ldo.h"
#include "lfunc.h"
#include "lgc.h"
#include "lmem.h"
#include "lobject.h"
#include "lstate.h"
#include "lstring.h"
#include "ltable.h"
#include "ltm.h"
#include "lundump.h"
#include "lvm.h"

// Lets C code work on Lua values through stack indices: index2adr turns an index into a slot
// address, and the functions here read, copy or overwrite that slot. A value comes in through a
// push, which tags the top slot nil and then stores with a count, and leaves through popone, which
// gives the count back. Setters store into their target first and pop the source last, so the
// value stays held throughout. Calls pass on to luaD_call or, when protected, to luaD_pcall, with
// stack positions saved as offsets. Slot addresses are raw pointers and must be looked up again
// after anything that may move the stack.
const char lua_ident[] = "$Lua: " LUA_RELEASE " $\n";

#define api_checknelems(L, n) api_check(L, (n) <= (L->top - L->base))
#define api_checkvalidindex(L, i) api_check(L, (i) != luaO_nilobject)

/* slots at and above the top may still carry a count left by the few places
** that lower the top without giving back: a push tags the slot nil without
** giving it back, then stores the value with a counted store */
static inline void pushobj(lua_State *L, const TValue *o) {
  // From here on the old content of the top slot is lost, so o must not be that slot itself.
  setnilraw(L->top);
  setobj2s(L, L->top, o);
  L->top++;
}

// The top drops before the slot is cleared: giving back the last count of a userdata can run its
// finaliser, and by then the slot is no longer part of the live stack. There is no check for an
// empty frame, so the caller must know that a value is there.
static inline void popone(lua_State *L) {
  L->top--;
  setnilvalue(L, L->top);
}

// Positive indices count from the base: with three values, index 3 is the last one and index 4
// yields luaO_nilobject. Negative indices above LUA_REGISTRYINDEX count back from the top with no
// range check. luaO_nilobject is one shared constant object, so code that writes through the
// result must rule it out first.
static TValue *index2adr(lua_State *L, int idx) {
  if (idx > 0) {
    TValue *o = L->base + (idx - 1);
    if (o >= L->top) return cast(TValue *, luaO_nilobject);
    return o;
  }
  if (idx > LUA_REGISTRYINDEX) return L->top + idx;
  switch (idx) { /* pseudo-indices */
    case LUA_REGISTRYINDEX: return registry(L);
    case LUA_ENVIRONINDEX: {
      // No function is running at the base level, so there is no closure whose environment could
      // be read.
      if (L->ci == L->base_ci) return cast(TValue *, luaO_nilobject);
      Closure *func = curr_func(L);
      // The closure holds a bare Table pointer, so a TValue is made in L->env to have something to
      // point at. Writing through the returned address would change only this copy and not the
      // function's environment.
      sethvalue(L, &L->env, func->c.env);
      return &L->env;
    }
    case LUA_GLOBALSINDEX: return gt(L);
    default: {
      if (L->ci == L->base_ci) return cast(TValue *, luaO_nilobject);
      Closure *func = curr_func(L);
      // Upvalue indices lie below LUA_GLOBALSINDEX: LUA_GLOBALSINDEX - 2 becomes 2 here and
      // selects upvalue[1]. A number past nupvalues yields luaO_nilobject.
      idx = LUA_GLOBALSINDEX - idx;
      return (idx <= func->c.nupvalues) ? &func->c.upvalue[idx - 1] : cast(TValue *, luaO_nilobject);
    }
  }
}

// Picks the environment that new C closures and new userdata start with.
static Table *getcurrenv(lua_State *L) {
  if (L->ci == L->base_ci) /* no enclosing function? */
    return hvalue(gt(L)); /* use global table as environment */
  Closure *func = curr_func(L);
  return func->c.env;
}

LUA_API int lua_checkstack(lua_State *L, int size) {
  int res = 1;
  // size is tested alone first, so the sum is never formed with a huge value. A size of zero or
  // less falls through both branches and succeeds without changing anything.
  if (size > LUAI_MAXCSTACK || (L->top - L->base + size) > LUAI_MAXCSTACK) {
    res = 0; /* stack overflow */
  } else if (size > 0) {
    luaD_checkstack(L, size);
    // The frame limit is only raised, never lowered, so room granted by an earlier call remains.
    if (L->ci->top < L->top + size) L->ci->top = L->top + size;
  }
  return res;
}

// The values are copied while the source slots still hold their counts, and only then are those
// slots cleared, so no moved object drops to zero on the way. Order is kept: a, b arrive as a, b.
// The target stack is not grown here; the caller must have made room for n values.
LUA_API void lua_xmove(lua_State *from, lua_State *to, int n) {
  int i;
  if (from == to) return;
  from->top -= n;
  for (i = 0; i < n; i++) pushobj(to, from->top + i);
  for (i = n - 1; i >= 0; i--) setnilvalue(from, from->top + i);
}

LUA_API void lua_setlevel(lua_State *from, lua_State *to) { to->nCcalls = from->nCcalls; }

LUA_API lua_CFunction lua_atpanic(lua_State *L, lua_CFunction panicf) {
  lua_CFunction old = G(L)->panic;
  G(L)->panic = panicf;
  return old;
}

LUA_API lua_State *lua_newthread(lua_State *L) {
  lua_State *L1;
  // The collection step comes before the creation, because until setthvalue stores it the new
  // thread is held only by a local variable. The other creating functions keep the same order.
  luaC_checkGC(L);
  L1 = luaE_newthread(L);
  setnilraw(L->top);
  setthvalue(L, L->top, L1);
  L->top++;
  return L1;
}

/* basic stack manipulation */

LUA_API int lua_gettop(lua_State *L) { return cast_int(L->top - L->base); }

LUA_API void lua_settop(lua_State *L, int idx) {
  StkId newtop;
  if (idx >= 0) {
    newtop = L->base + idx;
  } else {
    // With five values, idx -3 gives 5 - 3 + 1 = 3 values left; idx -1 changes nothing.
    newtop = L->top + idx + 1; /* `subtract' index (index is negative) */
    if (newtop < L->base) newtop = L->base; /* never below the frame */
  }
  // Growing uses the clearing store, which also gives back a count left in a slot above the old
  // top.
  while (L->top < newtop) {
    setnilvalue(L, L->top);
    L->top++;
  }
  while (L->top > newtop) popone(L);
}

LUA_API void lua_remove(lua_State *L, int idx) {
  StkId p = index2adr(L, idx);
  if (p == luaO_nilobject) return;
  while (++p < L->top) setobjs2s(L, p - 1, p);
  // After the shift the last value sits in two slots, each with a count: removing index 2 from a b
  // c d leaves a c d d, and this pop drops the extra d.
  popone(L);
}

LUA_API void lua_insert(lua_State *L, int idx) {
  StkId p = index2adr(L, idx);
  StkId q;
  if (p == luaO_nilobject) return;
  setnilraw(L->top);
  // The slot at the top serves as scratch space without the top moving, so it must exist.
  // Inserting at 1 with a b c gives a a b c after the loop, then c a b c after the next store, and
  // clearing the scratch slot leaves c a b.
  for (q = L->top; q > p; q--) setobjs2s(L, q, q - 1);
  setobjs2s(L, p, L->top);
  setnilvalue(L, L->top); /* the slot above the top used while shifting */
}

LUA_API void lua_replace(lua_State *L, int idx) {
  StkId o;
  if (idx == LUA_ENVIRONINDEX && L->ci == L->base_ci) luaG_runerror(L, "no calling environment");
  if (idx == LUA_ENVIRONINDEX) {
    /* no lookup: it would copy the old environment into L->env */
    Closure *func = curr_func(L);
    // The closure stores a Table pointer and not a tagged value, so the type must be checked
    // before hvalue reads it.
    if (!ttistable(L->top - 1)) luaG_runerror(L, "table expected");
    setrefptr(L, func->c.env, hvalue(L->top - 1));
    luaC_barrier(L, func, L->top - 1);
  } else {
    o = index2adr(L, idx);
    if (o == luaO_nilobject) return;
    setobj(L, o, L->top - 1);
    // The collector may have marked the running closure already, so a new reference from one of
    // its upvalues must go through the barrier.
    if (idx < LUA_GLOBALSINDEX) /* function upvalue? */
      luaC_barrier(L, curr_func(L), L->top - 1);
  }
  popone(L);
}

LUA_API void lua_pushvalue(lua_State *L, int idx) { pushobj(L, index2adr(L, idx)); }

/* access functions (stack -> C) */

LUA_API int lua_type(lua_State *L, int idx) {
  StkId o = index2adr(L, idx);
  // An absent value and a slot holding nil carry the same tag; only the address tells them apart.
  return (o == luaO_nilobject) ? LUA_TNONE : ttype(o);
}

LUA_API const char *lua_typename(lua_State *L, int t) {
  UNUSED(L);
  return (t == LUA_TNONE || t < 0 || t > LAST_TAG) ? "no value" : luaT_typenames[t];
}

LUA_API int lua_iscfunction(lua_State *L, int idx) {
  StkId o = index2adr(L, idx);
  return iscfunction(o);
}

LUA_API int lua_isnumber(lua_State *L, int idx) {
  TValue n;
  // The local starts as raw memory and must be tagged nil before a store looks at its old content.
  setnilraw(&n);
  const TValue *o = index2adr(L, idx);
  return tonumber(L, o, &n);
}

LUA_API int lua_isstring(lua_State *L, int idx) {
  int t = lua_type(L, idx);
  return (t == LUA_TSTRING || t == LUA_TNUMBER);
}

LUA_API int lua_isuserdata(lua_State *L, int idx) {
  const TValue *o = index2adr(L, idx);
  return (ttisuserdata(o) || ttislightuserdata(o));
}

LUA_API int lua_rawequal(lua_State *L, int index1, int index2) {
  StkId o1 = index2adr(L, index1);
  StkId o2 = index2adr(L, index2);
  // An absent index is unequal to everything, even to another absent index, while two slots that
  // hold nil compare equal.
  return (o1 == luaO_nilobject || o2 == luaO_nilobject) ? 0 : luaO_rawequalObj(o1, o2);
}

LUA_API int lua_equal(lua_State *L, int index1, int index2) {
  StkId o1 = index2adr(L, index1);
  StkId o2 = index2adr(L, index2);
  return (o1 == luaO_nilobject || o2 == luaO_nilobject) ? 0 : equalobj(L, o1, o2);
}

LUA_API int lua_lessthan(lua_State *L, int index1, int index2) {
  StkId o1 = index2adr(L, index1);
  StkId o2 = index2adr(L, index2);
  return (o1 == luaO_nilobject || o2 == luaO_nilobject) ? 0 : luaV_lessthan(L, o1, o2);
}

LUA_API lua_Number lua_tonumber(lua_State *L, int idx) {
  TValue n;
  setnilraw(&n);
  const TValue *o = index2adr(L, idx);
  // When a string is converted, tonumber repoints o at n, so nvalue reads the converted number and
  // the stack slot keeps its string.
  if (tonumber(L, o, &n)) return nvalue(o);
  return 0;
}

LUA_API lua_Integer lua_tointeger(lua_State *L, int idx) {
  TValue n;
  setnilraw(&n);
  const TValue *o = index2adr(L, idx);
  if (tonumber(L, o, &n)) {
    lua_Integer res;
    lua_Number num = nvalue(o);
    lua_number2integer(res, num);
    return res;
  }
  return 0;
}

LUA_API int lua_toboolean(lua_State *L, int idx) {
  const TValue *o = index2adr(L, idx);
  return !l_isfalse(o);
}

// A number is converted in place: the slot itself holds a string afterwards, which upsets lua_next
// if the slot is its current key. The returned pointer leads into the string object and is good
// only while something still holds a count on that string, so popping the slot may end its life.
LUA_API const char *lua_tolstring(lua_State *L, int idx, size_t *len) {
  StkId o = index2adr(L, idx);
  if (!ttisstring(o)) {
    if (o == luaO_nilobject || !luaV_tostring(L, o)) { /* conversion failed? */
      if (len != NULL) *len = 0;
      return NULL;
    }
    luaC_checkGC(L);
    o = index2adr(L, idx); /* previous call may reallocate the stack */
  }
  if (len != NULL) *len = tsvalue(o)->len;
  return svalue(o);
}

LUA_API size_t lua_objlen(lua_State *L, int idx) {
  StkId o = index2adr(L, idx);
  switch (ttype(o)) {
    case LUA_TSTRING: return tsvalue(o)->len;
    case LUA_TUSERDATA: return uvalue(o)->len;
    case LUA_TTABLE: return luaH_getn(hvalue(o));
    case LUA_TNUMBER: {
      size_t l;
      // Measuring a number turns the slot into a string as a side effect: 125 gives 3, and
      // lua_type then reports a string.
      l = (luaV_tostring(L, o) ? tsvalue(o)->len : 0);
      return l;
    }
    default: return 0;
  }
}

LUA_API lua_CFunction lua_tocfunction(lua_State *L, int idx) {
  StkId o = index2adr(L, idx);
  return (!iscfunction(o)) ? NULL : clvalue(o)->c.f;
}

LUA_API void *lua_touserdata(lua_State *L, int idx) {
  StkId o = index2adr(L, idx);
  switch (ttype(o)) {
    // The user's block starts right behind the header, so this is the same address that
    // lua_newuserdata returned.
    case LUA_TUSERDATA: return (rawuvalue(o) + 1);
    case LUA_TLIGHTUSERDATA: return pvalue(o);
    default: return NULL;
  }
}

LUA_API lua_State *lua_tothread(lua_State *L, int idx) {
  StkId o = index2adr(L, idx);
  return (!ttisthread(o)) ? NULL : thvalue(o);
}

LUA_API const void *lua_topointer(lua_State *L, int idx) {
  StkId o = index2adr(L, idx);
  switch (ttype(o)) {
    case LUA_TTABLE: return hvalue(o);
    case LUA_TFUNCTION: return clvalue(o);
    case LUA_TTHREAD: return thvalue(o);
    case LUA_TUSERDATA:
    case LUA_TLIGHTUSERDATA: return lua_touserdata(L, idx);
    default: return NULL;
  }
}

/* push functions (C -> stack) */

LUA_API void lua_pushnil(lua_State *L) {
  // Nil needs no counted store after it, so one clearing store both empties the slot and gives
  // back any count left there.
  setnilvalue(L, L->top);
  L->top++;
}

LUA_API void lua_pushnumber(lua_State *L, lua_Number n) {
  setnilraw(L->top);
  setnvalue(L, L->top, n);
  L->top++;
}

LUA_API void lua_pushinteger(lua_State *L, lua_Integer n) {
  setnilraw(L->top);
  setnvalue(L, L->top, cast_num(n));
  L->top++;
}

LUA_API void lua_pushlstring(lua_State *L, const char *s, size_t len) {
  luaC_checkGC(L);
  TString *ts = luaS_newlstr(L, s, len);
  setnilraw(L->top);
  setsvalue2s(L, L->top, ts);
  L->top++;
}

LUA_API void lua_pushstring(lua_State *L, const char *s) {
  if (s == NULL) lua_pushnil(L);
  else lua_pushlstring(L, s, strlen(s));
}

LUA_API const char *lua_pushvfstring(lua_State *L, const char *fmt, va_list argp) {
  luaC_checkGC(L);
  return luaO_pushvfstring(L, fmt, argp);
}

LUA_API const char *lua_pushfstring(lua_State *L, const char *fmt, ...) {
  const char *ret;
  va_list argp;
  luaC_checkGC(L);
  va_start(argp, fmt);
  ret = luaO_pushvfstring(L, fmt, argp);
  va_end(argp);
  return ret;
}

LUA_API void lua_pushcclosure(lua_State *L, lua_CFunction fn, int n) {
  Closure *cl;
  luaC_checkGC(L);
  cl = luaF_newCclosure(L, n, getcurrenv(L));
  cl->c.f = fn;
  // Without upvalues there is no slot to reuse, so the closure needs a fresh one.
  if (n == 0) {
    setnilraw(L->top);
    setclvalue(L, L->top, cl);
    L->top++;
    return;
  }
  StkId first = L->top - n;
  // The closure takes its own counts before the stack copies go. With n = 3 the closure then
  // replaces the first value and two slots are popped, so the top ends up two lower.
  for (int i = 0; i < n; i++) setobj2n(L, &cl->c.upvalue[i], first + i);
  /* the closure takes the first upvalue's slot; the others are given back */
  setclvalue(L, first, cl);
  while (L->top > first + 1) popone(L);
}

LUA_API void lua_pushboolean(lua_State *L, int b) {
  setnilraw(L->top);
  setbvalue(L, L->top, (b != 0)); /* ensure that true is 1 */
  L->top++;
}

LUA_API void lua_pushlightuserdata(lua_State *L, void *p) {
  setnilraw(L->top);
  setpvalue(L, L->top, p);
  L->top++;
}

LUA_API int lua_pushthread(lua_State *L) {
  setnilraw(L->top);
  setthvalue(L, L->top, L);
  L->top++;
  return (G(L)->mainthread == L);
}

/* get functions (Lua -> stack) */

LUA_API void lua_gettable(lua_State *L, int idx) {
  StkId t = index2adr(L, idx);
  // The key's slot is also the result slot, so the value replaces the key and the height of the
  // stack stays the same.
  luaV_gettable(L, t, L->top - 1, L->top - 1);
}

/* a key string held with a count for the length of a call */
struct HeldKey {
  lua_State *L;
  TValue v;
  HeldKey(lua_State *L_, const char *k) : L(L_) {
    setnilraw(&v);
    setsvalue(L, &v, luaS_new(L, k));
  }
  ~HeldKey() { setnilvalue(L, &v); }
};

LUA_API void lua_getfield(lua_State *L, int idx, const char *k) {
  StkId t = index2adr(L, idx);
  HeldKey key(L, k);
  // Creating the key allocates, and a slot address does not survive a move of the stack, so the
  // index is resolved again. This has to happen before the top is raised, or a negative index
  // would mean a different slot.
  t = index2adr(L, idx);
  setnilraw(L->top);
  luaV_gettable(L, t, &key.v, L->top);
  L->top++;
}

LUA_API void lua_rawget(lua_State *L, int idx) {
  StkId t = index2adr(L, idx);
  if (!ttistable(t)) luaG_typeerror(L, t, "index");
  // The value overwrites the key in place; a missing key leaves nil there. No metamethod is
  // consulted.
  setobj2s(L, L->top - 1, luaH_get(hvalue(t), L->top - 1));
}

LUA_API void lua_rawgeti(lua_State *L, int idx, int n) {
  StkId o = index2adr(L, idx);
  if (!ttistable(o)) luaG_typeerror(L, o, "index");
  pushobj(L, luaH_getnum(hvalue(o), n));
}

LUA_API void lua_createtable(lua_State *L, int narray, int nrec) {
  luaC_checkGC(L);
  Table *t = luaH_new(L, narray, nrec);
  setnilraw(L->top);
  sethvalue(L, L->top, t);
  L->top++;
}

LUA_API int lua_getmetatable(lua_State *L, int objindex) {
  const TValue *obj;
  Table *mt = NULL;
  obj = index2adr(L, objindex);
  switch (ttype(obj)) {
    case LUA_TTABLE: mt = hvalue(obj)->metatable; break;
    case LUA_TUSERDATA: mt = uvalue(obj)->metatable; break;
    // Tables and userdata have a metatable each; the other types share one per type. An absent
    // index carries the nil tag and so reads the entry for nil.
    default: mt = G(L)->mt[ttype(obj)]; break;
  }
  // Nothing is pushed in this case, so the caller may pop only after a result of 1.
  if (mt == NULL) return 0;
  setnilraw(L->top);
  sethvalue(L, L->top, mt);
  L->top++;
  return 1;
}

LUA_API void lua_getfenv(lua_State *L, int idx) {
  StkId o = index2adr(L, idx);
  // v is filled in by hand and holds no count of its own. pushobj takes the one count needed, for
  // the stack slot, and v can go out of scope without a release.
  TValue v{};
  switch (ttype(o)) {
    case LUA_TFUNCTION:
      v.value.gc = obj2gco(clvalue(o)->c.env);
      v.tt = LUA_TTABLE;
      break;
    case LUA_TUSERDATA:
      v.value.gc = obj2gco(uvalue(o)->env);
      v.tt = LUA_TTABLE;
      break;
    case LUA_TTHREAD: v = *gt(thvalue(o)); break;
    default: v.tt = LUA_TNIL; break;
  }
  pushobj(L, &v);
}

/* set functions (stack -> Lua) */

LUA_API void lua_settable(lua_State *L, int idx) {
  StkId t = index2adr(L, idx);
  // Key and value stay below the top during the store, since a __newindex metamethod may run and
  // both must stay held until it is done.
  luaV_settable(L, t, L->top - 2, L->top - 1);
  popone(L);
  popone(L);
}

LUA_API void lua_setfield(lua_State *L, int idx, const char *k) {
  StkId t = index2adr(L, idx);
  HeldKey key(L, k);
  t = index2adr(L, idx);
  luaV_settable(L, t, &key.v, L->top - 1);
  popone(L);
}

LUA_API void lua_rawset(lua_State *L, int idx) {
  StkId t = index2adr(L, idx);
  if (!ttistable(t)) luaG_typeerror(L, t, "index");
  // luaH_set returns the address of the value slot for the key, adding the key when it is missing;
  // the store then goes straight there, past any __newindex.
  setobj2t(L, luaH_set(L, hvalue(t), L->top - 2), L->top - 1);
  luaC_barriert(L, hvalue(t), L->top - 1);
  popone(L);
  popone(L);
}

LUA_API void lua_rawseti(lua_State *L, int idx, int n) {
  StkId o = index2adr(L, idx);
  if (!ttistable(o)) luaG_typeerror(L, o, "index");
  setobj2t(L, luaH_setnum(L, hvalue(o), n), L->top - 1);
  luaC_barriert(L, hvalue(o), L->top - 1);
  popone(L);
}

LUA_API int lua_setmetatable(lua_State *L, int objindex) {
  TValue *obj;
  Table *mt;
  obj = index2adr(L, objindex);
  // Nil is a valid argument and removes the metatable. Any other non-table is popped too, so the
  // stack drops by one on each return path.
  if (ttisnil(L->top - 1)) mt = NULL;
  else if (ttistable(L->top - 1)) mt = hvalue(L->top - 1);
  else {
    popone(L); /* not a metatable: refused */
    return 0;
  }
  switch (ttype(obj)) {
    case LUA_TTABLE: {
      setrefptr(L, hvalue(obj)->metatable, mt);
      // Removing a metatable adds no reference, so there is nothing to tell the collector.
      if (mt) luaC_objbarriert(L, hvalue(obj), mt);
      break;
    }
    case LUA_TUSERDATA: {
      setrefptr(L, uvalue(obj)->metatable, mt);
      if (mt) luaC_objbarrier(L, rawuvalue(obj), mt);
      break;
    }
    default: {
      // luaO_nilobject has the nil tag, so without this test an absent index would change the
      // metatable shared by all nil values. A real slot holding nil passes and does exactly that.
      if (obj == luaO_nilobject) break;
      setrefptr(L, G(L)->mt[ttype(obj)], mt);
      break;
    }
  }
  popone(L);
  return 1;
}

LUA_API int lua_setfenv(lua_State *L, int idx) {
  StkId o;
  int res = 1;
  o = index2adr(L, idx);
  if (!ttistable(L->top - 1)) {
    popone(L);
    return 0;
  }
  Table *e = hvalue(L->top - 1);
  switch (ttype(o)) {
    case LUA_TFUNCTION: setrefptr(L, clvalue(o)->c.env, e); break;
    case LUA_TUSERDATA: setrefptr(L, uvalue(o)->env, e); break;
    case LUA_TTHREAD: sethvalue(L, gt(thvalue(o)), e); break;
    default: res = 0; break;
  }
  // Runs only on success, because gcvalue needs a collectable object; the three accepted types all
  // are, while a number or nil is not.
  if (res) luaC_objbarrier(L, gcvalue(o), e);
  popone(L);
  return res;
}

/* `load' and `call' functions (run Lua code) */

#define adjustresults(L, nres) \
  { if (nres == LUA_MULTRET && L->top >= L->ci->top) L->ci->top = L->top; }

LUA_API void lua_call(lua_State *L, int nargs, int nresults) {
  // The function sits below its arguments: with two arguments it is three slots under the top. Its
  // results take over these slots.
  StkId func = L->top - (nargs + 1);
  luaD_call(L, func, nresults);
  // With LUA_MULTRET the number of results is open, so the frame limit is raised when they reach
  // it.
  adjustresults(L, nresults);
}

/* Execute a protected call. */
struct CallS { /* data to `f_call' */
  StkId func;
  int nresults;
};

// luaD_pcall runs a function that takes a single pointer, so the call's arguments travel packed in
// a CallS.
static void f_call(lua_State *L, void *ud) {
  struct CallS *c = cast(struct CallS *, ud);
  luaD_call(L, c->func, c->nresults);
}

LUA_API int lua_pcall(lua_State *L, int nargs, int nresults, int errfunc) {
  struct CallS c;
  int status;
  ptrdiff_t func;
  if (errfunc == 0) {
    func = 0;
  } else {
    StkId o = index2adr(L, errfunc);
    // The handler is kept as an offset from the stack's start, since the stack may be reallocated
    // before an error needs it. Offset 0 means no handler.
    func = savestack(L, o);
  }
  c.func = L->top - (nargs + 1); /* function to be called */
  c.nresults = nresults;
  // The offset of the function slot marks where the stack is cut back on an error; the error value
  // then replaces the function and its arguments.
  status = luaD_pcall(L, f_call, &c, savestack(L, c.func), func);
  adjustresults(L, nresults);
  return status;
}

/* Execute a protected C call. */
struct CCallS { /* data to `f_Ccall' */
  lua_CFunction func;
  void *ud;
};

static void f_Ccall(lua_State *L, void *ud) {
  struct CCallS *c = cast(struct CCallS *, ud);
  Closure *cl;
  // The closure is created inside the protected call, so running out of memory here is returned as
  // a status by lua_cpcall instead of reaching its caller as an error.
  cl = luaF_newCclosure(L, 0, getcurrenv(L));
  cl->c.f = c->func;
  setnilraw(L->top);
  setclvalue(L, L->top, cl); /* push function */
  L->top++;
  setnilraw(L->top);
  setpvalue(L, L->top, c->ud); /* push only argument */
  L->top++;
  // The two pushed slots are the function and its one argument; results are discarded.
  luaD_call(L, L->top - 2, 0);
}

LUA_API int lua_cpcall(lua_State *L, lua_CFunction func, void *ud) {
  struct CCallS c;
  c.func = func;
  c.ud = ud;
  return luaD_pcall(L, f_Ccall, &c, savestack(L, L->top), 0);
}

LUA_API int lua_load(lua_State *L, lua_Reader reader, void *data, const char *chunkname) {
  ZIO z;
  if (!chunkname) chunkname = "?";
  luaZ_init(L, &z, reader, data);
  return luaD_protectedparser(L, &z, chunkname);
}

LUA_API int lua_dump(lua_State *L, lua_Writer writer, void *data) {
  TValue *o = L->top - 1;
  // The function stays on the stack. A C function has no prototype to write, so it gets the result
  // 1, as does a value that is no function.
  if (isLfunction(o)) return luaU_dump(L, clvalue(o)->l.p, writer, data, 0);
  return 1;
}

LUA_API int lua_status(lua_State *L) { return L->status; }

/* Garbage-collection function */

LUA_API int lua_gc(lua_State *L, int what, int data) {
  int res = 0;
  global_State *g = G(L);
  L->nCcalls++;
  // The destructor undoes the increment when the function returns, whichever option ran.
  struct CallDepth {
    lua_State *L;
    ~CallDepth() { L->nCcalls--; }
  } depth{L};
  if (luaD_callgate) luaD_callgate(L);
  switch (what) {
    // A threshold at the maximum is never reached by allocation, which stops automatic collection.
    // Restarting sets it to the current total, so collection is due again at once.
    case LUA_GCSTOP: g->GCthreshold = MAX_LUMEM; break;
    case LUA_GCRESTART: g->GCthreshold = g->totalbytes; break;
    case LUA_GCCOLLECT: luaC_fullgc(L); break;
    // The size comes in two parts: 5000 bytes give 4 here and 904 from LUA_GCCOUNTB.
    case LUA_GCCOUNT: res = cast_int(g->totalbytes >> 10); break;
    case LUA_GCCOUNTB: res = cast_int(g->totalbytes & 0x3ff); break;
    case LUA_GCSTEP: {
      lu_mem a = (cast(lu_mem, data) << 10);
      // data is in kilobytes: with 10240 bytes in use, 2 puts the threshold at 8192. The branch
      // keeps the unsigned subtraction from wrapping when data exceeds the total.
      if (a <= g->totalbytes) g->GCthreshold = g->totalbytes - a;
      else g->GCthreshold = 0;
      // The loop ends when a step lifts the threshold above the total or completes a cycle; only
      // the second gives the result 1.
      while (g->GCthreshold <= g->totalbytes) {
        luaC_step(L);
        if (g->gcstate == GCSpause) { /* end of cycle? */
          res = 1; /* signal it */
          break;
        }
      }
      break;
    }
    case LUA_GCSETPAUSE: {
      res = g->gcpause;
      g->gcpause = data;
      break;
    }
    case LUA_GCSETSTEPMUL: {
      res = g->gcstepmul;
      g->gcstepmul = data;
      break;
    }
    default: res = -1; /* invalid option */
  }
  return res;
}

/* miscellaneous functions */

LUA_API int lua_error(lua_State *L) {
  luaG_errormsg(L);
  return 0; /* to avoid warnings */
}

LUA_API int lua_next(lua_State *L, int idx) {
  StkId t = index2adr(L, idx);
  if (!ttistable(t)) luaG_typeerror(L, t, "iterate");
  setnilraw(L->top);
  L->top++; /* key and value both below the top while written */
  // luaH_next replaces the key with the next one and writes its value above it, so the stack grows
  // by one per step. At the end both slots go and the stack is one lower than before the call. A
  // nil key starts the traversal.
  int more = luaH_next(L, hvalue(t), L->top - 2);
  if (!more) { /* traversal ended: give back both slots, pop the key */
    popone(L);
    popone(L);
  }
  return more;
}

LUA_API void lua_concat(lua_State *L, int n) {
  if (n >= 2) {
    luaC_checkGC(L);
    // The last operand is given relative to the base. With five values and n = 3 it is 4; the
    // result lands in the slot of the first operand, offset 2, and the top drops by two to just
    // above it.
    luaV_concat(L, n, cast_int(L->top - L->base) - 1);
    L->top -= (n - 1); /* the consumed slots were released */
  } else if (n == 0) { /* push empty string */
    TString *s = luaS_newlstr(L, "", 0);
    setnilraw(L->top);
    setsvalue2s(L, L->top, s);
    L->top++;
  }
  /* else n == 1; nothing to do */
}

LUA_API lua_Alloc lua_getallocf(lua_State *L, void **ud) {
  lua_Alloc f;
  if (ud) *ud = G(L)->ud;
  f = G(L)->frealloc;
  return f;
}

LUA_API void lua_setallocf(lua_State *L, lua_Alloc f, void *ud) {
  // The new allocator will be handed blocks obtained from the old one, so it must be able to
  // resize and free them.
  G(L)->ud = ud;
  G(L)->frealloc = f;
}

LUA_API void *lua_newuserdata(lua_State *L, size_t size) {
  Udata *u;
  luaC_checkGC(L);
  u = luaS_newudata(L, size, getcurrenv(L));
  setnilraw(L->top);
  setuvalue(L, L->top, u);
  L->top++;
  // The block belongs to the userdata and lives only as long as something holds a count on it; C
  // code that keeps the pointer must keep the value reachable too.
  return u + 1;
}

// Finds upvalue n, counted from 1, of a C or Lua function. The returned name doubles as the
// success flag: NULL means there is no such upvalue, and then *val is left untouched.
static const char *aux_upvalue(StkId fi, int n, TValue **val) {
  Closure *f;
  if (!ttisfunction(fi)) return NULL;
  f = clvalue(fi);
  if (f->c.isC) {
    if (!(1 <= n && n <= f->c.nupvalues)) return NULL;
    *val = &f->c.upvalue[n - 1];
    return "";
  }
  Proto *p = f->l.p;
  if (!(1 <= n && n <= p->sizeupvalues) || f->l.upvals[n - 1] == NULL) return NULL;
  *val = f->l.upvals[n - 1]->v;
  // A prototype may lack the name of an upvalue; the result must still be non-null, or callers
  // would take the upvalue for missing.
  return p->upvalues[n - 1] ? getstr(p->upvalues[n - 1]) : "";
}

LUA_API const char *lua_getupvalue(lua_State *L, int funcindex, int n) {
  const char *name;
  TValue *val = NULL;
  name = aux_upvalue(index2adr(L, funcindex), n, &val);
  if (name) pushobj(L, val);
  return name;
}

LUA_API const char *lua_setupvalue(lua_State *L, int funcindex, int n) {
  const char *name;
  TValue *val = NULL;
  StkId fi;
  fi = index2adr(L, funcindex);
  name = aux_upvalue(fi, n, &val);
  if (name) {
    setobj(L, val, L->top - 1);
    luaC_barrier(L, clvalue(fi), L->top - 1);
    // The value is popped only on success; after a NULL result it is still on the stack and the
    // caller has to remove it.
    popone(L);
  }
  return name;
}

/* additions */

LUA_API void lua_rawgetlud(lua_State *L, int idx, void *p) {
  StkId t = index2adr(L, idx);
  if (!ttistable(t)) luaG_typeerror(L, t, "index");
  // The key is built by hand, since a light userdata is a plain pointer that carries no count and
  // needs no release.
  TValue k;
  k.value.p = p;
  k.tt = LUA_TLIGHTUSERDATA;
  setnilvalue(L, L->top);
  setobj2s(L, L->top, luaH_get(hvalue(t), &k));
  L->top++;
}

LUA_API void lua_rawsetlud(lua_State *L, int idx, void *p) {
  StkId t = index2adr(L, idx);
  if (!ttistable(t)) luaG_typeerror(L, t, "index");
  TValue k;
  k.value.p = p;
  k.tt = LUA_TLIGHTUSERDATA;
  setobj2t(L, luaH_set(L, hvalue(t), &k), L->top - 1);
  luaC_barrierback(L, hvalue(t));
  popone(L);
}

LUA_API void lua_pushmetatable(lua_State *L, int idx) {
  StkId t = index2adr(L, idx);
  // Unlike lua_getmetatable, this pushes exactly one value in every case: nil stays when the table
  // has no metatable or the value is not a table, userdata included.
  setnilvalue(L, L->top);
  if (ttistable(t) && hvalue(t)->metatable) sethvalue(L, L->top, hvalue(t)->metatable);
  L->top++;
}
