// Bone positions and effect attach points of a character: the actor's
// bone answer first (the player model's weapon on the weapon positions),
// the character's position when the model, the bone or its skeleton is
// missing, and the player model's groups by name only for a player model.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "char_embed_fixture.h"
#include "client/characters/client_char_base.h"
#include "kind_points_fixture.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/group.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharBase;
using orvix::engine::Character;
using orvix::math::Vector3f;
using orvix::utils::AutoRef;

class CharHooksBonesTest : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    character_ = std::make_unique<CClientCharBase>(0);
    figure_ = AutoRef<Character>(q5Kernel_CreateObject("ActorTestFigure", nullptr));
    ASSERT_TRUE(figure_);
    character_->_vPosition = Vector3f(4, 5, 6);
    luabind::globals(L)["A"] = character_->_objActor;
    luabind::globals(L)["probe"] = figure_.get();
    // Position 1 is the figure's head, 2 a name without a model, 3 none.
    ASSERT_TRUE(
        run("function A:getBone(id)\n"
            "  if id == 0 or id == 1 then return {probe, 'Bip01 Head'} end\n"
            "  if id == 2 or id == 11 then return {nil, 'fx_point'} end\n"
            "  return {nil, ''}\n"
            "end"));
  }
  void TearDown() override {
    character_->_model = nullptr;
    EXPECT_TRUE(run("probe = nil"));
    figure_ = nullptr;
    character_.reset();
    KindTest::TearDown();
  }

  // Made after the character classes are registered.
  std::unique_ptr<CClientCharBase> character_;
  AutoRef<Character> figure_;
};

TEST_F(CharHooksBonesTest, PositionsFallBackToTheCharactersOwn) {
  const Vector3f own(4, 5, 6);
  // The figure has no skeleton: no bone transform, the character's
  // position.
  EXPECT_EQ(character_->getBonePosition("Bip01 Head"), own);
  EXPECT_EQ(character_->getBonePosition(nullptr), own);
  for (int32_t position : {1, 2, 3}) {
    SCOPED_TRACE(position);
    EXPECT_EQ(character_->getEffectPosition(position), own);
    Vector3f out(0, 0, 0);
    character_->getEffectPosition(position, out);
    EXPECT_EQ(out, own);
  }
}

TEST_F(CharHooksBonesTest, AttachPointsComeFromTheBoneAnswerOrAPlayerModelsGroup) {
  AutoRef<Character> node;
  std::string bone = "old";
  AutoRef<orvix::engine::Group> group;
  EXPECT_TRUE(character_->getEffectAttach(1, node, bone, group));
  EXPECT_EQ(node.get(), figure_.get());
  EXPECT_EQ(bone, "Bip01 Head");
  EXPECT_FALSE(group);
  // No bone name: false and no node.
  EXPECT_FALSE(character_->getEffectAttach(3, node, bone, group));
  EXPECT_FALSE(node);
  EXPECT_EQ(bone, "");
  // A name without a model: only a player model's groups are looked in,
  // and the figure is none.
  character_->_model = figure_;
  for (int32_t position : {2, 11}) {
    SCOPED_TRACE(position);
    EXPECT_FALSE(character_->getEffectAttach(position, node, bone, group));
    EXPECT_FALSE(group);
    EXPECT_EQ(bone, "fx_point");
  }
}

// The actor's answer stands outside the weapon positions 9 to 13; on them
// the model is the player model's weapon, and without one there is none.
TEST_F(CharHooksBonesTest, WeaponPositionsAskThePlayerModelForItsWeapon) {
  ASSERT_TRUE(run("function A:getBone(id) return {probe, 'bone' .. id} end"));
  struct Case {
    int32_t bone;
    bool avatar;  // the character's model is a player model
    bool answered;
  };
  const Case cases[] = {
      {3, false, true},  {8, true, true},    {14, false, true},
      {9, false, false}, {10, false, false}, {13, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bone);
    if (c.avatar)
      EmbedScene::giveAvatar(*character_);
    else
      character_->_model = figure_;
    AutoRef<Character> model(figure_);
    std::string bone;
    EXPECT_EQ(character_->getBone(c.bone, model, bone), c.answered);
    EXPECT_EQ(model.get(), c.answered ? figure_.get() : nullptr);
    EXPECT_EQ(bone, "bone" + std::to_string(c.bone));
    character_->_transform = nullptr;
  }
  // The actor answering no model, or no answer at all: false, and the
  // model given is let go.
  for (const char* answer : {"{nil, 'fx_point'}", "'none'"}) {
    SCOPED_TRACE(answer);
    ASSERT_TRUE(run(std::string("function A:getBone(id) return ") + answer + " end"));
    AutoRef<Character> model(figure_);
    std::string bone;
    EXPECT_FALSE(character_->getBone(3, model, bone));
    EXPECT_FALSE(model);
  }
}

TEST_F(CharHooksBonesTest, OnlyAPlayerModelIsOneAndHasGroups) {
  EXPECT_EQ(character_->getPlayerModel(), nullptr);
  EXPECT_EQ(character_->getPlayerModelGroup("fx_point"), nullptr);
  character_->_model = figure_;
  EXPECT_EQ(character_->getPlayerModel(), nullptr);
  EXPECT_EQ(character_->getPlayerModelGroup("fx_point"), nullptr);
  EmbedScene::giveAvatar(*character_);
  EXPECT_EQ(character_->getPlayerModel(), EmbedScene::avatarOf(*character_));
  EXPECT_NE(character_->getPlayerModel(), nullptr);
  EXPECT_EQ(character_->getPlayerModelGroup("fx_point"), nullptr);
  character_->_transform = nullptr;
}

TEST_F(CharHooksBonesTest, TurningABoneNeedsTheModelAndTheBone) {
  float x = 0, y = 0, z = 0;
  figure_->getBoneRotation("Bip01 Head", x, y, z);
  character_->setBoneRotateDir("Bip01 Head", Vector3f(0, 0, 1));
  character_->setBoneRotateDir(nullptr, Vector3f(0, 0, 1));
  float x2 = 0, y2 = 0, z2 = 0;
  figure_->getBoneRotation("Bip01 Head", x2, y2, z2);
  EXPECT_EQ(Vector3f(x2, y2, z2), Vector3f(x, y, z));
  // Without the actor's bone: nothing is asked of any model.
  ASSERT_TRUE(run("function A:getBone() return 'none' end"));
  log_.clear();  // the engine's first use may note its set-up
  character_->setBoneRotateDir("Bip01 Head", Vector3f(0, 0, 1));
  EXPECT_EQ(lineCount(), 0);
}

}  // namespace
}  // namespace cvchars::test
