/*
** Finalisers run at zero. A finaliser never runs on the stack of the code
** that released the last reference, which may hold pointers into that
** stack: it runs on a thread of its own, so that stack is never
** reallocated under it. The state keeps its idle finaliser threads and
** reuses them; a finaliser that frees another object with a finaliser
** (while its own thread is busy) gets a second thread, which is kept too,
** up to a few. A thread that a finaliser stored somewhere is given up and
** lives on as an ordinary thread.
**
** An idle thread holds nothing (no globals, no stack values) and is fixed,
** so the collector, which never runs while a free at zero is in progress,
** neither traverses nor sweeps it; lua_close frees it with everything else.
*/

#include "finaliser_runner.h"

#include "core_log.h"
#include "ldo.h"
#include "lgc.h"
#include "lstate.h"
#include "ltm.h"

/* a finaliser thread whose stack grew past this is given back instead of kept */
#define MAXKEPTSTACK (4 * (BASIC_STACK_SIZE + EXTRA_STACK))
#define MAXKEPTCI (4 * BASIC_CI_SIZE)

typedef struct ZeroCall {
  TValue f;
  TValue u;
} ZeroCall;

/* counted push of a value onto L's stack (top slot tagged nil first) */
static void pushvalue(lua_State* L, const TValue* v) {
  setnilraw(L->top);
  setobj2s(L, L->top, v);
  L->top++;
}

static void f_zerocall(lua_State* L, void* ud) {
  ZeroCall* c = static_cast<ZeroCall*>(ud);
  pushvalue(L, &c->f);
  pushvalue(L, &c->u);
  luaD_call(L, L->top - 2, 0);
}

static lua_State* takethread(lua_State* L) {
  RefcountState* rc = &G(L)->rc;
  lua_State* co;
  if (rc->nidlefinalisers > 0) {
    co = rc->idlefinalisers[--rc->nidlefinalisers];
  } else {
    co = luaE_newthread(L);
    incref(co); /* the state's claim */
    l_setbit(co->marked, FIXEDBIT);
  }
  setobj(L, gt(co), gt(L)); /* the finaliser sees the releasing thread's globals */
  co->nCcalls = co->baseCcalls = L->nCcalls;
  return co;
}

static int reusable(lua_State* co) {
  return co->ref == 1 && co->status == 0 && co->ci == co->base_ci && co->openupval == NULL &&
         co->stacksize <= MAXKEPTSTACK && co->size_ci <= MAXKEPTCI;
}

/* Empties co and keeps it idle, or gives the state's claim on it up; a
** thread that the finaliser stored somewhere keeps its globals. */
static void givebackthread(lua_State* L, lua_State* co) {
  RefcountState* rc = &G(L)->rc;
  setnilvalue(co, &co->env);
  for (StkId o = co->base; o < co->stack + co->stacksize; o++) setnilvalue(co, o);
  co->top = co->base;
  if (reusable(co) && rc->nidlefinalisers < LUAR_IDLEFINALISERS) {
    setnilvalue(co, gt(co));
    rc->idlefinalisers[rc->nidlefinalisers++] = co;
    return;
  }
  resetbit(co->marked, FIXEDBIT); /* an ordinary thread from now on */
  decref(L, co);
}

static void reportfailure(lua_State* co) {
  const TValue* msg = co->top - 1;
  luaR_logerror("finaliser failed: %s",
                ttisstring(msg) ? svalue(msg) : "(error object is not a string)");
}

void luaR_runfinaliser(lua_State* L, Udata* u) {
  global_State* g = G(L);
  const TValue* tm = fasttm(L, u->uv.metatable, TM_GC);
  if (tm == NULL) return;
  lu_mem oldt = g->GCthreshold;
  g->GCthreshold = 2 * g->totalbytes; /* no collector step unless memory doubles */
  ZeroCall call;
  call.f = *tm;
  call.u.value.gc = obj2gco(u);
  call.u.tt = LUA_TUSERDATA;
  g->rc.nzerofinalizers++;
  struct Guard {
    global_State* g;
    ~Guard() { g->rc.nzerofinalizers--; }
  } guard{g};
  lua_State* co = takethread(L);
  ptrdiff_t base = savestack(co, co->top);
  int status = luaD_pcall(co, f_zerocall, &call, savestack(co, co->top), 0);
  if (status != 0) reportfailure(co);
  if (savestack(co, co->top) - base != (status != 0 ? (ptrdiff_t)sizeof(TValue) : 0))
    luaR_loginfo("XXXXL->top - L->stack != top");
  g->GCthreshold = oldt;
  givebackthread(L, co);
}
