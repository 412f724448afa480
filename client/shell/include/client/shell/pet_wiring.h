#pragma once
// The pet dialog's wiring: its messages from the game's message table, the
// portrait's pet part of its services, and its answers to the dialogs'
// neighbour part. Main thread only.

namespace client::shell {

void WirePetDialog();

}  // namespace client::shell
