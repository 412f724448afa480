#pragma once
// The local player's test of an item's target character for the dialogs:
// the neighbour table's relation test asks the game's user (no user:
// refused). Main thread only.

namespace client::shell {

// Fills the test, once at start-up (filling it again changes nothing).
void WireItemTargets();

}  // namespace client::shell
