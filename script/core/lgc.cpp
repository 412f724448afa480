/*
** The incremental mark-and-sweep collector, running beside the reference
** counts, and the free at zero (luaC_freeref).
**
** Gray lists are doubly linked (gclist forward, gcprev back) so an object
** freed at zero leaves them in constant time. The collector's own drops
** (stack slots above the top, weak entries) lower counts without freeing;
** its sweep frees unreachable objects whatever their counts and without
** giving back what they hold.
*/

/* the logger first: the core headers define short macros */
#include "orvix/kernel/logger.h"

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

using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

#define GCSTEPSIZE 1024u
#define GCSWEEPMAX 40
#define GCSWEEPCOST 10
#define GCFINALIZECOST 100

/* count sentinel of a userdata whose finaliser runs or ran */
#define FINALIZING_REF 99999

/* frees nested deeper than this are queued and done iteratively, so that
** dropping a long chain of objects cannot exhaust the native stack */
#define MAXFREEDEPTH 64

#define maskmarks cast_byte(~(bitmask(BLACKBIT) | WHITEBITS))

#define makewhite(g, x) ((x)->gch.marked = cast_byte(((x)->gch.marked & maskmarks) | luaC_white(g)))

#define white2gray(x) reset2bits((x)->gch.marked, WHITE0BIT, WHITE1BIT)
#define black2gray(x) resetbit((x)->gch.marked, BLACKBIT)

#define stringmark(s) reset2bits((s)->tsv.marked, WHITE0BIT, WHITE1BIT)

#define isfinalized(u) testbit((u)->marked, FINALIZEDBIT)
#define markfinalized(u) l_setbit((u)->marked, FINALIZEDBIT)

#define KEYWEAK bitmask(KEYWEAKBIT)
#define VALUEWEAK bitmask(VALUEWEAKBIT)

#define markvalue(g, o) \
  { if (iscollectable(o) && iswhite(gcvalue(o))) reallymarkobject(g, gcvalue(o)); }

#define markobject(g, t) \
  { if (iswhite(obj2gco(t))) reallymarkobject(g, obj2gco(t)); }

#define setthreshold(g) (g->GCthreshold = (g->estimate / 100) * g->gcpause)

/* ---------------------------------------------------------------------
** Doubly linked gray lists
** ------------------------------------------------------------------- */

static int isgraytype(const GCObject *o) {
  switch (o->gch.tt) {
    case LUA_TTABLE:
    case LUA_TFUNCTION:
    case LUA_TTHREAD:
    case LUA_TPROTO: return 1;
    default: return 0;
  }
}

static int checkgclinks(GCObject *o, GCObject ***pre, GCObject ***nex) {
  if (o == NULL) return 0;
  switch (o->gch.tt) {
    case LUA_TTABLE: *pre = &o->h.gcprev; *nex = &o->h.gclist; break;
    case LUA_TFUNCTION: *pre = &o->cl.c.gcprev; *nex = &o->cl.c.gclist; break;
    case LUA_TTHREAD: *pre = &o->th.gcprev; *nex = &o->th.gclist; break;
    case LUA_TPROTO: *pre = &o->p.gcprev; *nex = &o->p.gclist; break;
    default: return 0;
  }
  if ((**pre && !isgraytype(**pre)) || (**nex && !isgraytype(**nex)))
    LogInfo("[xxxxxxxxxxxxx]pre/nex tt invalid\r\n");
  return 1;
}

static void set_pre_gclist(GCObject *head, GCObject *o) {
  GCObject **pre, **nex;
  if (o != NULL && !isgraytype(o)) LogInfo("[set_pre_gclist]XXXXXX pre tt \r\n");
  if (head == NULL || !checkgclinks(head, &pre, &nex)) return;
  if (*pre != NULL) LogInfo("[set_pre_gclist]XXXXXX o_pre = %x\r\n", (unsigned)(size_t)*pre);
  *pre = o;
}

GCObject *remove_obj_from_gclist(global_State *g, GCObject *o) {
  GCObject **opre, **onex;
  GCObject *nex = NULL;
  if (checkgclinks(o, &opre, &onex)) {
    GCObject **npre, **nnex, **ppre, **pnex;
    GCObject *pre = *opre;
    nex = *onex;
    if (nex != NULL && checkgclinks(nex, &npre, &nnex)) {
      if (*npre == o) *npre = pre;
      else if (*npre != NULL)
        LogInfo("[remove_obj_from_gclist]XXXXXXXXXXXXXXXXXXXXXXXXXnex_pre=%x,t=%d\r\n",
                (unsigned)(size_t)*npre, (*npre)->gch.tt);
      else
        LogInfo("[remove_obj_from_gclist]XXXXXXXXXXXXXXXXXXXXXXXXXnex_pre=NULL\r\n");
    }
    if (pre != NULL && checkgclinks(pre, &ppre, &pnex)) {
      if (*pnex == o) *pnex = nex;
      else if (*pnex != NULL)
        LogInfo("[remove_obj_from_gclist]XXXXXXXXXXXXXXXXXXXXXXXXXpre_nex=%x,t=%d\r\n",
                (unsigned)(size_t)*pnex, (*pnex)->gch.tt);
      else
        LogInfo("[remove_obj_from_gclist]XXXXXXXXXXXXXXXXXXXXXXXXXnex_pre=NULL\r\n");
    }
    *opre = NULL;
    *onex = NULL;
  }
  if (g->gray == o) g->gray = nex;
  if (g->grayagain == o) g->grayagain = nex;
  if (g->weak == o) g->weak = nex;
  return nex;
}

