// The local player's members of its world entry: the calendar seconds at
// which the current entry arrived and of the previous leave of the world
// in this process (0 before one).
#include <luabind/luabind.hpp>

#include "base/client_char_scope.h"
#include "client/characters/client_char_user.h"

namespace client::characters {
namespace {

// Script numbers: the seconds as the scripts compare them.
double loginTime(const CClientCharUser&) { return CClientCharUser::lastLoginTime(); }
double logoutTime(const CClientCharUser&) { return CClientCharUser::lastLogoutTime(); }

}  // namespace

void addUserPropertyMembers(luabind::class_<CClientCharUser, CClientCharPlayer>& user) {
  user.def("getUserLastLogInTime", &loginTime).def("getUserLastLogoutTime", &logoutTime);
}

}  // namespace client::characters
