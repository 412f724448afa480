/*
** The virtual machine. Every register, table slot and upvalue write is a
** counted store, and every slot the machine stops using is released at a
** fixed point (below the arguments of a call, above and below the results
** of a return, the sources of SETLIST and CONCAT), so an object is freed
** the moment its last reference goes.
*/

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "lua.h"

#include "lcallframe.h"
#include "ldebug.h"
#include "ldo.h"
#include "lfunc.h"
#include "lgc.h"
#include "lobject.h"
#include "lopcodes.h"
#include "lstate.h"
#include "lstring.h"
#include "ltable.h"
#include "ltm.h"
#include "lvm.h"
#include "lvmfast.h"

/* limit for table tag-method chains (to avoid loops) */
#define MAXTAGLOOP 100

/* free slots guaranteed before a table store */
#define SETTABLE_RESERVE 32

const TValue *luaV_tonumber(lua_State *L, const TValue *obj, TValue *n) {
  lua_Number num;
  if (ttisnumber(obj)) return obj;
  if (ttisstring(obj) && luaO_str2d(svalue(obj), &num)) {
    setnvalue(L, n, num);
    return n;
  }
  return NULL;
}

int luaV_tostring(lua_State *L, StkId obj) {
  if (!ttisnumber(obj)) return 0;
  char s[LUAI_MAXNUMBER2STR];
  lua_Number n = nvalue(obj);
  snprintf(s, sizeof(s), LUA_NUMBER_FMT, n);
  setsvalue2s(L, obj, luaS_new(L, s));
  return 1;
}

static void traceexec(lua_State *L, const Instruction *pc) {
  global_State *g = G(L);
  lu_byte mask = g->hookmask;
  const Instruction *oldpc = L->savedpc;
  L->savedpc = pc;
  if ((mask & LUA_MASKCOUNT) && g->hookcount == 0) {
    resethookcount(L);
    luaD_callhook(L, LUA_HOOKCOUNT, -1);
  }
  if (mask & LUA_MASKLINE) {
    Proto *p = ci_func(L->ci)->l.p;
    int npc = pcRel(pc, p);
    int newline = getline(p, npc);
    /* call linehook when enter a new function, when jump back (loop), or
    ** when enter a new line */
    if (npc == 0 || pc <= oldpc || newline != getline(p, pcRel(oldpc, p)))
      luaD_callhook(L, LUA_HOOKLINE, newline);
  }
}

/* pushes copies of n values (already copied out of the stack) */
static void pushcopies(lua_State *L, const TValue *v, int n) {
  for (int i = 0; i < n; i++) setnilraw(L->top + i);
  for (int i = 0; i < n; i++) setobj2s(L, L->top + i, &v[i]);
  L->top += n;
}

static void callTMres(lua_State *L, StkId res, const TValue *f, const TValue *p1, const TValue *p2) {
  ptrdiff_t result = savestack(L, res);
  TValue args[3];
  args[0] = *f; /* plain copies: the originals hold them while the stack grows */
  args[1] = *p1;
  args[2] = *p2;
  luaD_checkstack(L, 3);
  pushcopies(L, args, 3);
  luaD_call(L, L->top - 3, 1);
  res = restorestack(L, result);
  StkId r = L->top - 1;
  if (r != res) {
    setobjs2s(L, res, r);
    setnilvalue(L, r);
  }
  L->top--;
}

static void callTM(lua_State *L, const TValue *f, const TValue *p1, const TValue *p2, const TValue *p3) {
  TValue args[4];
  args[0] = *f;
  args[1] = *p1;
  args[2] = *p2;
  args[3] = *p3;
  luaD_checkstack(L, 4);
  pushcopies(L, args, 4);
  luaD_call(L, L->top - 4, 0);
}

