// The stand-in's team once the user accepted the other role's request to
// join: the team made with the user as its creator (1082), its state
// (1098), its two members, the user and the other role (1099), the other
// role's hit points (1100) and a team line of the other role (1136).
#include <cstring>

#include "client/game/messages/chat_messages.h"
#include "client/game/messages/team_messages.h"
#include "client/game/messages/team_request_messages.h"
#include "encoded_message.h"
#include "login_road.h"
#include "zephrin/team_member.h"

namespace orvix::testpeer {

namespace msg = cvgame::msg;

namespace {

// Builds the whole team in one go when the other role's join request is accepted.
// teamAnswerReplies is the gate and teamJoinedMessages makes the batch, with every team message
// carrying the same team id and the slots agreeing between them: the user in 0, the other role in
// 1. No state is kept, so another accepting answer yields the same batch again.
constexpr msg::Mpid kOther{{kOtherRole, 1}};
constexpr msg::Mpid kUser{{42, 1}};
constexpr uint32_t kUserDatabaseId = 42;

orvix::kernel::bxMPID idOf(const msg::Mpid& id) { return {id.words[0], id.words[1]}; }

struct ScriptMember {
  uint8_t slot;
  uint32_t databaseId;
  msg::Mpid inSight;
  const char* name;
  int32_t hp;
  int32_t mp;
  int16_t level;
};

// Both members are encoded into the same vector, one after the other; the maximum hit points and
// mana are shared constants.
void appendMember(const ScriptMember& from, Bytes& out) {
  zephrin::TeamMember member;
  member._mpidTeam = idOf(kTeamScriptTeam);
  member._cIndex = from.slot;
  member._nDBID = from.databaseId;
  member._mpidSA = idOf(from.inSight);
  member.setName(from.name);
  member._nHP = from.hp;
  member._nHPMax = kTeamScriptHpMax;
  member._nMP = from.mp;
  member._nMPMax = kTeamScriptMpMax;
  member._wLv = from.level;
  member._cJobIndex = 1;
  member.encode(out);
}

}  // namespace

std::vector<Bytes> LoginRoadPeer::teamJoinedMessages() const {
  msg::TeamCreate create;
  create.tid = kTeamScriptTeam;
  create.creator = kUser;
  msg::TeamInfo info;
  info.tid = kTeamScriptTeam;
  info.captain = 0;
  msg::TeamMembers members;
  members.tid = kTeamScriptTeam;
  // Must equal the number of appendMember calls below.
  members.count = 2;
  appendMember({0, kUserDatabaseId, kUser, "Sample", kTeamScriptHpMax, kTeamScriptMpMax, 1},
               members.records);
  appendMember({1, kOtherRole, kOther, kOtherRoleName, kTeamScriptOtherHp, kTeamScriptMpMax, 2},
               members.records);
  msg::TeamMemberPro hp;
  hp.tid = kTeamScriptTeam;
  hp.type = zephrin::TM_PRO_HP;
  // Slot 1 is the other role's in the member records, and the value repeats the hit points given
  // there.
  hp.slot = 1;
  hp.value.resize(sizeof(int32_t));
  // The value is a byte vector, so it is sized first and then takes the integer's four bytes.
  std::memcpy(hp.value.data(), &kTeamScriptOtherHp, sizeof(int32_t));
  msg::TeamChat chat;
  // A longer name is cut, leaving the last byte for the terminator.
  std::strncpy(chat.name, kOtherRoleName, sizeof chat.name - 1);
  chat.speakerId = kOtherRole;
  // The line goes without its terminating zero.
  chat.text.assign(kTeamScriptLine, kTeamScriptLine + std::strlen(kTeamScriptLine));
  return {encoded(create), encoded(info), encoded(members), encoded(hp), encoded(chat)};
}

std::vector<Bytes> LoginRoadPeer::teamAnswerReplies(const Bytes& message) const {
  msg::TeamAnswer answer;
  // A message that does not decode, another requester or any code but acceptance gets no reply.
  if (!decoded(message, answer) || answer.requester != kOther ||
      answer.code != msg::kTeamAnswerAccept)
    return {};
  return teamJoinedMessages();
}

}  // namespace orvix::testpeer
