// The characters as the effect and sound tables see them: the placement,
// model extent, entity and script object of a real character, the reading
// of "ClientChar" script values, and an effect placed beside a character
// through the effect table.
#include <gtest/gtest.h>

#include <fstream>
#include <luabind/luabind.hpp>

#include "actor_fixture.h"
#include "client/bindings/world_functions.h"
#include "client/characters/char_model_config.h"
#include "client/characters/char_table_points.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_base.h"
#include "support/data_config_mount.h"
#include "support/recording_effects.h"
#include "support/temp_dir.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharBase;
using orvix::math::Vector3f;

class PlacedChar : public CClientCharBase {
 public:
  PlacedChar() : CClientCharBase(0) {}
};

class CharTablePointsTest : public ActorTest {
 protected:
  void SetUp() override {
    ActorTest::SetUp();
    client::characters::installCharacterTablePoints();
    character_._vPosition = {10, 0, 10};
    character_._vDirection = {0, 0, 2};
    character_._modelBox[3] = 2;
    character_._modelBox[4] = 3;
    character_._modelBox[5] = 6;
    character_._nCharType = 5;
    character_.MPID = orvix::kernel::bxMPID(7, 1);
  }
  PlacedChar character_;
};

TEST_F(CharTablePointsTest, TheTablesReadTheCharactersOwnFields) {
  cvdata::EffectCharacters* effects = cvdata::GetEffectCharacters();
  ASSERT_NE(effects, nullptr);
  CClientCharBase* c = &character_;
  EXPECT_EQ(effects->position(c), Vector3f(10, 0, 10));
  EXPECT_EQ(effects->direction(c), Vector3f(0, 0, 2));
  EXPECT_FLOAT_EQ(effects->modelExtent(c), 7.0f);
  float first = 0, second = 0;
  effects->lookScales(c, first, second);
  EXPECT_EQ(first, 1.0f);  // no look record
  EXPECT_EQ(second, 1.0f);
  // With one: its model scale and its effect scale.
  client::characters::CharModelConfig look;
  look._vScale3[0] = 1.5f;
  look._fEffectScale = 0.5f;
  character_._pModelConfig = &look;
  effects->lookScales(c, first, second);
  EXPECT_EQ(first, 1.5f);
  EXPECT_EQ(second, 0.5f);
  character_._pModelConfig = nullptr;
  // Without a transform node the world matrix is the position's.
  EXPECT_EQ(effects->worldMatrix(c).get(0, 3), 10.0f);
  cvdata::SoundWorld* sounds = cvdata::GetSoundWorld();
  ASSERT_NE(sounds, nullptr);
  EXPECT_EQ(sounds->entityOf(c), (cvdata::SoundEntity{5, (uint64_t{1} << 32) | 7}));
  EXPECT_EQ(sounds->positionOf(c), Vector3f(10, 0, 10));
  EXPECT_FALSE(sounds->inGame());  // until the start-up gives the hooks
  sounds->pushScriptObject(L, c);
  EXPECT_EQ(lua_type(L, -1), LUA_TTABLE);  // the actor table
  lua_pop(L, 1);
  // A nil "ClientChar" is no character; a value of another kind fails.
  const auto& read = cvbind::worldScriptPoints().character;
  ASSERT_TRUE(read);
  EXPECT_EQ(read(luabind::object()), nullptr);
  EXPECT_ANY_THROW(read(luabind::object(L, 3)));
}

TEST_F(CharTablePointsTest, AnEffectBesideTheCharacter) {
  cvdata::test::RecordingEffects recorder;
  cvdata::SetEffectManager(&recorder);
  orvix::test::TempDir folder;
  std::ofstream(folder.path() / "texiao.xml") << "<root><effect effectname=\"fire\"/></root>";
  orvix::test::DataConfigMount mount(folder.path().string());
  ASSERT_TRUE(mount.mounted());
  cvdata::CEffectRes table;
  EXPECT_EQ(table.AddEffectOffsetOnDirection("fire", &character_, 2, 1.0f), 1);
  ASSERT_EQ(recorder.matrices.size(), 1u);
  EXPECT_FLOAT_EQ(recorder.matrices[0].get(1, 3), 8.0f);  // distance 1 + extent 7
  EXPECT_FLOAT_EQ(recorder.matrices[0].get(0, 3), 10.0f);
  cvdata::SetEffectManager(nullptr);
}

}  // namespace
}  // namespace cvchars::test
