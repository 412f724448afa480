/*
** The doubly linked gray lists and the unlinking of an object freed at
** zero. A neighbour is changed only when its link really points back; a
** stale link (left by a list emptied wholesale) is reported and left alone.
*/

#include "gray_links.h"

#include "core_log.h"
#include "lstate.h"

/* the addresses of o's gcprev and gclist, or false when o never goes on a
** gray list; checks nothing */
static inline int graylinks(GCObject* o, GCObject*** pre, GCObject*** nex) {
  switch (o->gch.tt) {
    case LUA_TTABLE:
      *pre = &o->h.gcprev;
      *nex = &o->h.gclist;
      return 1;
    case LUA_TFUNCTION:
      *pre = &o->cl.c.gcprev;
      *nex = &o->cl.c.gclist;
      return 1;
    case LUA_TTHREAD:
      *pre = &o->th.gcprev;
      *nex = &o->th.gclist;
      return 1;
    case LUA_TPROTO:
      *pre = &o->p.gcprev;
      *nex = &o->p.gclist;
      return 1;
    default: return 0;
  }
}

int checkgclinks(GCObject* o, GCObject*** pre, GCObject*** nex) {
  if (o == NULL || !graylinks(o, pre, nex)) return 0;
  if ((**pre && !luaR_isgraytype(**pre)) || (**nex && !luaR_isgraytype(**nex)))
    luaR_loginfo("[xxxxxxxxxxxxx]pre/nex tt invalid\r\n");
  return 1;
}

void set_pre_gclist(GCObject* head, GCObject* o) {
  GCObject **pre, **nex;
  if (o != NULL && !luaR_isgraytype(o)) luaR_loginfo("[set_pre_gclist]XXXXXX pre tt \r\n");
  if (head == NULL || !checkgclinks(head, &pre, &nex)) return;
  if (*pre != NULL) luaR_loginfo("[set_pre_gclist]XXXXXX o_pre = %x\r\n", (unsigned)(size_t)*pre);
  *pre = o;
}

/* points the neighbour's link that should point at o to its replacement */
static void mendneighbour(GCObject** link, GCObject* o, GCObject* replacement, const char* which) {
  if (*link == o)
    *link = replacement;
  else if (*link != NULL)
    luaR_loginfo("[remove_obj_from_gclist]XXXXXXXXXXXXXXXXXXXXXXXXX%s=%x,t=%d\r\n", which,
                 (unsigned)(size_t)*link, (*link)->gch.tt);
  else
    luaR_loginfo("[remove_obj_from_gclist]XXXXXXXXXXXXXXXXXXXXXXXXXnex_pre=NULL\r\n");
}

/* moves every list head that is o on to its successor */
static inline void movehead(global_State* g, GCObject* o, GCObject* nex) {
  if (g->gray == o) g->gray = nex;
  if (g->grayagain == o) g->grayagain = nex;
  if (g->weak == o) g->weak = nex;
}

/* the removal of an object with a link: checked, and its neighbours mended */
[[gnu::noinline]] static GCObject* removelinked(global_State* g, GCObject* o) {
  GCObject **opre, **onex;
  GCObject* nex = NULL;
  if (checkgclinks(o, &opre, &onex)) {
    GCObject **npre, **nnex, **ppre, **pnex;
    GCObject* pre = *opre;
    nex = *onex;
    if (nex != NULL && checkgclinks(nex, &npre, &nnex)) mendneighbour(npre, o, pre, "nex_pre");
    if (pre != NULL && checkgclinks(pre, &ppre, &pnex)) mendneighbour(pnex, o, nex, "pre_nex");
    *opre = NULL;
    *onex = NULL;
  }
  movehead(g, o, nex);
  return nex;
}

/* Most objects are on no list, or head one alone: with both links null
** there is no neighbour to mend and nothing to check, only the heads.
** opre and onex are o's links when it has them (linked). */
static inline GCObject* removewithlinks(global_State* g, GCObject* o, int linked, GCObject** opre,
                                        GCObject** onex) {
  if (linked && (*opre != NULL || *onex != NULL)) return removelinked(g, o);
  movehead(g, o, NULL);
  return NULL;
}

static inline GCObject* removefromgray(global_State* g, GCObject* o) {
  GCObject **opre = NULL, **onex = NULL;
  int linked = o != NULL && graylinks(o, &opre, &onex);
  return removewithlinks(g, o, linked, opre, onex);
}

GCObject* remove_obj_from_gclist(global_State* g, GCObject* o) { return removefromgray(g, o); }

/* o's links are looked up once; after its removal they are null, so there
** is nothing left in them to check */
void luaR_pushgclist(global_State* g, GCObject** head, GCObject* o) {
  GCObject **pre = NULL, **nex = NULL;
  int linked = o != NULL && graylinks(o, &pre, &nex);
  removewithlinks(g, o, linked, pre, nex);
  set_pre_gclist(*head, o);
  if (linked) {
    *nex = *head;
    *pre = NULL;
  }
  *head = o;
}

/* The members' links are cleared too, so no object keeps a link to a
** neighbour that may be freed before it is pushed again. */
void luaR_clearlist(GCObject** head) {
  GCObject* o = *head;
  *head = NULL;
  while (o != NULL) {
    GCObject **pre, **nex;
    if (!checkgclinks(o, &pre, &nex)) break;
    GCObject* next = *nex;
    *pre = NULL;
    *nex = NULL;
    o = next;
  }
}

void luaR_unlinkroot(global_State* g, GCObject* o) {
  GCObject* prev = o->gch.prev;
  GCObject* next = o->gch.next;
  if (prev != NULL) prev->gch.next = next;
  if (next != NULL) next->gch.prev = prev;
  if (g->rootgc == o) g->rootgc = next;
  if (g->sweepgc == &o->gch.next) g->sweepgc = (prev != NULL) ? &prev->gch.next : &g->rootgc;
}

void luaC_unlink(lua_State* L, GCObject* o) {
  global_State* g = G(L);
  luaR_unlinkroot(g, o);
  GCObject* nex = removefromgray(g, o);
  if (nex != NULL && !luaR_isgraytype(nex)) luaR_loginfo("xxxx Unlink\r\n");
}
