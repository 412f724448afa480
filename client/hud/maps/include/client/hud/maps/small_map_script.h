#pragma once
// The mini-map for the scripts: the class "CDlgSmallMap" (on the engine's
// "CDlgSingleton") with its eight methods, registered by binding step 22.
// Main thread only.

namespace client::hud {

// Registers the class into the script manager's current state; a second
// call into the same state registers nothing.
void regSmallMapLua();
// Fills binding step 22 with regSmallMapLua (once per run).
void installSmallMapBinding();

}  // namespace client::hud
