#pragma once
// A headless game object for the fuzz targets of its messages: CGame on the
// test fakes (recording view port, connection and loading dialog), a level
// table of one map, the game stage and the script class set up once.
// reset() gives a fresh object in the selection stage, with goods lists
// of its own and the dialog port given.
#include <memory>
#include <optional>

#include "client/characters/char_kind_points.h"
#include "client/data/goods_list.h"
#include "client/game/world/game.h"
#include "client/game/world/game_fakes.h"
#include "client/view/view_services.h"
#include "quiet_log.h"
#include "script/lua_manager.h"
#include "zephrin/formula_manager.h"

class GameFuzzWorld {
 public:
  GameFuzzWorld() {
    // The kind points' table of noted names is made before the world, so
    // that it still stands when a world kept in a static ends at exit and
    // its game clears the scene through the kind points.
    client::characters::noteUnansweredKindPoint("GameFuzzWorld");
    cvgame::world::registerGameScript(LuaManager::getInstance()->getCurrentState());
  }
  // dialogs: the game's dialog port (its own, answering neutrally, when
  // null); connection: the one it sends through (the recording one when
  // null); console: the GM console's targets (the client's own when null);
  // teams: the client's team manager (none when null).
  cvgame::world::CGame& reset(cvgame::world::GameDialogPort* dialogs = nullptr,
                              cvgame::net::CClientNetIO* connection = nullptr,
                              cvgame::world::GmConsoleTargets* console = nullptr,
                              cvgame::team::TeamManager_Client* teams = nullptr) {
    game_.reset();
    goodsLists_ = std::make_unique<cvdata::GoodsListManager>();
    client::view::SetGameStage(client::view::GAMESTAGE_SELECT);
    cvgame::world::GameServices services;
    services.view = &view_;
    services.points = &points_;
    services.formulas = &formulas_;
    services.connection = connection != nullptr ? connection : &connection_;
    services.console = console;
    services.loading = &loading_;
    services.goodsLists = goodsLists_.get();
    services.dialogPort = dialogs;
    services.teams = teams;
    services.tickMs = [] { return 1000u; };
    services.levelOf = [](int32_t mapId) -> std::optional<cvgame::world::LevelInfo> {
      if (mapId == 1) return cvgame::world::LevelInfo{"/scene/world.xml", false, 0.0f};
      return std::nullopt;
    };
    game_ = std::make_unique<cvgame::world::CGame>(services);
    view_.game = game_.get();
    recorder_.calls.clear();
    return *game_;
  }
  cvgame::world::test::Recorder& recorder() { return recorder_; }
  // The game's own goods lists, empty at each reset.
  cvdata::GoodsListManager& goodsLists() { return *goodsLists_; }

 private:
  // Made first: the recording view port starts the kernel, and the run's
  // log must go to a private folder rather than below the working folder.
  struct PrivateKernelLog {
    PrivateKernelLog() { keepKernelLogPrivate(); }
  } privateLog_;
  cvgame::world::test::Recorder recorder_;
  cvgame::world::test::RecordingViewPort view_{recorder_};
  cvgame::world::test::RecordingConnection connection_{recorder_};
  cvgame::world::test::RecordingLoading loading_{recorder_};
  cvgame::world::GamePoints points_;
  zephrin::FormulaManager formulas_;
  std::unique_ptr<cvdata::GoodsListManager> goodsLists_;
  std::unique_ptr<cvgame::world::CGame> game_;
};
