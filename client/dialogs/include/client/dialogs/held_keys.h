#pragma once
// The modifier keys the dialogs' clicks read: either Shift or either Ctrl
// held, by the interface's key state. Main thread only.

namespace client::dialogs {

bool shiftHeld();
bool ctrlHeld();

}  // namespace client::dialogs
