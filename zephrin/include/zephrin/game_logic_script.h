#pragma once
// The single entry point that makes the game-logic library visible to the
// scripts: called once at start-up on the manager's main state, before the
// game's script files run. It calls the per-area registrations in their
// fixed order, then registers its own classes and functions in one module
// statement in the global namespace. Once per state: later calls on the
// same state register nothing.

namespace zephrin {

void regGameLogicLua();

}  // namespace zephrin
