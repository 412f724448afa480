// The team manager's handlers of the messages that make, fill and end
// teams: creation, full state, member lists, members added and removed,
// the captain and the dismissal; and the dispatch of all 36 by id.
#include <cstring>

#include "client/game/handlers/message_handlers.h"
#include "client/game/team/team_manager_client.h"
#include "client/game/team/team_world.h"
#include "orvix/kernel/logger.h"
#include "team_message_steps.h"

namespace cvgame::team {

using orvix::kernel::bxMPID;
using orvix::kernel::LogError;
using steps::decoded;
using steps::idOf;
using steps::textOf;

// Receives each team message by id and passes it to its handler, which decodes it, changes the
// team records and then updates characters and scripts. The handlers return 0 when a message is
// dealt with or deliberately ignored, and -1 when it is refused. Creation or full state must come
// before a member list, because onT2ATeamMember accepts only a team that already has a record.
// Messages name teams by the id that localHandle turns into the local handle.
int TeamManager_Client::handleMessage(uint16_t id, orvix::netio::NetInfo* info,
                                      const uint8_t* message, uint32_t length) {
  using Handler = int (TeamManager_Client::*)(orvix::netio::NetInfo*, const uint8_t*, uint32_t);
  // One pairing of a message id with the member function that handles it.
  struct Row {
    uint16_t id;
    Handler handler;
  };
  // Searched from the top, and the first match wins, so an id should stand here only once. A new
  // message needs a row, or it ends in the error below.
  static constexpr Row kRows[] = {
      {msg::kTeamRefuseInvite, &TeamManager_Client::onT2CRefuseInvite},
      {msg::kTeamAcceptInviteRequest, &TeamManager_Client::onT2CAcceptInviteRequest},
      {msg::kTeamRefuseInviteRequest, &TeamManager_Client::onT2CRefuseInviteRequest},
      {msg::kTeamInviteRequest, &TeamManager_Client::onT2CInviteRequest},
      {msg::kTeamInfoList, &TeamManager_Client::onT2CTeamInfoList},
      {msg::kTeamChangeCaptain, &TeamManager_Client::onT2AChangeCaptain},
      {msg::kTeamCreate, &TeamManager_Client::onT2ATeamCreate},
      {msg::kTeamDismiss, &TeamManager_Client::onT2ATeamDismiss},
      {msg::kTeamAddMember, &TeamManager_Client::onT2ATeamAddMember},
      {msg::kTeamKickMember, &TeamManager_Client::onT2ATeamKickMember},
      {msg::kTeamSetName, &TeamManager_Client::onT2ASetTeamName},
      {msg::kTeamSetPassword, &TeamManager_Client::onT2ASetTeamPassword},
      {msg::kTeamShowName, &TeamManager_Client::onT2AShowTeamName},
      {msg::kTeamSetLootMode, &TeamManager_Client::onT2ASetLootMode},
      {msg::kTeamSetAssignMode, &TeamManager_Client::onT2ASetAssignMode},
      {msg::kTeamSetAssignRare, &TeamManager_Client::onT2ASetAssignQuality},
      {msg::kTeamInvite, &TeamManager_Client::onT2CInvite},
      {msg::kTeamInvitePlayerOk, &TeamManager_Client::onT2CInvitePlayerOk},
      {msg::kTeamError, &TeamManager_Client::onA2CTeamError},
      {msg::kTeamInfo, &TeamManager_Client::onT2ATeamInfo},
      {msg::kTeamMembers, &TeamManager_Client::onT2ATeamMember},
      {msg::kTeamMemberPro, &TeamManager_Client::onT2CUpdateTeamMemberPro},
      {msg::kTeamPlayerTeam, &TeamManager_Client::onT2APlayerTeam},
      {msg::kTeamPlayerTeamDismiss, &TeamManager_Client::onA2CPlayerTeamDismiss},
      {msg::kTeamPlayerMemberCount, &TeamManager_Client::onA2CPlayerTeamMemberCount},
      {msg::kTeamPlayerCaptain, &TeamManager_Client::onA2CPlayerTeamCaptain},
      {msg::kTeamMemberInCallState, &TeamManager_Client::onT2CMemberInCallState},
      {msg::kTeamMemberInBattle, &TeamManager_Client::onT2CMemberInBattle},
      {msg::kTeamMemberCallRequest, &TeamManager_Client::onT2CMemberCallRequest},
      {msg::kTeamMemberRefuseCall, &TeamManager_Client::onT2CMemberRefuseCall},
      {msg::kTeamMapImpl, &TeamManager_Client::onT2AMapImpl},
      {msg::kTeamShareQuest, &TeamManager_Client::onT2CShareQuest},
      {msg::kTeamShareQuestInfo, &TeamManager_Client::onT2AShareQuestInfo},
      {msg::kTeamPlayerLeaveTeam, &TeamManager_Client::onA2CPlayerLeaveTeam},
      {msg::kTeamMemberPros, &TeamManager_Client::onT2CUpdateTeamMemberPros},
      {msg::kTeamResetAllMapImpl, &TeamManager_Client::onT2CResetAllMapImpl},
  };
  for (const Row& row : kRows)
    if (row.id == id) return (this->*row.handler)(info, message, length);
  LogError("[TeamManager_Client::handleMessage] message %d is no team message\r\n",
           static_cast<int>(id));
  return -1;
}

// Installs or withdraws this object as the target for team messages. The flag is kept because the
// destructor withdraws the handler only if it is still installed.
void TeamManager_Client::registerHandlers(bool on) {
  handlersRegistered_ = on;
  if (!on) {
    handlers::setTargetHandler(handlers::Target::TeamManager_Client, {});
    return;
  }
  // The lambda captures the bare this pointer, so the manager must stay at its address for as long
  // as it is registered.
  handlers::setTargetHandler(
      handlers::Target::TeamManager_Client,
      [this](uint16_t id, orvix::netio::NetInfo* info, const uint8_t* message, uint32_t length) {
        return handleMessage(id, info, message, length);
      });
}

int TeamManager_Client::onT2ATeamCreate(orvix::netio::NetInfo*, const uint8_t* message,
                                        uint32_t length) {
  msg::TeamCreate m;
  if (!decoded(message, length, m)) return -1;
  const bxMPID tid = idOf(m.tid);
  const bxMPID earlier = localHandle(tid);
  // The local player is already in this team, so the existing record is kept and the message
  // ignored. The test for empty comes first because an unknown id and a player without a team
  // would otherwise compare equal.
  if (earlier != bxMPID{} && earlier == localPlayerTeam()) return 0;
  const bxMPID handle = addTeam(tid);
  zephrin::Team* team = getTeam(handle);
  if (team == nullptr) {
    LogError("[TeamManager_Client::onT2ATeamCreate]: NULL == pTeam! \r\n");
    return -1;
  }
  // The earlier record of the id is gone: nobody names it any more.
  if (earlier != handle) clearCharactersOf(earlier);
  // textOf reads at most one byte less than the field, so a name without a zero still ends inside
  // it.
  team->setName(textOf(m.name).c_str());
  team->setPassword(textOf(m.password).c_str());
  team->setAssignMode(static_cast<int32_t>(m.assignMode));
  team->setAssignRare(static_cast<int32_t>(m.assignRare));
  team->setLootMode(static_cast<int32_t>(m.lootMode));
  if (TeamCharacter* creator = world_ != nullptr ? world_->playerById(idOf(m.creator)) : nullptr) {
    // The creator takes slot 0. Only the character is marked here; no member is added to the
    // record.
    world_->setTeam(*creator, handle, 0);
    world_->refreshTitle(*creator);
    // Without a local player localDatabaseId is 0, so the null test has to stand beside the
    // comparison.
    if (localPlayer() != nullptr && world_->databaseId(*creator) == localDatabaseId())
      luaOnJoinTeam();
  }
  if (!pendingInvitee_.empty()) {
    // Copied and cleared before the request, so the name stored by luaRequestCreateTeam is used
    // for one invitation only, whatever the request itself sets off.
    const std::string invitee = pendingInvitee_;
    pendingInvitee_.clear();
    requestInvitePlayer(invitee, false);
  }
  refreshQuestMarks();
  return 0;
}

// Unlike creation, this reuses the record of a known id and adds one only for an unknown id, then
// overwrites its settings and empties its member slots.
int TeamManager_Client::onT2ATeamInfo(orvix::netio::NetInfo*, const uint8_t* message,
                                      uint32_t length) {
  msg::TeamInfo m;
  if (!decoded(message, length, m)) return -1;
  const bxMPID tid = idOf(m.tid);
  bxMPID handle = localHandle(tid);
  if (handle == bxMPID{}) handle = addTeam(tid);
  if (handle == bxMPID{}) {
    LogError("[TeamManager_Client::onT2ATeamInfo]: INVALID_MPID == mpidTeamLocal! \r\n");
    return -1;
  }
  zephrin::Team* team = getTeam(handle);
  if (team == nullptr) {
    LogError("[TeamManager_Client::onT2ATeamInfo]: NULL == pTeam! \r\n");
    return -1;
  }
  team->setName(textOf(m.name).c_str());
  team->setPassword(textOf(m.password).c_str());
  // Goes back to 0 together with the slots emptied below; the members return through addTeamMember
  // when their list arrives.
  team->_cMemberCount = 0;
  // A captain index outside the member slots is not stored, and the record keeps the one it had.
  if (m.captain < zephrin::kMaxTeamMemberCount) team->setCaptain(m.captain);
  team->_bNameShow = m.nameShow;
  team->setLootMode(static_cast<int32_t>(m.lootMode));
  team->setAssignMode(static_cast<int32_t>(m.assignMode));
  team->setAssignRare(static_cast<int32_t>(m.assignRare));
  // The copy below takes its size from the message, so the build must fail if the two arrays ever
  // differ in size.
  static_assert(sizeof team->_headIconTargets == sizeof m.headIcons);
  std::memcpy(static_cast<void*>(team->_headIconTargets), m.headIcons, sizeof m.headIcons);
  // The member list follows in its own message; no hook runs here.
  for (zephrin::TeamMember& member : team->_members) {
    if (!member.isValid()) continue;
    member._mpidTeam = bxMPID{};
    member._cIndex = zephrin::kInvalidTeamIndex;
  }
  return 0;
}

// Works in two passes: all records are decoded into a local array first, and only then added, so a
// record that fails to decode leaves the team without any of the new members.
int TeamManager_Client::onT2ATeamMember(orvix::netio::NetInfo*, const uint8_t* message,
                                        uint32_t length) {
  msg::TeamMembers m;
  if (!decoded(message, length, m)) return -1;
  if (getTeam(localHandle(idOf(m.tid))) == nullptr) {
    LogError("[TeamManager_Client::onT2ATeamMember]: NULL == pTeam! \r\n");
    return -1;
  }
  // Checked before the array below is filled, which has room for exactly kMaxTeamMemberCount
  // records.
  if (m.count > zephrin::kMaxTeamMemberCount) {
    LogError("[TeamManager_Client::onT2ATeamMember] member count error!\r\n");
    return -1;
  }
  zephrin::TeamMember members[zephrin::kMaxTeamMemberCount];
  uint32_t used = 0;
  const uint32_t localDbid = localPlayer() != nullptr ? localDatabaseId() : 0;
  for (uint8_t i = 0; i < m.count; ++i) {
    // Records vary in length, and decode returns how many bytes it took. With 100 bytes and
    // records of 40 and 52, used goes from 0 to 40 to 92.
    const int32_t size =
        members[i].decode(m.records.data() + used, static_cast<uint32_t>(m.records.size() - used));
    if (size < 0) {
      LogError("[TeamManager_Client::onT2ATeamMember] decode member %d error!\r\n",
               static_cast<int>(i));
      return -1;
    }
    // The cast is valid only after the negative error value has been ruled out above.
    used += static_cast<uint32_t>(size);
    if (localPlayer() != nullptr && members[i]._nDBID == localDbid) luaOnJoinTeam();
  }
  // Leftover bytes, 8 in the example of 100, are logged, but the members are added all the same.
  if (used != m.records.size())
    LogError("[TeamManager_Client::onT2ATeamMember] %d bytes left after the members!\r\n",
             static_cast<int>(m.records.size() - used));
  for (uint8_t i = 0; i < m.count; ++i) addTeamMember(&members[i]);
  // Done once after the whole list instead of once per member.
  refreshQuestMarks();
  return 0;
}

int TeamManager_Client::onT2ATeamAddMember(orvix::netio::NetInfo*, const uint8_t* message,
                                           uint32_t length) {
  msg::TeamAddMember m;
  if (!decoded(message, length, m)) return -1;
  // The message is the record plus 4 bytes, so a recordLength of 60 demands a length of 64;
  // anything else is refused.
  if (length != static_cast<uint32_t>(m.recordLength) + 4) {
    LogError("[TeamManager_Client::onT2ATeamAddMember] size error\r\n");
    return -1;
  }
  zephrin::TeamMember member;
  const int32_t size = member.decode(m.record.data(), static_cast<uint32_t>(m.record.size()));
  if (size < 0) {
    LogError("[TeamManager_Client::onT2ATeamAddMember] decode error!\r\n");
    return -1;
  }
  // A decoder that took fewer bytes than announced is only reported, and the member is still used.
  if (static_cast<uint32_t>(size) != m.recordLength)
    LogError("[TeamManager_Client::onT2ATeamAddMember] decoded %d bytes of a record of %d\r\n",
             static_cast<int>(size), static_cast<int>(m.recordLength));
  // The record itself names its team by the message id. A team without a record here is ignored
  // with 0, not treated as an error.
  if (localHandle(member._mpidTeam) == bxMPID{}) return 0;
  // The script hears of the member only when the record accepted it.
  if (addTeamMember(&member)) luaOnAddMember(member);
  refreshQuestMarks();
  return 0;
}

int TeamManager_Client::onT2ATeamKickMember(orvix::netio::NetInfo*, const uint8_t* message,
                                            uint32_t length) {
  msg::TeamKickMember m;
  if (!decoded(message, length, m)) return -1;
  // The team and slot go on as received; this handler does no lookup or range check of its own.
  kickTeamMember(idOf(m.tid), m.slot);
  refreshQuestMarks();
  return 0;
}

int TeamManager_Client::onT2AChangeCaptain(orvix::netio::NetInfo*, const uint8_t* message,
                                           uint32_t length) {
  msg::TeamChangeCaptain m;
  if (!decoded(message, length, m)) return -1;
  setCaptain(idOf(m.tid), m.slot);
  return 0;
}

// Ends a team for everyone: the local player first, if it is the local team, then the record and
// the remaining characters through dropTeam.
int TeamManager_Client::onT2ATeamDismiss(orvix::netio::NetInfo*, const uint8_t* message,
                                         uint32_t length) {
  msg::TeamDismiss m;
  if (!decoded(message, length, m)) return -1;
  const bxMPID tid = idOf(m.tid);
  // Only the local team's own dismissal ends the local player's team; the
  // dismissal of another team deletes that record alone.
  if (isLocalTeam(localHandle(tid))) {
    // isLocalTeam is true only with a world and a local player, so the pointer is valid. This runs
    // before dropTeam, which removes the id's entry and would leave localHandle nothing to find.
    clearCharacterTeam(*localPlayer());
    luaOnLeaveTeam();
  }
  // Also clears the characters that still carry the handle; an id without a record yields an empty
  // handle, and then no character is touched.
  dropTeam(tid);
  refreshQuestMarks();
  return 0;
}

}  // namespace cvgame::team
