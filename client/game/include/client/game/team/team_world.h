#pragma once
// What the client's team manager asks of the game around it: the players
// in sight and their team fields, their titles and script objects, the
// team head icons, the quest marks, the hints and the connection. The game
// object's library fills it; without one the manager sees no local player
// and no character, and sends nothing. Main thread only.
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "client/data/text_format.h"
#include "orvix/kernel/bx_mpid.h"
#include "zephrin/team_member.h"

struct lua_State;

namespace cvgame::net {
class CClientNetIO;
}

namespace cvgame::team {

// A player character in sight. Only the world that handed it out knows
// what stands behind it; a handle is good until the world's next change.
struct TeamCharacter;

class TeamWorld {
 public:
  virtual ~TeamWorld() = default;

  // The manager that used the world is gone; the world forgets it.
  virtual void managerGone() {}

  // The local player's character; null without one.
  virtual TeamCharacter* localPlayer() = 0;
  // A player in sight by its id in the scene, its database id or its name;
  // null when none is.
  virtual TeamCharacter* playerById(const orvix::kernel::bxMPID& id) = 0;
  virtual TeamCharacter* playerByDBID(uint32_t dbid) = 0;
  virtual TeamCharacter* playerByName(const std::string& name) = 0;
  // Every player in sight, the local player among them.
  virtual void forEachPlayer(const std::function<void(TeamCharacter& player)>& visit) = 0;

  virtual uint32_t databaseId(TeamCharacter& player) = 0;
  virtual std::string name(TeamCharacter& player) = 0;
  // The character's local team handle (zero without a team) and slot.
  virtual orvix::kernel::bxMPID teamLocal(TeamCharacter& player) = 0;
  virtual uint8_t teamIndex(TeamCharacter& player) = 0;
  // Sets both (the same-team flag follows); the zero handle and 255 clear.
  virtual void setTeam(TeamCharacter& player, const orvix::kernel::bxMPID& localTeam,
                       uint8_t index) = 0;
  // The team title over the character's head drawn anew.
  virtual void refreshTitle(TeamCharacter& player) = 0;
  // The character's current HP, MP and EP.
  virtual void values(TeamCharacter& player, int32_t& hp, int32_t& mp, int32_t& ep) = 0;
  // Pushes the character's script object (nil for null).
  virtual void pushCharacter(lua_State* L, TeamCharacter* player) = 0;

  // The team head icons' eight marks, for the head-icon dialog.
  virtual void setHeadIcons(std::span<const zephrin::HeadIconTarget, 8> marks) = 0;
  // Every NPC's quest mark asked again.
  virtual void refreshQuestMarks() = 0;
  // String-table hints, plain and formatted.
  virtual void hint(const char* key) = 0;
  virtual void formattedHint(const char* key, std::span<const cvdata::FormatArg> values) = 0;
  // True when the name holds a filtered keyword (its box then shown).
  virtual bool nameFiltered(const std::string& name) = 0;
  // The client connection; null: nothing is sent.
  virtual net::CClientNetIO* connection() = 0;
};

}  // namespace cvgame::team
