/*
** Prototypes, closures and upvalues. An open upvalue holds one reference
** for being on its thread's open list; closing it gives that reference
** back, and an upvalue no closure holds any more is freed instead of closed.
*/

#include <stddef.h>

#include "lua.h"

#include "lfunc.h"
#include "lgc.h"
#include "lmem.h"
#include "lobject.h"
#include "lstate.h"

Closure *luaF_newCclosure(lua_State *L, int nelems, Table *e) {
  Closure *c = cast(Closure *, luaM_malloc(L, sizeCclosure(nelems)));
  luaC_link(L, obj2gco(c), LUA_TFUNCTION);
  c->c.ref = 0;
  c->c.isC = 1;
  c->c.env = e;
  incref(e);
  c->c.nupvalues = cast_byte(nelems);
  c->c.gclist = NULL;
  c->c.gcprev = NULL;
  for (int i = 0; i < nelems; i++) setnilraw(&c->c.upvalue[i]);
  G(L)->nfunctions++;
  return c;
}

Closure *luaF_newLclosure(lua_State *L, int nelems, Table *e) {
  Closure *c = cast(Closure *, luaM_malloc(L, sizeLclosure(nelems)));
  luaC_link(L, obj2gco(c), LUA_TFUNCTION);
  c->l.ref = 0;
  c->l.isC = 0;
  c->l.env = e;
  incref(e);
  c->l.nupvalues = cast_byte(nelems);
  c->l.gclist = NULL;
  c->l.gcprev = NULL;
  c->l.p = NULL;
  while (nelems--) c->l.upvals[nelems] = NULL;
  G(L)->nfunctions++;
  return c;
}

UpVal *luaF_newupval(lua_State *L) {
  UpVal *uv = luaM_new(L, UpVal);
  luaC_link(L, obj2gco(uv), LUA_TUPVAL);
  uv->ref = 0;
  uv->v = &uv->u.value;
  setnilraw(uv->v);
  G(L)->nupvals++;
  return uv;
}

UpVal *luaF_findupval(lua_State *L, StkId level) {
  global_State *g = G(L);
  GCObject **pp = &L->openupval;
  GCObject *before = NULL; /* the upvalue preceding the insertion point */
  UpVal *p;
  UpVal *uv;
  while (*pp != NULL && (p = ngcotouv(*pp))->v >= level) {
    if (p->v == level) { /* found a corresponding upvalue? */
      if (isdead(g, obj2gco(p))) /* is it dead? */
        changewhite(obj2gco(p)); /* ressurect it */
      return p;
    }
    before = *pp;
    pp = &p->next;
  }
  uv = luaM_new(L, UpVal); /* not found: create a new one */
  uv->tt = LUA_TUPVAL;
  uv->marked = luaC_white(g);
  uv->ref = 1; /* the reference of the open list */
  uv->v = level; /* current value lives in the stack */
  uv->next = *pp; /* chain it in the proper position */
  uv->prev = before;
  if (uv->next) uv->next->gch.prev = obj2gco(uv);
  *pp = obj2gco(uv);
  uv->u.l.prev = &g->uvhead; /* double link it in `uvhead' list */
  uv->u.l.next = g->uvhead.u.l.next;
  uv->u.l.next->u.l.prev = uv;
  g->uvhead.u.l.next = uv;
  g->nupvals++;
  return uv;
}

static void unlinkupval(UpVal *uv) {
  uv->u.l.next->u.l.prev = uv->u.l.prev; /* remove from `uvhead' list */
  uv->u.l.prev->u.l.next = uv->u.l.next;
  uv->u.l.next = NULL;
  uv->u.l.prev = NULL;
}

void luaF_freeupval(lua_State *L, UpVal *uv) {
  if (uv->v != &uv->u.value) /* is it open? */
    unlinkupval(uv); /* remove from open list */
  G(L)->nupvals--;
  luaM_free(L, uv); /* free upvalue */
}

void luaF_close(lua_State *L, StkId level) {
  UpVal *uv;
  global_State *g = G(L);
  while (L->openupval != NULL && (uv = ngcotouv(L->openupval))->v >= level) {
    GCObject *o = obj2gco(uv);
    L->openupval = uv->next; /* remove from `open' list */
    if (L->openupval) L->openupval->gch.prev = NULL;
    if (--uv->ref <= 0) {
      /* no closure holds it: make the collector's dead test hold for it */
      uv->ref = 0;
      uv->marked = cast_byte((uv->marked & ~(WHITEBITS | bitmask(BLACKBIT))) | otherwhite(g));
    }
    if (isdead(g, o)) {
      luaF_freeupval(L, uv); /* free upvalue */
    } else {
      TValue *slot = uv->v;
      unlinkupval(uv);
      uv->v = &uv->u.value;
      setnilraw(uv->v);
      setobj(L, uv->v, slot); /* move value to upvalue slot */
      luaC_linkupval(L, uv);
    }
  }
}

Proto *luaF_newproto(lua_State *L) {
  Proto *f = luaM_new(L, Proto);
  luaC_link(L, obj2gco(f), LUA_TPROTO);
  f->ref = 0;
  f->k = NULL;
  f->sizek = 0;
  f->p = NULL;
  f->sizep = 0;
  f->code = NULL;
  f->sizecode = 0;
  f->sizelineinfo = 0;
  f->sizeupvalues = 0;
  f->nups = 0;
  f->upvalues = NULL;
  f->numparams = 0;
  f->is_vararg = 0;
  f->maxstacksize = 0;
  f->lineinfo = NULL;
  f->sizelocvars = 0;
  f->locvars = NULL;
  f->linedefined = 0;
  f->lastlinedefined = 0;
  f->source = NULL;
  f->gclist = NULL;
  f->gcprev = NULL;
  G(L)->nprotos++;
  return f;
}

void luaF_freeproto(lua_State *L, Proto *f) {
  luaM_freearray(L, f->code, f->sizecode, Instruction);
  luaM_freearray(L, f->p, f->sizep, Proto *);
  luaM_freearray(L, f->k, f->sizek, TValue);
  luaM_freearray(L, f->lineinfo, f->sizelineinfo, int);
  luaM_freearray(L, f->locvars, f->sizelocvars, struct LocVar);
  luaM_freearray(L, f->upvalues, f->sizeupvalues, TString *);
  G(L)->nprotos--;
  luaM_free(L, f);
}

void luaF_freeclosure(lua_State *L, Closure *c) {
  int size = (c->c.isC) ? sizeCclosure(c->c.nupvalues) : sizeLclosure(c->l.nupvalues);
  G(L)->nfunctions--;
  luaM_freemem(L, c, size);
}

/* Look for n-th local variable at line `line' in function `func'.
** Returns NULL if not found. */
const char *luaF_getlocalname(const Proto *f, int local_number, int pc) {
  int i;
  for (i = 0; i < f->sizelocvars && f->locvars[i].startpc <= pc; i++) {
    if (pc < f->locvars[i].endpc) { /* is variable active? */
      local_number--;
      if (local_number == 0) return getstr(f->locvars[i].varname);
    }
  }
  return NULL; /* not found */
}
