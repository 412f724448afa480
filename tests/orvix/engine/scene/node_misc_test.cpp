// Reference boxes, cloning, the physics world and space, exInfo searches
// and destruction.
#include <tinyxml.h>

#include <string>

#include "orvix/engine/collision_library.h"
#include "scene_fixture.h"
#include "support/non_finite_cases.h"

namespace orvix::test {
namespace {

class NodeMiscTest : public SceneTest {};

// A text without six numbers keeps the box it had, with an Info line.
TEST_F(NodeMiscTest, ReferenceBoxReadsAllSixNumbersOrNothing) {
  struct Case {
    const char* text;
    float expected[6];
    bool logged;
  };
  // The rows with too few or unreadable numbers expect the earlier 9s in all six places. "1,2,3"
  // must not give 1, 2, 3, 9, 9, 9, a box mixed from two texts.
  const Case cases[] = {
      {"1,2,3,4,5,6", {1, 2, 3, 4, 5, 6}, false},
      {"1.5,2,3,4,5,6.25", {1.5f, 2, 3, 4, 5, 6.25f}, false},
      {"1,2,3", {9, 9, 9, 9, 9, 9}, true},
      {"", {9, 9, 9, 9, 9, 9}, true},
      {"a,b,c,d,e,f", {9, 9, 9, 9, 9, 9}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    NodeRef node = make("Node");
    TiXmlElement first("node");
    first.SetAttribute("refaabb", "9,9,9,9,9,9");
    node->loadAttribute(&first);
    // Cleared after the first load, so the logged flag reflects the second text alone.
    log_.clear();
    TiXmlElement second("node");
    second.SetAttribute("refaabb", c.text);
    // Loading reports success even when the box text is unusable; one bad attribute does not fail
    // the node.
    EXPECT_TRUE(node->loadAttribute(&second));
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(node->getReferenceBox()[i], c.expected[i]);
    EXPECT_EQ(log_.contains("refaabb"), c.logged);
  }
}

// Six numbers of which one is no finite number keep the box it had, with
// one Error line, wherever the bad one stands.
TEST_F(NodeMiscTest, ReferenceBoxWithANumberThatIsNotFiniteIsRefused) {
  // The same node serves all the texts, so its box of 9s has to survive every refusal in turn.
  NodeRef node = make("Node");
  TiXmlElement first("node");
  first.SetAttribute("refaabb", "9,9,9,9,9,9");
  node->loadAttribute(&first);
  for (const char* bad : kNonFiniteTexts) {
    const std::string b = bad;
    // Puts the bad number first, third and last. With the last position, five good numbers have
    // already been read, so a parser that stored them as it went would be caught.
    for (const std::string& text : {b + ",2,3,4,5,6", "1,2," + b + ",4,5,6", "1,2,3,4,5," + b}) {
      SCOPED_TRACE(text);
      log_.clear();
      TiXmlElement element("node");
      element.SetAttribute("refaabb", text.c_str());
      EXPECT_TRUE(node->loadAttribute(&element));
      for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(node->getReferenceBox()[i], 9.0f);
      ASSERT_EQ(log_.errorMessages().size(), 1u);
      EXPECT_EQ(log_.errorMessages()[0].rfind("[parseReferenceBox] refused (", 0), 0u);
      // Calls the parser directly with a prefilled array: on false the caller's six values must be
      // untouched, so a caller may pass its live box.
      float box[6] = {7, 7, 7, 7, 7, 7};
      EXPECT_FALSE(orvix::engine::parseReferenceBox(text.c_str(), box));
      for (float value : box) EXPECT_EQ(value, 7.0f);
    }
  }
}

TEST_F(NodeMiscTest, ReferenceBoxIsWrittenOnlyForLoadedNodesWithABox) {
  struct Case {
    bool loaded;
    float extentX;
    bool written;
  };
  // Both conditions are needed: the second row has a box but is not loaded, and the third is
  // loaded but its extent of 0.001 is too small to count as a box.
  const Case cases[] = {{true, 2.0f, true}, {false, 2.0f, false}, {true, 0.001f, false}};
  for (const Case& c : cases) {
    auto node = makeDrawable();
    node->testBox.extent[0] = c.extentX;
    if (c.loaded) node->load(nullptr, nullptr);
    // Writes the stored box directly, after any load, so saving sees the case's extents without a
    // bounds refresh.
    node->box() = node->testBox;
    TiXmlElement element("node");
    node->saveAttribute(&element);
    EXPECT_EQ(element.Attribute("refaabb") != nullptr, c.written);
  }
}

TEST_F(NodeMiscTest, CloneCopiesPersistentAttributesAndLoads) {
  auto node = makeDrawable();
  node->setAttribPriority(7);
  node->setAttribExInfo("tag");
  node->setAttribReflection(1);
  NodeRef copy;
  node->clone(copy, nullptr);
  // The copy must have the dynamic class of its source; a plain Node would make this cast null and
  // end the test before the attributes are compared.
  auto* drawable = dynamic_cast<TestDrawable*>(copy.get());
  ASSERT_NE(drawable, nullptr);
  EXPECT_EQ(drawable->attribPriority(), 7);
  EXPECT_EQ(drawable->attribExInfo(), "tag");
  EXPECT_EQ(drawable->attribReflection(), 1);
  // The count belongs to the copy: cloning loaded it, and did so once.
  EXPECT_EQ(drawable->count("load -"), 1);
}

TEST_F(NodeMiscTest, PhysicsWorldAndSpaceAreFoundUpTheParentChain) {
  ASSERT_TRUE(orvix::engine::startCollisionLibrary());
  // Taken after the library has started, so the library's own start-up memory does not enter the
  // comparison at the end.
  const int64_t before = orvix::engine::g_CollisionMemoryUse.load();
  GroupRef root = makeGroup(), middle = makeGroup();
  NodeRef leaf = make("Node");
  root->append(middle);
  middle->append(leaf);
  EXPECT_EQ(leaf->getODEWorld(), nullptr);
  // The world sits on root and the space on middle, so leaf has to climb two levels for one and
  // one level for the other. Lookups go only upwards: root does not see the space of its child.
  root->createODEWorld();
  middle->createODESpace();
  EXPECT_GT(orvix::engine::g_CollisionMemoryUse.load(), before);
  EXPECT_EQ(leaf->getODEWorld(), root->getODEWorld());
  EXPECT_EQ(leaf->getCollisionSpace(), middle->getCollisionSpace());
  EXPECT_EQ(root->getCollisionSpace(), nullptr);
  auto* world = root->getODEWorld();
  // A second create keeps the existing world and logs a line. Replacing it would leave earlier
  // users of the pointer with a stale world.
  root->createODEWorld();
  EXPECT_EQ(root->getODEWorld(), world);
  EXPECT_TRUE(log_.contains("[Node::createODEWorld]already created.\r\n"));
  middle->createODESpace();
  EXPECT_TRUE(log_.contains("[Node::createODESpace]already created.\r\n"));
  // Both groups must lose their last reference before the memory is compared. Clearing root drops
  // its hold on middle; without that, middle.reset() would leave the space alive for as long as
  // root held the group. The leaf may stay, since it owns neither a world nor a space.
  middle->remove(leaf);
  root->clear();
  root.reset();
  middle.reset();
  EXPECT_EQ(orvix::engine::g_CollisionMemoryUse.load(), before);
}

TEST_F(NodeMiscTest, FindByExInfoSearchesDepthFirstGroupBeforeChildren) {
  GroupRef root = makeGroup(), inner = makeGroup();
  NodeRef a = make("Node"), b = make("Node");
  // The tree is root [inner [a], b]. Both a and b carry "x", and a wins because inner's subtree is
  // searched before root's next child, although b is nearer to the root.
  root->append(inner);
  inner->append(a);
  root->append(b);
  a->setAttribExInfo("x");
  b->setAttribExInfo("x");
  inner->setAttribExInfo("y");
  root->setAttribExInfo("r");
  EXPECT_EQ(root->findByExInfo("x"), a.get());
  EXPECT_EQ(root->findByExInfo("y"), inner.get());
  // The comparison is case-sensitive, so "X" does not find "x".
  EXPECT_EQ(root->findByExInfo("X"), nullptr);
}

TEST_F(NodeMiscTest, EmptyExInfoMatchesTheEmptyText) {
  NodeRef node = make("Node");
  EXPECT_EQ(node->findByExInfo(""), node.get());
}

TEST_F(NodeMiscTest, OcclusionRecordsStartVisible) {
  NodeRef node = make("Node");
  for (int slot = 0; slot < Node::kOcclusionSlots; ++slot) {
    // Every valid slot starts with a non-zero sample count and no pending query, so a node counts
    // as visible before any occlusion result has arrived.
    auto* record = node->getOcclusionRecord(slot);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->visibleSamples, 1000u);
    EXPECT_FALSE(record->pending);
  }
  // An index past the end or below zero gives null instead of a neighbouring record, so callers
  // with a computed slot must check the result.
  EXPECT_EQ(node->getOcclusionRecord(8), nullptr);
  EXPECT_EQ(node->getOcclusionRecord(-1), nullptr);
}

}  // namespace
}  // namespace orvix::test
