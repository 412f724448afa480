#pragma once
// The vehicle tool bar inside the client: the world it reads (the local
// player's vehicle and seat, the area selection, the leave request over
// the game object), its rows of the game's dialog point, its part of the
// dialog port, and its bar for the hotkeys and the action-bar display.
// Main thread only.
#include <cstdint>
#include <string_view>

namespace client::shell {

// Sets the tool bar's world (once, at start-up).
void WireVehicleToolbar();

// The game's "CDlgVehicleMainToolbar" rows: "update" (the frame's repeat
// step, value the frame in ms), "show", "hide" and "resetActionBar".
// False for any other operation.
bool VehicleToolbarDialogCall(std::string_view operation, int64_t value, int64_t& answer);

// The dialog port's vehicle bar operations.
// The swap of the tool bars on a seat change (notify false): the vehicle
// bar shown, the main tool bar and the experience bar hidden, or back.
void ShowVehicleToolbar(bool shown);
void ResetVehicleActionBar();
bool HasVehicleActionEntry(uint32_t index);
void SetVehicleActionLevel(uint32_t index, uint32_t level);
// Bar 0 the root part, 1 the left, 2 the right.
void SetVehicleHPBar(int32_t bar, int32_t hp, int32_t maxHp);
void ClearVehicleHPBar(int32_t bar);

// The vehicle bar's repeated skill (0 none), for the entries' display.
uint16_t VehicleAutoUseSkill();

}  // namespace client::shell
