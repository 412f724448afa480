// The team manager's calls of the interface scripts' "TeamManager" table:
// one method each, whose name labels its error line.
#include "client/game/team/team_manager_client.h"
#include "client/game/team/team_world.h"
#include "team_script_call.h"

namespace cvgame::team {

using script::call;

// Forwards team events and dialog requests to script functions, handing over names, numbers, ids
// or member records as arguments. The message handlers and record hooks of the same class decide
// when to call, so no method here checks whether an event concerns the local team. Only
// luaRequestCreateTeam keeps state: it stores pendingInvitee_, which onT2ATeamCreate takes up once
// the team has a record.
void TeamManager_Client::luaShowHideTeamDlg() {
  call("TeamManager_Client::luaShowHideTeamDlg", "TeamManager.showHideTeamDlg");
}
void TeamManager_Client::luaRefreshDlg() {
  call("TeamManager_Client::luaRefreshDlg", "TeamManager.refreshDlg");
}
// Reached from two handlers: onT2ATeamCreate when the creator is the local player, and
// onT2ATeamMember when the list holds the local player's database id.
void TeamManager_Client::luaOnJoinTeam() {
  call("TeamManager_Client::luaOnJoinTeam", "TeamManager.onJoinTeam");
}
void TeamManager_Client::luaOnLeaveTeam() {
  call("TeamManager_Client::luaOnLeaveTeam", "TeamManager.onLeaveTeam");
}

// The script gets only the name. The invitee is held back until onT2ATeamCreate has made the
// record and can send the invitation.
void TeamManager_Client::luaRequestCreateTeam(const std::string& name, const std::string& invitee) {
  // An empty name is passed as a null pointer, not as empty text.
  call("TeamManager_Client::luaRequestCreateTeam", "TeamManager.requestCreateTeam",
       name.empty() ? nullptr : name.c_str());
  // Cut to kMaxInviteeLength bytes: with a limit of 4, abcdef would be kept as abcd. An empty
  // invitee overwrites an earlier one, and onT2ATeamCreate then invites nobody.
  pendingInvitee_ = invitee.substr(0, kMaxInviteeLength);
}

void TeamManager_Client::luaRequestJoinPlayerTeam(TeamCharacter* player) {
  script::callWith("TeamManager_Client::luaRequestJoinPlayerTeam",
                   "TeamManager.requestJoinPlayerTeam", [&](lua_State* L) {
                     // Both branches push exactly one value, which must match the 1 returned
                     // below; without a world, nil takes the character's place.
                     if (world_ != nullptr)
                       world_->pushCharacter(L, player);
                     else
                       lua_pushnil(L);
                     return 1;
                   });
}

void TeamManager_Client::luaSetTeamName(const char* name) {
  call("TeamManager_Client::luaSetTeamName", "TeamManager.setTeamName", name);
}
void TeamManager_Client::luaInviteRequest(const std::string& first, const std::string& second) {
  call("TeamManager_Client::luaInviteRequest", "TeamManager.onInviteRequest", first, second);
}
void TeamManager_Client::luaAcceptInviteRequest(const std::string& name) {
  call("TeamManager_Client::luaAcceptInviteRequest", "TeamManager.onAcceptInviteRequest", name);
}
void TeamManager_Client::luaRefuseInviteRequest(const std::string& name) {
  call("TeamManager_Client::luaRefuseInviteRequest", "TeamManager.onRefuseInviteRequest", name);
}
void TeamManager_Client::luaRefuseInvite(const std::string& name) {
  call("TeamManager_Client::luaRefuseInvite", "TeamManager.onRefuseInvite", name);
}
void TeamManager_Client::luaInvitePlayerOk(const std::string& first, const std::string& second) {
  call("TeamManager_Client::luaInvitePlayerOk", "TeamManager.onInvitePlayerOk", first, second);
}
void TeamManager_Client::luaMemberInBattle(const char* name) {
  call("TeamManager_Client::luaMemberInBattle", "TeamManager.onMemberInBattle", name);
}
void TeamManager_Client::luaMemberInCallState(const char* name) {
  call("TeamManager_Client::luaMemberInCallState", "TeamManager.onMemberInCallState", name);
}
void TeamManager_Client::luaMemberRefuseCall(const char* name) {
  call("TeamManager_Client::luaMemberRefuseCall", "TeamManager.onMemberRefuseCall", name);
}
void TeamManager_Client::luaSetAssignMode(int32_t value) {
  call("TeamManager_Client::luaSetAssignMode", "TeamManager.setAssignMode", value);
}
void TeamManager_Client::luaSetLootMode(int32_t value) {
  call("TeamManager_Client::luaSetLootMode", "TeamManager.setLootMode", value);
}
void TeamManager_Client::luaSetAssignRare(int32_t value) {
  call("TeamManager_Client::luaSetAssignRare", "TeamManager.setAssignRare", value);
}
// onT2ATeamAddMember calls this only after addTeamMember has accepted the record. Members that
// arrive in a whole list do not come through here.
void TeamManager_Client::luaOnAddMember(const zephrin::TeamMember& member) {
  call("TeamManager_Client::luaOnAddMember", "TeamManager.onAddMember", member);
}
void TeamManager_Client::luaAddMemberInfo(const zephrin::TeamMember& member) {
  call("TeamManager_Client::luaAddMemberInfo", "TeamManager.addMemberInfo", member);
}
// onKickTeamMember calls this before it clears the character, while the local player still counts
// as belonging to the team.
void TeamManager_Client::luaDelMemberInfo(const zephrin::TeamMember& member) {
  call("TeamManager_Client::luaDelMemberInfo", "TeamManager.delMemberInfo", member);
}
void TeamManager_Client::luaUpdateMemberInfo(const zephrin::TeamMember& member) {
  call("TeamManager_Client::luaUpdateMemberInfo", "TeamManager.updateMemberInfo", member);
}
// The script function is named differently from the method: popMemberFront receives the new
// captain's record.
void TeamManager_Client::luaChangeCaptain(const zephrin::TeamMember& member) {
  call("TeamManager_Client::luaChangeCaptain", "TeamManager.popMemberFront", member);
}
void TeamManager_Client::luaInvite(const orvix::kernel::bxMPID& tid, const std::string& name) {
  call("TeamManager_Client::luaInvite", "TeamManager.onInvite", tid, name);
}
void TeamManager_Client::luaMemberCallRequest(const zephrin::TeamMember& member) {
  call("TeamManager_Client::luaMemberCallRequest", "TeamManager.onMemberCallRequest", member);
}

}  // namespace cvgame::team
