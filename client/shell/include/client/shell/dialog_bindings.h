#pragma once
// The dialogs as the interface scripts see them: binding step 26
// ("dialogs") with its one filler, regDialogLua. The filler registers one
// list of the dialog classes and free functions in their fixed order, then
// the dialog globals, each from its dialog's instance getter (which makes
// the dialog). Main thread only.

namespace client::shell {

inline constexpr int kDialogBindingStep = 26;

// The list and the globals into the script manager's current state, once
// per state.
void regDialogLua();

// Makes regDialogLua the filler of the dialog step (once).
void InstallDialogBindings();

}  // namespace client::shell
