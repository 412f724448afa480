/*
** Auxiliary library of the script core: helpers that build on the C
** interface of lua.h (argument checks, buffers, references, loading of files
** and strings). The implementation is the standard auxiliary library unit,
** compiled against these declarations.
*/
#ifndef lauxlib_h
#define lauxlib_h

#include <stddef.h>
#include <stdio.h>

#include "lua.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Table sizes are taken from the length operator. */
#define luaL_getn(L, i) ((int)lua_objlen(L, i))
#define luaL_setn(L, i, j) ((void)0)

/* Load status for a file that cannot be opened or read. */
#define LUA_ERRFILE (LUA_ERRERR + 1)

typedef struct luaL_Reg {
  const char *name;
  lua_CFunction func;
} luaL_Reg;

/* Registers the functions of l in the module table libname (created or
** reused through package.loaded); nup upvalues are shared by all of them. */
LUALIB_API void(luaI_openlib)(lua_State *L, const char *libname, const luaL_Reg *l, int nup);
LUALIB_API void(luaL_register)(lua_State *L, const char *libname, const luaL_Reg *l);
/* Pushes field e of the metatable of obj; returns 0 and pushes nothing when absent. */
LUALIB_API int(luaL_getmetafield)(lua_State *L, int obj, const char *e);
/* Calls metamethod e of obj with obj as argument; returns 0 when absent. */
LUALIB_API int(luaL_callmeta)(lua_State *L, int obj, const char *e);
/* Raise "bad argument" errors; they never return. */
LUALIB_API int(luaL_typerror)(lua_State *L, int narg, const char *tname);
LUALIB_API int(luaL_argerror)(lua_State *L, int numarg, const char *extramsg);
/* Argument accessors: the check forms raise on a wrong type, the opt forms
** return the default for nil or none. */
LUALIB_API const char *(luaL_checklstring)(lua_State *L, int numArg, size_t *l);
LUALIB_API const char *(luaL_optlstring)(lua_State *L, int numArg, const char *def, size_t *l);
LUALIB_API lua_Number(luaL_checknumber)(lua_State *L, int numArg);
LUALIB_API lua_Number(luaL_optnumber)(lua_State *L, int nArg, lua_Number def);
LUALIB_API lua_Integer(luaL_checkinteger)(lua_State *L, int numArg);
LUALIB_API lua_Integer(luaL_optinteger)(lua_State *L, int nArg, lua_Integer def);
/* Grows the stack by sz slots or raises "stack overflow (msg)". */
LUALIB_API void(luaL_checkstack)(lua_State *L, int sz, const char *msg);
LUALIB_API void(luaL_checktype)(lua_State *L, int narg, int t);
LUALIB_API void(luaL_checkany)(lua_State *L, int narg);

/* Creates registry[tname] as a new table (returns 1) or pushes the existing one (returns 0). */
LUALIB_API int(luaL_newmetatable)(lua_State *L, const char *tname);
/* Returns the userdata block of argument ud when its metatable is registry[tname]. */
LUALIB_API void *(luaL_checkudata)(lua_State *L, int ud, const char *tname);

/* Pushes "chunkname:currentline: " of the function at level lvl. */
LUALIB_API void(luaL_where)(lua_State *L, int lvl);
/* Raises an error with a formatted message prefixed by the position. */
LUALIB_API int(luaL_error)(lua_State *L, const char *fmt, ...);

LUALIB_API int(luaL_checkoption)(lua_State *L, int narg, const char *def, const char *const lst[]);

/* Stores the top value in table t and returns its reference (popping it). */
LUALIB_API int(luaL_ref)(lua_State *L, int t);
LUALIB_API void(luaL_unref)(lua_State *L, int t, int ref);

