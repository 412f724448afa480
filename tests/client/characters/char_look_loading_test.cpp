// Look loading: the scene nodes made once, the model built once per look
// through the actor, the look hooks, the model swap and its point.
#include <gtest/gtest.h>

#include "char_look_loading_fixture.h"
#include "client/characters/display_figure.h"
#include "orvix/engine/group.h"
#include "orvix/engine/ntransform.h"

namespace cvchars::test {
namespace {

using client::characters::DisplayFigure;
using Lines = std::vector<std::string>;

class LookLoadingTest : public LookTest {
 protected:
  void TearDown() override {
    DisplayFigure::setModelReplacedPoint(nullptr);
    replaced().clear();
    LookTest::TearDown();
  }
  static std::vector<std::pair<orvix::engine::Character*, orvix::engine::Character*>>& replaced() {
    static std::vector<std::pair<orvix::engine::Character*, orvix::engine::Character*>> calls;
    return calls;
  }
};

TEST_F(LookLoadingTest, SameLookBuildsOnceAndTheNodesAreMadeOnce) {
  DisplayFigure::setModelReplacedPoint(
      [](orvix::engine::Character* from, orvix::engine::Character* to) {
        replaced().emplace_back(from, to);
      });
  LookChar c;
  c._lookInfo[0] = 0;
  c.setLook(1, 0);
  EXPECT_EQ(c.take(), (Lines{"build 1 1.5,1.5,1.5", "headText", "equip 0 7"}));
  ASSERT_NE(c._transform, nullptr);
  ASSERT_NE(c._modelNode, nullptr);
  ASSERT_NE(c._shadowNode, nullptr);
  ASSERT_NE(c._headNode, nullptr);
  EXPECT_EQ(c._transform->children().size(), 3u);
  EXPECT_EQ(c._modelNode->userData(), static_cast<void*>(&c));
  EXPECT_EQ(client::characters::CClientCharBase::ownerOfNode(c._modelNode.get()), &c);
  orvix::engine::Character* first = c._model.get();
  EXPECT_EQ(first, c.built.get());
  EXPECT_EQ(c._bModelLoading, 1);
  EXPECT_FLOAT_EQ(c._fModelRefreshTime, 0.4f);
  // No earlier model: nothing moves.
  EXPECT_TRUE(replaced().empty());

  // The same look again builds nothing.
  c._fModelRefreshTime = 0;
  c.setLook(1, 0);
  EXPECT_EQ(c.take(), Lines{});
  EXPECT_FLOAT_EQ(c._fModelRefreshTime, 0.0f);

  // Another look keeps the nodes and swaps the model, the effects moved.
  orvix::engine::Ntransform* transform = c._transform.get();
  c._bModelLoading = 0;
  c._bBodySizeSet = 1;
  c.setLook(3, 0);
  EXPECT_EQ(c.take(), (Lines{"build 3 2.0,3.0,4.0", "headText"}));
  EXPECT_EQ(c._transform.get(), transform);
  EXPECT_EQ(c._transform->children().size(), 3u);
  EXPECT_EQ(c._modelPrev.get(), first);
  EXPECT_EQ(c._model.get(), c.built.get());
  EXPECT_EQ(c._bModelLoading, 1);
  EXPECT_EQ(c._bBodySizeSet, 0);
  ASSERT_EQ(replaced().size(), 1u);
  EXPECT_EQ(replaced()[0].first, first);
  EXPECT_EQ(replaced()[0].second, c.built.get());
}

TEST_F(LookLoadingTest, TheTransformHangsUnderTheParentNode) {
  auto parent =
      orvix::utils::AutoRef<orvix::engine::Ntransform>(q5Kernel_CreateObject("Ntransform"));
  LookChar c;
  c._parentNode = parent.get();
  c.setLook(2, 0);
  ASSERT_EQ(parent->children().size(), 1u);
  EXPECT_EQ(parent->children()[0].get(), c._transform.get());
}

// An unknown look shows look 0; without look 0 nothing is built.
TEST_F(LookLoadingTest, UnknownLooksShowLookZeroOrNothing) {
  LookChar c;
  c.setLook(4444, 0);
  EXPECT_EQ(c.lookInForce(), 0u);
  EXPECT_EQ(c.take(), (Lines{"build 0 1.0,1.0,1.0", "headText"}));

  client::characters::ResetCharModelConfigForTest();
  ASSERT_TRUE(client::characters::LoadCharModelConfigText("<root><look id=\"5\"/></root>"));
  LookChar bare;
  bare.setLook(4444, 0);
  EXPECT_EQ(bare._pModelConfig, nullptr);
  EXPECT_EQ(bare.take(), Lines{});
  EXPECT_NE(bare._transform, nullptr);
}

// The character only points into the look table: one gone leaves the
// entries as they were for the others.
TEST_F(LookLoadingTest, ACharacterGoneLeavesTheLookTable) {
  const client::characters::CharModelConfig* entry = client::characters::GetModelConfig(3);
  {
    LookChar c;
    c.setLook(1, 0);
    c.setCosplay(3, true);
    EXPECT_EQ(c._pModelConfig, entry);
  }
  EXPECT_EQ(client::characters::GetModelConfig(3), entry);
  EXPECT_EQ(entry->_nLookID, 3u);
  LookChar next;
  next.setLook(3, 0);
  EXPECT_EQ(next.take(), (Lines{"build 3 2.0,3.0,4.0", "headText"}));
}

}  // namespace
}  // namespace cvchars::test