/* pushes o in front of the list *head */
static void pushgclist(global_State *g, GCObject **head, GCObject *o) {
  GCObject **pre, **nex;
  remove_obj_from_gclist(g, o);
  set_pre_gclist(*head, o);
  if (checkgclinks(o, &pre, &nex)) {
    *nex = *head;
    *pre = NULL;
  }
  *head = o;
}

/* Empties a list wholesale. The members' links are cleared too, so no
** object keeps a link to a neighbour that may be freed before it is
** pushed again. */
static void clearlist(GCObject **head) {
  GCObject *o = *head;
  *head = NULL;
  while (o != NULL) {
    GCObject **pre, **nex;
    if (!checkgclinks(o, &pre, &nex)) break;
    GCObject *next = *nex;
    *pre = NULL;
    *nex = NULL;
    o = next;
  }
}

/* ---------------------------------------------------------------------
** Mark phase
** ------------------------------------------------------------------- */

static void removeentry(Node *n) {
  /* dead key; its reference is not given back (the sweep frees the key) */
  if (iscollectable(gkey(n))) setttype(gkey(n), LUA_TDEADKEY);
}

static void reallymarkobject(global_State *g, GCObject *o) {
  white2gray(o);
  switch (o->gch.tt) {
    case LUA_TSTRING: return;
    case LUA_TUSERDATA: {
      Table *mt = gco2u(o)->metatable;
      gray2black(o); /* udata are never gray */
      if (mt) markobject(g, mt);
      markobject(g, gco2u(o)->env);
      return;
    }
    case LUA_TUPVAL: {
      UpVal *uv = gco2uv(o);
      markvalue(g, uv->v);
      if (uv->v == &uv->u.value) /* closed? */
        gray2black(o); /* open upvalues are never black */
      return;
    }
    case LUA_TFUNCTION:
    case LUA_TTABLE:
    case LUA_TTHREAD:
    case LUA_TPROTO: pushgclist(g, &g->gray, o); break;
    default: break;
  }
}

static void marktmu(global_State *g) {
  GCObject *u = g->tmudata;
  if (u) {
    do {
      u = u->gch.next;
      makewhite(g, u); /* may be marked, if left from previous GC */
      reallymarkobject(g, u);
    } while (u != g->tmudata);
  }
}

/* move `dead' udata that need finalization to list `tmudata' */
size_t luaC_separateudata(lua_State *L, int all) {
  global_State *g = G(L);
  size_t deadmem = 0;
  GCObject **p = &g->mainthread->next;
  GCObject *curr;
  while ((curr = *p) != NULL) {
    if (!(iswhite(curr) || all) || isfinalized(gco2u(curr))) {
      p = &curr->gch.next; /* don't bother with them */
    } else if (fasttm(L, gco2u(curr)->metatable, TM_GC) == NULL) {
      markfinalized(gco2u(curr)); /* don't need finalization */
      p = &curr->gch.next;
    } else { /* must call its gc method */
      deadmem += sizeudata(gco2u(curr));
      markfinalized(gco2u(curr));
      /* take it off rootgc, mending the back link */
      *p = curr->gch.next;
      if (curr->gch.next) curr->gch.next->gch.prev = curr->gch.prev;
      if (g->sweepgc == &curr->gch.next) g->sweepgc = p;
      /* link `curr' at the end of the `tmudata' ring */
      if (g->tmudata == NULL) { /* list is empty? */
        g->tmudata = curr->gch.next = curr->gch.prev = curr; /* creates a circular list */
      } else {
        GCObject *last = g->tmudata;
        GCObject *first = last->gch.next;
        curr->gch.next = first;
        curr->gch.prev = last;
        first->gch.prev = curr;
        last->gch.next = curr;
        g->tmudata = curr;
      }
    }
  }
  return deadmem;
}

