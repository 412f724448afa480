/*
** Debug interface and error messages with positions.
*/
#ifndef ldebug_h
#define ldebug_h

#include "lstate.h"

/* The pc is expected to point one past the instruction in question, hence the final subtraction: a
   pc of code + 5 gives index 4. */
#define pcRel(pc, p) (cast(int, (pc) - (p)->code) - 1)

/* Gives 0 when lineinfo is NULL; otherwise pc must be below sizelineinfo. */
#define getline(f, pc) (((f)->lineinfo) ? (f)->lineinfo[pc] : 0)

#define resethookcount(L) (G(L)->hookcount = G(L)->basehookcount)

LUAI_FUNC void luaG_typeerror(lua_State *L, const TValue *o, const char *opname);
LUAI_FUNC void luaG_concaterror(lua_State *L, StkId p1, StkId p2);
LUAI_FUNC void luaG_aritherror(lua_State *L, const TValue *p1, const TValue *p2);
LUAI_FUNC int luaG_ordererror(lua_State *L, const TValue *p1, const TValue *p2);
LUAI_FUNC void luaG_runerror(lua_State *L, const char *fmt, ...);
LUAI_FUNC void luaG_errormsg(lua_State *L);
LUAI_FUNC int luaG_checkcode(const Proto *pt);
LUAI_FUNC int luaG_checkopenop(Instruction i);

#endif
