#pragma once
// The main view's keyboard hooks on the game's keyboard: the movement
// update of each idle pass, the key presses no widget takes, the releases
// and the release of every key when the window loses the focus. Main
// thread only.

namespace client::view {
class MyView;
}

namespace client::shell {

void WireKeyboard(client::view::MyView& view);

}  // namespace client::shell
