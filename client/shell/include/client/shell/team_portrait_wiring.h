#pragma once
// The team portraits inside the client: the world they read (the game
// object's local player, player table, mouse operation and clicks, the
// members' 3D pictures), their answers to the team manager's refresh, to
// the characters' portrait point, to message 775 and to the script
// function "luaUpdateTeamInfor". Main thread only.
#include <cstdint>
#include <functional>

#include "orvix/kernel/bx_mpid.h"

namespace client::characters {
class CClientCharBase;
}

namespace client::shell {

// Sets the portraits' world and the script function's answer (once, at
// start-up).
void WireTeamPortraits();

// The dialog port's team refresh: the portraits rebuilt (made on first
// use).
void RefreshTeamPortraits();
// The characters' portrait point's team part: a player in a team (the
// local player too) rebuilds the portraits.
void RefreshTeamPortraitOf(client::characters::CClientCharBase& character);
// Message 775 for the portraits; 0 once they took it.
int TeamPortraitMessage(const uint8_t* message, uint32_t length);

// Where a right click on a member opens the player menu: the x and y on
// the screen, the member, the menu's kind and its extra value. Until it
// is set the click writes one Info line.
using TeamPortraitMenu = std::function<void(
    int32_t x, int32_t y, const orvix::kernel::bxMPID& member, int32_t kind, int32_t extra)>;
void SetTeamPortraitMenu(TeamPortraitMenu show);

}  // namespace client::shell