void luaV_gettable(lua_State *L, const TValue *t, TValue *key, StkId val) {
  int loop;
  for (loop = 0; loop < MAXTAGLOOP; loop++) {
    const TValue *tm;
    if (ttistable(t)) { /* `t' is a table? */
      Table *h = hvalue(t);
      const TValue *res = luaH_get(h, key); /* do a primitive get */
      if (!ttisnil(res) || /* result is no nil? */
          (tm = fasttm(L, h->metatable, TM_INDEX)) == NULL) { /* or no TM? */
        setobj2s(L, val, res);
        return;
      }
      /* else will try the tag method */
    } else if (ttisnil(tm = luaT_gettmbyobj(L, t, TM_INDEX))) {
      luaG_typeerror(L, t, "index");
    }
    if (ttisfunction(tm)) {
      callTMres(L, val, tm, t, key);
      return;
    }
    t = tm; /* else repeat with `tm' */
  }
  luaG_runerror(L, "loop in gettable");
}

/* a key whose value became nil loses the table's reference at once */
static void killkeyifnil(lua_State *L, Table *h, const TValue *key) {
  Node *n = luaH_findnode(h, key);
  if (n != NULL && ttisnil(gval(n))) luaH_killkey(L, n);
}

void luaV_settable(lua_State *L, const TValue *t, TValue *key, StkId val) {
  int loop;
  for (loop = 0; loop < MAXTAGLOOP; loop++) {
    const TValue *tm;
    if (ttistable(t)) { /* `t' is a table? */
      Table *h = hvalue(t);
      TValue *oldval = luaH_set(L, h, key); /* do a primitive set */
      if (!ttisnil(oldval) || /* result is no nil? */
          (tm = fasttm(L, h->metatable, TM_NEWINDEX)) == NULL) { /* or no TM? */
        if (!ttisnil(val)) {
          setobj2t(L, oldval, val);
          luaC_barriert(L, h, val);
          return;
        }
        /* storing nil: the key is held while the old value is given back
        ** (a finaliser run by that release must not see it freed) */
        TValue k = *key;
        if (iscounted(&k)) incref(gcvalue(&k));
        setnilvalue(L, oldval);
        killkeyifnil(L, h, &k);
        if (iscounted(&k)) decref(L, gcvalue(&k));
        return;
      }
      /* else will try the tag method */
    } else if (ttisnil(tm = luaT_gettmbyobj(L, t, TM_NEWINDEX))) {
      luaG_typeerror(L, t, "index");
    }
    if (ttisfunction(tm)) {
      /* the table and the key are held across the call (it may move the
      ** stack they live in) */
      Table *h = ttistable(t) ? hvalue(t) : NULL;
      TValue k = *key;
      if (h) incref(h);
      if (iscounted(&k)) incref(gcvalue(&k));
      callTM(L, tm, t, key, val);
      if (h) {
        TValue *slot = luaH_set(L, h, &k);
        if (ttisnil(slot)) killkeyifnil(L, h, &k);
      }
      if (iscounted(&k)) decref(L, gcvalue(&k));
      if (h) decref(L, h);
      return;
    }
    t = tm; /* else repeat with `tm' */
  }
  luaG_runerror(L, "loop in settable");
}

static int call_binTM(lua_State *L, const TValue *p1, const TValue *p2, StkId res, TMS event) {
  const TValue *tm = luaT_gettmbyobj(L, p1, event); /* try first operand */
  if (ttisnil(tm)) tm = luaT_gettmbyobj(L, p2, event); /* try second operand */
  if (ttisnil(tm)) return 0;
  callTMres(L, res, tm, p1, p2);
  return 1;
}

static const TValue *get_compTM(lua_State *L, Table *mt1, Table *mt2, TMS event) {
  const TValue *tm1 = fasttm(L, mt1, event);
  const TValue *tm2;
  if (tm1 == NULL) return NULL; /* no metamethod */
  if (mt1 == mt2) return tm1; /* same metatables => same metamethods */
  tm2 = fasttm(L, mt2, event);
  if (tm2 == NULL) return NULL; /* no metamethod */
  if (luaO_rawequalObj(tm1, tm2)) /* same metamethods? */
    return tm1;
  return NULL;
}

