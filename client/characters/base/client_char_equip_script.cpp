// The members of "ClientChar" on the shown equipment: a position shown
// again, the item a position shows, and the weapon looks that a cosplay
// look's model gives.
#include <tinyxml.h>

#include <luabind/luabind.hpp>

#include "base/client_char_scope.h"
#include "client/characters/char_model_config.h"
#include "client/characters/client_char_base.h"

namespace client::characters {
namespace {

// (position, refresh, player database id); a database id below 1 names
// no player.
bool refreshEquip(CClientCharBase& c, int position, bool refresh, int playerDBID) {
  return c.RefreshEquip(position, refresh, playerDBID > 0 ? static_cast<uint32_t>(playerDBID) : 0);
}

// The id of the item the position shows (0 none).
unsigned int attachEquipId(CClientCharBase& c, int position) {
  return c.GetAttachEquipID(position);
}

// The look that the look's model shows at the weapon (7) or off-hand (8)
// position: the number its element gives under "Weapon" or "Offhand"; 0
// for other positions, without a look or without the number.
int cosplayEquipLook(const CClientCharBase& c, int position) {
  const char* part = position == 7 ? "Weapon" : position == 8 ? "Offhand" : nullptr;
  if (part == nullptr || c._pModelConfig == nullptr) return 0;
  int look = 0;
  return c._pModelConfig->_xmlNode.QueryIntAttribute(part, &look) == TIXML_SUCCESS ? look : 0;
}

}  // namespace

void addClientCharEquipMembers(luabind::class_<CClientCharBase, ActorLua>& character) {
  character.def("RefreshEquip", &refreshEquip)
      .def("GetAttachEquipID", &attachEquipId)
      .def("getCosplayEquipLook", &cosplayEquipLook);
}

}  // namespace client::characters
