#pragma once
// The client's global objects, built by one function at the start of main
// (no work in static initialisers) in their fixed order, and destroyed in
// reverse order at exit. Objects that live in their owners' function-local
// instances (the message dispatcher, the item table, the client-event
// manager, the script manager, the formula manager) are created at their
// place in that order; each object the globals own registers its own exit
// handler when it is built, so the runtime ends both kinds in one reverse
// order.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/game/net/client_net_io.h"
#include "client/game/team/team_manager_client.h"
#include "client/heartbeat/web_heartbeat.h"
#include "client/hud/hints/game_hint.h"
#include "client/hud/toolbars/soul_orb_node.h"
#include "client/shell/dialog_slots.h"
#include "client/shell/launcher_link.h"
#include "client/shell/launcher_watchdog.h"

namespace client::shell {

struct ScriptValueHandles;

// What other subsystems give the globals.
struct ClientGlobalsHooks {
  // Builds the main view (constructed, not initialised) and gives its
  // owner; empty while the main view's subsystem has not filled it.
  std::function<std::shared_ptr<void>()> makeMainView;
  // Told the name of each owned global as it is destroyed (tests).
  void (*destroyed)(const char* name) = nullptr;
};

struct ClientGlobals {
  ClientGlobals();
  ~ClientGlobals();
  ClientGlobals(const ClientGlobals&) = delete;
  ClientGlobals& operator=(const ClientGlobals&) = delete;

  // Built first and destroyed last, with the globals themselves.
  LauncherLink link;
  LauncherWatchdog watchdog;
  std::unique_ptr<cvgame::net::CClientNetIO_M> connection;
  std::unique_ptr<cvgame::team::TeamManager_Client> teamManager;
  std::shared_ptr<void> mainView;  // null until its subsystem fills the hook
  DialogSlots dialogSlots;         // slots are never freed
  std::unique_ptr<ScriptValueHandles> scriptValues;
  // The web heartbeat with its settings (their defaults until it starts).
  std::unique_ptr<heartbeat::WebHeartbeat> heartbeat;
  // The main tool bar's soul orb, one node for the whole run.
  std::unique_ptr<client::hud::SoulOrbKeeper> soulOrb;
  // The game hint lines under the main view's game HUD node; their nodes
  // go before the main view does.
  std::unique_ptr<client::hud::CGameHint> gameHint;
  // What was built, in order (for the start-up's tests).
  std::vector<std::string> built;
};

// Builds the globals once, in their order, and registers their destruction
// with the exit handlers; later calls give the same objects (their hooks
// are not read again).
ClientGlobals& BuildClientGlobals(const ClientGlobalsHooks& hooks = {});
// The game hint lines of the globals; null before they are built and
// after they are destroyed.
client::hud::CGameHint* ClientGameHint();
// The team manager of the globals; null before they are built and after
// they are destroyed.
cvgame::team::TeamManager_Client* ClientTeamManager();
// Destroys the owned globals now, newest first, as the exit handlers would:
// the threads they own (the connection's, the heartbeat's) end while every
// other static the program made still lives.
void DestroyClientGlobals();

}  // namespace client::shell