/* calls a metamethod into the slot at the top, reads its truth there and
** releases the slot */
static int calltruth(lua_State *L, const TValue *tm, const TValue *p1, const TValue *p2) {
  callTMres(L, L->top, tm, p1, p2);
  int res = !l_isfalse(L->top);
  setnilvalue(L, L->top);
  return res;
}

static int call_orderTM(lua_State *L, const TValue *p1, const TValue *p2, TMS event) {
  const TValue *tm1 = luaT_gettmbyobj(L, p1, event);
  const TValue *tm2;
  if (ttisnil(tm1)) return -1; /* no metamethod? */
  tm2 = luaT_gettmbyobj(L, p2, event);
  if (!luaO_rawequalObj(tm1, tm2)) /* different metamethods? */
    return -1;
  return calltruth(L, tm1, p1, p2);
}

static int l_strcmp(const TString *ls, const TString *rs) {
  const char *l = getstr(ls);
  size_t ll = ls->tsv.len;
  const char *r = getstr(rs);
  size_t lr = rs->tsv.len;
  for (;;) {
    int temp = strcoll(l, r);
    if (temp != 0) return temp;
    /* strings are equal up to a `\0' */
    size_t len = strlen(l); /* index of first `\0' in both strings */
    if (len == lr) /* r is finished? */
      return (len == ll) ? 0 : 1;
    if (len == ll) /* l is finished? */
      return -1; /* l is smaller than r (because r is not finished) */
    /* both strings longer than `len'; go on comparing (after the `\0') */
    len++;
    l += len;
    ll -= len;
    r += len;
    lr -= len;
  }
}

int luaV_lessthan(lua_State *L, const TValue *l, const TValue *r) {
  int res;
  if (ttype(l) != ttype(r)) return luaG_ordererror(L, l, r);
  if (ttisnumber(l)) return luai_numlt(nvalue(l), nvalue(r));
  if (ttisstring(l)) return l_strcmp(rawtsvalue(l), rawtsvalue(r)) < 0;
  if ((res = call_orderTM(L, l, r, TM_LT)) != -1) return res;
  return luaG_ordererror(L, l, r);
}

static int lessequal(lua_State *L, const TValue *l, const TValue *r) {
  int res;
  if (ttype(l) != ttype(r)) return luaG_ordererror(L, l, r);
  if (ttisnumber(l)) return luai_numle(nvalue(l), nvalue(r));
  if (ttisstring(l)) return l_strcmp(rawtsvalue(l), rawtsvalue(r)) <= 0;
  if ((res = call_orderTM(L, l, r, TM_LE)) != -1) /* first try `le' */
    return res;
  if ((res = call_orderTM(L, r, l, TM_LT)) != -1) /* else try `lt' */
    return !res;
  return luaG_ordererror(L, l, r);
}

int luaV_equalval(lua_State *L, const TValue *t1, const TValue *t2) {
  const TValue *tm;
  switch (ttype(t1)) {
    case LUA_TNIL: return 1;
    case LUA_TNUMBER: return luai_numeq(nvalue(t1), nvalue(t2));
    case LUA_TBOOLEAN: return bvalue(t1) == bvalue(t2); /* true must be 1 !! */
    case LUA_TLIGHTUSERDATA: return pvalue(t1) == pvalue(t2);
    case LUA_TUSERDATA: {
      if (uvalue(t1) == uvalue(t2)) return 1;
      tm = get_compTM(L, uvalue(t1)->metatable, uvalue(t2)->metatable, TM_EQ);
      break; /* will try TM */
    }
    case LUA_TTABLE: {
      if (hvalue(t1) == hvalue(t2)) return 1;
      tm = get_compTM(L, hvalue(t1)->metatable, hvalue(t2)->metatable, TM_EQ);
      break; /* will try TM */
    }
    default: return gcvalue(t1) == gcvalue(t2);
  }
  if (tm == NULL) return 0; /* no TM? */
  return calltruth(L, tm, t1, t2);
}

