#pragma once
// The script classes "ClientChar" and "ClientUser" and the array
// "CClientCharBaseVector", as scopes that the characters' registration binds in its order.
#include <vector>

#include <luabind/class.hpp>
#include <luabind/scope.hpp>

namespace client::characters {

class CClientCharBase;
class CClientCharPlayer;
class CClientCharUser;

// A growable array of characters that scripts fill to collect them.
struct CClientCharBaseVector {
  std::vector<CClientCharBase*> items;
};

luabind::scope clientCharScope();
luabind::scope clientCharVectorScope();
// "ClientUser", after "ClientPlayer".
luabind::scope clientUserScope();
// Adds the local player's inventory and buff-walk members to its class.
void addUserAdapters(luabind::class_<CClientCharUser, CClientCharPlayer>& user);

}  // namespace client::characters
