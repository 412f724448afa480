/*
** The free at zero. An object whose count fell below one is detached from
** every list, gives back (releases) what it holds, and is freed. Releases
** free further objects depth first; past a bound they wait on a queue that
** the outermost free empties, so a long chain cannot exhaust the native
** stack.
**
** Pacing. Freeing at zero keeps the bytes in use flat, so the collector,
** which starts a cycle or takes a step when the bytes in use pass its
** threshold, would never run under steady allocation. Every byte given back
** by a free at zero therefore lowers the threshold by one: the collector
** runs on the bytes allocated, freed at zero or not, exactly as it would if
** those objects had been left for it to sweep. The bytes freed at zero
** while it marks go into its estimate as well (luaR_takemarkfreed), as the
** garbage made during a stock cycle does.
*/

#include "refcount_release.h"

#include "core_log.h"
#include "finaliser_runner.h"
#include "gray_links.h"
#include "lfunc.h"
#include "lgc.h"
#include "lmem.h"
#include "lstring.h"
#include "ltable.h"

/* frees nested deeper than this are queued and done iteratively */
#define MAXFREEDEPTH 64

/* a threshold at or above this is a stopped collector (LUA_GCSTOP) */
#define STOPPEDTHRESHOLD (MAX_LUMEM / 2)

/* takes o out of every list it is on, so it can wait on the pending list */
static void detach(lua_State* L, GCObject* o) {
  global_State* g = G(L);
  if (o->gch.tt == LUA_TSTRING) {
    if (o->gch.prev == NULL)
      g->strt.hash[lmod(gco2ts(o)->hash, g->strt.size)] = o->gch.next;
    else
      o->gch.prev->gch.next = o->gch.next;
    if (o->gch.next) o->gch.next->gch.prev = o->gch.prev;
    return;
  }
  luaC_unlink(L, o);
  if (o->gch.tt == LUA_TUSERDATA && g->tmudata == o)
    g->tmudata = (o->gch.prev == o) ? NULL : o->gch.prev;
}

static void releasetable(lua_State* L, Table* h) {
  if (h->metatable) {
    Table* mt = h->metatable;
    h->metatable = NULL;
    decref(L, mt);
  }
  for (int i = h->sizearray - 1; i >= 0; i--) setnilvalue(L, &h->array[i]);
  if (h->node == luaH_dummynode) return;
  for (int i = sizenode(h) - 1; i >= 0; i--) {
    Node* n = gnode(h, i);
    if (!ttisnil(gval(n))) { /* keys of empty nodes keep their counts */
      setnilvalue(L, key2tval(n));
      setnilvalue(L, gval(n));
    }
  }
}

/* A closed upvalue whose last holder was the closure being freed, the common
** pair of a counter function and its variable: it is on no gray list (only
** tables, functions, threads and prototypes go there) and cannot be the
** running thread, so it leaves the object list and is freed here without
** the general checks. Anything else takes the general path. */
static void releaseupval(lua_State* L, UpVal* uv) {
  global_State* g = G(L);
  if (uv->ref > 1 || uv->v != &uv->u.value || L->closing || g->rc.freedepth >= MAXFREEDEPTH ||
      testbit(uv->marked, FIXEDBIT)) {
    decref(L, uv);
    return;
  }
  uv->ref = 0;
  luaR_unlinkroot(g, obj2gco(uv));
  setnilvalue(L, &uv->u.value);
  luaF_freeupval(L, uv);
}

static void releaseclosure(lua_State* L, Closure* cl) {
  Table* env = cl->c.env;
  cl->c.env = NULL;
  if (env) decref(L, env);
  if (cl->c.isC) {
    for (int i = 0; i < cl->c.nupvalues; i++) setnilvalue(L, &cl->c.upvalue[i]);
    return;
  }
  Proto* p = cl->l.p;
  cl->l.p = NULL;
  if (p) decref(L, p);
  for (int i = 0; i < cl->l.nupvalues; i++) {
    UpVal* uv = cl->l.upvals[i];
    cl->l.upvals[i] = NULL;
    if (uv) releaseupval(L, uv);
  }
}

/* gives back an object pointer outside a value and clears it */
template <typename T>
static void releasepointer(lua_State* L, T** slot) {
  T* o = *slot;
  *slot = NULL;
  if (o) decref(L, o);
}

static void releaseproto(lua_State* L, Proto* f) {
  releasepointer(L, &f->source);
  for (int i = 0; i < f->sizek; i++) setnilvalue(L, &f->k[i]);
  for (int i = 0; i < f->sizeupvalues; i++) releasepointer(L, &f->upvalues[i]);
  for (int i = 0; i < f->sizep; i++) releasepointer(L, &f->p[i]);
  for (int i = 0; i < f->sizelocvars; i++) releasepointer(L, &f->locvars[i].varname);
}

/* the values are given back through the dying thread, so a finaliser they
** trigger runs on it */
static void releasestack(lua_State* L1) {
  StkId lim = L1->top;
  for (CallInfo* ci = L1->base_ci; ci <= L1->ci; ci++) {
    if (lim < ci->top) lim = ci->top;
  }
  if (lim > L1->stack + L1->stacksize) lim = L1->stack + L1->stacksize;
  setnilvalue(L1, gt(L1));
  setnilvalue(L1, &L1->env);
  for (StkId o = L1->stack; o < lim; o++) setnilvalue(L1, o);
}

