#pragma once
// The game object's team messages: another player's request to join the
// user's team and the user's answer, a team's creation, a member's team
// information, a member added or gone, a team's new name, a team result
// code and another member's hit points. Shared by the client and the
// game-server stand-in, like the login road's (login_messages.h).
#include <cstdint>
#include <string>

#include "client/game/messages/login_messages.h"

namespace cvgame::msg {

enum TeamRequestMessageId : uint16_t {
  kPlayerTeamCreate = 86,
  kTeamRequest = 88,
  kTeamAnswer = 89,
  kTeamMessage = 90,
  kTeamAddPlayer = 91,
  kPlayerTeamInfo = 92,
  kTeamLeave = 95,
  kTeamName = 99,
  kOthersHp = 289,
};

// The answer codes of 89.
inline constexpr uint16_t kTeamAnswerAccept = 44;
inline constexpr uint16_t kTeamAnswerRefuse = 45;
// The room of a team name on the wire (the record keeps 39 characters).
inline constexpr uint32_t kTeamNameRoom = 40;

// Another player asks to join the user's team (exactly 10 bytes).
struct TeamRequest {
  CVGAME_MESSAGE_HEAD(kTeamRequest, "GMA2C_PLAYER_TEAMREQUEST", true)
  Mpid requester;
};

// The user's answer to a team request, 44 or 45 (exactly 12 bytes).
struct TeamAnswer {
  CVGAME_MESSAGE_HEAD(kTeamAnswer, "GMC2A_PLAYER_TEAMANSWER", true)
  Mpid requester;
  uint16_t code = 0;
};

// A player created a team (at least 18 bytes).
struct PlayerTeamCreate {
  CVGAME_MESSAGE_HEAD(kPlayerTeamCreate, "GMA2C_PLAYER_TEAMCREATE", false)
  Mpid creator;
  Mpid team;
};

// A player's team, with the flag that announces it (at least 20 bytes).
struct PlayerTeamInfo {
  CVGAME_MESSAGE_HEAD(kPlayerTeamInfo, "GMA2C_PLAYER_TEAMINFO", false)
  Mpid player;
  Mpid team;
  uint8_t unread = 0;
  uint8_t announce = 0;
};

// A member added to a team, with the flag that announces it (exactly 20).
struct TeamAddPlayer {
  CVGAME_MESSAGE_HEAD(kTeamAddPlayer, "GMA2C_PLAYER_TEAMADDPLAYER", true)
  Mpid team;
  Mpid member;
  uint8_t unread = 0;
  uint8_t announce = 0;
};

// A member left a team by a kind (at least 20 bytes).
struct TeamLeave {
  CVGAME_MESSAGE_HEAD(kTeamLeave, "GMA2C_PLAYER_TEAMLEAVE", false)
  Mpid team;
  Mpid member;
  int8_t kind = 0;
  uint8_t flag = 0;
};

// A team's new name: the bytes after the team id, at most 40 of them
// (at least 10 bytes; later bytes are not read).
struct TeamName {
  CVGAME_MESSAGE_HEAD(kTeamName, "GMA2C_PLAYER_TEAMNAME", false)
  Mpid team;
  Bytes name;
};

// A team result code (exactly 4 bytes).
struct TeamMessage {
  CVGAME_MESSAGE_HEAD(kTeamMessage, "GMA2C_PLAYER_TEAMMESSAGE", true)
  int16_t code = 0;
};

// Another member's hit points and their maximum (at least 18 bytes).
struct OthersHp {
  CVGAME_MESSAGE_HEAD(kOthersHp, "GMA2C_PLAYER_OTHERSHP", false)
  Mpid member;
  int32_t hp = 0;
  int32_t maxHp = 0;
};

// reencode's part for the messages above (see login_messages.h).
bool reencodeTeamRequest(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                         bool& known);

}  // namespace cvgame::msg
