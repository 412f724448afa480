#include "ref_audit.h"

#include <cstdio>
#include <string>
#include <unordered_map>

#include "lfunc.h"
#include "lgc.h"
#include "lobject.h"
#include "lstate.h"
#include "lstring.h"
#include "ltable.h"

namespace orvix::test {
namespace {

class Auditor {
 public:
  explicit Auditor(lua_State* L) : L_(L), g_(G(L)) {}

  std::vector<std::string> run() {
    holdGlobals();
    for (GCObject* o = g_->rootgc; o != nullptr; o = o->gch.next) visit(o);
    if (g_->tmudata != nullptr) {  // the finalisation ring
      GCObject* o = g_->tmudata;
      do {
        o = o->gch.next;
        visit(o);
      } while (o != g_->tmudata);
    }
    for (int i = 0; i < g_->strt.size; i++)
      for (GCObject* s = g_->strt.hash[i]; s != nullptr; s = s->gch.next) {
        seen_[s];
        if (gco2ts(s)->reserved != 0) hold(s);  // the lexer's permanent reference
      }
    std::vector<std::string> problems = aboveTop_;
    // Every object of the state, held or not: a count below its holders
    // frees it under them; a count above them keeps it alive after its last
    // holder let go (it is never freed at zero). The collector's sweep frees
    // unreachable objects without giving back what they hold, so counts
    // above their holders are only a fault while no cycle has swept (the
    // estimate is first set by a cycle's atomic step).
    const bool noSweepYet = g_->estimate == 0;
    for (const auto& [object, unused] : seen_) {
      const auto held = holders_.find(object);
      const int holders = held == holders_.end() ? 0 : held->second;
      const int ref = object->gch.ref;
      if (ref == holders || (ref > holders && !noSweepYet)) continue;
      char line[200];
      std::snprintf(line, sizeof(line), "object %p type %d: count %d %s %d holders",
                    static_cast<void*>(object), object->gch.tt, ref,
                    ref < holders ? "below" : "above", holders);
      problems.emplace_back(line);
      if (object->gch.tt == LUA_TSTRING)
        problems.back() += " \"" + std::string(getstr(gco2ts(object)), 0, 40) + "\"";
    }
    return problems;
  }

 private:
  void hold(GCObject* o) {
    if (o != nullptr) holders_[o]++;
  }
  void holdValue(const TValue* v) {
    if (iscounted(v)) hold(gcvalue(v));
  }

  void holdGlobals() {
    holdValue(registry(L_));
    for (Table* mt : g_->mt) hold(obj2gco(mt));
    for (TString* name : g_->tmname) hold(obj2gco(name));
    TString* memerr = luaS_newliteral(L_, MEMERRMSG);
    hold(obj2gco(memerr));
    for (int i = 0; i < g_->rc.nidlefinalisers; i++) hold(obj2gco(g_->rc.idlefinalisers[i]));
  }

  // An object that a sweep in progress has yet to free is garbage: it holds
  // nothing, and what it points to may be freed already.
  void visit(GCObject* o) {
    seen_[o];
    if (isdead(g_, o)) return;
    switch (o->gch.tt) {
      case LUA_TTABLE: visitTable(gco2h(o)); break;
      case LUA_TFUNCTION: visitClosure(gco2cl(o)); break;
      case LUA_TUSERDATA:
        hold(obj2gco(gco2u(o)->metatable));
        hold(obj2gco(gco2u(o)->env));
        break;
      case LUA_TTHREAD: visitThread(gco2th(o)); break;
      case LUA_TPROTO: visitProto(gco2p(o)); break;
      case LUA_TUPVAL: holdValue(gco2uv(o)->v); break;
      default: break;
    }
  }

  void visitTable(Table* h) {
    hold(obj2gco(h->metatable));
    for (int i = 0; i < h->sizearray; i++) holdValue(&h->array[i]);
    if (h->node == luaH_dummynode) return;
    for (int i = 0; i < sizenode(h); i++) {
      Node* n = gnode(h, i);
      holdValue(key2tval(n));
      holdValue(gval(n));
    }
  }

  void visitClosure(Closure* cl) {
    hold(obj2gco(cl->c.env));
    if (cl->c.isC) {
      for (int i = 0; i < cl->c.nupvalues; i++) holdValue(&cl->c.upvalue[i]);
      return;
    }
    hold(obj2gco(cl->l.p));
    for (int i = 0; i < cl->l.nupvalues; i++) hold(obj2gco(cl->l.upvals[i]));
  }

  void visitThread(lua_State* th) {
    holdValue(gt(th));
    holdValue(&th->env);
    // Every slot at and above the top is nil: script frames open over them
    // without clearing them, so a count left there would read as a local.
    for (StkId s = th->stack; s < th->stack + th->stacksize; s++) {
      holdValue(s);
      if (s >= th->top && iscounted(s)) {
        char line[120];
        std::snprintf(line, sizeof(line), "thread %p slot %d above its top %d holds type %d",
                      static_cast<void*>(th), static_cast<int>(s - th->stack),
                      static_cast<int>(th->top - th->stack), ttype(s));
        aboveTop_.emplace_back(line);
      }
    }
    for (GCObject* uv = th->openupval; uv != nullptr; uv = uv->gch.next) {
      hold(uv);  // the open list's reference
      visit(uv);
    }
  }

  void visitProto(Proto* f) {
    hold(obj2gco(f->source));
    for (int i = 0; i < f->sizek; i++) holdValue(&f->k[i]);
    for (int i = 0; i < f->sizep; i++) hold(obj2gco(f->p[i]));
    for (int i = 0; i < f->sizeupvalues; i++) hold(obj2gco(f->upvalues[i]));
    for (int i = 0; i < f->sizelocvars; i++) hold(obj2gco(f->locvars[i].varname));
  }

  lua_State* L_;
  global_State* g_;
  std::vector<std::string> aboveTop_;
  std::unordered_map<GCObject*, int> holders_;
  std::unordered_map<GCObject*, bool> seen_;
};

}  // namespace

std::vector<std::string> AuditReferences(lua_State* L) {
  // the main thread is on rootgc as its first object
  return Auditor(L).run();
}

}  // namespace orvix::test
