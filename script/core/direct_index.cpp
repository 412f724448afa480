/*
** The registration of a state's direct reader (lua_direct_index.h).
*/

#include "lua_direct_index.h"

#include "lstate.h"

LUA_API void lua_setdirectindex(lua_State* L, lua_CFunction function, lua_DirectReader reader) {
  lua_lock(L);
  DirectIndexState* di = &G(L)->di;
  di->function = reader != NULL ? function : NULL;
  di->reader = reader;
  lua_unlock(L);
}
