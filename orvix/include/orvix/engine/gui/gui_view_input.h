#pragma once
// The interface's side of the main view's input: keys, characters and the
// mouse go to the GUI manager, keys the widgets leave go to the dialog
// manager, a button release that no widget takes closes the context menu,
// and the queued GUI events and the tooltip's delay follow the view's frame.
namespace orvix::engine {

// Makes the GUI manager and the dialog manager the view's input sink (one
// sink for the process; SetViewInputSink(nullptr) takes it off again).
void InstallGuiViewInput();

}  // namespace orvix::engine
