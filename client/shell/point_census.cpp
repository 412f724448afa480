// The client's census of registration points.
#include "client/shell/point_census.h"

#include "client/bindings/binding_points.h"
#include "client/characters/character_points.h"
#include "client/data/data_points.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/game/shell_views.h"
#include "client/game/world/game_point_census.h"
#include "orvix/engine/engine_points.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/points.h"
#include "script/script_hooks.h"

namespace client::shell {

// Each subsystem declares its own points; the ones named here directly are added between them.
// Declaring a point does not fill it.
void DeclareClientPoints() {
  using orvix::kernel::DeclarePoint;
  orvix::engine::DeclareEnginePoints();
  // The test is handed over as a function rather than as a result, so it can be asked later, after
  // wiring that follows this declaration.
  DeclarePoint("ScriptRuntimeHooks.debuggerEnabled", "the script debugger",
               [] { return orvix::script::GetScriptRuntimeHooks().debuggerEnabled != nullptr; });
  cvbind::declareBindingPoints();
  cvdata::declareDataPoints();
  client::characters::declareCharacterPoints();
  cvgame::world::declareGamePoints();
  DeclarePoint("ActionBarWorld", "the skill book and the inventory behind the action bars");
  DeclarePoint("ShellViews.charPreview", "the dialogs' turning character preview",
               [] { return static_cast<bool>(cvgame::GetShellViews().charPreview); });
  client::dialogs::DeclareNeighbourPoints();
}

// Call this once the points are declared and the wiring is done, as it reports on them as they
// stand at that moment.
void WriteStartupCensus() {
  orvix::kernel::LogInfo("[points] census: start-up is complete\r\n");
  orvix::kernel::WriteEmptyPoints();
}

}  // namespace client::shell