static void freeudata(lua_State* L, Udata* u) {
  G(L)->nudata--;
  luaM_freemem(L, u, sizeudata(&u->uv));
}

/* A userdata that its finaliser stored somewhere lives on with the
** references it got, back on the object list after the main thread, and
** is not finalised again. */
static void keepresurrected(lua_State* L, Udata* u) {
  global_State* g = G(L);
  luaR_loginfo("xxxo->u.uv.ref != 99999");
  u->uv.ref -= FINALIZING_REF;
  u->uv.finalizing = 2;
  l_setbit(u->uv.marked, FINALIZEDBIT);
  GCObject* o = obj2gco(u);
  GCObject* mt = obj2gco(g->mainthread);
  o->gch.next = mt->gch.next;
  o->gch.prev = mt;
  if (o->gch.next) o->gch.next->gch.prev = o;
  mt->gch.next = o;
  resetbits(o->gch.marked, bitmask(BLACKBIT) | WHITEBITS);
  o->gch.marked |= luaC_white(g);
  if (u->uv.ref < 1) u->uv.ref = 1; /* cannot happen; keep it for the collector */
}

static void freeuserdata(lua_State* L, Udata* u) {
  u->uv.ref = FINALIZING_REF;
  if (u->uv.finalizing == 0) {
    u->uv.finalizing = 1;
    luaR_runfinaliser(L, u);
    if (u->uv.ref != FINALIZING_REF) {
      keepresurrected(L, u);
      return;
    }
  }
  releasepointer(L, &u->uv.metatable);
  releasepointer(L, &u->uv.env);
  freeudata(L, u);
}

/* frees a detached object and gives back what it holds */
static void freedetached(lua_State* L, GCObject* o) {
  switch (o->gch.tt) {
    case LUA_TSTRING:
      G(L)->strt.nuse--;
      luaM_freemem(L, o, sizestring(gco2ts(o)));
      break;
    case LUA_TTABLE:
      releasetable(L, gco2h(o));
      luaH_free(L, gco2h(o));
      break;
    case LUA_TFUNCTION:
      releaseclosure(L, gco2cl(o));
      luaF_freeclosure(L, gco2cl(o));
      break;
    case LUA_TUSERDATA: freeuserdata(L, rawgco2u(o)); break;
    case LUA_TTHREAD: {
      lua_State* L1 = gco2th(o);
      releasestack(L1);
      luaE_freethread(L, L1);
      break;
    }
    case LUA_TPROTO:
      releaseproto(L, gco2p(o));
      luaF_freeproto(L, gco2p(o));
      break;
    case LUA_TUPVAL: {
      UpVal* uv = gco2uv(o);
      if (uv->v == &uv->u.value) setnilvalue(L, uv->v);
      luaF_freeupval(L, uv);
      break;
    }
    default: break;
  }
}

static int freeable(lua_State* L, GCObject* o) {
  global_State* g = G(L);
  if (o->gch.ref >= 1) return 0;
  if (o == obj2gco(g->mainthread) || o == obj2gco(L)) return 0; /* running threads stay */
  if (testbit(o->gch.marked, FIXEDBIT)) return 0;
  switch (o->gch.tt) {
    case LUA_TUSERDATA:
      if (gco2u(o)->finalizing == 1) { /* its finaliser is running: stays */
        gco2u(o)->ref = FINALIZING_REF;
        return 0;
      }
      return 1;
    case LUA_TUPVAL: return gco2uv(o)->v == &gco2uv(o)->u.value; /* open ones stay */
    case LUA_TTHREAD: /* a thread in the middle of a resume stays */
      return gco2th(o)->status != 0 || gco2th(o)->ci == gco2th(o)->base_ci;
    default: return 1;
  }
}

/* Hands the bytes given back at zero to the collector's pacing: its
** threshold comes down by as much, unless the collector is stopped. */
static void pacecollector(global_State* g) {
  lu_mem freed = g->rc.zerofreed;
  g->rc.zerofreed = 0;
  if (g->gcstate == GCSpropagate) g->rc.markfreed += freed;
  if (g->GCthreshold >= STOPPEDTHRESHOLD) return;
  g->GCthreshold = (g->GCthreshold > freed) ? g->GCthreshold - freed : 0;
}

namespace {

struct FreeDepth {
  explicit FreeDepth(global_State* g) : g_(g) { g_->rc.freedepth++; }
  ~FreeDepth() { g_->rc.freedepth--; }
  global_State* g_;
};

}  // namespace

void luaC_freeref(lua_State* L, GCObject* o) {
  global_State* g = G(L);
  if (L->closing) return;
  if (!freeable(L, o)) return;
  detach(L, o);
  if (g->rc.freedepth >= MAXFREEDEPTH) { /* too deep: free it later, iteratively */
    o->gch.next = g->rc.freepending;
    g->rc.freepending = o;
    return;
  }
  {
    FreeDepth depth(g);
    freedetached(L, o);
  }
  if (g->rc.freedepth > 0) return;
  while (g->rc.freepending != NULL) {
    GCObject* p = g->rc.freepending;
    g->rc.freepending = p->gch.next;
    FreeDepth depth(g);
    freedetached(L, p);
  }
  pacecollector(g);
}
