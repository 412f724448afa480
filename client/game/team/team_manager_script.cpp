// The script class "TeamManager_Client" on the global "g_pTeamMgr_C".
#include "client/game/team/team_manager_script.h"

#include <lua.h>

#include <luabind/luabind.hpp>

#include "client/game/team/team_manager_client.h"
#include "script/registration_once.h"

namespace cvgame::team {
namespace {

using M = TeamManager_Client;

// A script's nil name is the empty name.
void luaRequestCreateTeam(M& manager, const luabind::object& name, const luabind::object& invitee) {
  // Reads only real Lua strings; nil, a number or a table all become empty text, so object_cast is
  // never asked for a conversion that could fail.
  const auto text = [](const luabind::object& value) -> std::string {
    return luabind::type(value) == LUA_TSTRING ? luabind::object_cast<std::string>(value) : "";
  };
  manager.luaRequestCreateTeam(text(name), text(invitee));
}

// The quoted names are what scripts call, so they must stay as spelled, refuesInvite included. The
// last entry binds the free function above, whose first parameter takes the place of the object.
void registerClass(lua_State* L) {
  using luabind::class_;
  luabind::module(L)[class_<M, zephrin::TeamManager_Local>("TeamManager_Client")
                         .def("requestCreateTeam", &M::requestCreateTeam)
                         .def("requestJoinTeam", &M::requestJoinTeam)
                         .def("requestLeaveTeam", &M::requestLeaveTeam)
                         .def("requestChangeCaptain", &M::requestChangeCaptain)
                         .def("requestKickMember", &M::requestKickMember)
                         .def("requestInvitePlayer", &M::requestInvitePlayer)
                         .def("acceptInvite", &M::acceptInvite)
                         .def("refuesInvite", &M::refuesInvite)
                         .def("requestInviteRequest", &M::requestInviteRequest)
                         .def("acceptInviteRequest", &M::acceptInviteRequest)
                         .def("refuseInviteRequest", &M::refuseInviteRequest)
                         .def("requestSetTeamName", &M::requestSetTeamName)
                         .def("requestSetTeamPassword", &M::requestSetTeamPassword)
                         .def("requestShowTeamName", &M::requestShowTeamName)
                         .def("requestSetLootMode", &M::requestSetLootMode)
                         .def("requestSetAssignMode", &M::requestSetAssignMode)
                         .def("requestSetAssignRare", &M::requestSetAssignRare)
                         .def("requestTeamInfo", &M::requestTeamInfo)
                         .def("requestCallMember", &M::requestCallMember)
                         .def("sendMemberInCallState", &M::sendMemberInCallState)
                         .def("acceptMemberCall", &M::acceptMemberCall)
                         .def("refuseMemberCall", &M::refuseMemberCall)
                         .def("luaRequestCreateTeam", &luaRequestCreateTeam)];
}

}  // namespace

void registerTeamManagerScript(lua_State* L, TeamManager_Client* manager) {
  // Without a Lua state there is nothing to register or set.
  if (L == nullptr) return;
  // The class has to be known to luabind before the pointer is stored below, which is why
  // registration comes first. The global is set on every call, whether or not the class is
  // registered this time.
  if (orvix::script::beginScriptRegistration(L, "registerTeamManagerScript")) registerClass(L);
  // Lua gets a plain pointer and does not own the manager. Before the manager is destroyed, a call
  // with null must replace the global, or scripts would keep a dangling object.
  if (manager != nullptr)
    luabind::globals(L)["g_pTeamMgr_C"] = manager;
  else
    luabind::globals(L)["g_pTeamMgr_C"] = luabind::object();
}

}  // namespace cvgame::team