void luaV_concat(lua_State *L, int total, int last) {
  do {
    StkId top = L->base + last + 1;
    int n = 2; /* number of elements handled in this pass (at least 2) */
    if (!(ttisstring(top - 2) || ttisnumber(top - 2)) || !tostring(L, top - 1)) {
      if (!call_binTM(L, top - 2, top - 1, top - 2, TM_CONCAT)) luaG_concaterror(L, top - 2, top - 1);
      top = L->base + last + 1; /* the call may have moved the stack */
      setnilvalue(L, top - 1);
    } else if (tsvalue(top - 1)->len == 0) { /* second op is empty? */
      (void)tostring(L, top - 2); /* result is first op (as string) */
      setnilvalue(L, top - 1);
    } else {
      /* at least two string values; get as many as possible */
      size_t tl = tsvalue(top - 1)->len;
      char *buffer;
      int i;
      /* collect total length */
      for (n = 1; n < total && tostring(L, top - n - 1); n++) {
        size_t l = tsvalue(top - n - 1)->len;
        if (l >= MAX_SIZET - tl) luaG_runerror(L, "string length overflow");
        tl += l;
      }
      buffer = luaZ_openspace(L, &G(L)->buff, tl);
      tl = 0;
      for (i = n; i > 0; i--) { /* concat all strings, releasing each operand */
        size_t l = tsvalue(top - i)->len;
        memcpy(buffer + tl, svalue(top - i), l);
        tl += l;
        setnilvalue(L, top - i);
      }
      setsvalue2s(L, top - n, luaS_newlstr(L, buffer, tl));
    }
    total -= n - 1; /* got `n' strings to create 1 new */
    last -= n - 1;
  } while (total > 1); /* repeat until only 1 result left */
}

static void Arith(lua_State *L, StkId ra, const TValue *rb, const TValue *rc, TMS op) {
  TValue tempb, tempc;
  const TValue *b, *c;
  setnilraw(&tempb);
  setnilraw(&tempc);
  if ((b = luaV_tonumber(L, rb, &tempb)) != NULL && (c = luaV_tonumber(L, rc, &tempc)) != NULL) {
    lua_Number nb = nvalue(b), nc = nvalue(c);
    lua_Number r;
    switch (op) {
      case TM_ADD: r = luai_numadd(nb, nc); break;
      case TM_SUB: r = luai_numsub(nb, nc); break;
      case TM_MUL: r = luai_nummul(nb, nc); break;
      case TM_DIV: r = luai_numdiv(nb, nc); break;
      case TM_MOD: r = luai_nummod(nb, nc); break;
      case TM_POW: r = luai_numpow(nb, nc); break;
      case TM_UNM: r = luai_numunm(nb); break;
      default: r = 0; break;
    }
    setnilvalue(L, &tempb);
    setnilvalue(L, &tempc);
    setnvalue(L, ra, r);
    return;
  }
  setnilvalue(L, &tempb);
  setnilvalue(L, &tempc);
  if (!call_binTM(L, rb, rc, ra, op)) luaG_aritherror(L, rb, rc);
}

/* gives back every slot in [from, to) of L's stack */
static void releaseslots(lua_State *L, StkId from, StkId to) {
  for (; from < to; from++) setnilvalue(L, from);
}

/* some macros for common tasks in `luaV_execute' */

#define runtime_check(L, c) \
  { if (!(c)) break; }

#define RA(i) (base + GETARG_A(i))
/* to be used after possible stack reallocation */
#define RB(i) (base + GETARG_B(i))
#define RC(i) (base + GETARG_C(i))
#define RKB(i) (ISK(GETARG_B(i)) ? k + INDEXK(GETARG_B(i)) : base + GETARG_B(i))
#define RKC(i) (ISK(GETARG_C(i)) ? k + INDEXK(GETARG_C(i)) : base + GETARG_C(i))
#define KBx(i) (k + GETARG_Bx(i))

