// The script class "ActorLua": the actor table, the in-water state and the
// operations that the scripts call on a character. The methods call the
// virtual operations, so a kind's override runs for an object of that kind.
#include "client/characters/actor_lua_script.h"

#include <lua.h>

#include <tinyxml.h>

#include <luabind/exception_handler.hpp>
#include <luabind/luabind.hpp>

#include "client/bindings/binding_steps.h"
#include "client/characters/actor_lua.h"
#include "orvix/engine/character/character.h"
#include "script/lua_manager.h"
#include "script/registration_once.h"

namespace client::characters {
namespace {

// The master registration's step for ActorLua.
constexpr int kActorLuaBindingStep = 5;

luabind::object actorTable(const ActorLua& actor) { return actor._objActor; }
void setActorTable(ActorLua& actor, const luabind::object& table) { actor._objActor = table; }

// A member called on a departed actor fails with the bare text.
void pushLeftWorld(lua_State* L, const ActorLeftWorld& e) { lua_pushstring(L, e.what()); }

}  // namespace

void regActorLua() {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr || !orvix::script::beginScriptRegistration(L, "actors")) return;
  // luabind's handlers are the process's, kept once for every state.
  static const bool handled =
      (luabind::register_exception_handler<ActorLeftWorld>(&pushLeftWorld), true);
  (void)handled;
  using luabind::class_;
  using luabind::def;
  luabind::module(L)[class_<ActorLua>("ActorLua")
                         .property("_Actor", &actorTable, &setActorTable)
                         .def_readonly("_nInWaterState", &ActorLua::_nInWaterState)
                         .def("equip", &ActorLua::equip)
                         .def("mount", &ActorLua::mount)
                         .def("stand", &ActorLua::stand)
                         .def("relax", &ActorLua::relax)
                         .def("walk", &ActorLua::walk)
                         .def("run", &ActorLua::run)
                         .def("sit", &ActorLua::sit)
                         .def("sleep", &ActorLua::sleep)
                         .def("jump", &ActorLua::jump)
                         .def("attack", &ActorLua::attack)
                         .def("cast", &ActorLua::cast)
                         .def("spell", &ActorLua::spell)
                         .def("hurted", &ActorLua::hurted)
                         .def("die", &ActorLua::die)
                         .def("dance", &ActorLua::dance)
                         .def("setBattleState", &ActorLua::setBattleState),
                     def("regActorLuaEnum", &regActorLuaEnum)];
}

void regActorLuaEnum() {
  LuaManager* manager = LuaManager::getInstance();
  lua_State* L = manager->getCurrentState();
  if (L == nullptr) return;
  luabind::object actor = luabind::globals(L)["Actor"];
  if (!manager->checkObjType(actor, LUA_TTABLE, true, "[regActorLuaEnum]-ActorLua")) return;
  actor["USE_ABILITY_SUCCESS"] = static_cast<int>(USE_ABILITY_SUCCESS);
  actor["USE_ABILITY_FAILED"] = static_cast<int>(USE_ABILITY_FAILED);
  actor["USE_ABILITY_SERVERCHECK"] = static_cast<int>(USE_ABILITY_SERVERCHECK);
}

void installActorLuaBinding() {
  static const bool installed = cvbind::setBindingStep(kActorLuaBindingStep, &regActorLua);
  (void)installed;
}

}  // namespace client::characters
