// The local player's script members of its contacts: the NPC contact and
// its end, another player's stall, the gathering key and the dismount.
#include <luabind/luabind.hpp>

#include "base/client_char_scope.h"
#include "client/characters/client_char_user.h"

namespace client::characters {
namespace {

bool npcContact(CClientCharUser& user, const orvix::kernel::bxMPID& npc, int state) {
  return user.beginNPCContact(npc, state);
}

}  // namespace

void addUserContactMembers(luabind::class_<CClientCharUser, CClientCharPlayer>& user) {
  user.def("NPCContact", &npcContact)
      .def("npcContactOver", &CClientCharUser::npcContactOver)
      .def("OpenStall", &CClientCharUser::OpenStall)
      .def("requestStartGather", &CClientCharUser::requestStartGather)
      .def("unMount", &CClientCharUser::unMount);
}

}  // namespace client::characters
