#pragma once
// The client's global objects, built by one function at the start of main
// (no work in static initialisers) and destroyed in reverse order at exit.
#include "client/shell/launcher_link.h"
#include "client/shell/launcher_watchdog.h"

namespace client::shell {

struct ClientGlobals {
  LauncherLink link;
  LauncherWatchdog watchdog;
};

// Builds the globals once, in their order, and registers their destruction
// with the exit handlers; later calls give the same objects.
ClientGlobals& BuildClientGlobals();

}  // namespace client::shell
