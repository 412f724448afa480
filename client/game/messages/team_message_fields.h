/*
 * Gives the team codecs their common pieces: helpers for the request head and for a variable tail,
 * and two list macros that apply a given macro to each message type. The sources use the helpers
 * inside their read and write methods and pass the lists a macro that instantiates the codec
 * templates.
 */
#pragma once
// What the team messages' wire forms share: the reading of the bytes that
// end a message, the request head, and the lists of the team's records.
#include "client/game/messages/team_messages.h"
#include "message_codec.h"

namespace cvgame::msg::team_fields {

// The bytes left in the message.
inline bool readRest(codec::MessageReader& r, Bytes& rest) {
  // The length is whatever remains at the time of the call, so this must be the last read of a
  // message; a field read after it would find nothing left. With no bytes remaining it asks for a
  // block of length zero.
  return codec::readBlock(r, rest, r.remaining());
}

// The bytes after dbid are stored without a check, so that writeHead can repeat them unchanged.
inline bool readHead(codec::MessageReader& r, TeamRequestHead& head) {
  return r.u32(head.dbid) && codec::readField(r, head.zero);
}
inline void writeHead(MessageWriter& w, const TeamRequestHead& head) {
  w.u32(head.dbid);
  w.bytes(head.zero, sizeof head.zero);
}

}  // namespace cvgame::msg::team_fields

// clang-format off
#define CVGAME_TEAM_SERVER_MESSAGES(X) \
  X(TeamRefuseInvite) X(TeamAcceptInviteRequest) X(TeamRefuseInviteRequest) X(TeamInviteRequest) \
  X(TeamInvitePlayerOk) X(TeamInfoList) X(TeamChangeCaptain) X(TeamKickMember) X(TeamCreate) \
  X(TeamDismiss) X(TeamResetAllMapImpl) X(TeamAddMember) X(TeamSetName) X(TeamSetPassword) \
  X(TeamShowName) X(TeamPlayerMemberCount) X(TeamPlayerCaptain) X(TeamSetLootMode) \
  X(TeamSetAssignMode) X(TeamSetAssignRare) X(TeamInvite) X(TeamError) X(TeamInfo) \
  X(TeamMembers) X(TeamMemberPro) X(TeamMemberPros) X(TeamPlayerTeam) X(TeamPlayerTeamDismiss) \
  X(TeamPlayerLeaveTeam) X(TeamMemberInCallState) X(TeamMemberInBattle) \
  X(TeamMemberCallRequest) X(TeamMemberRefuseCall) X(TeamMapImpl) X(TeamShareQuest) \
  X(TeamShareQuestInfo)
// The entries stand side by side without separators, so the macro passed as X must bring its own
// semicolons or braces.
#define CVGAME_TEAM_REQUESTS(X) \
  X(TeamRequestCreate) X(TeamRequestJoin) X(TeamRequestLeave) X(TeamRequestChangeCaptain) \
  X(TeamRequestKickMember) X(TeamRequestShowName) X(TeamRequestInvite) \
  X(TeamRequestInviteRequest) X(TeamRequestAcceptInvite) X(TeamRequestRefuseInvite) \
  X(TeamRequestAcceptInviteRequest) X(TeamRequestRefuseInviteRequest) \
  X(TeamRequestAcceptInviteJoin) X(TeamRequestSetName) X(TeamRequestSetPassword) \
  X(TeamRequestSetLootMode) X(TeamRequestSetAssignMode) X(TeamRequestSetAssignRare) \
  X(TeamRequestTeamInfo) X(TeamRequestCallMember) X(TeamRequestMemberInCallState) \
  X(TeamRequestAcceptCall) X(TeamRequestRefuseCall)
// clang-format on
