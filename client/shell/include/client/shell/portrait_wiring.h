#pragma once
// The user portrait inside the client: the game's dialog point rows of
// "CDlgPortraitUser" answered, its world on the game object and the local
// player (the live picture through CPortrait3d), the local player's
// portrait rows and the portraits refreshed when a player's look changes.
// Main thread only.
#include <cstdint>
#include <string_view>

namespace client::characters {
class CClientCharBase;
}

namespace client::shell {

// The game's rows of "CDlgPortraitUser": "update" (the live picture's
// frame), "fill" (the world entry's bars, picture, level and name from the
// local player and the user record), "show", "hide" and "reset" (the pet
// area hidden). False for any other name or operation.
bool PortraitDialogCall(std::string_view name, std::string_view operation, int64_t value,
                        int64_t& answer);

// The portraits showing a player: the user's own portrait for the local
// player; the team's portraits for a teamed player.
void RefreshPlayerPortraits(client::characters::CClientCharBase& character);

// The blood display of the user portrait (the game options).
void SetPortraitBloodShown(bool shown);

// The portrait's world on the game object.
void WirePortraits();

}  // namespace client::shell
