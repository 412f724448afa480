// The team manager's handlers of a team's settings (name, password, name
// display, loot rules, map instances) and of its members' property values.
#include <cstring>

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

namespace {

// The record of a team id, or null with the handler's line.
zephrin::Team* teamOrLog(TeamManager_Client& manager, const msg::Mpid& tid, const char* line) {
  zephrin::Team* team = manager.getTeam(manager.localHandle(idOf(tid)));
  // The text is passed as an argument to %s and not as the format, so a percent sign in it would
  // be printed as it is.
  if (team == nullptr) LogError("%s", line);
  return team;
}

}  // namespace

// The record is changed for any known team, the title of the player with the sent database id is
// refreshed, and the script is told only about the local team. The record has to come first, since
// the later steps read from it.
int TeamManager_Client::onT2ASetTeamName(orvix::netio::NetInfo*, const uint8_t* message,
                                         uint32_t length) {
  msg::TeamSetName m;
  if (!decoded(message, length, m)) return -1;
  zephrin::Team* team =
      teamOrLog(*this, m.tid, "[TeamManager_Client::onT2ASetTeamName]: NULL == pTeam! \r\n");
  if (team == nullptr) return -1;
  team->setName(textOf(m.name).c_str());
  refreshTitleOf(m.dbid);
  // The script gets the name read back from the record, so it shows what setName kept and not the
  // raw message text.
  if (isLocalTeam(localHandle(idOf(m.tid)))) luaSetTeamName(team->getName());
  return 0;
}

int TeamManager_Client::onT2ASetTeamPassword(orvix::netio::NetInfo*, const uint8_t* message,
                                             uint32_t length) {
  msg::TeamSetPassword m;
  if (!decoded(message, length, m)) return -1;
  zephrin::Team* team =
      teamOrLog(*this, m.tid, "[TeamManager_Client::onT2ASetTeamPassword]: NULL == pTeam! \r\n");
  if (team == nullptr) return -1;
  team->setPassword(textOf(m.password).c_str());
  refreshTitleOf(m.dbid);
  // The script is only asked to redraw; the new password is not passed to it.
  if (isLocalTeam(localHandle(idOf(m.tid)))) luaRefreshDlg();
  return 0;
}

int TeamManager_Client::onT2AShowTeamName(orvix::netio::NetInfo*, const uint8_t* message,
                                          uint32_t length) {
  msg::TeamShowName m;
  if (!decoded(message, length, m)) return -1;
  zephrin::Team* team =
      teamOrLog(*this, m.tid, "[TeamManager_Client::onT2AShowTeamName]: NULL == pTeam! \r\n");
  if (team == nullptr) return -1;
  // Stored before the title refresh, so that the title is rebuilt under the new setting.
  team->_bNameShow = m.value;
  refreshTitleOf(m.dbid);
  if (isLocalTeam(localHandle(idOf(m.tid)))) luaRefreshDlg();
  return 0;
}

int TeamManager_Client::onT2ASetLootMode(orvix::netio::NetInfo*, const uint8_t* message,
                                         uint32_t length) {
  msg::TeamSetLootMode m;
  if (!decoded(message, length, m)) return -1;
  zephrin::Team* team =
      teamOrLog(*this, m.tid, "[TeamManager_Client::onT2ASetLootMode]: NULL == pTeam! \r\n");
  if (team == nullptr) return -1;
  // Undoes the unsigned cast made when the setting was sent: 4294967295 becomes -1 again. The
  // script is then given the record's field, so it follows whatever setLootMode stored. Loot
  // settings do not touch the title.
  team->setLootMode(static_cast<int32_t>(m.value));
  if (isLocalTeam(localHandle(idOf(m.tid)))) luaSetLootMode(team->_nLootMode);
  return 0;
}

int TeamManager_Client::onT2ASetAssignMode(orvix::netio::NetInfo*, const uint8_t* message,
                                           uint32_t length) {
  msg::TeamSetAssignMode m;
  if (!decoded(message, length, m)) return -1;
  zephrin::Team* team =
      teamOrLog(*this, m.tid, "[TeamManager_Client::onT2ASetAssignMode]: NULL == pTeam! \r\n");
  if (team == nullptr) return -1;
  team->setAssignMode(static_cast<int32_t>(m.value));
  if (isLocalTeam(localHandle(idOf(m.tid)))) luaSetAssignMode(team->_nAssignMode);
  return 0;
}

int TeamManager_Client::onT2ASetAssignQuality(orvix::netio::NetInfo*, const uint8_t* message,
                                              uint32_t length) {
  msg::TeamSetAssignRare m;
  if (!decoded(message, length, m)) return -1;
  zephrin::Team* team =
      teamOrLog(*this, m.tid, "[TeamManager_Client::onT2ASetAssignQuality]: NULL == pTeam! \r\n");
  if (team == nullptr) return -1;
  team->setAssignRare(static_cast<int32_t>(m.value));
  // Works on the same setting that requestSetAssignRare sends, although the handler's name says
  // quality.
  if (isLocalTeam(localHandle(idOf(m.tid)))) luaSetAssignRare(team->_nAssignRare);
  return 0;
}

