/*
** Finalisers run at zero: the "__gc" metamethod of a userdata freed by its
** last release, called on a thread of the state kept for that purpose.
*/
#ifndef finaliser_runner_h
#define finaliser_runner_h

#include "lobject.h"

/* Calls u's finaliser, if its metatable has one, with u as its argument.
** An error in it is logged and dropped: the release point cannot take it. */
LUAI_FUNC void luaR_runfinaliser(lua_State* L, Udata* u);

#endif
