/*
** Type definitions for script objects, and the counted store.
**
** Every collectable object starts with the same header: the object-list
** links next/prev, the type tag, the collector colour bits and a reference
** count. Every store of a value into a counted place (stack slot below top,
** table slot, upvalue, constant, ...) goes through setobj and friends, which
** raise the new object's count before lowering the old one's; an object
** whose count falls below one is freed at once by luaC_freeref.
*/
#ifndef lobject_h
#define lobject_h

#include <stdarg.h>

#include "llimits.h"
#include "lua.h"

/* tags for values visible from Lua */
#define LAST_TAG LUA_TTHREAD
#define NUM_TAGS (LAST_TAG + 1)

/* extra tags for non-values */
#define LUA_TPROTO (LAST_TAG + 1)
#define LUA_TUPVAL (LAST_TAG + 2)
#define LUA_TDEADKEY (LAST_TAG + 3)

/* union of all collectable objects */
typedef union GCObject GCObject;

/* common header for all collectable objects (in macro form, to be included
** in other objects) */
#define CommonHeader \
  GCObject *next;    \
  GCObject *prev;    \
  lu_byte tt;        \
  lu_byte marked;    \
  int ref

/* common header in struct form */
typedef struct GCheader {
  CommonHeader;
} GCheader;

/* union of all Lua values */
typedef union {
  GCObject *gc;
  void *p;
  lua_Number n;
  int b;
} Value;

/* tagged values */
#define TValuefields \
  Value value;       \
  int tt

typedef struct lua_TValue {
  TValuefields;
} TValue;

/* macros to test type */
#define ttisnil(o) (ttype(o) == LUA_TNIL)
#define ttisnumber(o) (ttype(o) == LUA_TNUMBER)
#define ttisstring(o) (ttype(o) == LUA_TSTRING)
#define ttistable(o) (ttype(o) == LUA_TTABLE)
#define ttisfunction(o) (ttype(o) == LUA_TFUNCTION)
#define ttisboolean(o) (ttype(o) == LUA_TBOOLEAN)
#define ttisuserdata(o) (ttype(o) == LUA_TUSERDATA)
#define ttisthread(o) (ttype(o) == LUA_TTHREAD)
#define ttislightuserdata(o) (ttype(o) == LUA_TLIGHTUSERDATA)

/* macros to access values */
#define ttype(o) ((o)->tt)
#define gcvalue(o) check_exp(iscollectable(o), (o)->value.gc)
#define pvalue(o) check_exp(ttislightuserdata(o), (o)->value.p)
#define nvalue(o) check_exp(ttisnumber(o), (o)->value.n)
#define rawtsvalue(o) check_exp(ttisstring(o), &(o)->value.gc->ts)
#define tsvalue(o) (&rawtsvalue(o)->tsv)
#define rawuvalue(o) check_exp(ttisuserdata(o), &(o)->value.gc->u)
#define uvalue(o) (&rawuvalue(o)->uv)
#define clvalue(o) check_exp(ttisfunction(o), &(o)->value.gc->cl)
#define hvalue(o) check_exp(ttistable(o), &(o)->value.gc->h)
#define bvalue(o) check_exp(ttisboolean(o), (o)->value.b)
#define thvalue(o) check_exp(ttisthread(o), &(o)->value.gc->th)

#define l_isfalse(o) (ttisnil(o) || (ttisboolean(o) && bvalue(o) == 0))

#define iscollectable(o) (ttype(o) >= LUA_TSTRING)

/* ---------------------------------------------------------------------
** Reference counting
** ------------------------------------------------------------------- */

/* a tag whose object carries a counted reference: collectable, not dead key
** (the tags from string to upvalue, tested with one unsigned compare) */
#define iscountedtt(t) (cast(unsigned, (t) - LUA_TSTRING) <= cast(unsigned, LUA_TUPVAL - LUA_TSTRING))
#define iscounted(o) iscountedtt(ttype(o))

/* frees an object whose count fell below one (lgc.cpp) */
LUAI_FUNC void luaC_freeref(lua_State *L, GCObject *o);

#define incref(o) (++((GCheader *)(o))->ref)
#define decref(L, o) luaO_decref(L, (GCObject *)(o))

static inline void luaO_decref(lua_State *L, GCObject *o) {
  if (--((GCheader *)o)->ref < 1) luaC_freeref(L, o);
}

/* lowers a count without ever freeing (the collector's own drops) */
#define decref_nofree(o) (--((GCheader *)(o))->ref)

