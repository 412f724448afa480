// The team manager's handlers of the messages about other players' teams,
// invitations, team errors, summons, the team list and shared quests.
#include "client/game/team/team_manager_client.h"
#include "client/game/team/team_world.h"
#include "orvix/kernel/logger.h"
#include "team_message_steps.h"
#include "team_script_call.h"

namespace cvgame::team {

using orvix::kernel::bxMPID;
using orvix::kernel::LogError;
using steps::decoded;
using steps::idOf;
using steps::textOf;

// The player is found by database id, and the team id decides what happens to them: an id that
// maps to a local handle puts them in that team at the sent slot, and one that maps to none takes
// them out of their team. One message thus serves both joining and having no team.
int TeamManager_Client::onT2APlayerTeam(orvix::netio::NetInfo*, const uint8_t* message,
                                        uint32_t length) {
  msg::TeamPlayerTeam m;
  if (!decoded(message, length, m)) return -1;
  // A missing world and an unknown player both end as a null player, so they share the log line
  // and the -1 below.
  TeamCharacter* player = world_ != nullptr ? world_->playerByDBID(m.dbid) : nullptr;
  if (player == nullptr) {
    LogError("[TeamManager_Client::onT2APlayerTeam]: NULL == pPlayer! \r\n");
    return -1;
  }
  // The message's id must go through localHandle before it is compared or stored, because the
  // records here are looked up by local handle.
  const bxMPID handle = localHandle(idOf(m.tid));
  if (handle == bxMPID{}) {
    clearCharacterTeam(*player);
    return 0;
  }
  world_->setTeam(*player, handle, m.slot);
  // The title is refreshed after setTeam so that it is built from the new team and slot.
  world_->refreshTitle(*player);
  return 0;
}

// A null return has two meanings, and result tells them apart: -1 for an id without a handle or a
// handle without a record, 0 for the local team, where there is nothing to do. Callers must return
// result as it stands when they get null. The handler name is used only in the log lines.
zephrin::Team* TeamManager_Client::teamInSight(const msg::Mpid& tid, const char* handler,
                                               int& result) {
  result = -1;
  const bxMPID handle = localHandle(idOf(tid));
  if (handle == bxMPID{}) {
    LogError("[TeamManager_Client::%s]: INVALID_MPID == mpidTeamLocal! \r\n", handler);
    return nullptr;
  }
  // Set to 0 before the local-team test so that skipping that team counts as success; the failed
  // lookup below has to set it back to -1.
  result = 0;
  // The local team's count and captain follow its members instead.
  if (isLocalTeam(handle)) return nullptr;
  zephrin::Team* team = getTeam(handle);
  if (team == nullptr) {
    LogError("[TeamManager_Client::%s]: NULL == pTeam! \r\n", handler);
    result = -1;
  }
  return team;
}

int TeamManager_Client::onA2CPlayerTeamMemberCount(orvix::netio::NetInfo*, const uint8_t* message,
                                                   uint32_t length) {
  msg::TeamPlayerMemberCount m;
  if (!decoded(message, length, m)) return -1;
  int result = 0;
  zephrin::Team* team = teamInSight(m.tid, "onA2CPlayerTeamMemberCount", result);
  if (team == nullptr) return result;
  // Reached only for a team other than the local one, so a count sent for the local team does not
  // overwrite the one kept from its members.
  team->_cMemberCount = m.value;
  refreshTitleOf(m.dbid);
  return 0;
}

int TeamManager_Client::onA2CPlayerTeamCaptain(orvix::netio::NetInfo*, const uint8_t* message,
                                               uint32_t length) {
  msg::TeamPlayerCaptain m;
  if (!decoded(message, length, m)) return -1;
  int result = 0;
  zephrin::Team* team = teamInSight(m.tid, "onA2CPlayerTeamCaptain", result);
  if (team == nullptr) return result;
  // A slot at or past the maximum leaves the old captain in place, but the title is still
  // refreshed and the message still counts as handled.
  if (m.value < zephrin::kMaxTeamMemberCount) team->setCaptain(m.value);
  refreshTitleOf(m.dbid);
  return 0;
}

// An id without a handle, or the local team's own id, is passed over quietly with 0. A handle
// whose record is gone is logged and gives -1.
int TeamManager_Client::onA2CPlayerTeamDismiss(orvix::netio::NetInfo*, const uint8_t* message,
                                               uint32_t length) {
  msg::TeamPlayerTeamDismiss m;
  if (!decoded(message, length, m)) return -1;
  const bxMPID handle = localHandle(idOf(m.tid));
  if (handle == bxMPID{} || isLocalTeam(handle)) return 0;
  zephrin::Team* team = getTeam(handle);
  if (team == nullptr) {
    LogError("[TeamManager_Client::onA2CPlayerTeamDismiss]: NULL == pTeam! \r\n");
    return -1;
  }
  // The record goes first and the character is cleared after it; team must not be used once
  // dropTeam has run. A character who is not in the world is no error, since the team is gone
  // either way.
  dropTeam(team->_MPID);
  if (TeamCharacter* player = world_ != nullptr ? world_->playerById(idOf(m.character)) : nullptr)
    clearCharacterTeam(*player);
  return 0;
}

// The two halves are independent: the slot is freed if the team is known, and the character is
// cleared if the world has them. Neither being found still gives 0. Unlike onA2CPlayerTeamDismiss,
// this does not leave out the local team.
int TeamManager_Client::onA2CPlayerLeaveTeam(orvix::netio::NetInfo*, const uint8_t* message,
                                             uint32_t length) {
  msg::TeamPlayerLeaveTeam m;
  if (!decoded(message, length, m)) return -1;
  // The slot is freed without a hook or a script call.
  if (zephrin::Team* team = getTeam(localHandle(idOf(m.tid))))
    if (m.slot < zephrin::kMaxTeamMemberCount) team->delMember(m.slot);
  if (TeamCharacter* player = world_ != nullptr ? world_->playerById(idOf(m.character)) : nullptr)
    clearCharacterTeam(*player);
  return 0;
}

int TeamManager_Client::onT2CInvite(orvix::netio::NetInfo*, const uint8_t* message,
                                    uint32_t length) {
  msg::TeamInvite m;
  if (!decoded(message, length, m)) return -1;
  // The id reaches the script as the message carried it, not as a local handle. acceptInvite
  // writes the id it is given straight to the wire, so a converted handle would not do there.
  luaInvite(idOf(m.tid), msg::tailName(m.name_));
  return 0;
}

int TeamManager_Client::onT2CInvitePlayerOk(orvix::netio::NetInfo*, const uint8_t* message,
                                            uint32_t length) {
  msg::TeamInvitePlayerOk m;
  if (!decoded(message, length, m)) return -1;
  // The script gets second before first, the reverse of the message's field order. The two are
  // also read differently: second by tailName, first by textOf.
  luaInvitePlayerOk(msg::tailName(m.second), textOf(m.first));
  return 0;
}

int TeamManager_Client::onT2CInviteRequest(orvix::netio::NetInfo*, const uint8_t* message,
                                           uint32_t length) {
  msg::TeamInviteRequest m;
  if (!decoded(message, length, m)) return -1;
  // Here the arguments keep the field order, first and then second, unlike in onT2CInvitePlayerOk;
  // swapping them would exchange the two names in the script.
  luaInviteRequest(textOf(m.first), msg::tailName(m.second));
  return 0;
}

int TeamManager_Client::onT2CAcceptInviteRequest(orvix::netio::NetInfo*, const uint8_t* message,
                                                 uint32_t length) {
  msg::TeamAcceptInviteRequest m;
  if (!decoded(message, length, m)) return -1;
  luaAcceptInviteRequest(msg::tailName(m.name_));
  return 0;
}

int TeamManager_Client::onT2CRefuseInviteRequest(orvix::netio::NetInfo*, const uint8_t* message,
                                                 uint32_t length) {
  msg::TeamRefuseInviteRequest m;
  if (!decoded(message, length, m)) return -1;
  luaRefuseInviteRequest(msg::tailName(m.name_));
  return 0;
}

int TeamManager_Client::onT2CRefuseInvite(orvix::netio::NetInfo*, const uint8_t* message,
                                          uint32_t length) {
  msg::TeamRefuseInvite m;
  if (!decoded(message, length, m)) return -1;
  luaRefuseInvite(msg::tailName(m.name_));
  return 0;
}

int TeamManager_Client::onA2CTeamError(orvix::netio::NetInfo*, const uint8_t* message,
                                       uint32_t length) {
  msg::TeamError m;
  if (!decoded(message, length, m)) return -1;
  // Without a world there is nowhere to show a hint, so a well-formed error still counts as
  // handled.
  if (world_ == nullptr) return 0;
  // Indexed by the error code itself, so the order matters: code 0 gives TEAM_PASSWORD_WRONG and
  // code 1 gives TEAM_FULL. Only the cases 0 and 1 read it, which keeps the index within its two
  // entries.
  static constexpr const char* kPlainHints[] = {"TEAM_PASSWORD_WRONG", "TEAM_FULL"};
  const std::string name = msg::tailName(m.name_);
  switch (m.code) {
    case 0:
    case 1: world_->hint(kPlainHints[m.code]); break;
    case 2: steps::hintWith(*world_, "TEAM_PLAYER_IN_TEAM", name); break;
    case 3: steps::hintWith(*world_, "TEAM_PLAYER_NOT_ONLINE", name); break;
    case 4: steps::hintWith(*world_, "TEAM_PLAYER_IN_INVITE", name); break;
    case 5: world_->hint("TEAM_CANNOT_CREATE"); break;
    // Codes from 6 up show their number in place of a name, so code 9 gives TEAM_UNKNOWN_ERROR
    // with 9.
    default: steps::hintWith(*world_, "TEAM_UNKNOWN_ERROR", static_cast<int32_t>(m.code));
  }
  return 0;
}

// Finds the local team's member in a slot for the four summon handlers below. When refused is
// false the member is not null, which is why they dereference it after testing refused alone. A
// missing local player is refused without a log line; role only names the missing member in the
// log.
zephrin::TeamMember* TeamManager_Client::summonMember(const char* handler, const char* role,
                                                      uint8_t slot, bool& refused) {
  // Starts as true so that each early return refuses without further work; only the path that has
  // found a member clears it.
  refused = true;
  if (localPlayer() == nullptr) return nullptr;
  zephrin::Team* team = localTeam();
  if (team == nullptr) {
    LogError("[TeamManager_Client::%s]: NULL == pTeam! \r\n", handler);
    return nullptr;
  }
  zephrin::TeamMember* member = team->getMember(slot);
  if (member == nullptr) {
    LogError("[TeamManager_Client::%s]: NULL == %s! \r\n", handler, role);
    return nullptr;
  }
  refused = false;
  return member;
}

int TeamManager_Client::onT2CMemberCallRequest(orvix::netio::NetInfo*, const uint8_t* message,
                                               uint32_t length) {
  msg::TeamMemberCallRequest m;
  if (!decoded(message, length, m)) return -1;
  bool refused = false;
  zephrin::TeamMember* member =
      summonMember("onT2CMemberCallRequest", "pSummoner", m.slot, refused);
  if (refused) return -1;
  // The script gets the whole member record here, while the other three summon handlers pass just
  // the member's name.
  luaMemberCallRequest(*member);
  return 0;
}

int TeamManager_Client::onT2CMemberInBattle(orvix::netio::NetInfo*, const uint8_t* message,
                                            uint32_t length) {
  msg::TeamMemberInBattle m;
  if (!decoded(message, length, m)) return -1;
  bool refused = false;
  zephrin::TeamMember* member = summonMember("onT2CMemberInBattle", "pCallee", m.slot, refused);
  if (refused) return -1;
  luaMemberInBattle(member->getName());
  return 0;
}

int TeamManager_Client::onT2CMemberInCallState(orvix::netio::NetInfo*, const uint8_t* message,
                                               uint32_t length) {
  msg::TeamMemberInCallState m;
  if (!decoded(message, length, m)) return -1;
  bool refused = false;
  zephrin::TeamMember* member = summonMember("onT2CMemberInCallState", "pCallee", m.slot, refused);
  if (refused) return -1;
  luaMemberInCallState(member->getName());
  return 0;
}

int TeamManager_Client::onT2CMemberRefuseCall(orvix::netio::NetInfo*, const uint8_t* message,
                                              uint32_t length) {
  msg::TeamMemberRefuseCall m;
  if (!decoded(message, length, m)) return -1;
  bool refused = false;
  zephrin::TeamMember* member = summonMember("onT2CMemberRefuseCall", "pCallee", m.slot, refused);
  if (refused) return -1;
  luaMemberRefuseCall(member->getName());
  return 0;
}

}  // namespace cvgame::team
