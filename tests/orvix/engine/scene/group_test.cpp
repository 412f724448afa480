// Group edits: parents, matrices, update flags, boxes, queued script edits,
// clone order, transfer, and the refusals that keep trees finite.
#include "orvix/engine/tree_limits.h"
#include "scene_fixture.h"

namespace orvix::test {
namespace {

// The helper returns raw pointers in child order, so a test can compare the whole list at once.
// They hold no reference and are good only while the test's own refs or the group keep the nodes
// alive.
class GroupTest : public SceneTest {
 protected:
  static std::vector<Node*> childrenOf(const GroupRef& group) {
    std::vector<Node*> out;
    for (const auto& child : group->children()) out.push_back(child.get());
    return out;
  }
};

// The group gets its matrix and update flag before any child arrives, so whatever the child shows
// must have come from append. The translation's x sits at row 0, column 3, hence the 1. Appending
// a again turns the order a, b into b, a without a second entry.
TEST_F(GroupTest, AppendGivesTheGroupsPlaceAndFlagsAndMovesRepeatsToTheEnd) {
  GroupRef group = makeGroup();
  orvix::math::Matrix44f world;
  world.MakeTranslation(1, 2, 3);
  group->setMatrices(world, world, false);
  group->setUpdateEnabled(true);
  NodeRef a = make("Node"), b = make("Node");
  group->append(a);
  group->append(b);
  EXPECT_EQ(a->getParent(), group.get());
  EXPECT_EQ(a->getWorldMatrix().get(0, 3), 1.0f);
  EXPECT_TRUE(a->isUpdateEnabledFlag());
  group->append(a);
  EXPECT_EQ(childrenOf(group), (std::vector<Node*>{b.get(), a.get()}));
}

TEST_F(GroupTest, AppendToAnotherGroupLeavesTheOldOneDirty) {
  GroupRef first = makeGroup(), second = makeGroup();
  NodeRef node = make("Node");
  first->append(node);
  // The flag is lowered first, so the dirty state seen below can only come from losing the node.
  first->setBoundsDirty(false);
  second->append(node);
  EXPECT_TRUE(first->children().empty());
  EXPECT_TRUE(first->isBoundsDirty());
  EXPECT_EQ(node->getParent(), second.get());
}

// Removing a child of another group, or an empty reference, returns false and must not detach the
// node from its real parent. Only the group that holds it can take it out.
TEST_F(GroupTest, RemoveOfAStrangerChangesNothing) {
  GroupRef group = makeGroup(), other = makeGroup();
  NodeRef node = make("Node");
  other->append(node);
  EXPECT_FALSE(group->remove(node));
  EXPECT_FALSE(group->remove(NodeRef()));
  EXPECT_EQ(node->getParent(), other.get());
  EXPECT_TRUE(other->remove(node));
  EXPECT_EQ(node->getParent(), nullptr);
  EXPECT_FALSE(node->isUpdateEnabledFlag());
}

// One edit waits in each queue, so both have to be emptied. The child's x offset goes from 5 back
// to 0, but its update flag stays up: clear resets the place and the parent, not the flag.
TEST_F(GroupTest, ClearLeavesChildrenUnparentedAtIdentityAndDropsQueuedEdits) {
  GroupRef group = makeGroup();
  orvix::math::Matrix44f world;
  world.MakeTranslation(5, 0, 0);
  group->setMatrices(world, world, false);
  group->setUpdateEnabled(true);
  NodeRef node = make("Node"), queued = make("Node");
  group->append(node);
  group->queueAppend(queued.get());
  group->queueRemove(node.get());
  group->clear();
  EXPECT_EQ(node->getParent(), nullptr);
  EXPECT_EQ(node->getWorldMatrix().get(0, 3), 0.0f);
  EXPECT_TRUE(node->isUpdateEnabledFlag());
  EXPECT_TRUE(group->pendingAppends().empty());
  EXPECT_TRUE(group->pendingRemoves().empty());
}

// A name reused in a scene file can ask a group to hold itself or an
// ancestor; every tree walk would then recurse without end.
TEST_F(GroupTest, AppendRefusesCycles) {
  // The tree is root over middle over leaf. Refusing root under leaf takes a walk up the whole
  // parent chain, since root is two levels above and not leaf's direct parent.
  GroupRef root = makeGroup(), middle = makeGroup(), leaf = makeGroup();
  root->append(middle);
  middle->append(leaf);
  struct Case {
    const char* label;
    Group* target;
    Group* node;
  };
  const Case cases[] = {
      {"itself", root.get(), root.get()},
      {"its parent", leaf.get(), middle.get()},
      {"its root", leaf.get(), root.get()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Clearing the log on each pass keeps the message of an earlier case from passing for this
    // one.
    log_.clear();
    EXPECT_FALSE(c.target->append(NodeRef(c.node)));
    EXPECT_TRUE(log_.contains("would contain itself"));
  }
  // An accepted append takes the node from its old parent. The refusal has to come before that
  // step, or middle would be missing from root here.
  EXPECT_EQ(childrenOf(root), std::vector<Node*>{middle.get()});
  EXPECT_EQ(childrenOf(middle), std::vector<Node*>{leaf.get()});
  EXPECT_EQ(root->getParent(), nullptr);
}

// With a limit of 256 the loop leaves 255 groups in the chain, so one plain node below the last
// group reaches level 256 and is accepted.
TEST_F(GroupTest, AppendRefusesTreesBeyondTheDepthLimit) {
  std::vector<GroupRef> chain{makeGroup()};
  for (int i = 1; i < orvix::engine::kMaxTreeDepth - 1; ++i) {
    chain.push_back(makeGroup());
    ASSERT_TRUE(chain[i - 1]->append(chain[i])) << i;
  }
  NodeRef deepest = make("Node");
  EXPECT_TRUE(chain.back()->append(deepest));
  NodeRef tooDeep = make("Node");
  // The holder alone would fit at level 256, but its child would land on 257. The check must
  // therefore count the levels below the appended node as well as those above it.
  GroupRef holder = makeGroup();
  holder->append(tooDeep);
  EXPECT_FALSE(chain.back()->append(holder));
  EXPECT_TRUE(log_.contains("deeper than 256 levels"));
  EXPECT_EQ(holder->getParent(), nullptr);
}

// The node is queued for both edits in either order and ends up outside the group each time. If
// removes ran first, they would find nothing and the append would leave it inside. The null append
// is queued to show that applying the edits copes with it.
TEST_F(GroupTest, QueuedAppendsRunBeforeQueuedRemoves) {
  for (bool removeFirst : {false, true}) {
    GroupRef group = makeGroup();
    NodeRef node = make("Node");
    if (removeFirst) group->queueRemove(node.get());
    group->queueAppend(node.get());
    if (!removeFirst) group->queueRemove(node.get());
    group->queueAppend(nullptr);
    // Queueing alone leaves the child list as it was; the edits take effect in
    // applyPendingChildChanges.
    EXPECT_TRUE(group->children().empty());
    group->applyPendingChildChanges();
    EXPECT_TRUE(group->children().empty()) << removeFirst;
    EXPECT_EQ(node->getParent(), nullptr);
  }
}

// Two different ticks are tried, so the second request cannot pass just because the box was
// already asked for in the same frame.
TEST_F(GroupTest, EmptyGroupHasAZeroBoxAndStaysDirty) {
  GroupRef group = makeGroup();
  for (uint32_t tick = 2; tick < 4; ++tick) {
    orvix::glrender::g_FrameTick = tick;
    const auto& box = group->getBoundingBox(true);
    EXPECT_EQ(box.extent[0], 0.0f);
    EXPECT_TRUE(group->isBoundsDirty());
  }
}

// Box a spans -1 to 1 on x and box b, centred on 4, spans 3 to 5, so the union runs from -1 to 5.
// Moving b to 10 makes it end at 11. Only the group is told to expand, yet root reports 11 and
// stays not dirty, so the growth travels up the parents.
TEST_F(GroupTest, BoxIsTheUnionOfTheChildrenAndExpandsUpward) {
  GroupRef root = makeGroup(), group = makeGroup();
  auto a = makeDrawable(), b = makeDrawable();
  a->testBox.extent[0] = a->testBox.extent[1] = a->testBox.extent[2] = 1.0f;
  b->testBox = a->testBox;
  b->testBox.center[0] = 4.0f;
  root->append(group);
  group->append(a);
  group->append(b);
  const auto& box = root->getBoundingBox(true);
  EXPECT_FLOAT_EQ(box.minimum(0), -1.0f);
  EXPECT_FLOAT_EQ(box.maximum(0), 5.0f);
  EXPECT_FALSE(root->isBoundsDirty());
  b->box().center[0] = 10.0f;
  group->expandBounds(b.get());
  EXPECT_FLOAT_EQ(root->getBoundingBox(false).maximum(0), 11.0f);
  EXPECT_FALSE(root->isBoundsDirty());
}

// The children are of different classes and carry different marks, so the checks catch a swapped
// order, a child cloned as a plain Node, and a copy that shares the original's children.
TEST_F(GroupTest, CloneHoldsClonesOfTheChildrenInOrder) {
  GroupRef group = makeGroup();
  NodeRef a = make("Node"), b = make("TestDrawable");
  a->setAttribExInfo("a");
  b->setAttribExInfo("b");
  group->append(a);
  group->append(b);
  NodeRef copy;
  group->clone(copy, nullptr);
  auto* copied = dynamic_cast<Group*>(copy.get());
  ASSERT_NE(copied, nullptr);
  ASSERT_EQ(copied->children().size(), 2u);
  EXPECT_EQ(copied->children()[0]->attribExInfo(), "a");
  EXPECT_STREQ(copied->children()[1]->GetClassName(), "TestDrawable");
  EXPECT_NE(copied->children()[0].get(), a.get());
}

// The source has a queued append but no queued remove. The destination therefore takes over the
// append queue, while its own queued remove survives because an empty queue replaces nothing.
// Moved children go behind those already there.
TEST_F(GroupTest, TransferMovesChildrenAndReplacesOnlyNonEmptyQueues) {
  GroupRef source = makeGroup(), destination = makeGroup();
  NodeRef kept = make("Node"), moved = make("Node"), queued = make("Node"), waiting = make("Node");
  destination->append(kept);
  destination->queueRemove(waiting.get());
  source->append(moved);
  source->queueAppend(queued.get());
  source->transferChildrenTo(destination.get());
  EXPECT_TRUE(source->children().empty());
  EXPECT_TRUE(source->pendingAppends().empty());
  EXPECT_EQ(childrenOf(destination), (std::vector<Node*>{kept.get(), moved.get()}));
  EXPECT_EQ(moved->getParent(), destination.get());
  ASSERT_EQ(destination->pendingAppends().size(), 1u);
  EXPECT_EQ(destination->pendingRemoves().size(), 1u);
}

// Inner is itself a child of the source, so moving the children into it would make it its own
// child. Nothing may move at all.
TEST_F(GroupTest, TransferIntoItsOwnSubtreeIsRefused) {
  GroupRef source = makeGroup(), inner = makeGroup();
  source->append(inner);
  source->transferChildrenTo(inner.get());
  EXPECT_EQ(childrenOf(source), std::vector<Node*>{inner.get()});
  EXPECT_TRUE(inner->children().empty());
}

// Switching on twice must not call for switching off twice: a single false lowers the child's flag
// again.
TEST_F(GroupTest, UpdateFlagReachesChildrenAndIsQueuedOnce) {
  GroupRef group = makeGroup();
  NodeRef child = make("Node");
  group->append(child);
  group->setUpdateEnabled(true);
  group->setUpdateEnabled(true);
  EXPECT_TRUE(child->isUpdateEnabledFlag());
  group->setUpdateEnabled(false);
  EXPECT_FALSE(child->isUpdateEnabledFlag());
}

}  // namespace
}  // namespace orvix::test