/* Load a chunk without running it; the status codes are those of lua_load
** plus LUA_ERRFILE. */
LUALIB_API int(luaL_loadfile)(lua_State *L, const char *filename);
LUALIB_API int(luaL_loadbuffer)(lua_State *L, const char *buff, size_t sz, const char *name);
LUALIB_API int(luaL_loadstring)(lua_State *L, const char *s);

/* Creates a state with the C library allocator and a panic function that
** prints the error; null when out of memory. The caller closes it. */
LUALIB_API lua_State *(luaL_newstate)(void);

/* Pushes s with every occurrence of p replaced by r and returns it. */
LUALIB_API const char *(luaL_gsub)(lua_State *L, const char *s, const char *p, const char *r);

/* Finds or creates the dotted path fname below table idx and pushes it;
** returns the offending name part when a non-table value is in the way. */
LUALIB_API const char *(luaL_findtable)(lua_State *L, int idx, const char *fname, int szhint);

#define luaL_argcheck(L, cond, numarg, extramsg) ((void)((cond) || luaL_argerror(L, (numarg), (extramsg))))
#define luaL_checkstring(L, n) (luaL_checklstring(L, (n), NULL))
#define luaL_optstring(L, n, d) (luaL_optlstring(L, (n), (d), NULL))
#define luaL_checkint(L, n) ((int)luaL_checkinteger(L, (n)))
#define luaL_optint(L, n, d) ((int)luaL_optinteger(L, (n), (d)))
#define luaL_checklong(L, n) ((long)luaL_checkinteger(L, (n)))
#define luaL_optlong(L, n, d) ((long)luaL_optinteger(L, (n), (d)))

#define luaL_typename(L, i) lua_typename(L, lua_type(L, (i)))

#define luaL_dofile(L, fn) (luaL_loadfile(L, fn) || lua_pcall(L, 0, LUA_MULTRET, 0))
#define luaL_dostring(L, s) (luaL_loadstring(L, s) || lua_pcall(L, 0, LUA_MULTRET, 0))

#define luaL_getmetatable(L, n) (lua_getfield(L, LUA_REGISTRYINDEX, (n)))

#define luaL_opt(L, f, n, d) (lua_isnoneornil(L, (n)) ? (d) : f(L, (n)))

/* String buffer that collects pieces on the stack. */
typedef struct luaL_Buffer {
  char *p; /* current position in buffer */
  int lvl; /* number of string pieces on the stack */
  lua_State *L;
  char buffer[LUAL_BUFFERSIZE];
} luaL_Buffer;

#define luaL_addchar(B, c) \
  ((void)((B)->p < ((B)->buffer + LUAL_BUFFERSIZE) || luaL_prepbuffer(B)), (*(B)->p++ = (char)(c)))

#define luaL_putchar(B, c) luaL_addchar(B, c)

#define luaL_addsize(B, n) ((B)->p += (n))

LUALIB_API void(luaL_buffinit)(lua_State *L, luaL_Buffer *B);
LUALIB_API char *(luaL_prepbuffer)(luaL_Buffer *B);
LUALIB_API void(luaL_addlstring)(luaL_Buffer *B, const char *s, size_t l);
LUALIB_API void(luaL_addstring)(luaL_Buffer *B, const char *s);
LUALIB_API void(luaL_addvalue)(luaL_Buffer *B);
LUALIB_API void(luaL_pushresult)(luaL_Buffer *B);

/* Reference values that never name a stored value. */
#define LUA_NOREF (-2)
#define LUA_REFNIL (-1)

#define lua_ref(L, lock) ((lock) ? luaL_ref(L, LUA_REGISTRYINDEX) : (lua_pushstring(L, "unlocked references are obsolete"), lua_error(L), 0))
#define lua_unref(L, ref) luaL_unref(L, LUA_REGISTRYINDEX, (ref))
#define lua_getref(L, ref) lua_rawgeti(L, LUA_REGISTRYINDEX, (ref))

#define luaL_reg luaL_Reg

#ifdef __cplusplus
}
#endif

#endif
