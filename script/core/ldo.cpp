/*
** Stack and call-information handling, calls and returns, protected calls,
** error throwing, coroutines and chunk loading.
**
** Every slot a call gives up (results moved down, frames dropped, error
** unwinding) is released with a counted release, so values held only by
** abandoned frames are freed at once.
*/

#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "lua.h"

#include "lcallframe.h"
#include "ldebug.h"
#include "ldo.h"
#include "lfunc.h"
#include "lgc.h"
#include "lmem.h"
#include "lobject.h"
#include "lopcodes.h"
#include "lparser.h"
#include "lstate.h"
#include "lstring.h"
#include "ltable.h"
#include "ltm.h"
#include "lundump.h"
#include "lvm.h"
#include "lzio.h"

lua_CallGate luaD_callgate = NULL;
lua_ErrorReport luaD_onerror = NULL;

LUA_API void lua_setdebuggerhooks(lua_CallGate gate, lua_ErrorReport onerror) {
  luaD_callgate = gate;
  luaD_onerror = onerror;
}

/* chain list of long jump buffers */
struct lua_longjmp {
  struct lua_longjmp *previous;
  luai_jmpbuf b;
  volatile int status; /* error code */
};

/* gives back every slot in [from, to); a release never moves L's stack
** (finalisers at zero run on a thread of their own) */
static void releaserange(lua_State *L, StkId from, StkId to) {
  for (; from < to; from++) setnilvalue(L, from);
}

static void seterrorobj(lua_State *L, int errcode, StkId oldtop) {
  switch (errcode) {
    case LUA_ERRMEM: setsvalue2s(L, oldtop, luaS_newliteral(L, MEMERRMSG)); break;
    case LUA_ERRERR: setsvalue2s(L, oldtop, luaS_newliteral(L, "error in error handling")); break;
    case LUA_ERRSYNTAX:
    case LUA_ERRRUN: setobjs2s(L, oldtop, L->top - 1); /* error message on current top */ break;
    default: setsvalue2s(L, oldtop, luaS_newliteral(L, "unknown error")); break;
  }
}

/* sets the error object at oldtop and gives back every slot above it */
void luaD_seterrorobj(lua_State *L, int errcode, StkId oldtop) {
  StkId top = L->top;
  if (oldtop >= top) setnilraw(oldtop); /* a fresh slot: nothing to give back */
  seterrorobj(L, errcode, oldtop);
  L->top = oldtop + 1;
  releaserange(L, oldtop + 1, top);
}

static void restore_stack_limit(lua_State *L) {
  if (L->size_ci > LUAI_MAXCALLS) { /* there was an overflow? */
    int inuse = cast_int(L->ci - L->base_ci);
    if (inuse + 1 < LUAI_MAXCALLS) /* can `undo' overflow? */
      luaD_reallocCI(L, LUAI_MAXCALLS);
  }
}

static void resetstack(lua_State *L, int status) {
  L->ci = L->base_ci;
  L->base = L->ci->base;
  luaF_close(L, L->base); /* close eventual pending closures */
  /* the top is set just above the error object without giving back */
  if (L->base >= L->top) setnilraw(L->base);
  seterrorobj(L, status, L->base);
  L->top = L->base + 1;
  L->nCcalls = L->baseCcalls;
  G(L)->allowhook = 1;
  restore_stack_limit(L);
  L->errfunc = 0;
  L->errorJmp = NULL;
}

void luaD_throw(lua_State *L, int errcode) {
  if (L->errorJmp) {
    if (luaD_onerror) luaD_onerror(L, errcode);
    L->errorJmp->status = errcode;
    LUAI_THROW(L, L->errorJmp);
  } else {
    L->status = cast_byte(errcode);
    if (G(L)->panic) {
      resetstack(L, errcode);
      G(L)->panic(L);
    }
    exit(EXIT_FAILURE);
  }
}

int luaD_rawrunprotected(lua_State *L, Pfunc f, void *ud) {
  struct lua_longjmp lj;
  lj.status = 0;
  lj.previous = L->errorJmp; /* chain new error handler */
  L->errorJmp = &lj;
  LUAI_TRY(L, &lj, (*f)(L, ud););
  L->errorJmp = lj.previous; /* restore old error handler */
  return lj.status;
}

