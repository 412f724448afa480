#pragma once
// The headless game object: CGame on a recording view port, with recording
// registration points, characters that note their deletion, the script
// class registered in the manager's main state and the engine's node
// classes in the kernel's factory. The game stage starts at 3 (selection).
#include <gtest/gtest.h>

#include <lauxlib.h>
#include <lua.h>

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/client_char_user.h"
#include "client/game/world/game.h"
#include "client/view/view_services.h"
#include "game_fakes.h"
#include "orvix/engine/group.h"
#include "script/lua_manager.h"
#include "support/capture_appender.h"
#include "support/scene_test_nodes.h"
#include "zephrin/formula_manager.h"

namespace cvgame::world::test {

class HeadlessGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    client::view::SetGameStage(client::view::GAMESTAGE_SELECT);
    lua_ = LuaManager::getInstance()->getCurrentState();
    ASSERT_NE(lua_, nullptr);
    registerGameScript(lua_);
    for (GamePoint* point :
         {&points_.dialogs, &points_.effects, &points_.freeBuilding, &points_.playModes})
      point->set([this, point](std::string_view name, std::string_view operation, int64_t) {
        recorder_.note(std::string(name) + ":" + std::string(operation));
        (void)point;
        return int64_t{0};
      });
    game_ = std::make_unique<CGame>(services());
    log_.clear();
  }
  void TearDown() override {
    game_.reset();
    characterLabelSink() = nullptr;
    client::view::SetGameStage(client::view::GAMESTAGE_LOGIN);
  }
  GameServices services() {
    GameServices services;
    services.view = &view_;
    services.points = &points_;
    services.formulas = &formulas_;
    services.petShown = [this](CClientCharBase* player) -> CClientCharBase* {
      const auto found = pets_.find(player);
      return found != pets_.end() ? found->second : nullptr;
    };
    services.setCursor = [this](int32_t type) { cursors_.push_back(type); };
    services.groundDistance = [this](const orvix::math::Vector3f&, const orvix::math::Vector3f&,
                                     float) { return groundDistance_; };
    return services;
  }
  NotedPlayer* addPlayer(const std::string& name, uint32_t key) {
    auto* player = new NotedPlayer(recorder_, name, bxMPID{key, 1});
    game_->addPlayer(player);
    return player;
  }
  NotedChar* addChar(const std::string& name, uint32_t key, void (CGame::*add)(CClientCharBase*)) {
    auto* character = new NotedChar(recorder_, name, bxMPID{key, 2});
    ((*game_).*add)(character);
    return character;
  }
  size_t logged(const std::string& line) const {
    size_t n = 0;
    for (const std::string& message : log_.messages()) n += message == line ? 1 : 0;
    return n;
  }
  // How many log lines hold the text.
  size_t linesWith(const std::string& text) const {
    size_t n = 0;
    for (const std::string& message : log_.messages())
      n += message.find(text) != std::string::npos ? 1 : 0;
    return n;
  }
  // Runs a script chunk that returns one value; its text form.
  std::string evaluate(const std::string& chunk) {
    const int top = lua_gettop(lua_);
    std::string result = "<error>";
    if (luaL_dostring(lua_, chunk.c_str()) == 0) {
      const char* text = lua_tostring(lua_, -1);
      result = text != nullptr ? text : (lua_isnil(lua_, -1) ? "nil" : "?");
    } else {
      result = std::string("<error> ") + lua_tostring(lua_, -1);
    }
    lua_settop(lua_, top);
    return result;
  }

  Recorder recorder_;
  RecordingViewPort view_{recorder_};
  GamePoints points_;
  zephrin::FormulaManager formulas_;
  std::map<CClientCharBase*, CClientCharBase*> pets_;
  // The cursor types shown, in order.
  std::vector<int32_t> cursors_;
  // How far along the mouse ray the ground is (none: the largest float).
  float groundDistance_ = std::numeric_limits<float>::max();
  lua_State* lua_ = nullptr;
  orvix::test::CaptureAppender log_;
  std::unique_ptr<CGame> game_;
};

}  // namespace cvgame::world::test