static int traversetable(global_State *g, Table *h) {
  int i;
  int weakkey = 0;
  int weakvalue = 0;
  const TValue *mode;
  if (h->metatable) markobject(g, h->metatable);
  mode = gfasttm(g, h->metatable, TM_MODE);
  if (mode && ttisstring(mode)) { /* is there a weak mode? */
    weakkey = (strchr(svalue(mode), 'k') != NULL);
    weakvalue = (strchr(svalue(mode), 'v') != NULL);
    if (weakkey || weakvalue) { /* is really weak? */
      h->marked &= ~(KEYWEAK | VALUEWEAK); /* clear bits */
      h->marked |= cast_byte((weakkey << KEYWEAKBIT) | (weakvalue << VALUEWEAKBIT));
      pushgclist(g, &g->weak, obj2gco(h));
    }
  }
  if (weakkey && weakvalue) return 1;
  if (!weakvalue) {
    i = h->sizearray;
    while (i--) markvalue(g, &h->array[i]);
  }
  i = sizenode(h);
  while (i--) {
    Node *n = gnode(h, i);
    if (ttisnil(gval(n))) {
      removeentry(n); /* remove empty entries */
    } else {
      if (!weakkey) markvalue(g, gkey(n));
      if (!weakvalue) markvalue(g, gval(n));
    }
  }
  return weakkey || weakvalue;
}

static void traverseproto(global_State *g, Proto *f) {
  int i;
  if (f->source) stringmark(f->source);
  for (i = 0; i < f->sizek; i++) /* mark literals */
    markvalue(g, &f->k[i]);
  for (i = 0; i < f->sizeupvalues; i++) { /* mark upvalue names */
    if (f->upvalues[i]) stringmark(f->upvalues[i]);
  }
  for (i = 0; i < f->sizep; i++) { /* mark nested protos */
    if (f->p[i]) markobject(g, f->p[i]);
  }
  for (i = 0; i < f->sizelocvars; i++) { /* mark local-variable names */
    if (f->locvars[i].varname) stringmark(f->locvars[i].varname);
  }
}

static void traverseclosure(global_State *g, Closure *cl) {
  markobject(g, cl->c.env);
  if (cl->c.isC) {
    int i;
    for (i = 0; i < cl->c.nupvalues; i++) /* mark its upvalues */
      markvalue(g, &cl->c.upvalue[i]);
  } else {
    int i;
    if (cl->l.p) markobject(g, cl->l.p);
    for (i = 0; i < cl->l.nupvalues; i++) { /* mark its upvalues */
      if (cl->l.upvals[i]) markobject(g, cl->l.upvals[i]);
    }
  }
}

static void checkstacksizes(lua_State *L, StkId max) {
  int ci_used = cast_int(L->ci - L->base_ci); /* number of `ci' in use */
  int s_used = cast_int(max - L->stack); /* part of stack in use */
  if (G(L)->nzerofinalizers > 0) return; /* interrupted code holds stack pointers */
  if (L->size_ci > LUAI_MAXCALLS) /* handling overflow? */
    return; /* do not touch the stacks */
  if (4 * ci_used < L->size_ci && 2 * BASIC_CI_SIZE < L->size_ci)
    luaD_reallocCI(L, L->size_ci / 2); /* still big enough... */
  if (4 * s_used < L->stacksize && 2 * (BASIC_STACK_SIZE + EXTRA_STACK) < L->stacksize)
    luaD_reallocstack(L, L->stacksize / 2); /* still big enough... */
}

static void traversestack(global_State *g, lua_State *l) {
  StkId o, lim;
  CallInfo *ci;
  markvalue(g, gt(l));
  markvalue(g, &l->env);
  lim = l->top;
  for (ci = l->base_ci; ci <= l->ci; ci++) {
    if (lim < ci->top) lim = ci->top;
  }
  for (o = l->stack; o < l->top; o++) markvalue(g, o);
  /* Slots above the top: counts dropped without a free at zero. Every slot
  ** up to the end of the stack, not only up to the highest frame top:
  ** arguments beyond a callee's frame stay there counted but unmarked, and
  ** a later frame reaching over them would give back what the sweep freed. */
  for (; o < l->stack + l->stacksize; o++) {
    if (iscounted(o)) decref_nofree(gcvalue(o));
    setnilraw(o);
  }
  checkstacksizes(l, lim);
}

