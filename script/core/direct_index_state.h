/*
** The direct reader of a state (lua_direct_index.h), kept in the global
** state: the native index function it answers for and the reader itself.
*/
#ifndef direct_index_state_h
#define direct_index_state_h

#include "lua_direct_index.h"

typedef struct DirectIndexState {
  lua_CFunction function;
  lua_DirectReader reader; /* null: no direct reads */
} DirectIndexState;

#endif
