// The script sender's messages through the client connection.
#include "client/shell/script_message_wiring.h"

#include "client/bindings/script_sender.h"
#include "client/game/net/client_net_io.h"
#include "client/view/my_view.h"

namespace client::shell {

// Sends script messages through the view's connection, looked up anew for each message; without
// one the sink returns false. The view is captured by reference and must outlive the sink.
void WireScriptMessages(client::view::MyView& view) {
  cvbind::setMessageSink([&view](const uint8_t* message, uint32_t length, bool wrap) {
    cvgame::net::CClientNetIO* connection = view.connection();
    return connection != nullptr && connection->Send(message, length, wrap);
  });
}

}  // namespace client::shell
