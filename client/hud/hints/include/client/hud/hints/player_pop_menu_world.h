#pragma once
// What the player pop-up menu asks of the game and of the dialogs it does
// not see: the players, the enemy test, team records, the edges of the
// view, and the requests its entries make. The shell sets the game's
// answers; until then (and in tests that set none) every answer is "none"
// and every request does nothing. Main thread only.
#include <cstdint>
#include <string>

#include "orvix/kernel/bx_mpid.h"

namespace client::characters {
class CClientCharBase;
}
namespace zephrin {
class Team;
}

namespace client::hud {

class PlayerPopMenuWorld {
 public:
  using Char = client::characters::CClientCharBase;
  virtual ~PlayerPopMenuWorld() = default;

  virtual Char* localPlayer() { return nullptr; }
  // The player of the game with the id (the game's player lookup).
  virtual Char* player(const orvix::kernel::bxMPID& /*id*/) { return nullptr; }
  virtual Char* playerByName(const std::string& /*name*/) { return nullptr; }
  // "Actor.checkIsEnemy" with the two characters' script objects (nil for
  // a missing local player): true only for a boolean true.
  virtual bool isEnemy(Char* /*local*/, Char& /*target*/) { return false; }
  // The player's team id is not 0, and the team manager's record of it.
  virtual bool hasTeamId(Char& /*player*/) { return false; }
  virtual const zephrin::Team* teamRecord(Char& /*player*/) { return nullptr; }
  // The local player is in a team and is not its captain.
  virtual bool localIsTeamMember() { return false; }
  // The view's edge flags of a screen rectangle: 1 above, 2 left, 4
  // below, 8 right of the view.
  virtual uint32_t screenOutcode(int32_t /*x*/, int32_t /*y*/, int32_t /*w*/, int32_t /*h*/) {
    return 0;
  }

  // ---- the entries' requests ----
  virtual void whisper(const std::string& /*name*/) {}
  virtual void requestTrade(Char& /*target*/) {}
  virtual int32_t friendCount() { return 0; }
  virtual void addFriend(uint32_t /*dbid*/) {}
  virtual void invitePlayer(const std::string& /*name*/) {}
  virtual void showInfoCard(const orvix::kernel::bxMPID& /*id*/) {}
  virtual void requestDuel(Char& /*target*/) {}
  virtual void showHint(const char* /*key*/) {}
  virtual void showHintNumber(const char* /*key*/, int32_t /*number*/) {}
};

// The world the menu uses; null restores the neutral one.
void SetPlayerPopMenuWorld(PlayerPopMenuWorld* world);
PlayerPopMenuWorld& playerPopMenuWorld();

}  // namespace client::hud
