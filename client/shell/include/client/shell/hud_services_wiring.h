#pragma once
// The in-game dialogs' services from the client's parts: the wait bar's
// sounds from the sound table, the resurrection dialogs' requests through
// the game's connection with the local player's battlefield question, the
// quest texts' player, the manufacture's outcome and cancel and the
// inventory's items by function from the action-bar world, the bodies of
// the death and soul-release messages, and the local player's state
// changes that close the resurrection dialogs. What has no part in the
// client yet stays empty and answers none: the player's state change by
// an action and the current NPC conversation's task widget. Main thread
// only.
#include <cstdint>

#include <luabind/object.hpp>

namespace client::shell {

// The script's "Actor.base.isInBattlefield" for a character's script
// value: true only for a boolean true; false when the function is missing
// or fails (the failure logged).
bool InBattlefield(const luabind::object& unit);

// The game's bodies of the dialogs' messages: 1153 the death, 1155 the
// soul's release, 381 the local player's string properties (the
// equipment dialog's); -1 for a refused message or another id.
int DialogMessage(uint16_t id, const uint8_t* message, uint32_t length);

// The local player left a state: its death (7) hides the select dialog;
// its soul (12) takes the soul effect off through the main view (when
// there is one) and hides the return dialog; each dialog only when shown.
void OnUserStateChange(int32_t left, int32_t entered);

// Sets the services of the wait bar, the resurrection dialogs and the
// quest texts, and the local player's state hook.
void WireHudServices();

}  // namespace client::shell
