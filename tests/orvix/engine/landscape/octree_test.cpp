// The landscape octree: objects sorted by overlap (touching boxes do not
// overlap), the culled set for a frustum (inside, outside, crossing), the
// two refusals with their Info lines, and the pool that takes destroyed
// nodes back so a second tree allocates nothing.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <unordered_set>

#include "orvix/engine/frustum.h"
#include "orvix/engine/landscape/octree.h"
#include "orvix/kernel/kernel_server.h"
#include "support/capture_appender.h"

namespace orvix::test {
namespace {

using orvix::engine::Box;
using orvix::engine::Frustum;
using orvix::engine::Node;
using orvix::engine::landscape::Octree;

// A node whose world box is fixed at construction as a cube around a point. The flag argument of
// getWorldBox is ignored, so the octree sees the same box however it asks.
class OctreeTestNode : public Node {
 public:
  OctreeTestNode(float x, float y, float z, float half) {
    const float low[3] = {x - half, y - half, z - half}, high[3] = {x + half, y + half, z + half};
    worldBox.setMinMax(low, high);
  }
  Box& getWorldBox(Box& out, bool) override {
    out = worldBox;
    return out;
  }
  Box worldBox;
};

// A box-shaped view volume: inward planes at the given bounds.
Frustum boxVolume(float lowX, float highX, float lowY, float highY, float lowZ, float highZ) {
  // A point is inside when a*x + b*y + c*z + d is not negative for all six planes. With lowX 10
  // and highX 40, x = 12 gives 2 and 28, while x = 5 gives -5 on the first plane and is outside.
  Frustum f;
  const float planes[6][4] = {{1, 0, 0, -lowX},  {-1, 0, 0, highX}, {0, 1, 0, -lowY},
                              {0, -1, 0, highY}, {0, 0, 1, -lowZ},  {0, 0, -1, highZ}};
  for (int i = 0; i < 6; ++i) {
    f.planes[i].a = planes[i][0];
    f.planes[i].b = planes[i][1];
    f.planes[i].c = planes[i][2];
    f.planes[i].d = planes[i][3];
    f.planes[i].signsDirty = true;
  }
  return f;
}

class OctreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    // The order matters: the expected sets in the tests name objects by their index here, from 0
    // for a to 4 for e.
    const float places[][4] = {
        {-20, 0, -20, 1},  // a: one octant
        {20, 0, 20, 1},    // b
        {20, 0, -20, 1},   // c
        {33, 0, 0, 1},     // d: touches the root's box from outside
        {0, 0, 0, 1},      // e: in all eight octants
    };
    for (const auto& p : places)
      nodes_.push_back(std::make_unique<OctreeTestNode>(p[0], p[1], p[2], p[3]));
    // nodes_ owns the objects and list_ only borrows them. The trees also hold plain pointers, so
    // each test destroys its tree before the fixture frees the nodes.
    for (const auto& node : nodes_) list_.push_back(node.get());
  }
  // Pointers are turned into indexes so that a failed comparison prints readable numbers. A null
  // or unknown pointer is skipped here, so the cull test checks for null separately.
  std::set<int> named(const std::unordered_set<Node*>& found) const {
    std::set<int> names;
    for (size_t i = 0; i < nodes_.size(); ++i)
      if (found.count(nodes_[i].get()) != 0) names.insert(static_cast<int>(i));
    return names;
  }
  std::vector<std::unique_ptr<OctreeTestNode>> nodes_;
  std::vector<Node*> list_;
  CaptureAppender log_;
};