/* traverse one gray object, turning it to black; returns `quantity' traversed */
static l_mem propagatemark(global_State *g) {
  GCObject *o = g->gray;
  GCObject **pre, **nex;
  checkgclinks(o, &pre, &nex);
  g->gray = *nex;
  remove_obj_from_gclist(g, o);
  if (g->gray != NULL && !isgraytype(g->gray)) LogInfo("xxxx propagatemark\r\n");
  gray2black(o);
  switch (o->gch.tt) {
    case LUA_TTABLE: {
      Table *h = gco2h(o);
      if (traversetable(g, h)) /* table is weak? */
        black2gray(o); /* keep it gray */
      return sizeof(Table) + sizeof(TValue) * h->sizearray + sizeof(Node) * sizenode(h);
    }
    case LUA_TFUNCTION: {
      Closure *cl = gco2cl(o);
      traverseclosure(g, cl);
      return (cl->c.isC) ? sizeCclosure(cl->c.nupvalues) : sizeLclosure(cl->l.nupvalues);
    }
    case LUA_TTHREAD: {
      lua_State *th = gco2th(o);
      pushgclist(g, &g->grayagain, o);
      black2gray(o);
      traversestack(g, th);
      return sizeof(lua_State) + sizeof(TValue) * th->stacksize + sizeof(CallInfo) * th->size_ci;
    }
    case LUA_TPROTO: {
      Proto *p = gco2p(o);
      traverseproto(g, p);
      return sizeof(Proto) + sizeof(Instruction) * p->sizecode + sizeof(Proto *) * p->sizep +
             sizeof(TValue) * p->sizek + sizeof(int) * p->sizelineinfo +
             sizeof(LocVar) * p->sizelocvars + sizeof(TString *) * p->sizeupvalues;
    }
    default: return 0;
  }
}

static size_t propagateall(global_State *g) {
  size_t m = 0;
  while (g->gray) m += propagatemark(g);
  return m;
}

/* The next function tells whether a key or value can be cleared from a weak
** table. Non-collectable objects are never removed from weak tables.
** Strings behave as `values', so are never removed too. for other objects:
** if really collected, cannot keep them; for userdata being finalized, keep
** them in keys, but not in values */
static int iscleared(const TValue *o, int iskey) {
  if (!iscollectable(o)) return 0;
  if (ttisstring(o)) {
    stringmark(rawtsvalue(o)); /* strings are `values', so are never weak */
    return 0;
  }
  return iswhite(gcvalue(o)) || (ttisuserdata(o) && (!iskey && isfinalized(uvalue(o))));
}

/* a weak entry's value is dropped without a free at zero */
static void dropvalue(TValue *o) {
  if (iscounted(o)) decref_nofree(gcvalue(o));
  setnilraw(o);
}

/* clear collected entries from weaktables */
static void cleartable(GCObject *l) {
  while (l) {
    Table *h = gco2h(l);
    int i = h->sizearray;
    if (testbit(h->marked, VALUEWEAKBIT)) {
      while (i--) {
        TValue *o = &h->array[i];
        if (iscleared(o, 0)) /* value was collected? */
          dropvalue(o); /* remove value */
      }
    }
    i = sizenode(h);
    while (i--) {
      Node *n = gnode(h, i);
      if (!ttisnil(gval(n)) && /* non-empty entry? */
          (iscleared(key2tval(n), 1) || iscleared(gval(n), 0))) {
        dropvalue(gval(n)); /* remove value ... */
        removeentry(n); /* remove entry from table */
      }
    }
    l = h->gclist;
  }
}

/* ---------------------------------------------------------------------
** Sweep
** ------------------------------------------------------------------- */

static void freeudata(lua_State *L, Udata *u) {
  G(L)->nudata--;
  luaM_freemem(L, u, sizeudata(&u->uv));
}

/* the sweep's free: nothing the object holds is given back */
static void freeobj(lua_State *L, GCObject *o) {
  switch (o->gch.tt) {
    case LUA_TPROTO: luaF_freeproto(L, gco2p(o)); break;
    case LUA_TFUNCTION: luaF_freeclosure(L, gco2cl(o)); break;
    case LUA_TUPVAL: luaF_freeupval(L, gco2uv(o)); break;
    case LUA_TTABLE: luaH_free(L, gco2h(o)); break;
    case LUA_TTHREAD: luaE_freethread(L, gco2th(o)); break;
    case LUA_TSTRING: {
      G(L)->strt.nuse--;
      luaM_freemem(L, o, sizestring(gco2ts(o)));
      break;
    }
    case LUA_TUSERDATA: freeudata(L, rawgco2u(o)); break;
    default: break;
  }
}

#define sweepwholelist(L, p) sweeplist(L, p, MAX_LUMEM)

static GCObject **sweeplist(lua_State *L, GCObject **p, lu_mem count) {
  GCObject *curr;
  global_State *g = G(L);
  int deadmask = otherwhite(g);
  while ((curr = *p) != NULL && count-- > 0) {
    if (curr->gch.tt == LUA_TTHREAD) /* sweep open upvalues of each thread */
      sweepwholelist(L, &gco2th(curr)->openupval);
    if ((curr->gch.marked ^ WHITEBITS) & deadmask) { /* not dead? */
      makewhite(g, curr); /* make it white (for next cycle) */
      p = &curr->gch.next;
    } else { /* must erase `curr' */
      GCObject *next = curr->gch.next;
      *p = next;
      if (next) next->gch.prev = curr->gch.prev;
      remove_obj_from_gclist(g, curr);
      if (curr == g->rootgc) /* is the first element of the list? */
        g->rootgc = next; /* adjust first */
      freeobj(L, curr);
    }
  }
  return p;
}