int TeamManager_Client::onT2AMapImpl(orvix::netio::NetInfo*, const uint8_t* message,
                                     uint32_t length) {
  msg::TeamMapImpl m;
  if (!decoded(message, length, m)) return -1;
  zephrin::Team* team =
      teamOrLog(*this, m.tid, "[TeamManager_Client::onT2AMapImpl]: NULL == pTeam! \r\n");
  if (team == nullptr) return -1;
  // The copy below replaces the whole table byte for byte, so a change to the size of either side
  // must stop the build here.
  static_assert(sizeof team->_mapImpl == sizeof m.entries);
  std::memcpy(static_cast<void*>(team->_mapImpl), m.entries, sizeof m.entries);
  return 0;
}

int TeamManager_Client::onT2CResetAllMapImpl(orvix::netio::NetInfo*, const uint8_t* message,
                                             uint32_t length) {
  // This message has one valid length, tested before decoding so that longer ones are refused too.
  if (length != 10) {
    LogError("[TeamManager_Client::onT2CResetAllMapImpl] size error!\r\n");
    return -1;
  }
  msg::TeamResetAllMapImpl m;
  if (!decoded(message, length, m)) return -1;
  zephrin::Team* team =
      teamOrLog(*this, m.tid, "[TeamManager_Client::onT2CResetAllMapImpl] team not found!\r\n");
  if (team == nullptr) return -1;
  team->clearMapImpl();
  return 0;
}

int TeamManager_Client::onT2CUpdateTeamMemberPro(orvix::netio::NetInfo*, const uint8_t* message,
                                                 uint32_t length) {
  msg::TeamMemberPro m;
  if (!decoded(message, length, m)) return -1;
  const bxMPID handle = localHandle(idOf(m.tid));
  if (handle == bxMPID{}) {
    LogError("[TeamManager_Client::onT2CUpdateTeamMemberPro]: INVALID_MPID == mpidTeamLocal! \r\n");
    return -1;
  }
  // The return value is not looked at, so a property that could not be set still gives 0;
  // onT2CUpdateTeamMemberPros at least logs that case.
  updateTeamMemberPro(handle, m.slot, m.type, m.value.data(),
                      static_cast<uint32_t>(m.value.size()));
  return 0;
}

int TeamManager_Client::onT2CUpdateTeamMemberPros(orvix::netio::NetInfo*, const uint8_t* message,
                                                  uint32_t length) {
  msg::TeamMemberPros m;
  if (!decoded(message, length, m)) return -1;
  // Must come before the loop, which lowers the count before testing it: an 8-bit zero would wrap
  // to 255. An empty list is a success, even for an unknown team.
  if (m.count == 0) return 0;
  // Short messages are turned away here because the loop reads its first type and size before it
  // tests what remains.
  if (length < 14) {
    LogError("[TeamManager_Client::onT2CUpdateTeamMemberPros] Length Error!\r\n");
    return -1;
  }
  const bxMPID handle = localHandle(idOf(m.tid));
  if (handle == bxMPID{}) {
    LogError(
        "[TeamManager_Client::onT2CUpdateTeamMemberPros]: INVALID_MPID == mpidTeamLocal! \r\n");
    return -1;
  }
  // Each entry is its type, its length n and n bytes; the entries must
  // fill the message exactly. Entries before a fault stay applied.
  int64_t remaining = static_cast<int64_t>(m.entries.size());
  const uint8_t* at = m.entries.data();
  uint8_t count = m.count;
  while (true) {
    const uint8_t type = at[0];
    const uint8_t size = at[1];
    // Subtracted before the value bytes are used, and signed so that an overrun shows as negative.
    // With 7 bytes and a count of 2, an entry of size 3 takes 5 and leaves 2, then an entry of
    // size 0 takes 2 and leaves 0.
    remaining -= 2 + size;
    if (remaining < 0) {
      LogError("[TeamManager_Client::onT2CUpdateTeamMemberPros] Length Error! proType<%d>\r\n",
               static_cast<int>(type));
      break;
    }
    // A value that cannot be set is logged and skipped; the walk goes on and the handler's result
    // does not change.
    if (!updateTeamMemberPro(handle, m.slot, type, at + 2, size))
      LogError("[TeamManager_Client::onT2CUpdateTeamMemberPros] set pro failed! proType<%d>\r\n",
               static_cast<int>(type));
    at += 2 + size;
    // The count is lowered first, so it is right whichever test ends the loop. At least 2 bytes
    // must remain, because the next turn reads a type and a size straight away.
    if (--count == 0 || remaining < 2) break;
  }
  // Both must be zero. With 6 bytes and a count of 2, a first entry of size 3 leaves 1 byte and a
  // count of 1, which ends here with -1. An overrun also arrives here, with a negative remainder,
  // and so is logged twice.
  if (count != 0 || remaining != 0) {
    LogError("[TeamManager_Client::onT2CUpdateTeamMemberPros] Length Error! nLength is <%d>\r\n",
             static_cast<int>(remaining));
    return -1;
  }
  return 0;
}

}  // namespace cvgame::team
