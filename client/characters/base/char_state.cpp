// The character base's faction, the state rule of actions and the target
// portraits the property setters tell.
#include <lua.h>

#include <luabind/luabind.hpp>

#include "actor/actor_call.h"
#include "client/characters/char_kind_points.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_base.h"
#include "orvix/engine/group.h"
#include "orvix/engine/ntransform.h"
#include "script/script_call.h"
#include "zephrin/entity_fsm.h"

namespace client::characters {

bool CClientCharBase::setFaction(uint32_t faction) {
  if (faction == _nFaction) return false;
  _nFaction = faction;
  charKindPoints().refreshHeadText(*this);
  CClientCharBase* user = characterWorld().GetUser();
  if (user != nullptr && user != this && user->TargetID == MPID && user->hasTarget())
    updateTargetPortrait(MPID, getType());
  return true;
}

void CClientCharBase::setVisible(bool visible) {
  if ((_bVisible != 0) == visible) return;
  _bVisible = visible ? 1 : 0;
  if (_transform != nullptr && _parentNode != nullptr) {
    if (auto* group = dynamic_cast<orvix::engine::Group*>(_parentNode.get())) {
      const orvix::utils::AutoRef<orvix::engine::Node> node(_transform.get());
      if (visible)
        group->append(node);
      else
        group->remove(node);
    }
  }
  charKindPoints().refreshHeadText(*this);
}

int32_t CClientCharBase::canDoActionInState(int32_t action) {
  return zephrin::EntityFSM::getInstance().getNextState(static_cast<uint32_t>(_eState),
                                                        static_cast<uint32_t>(action));
}

void CClientCharBase::updateTargetPortrait(const orvix::kernel::bxMPID& id, int32_t type) {
  orvix::script::ScriptCall("CClientCharBase::setTargetInfo", [&](lua_State* L) {
    if (!detail::pushGlobalFunction(L, "TARGET_OF_TARGET", "updateTOTInfo")) return;
    detail::pushObject(L, _objUnit);
    lua_pushboolean(L, 1);
    detail::protectedCall(L, 2);
  });
  orvix::script::ScriptCall("CClientCharBase::updateTargetPortrait", [&](lua_State* L) {
    if (!detail::pushGlobalFunction(L, "TARGETINFO_LUA_C", "updateUserTargetInfo")) return;
    lua_pushnumber(L, type);
    luabind::object(L, id).push(L);
    lua_pushboolean(L, 0);
    detail::protectedCall(L, 3);
  });
}

}  // namespace client::characters
