#pragma once
// The team records the characters read: the client's team manager, set
// by the one who makes it and cleared before it goes; until then no
// character has a team record. Main thread only.
namespace zephrin {
class Team;
class TeamManager_Local;
}  // namespace zephrin

namespace client::characters {

class CClientCharBase;

void setCharTeamManager(zephrin::TeamManager_Local* manager);
// The record of the character's team; null without a team, a manager or a
// record for its team id.
zephrin::Team* charTeam(const CClientCharBase& character);

}  // namespace client::characters
