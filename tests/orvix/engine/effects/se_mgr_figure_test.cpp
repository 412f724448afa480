// The effects manager on a character with a model (the character tests'
// small figure): bone ids of its skeleton, bone world matrices after the
// character's own transform, bind requests queued with the character, and
// characters without a model.
#include "orvix/engine/character/char_render_fixture.h"
#include "orvix/engine/character/character_bones.h"
#include "orvix/engine/effects/se_mgr.h"
#include "orvix/engine/engine_classes.h"

namespace orvix::test {
namespace {

using orvix::engine::SEMgr;
using orvix::math::Matrix44f;

class SEMgrFigureTest : public CharacterWorld {
 protected:
  void SetUp() override {
    CharacterWorld::SetUp();
    orvix::engine::registerEngineObjectTypes();
  }
};

TEST_F(SEMgrFigureTest, BonesOfTheCharactersModel) {
  makeCharacter();
  Matrix44f world;
  world.MakeTranslation(5.0f, 0.0f, -2.0f);
  Matrix44f inverse;
  inverse.MakeTranslation(-5.0f, 0.0f, 2.0f);
  character_->setMatrices(world, inverse, false);
  character_->updateTime(0, 0.1f);
  for (int bone = 0; bone < kFigureBones; ++bone)
    EXPECT_EQ(SEMgr::getBoneId(kFigureBoneNames[bone], character_.get()), bone);
  EXPECT_EQ(SEMgr::getBoneId("tail", character_.get()), -1);

  orvix::engine::BoneMatrix bone{};
  ASSERT_TRUE(orvix::engine::GetBoneTransform(character_->getModel(), "hand", bone));
  Matrix44f out;
  SEMgr::getBoneWorldMatrix(character_.get(), 4, out);
  EXPECT_NEAR(out.data()[3], bone[3] + 5.0f, 1e-5f);
  EXPECT_NEAR(out.data()[7], bone[7], 1e-5f);
  EXPECT_NEAR(out.data()[11], bone[11] - 2.0f, 1e-5f);
  Matrix44f untouched;
  untouched.MakeScale(3.0f, 3.0f, 3.0f);
  SEMgr::getBoneWorldMatrix(character_.get(), kFigureBones, untouched);
  EXPECT_EQ(untouched.data()[0], 3.0f);

  // A bound effect's request waits for the character's next model update.
  orvix::utils::AutoRef<orvix::engine::Node> effect(q5Kernel_CreateObject("Ntransform"));
  const size_t before = character_->boneBinds().pendingCount();
  const int32_t id = SEMgr::instance().AddEffectToBone(effect.get(), character_.get(), "hand", 1, 0,
                                                       nullptr, true, false);
  ASSERT_GT(id, 0);
  EXPECT_EQ(character_->boneBinds().pendingCount(), before + 1);
  SEMgr::instance().clear();
  EXPECT_EQ(character_->boneBinds().pendingCount(), before + 2);  // and the unbind

  // Without a model nothing resolves.
  orvix::utils::AutoRef<FigureCharacter> bare(q5Kernel_CreateObject("FigureCharacter"));
  EXPECT_EQ(SEMgr::getBoneId("hand", bare.get()), -1);
  SEMgr::getBoneWorldMatrix(bare.get(), 0, untouched);
  EXPECT_EQ(untouched.data()[0], 3.0f);
}

}  // namespace
}  // namespace orvix::test
