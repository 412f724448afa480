#pragma once
// The client's global objects, built by one function at the start of main
// (no work in static initialisers) in their fixed order, and destroyed in
// reverse order at exit. Objects that live in their owners' function-local
// instances (the message dispatcher, the item table, the script manager,
// the formula manager) are created at their place in that order.
#include <memory>
#include <string>
#include <vector>

#include "client/game/net/client_net_io.h"
#include "client/shell/dialog_slots.h"
#include "client/shell/launcher_link.h"
#include "client/shell/launcher_watchdog.h"

namespace client::shell {

struct ClientGlobals {
  // Members are destroyed in reverse order of their declaration, which is
  // the order of building.
  LauncherLink link;
  LauncherWatchdog watchdog;
  std::unique_ptr<cvgame::net::CClientNetIO_M> connection;
  DialogSlots dialogSlots;
  // What was built, in order (for the start-up's tests).
  std::vector<std::string> built;
};

// Builds the globals once, in their order, and registers their destruction
// with the exit handlers; later calls give the same objects.
ClientGlobals& BuildClientGlobals();

}  // namespace client::shell
