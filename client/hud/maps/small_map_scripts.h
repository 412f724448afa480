#pragma once
// The mini-map's call into the scripts.

namespace client::hud {

// "Battlefield.showFalseBattlefieldDlg" without arguments; nothing when the
// table or the function is missing, a failure logged by the script call.
void CallShowFalseBattlefield();

}  // namespace client::hud