/* counted store: raise the new value's object, then lower the old one's */
static inline void luaO_setobj(lua_State *L, TValue *dst, const TValue *src) {
  GCObject *oldgc = dst->value.gc;
  int oldtt = dst->tt;
  dst->value = src->value;
  dst->tt = src->tt;
  if (iscountedtt(dst->tt)) incref(dst->value.gc);
  if (iscountedtt(oldtt)) luaO_decref(L, oldgc);
}

/* stores a collectable object (never null) with its tag, counted */
static inline void luaO_setgc(lua_State *L, TValue *dst, GCObject *x, int tt) {
  GCObject *oldgc = dst->value.gc;
  int oldtt = dst->tt;
  incref(x);
  dst->value.gc = x;
  dst->tt = tt;
  if (iscountedtt(oldtt)) luaO_decref(L, oldgc);
}

/* counted release: tag nil first, then give back what the slot held */
static inline void luaO_release(lua_State *L, TValue *dst) {
  if (iscountedtt(dst->tt)) {
    GCObject *oldgc = dst->value.gc;
    dst->tt = LUA_TNIL;
    luaO_decref(L, oldgc);
  } else {
    dst->tt = LUA_TNIL;
  }
}

/* a non-collectable payload over whatever the slot held (counted release) */
#define luaO_setplain(L, obj, field, x, tag) \
  {                                          \
    TValue *o_ = (obj);                      \
    GCObject *oldgc_ = o_->value.gc;         \
    int oldtt_ = o_->tt;                     \
    o_->value.field = (x);                   \
    o_->tt = (tag);                          \
    if (iscountedtt(oldtt_)) luaO_decref(L, oldgc_); \
  }

/* Replace a counted object pointer outside a value (metatable, env, ...):
** raise the new one, store it, lower the old one (a null old is skipped). */
#define setrefptr(L, field, x)                       \
  {                                                  \
    GCObject *new_ = (GCObject *)(x);                \
    GCObject *old_ = (GCObject *)(field);            \
    if (new_) incref(new_);                          \
    (field) = (x);                                   \
    if (old_) luaO_decref(L, old_);                  \
  }

/* Macros to set values; all of them are counted stores */
#define setnilvalue(L, obj) luaO_release(L, obj)
#define setnvalue(L, obj, x) luaO_setplain(L, obj, n, (x), LUA_TNUMBER)
#define setpvalue(L, obj, x) luaO_setplain(L, obj, p, (x), LUA_TLIGHTUSERDATA)
#define setbvalue(L, obj, x) luaO_setplain(L, obj, b, (x), LUA_TBOOLEAN)
#define setsvalue(L, obj, x) luaO_setgc(L, obj, cast(GCObject *, (x)), LUA_TSTRING)
#define setuvalue(L, obj, x) luaO_setgc(L, obj, cast(GCObject *, (x)), LUA_TUSERDATA)
#define setthvalue(L, obj, x) luaO_setgc(L, obj, cast(GCObject *, (x)), LUA_TTHREAD)
#define setclvalue(L, obj, x) luaO_setgc(L, obj, cast(GCObject *, (x)), LUA_TFUNCTION)
#define sethvalue(L, obj, x) luaO_setgc(L, obj, cast(GCObject *, (x)), LUA_TTABLE)
#define setptvalue(L, obj, x) luaO_setgc(L, obj, cast(GCObject *, (x)), LUA_TPROTO)
#define setobj(L, obj1, obj2) luaO_setobj(L, obj1, obj2)

/* tag a slot nil WITHOUT giving back what it held (only where the holder's
** reference is moved elsewhere or deliberately kept) */
#define setnilraw(obj) ((obj)->tt = LUA_TNIL)
/* plain copy without any count change (moving a value between places) */
#define setobjraw(obj1, obj2) \
  {                           \
    const TValue *o2_ = (obj2); \
    TValue *o1_ = (obj1);     \
    o1_->value = o2_->value;  \
    o1_->tt = o2_->tt;        \
  }

/* different types of sets, according to destination (all counted) */
#define setobjs2s setobj
#define setobj2s setobj
#define setsvalue2s setsvalue
#define sethvalue2s sethvalue
#define setptvalue2s setptvalue
#define setobjt2t setobj
#define setobj2t setobj
#define setobj2n setobj
#define setsvalue2n setsvalue

/* changes the tag only (a key turning into a dead key) */
#define setttype(obj, tt) (ttype(obj) = (tt))

typedef TValue *StkId; /* index to stack elements */

/* String headers for string table */
typedef union TString {
  L_Umaxalign dummy; /* ensures maximum alignment for strings */
  struct {
    CommonHeader;
    lu_byte reserved;
    unsigned int hash;
    size_t len;
  } tsv;
} TString;

