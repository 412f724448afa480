#pragma once
// The interface's input in the client: the main view hands keys, characters
// and the mouse to the GUI manager and the dialog manager, its frame pass
// delivers the GUI manager's queued events to the dialogs (after the game's
// own label clicks), the tooltip's delay follows the frame, and the view's
// clear takes the GUI manager, the glyph pages and the font system down
// before it shuts its device down. While a control has the keyboard focus
// the keys do not reach the game's keyboard.
namespace client::view {
class MyView;
}

namespace client::shell {

void ConnectInterfaceInput(client::view::MyView& view);

}  // namespace client::shell