static void checkSizes(lua_State *L) {
  global_State *g = G(L);
  /* check size of string hash */
  if (g->strt.nuse < cast(lu_int32, g->strt.size / 4) && g->strt.size > MINSTRTABSIZE * 2)
    luaS_resize(L, g->strt.size / 2); /* table is too big */
  /* check size of buffer */
  if (luaZ_sizebuffer(&g->buff) > LUA_MINBUFFER * 2) { /* buffer too big? */
    size_t newsize = luaZ_sizebuffer(&g->buff) / 2;
    luaZ_resizebuffer(L, &g->buff, newsize);
  }
}

/* counted push of a value onto L's stack (top slot tagged nil first) */
static void pushvalue(lua_State *L, const TValue *v) {
  setnilraw(L->top);
  setobj2s(L, L->top, v);
  L->top++;
}

static void GCTM(lua_State *L) {
  global_State *g = G(L);
  GCObject *o = g->tmudata->gch.next; /* get first element */
  Udata *udata = rawgco2u(o);
  const TValue *tm;
  /* remove udata from `tmudata' */
  if (o == g->tmudata) { /* last element? */
    g->tmudata = NULL;
  } else {
    g->tmudata->gch.next = udata->uv.next;
    udata->uv.next->gch.prev = udata->uv.prev;
  }
  /* return it to `root' list, right after the main thread */
  GCObject *mt = obj2gco(g->mainthread);
  udata->uv.next = mt->gch.next;
  udata->uv.prev = mt;
  if (udata->uv.next) udata->uv.next->gch.prev = o;
  mt->gch.next = o;
  makewhite(g, o);
  tm = fasttm(L, udata->uv.metatable, TM_GC);
  if (tm != NULL) {
    lu_byte oldah = g->allowhook;
    lu_mem oldt = g->GCthreshold;
    g->allowhook = 0; /* stop debug hooks during GC tag method */
    g->GCthreshold = 2 * g->totalbytes; /* avoid GC steps */
    udata->uv.ref = FINALIZING_REF;
    luaD_checkstack(L, 3);
    setnilraw(L->top);
    L->top++;
    setnilraw(L->top);
    setnilraw(L->top + 1);
    setobj2s(L, L->top, tm);
    setuvalue(L, L->top + 1, udata);
    L->top += 2;
    luaD_call(L, L->top - 2, 0);
    setnilraw(L->top - 1);
    L->top--;
    g->allowhook = oldah; /* restore hooks */
    g->GCthreshold = oldt; /* restore threshold */
  }
}

/* Call all GC tag methods */
void luaC_callGCTM(lua_State *L) {
  while (G(L)->tmudata) GCTM(L);
}

void luaC_freeall(lua_State *L) {
  global_State *g = G(L);
  int i;
  g->currentwhite = WHITEBITS | bitmask(SFIXEDBIT); /* mask to collect all elements */
  sweepwholelist(L, &g->rootgc);
  for (i = 0; i < g->strt.size; i++) /* free all string lists */
    sweepwholelist(L, &g->strt.hash[i]);
}

static void markmt(global_State *g) {
  int i;
  for (i = 0; i < NUM_TAGS; i++)
    if (g->mt[i]) markobject(g, g->mt[i]);
}

/* mark root set */
static void markroot(lua_State *L) {
  global_State *g = G(L);
  clearlist(&g->gray);
  clearlist(&g->grayagain);
  clearlist(&g->weak);
  markobject(g, g->mainthread);
  /* make global table be traversed before main stack */
  markvalue(g, gt(g->mainthread));
  markvalue(g, registry(L));
  markmt(g);
  g->gcstate = GCSpropagate;
  if (g->gray != NULL && !isgraytype(g->gray)) LogInfo("xxxx markroot\r\n");
}

static void remarkupvals(global_State *g) {
  UpVal *uv;
  for (uv = g->uvhead.u.l.next; uv != &g->uvhead; uv = uv->u.l.next) {
    if (isgray(obj2gco(uv))) markvalue(g, uv->v);
  }
}

static void atomic(lua_State *L) {
  global_State *g = G(L);
  size_t udsize; /* total size of userdata to be finalized */
  /* remark occasional upvalues of (maybe) dead threads */
  remarkupvals(g);
  /* traverse objects cautch by write barrier and by 'remarkupvals' */
  propagateall(g);
  /* remark weak tables */
  g->gray = g->weak;
  g->weak = NULL;
  if (g->gray != NULL && !isgraytype(g->gray)) LogInfo("XXXXXXXXXXXXg->gray = g->weak;");
  markobject(g, L); /* mark running thread */
  markmt(g); /* mark basic metatables (again) */
  propagateall(g);
  /* remark gray again */
  g->gray = g->grayagain;
  g->grayagain = NULL;
  if (g->gray != NULL && !isgraytype(g->gray)) LogInfo("XXXXXXXXXXXXg->grayagain = g->weak;");
  propagateall(g);
  udsize = luaC_separateudata(L, 0); /* separate userdata to be finalized */
  marktmu(g); /* mark `preserved' userdata */
  udsize += propagateall(g); /* remark, to propagate `preserveness' */
  cleartable(g->weak); /* remove collected objects from weak tables */
  /* flip current white */
  g->currentwhite = cast_byte(otherwhite(g));
  g->sweepstrgc = 0;
  g->sweepgc = &g->rootgc;
  g->gcstate = GCSsweepstring;
  g->estimate = g->totalbytes - udsize; /* first estimate */
}

