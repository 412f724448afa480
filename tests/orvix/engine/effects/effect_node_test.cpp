// The effect node base beyond its timing: the material made at the first
// load after "Skin" or "Skin2" changed (the Skin2 text as data, in the
// restricted environment), the effect-density test with its per-node byte,
// a finished node leaving the update set, and the children taking the
// node's updating switch at a state change.
#include <lua.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "effects_fixture.h"
#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/render_collector.h"

namespace orvix::test {
namespace {

using orvix::engine::Nsebase;
using orvix::kernel::AttribValue;

// An effect node that keeps the base's visibility pass and collect.
class BaseOnlyEffect : public Nsebase {};

class EffectNodeTest : public EffectsTest {
 protected:
  static void SetUpTestSuite() {
    EffectsTest::SetUpTestSuite();
    registerTestEffectNode<BaseOnlyEffect>("BaseOnlyEffect");
  }
  void TearDown() override {
    orvix::engine::g_fEffectDensity = 1.0f;
    EffectsTest::TearDown();
  }
};

// The base's pass is the node's (hidden: nothing; shown: the lazy load),
// and its collect is the group's: every child's pass, whatever the play
// state.
TEST_F(EffectNodeTest, TheBasePassLoadsAndVisitsTheChildrenInEveryState) {
  auto parent = make<BaseOnlyEffect>("BaseOnlyEffect");
  ASSERT_TRUE(parent);
  parent->setCullDistance(-1.0f);
  auto child = effect(0, 0);
  ASSERT_TRUE(parent->append(NodeRef(child.get())));
  orvix::engine::RenderCollector collector;
  struct Case {
    int32_t show;
    float step;
    int collects;
  };
  const Case cases[] = {{0, 0.0f, 0}, {1, 0.0f, 1}, {1, 2.0f, 1}};
  q5Kernel_SetObjectAttrib(parent.get(), "Duration", AttribValue(1.0f));
  for (const Case& c : cases) {
    parent->setShow(c.show);
    parent->update(0, c.step);
    child->calls.clear();
    collector.reset();
    parent->cullAndCollect(nullptr, &collector);
    EXPECT_EQ(child->count("collect"), c.collects)
        << "show " << c.show << ", state " << int(parent->playState());
    EXPECT_EQ(child->count("load"), c.collects);
    EXPECT_EQ(parent->isLoaded(), c.show != 0) << "loaded by the first pass it reaches";
  }
  EXPECT_EQ(parent->playState(), Nsebase::kFinished);
  EXPECT_TRUE(parent->isLoaded());
}

// "Skin" makes the plain skin of the directory and file (the binary twin's
// name without its "b"), "Skin2" runs its text on a new material of kind 0
// where the process functions are out of reach; the next load makes
// nothing until a key changes, and a skin that cannot be made replaces the
// old one with none.
TEST_F(EffectNodeTest, TheMaterialIsMadeOnceAfterAKeyChangesAndTheSkin2TextRunsAsData) {
  run("function noteEffectMaterial(...) probe.reach = {...} probe.runs = (probe.runs or 0) + 1 "
      "end");
  auto node = effect(0, 0);
  q5Kernel_SetObjectAttrib(node.get(), "Skin", AttribValue(std::string("spark.skinb")));
  q5Kernel_SetObjectAttrib(
      node.get(), "Skin2",
      AttribValue(std::string("noteEffectMaterial(os.execute == nil, debug == nil, "
                              "orvix_load.skin2 ~= nil) effectLeak = 1")));
  ASSERT_TRUE(node->materialChanged());
  EXPECT_TRUE(node->load(nullptr, "/effects/fire/"));
  EXPECT_FALSE(node->materialChanged());
  ASSERT_TRUE(node->skin());
  EXPECT_STREQ(node->skin()->getFileName(), "/effects/fire/spark.skin");
  EXPECT_EQ(node->skin()->textureFlags(), 0u);
  EXPECT_EQ(node->skin()->textureOptionA(), 1u << 21) << "the only creation flag";
  EXPECT_EQ(node->skin()->textureOptionB(), 0u);
  ASSERT_TRUE(node->skin2());
  EXPECT_EQ(node->skin2()->_nType, 0u);
  EXPECT_EQ(probeNumber("runs"), 1);
  run("probe.hidden = probe.reach[1] and probe.reach[2] and probe.reach[3] "
      "probe.leaked = effectLeak ~= nil");
  EXPECT_TRUE(probeFlag("hidden")) << "os.execute and debug are out of reach";
  EXPECT_FALSE(probeFlag("leaked"));

  const orvix::engine::Skin* skin = node->skin().get();
  const orvix::engine::Skin2* material = node->skin2().get();
  EXPECT_TRUE(node->load(nullptr, "/elsewhere/"));
  EXPECT_EQ(node->skin().get(), skin);
  EXPECT_EQ(probeNumber("runs"), 1) << "nothing changed";

  // A new text runs on the same material; a name too long for a path
  // leaves the node without a skin.
  q5Kernel_SetObjectAttrib(node.get(), "Skin2",
                           AttribValue(std::string("noteEffectMaterial(true, true, true)")));
  q5Kernel_SetObjectAttrib(node.get(), "Skin", AttribValue(std::string(4096, 'a')));
  EXPECT_TRUE(node->load(nullptr, nullptr));
  EXPECT_EQ(probeNumber("runs"), 2);
  EXPECT_EQ(node->skin2().get(), material);
  EXPECT_FALSE(node->skin());
}

// (density, rank) → passes: the rank decides above 1, against 255 − t with
// t = density × 255 truncated and held within 0 to 255.
TEST_F(EffectNodeTest, TheDensityTestComparesTheRankWithTheThreshold) {
  struct Case {
    float density;
    int32_t rank;
    bool passes;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {0.0f, 300, true},  {0.0f, 255, false}, {1.0f, 2, true},    {0.5f, 129, true},
      {0.5f, 128, false}, {2.0f, 2, true},    {-1.0f, 256, true}, {-1.0f, 255, false},
      {nan, 2, true},     {0.1f, 231, true},  {0.1f, 230, false},
  };
  auto node = effect(0, 0);
  for (const Case& c : cases) {
    orvix::engine::g_fEffectDensity = c.density;
    EXPECT_EQ(Nsebase::passesEffectDensity(*node, c.rank), c.passes)
        << "density " << c.density << ", rank " << c.rank;
  }
}

// Ranks 0 and 1 use the node's byte: fixed per node and spread over 0 to
// 255, so at density 1 almost every node passes (only a byte of 0 fails)
// and at density 0.5 about half do. Bytes taken from aligned addresses
// would take a sixteenth of the values and hide one node in sixteen.
TEST_F(EffectNodeTest, RanksBelowTwoUseAByteSpreadOverTheNodes) {
  std::vector<orvix::utils::AutoRef<TestEffectNode>> nodes;
  for (int i = 0; i < 1024; ++i) nodes.push_back(effect(0, 0));
  std::set<uint8_t> bytes;
  int failAtFull = 0, passAtHalf = 0;
  for (const auto& node : nodes) {
    bytes.insert(node->densityByte());
    orvix::engine::g_fEffectDensity = 1.0f;
    const bool full = Nsebase::passesEffectDensity(*node, 0);
    EXPECT_EQ(full, node->densityByte() != 0);
    EXPECT_EQ(Nsebase::passesEffectDensity(*node, 1), full) << "rank 1 as rank 0";
    failAtFull += full ? 0 : 1;
    orvix::engine::g_fEffectDensity = 0.5f;
    passAtHalf += Nsebase::passesEffectDensity(*node, 0) ? 1 : 0;
  }
  EXPECT_GE(bytes.size(), 240u);
  EXPECT_LE(failAtFull, 12);
  EXPECT_GT(passAtHalf, 1024 * 2 / 5);
  EXPECT_LT(passAtHalf, 1024 * 3 / 5);
  const uint8_t first = nodes[0]->densityByte();
  q5Kernel_SetObjectAttrib(nodes[0].get(), "Reset", AttribValue(int32_t{1}));
  EXPECT_EQ(nodes[0]->densityByte(), first) << "fixed for the node's life";
}

// In the view's update set a finished node is dropped at the next frame
// and its clock stops; a reset brings it back. A state change hands the
// node's updating switch to its children.
TEST_F(EffectNodeTest, AFinishedNodeLeavesTheUpdateSetAndItsChildrenFollowItsSwitch) {
  auto node = effect(0, 1);
  auto child = effect(0, 0);
  ASSERT_TRUE(node->append(NodeRef(child.get())));
  child->setUpdateEnabled(false);
  Node::updateAll(0.6f);
  EXPECT_EQ(node->playState(), Nsebase::kPlaying);
  EXPECT_TRUE(child->isUpdateEnabledFlag()) << "the switch went down at the change";
  Node::updateAll(0.6f);
  EXPECT_EQ(node->playState(), Nsebase::kFinished);
  EXPECT_FLOAT_EQ(node->getNodeTime(), 1.2f);
  const int updates = node->count("updateTime");
  for (int i = 0; i < 3; ++i) Node::updateAll(5.0f);
  EXPECT_EQ(node->count("updateTime"), updates);
  EXPECT_FLOAT_EQ(node->getNodeTime(), 1.2f);
  q5Kernel_SetObjectAttrib(node.get(), "Reset", AttribValue(int32_t{7}));
  EXPECT_EQ(node->count("reset 7"), 1);
  Node::updateAll(0.5f);
  EXPECT_EQ(node->playState(), Nsebase::kPlaying);
  EXPECT_FLOAT_EQ(node->getNodeTime(), 0.5f);
}

}  // namespace
}  // namespace orvix::test
