// The team manager's requests: each checks what the client knows, builds
// its message and hands it to the connection, on route 1053 or wrapped in
// the relay; nothing waits for an answer. Texts are cut to their fields.
#include "client/game/messages/team_messages.h"
#include "client/game/team/team_manager_client.h"
#include "client/game/team/team_world.h"
#include "orvix/kernel/logger.h"
#include "team_message_steps.h"

namespace cvgame::team {

using orvix::kernel::bxMPID;

namespace {

// The key goes first and the index second; both are copied as they are, with no handle conversion
// on the way out.
msg::Mpid wireId(const bxMPID& id) { return msg::Mpid{{id.key, id.index}}; }

template <size_t N>
void setText(char (&field)[N], const std::string& text) {
  msg::setFieldText(field, N, text);
}

template <class Request>
msg::Bytes bytesOf(const Request& request) {
  msg::Bytes bytes;
  msg::encode(request, bytes);
  return bytes;
}

}  // namespace

void TeamManager_Client::requestCreateTeam(const std::string& name, const std::string& password,
                                           int32_t lootMode, int32_t assignMode,
                                           int32_t assignRare) {
  // Stops only when a local player already has a team; a missing player does not stop the request.
  if (localPlayer() != nullptr && localTeam() != nullptr) return;
  // The world is tested first because nameFiltered is called on it. Only the name is filtered; the
  // password goes out as typed, cut to its field.
  if (world_ == nullptr || world_->nameFiltered(name)) return;
  msg::TeamRequestCreate request;
  setText(request.name, name);
  setText(request.password, password);
  // The casts keep the bit pattern, so a mode of -1 travels as 4294967295 and becomes -1 again
  // when it is cast back to a signed value.
  request.lootMode = static_cast<uint32_t>(lootMode);
  request.assignMode = static_cast<uint32_t>(assignMode);
  request.assignRare = static_cast<uint32_t>(assignRare);
  sendWrapped(bytesOf(request));
}

// False covers both a refusal here and a failed hand-over by sendWrapped; true means only that the
// request was handed on, not that the team was joined.
bool TeamManager_Client::requestJoinTeam(const bxMPID& tid, const std::string& password) {
  if (localPlayer() == nullptr) return false;
  if (localTeam() != nullptr) {
    world_->hint("ALREADY_IN_TEAM");
    return false;
  }
  msg::TeamRequestJoin request;
  request.tid = wireId(tid);
  setText(request.password, password);
  return sendWrapped(bytesOf(request));
}

namespace {

// The head, the local team's id and a byte.
template <class Request>
Request tidByteRequest(uint32_t dbid, const zephrin::Team& team, uint8_t value) {
  Request request;
  request.head.dbid = dbid;
  request.tid = wireId(team._MPID);
  request.value = value;
  return request;
}

}  // namespace

void TeamManager_Client::requestLeaveTeam() {
  zephrin::Team* team = localTeam();
  if (team == nullptr) return;
  // The byte is the leaver's own slot. The local player is dereferenced without a test, which
  // relies on localTeam giving a team only when there is a player.
  sendVia1053(bytesOf(tidByteRequest<msg::TeamRequestLeave>(localDatabaseId(), *team,
                                                            world_->teamIndex(*localPlayer()))));
}

void TeamManager_Client::requestChangeCaptain(uint8_t slot) {
  // The captain test must come first, since the team is dereferenced below without a null test. It
  // also means a player without a team gets no further.
  if (!localPlayerIsCaptain() || slot >= zephrin::kMaxTeamMemberCount) return;
  zephrin::Team* team = localTeam();
  // The sender is the captain at this point, so this slot is their own and the change would do
  // nothing.
  if (slot == team->_cCaptain) return;
  sendVia1053(
      bytesOf(tidByteRequest<msg::TeamRequestChangeCaptain>(localDatabaseId(), *team, slot)));
}

void TeamManager_Client::requestKickMember(uint8_t slot) {
  if (!localPlayerIsCaptain() || slot >= zephrin::kMaxTeamMemberCount) return;
  zephrin::Team* team = localTeam();
  // Captains cannot kick themselves this way; requestLeaveTeam is the path for leaving.
  if (slot == team->_cCaptain) return;
  sendVia1053(bytesOf(tidByteRequest<msg::TeamRequestKickMember>(localDatabaseId(), *team, slot)));
}

void TeamManager_Client::requestShowTeamName(bool show) {
  if (!localPlayerIsCaptain()) return;
  sendVia1053(bytesOf(
      tidByteRequest<msg::TeamRequestShowName>(localDatabaseId(), *localTeam(), show ? 1 : 0)));
}

// Sends an invitation only when the named player has no known team and the local player has one
// with room. A target in another team gets a hint, and one in the same team gets a hint or, with
// toggle set and the local player as captain, is kicked. Without a team of one's own the request
// is passed to the script, to join the target's team or to create one.
void TeamManager_Client::requestInvitePlayer(const std::string& name, bool toggle) {
  if (localPlayer() == nullptr) return;
  zephrin::Team* own = localTeam();
  TeamCharacter* player = world_->playerByName(name);
  // A player the world does not know counts as one without a team, so the invitation can still go
  // out by name alone.
  zephrin::Team* other = player != nullptr ? getTeam(world_->teamLocal(*player)) : nullptr;
  if (other != nullptr) {
    if (own == nullptr) return luaRequestJoinPlayerTeam(player);
    // Both pointers come from the manager's own records, so comparing addresses is enough to tell
    // whether it is the same team.
    if (other != own) return world_->hint("TEAMADD_INTEAM");
    if (!toggle) return world_->hint("YOU_ARE_IN_SAME_TEAM");
    if (!localPlayerIsCaptain()) return world_->hint("YOU_ARE_NOT_LEADER");
    // A kick names a slot, not a player, so the member is looked up by database id and its _cIndex
    // is used. A member at index 3 leads to requestKickMember(3), which tests the captain and the
    // slot again.
    const zephrin::TeamMember* member = own->getMemberByDBID(world_->databaseId(*player));
    if (member == nullptr) {
      orvix::kernel::LogError(
          "[TeamManager_Client::requestInvitePlayer] pPlayer have team but not found TeamMember "
          "Data!\r\n");
      return;
    }
    return requestKickMember(member->_cIndex);
  }
  if (own == nullptr) return luaRequestCreateTeam("", name);
  // The test is on the count kept here, and a count equal to the maximum is already full.
  if (own->_cMemberCount >= zephrin::kMaxTeamMemberCount) return world_->hint("TEAM_FULL");
  msg::TeamRequestInvite request;
  request.head.dbid = localDatabaseId();
  request.tid = wireId(own->_MPID);
  setText(request.name_, name);
  sendVia1053(bytesOf(request));
  // The hint says the request went out; it does not depend on the result of the send or on the
  // invited player's answer.
  steps::hintWith(*world_, "REQUEST_INVITE_PLAYER_TEAM", name);
}

// Any member of a team may send this; being captain is not required.
void TeamManager_Client::requestInviteRequest(const std::string& name) {
  zephrin::Team* team = localTeam();
  if (team == nullptr) return;
  msg::TeamRequestInviteRequest request;
  request.head.dbid = localDatabaseId();
  request.tid = wireId(team->_MPID);
  setText(request.name_, name);
  sendVia1053(bytesOf(request));
}

namespace {

template <class Request>
Request twoNamesRequest(uint32_t dbid, const std::string& first, const std::string& second) {
  Request request;
  request.head.dbid = dbid;
  setText(request.first, first);
  setText(request.second, second);
  return request;
}

}  // namespace

// Sends two messages: the first carries the two names on route 1053, the second carries the team
// id through the relay. Both are needed, as the first has no team id and the second no names. The
// local player's own name always goes in the second field.
void TeamManager_Client::acceptInvite(const bxMPID& tid, const std::string& name) {
  TeamCharacter* user = localPlayer();
  if (user == nullptr) return;
  const uint32_t dbid = localDatabaseId();
  sendVia1053(
      bytesOf(twoNamesRequest<msg::TeamRequestAcceptInvite>(dbid, name, world_->name(*user))));
  msg::TeamRequestAcceptInviteJoin join;
  join.head.dbid = dbid;
  join.tid = wireId(tid);
  sendWrapped(bytesOf(join));
}

void TeamManager_Client::refuesInvite(const std::string& name) {
  TeamCharacter* user = localPlayer();
  if (user == nullptr) return;
  // Only names go out, so a refusal does not say which team it concerns.
  sendVia1053(bytesOf(
      twoNamesRequest<msg::TeamRequestRefuseInvite>(localDatabaseId(), name, world_->name(*user))));
}

// Both names come from the caller and keep their order, whereas acceptInvite fills the second with
// the local player's name.
void TeamManager_Client::acceptInviteRequest(const std::string& first, const std::string& second) {
  if (localPlayer() == nullptr) return;
  sendVia1053(bytesOf(
      twoNamesRequest<msg::TeamRequestAcceptInviteRequest>(localDatabaseId(), first, second)));
}

void TeamManager_Client::refuseInviteRequest(const std::string& first, const std::string& second) {
  if (localPlayer() == nullptr) return;
  sendVia1053(bytesOf(
      twoNamesRequest<msg::TeamRequestRefuseInviteRequest>(localDatabaseId(), first, second)));
}

void TeamManager_Client::requestSetTeamName(const std::string& name) {
  // The filter runs only for a captain, because the first test ends the condition early. That
  // matters, since world_ is used without a null test of its own.
  if (!localPlayerIsCaptain() || world_->nameFiltered(name)) return;
  msg::TeamRequestSetName request;
  request.head.dbid = localDatabaseId();
  request.tid = wireId(localTeam()->_MPID);
  setText(request.name, name);
  sendVia1053(bytesOf(request));
}

void TeamManager_Client::requestSetTeamPassword(const std::string& password) {
  if (!localPlayerIsCaptain()) return;
  msg::TeamRequestSetPassword request;
  request.head.dbid = localDatabaseId();
  request.tid = wireId(localTeam()->_MPID);
  setText(request.password, password);
  sendVia1053(bytesOf(request));
}

namespace {

template <class Request>
Request settingRequest(uint32_t dbid, const zephrin::Team& team, int32_t value) {
  Request request;
  request.head.dbid = dbid;
  request.tid = wireId(team._MPID);
  request.value = static_cast<uint32_t>(value);
  return request;
}

}  // namespace

// The values go out as they are: the server tests their range.
void TeamManager_Client::requestSetLootMode(int32_t value) {
  if (!localPlayerIsCaptain()) return;
  sendVia1053(
      bytesOf(settingRequest<msg::TeamRequestSetLootMode>(localDatabaseId(), *localTeam(), value)));
}

void TeamManager_Client::requestSetAssignMode(int32_t value) {
  if (!localPlayerIsCaptain()) return;
  sendVia1053(bytesOf(
      settingRequest<msg::TeamRequestSetAssignMode>(localDatabaseId(), *localTeam(), value)));
}

void TeamManager_Client::requestSetAssignRare(int32_t value) {
  if (!localPlayerIsCaptain()) return;
  sendVia1053(bytesOf(
      settingRequest<msg::TeamRequestSetAssignRare>(localDatabaseId(), *localTeam(), value)));
}

void TeamManager_Client::requestTeamInfo(uint32_t first, uint32_t second) {
  // Needs a local player but no team, so it also works for someone who has not joined one. The two
  // numbers are passed on untouched.
  if (localPlayer() == nullptr) return;
  msg::TeamRequestTeamInfo request;
  request.head.dbid = localDatabaseId();
  request.first = first;
  request.second = second;
  sendVia1053(bytesOf(request));
}

namespace {

template <class Request>
Request callRequest(uint32_t dbid, uint8_t slot) {
  Request request;
  request.head.dbid = dbid;
  request.slot = slot;
  return request;
}

}  // namespace

// The summons need a team and a slot of it.
template <class Request>
void TeamManager_Client::sendSummons(uint8_t slot) {
  // Any member may use the summons, as only having a team is tested and not being captain. Whether
  // the slot is occupied is not tested here.
  if (localPlayerTeam() == bxMPID{} || slot >= zephrin::kMaxTeamMemberCount) return;
  sendVia1053(bytesOf(callRequest<Request>(localDatabaseId(), slot)));
}

void TeamManager_Client::requestCallMember(uint8_t slot) {
  // The explicit template argument is the only difference between these four calls: it picks the
  // message type, while sendSummons makes the same checks for each.
  sendSummons<msg::TeamRequestCallMember>(slot);
}
void TeamManager_Client::sendMemberInCallState(uint8_t slot) {
  sendSummons<msg::TeamRequestMemberInCallState>(slot);
}
void TeamManager_Client::acceptMemberCall(uint8_t slot) {
  sendSummons<msg::TeamRequestAcceptCall>(slot);
}
void TeamManager_Client::refuseMemberCall(uint8_t slot) {
  sendSummons<msg::TeamRequestRefuseCall>(slot);
}

}  // namespace cvgame::team
