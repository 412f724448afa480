// The mount look: the ride look of a mount item, asked of the "HORSE"
// script, and the ride of a look through the actor's script.
#include <lua.h>

#include <optional>

#include "actor/actor_call.h"
#include "client/characters/char_kind_points.h"
#include "client/characters/char_model_config.h"
#include "client/characters/client_char_base.h"
#include "orvix/kernel/logger.h"
#include "script/event_dispatcher.h"
#include "script/script_call.h"

namespace client::characters {
namespace {

// The model takes the new look over this long.
constexpr float kRideRefreshSeconds = 0.4f;

orvix::math::Vector3f scaleOf(const CharModelConfig& look) {
  return {look._vScale3[0], look._vScale3[1], look._vScale3[2]};
}

}  // namespace

// A positive id mounts that look, a negative one rides nothing. Zero skips the permission check
// but is still looked up in the table. A refusal returns before a member is changed, so the
// present mount stays as it was.
bool CClientCharBase::ShowPetRide(int32_t lookId) {
  if (lookId > 0) {
    const CharModelConfig* own =
        _pModelConfig != nullptr ? GetModelConfig(_pModelConfig->_nLookID) : nullptr;
    if (own == nullptr || own->_bCanRide == 0) {
      orvix::kernel::LogError(
          "[CClientCharBase::ShowPetRide] <qorwen> current model can't allow ride!\r\n");
      return false;
    }
  }
  _nHorseLook = lookId;
  _pMountModelConfig = nullptr;
  std::optional<orvix::math::Vector3f> scale;
  const TiXmlElement* description = nullptr;
  // Without a mount the scale comes from the character's own look and the description stays null.
  if (lookId < 0) {
    if (_pModelConfig != nullptr) scale = scaleOf(*_pModelConfig);
  } else if (const CharModelConfig* mountLook = GetModelConfig(static_cast<uint32_t>(lookId))) {
    // GetModelConfig may have answered with look 0 for an unknown id; _nHorseLook still holds the
    // number asked for.
    scale = scaleOf(*mountLook);
    description = &mountLook->_xmlNode;
    _pMountModelConfig = mountLook;
  }
  _fModelRefreshTime = kRideRefreshSeconds;
  return mount(description, scale ? &*scale : nullptr);
}

void CClientCharBase::setHorse(int32_t itemId) {
  _nHorseID = static_cast<uint32_t>(itemId);
  // Stays -1 when the item id is not positive, the script function is not found, or its answer is
  // no integer. ShowPetRide then clears the mount look, and the event below is the NONE one.
  int32_t lookId = -1;
  if (itemId > 0) {
    const int32_t itemLook = charKindPoints().itemLook(static_cast<uint32_t>(itemId));
    orvix::script::ScriptCall("CClientCharBase::setHorse", [&](lua_State* L) {
      if (!detail::pushGlobalFunction(L, "HORSE", "getHorseLookID",
                                      "CClientCharBase::setHorse - HORSE",
                                      "CClientCharBase::setHorse - HORSE.getHorseLookID"))
        return;
      lua_pushnumber(L, itemLook);
      lua_pushnumber(L, itemId);
      detail::protectedCall(L, 2);
      int32_t answer = 0;
      if (detail::topToInteger(L, answer)) lookId = answer;
    });
  }
  ShowPetRide(lookId);
  // The event is chosen by the look id alone; ShowPetRide's result plays no part in it.
  orvix::kernel::getScriptListenerRegistry().postCustomEvent(
      lookId == -1 ? CUSTOMEVENT_MOUNT_LOOK_NONE : CUSTOMEVENT_MOUNT_LOOK_SET, getType(),
      static_cast<int32_t>(getDBID()));
}

}  // namespace client::characters
