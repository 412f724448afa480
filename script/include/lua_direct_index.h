/*
** Direct reads of userdata fields. A native index function can name a
** reader that answers for it without a call: when the machine indexes a
** full userdata with a string key and the userdata's __index is a native
** closure of that function, it first asks the reader, with no call frame,
** no arguments on the stack and no call hooks in between.
**
** The reader gets the block of the closure's first upvalue (a full
** userdata's block or a light userdata's pointer; null when the closure
** has no such upvalue), the indexed userdata's block and the key's text.
** It pushes the value with the stack functions and returns 1, or returns 0
** to decline: the closure is then called as usual, with the same
** arguments. Whatever else the reader leaves above the top it found is
** given back. The reader must not call Lua, yield, or reach the stack by a
** positive index (the running frame is the one that indexes). It may raise
** an error, but having no frame of its own, luaL_error's position names
** the frame one level further out than the call's would; a reader that
** wants the call's message declines and lets the call raise it. Reads
** under a call or return hook always take the call, so hooks see them all.
**
** One reader per state: a second registration replaces the first, a null
** reader removes it.
*/
#ifndef lua_direct_index_h
#define lua_direct_index_h

#include <stddef.h>

#include "lua.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef int (*lua_DirectReader)(lua_State* L, void* upvalue, void* block, const char* key,
                                size_t keylen);
LUA_API void(lua_setdirectindex)(lua_State* L, lua_CFunction function, lua_DirectReader reader);

#ifdef __cplusplus
}
#endif

#endif
