// The walks over effect subtrees: the restart and the older reset (which
// stops at effect and dynamic transform nodes), the pause of every effect
// node, and the battle mode of listed ribbons and of clusters.
#include <functional>
#include <string>
#include <vector>

#include "effects_fixture.h"
#include "orvix/engine/effects/subtree.h"
#include "orvix/engine/ntransdyna.h"

namespace orvix::test {
namespace {

using orvix::engine::Ncluster;
using orvix::engine::Ntransdyna;

// root [a [b], dyna [c], group [e], plain]: effect nodes a, b, c and e.
class SubtreeWalkTest : public EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    root = makeGroup();
    a = effect(0, 0);
    b = effect(0, 0);
    c = effect(0, 0);
    e = effect(0, 0);
    dyna = make<Ntransdyna>("Ntransdyna");
    group = makeGroup();
    plain = make("Node");
    ASSERT_TRUE(a && dyna && group && plain);
    ASSERT_TRUE(a->append(NodeRef(b.get())) && dyna->append(NodeRef(c.get())) &&
                group->append(NodeRef(e.get())));
    for (Node* node : {static_cast<Node*>(a.get()), static_cast<Node*>(dyna.get()),
                       static_cast<Node*>(group.get()), plain.get()})
      ASSERT_TRUE(root->append(NodeRef(node)));
  }
  std::vector<Node*> all() const {
    return {root.get(), a.get(), b.get(), dyna.get(), c.get(), group.get(), e.get(), plain.get()};
  }
  std::vector<TestEffectNode*> effects() const { return {a.get(), b.get(), c.get(), e.get()}; }

  GroupRef root, group;
  orvix::utils::AutoRef<TestEffectNode> a, b, c, e;
  orvix::utils::AutoRef<Ntransdyna> dyna;
  NodeRef plain;
};

// Both walks set every node they visit back to clock 0 and reset each
// effect node once with 1 (c through the dynamic transform node's own
// restart); the reset does not go below an effect node, so b keeps its
// clock.
TEST_F(SubtreeWalkTest, RestartVisitsEverythingAndResetStopsAtEffectNodes) {
  struct Case {
    const char* walk;
    std::function<void(Node*)> run;
    float bClock;
    int bResets;
  };
  const Case cases[] = {
      {"restart", &orvix::engine::restartSubtree, 0.0f, 1},
      {"reset", &orvix::engine::resetSubtree, 5.0f, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.walk);
    for (Node* node : all()) node->setNodeTime(5.0f);
    for (TestEffectNode* node : effects()) node->calls.clear();
    k.run(root.get());
    for (Node* node : all())
      if (node != b.get()) EXPECT_FLOAT_EQ(node->getNodeTime(), 0.0f) << node->GetClassName();
    EXPECT_FLOAT_EQ(b->getNodeTime(), k.bClock);
    EXPECT_EQ(b->count("reset"), k.bResets);
    for (TestEffectNode* node : {a.get(), c.get(), e.get()}) {
      EXPECT_EQ(node->count("reset"), 1);
      EXPECT_EQ(node->count("reset 1"), 1);
    }
    EXPECT_EQ(intAttribute(dyna.get(), "Pause"), 0);
  }
  orvix::engine::restartSubtree(nullptr);
  orvix::engine::resetSubtree(nullptr);
}

TEST_F(SubtreeWalkTest, PauseReachesEveryEffectNodeAndNothingElse) {
  for (const bool paused : {true, false, true}) {
    orvix::engine::setSubtreePause(root.get(), paused);
    for (TestEffectNode* node : effects()) EXPECT_EQ(node->isPaused(), paused);
    EXPECT_EQ(intAttribute(dyna.get(), "Pause"), 0);
  }
  orvix::engine::setSubtreePause(b.get(), false);
  EXPECT_FALSE(b->isPaused());
  EXPECT_TRUE(a->isPaused()) << "a walk from b stays below b";
  orvix::engine::setSubtreePause(nullptr, true);
}

// root [listed ribbon, unlisted ribbon, cluster [listed ribbon, group
// [inner cluster]]]: a listed ribbon pauses out of battle, an unlisted one
// never does, and every cluster keeps the flag.
TEST_F(EffectsTest, BattleModePausesListedRibbonsAndReachesEveryCluster) {
  auto root = makeGroup(), group = makeGroup();
  auto ribbon = [](int32_t listed) {
    auto made = make<orvix::engine::Ndynatape>("Ndynatape");
    made->setShowInBattle(listed);
    return made;
  };
  auto listed = ribbon(1), unlisted = ribbon(0), inCluster = ribbon(3);
  auto cluster = make<Ncluster>("Ncluster"), inner = make<Ncluster>("Ncluster");
  ASSERT_TRUE(cluster && inner);
  ASSERT_TRUE(root->append(NodeRef(listed.get())) && root->append(NodeRef(unlisted.get())) &&
              root->append(NodeRef(cluster.get())));
  ASSERT_TRUE(cluster->append(NodeRef(inCluster.get())) && cluster->append(NodeRef(group.get())) &&
              group->append(NodeRef(inner.get())));
  unlisted->setAttribPause(1);
  for (const bool inBattle : {false, true, false}) {
    SCOPED_TRACE(inBattle);
    orvix::engine::setBattleMode(root.get(), inBattle);
    EXPECT_EQ(listed->isPaused(), !inBattle);
    EXPECT_EQ(inCluster->isPaused(), !inBattle);
    EXPECT_FALSE(unlisted->isPaused());
    EXPECT_EQ(cluster->inBattle(), inBattle);
    EXPECT_EQ(inner->inBattle(), inBattle);
  }
  orvix::engine::setBattleMode(nullptr, true);
}

}  // namespace
}  // namespace orvix::test
