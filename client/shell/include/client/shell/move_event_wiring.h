#pragma once
// The move-event triggers in the running client: the registers read the
// game's user and NPCs, their messages (1359) leave through the main
// view's connection and the server's clear (1402) reaches them; the game's
// "MoveEventTriggers" row makes a register for each NPC that comes into
// view, drops it when the NPC goes, and each frame tests the user against
// the areas and counts the reports down. Main thread only.
#include <cstdint>
#include <string_view>

namespace client::view {
class MyView;
}

namespace client::shell {

// Links the registers to the view's connection (it must have one) and to
// the game world.
void WireMoveEvents(client::view::MyView& view);

// The row's operations: "npcAppear" and "npcDisappear" with the first word
// of the NPC's MPID, "update" once a frame. Answers 0; false for an
// operation the row does not have.
bool MoveEventTriggersCall(std::string_view operation, int64_t value);

}  // namespace client::shell
