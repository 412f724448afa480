/*
** Writer of precompiled chunks (stock Lua 5.1 format, 4-byte sizes).
*/

#include <stddef.h>

#include "lua.h"

#include "lobject.h"
#include "lstate.h"
#include "lundump.h"

typedef struct {
  lua_State *L;
  lua_Writer writer;
  void *data;
  int strip;
  int status;
} DumpState;

// The first nonzero writer result sticks in status and turns each later block into a no-op, so
// callers can walk the whole prototype without checking for failure.
static void DumpBlock(const void *b, size_t size, DumpState *D) {
  if (D->status == 0) D->status = (*D->writer)(D->L, b, size, D->data);
}

static void DumpChar(int y, DumpState *D) {
  char x = (char)y;
  DumpBlock(&x, 1, D);
}

static void DumpInt(int x, DumpState *D) { DumpBlock(&x, sizeof(x), D); }

static void DumpSize(lu_int32 x, DumpState *D) { DumpBlock(&x, sizeof(x), D); }

static void DumpNumber(lua_Number x, DumpState *D) { DumpBlock(&x, sizeof(x), D); }

// The count goes first, so a reader knows how many elements follow; with n at 0 the writer still
// gets a call with size 0.
static void DumpVector(const void *b, int n, size_t size, DumpState *D) {
  DumpInt(n, D);
  DumpBlock(b, cast(size_t, n) * size, D);
}

// NULL is written as size 0, while an empty string has size 1 for its '\0', so the two stay
// distinct; "abc" gives 4, then four bytes.
static void DumpString(const TString *s, DumpState *D) {
  if (s == NULL) {
    DumpSize(0, D);
  } else {
    size_t size = s->tsv.len + 1; /* include trailing '\0' */
    DumpSize(cast(lu_int32, size), D);
    DumpBlock(getstr(s), size, D);
  }
}

static void DumpFunction(const Proto *f, const TString *p, DumpState *D);

static void DumpConstants(const Proto *f, DumpState *D) {
  int i, n = f->sizek;
  DumpInt(n, D);
  for (i = 0; i < n; i++) {
    const TValue *o = &f->k[i];
    DumpChar(ttype(o), D);
    switch (ttype(o)) {
      case LUA_TNIL: break;
      case LUA_TBOOLEAN: DumpChar(bvalue(o), D); break;
      case LUA_TNUMBER: DumpNumber(nvalue(o), D); break;
      case LUA_TSTRING: DumpString(rawtsvalue(o), D); break;
      default: break;
    }
  }
  n = f->sizep;
  DumpInt(n, D);
  // Passes this function's source down as the parent's, which lets a nested function omit an
  // identical one.
  for (i = 0; i < n; i++) DumpFunction(f->p[i], f->source, D);
}

static void DumpDebug(const Proto *f, DumpState *D) {
  int i, n;
  // Stripping writes zero counts instead of leaving the sections out, so the layout stays the
  // same.
  n = (D->strip) ? 0 : f->sizelineinfo;
  DumpVector(f->lineinfo, n, sizeof(int), D);
  n = (D->strip) ? 0 : f->sizelocvars;
  DumpInt(n, D);
  for (i = 0; i < n; i++) {
    DumpString(f->locvars[i].varname, D);
    DumpInt(f->locvars[i].startpc, D);
    DumpInt(f->locvars[i].endpc, D);
  }
  n = (D->strip) ? 0 : f->sizeupvalues;
  DumpInt(n, D);
  for (i = 0; i < n; i++) DumpString(f->upvalues[i], D);
}

static void DumpFunction(const Proto *f, const TString *p, DumpState *D) {
  // Compares pointers, not text; the outermost function gets NULL for p, so its source, if it has
  // one, is written unless strip is set.
  DumpString((f->source == p || D->strip) ? NULL : f->source, D);
  DumpInt(f->linedefined, D);
  DumpInt(f->lastlinedefined, D);
  DumpChar(f->nups, D);
  DumpChar(f->numparams, D);
  DumpChar(f->is_vararg, D);
  DumpChar(f->maxstacksize, D);
  DumpVector(f->code, f->sizecode, sizeof(Instruction), D);
  DumpConstants(f, D);
  DumpDebug(f, D);
}

static void DumpHeader(DumpState *D) {
  char h[LUAC_HEADERSIZE];
  luaU_header(h);
  DumpBlock(h, LUAC_HEADERSIZE, D);
}

int luaU_dump(lua_State *L, const Proto *f, lua_Writer w, void *data, int strip) {
  DumpState D;
  D.L = L;
  D.writer = w;
  D.data = data;
  D.strip = strip;
  D.status = 0;
  DumpHeader(&D);
  DumpFunction(f, NULL, &D);
  return D.status;
}
