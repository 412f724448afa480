// CClientCharPet: the pet kind, its properties and its figure.
#include "client/characters/client_char_pet.h"

#include <lua.h>

#include "actor/actor_call.h"
#include "client/characters/char_kind_points.h"
#include "client/characters/char_model_config.h"
#include "orvix/engine/group.h"
#include "orvix/engine/ntransform.h"
#include "script/script_call.h"

namespace client::characters {

CClientCharPet::CClientCharPet(int32_t createKind, bool lansquenet) : CClientCharBase(createKind) {
  // The scripts know a pet as a "ClientChar", the value the base published.
  _nCharType = lansquenet ? CHARTYPE_LANSQUENET : CHARTYPE_PET;
}

CClientCharPet::~CClientCharPet() = default;

bool CClientCharPet::updatePro(int32_t id, int32_t value) {
  charKindPoints().setPetProperty(MPID, id, value);
  return true;
}

bool CClientCharPet::setPetLook(uint32_t lookId) {
  setLook(lookId, 1);
  // The look's scale is the pet's own: its placement scales the model by
  // it.
  if (_pModelConfig == nullptr) return false;
  const float* scale = _pModelConfig->_vScale3;
  _vScale = orvix::math::Vector3f(scale[0], scale[1], scale[2]);
  _bTransformDirty = 1;
  return true;
}

void CClientCharPet::luaShowPetStarLevel(int32_t a, int32_t b) {
  orvix::script::ScriptCall("[CClientCharPet::luaShowPetStarLevel]", [&](lua_State* L) {
    if (!detail::pushGlobalFunction(L, "ClientPet_ExtDataInLua", "setPetStarLevelIcon")) return;
    detail::pushObject(L, _objUnit);
    lua_pushnumber(L, static_cast<lua_Number>(_nPetShowValue2));
    lua_pushnumber(L, a);
    lua_pushnumber(L, b);
    detail::protectedCall(L, 4);
  });
}

}  // namespace client::characters
