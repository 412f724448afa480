#pragma once
// The teams' operations on the dialog port: the team portraits and head
// icons, the GM hint and the wedding dialogs.
#include <span>

#include "client/game/world/dialog_port/dialog_port_group.h"
#include "zephrin/team_member.h"

namespace cvgame::world {

class TeamPort : public DialogPortGroup {
 public:
  // The team head-icon dialog's eight marks (the local team's, or eight
  // empty ones when the local player leaves its team).
  virtual void setTeamHeadIcons(std::span<const zephrin::HeadIconTarget, 8> marks) {
    (void)marks;
    absent("DlgTeamHeadIcon", "setHeadIcons");
  }
};

}  // namespace cvgame::world
