#pragma once
// The scripts' own messages go to the game server: the message sink of the
// script sender ("Msg_Send1" fragments and the information requests that
// the script functions build) is the main view's connection, sent with the
// wrap flag, so that in the world they travel in the relay message.
namespace client::view {
class MyView;
}

namespace client::shell {

// Fills the sink; each message goes through the connection the view holds
// when it is sent (false, nothing sent, while the view has none).
void WireScriptMessages(client::view::MyView& view);

}  // namespace client::shell
