// The script classes that the vehicle tests use, registered once per
// program on the manager's main state: the kernel's object and math types,
// the engine's nodes and characters, the actor and character classes, the
// game logic's vehicle records and the vehicle's own classes (the vehicle,
// its seats and its records).
#pragma once

#include "client/characters/actor_lua_script.h"
#include "client/characters/character_script.h"
#include "client/game/vehicle/client_char_vehicle.h"
#include "orvix/engine/character/icharacter.h"
#include "orvix/engine/node_script.h"
#include "script/lua_manager.h"
#include "script/math_script.h"
#include "script/object_script.h"
#include "zephrin/vehicle_records.h"

namespace cvgame::vehicle::test {

inline void RegisterVehicleTestScripts() {
  static const bool registered = [] {
    lua_State* state = LuaManager::getInstance()->getMainState();
    orvix::script::regObjectScript(state);
    orvix::script::regMathTypes(state);
    orvix::engine::registerNodeScripts(state);
    orvix::engine::RegisterCharacterScripts(state);
    client::characters::regActorLua();
    client::characters::regCharacterLua();
    zephrin::regVehicleLua();
    CClientCharVehicle::registerScript();
    return true;
  }();
  (void)registered;
}

}  // namespace cvgame::vehicle::test
