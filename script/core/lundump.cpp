/*
** Loader of precompiled chunks. Sizes are 4 bytes on every platform.
** Each loaded prototype is anchored on the stack with a count while it is
** filled; the anchor is dropped without a release, so a loaded prototype
** keeps one count more than its holders (the collector frees it).
*/

#include <string.h>

#include "lua.h"

#include "ldebug.h"
#include "ldo.h"
#include "lfunc.h"
#include "lmem.h"
#include "lobject.h"
#include "lstring.h"
#include "lopcodes.h"
#include "lundump.h"
#include "lzio.h"

/* nesting bound of functions in a chunk (the reader recurses per level) */
#define MAXLOADDEPTH 200

/* Array sizes a chunk may declare. Every array is allocated before its
** items are read, so a forged size must not reserve gigabytes first; no
** chunk the compiler writes comes near these. */
#define MAXLOADCODE (1 << 24)
#define MAXLOADK (MAXARG_Bx + 1)
#define MAXLOADLOCVARS 32767

typedef struct {
  lua_State *L;
  ZIO *Z;
  Mbuffer *b;
  const char *name;
  int depth;
} LoadState;

static void error(LoadState *S, const char *why) {
  luaO_pushfstring(S->L, "%s: %s in precompiled chunk", S->name, why);
  luaD_throw(S->L, LUA_ERRSYNTAX);
}

#define IF(c, s) \
  if (c) error(S, s)

static void LoadBlock(LoadState *S, void *b, size_t size) {
  size_t r = luaZ_read(S->Z, b, size);
  IF(r != 0, "unexpected end");
}

static int LoadChar(LoadState *S) {
  char x;
  LoadBlock(S, &x, 1);
  return x;
}

static int LoadInt(LoadState *S) {
  int x;
  LoadBlock(S, &x, sizeof(x));
  IF(x < 0, "bad integer");
  return x;
}

/* an array size no larger than limit */
static int LoadSize(LoadState *S, int limit) {
  int n = LoadInt(S);
  IF(n > limit, "bad integer");
  return n;
}

static lua_Number LoadNumber(LoadState *S) {
  lua_Number x;
  LoadBlock(S, &x, sizeof(x));
  return x;
}

/* a string, or NULL when absent (size 0); the caller counts it */
static TString *LoadString(LoadState *S) {
  lu_int32 size;
  LoadBlock(S, &size, sizeof(size));
  if (size == 0) return NULL;
  char *s = luaZ_openspace(S->L, S->b, size);
  LoadBlock(S, s, size);
  return luaS_newlstr(S->L, s, size - 1); /* remove trailing '\0' */
}

static TString *CountedString(LoadState *S) {
  TString *ts = LoadString(S);
  if (ts) incref(ts);
  return ts;
}

static void LoadCode(LoadState *S, Proto *f) {
  int n = LoadSize(S, MAXLOADCODE);
  f->code = luaM_newvector(S->L, n, Instruction);
  f->sizecode = n;
  LoadBlock(S, f->code, cast(size_t, n) * sizeof(Instruction));
}

static Proto *LoadFunction(LoadState *S, TString *p);

static void LoadConstants(LoadState *S, Proto *f) {
  int i, n;
  n = LoadSize(S, MAXLOADK);
  f->k = luaM_newvector(S->L, n, TValue);
  f->sizek = n;
  for (i = 0; i < n; i++) setnilraw(&f->k[i]);
  for (i = 0; i < n; i++) {
    TValue *o = &f->k[i];
    int t = LoadChar(S);
    switch (t) {
      case LUA_TNIL: setnilvalue(S->L, o); break;
      case LUA_TBOOLEAN: setbvalue(S->L, o, LoadChar(S) != 0); break;
      case LUA_TNUMBER: setnvalue(S->L, o, LoadNumber(S)); break;
      case LUA_TSTRING: {
        TString *s = LoadString(S);
        if (s == NULL) error(S, "bad constant");
        setsvalue2n(S->L, o, s);
        break;
      }
      default: error(S, "bad constant"); break;
    }
  }
  n = LoadSize(S, MAXLOADK);
  f->p = luaM_newvector(S->L, n, Proto *);
  f->sizep = n;
  for (i = 0; i < n; i++) f->p[i] = NULL;
  for (i = 0; i < n; i++) {
    Proto *nested = LoadFunction(S, f->source);
    incref(nested);
    f->p[i] = nested;
  }
}