static void correctstack(lua_State *L, TValue *oldstack) {
  CallInfo *ci;
  GCObject *up;
  L->top = (L->top - oldstack) + L->stack;
  for (up = L->openupval; up != NULL; up = up->gch.next)
    gco2uv(up)->v = (gco2uv(up)->v - oldstack) + L->stack;
  for (ci = L->base_ci; ci <= L->ci; ci++) {
    ci->top = (ci->top - oldstack) + L->stack;
    ci->base = (ci->base - oldstack) + L->stack;
    ci->func = (ci->func - oldstack) + L->stack;
  }
  L->base = (L->base - oldstack) + L->stack;
}

void luaD_reallocstack(lua_State *L, int newsize) {
  TValue *oldstack = L->stack;
  int realsize = newsize + 1 + EXTRA_STACK;
  int topindex = cast_int(L->top - L->stack);
  if (realsize < L->stacksize && realsize < topindex) {
    /* the vanishing slots below the top are given back first */
    releaserange(L, L->stack + realsize, L->top);
    L->top = L->stack + realsize - EXTRA_STACK - 1;
    topindex = cast_int(L->top - L->stack);
  }
  luaM_reallocvector(L, L->stack, L->stacksize, realsize, TValue);
  L->stacksize = realsize;
  L->stack_last = L->stack + newsize;
  correctstack(L, oldstack);
  for (int i = topindex; i < realsize; i++) setnilraw(L->stack + i);
}

void luaD_reallocCI(lua_State *L, int newsize) {
  CallInfo *oldci = L->base_ci;
  luaM_reallocvector(L, L->base_ci, L->size_ci, newsize, CallInfo);
  L->size_ci = newsize;
  L->ci = (L->ci - oldci) + L->base_ci;
  L->end_ci = L->base_ci + L->size_ci - 1;
}

void luaD_growstack(lua_State *L, int n) {
  if (n <= L->stacksize) /* double size is enough? */
    luaD_reallocstack(L, 2 * L->stacksize);
  else
    luaD_reallocstack(L, L->stacksize + n);
}

static CallInfo *growCI(lua_State *L) {
  if (L->size_ci > LUAI_MAXCALLS) /* overflow while handling overflow? */
    luaD_throw(L, LUA_ERRERR);
  else {
    luaD_reallocCI(L, 2 * L->size_ci);
    if (L->size_ci > LUAI_MAXCALLS) luaG_runerror(L, "stack overflow");
  }
  return ++L->ci;
}

void luaD_callhook(lua_State *L, int event, int line) {
  global_State *g = G(L);
  lua_Hook hook = g->hook;
  if (hook && g->allowhook) {
    ptrdiff_t top = savestack(L, L->top);
    ptrdiff_t ci_top = savestack(L, L->ci->top);
    lua_Debug ar;
    ar.event = event;
    ar.currentline = line;
    if (event == LUA_HOOKTAILRET)
      ar.i_ci = 0; /* tail call; no debug information about it */
    else
      ar.i_ci = cast_int(L->ci - L->base_ci);
    luaD_checkstack(L, LUA_MINSTACK); /* ensure minimum stack size */
    L->ci->top = L->top + LUA_MINSTACK;
    g->allowhook = 0; /* cannot call hooks inside a hook */
    (*hook)(L, &ar);
    g->allowhook = 1;
    L->ci->top = restorestack(L, ci_top);
    StkId oldtop = restorestack(L, top);
    if (L->top > oldtop) releaserange(L, oldtop, L->top); /* what the hook left */
    L->top = restorestack(L, top);
  }
}