#define dojump(L, pc, i) \
  { (pc) += (i); }

#define Protect(x)      \
  {                     \
    L->savedpc = pc;    \
    { x; };             \
    base = L->base;     \
  }

#define arith_op(op, tm)                              \
  {                                                   \
    TValue *rb = RKB(i);                              \
    TValue *rc = RKC(i);                              \
    if (ttisnumber(rb) && ttisnumber(rc)) {           \
      lua_Number nb = nvalue(rb), nc = nvalue(rc);    \
      setnvalue(L, ra, op(nb, nc));                   \
    } else {                                          \
      Protect(Arith(L, ra, rb, rc, tm));              \
    }                                                 \
  }

/* EQ, LT and LE: two numbers are compared in place, anything else through
** the full comparison (strings, metamethods, errors) */
#define compare_op(numcmp, compare)                                                   \
  {                                                                                 \
    TValue *rb = RKB(i);                                                            \
    TValue *rc = RKC(i);                                                            \
    if (ttisnumber(rb) && ttisnumber(rc)) {                                         \
      if (numcmp(nvalue(rb), nvalue(rc)) == GETARG_A(i)) dojump(L, pc, GETARG_sBx(*pc)); \
    } else {                                                                        \
      Protect(if (compare(L, rb, rc) == GETARG_A(i)) dojump(L, pc, GETARG_sBx(*pc));) \
    }                                                                               \
  }

