// CClientCharPet: the pet kind and its properties.
#include "client/characters/client_char_pet.h"

#include <lua.h>

#include <luabind/luabind.hpp>

#include "actor/actor_call.h"
#include "client/characters/char_kind_points.h"
#include "script/script_call.h"

namespace client::characters {

CClientCharPet::CClientCharPet(int32_t createKind, bool lansquenet) : CClientCharBase(createKind) {
  _nCharType = lansquenet ? CHARTYPE_LANSQUENET : CHARTYPE_PET;
  orvix::script::ScriptCall("CClientCharPet::CClientCharPet", [&](lua_State* state) {
    if (!detail::isTable(state, _objActor)) return;
    _objActor["_pUnit"] = luabind::object(state, static_cast<ActorLua*>(this));
    _objUnit = _objActor["_pUnit"];
  });
}

bool CClientCharPet::updatePro(int32_t id, int32_t value) {
  charKindPoints().setPetProperty(MPID, id, value);
  return true;
}

}  // namespace client::characters
