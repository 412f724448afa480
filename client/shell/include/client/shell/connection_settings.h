#pragma once
// The launch settings that belong to the client connection: server address
// and port, client version, scrambling switch, account, password and the
// automatic login. The password moves into the connection, which keeps the
// only copy.
#include "client/game/net/client_net_io.h"
#include "client/shell/launch_params.h"

namespace client::shell {

void ApplyConnectionSettings(LaunchSettings& settings, cvgame::net::CClientNetIO& connection);

}  // namespace client::shell
