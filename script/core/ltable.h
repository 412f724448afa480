/*
** Tables (hash tables with an array part). The slot returned by the
** luaH_set family is written by the caller with a counted store.
*/
#ifndef ltable_h
#define ltable_h

#include "lobject.h"

#define gnode(t, i) (&(t)->node[i])
#define gkey(n) (&(n)->i_key.nk)
#define gval(n) (&(n)->i_val)
#define gnext(n) ((n)->i_key.nk.next)

#define key2tval(n) (&(n)->i_key.tvk)

LUAI_FUNC const TValue *luaH_getnum(Table *t, int key);
LUAI_FUNC TValue *luaH_setnum(lua_State *L, Table *t, int key);
LUAI_FUNC const TValue *luaH_getstr(Table *t, TString *key);
LUAI_FUNC TValue *luaH_setstr(lua_State *L, Table *t, TString *key);
LUAI_FUNC const TValue *luaH_get(Table *t, const TValue *key);
LUAI_FUNC TValue *luaH_set(lua_State *L, Table *t, const TValue *key);
LUAI_FUNC Table *luaH_new(lua_State *L, int narray, int lnhash);
LUAI_FUNC void luaH_resizearray(lua_State *L, Table *t, int nasize);
LUAI_FUNC void luaH_free(lua_State *L, Table *t);
LUAI_FUNC int luaH_next(lua_State *L, Table *t, StkId key);
LUAI_FUNC int luaH_getn(Table *t);
/* the hash node holding key, or NULL; never creates one */
LUAI_FUNC Node *luaH_findnode(Table *t, const TValue *key);
/* turns a counted key into a dead key and gives back its reference */
LUAI_FUNC void luaH_killkey(lua_State *L, Node *n);

/* the shared empty hash part */
LUAI_DATA const Node luaH_dummynode_;
#define luaH_dummynode (cast(Node *, &luaH_dummynode_))

#endif
