// A pet slot's script references: the actor table made new with the slot's
// own userdata in it, and both dropped again.
#include <lua.h>

#include <exception>
#include <luabind/luabind.hpp>

#include "client/characters/client_pet_data.h"
#include "script/lua_manager.h"

namespace client::characters {
namespace {

// The slot as a script userdata; empty without a state or while the class
// is not registered (luabind refuses a pointer of an unknown class).
luabind::object slotUserdata(lua_State* L, ClientPetData* slot) {
  if (L == nullptr) return luabind::object();
  try {
    return luabind::object(L, slot);
  } catch (const std::exception&) {
    return luabind::object();
  }
}

}  // namespace

bool ClientPetData::init() {
  petData = zephrin::PetData{};
  release();
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  luabind::object self = slotUserdata(L, this);
  if (!self.is_valid()) return false;
  _Actor = luabind::newtable(L);
  _Actor["_pUnit"] = self;
  _pUnit = self;
  return true;
}

void ClientPetData::release() {
  _Actor = luabind::object();
  _pUnit = luabind::object();
}

luabind::object ClientPetData::unit() {
  if (_pUnit.is_valid()) return _pUnit;
  return slotUserdata(LuaManager::getInstance()->getCurrentState(), this);
}

}  // namespace client::characters
