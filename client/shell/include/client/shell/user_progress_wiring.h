#pragma once
// The local player's experience store checks for the item dialog: the
// neighbour table's rows ask the game's user (no user: refused). Main
// thread only.

namespace client::shell {

// Fills the rows, once at start-up (filling them again changes nothing).
void WireUserProgress();

}  // namespace client::shell
