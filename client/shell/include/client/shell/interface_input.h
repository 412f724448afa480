#pragma once
// The interface's input in the client: the main view hands keys, characters
// and the mouse to the GUI manager and the dialog manager, its frame pass
// delivers the GUI manager's queued events to the dialogs (after the game's
// own label clicks), and the tooltip's delay follows the frame.
namespace client::view {
class MyView;
}

namespace client::shell {

void ConnectInterfaceInput(client::view::MyView& view);

}  // namespace client::shell
