/*
** The doubly linked gray lists of the collector: gclist forward, gcprev
** back, so that an object freed at zero leaves them in constant time.
*/
#ifndef gray_links_h
#define gray_links_h

#include "lobject.h"

struct global_State;

/* true for the types that go on gray lists: table, function, thread, prototype */
static inline int luaR_isgraytype(const GCObject* o) {
  int tt = reinterpret_cast<const GCheader*>(o)->tt; /* every object starts with the header */
  return tt == LUA_TTABLE || tt == LUA_TFUNCTION || tt == LUA_TTHREAD || tt == LUA_TPROTO;
}
/* hands back the addresses of o's gcprev and gclist; false for other types */
LUAI_FUNC int checkgclinks(GCObject* o, GCObject*** pre, GCObject*** nex);
/* makes o the predecessor of the list head, just before o goes in front */
LUAI_FUNC void set_pre_gclist(GCObject* head, GCObject* o);
/* takes o out of whichever gray list holds it; returns its successor */
LUAI_FUNC GCObject* remove_obj_from_gclist(struct global_State* g, GCObject* o);
/* pushes o in front of the list *head, out of any list it was on */
LUAI_FUNC void luaR_pushgclist(struct global_State* g, GCObject** head, GCObject* o);
/* empties a list wholesale, clearing its members' links */
LUAI_FUNC void luaR_clearlist(GCObject** head);
/* takes o out of rootgc only, keeping the sweep position */
LUAI_FUNC void luaR_unlinkroot(struct global_State* g, GCObject* o);
/* takes o out of rootgc (keeping the sweep position) and out of any gray list */
LUAI_FUNC void luaC_unlink(lua_State* L, GCObject* o);

#endif
