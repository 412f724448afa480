/*
** Start values of the free at zero's own state.
*/

#include "refcount_state.h"

void luaR_initstate(RefcountState* rc) {
  rc->nzerofinalizers = 0;
  rc->freedepth = 0;
  rc->freepending = NULL;
  rc->zerofreed = 0;
  rc->markfreed = 0;
  for (int i = 0; i < LUAR_IDLEFINALISERS; i++) rc->idlefinalisers[i] = NULL;
  rc->nidlefinalisers = 0;
}