static StkId adjust_varargs(lua_State *L, Proto *p, int actual) {
  if (!(p->is_vararg & VARARG_NEEDSARG)) return luaD_varargframe(L, p, actual);
  int i;
  int nfixargs = p->numparams;
  Table *htab = NULL;
  StkId base, fixed;
  for (; actual < nfixargs; ++actual) {
    setnilvalue(L, L->top);
    L->top++;
  }
  if (p->is_vararg & VARARG_NEEDSARG) { /* compat. with old-style vararg? */
    int nvar = actual - nfixargs; /* number of extra arguments */
    luaC_checkGC(L);
    htab = luaH_new(L, nvar, 1); /* create `arg' table */
    incref(htab); /* held here until it is on the stack */
    for (i = 0; i < nvar; i++) /* put extra arguments into `arg' table */
      setobj2n(L, luaH_setnum(L, htab, i + 1), L->top - nvar + i);
    /* store counter in field `n' */
    setnvalue(L, luaH_setstr(L, htab, luaS_newliteral(L, "n")), cast_num(nvar));
  }
  /* move fixed parameters to final position */
  fixed = L->top - actual; /* first fixed argument */
  base = L->top; /* final position of first argument */
  for (i = 0; i < nfixargs; i++) {
    setnilraw(L->top);
    setobjs2s(L, L->top, fixed + i);
    L->top++;
    setnilvalue(L, fixed + i);
  }
  /* add `arg' parameter */
  if (htab) {
    setnilraw(L->top);
    sethvalue(L, L->top, htab);
    L->top++;
    decref(L, htab);
  }
  return base;
}

static StkId tryfuncTM(lua_State *L, StkId func) {
  const TValue *tm = luaT_gettmbyobj(L, func, TM_CALL);
  StkId p;
  ptrdiff_t funcr = savestack(L, func);
  if (!ttisfunction(tm)) luaG_typeerror(L, func, "call");
  /* Open a hole inside the stack at `func' */
  setnilraw(L->top);
  for (p = L->top; p > func; p--) setobjs2s(L, p, p - 1);
  incr_top(L);
  func = restorestack(L, funcr); /* previous call may change stack */
  setobj2s(L, func, tm); /* tag method is the new function to be called */
  return func;
}

#define inc_ci(L) \
  ((L->ci == L->end_ci) ? growCI(L) : (++L->ci))

int luaD_precall(lua_State *L, StkId func, int nresults) {
  LClosure *cl;
  ptrdiff_t funcr;
  if (!ttisfunction(func)) /* `func' is not a function? */
    func = tryfuncTM(L, func); /* check the `function' tag method */
  funcr = savestack(L, func);
  cl = &clvalue(func)->l;
  L->ci->savedpc = L->savedpc;
  if (!cl->isC) { /* Lua function? prepare its call */
    CallInfo *ci;
    StkId base;
    Proto *p = cl->p;
    luaD_checkstack(L, p->maxstacksize);
    func = restorestack(L, funcr);
    if (!p->is_vararg) { /* no varargs? */
      base = func + 1;
      if (L->top > base + p->numparams) L->top = base + p->numparams;
    } else { /* vararg function */
      int nargs = cast_int(L->top - func) - 1;
      base = adjust_varargs(L, p, nargs);
      func = restorestack(L, funcr); /* previous call may change the stack */
    }
    ci = inc_ci(L); /* now `enter' new function */
    luaD_openscriptframe(L, ci, func, base, p, nresults, L->top);
    if (G(L)->hookmask & LUA_MASKCALL) {
      L->savedpc++; /* hooks assume 'pc' is already incremented */
      luaD_callhook(L, LUA_HOOKCALL, -1);
      L->savedpc--; /* correct 'pc' */
    }
    return PCRLUA;
  } else { /* if is a C function, call it */
    luaD_checkstack(L, LUA_MINSTACK); /* ensure minimum stack size */
    CallInfo *ci = inc_ci(L); /* now `enter' new function */
    return luaD_callnative(L, ci, restorestack(L, funcr), nresults);
  }
}

static StkId callrethooks(lua_State *L, StkId firstResult) {
  ptrdiff_t fr = savestack(L, firstResult); /* next call may change stack */
  luaD_callhook(L, LUA_HOOKRET, -1);
  if (f_isLua(L->ci)) { /* Lua function? */
    while ((G(L)->hookmask & LUA_MASKRET) && L->ci->tailcalls--) /* tail calls */
      luaD_callhook(L, LUA_HOOKTAILRET, -1);
  }
  return restorestack(L, fr);
}

int luaD_poscall(lua_State *L, StkId firstResult) {
  if (G(L)->hookmask & LUA_MASKRET) firstResult = callrethooks(L, firstResult);
  return luaD_closeframe(L, firstResult);
}