static l_mem singlestep(lua_State *L) {
  global_State *g = G(L);
  switch (g->gcstate) {
    case GCSpause: {
      markroot(L); /* start a new collection */
      return 0;
    }
    case GCSpropagate: {
      if (g->gray) return propagatemark(g);
      atomic(L); /* finish mark phase */
      return 0;
    }
    case GCSsweepstring: {
      lu_mem old = g->totalbytes;
      sweepwholelist(L, &g->strt.hash[g->sweepstrgc++]);
      if (g->sweepstrgc >= g->strt.size) /* nothing more to sweep? */
        g->gcstate = GCSsweep; /* end sweep-string phase */
      g->estimate -= old - g->totalbytes;
      return GCSWEEPCOST;
    }
    case GCSsweep: {
      lu_mem old = g->totalbytes;
      g->sweepgc = sweeplist(L, g->sweepgc, GCSWEEPMAX);
      if (*g->sweepgc == NULL) { /* nothing more to sweep? */
        checkSizes(L);
        g->gcstate = GCSfinalize; /* end sweep phase */
      }
      g->estimate -= old - g->totalbytes;
      return GCSWEEPMAX * GCSWEEPCOST;
    }
    case GCSfinalize: {
      if (g->tmudata) {
        GCTM(L);
        if (g->estimate > GCFINALIZECOST) g->estimate -= GCFINALIZECOST;
        return GCFINALIZECOST;
      }
      g->gcstate = GCSpause; /* end collection */
      g->gcdept = 0;
      return 0;
    }
    default: return 0;
  }
}

/* While a free at zero is in progress (its finalisers included), objects
** are half released: detached from every list but still holding counts on
** what they have not given back yet. The collector would miss those holders
** and sweep what they still point to, so it waits until the frees are done. */
static int freesinprogress(global_State *g) { return g->freedepth > 0; }

void luaC_step(lua_State *L) {
  global_State *g = G(L);
  if (freesinprogress(g)) {
    g->GCthreshold = g->totalbytes + GCSTEPSIZE;
    return;
  }
  if (g->gray != NULL && !isgraytype(g->gray)) LogInfo("XXXXX luaC_step\r\n");
  l_mem lim = (GCSTEPSIZE / 100) * g->gcstepmul;
  if (lim == 0) lim = (MAX_LUMEM - 1) / 2; /* no limit */
  g->gcdept += g->totalbytes - g->GCthreshold;
  do {
    lim -= singlestep(L);
    if (g->gcstate == GCSpause) break;
  } while (lim > 0);
  if (g->gcstate != GCSpause) {
    if (g->gcdept < GCSTEPSIZE) {
      g->GCthreshold = g->totalbytes + GCSTEPSIZE; /* - lim/g->gcstepmul;*/
    } else {
      g->gcdept -= GCSTEPSIZE;
      g->GCthreshold = g->totalbytes;
    }
  } else {
    setthreshold(g);
  }
}

void luaC_fullgc(lua_State *L) {
  global_State *g = G(L);
  if (freesinprogress(g)) return;
  if (g->gcstate <= GCSpropagate) {
    /* reset sweep marks to sweep all elements (returning them to white) */
    g->sweepstrgc = 0;
    g->sweepgc = &g->rootgc;
    /* reset other collector lists */
    clearlist(&g->gray);
    clearlist(&g->grayagain);
    clearlist(&g->weak);
    g->gcstate = GCSsweepstring;
  }
  /* finish any pending sweep phase */
  while (g->gcstate != GCSfinalize) singlestep(L);
  markroot(L);
  while (g->gcstate != GCSpause) singlestep(L);
  setthreshold(g);
}

void luaC_barrierf(lua_State *L, GCObject *o, GCObject *v) {
  global_State *g = G(L);
  /* must keep invariant? */
  if (g->gcstate == GCSpropagate) reallymarkobject(g, v); /* restore invariant */
  else /* don't mind */
    makewhite(g, o); /* mark as white just to avoid other barriers */
}

void luaC_barrierback(lua_State *L, Table *t) {
  global_State *g = G(L);
  GCObject *o = obj2gco(t);
  black2gray(o); /* make table gray (again) */
  pushgclist(g, &g->grayagain, o);
}

