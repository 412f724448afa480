#pragma once
// What the team head icons ask of the game: the local player with his team
// and captaincy, the characters a head-icon target names, the connection
// and the hints. The shell sets the game's answers; until then (and in
// tests that set none) every answer is "none" and nothing is sent.
// Main thread only.
#include <cstdint>
#include <vector>

#include "orvix/kernel/bx_mpid.h"

namespace client::characters {
class CClientCharBase;
}
namespace zephrin {
class Team;
}

namespace client::hud {

class TeamHeadIconWorld {
 public:
  virtual ~TeamHeadIconWorld() = default;
  virtual client::characters::CClientCharBase* localPlayer() { return nullptr; }
  // The local player's team record, null when he is in no team.
  virtual zephrin::Team* localTeam() { return nullptr; }
  virtual bool localIsCaptain() { return false; }
  virtual client::characters::CClientCharBase* playerByDBID(uint32_t /*dbid*/) { return nullptr; }
  virtual client::characters::CClientCharBase* character(uint8_t /*kind*/,
                                                         const orvix::kernel::bxMPID& /*id*/) {
    return nullptr;
  }
  virtual void send(const std::vector<uint8_t>& /*message*/) {}
  virtual void showHint(const char* /*key*/) {}
};

// The world the head icons use; null restores the neutral one.
void SetTeamHeadIconWorld(TeamHeadIconWorld* world);
TeamHeadIconWorld& teamHeadIconWorld();

}  // namespace client::hud