/* Call a function (C or Lua). The function to be called is at *func. The
** arguments are on the stack, right after the function. When returns, all
** the results are on the stack, starting at the original function position. */
void luaD_call(lua_State *L, StkId func, int nResults) {
  if (++L->nCcalls >= LUAI_MAXCCALLS) {
    if (L->nCcalls == LUAI_MAXCCALLS)
      luaG_runerror(L, "C stack overflow");
    else if (L->nCcalls >= (LUAI_MAXCCALLS + (LUAI_MAXCCALLS >> 3)))
      luaD_throw(L, LUA_ERRERR); /* error while handing stack error */
  }
  if (luaD_callgate) {
    ptrdiff_t funcr = savestack(L, func);
    luaD_callgate(L);
    func = restorestack(L, funcr);
  }
  if (luaD_precall(L, func, nResults) == PCRLUA) /* is a Lua function? */
    luaV_execute(L, 1); /* call it */
  L->nCcalls--;
  luaC_checkGC(L);
}

static void resume(lua_State *L, void *ud) {
  StkId firstArg = cast(StkId, ud);
  CallInfo *ci = L->ci;
  if (L->status == 0) { /* start coroutine? */
    if (luaD_precall(L, firstArg - 1, LUA_MULTRET) != PCRLUA) return;
  } else { /* resuming from previous yield */
    L->status = 0;
    if (!f_isLua(ci)) { /* `common' yield? */
      /* finish interrupted execution of `OP_CALL' */
      if (luaD_poscall(L, firstArg)) /* complete it... */
        L->top = L->ci->top; /* and correct top if not multiple results */
    } else { /* yielded inside a hook: just continue its execution */
      L->base = L->ci->base;
    }
  }
  luaV_execute(L, cast_int(L->ci - L->base_ci));
}

static int resume_error(lua_State *L, const char *msg) {
  /* the top drops to the frame base without giving back (the collector
  ** reclaims what stays counted there) */
  L->top = L->ci->base;
  setnilraw(L->top);
  setsvalue2s(L, L->top, luaS_new(L, msg));
  incr_top(L);
  return LUA_ERRRUN;
}

LUA_API int lua_resume(lua_State *L, int nargs) {
  int status;
  if (L->status != LUA_YIELD && (L->status != 0 || L->ci != L->base_ci))
    return resume_error(L, "cannot resume non-suspended coroutine");
  if (L->nCcalls >= LUAI_MAXCCALLS) return resume_error(L, "C stack overflow");
  L->baseCcalls = ++L->nCcalls;
  status = luaD_rawrunprotected(L, resume, L->top - nargs);
  if (status != 0) { /* error? */
    L->status = cast_byte(status); /* mark thread as `dead' */
    luaD_seterrorobj(L, status, L->top);
    L->ci->top = L->top;
  } else {
    status = L->status;
  }
  --L->nCcalls;
  return status;
}

LUA_API int lua_yield(lua_State *L, int nresults) {
  if (L->nCcalls > L->baseCcalls) luaG_runerror(L, "attempt to yield across metamethod/C-call boundary");
  L->base = L->top - nresults; /* protect stack slots below */
  L->status = LUA_YIELD;
  return -1;
}

int luaD_pcall(lua_State *L, Pfunc func, void *u, ptrdiff_t old_top, ptrdiff_t ef) {
  int status;
  unsigned short oldnCcalls = L->nCcalls;
  ptrdiff_t old_ci = saveci(L, L->ci);
  lu_byte old_allowhooks = G(L)->allowhook;
  ptrdiff_t old_errfunc = L->errfunc;
  L->errfunc = ef;
  status = luaD_rawrunprotected(L, func, u);
  if (status != 0) { /* an error occurred? */
    StkId oldtop = restorestack(L, old_top);
    luaF_close(L, oldtop); /* close eventual pending closures */
    luaD_seterrorobj(L, status, restorestack(L, old_top));
    L->nCcalls = oldnCcalls;
    L->ci = restoreci(L, old_ci);
    L->base = L->ci->base;
    L->savedpc = L->ci->savedpc;
    G(L)->allowhook = old_allowhooks;
    restore_stack_limit(L);
  }
  L->errfunc = old_errfunc;
  return status;
}

/* Execute a protected parser. */
struct SParser { /* data to `f_parser' */
  ZIO *z;
  Mbuffer buff; /* buffer to be used by the scanner */
  const char *name;
};