TEST_F(OctreeTest, CullFindsTheObjectsOfTheBoxesNotOutside) {
  Octree* root = Octree::createRoot(64, 8, 1, 32, 1, 0, 0, 0);
  root->InitStaticObjects(list_);
  // Object d spans x from 32 to 34 and the root's box ends at 32, so they share only a face and d
  // is left out.
  EXPECT_EQ(root->objects.size(), 4u) << "the touching box is not taken";
  struct Case {
    const char* name;
    Frustum frustum;
    std::set<int> expected;
  };
  // Index 3 is missing even from "everything", since d never entered the tree. In the positive
  // half e is still found, because its box from -1 to 1 crosses the plane at x = 0.
  Case cases[] = {
      {"everything", boxVolume(-100, 100, -100, 100, -100, 100), {0, 1, 2, 4}},
      {"the positive x half", boxVolume(0, 40, -40, 40, -40, 40), {1, 2, 4}},
      {"one corner", boxVolume(10, 40, -40, 40, 10, 40), {1}},
      {"nothing there", boxVolume(50, 60, -40, 40, -40, 40), {}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The null entry stands for a leftover of an earlier call. It must be gone afterwards, which
    // shows that Cull replaces the set's contents and does not add to them.
    std::unordered_set<Node*> found = {nullptr};  // cleared first
    root->Cull(c.frustum, found);
    EXPECT_EQ(named(found), c.expected);
    EXPECT_EQ(found.count(nullptr), 0u);
  }
  Octree::destroy(root);
}

TEST_F(OctreeTest, RefusedCallsLogAndChangeNothing) {
  Octree* root = Octree::createRoot(64, 8, 1, 32, 1, 0, 0, 0);
  root->InitStaticObjects(list_);
  log_.clear();
  // A tree takes its objects once. If the second call were accepted, the list could grow beyond 4
  // or the children be built again.
  root->InitStaticObjects(list_);
  EXPECT_EQ(root->objects.size(), 4u);
  EXPECT_EQ(log_.messages(),
            std::vector<std::string>{"[Octree::InitStaticObjects] Invalidate call\n"});
  Octree* child = nullptr;
  for (Octree* c : root->children)
    if (c != nullptr) child = c;
  ASSERT_NE(child, nullptr);
  EXPECT_NE(child->parent, nullptr);
  log_.clear();
  Frustum all = boxVolume(-100, 100, -100, 100, -100, 100);
  // The set holds d, which is not in the tree. A Cull that cleared the set first would lose it,
  // and one that went on would add others, so an unchanged set shows that the call was refused
  // before any work. Only the root may be culled.
  std::unordered_set<Node*> kept = {list_[3]};
  child->Cull(all, kept);
  EXPECT_EQ(kept, std::unordered_set<Node*>{list_[3]});
  EXPECT_EQ(log_.messages(), std::vector<std::string>{"[Octree::Cull] Invalidate call\n"});
  Octree::destroy(root);
  // A root of size 1 takes no objects at all and says so with a single line.
  Octree* tiny = Octree::createRoot(1, 0, 1, 1, 1, 0, 0, 0);
  log_.clear();
  tiny->InitStaticObjects(list_);
  EXPECT_TRUE(tiny->objects.empty());
  EXPECT_EQ(log_.messages().size(), 1u);
  Octree::destroy(tiny);
}

TEST_F(OctreeTest, AChildBoxShrinksToItsObjectsAndEmptyChildrenGoBack) {
  Octree* root = Octree::createRoot(64, 32, 1, 32, 1, 0, 0, 0);
  root->InitStaticObjects({list_[0]});
  int filled = 0;
  // One object can sit in several children, so the loop checks every child that exists. Each box
  // has shrunk to the object: x from -21 to -19 gives centre -20 and half size 1.
  for (Octree* child : root->children) {
    if (child == nullptr) continue;
    ++filled;
    EXPECT_EQ(child->size, 32);
    EXPECT_FLOAT_EQ(child->boxCentre[0], -20);
    EXPECT_FLOAT_EQ(child->boxHalfExtent[0], 1);
    for (Octree* grandchild : child->children) EXPECT_EQ(grandchild, nullptr) << "size at minSize";
  }
  // Octant bits 2, 1, 0 for x, y, z, set for the negative halves: the
  // object at negative x and z with y in [-1, 1] is in octants 5 and 7.
  EXPECT_EQ(filled, 2);
  // The bits are worth 4 for x, 2 for y and 1 for z: negative x and z give 4 + 1 = 5, and the part
  // below y = 0 adds 2 to make 7.
  EXPECT_NE(root->children[5], nullptr);
  EXPECT_NE(root->children[7], nullptr);
  Octree::destroy(root);
}

TEST_F(OctreeTest, ASecondTreeAfterDestroyAllocatesNoNode) {
  Octree* first = Octree::createRoot(64, 8, 1, 32, 1, 0, 0, 0);
  first->InitStaticObjects(list_);
  // The pool's counters are shared by all trees in the process, so the test compares values taken
  // before and after and does not expect exact totals.
  const size_t made = Octree::poolMade();
  EXPECT_GE(made, 64u);
  Octree::destroy(first);
  const size_t waiting = Octree::poolWaiting();
  Octree* second = Octree::createRoot(64, 8, 1, 32, 1, 0, 0, 0);
  // A node from the pool may have been a child with objects in the first tree, so the new root
  // must come back with its octant and list reset.
  EXPECT_EQ(second->octant, -1);
  EXPECT_TRUE(second->objects.empty());
  second->InitStaticObjects(list_);
  EXPECT_EQ(Octree::poolMade(), made) << "every node came back from the pool";
  Octree::destroy(second);
  // The same number waiting as after the first destroy shows that no node was lost or handed back
  // twice.
  EXPECT_EQ(Octree::poolWaiting(), waiting);
}

}  // namespace
}  // namespace orvix::test