void luaV_execute(lua_State *L, int nexeccalls) {
  LClosure *cl;
  StkId base;
  TValue *k;
  const Instruction *pc;
  global_State *g = G(L);
reentry: /* entry point */
  pc = L->savedpc;
  cl = &clvalue(L->ci->func)->l;
  base = L->base;
  k = cl->p->k;
  /* main loop of interpreter */
  for (;;) {
    const Instruction i = *pc++;
    StkId ra;
    if ((g->hookmask & (LUA_MASKLINE | LUA_MASKCOUNT)) &&
        (--g->hookcount == 0 || g->hookmask & LUA_MASKLINE)) {
      traceexec(L, pc);
      if (L->status == LUA_YIELD) { /* did hook yield? */
        L->savedpc = pc - 1;
        return;
      }
      base = L->base;
    }
    /* warning!! several calls may realloc the stack and invalidate `ra' */
    ra = RA(i);
    switch (GET_OPCODE(i)) {
      case OP_MOVE: {
        setobjs2s(L, ra, RB(i));
        continue;
      }
      case OP_LOADK: {
        setobj2s(L, ra, KBx(i));
        continue;
      }
      case OP_LOADBOOL: {
        setbvalue(L, ra, GETARG_B(i));
        if (GETARG_C(i)) pc++; /* skip next instruction (if C) */
        continue;
      }
      case OP_LOADNIL: {
        TValue *rb = RB(i);
        do {
          setnilvalue(L, rb);
          rb--;
        } while (rb >= ra);
        continue;
      }
      case OP_GETUPVAL: {
        int b = GETARG_B(i);
        setobj2s(L, ra, cl->upvals[b]->v);
        continue;
      }
      case OP_GETGLOBAL: {
        if (luaV_fastget(L, cl->env, KBx(i), ra)) continue;
        TValue gt;
        setnilraw(&gt);
        sethvalue(L, &gt, cl->env);
        Protect(luaV_gettable(L, &gt, KBx(i), ra));
        setnilvalue(L, &gt);
        continue;
      }
      case OP_GETTABLE: {
        TValue *rb = RB(i);
        if (ttistable(rb) && luaV_fastget(L, hvalue(rb), RKC(i), ra)) continue;
        Protect(luaV_gettable(L, rb, RKC(i), ra));
        continue;
      }
      case OP_SETGLOBAL: {
        L->savedpc = pc;
        if (luaV_fastset(L, cl->env, KBx(i), ra)) continue;
        TValue gt;
        setnilraw(&gt);
        sethvalue(L, &gt, cl->env);
        Protect(luaV_settable(L, &gt, KBx(i), ra));
        setnilvalue(L, &gt);
        continue;
      }
      case OP_SETUPVAL: {
        UpVal *uv = cl->upvals[GETARG_B(i)];
        setobj(L, uv->v, ra);
        luaC_barrier(L, uv, ra);
        continue;
      }
      case OP_SETTABLE: {
        L->savedpc = pc;
        if (ttistable(ra) && luaV_fastset(L, hvalue(ra), RKB(i), RKC(i))) continue;
        if ((char *)L->stack_last - (char *)L->top <= SETTABLE_RESERVE * (int)sizeof(TValue)) {
          luaD_growstack(L, SETTABLE_RESERVE);
          base = L->base;
          ra = RA(i);
        }
        Protect(luaV_settable(L, ra, RKB(i), RKC(i)));
        continue;
      }
      case OP_NEWTABLE: {
        int b = GETARG_B(i);
        int c = GETARG_C(i);
        sethvalue(L, ra, luaH_new(L, luaO_fb2int(b), luaO_fb2int(c)));
        Protect(luaC_checkGC(L));
        continue;
      }
      case OP_SELF: {
        StkId rb = RB(i);
        setobjs2s(L, ra + 1, rb);
        Protect(luaV_gettable(L, rb, RKC(i), ra));
        continue;
      }
      case OP_ADD: arith_op(luai_numadd, TM_ADD); continue;
      case OP_SUB: arith_op(luai_numsub, TM_SUB); continue;
      case OP_MUL: arith_op(luai_nummul, TM_MUL); continue;
      case OP_DIV: arith_op(luai_numdiv, TM_DIV); continue;
      case OP_MOD: arith_op(luai_nummod, TM_MOD); continue;
      case OP_POW: arith_op(luai_numpow, TM_POW); continue;
      case OP_UNM: {
        TValue *rb = RB(i);
        if (ttisnumber(rb)) {
          lua_Number nb = nvalue(rb);
          setnvalue(L, ra, luai_numunm(nb));
        } else {
          Protect(Arith(L, ra, rb, rb, TM_UNM));
        }
        continue;
      }
      case OP_NOT: {
        int res = l_isfalse(RB(i)); /* next assignment may change this value */
        setbvalue(L, ra, res);
        continue;
      }
      case OP_LEN: {
        const TValue *rb = RB(i);
        switch (ttype(rb)) {
          case LUA_TTABLE: {
            setnvalue(L, ra, cast_num(luaH_getn(hvalue(rb))));
            break;
          }
          case LUA_TSTRING: {
            setnvalue(L, ra, cast_num(tsvalue(rb)->len));
            break;
          }
          default: { /* try metamethod */
            Protect(if (!call_binTM(L, rb, luaO_nilobject, ra, TM_LEN)) luaG_typeerror(L, rb, "get length of");)
          }
        }
        continue;
      }
      case OP_CONCAT: {
        int b = GETARG_B(i);
        int c = GETARG_C(i);
        Protect(luaV_concat(L, c - b + 1, c); luaC_checkGC(L));
        setobjs2s(L, RA(i), base + b);
        continue;
      }
      case OP_JMP: {
        dojump(L, pc, GETARG_sBx(i));
        continue;
      }
      case OP_EQ: {
        compare_op(luai_numeq, equalobj);
        pc++;
        continue;
      }
      case OP_LT: {
        compare_op(luai_numlt, luaV_lessthan);
        pc++;
        continue;
      }
      case OP_LE: {
        compare_op(luai_numle, lessequal);
        pc++;
        continue;
      }
      case OP_TEST: {
        if (l_isfalse(ra) != GETARG_C(i)) dojump(L, pc, GETARG_sBx(*pc));
        pc++;
        continue;
      }
      case OP_TESTSET: {
        TValue *rb = RB(i);
        if (l_isfalse(rb) != GETARG_C(i)) {
          setobjs2s(L, ra, rb);
          dojump(L, pc, GETARG_sBx(*pc));
        }
        pc++;
        continue;
      }
      case OP_CALL: {
        int b = GETARG_B(i);
        int nresults = GETARG_C(i) - 1;
        L->savedpc = pc;
        StkId stale = L->top; /* values above the arguments, given back before the callee runs */
        if (b != 0) L->top = ra + b; /* else previous instruction set top */
        switch (luaD_precallfast(L, ra, nresults, stale)) {
          case PCRLUA: {
            nexeccalls++;
            goto reentry; /* restart luaV_execute over new Lua function */
          }
          case PCRC: {
            /* it was a C function (`precall' called it); adjust results */
            if (nresults >= 0) L->top = L->ci->top;
            base = L->base;
            continue;
          }
          default: {
            return; /* yield */
          }
        }
      }
      case OP_TAILCALL: {
        int b = GETARG_B(i);
        if (b != 0) L->top = ra + b; /* else previous instruction set top */
        L->savedpc = pc;
        switch (luaD_precallfast(L, ra, LUA_MULTRET, L->top)) {
          case PCRLUA: {
            /* tail call: put new frame in place of previous one */
            CallInfo *ci = L->ci - 1; /* previous frame */
            int aux;
            StkId func = ci->func;
            StkId pfunc = (ci + 1)->func; /* previous function index */
            if (L->openupval) luaF_close(L, ci->base);
            L->base = ci->base = ci->func + ((ci + 1)->base - pfunc);
            for (aux = 0; pfunc + aux < L->top; aux++) /* move frame down */
              luaD_moveslot(L, func + aux, pfunc + aux);
            releaseslots(L, func + aux, L->top);
            ci->top = L->top = func + aux; /* correct top */
            ci->savedpc = L->savedpc;
            ci->tailcalls++; /* one more call lost */
            L->ci--; /* remove new frame */
            goto reentry;
          }
          case PCRC: { /* it was a C function (`precall' called it) */
            base = L->base;
            continue;
          }
          default: {
            return; /* yield */
          }
        }
      }
      case OP_RETURN: {
        int b = GETARG_B(i);
        if (L->openupval && ngcotouv(L->openupval)->v >= base) luaF_close(L, base);
        if (b != 0) {
          if (L->top > ra + b - 1) releaseslots(L, ra + b - 1, L->top);
        }
        /* the registers below the results go back as the frame closes */
        if (b != 0) L->top = ra + b - 1;
        L->savedpc = pc;
        b = luaD_poscallfast(L, ra);
        if (--nexeccalls == 0) /* was previous function running `here'? */
          return; /* no: return */
        /* yes: continue its execution */
        if (b) L->top = L->ci->top;
        goto reentry;
      }
      case OP_FORLOOP: {
        lua_Number step = nvalue(ra + 2);
        lua_Number idx = luai_numadd(nvalue(ra), step); /* increment index */
        lua_Number limit = nvalue(ra + 1);
        if (luai_numlt(0, step) ? luai_numle(idx, limit) : luai_numle(limit, idx)) {
          dojump(L, pc, GETARG_sBx(i)); /* jump back */
          ra->value.n = idx; /* update internal index (a number already) */
          setnvalue(L, ra + 3, idx); /* ...and external index */
        }
        continue;
      }
      case OP_FORPREP: {
        const TValue *init = ra;
        const TValue *plimit = ra + 1;
        const TValue *pstep = ra + 2;
        L->savedpc = pc; /* next steps may throw errors */
        if (!tonumber(L, init, ra))
          luaG_runerror(L, LUA_QL("for") " initial value must be a number");
        else if (!tonumber(L, plimit, ra + 1))
          luaG_runerror(L, LUA_QL("for") " limit must be a number");
        else if (!tonumber(L, pstep, ra + 2))
          luaG_runerror(L, LUA_QL("for") " step must be a number");
        setnvalue(L, ra, luai_numsub(nvalue(ra), nvalue(pstep)));
        dojump(L, pc, GETARG_sBx(i));
        continue;
      }
      case OP_TFORLOOP: {
        StkId cb = ra + 3; /* call base */
        setobjs2s(L, cb + 2, ra + 2);
        setobjs2s(L, cb + 1, ra + 1);
        setobjs2s(L, cb, ra);
        if (L->top > cb + 3) releaseslots(L, cb + 3, L->top);
        L->top = cb + 3; /* func. + 2 args (state and index) */
        Protect(luaD_call(L, cb, GETARG_C(i)));
        L->top = L->ci->top;
        cb = RA(i) + 3; /* previous call may change the stack */
        if (!ttisnil(cb)) { /* continue loop? */
          setobjs2s(L, cb - 1, cb); /* save control variable */
          dojump(L, pc, GETARG_sBx(*pc)); /* jump back */
        }
        pc++;
        continue;
      }
      case OP_SETLIST: {
        int n = GETARG_B(i);
        int c = GETARG_C(i);
        int last;
        Table *h;
        if (n == 0) {
          n = cast_int(L->top - ra) - 1;
          L->top = L->ci->top;
        }
        if (c == 0) c = cast_int(*pc++);
        runtime_check(L, ttistable(ra));
        h = hvalue(ra);
        last = ((c - 1) * LFIELDS_PER_FLUSH) + n;
        if (last > h->sizearray) /* needs more space? */
          luaH_resizearray(L, h, last); /* pre-alloc it at once */
        for (; n > 0; n--) {
          TValue *val = ra + n;
          setobj2t(L, luaH_setnum(L, h, last--), val);
          luaC_barriert(L, h, val);
          setnilvalue(L, val); /* the value moved into the table */
        }
        continue;
      }
      case OP_CLOSE: {
        luaF_close(L, ra);
        continue;
      }
      case OP_CLOSURE: {
        Proto *p;
        Closure *ncl;
        int nup, j;
        p = cl->p->p[GETARG_Bx(i)];
        nup = p->nups;
        ncl = luaF_newLclosure(L, nup, cl->env);
        ncl->l.p = p;
        incref(p);
        for (j = 0; j < nup; j++, pc++) {
          UpVal *uv;
          if (GET_OPCODE(*pc) == OP_GETUPVAL) uv = cl->upvals[GETARG_B(*pc)];
          else uv = luaF_findupval(L, base + GETARG_B(*pc));
          incref(uv);
          ncl->l.upvals[j] = uv;
        }
        setclvalue(L, ra, ncl);
        Protect(luaC_checkGC(L));
        continue;
      }
      case OP_VARARG: {
        int b = GETARG_B(i) - 1;
        int j;
        CallInfo *ci = L->ci;
        int n = cast_int(ci->base - ci->func) - cl->p->numparams - 1;
        if (b == LUA_MULTRET) {
          Protect(luaD_checkstack(L, n));
          ra = RA(i); /* previous call may change the stack */
          b = n;
          for (j = 0; j < b; j++) {
            if (ra + j >= L->top) setnilraw(ra + j);
          }
          if (L->top > ra + n) releaseslots(L, ra + n, L->top);
          L->top = ra + n;
        }
        for (j = 0; j < b; j++) {
          if (j < n) {
            setobjs2s(L, ra + j, ci->base - n + j);
          } else {
            setnilvalue(L, ra + j);
          }
        }
        continue;
      }
      default: continue; /* an opcode above VARARG does nothing */
    }
  }
}
