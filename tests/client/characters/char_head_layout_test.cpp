// The head layout's projection of a character's feet and head, the
// reputation icon's state, the MPID through the companions, the look's
// equipment looks of a disguise and the bone queries without a model.
#include <gtest/gtest.h>

#include <string>

#include "actor_fixture.h"
#include "client/characters/char_model_config.h"
#include "client/characters/client_char_base.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharBase;
using client::characters::HeadScreenProjection;
using orvix::math::Vector3f;

class CharHeadLayoutTest : public CharClassTest {
 protected:
  void TearDown() override {
    EXPECT_TRUE(run("c = nil; collectgarbage()"));
    client::characters::ResetCharModelConfigForTest();
    CharClassTest::TearDown();
  }
};

// With an identity view-projection in an 800 x 600 viewport the feet at
// the origin are the viewport's middle; the head point, 0.2 over the
// height, lies above it by half the viewport per unit.
TEST_F(CharHeadLayoutTest, FeetAndHeadProjectIntoTheScreenFields) {
  CClientCharBase c(0);
  c._vPosition = Vector3f(0.0f, 0.0f, 0.5f);
  c.Height = 0.6f;
  HeadScreenProjection projection;
  projection.width = 800;
  projection.height = 600;
  c.updateHeadScreenLayout(projection);
  EXPECT_EQ(c._nScreenX, 400);
  EXPECT_EQ(c._nScreenY, 300);
  EXPECT_FLOAT_EQ(c._fScreenZ, 0.5f);
  EXPECT_EQ(c._nHeadScreenX, 400);
  EXPECT_EQ(c._nHeadScreenY, 60);  // 600 x (1 - 0.8) / 2
  c._vPosition = Vector3f(-0.5f, 0.25f, 0.0f);
  c.updateHeadScreenLayout(projection);
  EXPECT_EQ(c._nScreenX, 200);
  EXPECT_EQ(c._nScreenY, 225);
}

// 0 hides, another icon shows, the icon in force again changes nothing;
// the script member is the operation.
TEST_F(CharHeadLayoutTest, ReputationIconShowsAndHides) {
  CClientCharBase c(0);
  luabind::globals(L)["c"] = luabind::object(L, &c);
  EXPECT_TRUE(run("c:changeReputationIcon(5)"));
  EXPECT_EQ(c._nReputationIcon, 5u);
  EXPECT_EQ(c._bReputationIconShown, 1);
  c._bReputationIconShown = 7;  // the same icon again leaves everything
  EXPECT_TRUE(run("c:changeReputationIcon(5)"));
  EXPECT_EQ(c._bReputationIconShown, 7);
  EXPECT_TRUE(run("c:changeReputationIcon(0)"));
  EXPECT_EQ(c._nReputationIcon, 0u);
  EXPECT_EQ(c._bReputationIconShown, 0);
  for (const std::string& line : log_.messages())
    EXPECT_EQ(line.find("changeReputationIcon is not there yet"), std::string::npos) << line;
}

// The disguise's weapon (7) and off-hand (8) looks come from the look's
// element; other positions and a look without them give 0.
TEST_F(CharHeadLayoutTest, CosplayEquipLooksFromTheLook) {
  ASSERT_TRUE(client::characters::LoadCharModelConfigText(
      "<root><look id=\"1\" Weapon=\"31\" Offhand=\"32\"/><look id=\"2\"/></root>"));
  CClientCharBase c(0);
  luabind::globals(L)["c"] = luabind::object(L, &c);
  EXPECT_TRUE(run("assert(c:getCosplayEquipLook(7) == 0, 'no look')"));
  c._pModelConfig = client::characters::GetModelConfig(1);
  EXPECT_TRUE(
      run("assert(c:getCosplayEquipLook(7) == 31, 'weapon')\n"
          "assert(c:getCosplayEquipLook(8) == 32, 'offhand')\n"
          "assert(c:getCosplayEquipLook(6) == 0, 'other')"));
  c._pModelConfig = client::characters::GetModelConfig(2);
  EXPECT_TRUE(run("assert(c:getCosplayEquipLook(8) == 0, 'none given')"));
}

// The MPID goes to the shown and kept companions and theirs.
TEST_F(CharHeadLayoutTest, MpidReachesTheCompanions) {
  CClientCharBase c(0);
  auto* pet = new CClientCharBase(0);
  auto* kept = new CClientCharBase(0);
  auto* petsPet = new CClientCharBase(0);
  c._pPetShow = pet;
  c._pLansquenetSpare = kept;
  pet->_pPetShowSpare = petsPet;
  const orvix::kernel::bxMPID id{7, 9};
  c.setMPID(id);
  EXPECT_EQ(c.getMPID(), id);
  EXPECT_EQ(pet->getMPID(), id);
  EXPECT_EQ(kept->getMPID(), id);
  EXPECT_EQ(petsPet->getMPID(), id);
}

// Without a model the bone queries answer false and write nothing.
TEST_F(CharHeadLayoutTest, BoneQueriesWithoutAModel) {
  CClientCharBase c(0);
  orvix::math::Matrix44f out;
  out.MakeTranslation(1, 2, 3);
  EXPECT_FALSE(c.getBoneTransform("head", out));
  EXPECT_FALSE(c.getBoneWorldTransform("head", out));
  EXPECT_FLOAT_EQ(out.get(0, 3), 1.0f);
  Vector3f angles(4, 5, 6);
  EXPECT_FALSE(c.setBoneRotationFromDir("head", Vector3f(0, 0, 1), angles));
  EXPECT_EQ(angles, Vector3f(4, 5, 6));
}

}  // namespace
}  // namespace cvchars::test
