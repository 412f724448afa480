#pragma once
// The game object inside the client: the services that CGame::onView leaves
// empty, filled from the client's subsystems. The map load's loading
// dialog is the loading screen (loading_wiring.h); the loading state below
// is one without a screen (its bar stops at 99 until the load is finished,
// and finishing calls the load's completion at once); the level of a map
// id comes from the level table; a level's scene file is loaded by the
// scene reader below the level node, its progress reported as load time;
// the ground under a point is the point itself until the terrain and
// collision subsystems fill the hook, which says so once in the log. Main
// thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "client/game/world/game.h"

namespace client::view {
class MyView;
}

namespace client::shell {

// The level of a map id from the level table (its "lvl" scene file); none
// for a map the table does not hold. Waits for the table's load thread.
std::optional<cvgame::world::LevelInfo> LevelOfMap(int32_t mapId);

// The game services of the client's subsystems, with this loading state.
cvgame::world::GameServices GameSubsystemServices(client::view::MyView& view,
                                                  cvgame::world::GameLoading& loading);

// A test build's camera hold (launch_params.h) for the game objects made
// from now on.
void SetTestCameraHold(bool hold);

// The view's game factory: CGame on the view with these services and the
// loading screen (loading_wiring.h). The
// script class "CGame" joins the master registration through
// cvgame::world::installGameLuaBinding.
void WireGameObject(client::view::MyView& view);

}  // namespace client::shell
