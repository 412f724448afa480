#pragma once
// The headless game object: CGame on a recording view port, with recording
// registration points, characters that note their deletion, the script
// class registered in the manager's main state and the engine's node
// classes in the kernel's factory. The game stage starts at 3 (selection).
#include <gtest/gtest.h>

#include <lauxlib.h>
#include <lua.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/client_char_user.h"
#include "client/game/world/game.h"
#include "client/view/view_services.h"
#include "orvix/engine/group.h"
#include "script/lua_manager.h"
#include "support/capture_appender.h"
#include "support/scene_test_nodes.h"
#include "zephrin/formula_manager.h"

namespace cvgame::world::test {

// Everything the fakes saw, in order.
struct Recorder {
  std::vector<std::string> calls;
  void note(std::string call) { calls.push_back(std::move(call)); }
  size_t count(const std::string& call) const {
    size_t n = 0;
    for (const std::string& c : calls) n += c == call ? 1 : 0;
    return n;
  }
  // The position of the first such call, or calls.size().
  size_t indexOf(const std::string& call) const {
    for (size_t i = 0; i < calls.size(); ++i)
      if (calls[i] == call) return i;
    return calls.size();
  }
};

class RecordingViewPort : public GameViewPort {
 public:
  explicit RecordingViewPort(Recorder& recorder) : recorder_(recorder) {
    orvix::test::registerSceneTestClasses();
    scene_ = makeGroup("test::scene");
    effects_ = makeGroup("test::effects");
  }
  orvix::engine::Node* sceneRoot() override { return scene_.get(); }
  orvix::engine::Node* effectRoot() override { return effects_.get(); }
  void setLevel(orvix::engine::Node* level) override {
    level_ = level;
    recorder_.note(level != nullptr ? "view:setLevel" : "view:setLevel none");
  }
  void setCameraLookAt(const orvix::math::Vector3f& eye, const orvix::math::Vector3f& target,
                       const orvix::math::Vector3f&) override {
    eye_ = eye;
    target_ = target;
    recorder_.note("view:camera");
  }
  bool guiRootShown() override { return gui_; }
  void showGuiRoot(bool shown) override {
    gui_ = shown;
    recorder_.note(shown ? "view:gui shown" : "view:gui hidden");
  }
  void stopCameraPath() override { recorder_.note("view:stopCameraPath"); }

  orvix::engine::Group* scene() const {
    return dynamic_cast<orvix::engine::Group*>(scene_.get());
  }
  orvix::engine::Group* effects() const {
    return dynamic_cast<orvix::engine::Group*>(effects_.get());
  }
  orvix::engine::Node* level_ = nullptr;
  orvix::math::Vector3f eye_, target_;
  bool gui_ = true;

 private:
  static CGame::NodeRef makeGroup(const char* name) {
    orvix::kernel::AutorefObject made = q5Kernel_CreateObject("Group", name);
    return CGame::NodeRef(dynamic_cast<orvix::engine::Node*>(made.get()));
  }
  Recorder& recorder_;
  CGame::NodeRef scene_, effects_;
};

// A figure that notes its deletion.
template <class Base>
class NotedCharacter : public Base {
 public:
  NotedCharacter(Recorder& recorder, std::string name, const bxMPID& id)
      : Base(0), recorder_(recorder), label_(std::move(name)) {
    this->MPID = id;
    this->Name = label_;
  }
  ~NotedCharacter() override { recorder_.note("delete " + label_); }

 private:
  Recorder& recorder_;
  std::string label_;
};
using NotedPlayer = NotedCharacter<client::characters::CClientCharPlayer>;
using NotedUser = NotedCharacter<client::characters::CClientCharUser>;
using NotedChar = NotedCharacter<client::characters::CClientCharBase>;

class HeadlessGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    client::view::SetGameStage(client::view::GAMESTAGE_SELECT);
    lua_ = LuaManager::getInstance()->getCurrentState();
    ASSERT_NE(lua_, nullptr);
    registerGameScript(lua_);
    for (GamePoint* point : {&points_.dialogs, &points_.effects, &points_.freeBuilding,
                             &points_.playModes})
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
  lua_State* lua_ = nullptr;
  orvix::test::CaptureAppender log_;
  std::unique_ptr<CGame> game_;
};

}  // namespace cvgame::world::test