void luaC_link(lua_State *L, GCObject *o, lu_byte tt) {
  global_State *g = G(L);
  o->gch.next = g->rootgc;
  o->gch.prev = NULL;
  if (g->rootgc) g->rootgc->gch.prev = o;
  g->rootgc = o;
  o->gch.marked = luaC_white(g);
  o->gch.tt = tt;
}

void luaC_linkupval(lua_State *L, UpVal *uv) {
  global_State *g = G(L);
  GCObject *o = obj2gco(uv);
  o->gch.next = g->rootgc; /* link upvalue into `rootgc' list */
  o->gch.prev = NULL;
  if (g->rootgc) g->rootgc->gch.prev = o;
  g->rootgc = o;
  if (isgray(o)) {
    if (g->gcstate == GCSpropagate) {
      gray2black(o); /* closed upvalues need barrier */
      luaC_barrier(L, uv, uv->v);
    } else { /* sweep phase: sweep it (turning it into white) */
      makewhite(g, o);
    }
  }
}

/* ---------------------------------------------------------------------
** Free at zero
** ------------------------------------------------------------------- */

void luaC_unlink(lua_State *L, GCObject *o) {
  global_State *g = G(L);
  GCObject *prev = o->gch.prev;
  GCObject *next = o->gch.next;
  if (prev != NULL) prev->gch.next = next;
  if (next != NULL) next->gch.prev = prev;
  if (g->rootgc == o) g->rootgc = next;
  if (g->sweepgc == &o->gch.next) g->sweepgc = (prev != NULL) ? &prev->gch.next : &g->rootgc;
  GCObject *nex = remove_obj_from_gclist(g, o);
  if (nex != NULL && !isgraytype(nex)) LogInfo("xxxx Unlink\r\n");
}

/* takes o out of every list it is on, so it can wait on the pending list */
static void detach(lua_State *L, GCObject *o) {
  global_State *g = G(L);
  if (o->gch.tt == LUA_TSTRING) {
    if (o->gch.prev == NULL) g->strt.hash[lmod(gco2ts(o)->hash, g->strt.size)] = o->gch.next;
    else o->gch.prev->gch.next = o->gch.next;
    if (o->gch.next) o->gch.next->gch.prev = o->gch.prev;
    return;
  }
  luaC_unlink(L, o);
  if (o->gch.tt == LUA_TUSERDATA && g->tmudata == o)
    g->tmudata = (o->gch.prev == o) ? NULL : o->gch.prev;
}

static void releasetable(lua_State *L, Table *h) {
  int i;
  if (h->metatable) {
    Table *mt = h->metatable;
    h->metatable = NULL;
    decref(L, mt);
  }
  for (i = h->sizearray - 1; i >= 0; i--) setnilvalue(L, &h->array[i]);
  if (h->node != luaH_dummynode) {
    for (i = sizenode(h) - 1; i >= 0; i--) {
      Node *n = gnode(h, i);
      if (!ttisnil(gval(n))) {
        setnilvalue(L, key2tval(n));
        setnilvalue(L, gval(n));
      }
    }
  }
}

static void releaseclosure(lua_State *L, Closure *cl) {
  Table *env = cl->c.env;
  cl->c.env = NULL;
  if (env) decref(L, env);
  if (cl->c.isC) {
    for (int i = 0; i < cl->c.nupvalues; i++) setnilvalue(L, &cl->c.upvalue[i]);
  } else {
    Proto *p = cl->l.p;
    cl->l.p = NULL;
    if (p) decref(L, p);
    for (int i = 0; i < cl->l.nupvalues; i++) {
      UpVal *uv = cl->l.upvals[i];
      cl->l.upvals[i] = NULL;
      if (uv) decref(L, uv);
    }
  }
}

static void releaseproto(lua_State *L, Proto *f) {
  int i;
  if (f->source) decref(L, f->source);
  f->source = NULL;
  for (i = 0; i < f->sizek; i++) setnilvalue(L, &f->k[i]);
  for (i = 0; i < f->sizeupvalues; i++) {
    if (f->upvalues[i]) decref(L, f->upvalues[i]);
    f->upvalues[i] = NULL;
  }
  for (i = 0; i < f->sizep; i++) {
    if (f->p[i]) decref(L, f->p[i]);
    f->p[i] = NULL;
  }
  for (i = 0; i < f->sizelocvars; i++) {
    if (f->locvars[i].varname) decref(L, f->locvars[i].varname);
    f->locvars[i].varname = NULL;
  }
}

static void releasestack(lua_State *L1) {
  StkId lim = L1->top;
  for (CallInfo *ci = L1->base_ci; ci <= L1->ci; ci++) {
    if (lim < ci->top) lim = ci->top;
  }
  if (lim > L1->stack + L1->stacksize) lim = L1->stack + L1->stacksize;
  setnilvalue(L1, gt(L1));
  setnilvalue(L1, &L1->env);
  for (StkId o = L1->stack; o < lim; o++) setnilvalue(L1, o);
}

