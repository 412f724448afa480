#pragma once
// The client's message boxes for the texts that the data tables and the
// main view send to "a message box": a plain box with an OK button, and
// the view's box whose closing runs a callback (the gateway's errors that
// lead back to the login); and the view's start-up gives every box its
// button captions from the string table and its hook before it shows.
// Main thread only.

namespace client::view {
class MyView;
}

namespace client::shell {

void WireMessageBoxes(client::view::MyView& view);

}  // namespace client::shell
