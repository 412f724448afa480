/*
** The free at zero: an object whose count fell below one gives back what it
** holds and is freed at once (luaC_freeref, declared in lobject.h). Deep
** cascades wait on a queue and are freed iteratively; the bytes they give
** back pace the collector as if they had been allocated and kept.
*/
#ifndef refcount_release_h
#define refcount_release_h

#include "lstate.h"

/* count sentinel of a userdata whose finaliser runs or ran */
#define FINALIZING_REF 99999

/* While a free at zero is in progress (its finalisers included), objects
** are half released: detached from every list but still holding counts on
** what they have not given back yet. The collector would miss those holders
** and sweep what they still point to, so it waits until the frees are done. */
static inline int luaR_freesinprogress(const global_State* g) { return g->rc.freedepth > 0; }

/* Notes a block shrinking from osize to nsize bytes: inside a free at zero
** the bytes count for the collector's pacing (see luaC_freeref). */
static inline void luaR_notefree(global_State* g, size_t osize, size_t nsize) {
  if (nsize < osize && g->rc.freedepth > 0) g->rc.zerofreed += osize - nsize;
}

/* Hands over, for the estimate the collector makes when its marking ends,
** the bytes freed at zero while it marked. The stock collector would still
** hold them then (garbage made during a cycle waits for the next one), so
** its estimate, and the pause that follows, would count them. */
static inline lu_mem luaR_takemarkfreed(global_State* g) {
  lu_mem freed = g->rc.markfreed;
  g->rc.markfreed = 0;
  return freed;
}

#endif