typedef struct ZeroCall {
  TValue f;
  TValue u;
} ZeroCall;

static void f_zerocall(lua_State *L, void *ud) {
  ZeroCall *c = static_cast<ZeroCall *>(ud);
  pushvalue(L, &c->f);
  pushvalue(L, &c->u);
  luaD_call(L, L->top - 2, 0);
}

/* Runs the finaliser of u at its last release. It runs on a fresh thread of
** the state, so the stack of the code that released the last reference
** (which may hold pointers into it) is never reallocated; an error in the
** finaliser is logged and dropped, since the release point cannot take it. */
static void callgcref(lua_State *L, Udata *u) {
  global_State *g = G(L);
  const TValue *tm = fasttm(L, u->uv.metatable, TM_GC);
  if (tm == NULL) return;
  lu_mem oldt = g->GCthreshold;
  g->GCthreshold = 2 * g->totalbytes; /* no collector step unless memory doubles */
  ZeroCall call;
  call.f = *tm;
  call.u.value.gc = obj2gco(u);
  call.u.tt = LUA_TUSERDATA;
  g->nzerofinalizers++;
  struct Guard {
    global_State *g;
    ~Guard() { g->nzerofinalizers--; }
  } guard{g};
  lua_State *co = luaE_newthread(L);
  incref(co);
  co->nCcalls = co->baseCcalls = L->nCcalls;
  ptrdiff_t base = savestack(co, co->top);
  int status = luaD_pcall(co, f_zerocall, &call, savestack(co, co->top), 0);
  if (status != 0) {
    const TValue *msg = co->top - 1;
    LogError("finaliser failed: %s", ttisstring(msg) ? svalue(msg) : "(error object is not a string)");
  }
  if (savestack(co, co->top) - base != (status != 0 ? (ptrdiff_t)sizeof(TValue) : 0))
    LogInfo("XXXXL->top - L->stack != top");
  g->GCthreshold = oldt;
  decref(L, co);
}

static void freeuserdata(lua_State *L, Udata *u) {
  global_State *g = G(L);
  u->uv.ref = FINALIZING_REF;
  if (u->uv.finalizing == 0) {
    u->uv.finalizing = 1;
    callgcref(L, u);
    if (u->uv.ref != FINALIZING_REF) {
      LogInfo("xxxo->u.uv.ref != 99999");
      /* the finaliser stored it somewhere: it lives on with the references
      ** it got, back on the object list, and is not finalised again */
      u->uv.ref -= FINALIZING_REF;
      u->uv.finalizing = 2;
      markfinalized(&u->uv);
      GCObject *o = obj2gco(u);
      GCObject *mt = obj2gco(g->mainthread);
      o->gch.next = mt->gch.next;
      o->gch.prev = mt;
      if (o->gch.next) o->gch.next->gch.prev = o;
      mt->gch.next = o;
      makewhite(g, o);
      if (u->uv.ref < 1) u->uv.ref = 1; /* cannot happen; keep it for the collector */
      return;
    }
  }
  if (u->uv.metatable) decref(L, u->uv.metatable);
  u->uv.metatable = NULL;
  if (u->uv.env) decref(L, u->uv.env);
  u->uv.env = NULL;
  freeudata(L, u);
}

/* frees a detached object and gives back what it holds */
static void freedetached(lua_State *L, GCObject *o) {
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
      lua_State *L1 = gco2th(o);
      releasestack(L1);
      luaE_freethread(L, L1);
      break;
    }
    case LUA_TPROTO:
      releaseproto(L, gco2p(o));
      luaF_freeproto(L, gco2p(o));
      break;
    case LUA_TUPVAL: {
      UpVal *uv = gco2uv(o);
      if (uv->v == &uv->u.value) setnilvalue(L, uv->v);
      luaF_freeupval(L, uv);
      break;
    }
    default: break;
  }
}

static int freeable(lua_State *L, GCObject *o) {
  global_State *g = G(L);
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

void luaC_freeref(lua_State *L, GCObject *o) {
  global_State *g = G(L);
  if (L->closing) return;
  if (!freeable(L, o)) return;
  detach(L, o);
  if (g->freedepth >= MAXFREEDEPTH) { /* too deep: free it later, iteratively */
    o->gch.next = g->freepending;
    g->freepending = o;
    return;
  }
  struct Depth {
    global_State *g;
    Depth(global_State *gs) : g(gs) { g->freedepth++; }
    ~Depth() { g->freedepth--; }
  };
  {
    Depth d(g);
    freedetached(L, o);
  }
  if (g->freedepth == 0) {
    while (g->freepending != NULL) {
      GCObject *p = g->freepending;
      g->freepending = p->gch.next;
      Depth d(g);
      freedetached(L, p);
    }
  }
}
