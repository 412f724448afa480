// The NPC scripts' classes: "ClientNPC", the NPC character, and
// "ClientNPCData", a record of the NPC-information table.
#include <lua.h>

#include <luabind/luabind.hpp>
#include <string>

#include "client/bindings/binding_steps.h"
#include "client/characters/character_script.h"
#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "script/lua_manager.h"
#include "script/registration_once.h"
#include "zephrin/game_records.h"

namespace client::characters {
namespace {

constexpr int kNpcBindingStep = 11;

// The character keeps these flags as numbers; the pairs below turn them into script booleans, with
// nonzero read as true and true written as 1.
bool haveRight(const CClientCharNPC& c) { return c.bHaveRight != 0; }
void setHaveRight(CClientCharNPC& c, bool on) { c.bHaveRight = on; }
bool lootsEmpty(const CClientCharNPC& c) { return c.bLootsEmpty != 0; }
void setLootsEmptyFlag(CClientCharNPC& c, bool on) { c.bLootsEmpty = on; }
int npcDBID(CClientCharNPC& c) { return static_cast<int>(c.getDBID()); }
// Bound as "GetType", yet it gives the NPC's own type, not the character kind that getType
// returns.
int npcType(const CClientCharNPC& c) { return static_cast<int>(c.getNPCType()); }
// A caption that is nil (or no text) adds no entry.
void addPopMenuItem(CClientCharNPC& c, const luabind::object& caption, uint32_t value) {
  // An empty luabind object has no interpreter, so this test comes before anything touches the
  // stack.
  lua_State* L = caption.interpreter();
  if (L == nullptr || luabind::type(caption) == LUA_TNIL) return;
  caption.push(L);
  // lua_isstring also accepts numbers, so a caption of 12 becomes "12". The conversion changes the
  // pushed copy on the stack, not the script's own variable.
  const char* text = lua_isstring(L, -1) != 0 ? lua_tostring(L, -1) : nullptr;
  // Lua guarantees the text only while its value is on the stack, so it is copied before the pop.
  const std::string copied = text != nullptr ? text : "";
  lua_pop(L, 1);
  // The test is on the pointer, not on the copy: an empty string still adds an entry, while a
  // table or a boolean adds none.
  if (text != nullptr) c.addPopMenuItem(copied.c_str(), value);
}

// The discount for the player; the player does not change it.
float discountFor(const CClientCharNPC& c, const CClientCharUser*) { return c.getDiscount(); }

}  // namespace

// Without a script state, or when beginScriptRegistration refuses, nothing is bound.
void regClientNPCLua() {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr || !orvix::script::beginScriptRegistration(L, "regClientNPCLua")) return;
  using luabind::class_;
  // "getDiscount" is bound twice, and luabind picks by the arguments: a script may call it with or
  // without the player and gets the same value. The "ClientNPCData" fields are read-only, and its
  // "MPID" reads the record's nMapID, not a character's id.
  luabind::module(L)[class_<CClientCharNPC, CClientCharBase>("ClientNPC")
                         .def("GetDBID", &npcDBID)
                         .property("bHaveRight", &haveRight, &setHaveRight)
                         .property("bLootsEmpty", &lootsEmpty, &setLootsEmptyFlag)
                         .def_readwrite("nlootEffectID", &CClientCharNPC::nlootEffectID)
                         .def("removeLootEffect", &CClientCharNPC::removeLootEffect)
                         .def("addPopMenuItem", &addPopMenuItem)
                         .def("resetPopMenu", &CClientCharNPC::resetPopMenu)
                         .def("popMenu", &CClientCharNPC::popMenu)
                         .def("haveActivityTool", &CClientCharNPC::haveActivityTool)
                         .def("GetType", &npcType)
                         .def("getDiscount", &CClientCharNPC::getDiscount)
                         .def("getDiscount", &discountFor),
                     class_<zephrin::NPC_In_Map>("ClientNPCData")
                         .def_readonly("MPID", &zephrin::NPC_In_Map::nMapID)
                         .def_readonly("fPosX", &zephrin::NPC_In_Map::fPosX)
                         .def_readonly("fPosZ", &zephrin::NPC_In_Map::fPosZ)
                         .def_readonly("fPosY", &zephrin::NPC_In_Map::fPosY)
                         .def_readonly("sName", &zephrin::NPC_In_Map::sName)
                         .def_readonly("nNPCType", &zephrin::NPC_In_Map::nNPCType)];
}

// This only hands the function over for its step; the classes are bound when that step runs.
void installClientNPCLuaBinding() {
  // The static local makes repeated calls harmless: the step is set on the first call, and its
  // result is kept, not tried again.
  static const bool installed = cvbind::setBindingStep(kNpcBindingStep, &regClientNPCLua);
  (void)installed;
}

}  // namespace client::characters