#define getstr(ts) cast(const char *, (ts) + 1)
#define svalue(o) getstr(rawtsvalue(o))

typedef union Udata {
  L_Umaxalign dummy; /* ensures maximum alignment for `local' udata */
  struct {
    CommonHeader;
    struct Table *metatable;
    struct Table *env;
    size_t len;
    lu_byte finalizing; /* 1 while its finaliser at zero runs, 2 after */
  } uv;
} Udata;

/* Function Prototypes */
typedef struct Proto {
  CommonHeader;
  TValue *k; /* constants used by the function (counted values) */
  Instruction *code;
  struct Proto **p; /* functions defined inside the function (counted) */
  int *lineinfo;    /* map from opcodes to source lines */
  struct LocVar *locvars; /* information about local variables */
  TString **upvalues;     /* upvalue names (counted) */
  TString *source;        /* counted */
  int sizeupvalues;
  int sizek; /* size of `k' */
  int sizecode;
  int sizelineinfo;
  int sizep; /* size of `p' */
  int sizelocvars;
  int linedefined;
  int lastlinedefined;
  GCObject *gclist;
  GCObject *gcprev;
  lu_byte nups; /* number of upvalues */
  lu_byte numparams;
  lu_byte is_vararg;
  lu_byte maxstacksize;
} Proto;

/* masks for new-style vararg */
#define VARARG_HASARG 1
#define VARARG_ISVARARG 2
#define VARARG_NEEDSARG 4

typedef struct LocVar {
  TString *varname; /* counted */
  int startpc; /* first point where variable is active */
  int endpc;   /* first point where variable is dead */
} LocVar;

/* Upvalues */
typedef struct UpVal {
  CommonHeader;
  TValue *v; /* points to stack or to its own value */
  union {
    TValue value; /* the value (when closed) */
    struct {      /* double linked list (when open) */
      struct UpVal *prev;
      struct UpVal *next;
    } l;
  } u;
} UpVal;

/* Closures */
#define ClosureHeader \
  CommonHeader;       \
  lu_byte isC;        \
  lu_byte nupvalues;  \
  GCObject *gclist;   \
  GCObject *gcprev;   \
  struct Table *env

typedef struct CClosure {
  ClosureHeader;
  lua_CFunction f;
  TValue upvalue[1];
} CClosure;

typedef struct LClosure {
  ClosureHeader;
  struct Proto *p;
  UpVal *upvals[1];
} LClosure;

typedef union Closure {
  CClosure c;
  LClosure l;
} Closure;

#define iscfunction(o) (ttype(o) == LUA_TFUNCTION && clvalue(o)->c.isC)
#define isLfunction(o) (ttype(o) == LUA_TFUNCTION && !clvalue(o)->c.isC)

/* Tables */
typedef union TKey {
  struct {
    TValuefields;
    struct Node *next; /* for chaining */
  } nk;
  TValue tvk;
} TKey;

typedef struct Node {
  TValue i_val;
  TKey i_key;
} Node;

typedef struct Table {
  CommonHeader;
  lu_byte flags; /* 1<<p means tagmethod(p) is not present */
  lu_byte lsizenode; /* log2 of size of `node' array */
  struct Table *metatable; /* counted */
  TValue *array; /* array part */
  Node *node;
  Node *lastfree; /* any free position is before this position */
  GCObject *gclist;
  GCObject *gcprev;
  int sizearray; /* size of `array' array */
} Table;

/* `module' operation for hashing (size is always a power of 2) */
#define lmod(s, size) \
  (check_exp((size & (size - 1)) == 0, (cast(int, (s) & ((size)-1)))))

#define twoto(x) (1 << (x))
#define sizenode(t) (twoto((t)->lsizenode))

#define luaO_nilobject (&luaO_nilobject_)

LUAI_DATA const TValue luaO_nilobject_;

#define ceillog2(x) (luaO_log2((x)-1) + 1)

LUAI_FUNC int luaO_log2(unsigned int x);
LUAI_FUNC int luaO_int2fb(unsigned int x);
LUAI_FUNC int luaO_fb2int(int x);
LUAI_FUNC int luaO_rawequalObj(const TValue *t1, const TValue *t2);
LUAI_FUNC int luaO_str2d(const char *s, lua_Number *result);
LUAI_FUNC const char *luaO_pushvfstring(lua_State *L, const char *fmt, va_list argp);
LUAI_FUNC const char *luaO_pushfstring(lua_State *L, const char *fmt, ...);
LUAI_FUNC void luaO_chunkid(char *out, const char *source, size_t len);

#endif
