// The game view's left button: a press and its release without a drag
// click the character nearest along the pointer's ray, which the scripts
// hear ("TARGETINFO_LUA_C.onMouseLBClickChar"); the user only in the
// modes that aim at it. A drag, an edit mode, a release without a press
// or no ray click nobody.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvix/engine/ntransform.h"
#include "player_appear_fixture.h"

namespace cvgame::world::test {
namespace {

class GameMouseTest : public AppearingPlayerTest {
 protected:
  void SetUp() override {
    AppearingPlayerTest::SetUp();
    client::view::SetGameStage(client::view::GAMESTAGE_GAME);
    view_.rayGiven_ = true;
    view_.rayOrigin_ = {0.0f, 10.0f, 0.0f};
    view_.rayDirection_ = {0.0f, -1.0f, 0.0f};
    ASSERT_EQ(luaL_dostring(lua_, R"(
      clicked = {}
      TARGETINFO_LUA_C = {onMouseLBClickChar = function(c) clicked[#clicked + 1] = c.Name end}
    )"),
              0)
        << lua_tostring(lua_, -1);
    // The user nearest, then the wolf, ann, the keeper; the stone is
    // never met.
    figured(user_ = new NotedUser(recorder_, "user", bxMPID{1, 1}), 1.0f);
    game_->setUser(user_);
    game_->m_bLevelLoaded = 1;
    figured(player_, 4.0f);
    const struct {
      const char* name;
      uint32_t key;
      float distance;
    } npcs[] = {{"keeper", 101, 5.0f}, {"wolf", 102, 3.0f}, {"stone", 103, -1.0f}};
    for (const auto& npc : npcs) figured(addChar(npc.name, npc.key, &CGame::addNPC), npc.distance);
  }
  void TearDown() override {
    EXPECT_EQ(luaL_dostring(lua_, "TARGETINFO_LUA_C = nil clicked = nil mouseModels = nil"), 0);
    for (CClientCharBase* character : figured_) character->_objActor = luabind::object();
    AppearingPlayerTest::TearDown();
  }
  // The character's body: a model the vertical ray from 10 high meets at
  // the distance (just past it, so that a ground at the same distance is
  // in front), none when negative; its scripts answer it.
  void figured(CClientCharBase* character, float distance) {
    character->_transform =
        orvix::utils::AutoRef<orvix::engine::Ntransform>(q5Kernel_CreateObject("Ntransform"));
    if (distance < 0.0f) return;
    orvix::utils::AutoRef<orvix::engine::Ntransform> model(q5Kernel_CreateObject("Ntransform"));
    orvix::engine::Box& box = model->box();
    box.center[1] = 10.0f - distance - 0.5f - 1e-4f;
    box.extent[0] = box.extent[1] = box.extent[2] = 0.5f;
    model->setBoundsDirty(false);
    luabind::object models = luabind::globals(lua_)["mouseModels"];
    if (luabind::type(models) != LUA_TTABLE) {
      models = luabind::newtable(lua_);
      luabind::globals(lua_)["mouseModels"] = models;
    }
    const int index = static_cast<int>(figured_.size()) + 1;
    models[index] = model.get();
    ASSERT_EQ(luaL_dostring(lua_, ("return {getTransform = function() return mouseModels[" +
                                   std::to_string(index) + "] end}")
                                      .c_str()),
              0);
    character->_objActor = luabind::object(luabind::from_stack(lua_, -1));
    lua_pop(lua_, 1);
    figured_.push_back(character);
    models_.push_back(model);
  }
  // The names clicked since the last call.
  std::string clicked() {
    const std::string names = evaluate("return table.concat(clicked, ',')");
    EXPECT_EQ(luaL_dostring(lua_, "clicked = {}"), 0);
    return names;
  }

  NotedUser* user_ = nullptr;
  std::vector<CClientCharBase*> figured_;
  // The scripts hold the models by pointer: the test keeps them.
  std::vector<orvix::utils::AutoRef<orvix::engine::Ntransform>> models_;
};

TEST_F(GameMouseTest, AReleaseWithoutADragClicksTheNearestCharacterTheRayMeets) {
  struct Case {
    const char* name;
    int32_t mode, operateMode;
    bool ray, press, drag, editing;
    const char* clicked;
  };
  bool editing = false;
  points_.freeBuilding.set([&](std::string_view, std::string_view operation, int64_t) {
    return int64_t{operation == "lbUp" && editing ? 1 : 0};
  });
  for (const Case& c : {
           Case{"a click", 0, 0, true, true, false, false, "wolf"},
           Case{"a skill's target mode", 11, 0, true, true, false, false, "user"},
           Case{"an item's target mode", 18, 0, true, true, false, false, "user"},
           Case{"a drag", 0, 0, true, true, true, false, ""},
           Case{"the free-building edit in progress", 0, 1, true, true, false, true, ""},
           Case{"the free-building edit done", 0, 1, true, true, false, false, "wolf"},
           Case{"another operate mode", 0, 3, true, true, false, false, ""},
           Case{"no ray", 0, 0, false, true, false, false, ""},
           Case{"a release without a press", 0, 0, true, false, false, false, ""},
       }) {
    SCOPED_TRACE(c.name);
    game_->m_nMouseOperation = c.mode;
    game_->_nOperateMode = c.operateMode;
    editing = c.editing;
    view_.rayGiven_ = c.ray;
    game_->onMouseMove(200, 150, 0, 0, 0, 0);
    if (c.press) game_->OnMouseLBDown(200, 150);
    EXPECT_EQ(game_->m_nInputFlags & 16u, c.press ? 16u : 0u);
    if (c.drag) game_->m_bLeftDrag = 1;
    game_->OnMouseLBUp(200, 150);
    EXPECT_EQ(game_->m_nInputFlags & 16u, 0u);
    EXPECT_EQ(game_->m_bLeftDrag, 0);
    EXPECT_EQ(clicked(), c.clicked);
  }
  // Without the scripts' function a click changes nothing.
  game_->m_nMouseOperation = 0;
  game_->_nOperateMode = 0;
  game_->onMouseMove(10, 10, 0, 0, 0, 0);
  ASSERT_EQ(luaL_dostring(lua_, "TARGETINFO_LUA_C = nil"), 0);
  game_->OnMouseLBDown(10, 10);
  game_->OnMouseLBUp(10, 10);
  EXPECT_EQ(clicked(), "");
  CClientCharBase* picked = game_->pickCharUnderMouse();
  ASSERT_NE(picked, nullptr);
  EXPECT_EQ(picked->Name, "wolf");
}

// Nothing behind the ground is picked: the nearest figure counts only
// when it is nearer along the ray than the ground's first contact.
TEST_F(GameMouseTest, NothingBehindTheGroundIsPicked) {
  struct Case {
    int32_t mode;
    float ground;
    const char* picked;
  } cases[] = {
      {0, 3.5f, "wolf"}, {0, 3.0f, ""}, {0, 2.0f, ""}, {11, 2.0f, "user"}, {11, 1.0f, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.ground));
    game_->m_nMouseOperation = c.mode;
    groundDistance_ = c.ground;
    CClientCharBase* picked = game_->pickCharUnderMouse();
    EXPECT_EQ(picked != nullptr ? picked->Name : "", c.picked);
  }
  game_->m_nMouseOperation = 0;
}

}  // namespace
}  // namespace cvgame::world::test
