// The client's global objects.
#include "client/shell/client_globals.h"

#include <cstdlib>
#include <utility>

#include "client/characters/char_teams.h"
#include "client/data/item_db.h"
#include "client/game/handlers/message_handlers.h"
#include "client/hud/hints/game_hint_wiring.h"
#include "client/scripts/dll_function.h"
#include "client/shell/script_value_handles.h"
#include "client/view/my_view.h"
#include "orvix/engine/gui/gui_manager.h"
#include "script/lua_manager.h"
#include "zephrin/formula_manager.h"

namespace client::shell {

namespace {
ClientGlobals* globals = nullptr;
void (*reportDestroyed)(const char*) = nullptr;

// The destructions of the owned globals, newest last; each exit handler
// runs the newest one left.
struct Teardown {
  const char* name;
  std::function<void()> destroy;
};
std::vector<Teardown>& teardowns() {
  // Built before the first exit handler is registered, so it outlives them.
  static std::vector<Teardown> steps;
  return steps;
}

void destroyNewest() {
  if (teardowns().empty()) return;
  Teardown step = std::move(teardowns().back());
  teardowns().pop_back();
  step.destroy();
  if (reportDestroyed != nullptr) reportDestroyed(step.name);
}

// An owned global: built, and its destruction registered at once.
void owned(const char* name, std::function<void()> destroy) {
  globals->built.emplace_back(name);
  teardowns().push_back({name, std::move(destroy)});
  std::atexit(destroyNewest);
}

// A global that lives in its owner's function-local instance: the runtime
// ends it in its place.
void instance(const char* name) { globals->built.emplace_back(name); }
}  // namespace

ClientGlobals::ClientGlobals() = default;
ClientGlobals::~ClientGlobals() = default;

ClientGlobals& BuildClientGlobals(const ClientGlobalsHooks& hooks) {
  if (globals != nullptr) return *globals;
  reportDestroyed = hooks.destroyed;
  globals = new ClientGlobals();
  ClientGlobals& g = *globals;
  // The link and the watchdog live in the globals object itself.
  owned("launcher link", [] {
    delete globals;
    globals = nullptr;
  });
  cvgame::handlers::RegisterMessageHandlers();
  instance("message dispatcher");
  g.connection = std::make_unique<cvgame::net::CClientNetIO_M>();
  owned("connection", [] { globals->connection.reset(); });
  g.teamManager = std::make_unique<cvgame::team::TeamManager_Client>();
  client::characters::setCharTeamManager(g.teamManager.get());
  owned("team manager", [] {
    client::characters::setCharTeamManager(nullptr);
    globals->teamManager.reset();
  });
  if (hooks.makeMainView) {
    g.mainView = hooks.makeMainView();
    owned("main view", [] { globals->mainView.reset(); });
  }
  cvdata::ItemDBClient::instance();
  instance("item table");
  cvgame::handlers::RegisterClientEvents();
  instance("client events");
  g.dialogSlots.allocate();
  instance("dialog slots");
  LuaManager::getInstance();
  instance("script manager");
  // A development build's "dllFunction" (nothing in other builds).
  client::scripts::registerDllFunction();
  g.scriptValues = std::make_unique<ScriptValueHandles>();
  owned("script value handles", [] { globals->scriptValues.reset(); });
  g.heartbeat = std::make_unique<heartbeat::WebHeartbeat>();
  owned("heartbeat settings", [] { globals->heartbeat.reset(); });
  zephrin::FormulaManager::getInstance();
  instance("formula manager");
  g.soulOrb = std::make_unique<client::hud::SoulOrbKeeper>();
  client::hud::SetSoulOrbKeeper(g.soulOrb.get());
  owned("soul orb", [] {
    client::hud::SetSoulOrbKeeper(nullptr);
    globals->soulOrb.reset();
  });
  client::hud::GameHintPlace place;
  place.hudNode = []() -> orvix::engine::Node* {
    client::view::MyView* view = client::view::GetMainView();
    return view != nullptr ? view->getHudGame() : nullptr;
  };
  place.windowWidth = [] {
    client::view::MyView* view = client::view::GetMainView();
    if (view != nullptr && view->getWindow() != nullptr) return view->getWindowWidth();
    const orvix::engine::GUIManager* gui = orvix::engine::GUIManager::existing();
    return gui != nullptr ? gui->getWidth() : 0;
  };
  g.gameHint = std::make_unique<client::hud::CGameHint>(std::move(place));
  // The string table's hint texts show as its lines.
  client::hud::InstallGameHintOutputs(*g.gameHint);
  owned("game hint", [] {
    client::hud::RemoveGameHintOutputs();
    globals->gameHint.reset();
  });
  return g;
}

client::hud::CGameHint* ClientGameHint() {
  return globals != nullptr ? globals->gameHint.get() : nullptr;
}

cvgame::team::TeamManager_Client* ClientTeamManager() {
  return globals != nullptr ? globals->teamManager.get() : nullptr;
}

void DestroyClientGlobals() {
  while (!teardowns().empty()) destroyNewest();
}

}  // namespace client::shell
