/*
** State of the free at zero, kept in the global state: how deep the frees
** nest, the frees waiting for the outermost one, the bytes freed at zero
** that the collector's pacing has not seen yet, and the idle threads on
** which finalisers at zero run.
*/
#ifndef refcount_state_h
#define refcount_state_h

#include "lobject.h"

/* idle finaliser threads kept per state; a deeper nesting of finalisers
** run at zero makes threads that are given back afterwards */
#define LUAR_IDLEFINALISERS 4

typedef struct RefcountState {
  /* nesting of finalisers run at zero; while above 0 no thread stack is
  ** shrunk, so code interrupted by a free keeps valid stack pointers */
  int nzerofinalizers;
  /* frees at zero nested deeper than a bound wait here (linked by next) */
  int freedepth;
  GCObject* freepending;
  /* bytes given back by frees at zero since the collector last saw them */
  lu_mem zerofreed;
  /* bytes freed at zero while the collector marks, not yet in its estimate */
  lu_mem markfreed;
  struct lua_State* idlefinalisers[LUAR_IDLEFINALISERS];
  int nidlefinalisers;
} RefcountState;

LUAI_FUNC void luaR_initstate(RefcountState* rc);

#endif
