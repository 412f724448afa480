#pragma once
// The team records and messages of the team portraits' tests: a character
// put into a team of the manager at a position, and message 775 for a
// player.
#include <gtest/gtest.h>

#include <cstdint>

#include "client/characters/client_char_base.h"
#include "client/game/messages/player_notice_messages.h"
#include "zephrin/team.h"
#include "zephrin/team_manager.h"

namespace hud_tests {

// Adds the character as the member at the position of the team of the
// server id (local id teamLocal); its database id is 100 + its key.
inline void JoinTeam(zephrin::TeamManager_Local& teams, const orvix::kernel::bxMPID& teamServerId,
                     const orvix::kernel::bxMPID& teamLocal,
                     client::characters::CClientCharBase& character, uint8_t position) {
  zephrin::TeamMember record;
  record._mpidTeam = teamServerId;
  record._cIndex = position;
  record._nDBID = 100 + character.MPID.key;
  record._mpidSA = character.MPID;
  ASSERT_TRUE(teams.addTeamMember(&record));
  character._mpidTeamLocal = teamLocal;
}

// Message 775: the player's HP (kind 0) or MP (kind 1) at current of
// maximum.
inline cvgame::msg::Bytes AttrMessage(uint8_t kind, int32_t current, int32_t maximum,
                                      const orvix::kernel::bxMPID& player) {
  cvgame::msg::PlayerAttrChanged record;
  record.kind = kind;
  record.value = static_cast<uint32_t>(current);
  record.maximum = static_cast<uint32_t>(maximum);
  record.player.words[0] = player.key;
  record.player.words[1] = player.index;
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(record, bytes);
  return bytes;
}

}  // namespace hud_tests