static void f_parser(lua_State *L, void *ud) {
  int i;
  Proto *tf;
  Closure *cl;
  struct SParser *p = cast(struct SParser *, ud);
  int c = luaZ_lookahead(p->z);
  luaC_checkGC(L);
  tf = ((c == LUA_SIGNATURE[0]) ? luaU_undump : luaY_parser)(L, p->z, &p->buff, p->name);
  cl = luaF_newLclosure(L, tf->nups, hvalue(gt(L)));
  cl->l.p = tf; /* takes over the count the loader handed over */
  for (i = 0; i < tf->nups; i++) { /* initialize eventual upvalues */
    cl->l.upvals[i] = luaF_newupval(L);
    /* counted like any upvalue pointer: closures made inside the chunk may
    ** share it, and it must outlive whichever closure goes first */
    incref(cl->l.upvals[i]);
  }
  luaD_checkstack(L, 1);
  setnilraw(L->top);
  setclvalue(L, L->top, cl);
  L->top++;
}

int luaD_protectedparser(lua_State *L, ZIO *z, const char *name) {
  struct SParser p;
  int status;
  p.z = z;
  p.name = name;
  luaZ_initbuffer(L, &p.buff);
  status = luaD_pcall(L, f_parser, &p, savestack(L, L->top), L->errfunc);
  luaZ_freebuffer(L, &p.buff);
  return status;
}

/* ---------------------------------------------------------------------
** Coroutine reset
** ------------------------------------------------------------------- */

/* a coroutine in the middle of a resume (running, or resuming another) */
static int isactive(lua_State *L, lua_State *co) {
  return co == L || (co->status == 0 && co->ci != co->base_ci);
}

LUA_API void lua_resetcoroutine(lua_State *L, lua_State *co) {
  if (isactive(L, co)) return; /* its frames are in use */
  releaserange(co, co->stack + 1, co->top);
  luaF_close(co, co->stack);
  co->status = 0;
  co->nCcalls = 0;
  co->baseCcalls = 0;
  co->savedpc = NULL;
  co->errfunc = 0;
  co->ci = co->base_ci;
  co->top = co->stack;
  setnilvalue(co, co->top);
  co->base_ci->func = co->top;
  co->top++;
  co->base = co->base_ci->base = co->top;
  co->base_ci->top = co->top + LUA_MINSTACK;
  co->base_ci->savedpc = NULL;
  co->base_ci->tailcalls = 0;
}

/* raises "bad argument #n to 'reset' (msg)" with the caller's position */
static int resetargerror(lua_State *L, int narg, const char *msg) {
  lua_Debug ar;
  const char *where = "";
  char buff[LUA_IDSIZE + 32];
  if (lua_getstack(L, 1, &ar)) {
    lua_getinfo(L, "Sl", &ar);
    if (ar.currentline > 0) {
      snprintf(buff, sizeof(buff), "%s:%d: ", ar.short_src, ar.currentline);
      where = buff;
    }
  }
  lua_pushfstring(L, "%sbad argument #%d to 'reset' (%s)", where, narg, msg);
  return lua_error(L);
}

static int co_reset(lua_State *L) {
  lua_State *co = lua_tothread(L, 1);
  if (co == NULL) return resetargerror(L, 1, "Lua thread expected");
  if (!lua_isfunction(L, 2) || lua_iscfunction(L, 2)) return resetargerror(L, 2, "Lua function expected");
  if (isactive(L, co)) return resetargerror(L, 1, "cannot reset a running coroutine");
  lua_resetcoroutine(L, co);
  lua_xmove(L, co, 1);
  lua_settop(L, -2);
  return 0;
}

LUA_API int luaopen_coreset(lua_State *L) {
  lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
  if (!lua_istable(L, -1)) {
    lua_settop(L, -2);
    lua_createtable(L, 0, 1);
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, "_LOADED");
  }
  lua_getfield(L, -1, "coroutine");
  if (!lua_istable(L, -1)) {
    lua_pushfstring(L, "module not opened yet'%s'", "coroutine");
    return lua_error(L);
  }
  lua_remove(L, -2);
  lua_pushcclosure(L, co_reset, 0);
  lua_setfield(L, -2, "reset");
  lua_settop(L, -2);
  return 0;
}
