// The client's global objects.
#include "client/shell/client_globals.h"

#include <cstdlib>

#include "client/data/item_db.h"
#include "client/game/handlers/message_handlers.h"
#include "script/lua_manager.h"
#include "zephrin/formula_manager.h"

namespace client::shell {

namespace {
ClientGlobals* globals = nullptr;

void destroyGlobals() {
  delete globals;
  globals = nullptr;
}
}  // namespace

ClientGlobals& BuildClientGlobals() {
  if (globals != nullptr) return *globals;
  globals = new ClientGlobals();
  std::atexit(destroyGlobals);
  ClientGlobals& g = *globals;
  g.built = {"launcher link"};
  // The dispatcher with one handler per row of the message table, and the
  // two client events.
  cvgame::handlers::RegisterMessageHandlers();
  g.built.emplace_back("message dispatcher");
  g.connection = std::make_unique<cvgame::net::CClientNetIO_M>();
  g.built.emplace_back("connection");
  cvdata::ItemDBClient::instance();
  g.built.emplace_back("item table");
  g.dialogSlots.allocate();
  g.built.emplace_back("dialog slots");
  LuaManager::getInstance();
  g.built.emplace_back("script manager");
  zephrin::FormulaManager::getInstance();
  g.built.emplace_back("formula manager");
  return g;
}

}  // namespace client::shell