static void LoadDebug(LoadState *S, Proto *f) {
  int i, n;
  n = LoadSize(S, f->sizecode); /* none, or one line per instruction */
  f->lineinfo = luaM_newvector(S->L, n, int);
  f->sizelineinfo = n;
  LoadBlock(S, f->lineinfo, cast(size_t, n) * sizeof(int));
  n = LoadSize(S, MAXLOADLOCVARS);
  f->locvars = luaM_newvector(S->L, n, LocVar);
  f->sizelocvars = n;
  for (i = 0; i < n; i++) f->locvars[i].varname = NULL;
  for (i = 0; i < n; i++) {
    f->locvars[i].varname = CountedString(S);
    f->locvars[i].startpc = LoadInt(S);
    f->locvars[i].endpc = LoadInt(S);
  }
  n = LoadSize(S, f->nups);
  f->upvalues = luaM_newvector(S->L, n, TString *);
  f->sizeupvalues = n;
  for (i = 0; i < n; i++) f->upvalues[i] = NULL;
  for (i = 0; i < n; i++) f->upvalues[i] = CountedString(S);
}

static Proto *LoadFunction(LoadState *S, TString *p) {
  lua_State *L = S->L;
  if (++S->depth > MAXLOADDEPTH) error(S, "code too deep");
  Proto *f = luaF_newproto(L);
  /* anchor: the slot's tag is cleared without release, then a counted store */
  luaD_checkstack(L, 1);
  setnilraw(L->top);
  setptvalue2s(L, L->top, f);
  L->top++;
  TString *source = LoadString(S);
  if (source == NULL) source = p;
  f->source = source;
  incref(source);
  f->linedefined = LoadInt(S);
  f->lastlinedefined = LoadInt(S);
  f->nups = cast_byte(LoadChar(S));
  f->numparams = cast_byte(LoadChar(S));
  f->is_vararg = cast_byte(LoadChar(S));
  f->maxstacksize = cast_byte(LoadChar(S));
  LoadCode(S, f);
  LoadConstants(S, f);
  LoadDebug(S, f);
  IF(!luaG_checkcode(f), "bad code");
  L->top--; /* the anchor's reference stays with the prototype */
  S->depth--;
  return f;
}

static void LoadHeader(LoadState *S) {
  char h[LUAC_HEADERSIZE];
  char s[LUAC_HEADERSIZE];
  luaU_header(h);
  LoadBlock(S, s, LUAC_HEADERSIZE);
  IF(memcmp(h, s, LUAC_HEADERSIZE) != 0, "bad header");
}

Proto *luaU_undump(lua_State *L, ZIO *Z, Mbuffer *buff, const char *name) {
  LoadState S;
  if (*name == '@' || *name == '=')
    S.name = name + 1;
  else if (*name == LUA_SIGNATURE[0])
    S.name = "binary string";
  else
    S.name = name;
  S.L = L;
  S.Z = Z;
  S.b = buff;
  S.depth = 0;
  LoadHeader(&S);
  Proto *f = LoadFunction(&S, luaS_newliteral(L, "=?"));
  incref(f);
  return f;
}

/* make header: int and size_t are 4 bytes in every chunk */
void luaU_header(char *h) {
  int x = 1;
  memcpy(h, LUA_SIGNATURE, sizeof(LUA_SIGNATURE) - 1);
  h += sizeof(LUA_SIGNATURE) - 1;
  *h++ = (char)LUAC_VERSION;
  *h++ = (char)LUAC_FORMAT;
  *h++ = (char)*(char *)&x; /* endianness */
  *h++ = (char)4; /* int */
  *h++ = (char)4; /* size_t */
  *h++ = (char)sizeof(Instruction);
  *h++ = (char)sizeof(lua_Number);
  *h++ = (char)(((lua_Number)0.5) == 0); /* is lua_Number integral? */
}
