// The tree: handles as serial numbers from its registry, adding under
// collapsed folders, folding with event 16 and the selection moving to a
// collapsed ancestor, the row layout with indents, presses, clicks and
// double clicks that fold, the toggle buttons, removal with event 15, the
// arrow keys called directly, and a deep tree built and removed without
// recursion.
#include <string>
#include <vector>

#include "orvix/engine/gui/gui_tree.h"
#include "support/gui_test_fixture.h"

namespace tree_tests {

using orvix::engine::GUI_tree;
using orvix::engine::kNoTreeNode;
using orvix::engine::kTreeFolder;
using orvix::engine::TreeHandle;
using orvix::test::GuiTest;
using orvix::test::SeenEvent;

class Tree : public GuiTest {
 public:
  // A tree at (10, 10) of 200x150 with a left margin of 4.
  orvix::utils::AutoRef<GUI_tree> makeTree() {
    auto tree = make<GUI_tree>("tree", {10, 10, 200, 150}, nullptr, 3, "tree");
    const int32_t border[4] = {4, 0, 0, 0};
    tree->setBorder(border);
    return tree;
  }

  // The tree's events as "type:data1:data2" words.
  std::string treeEvents() {
    std::string out;
    for (const SeenEvent& event : drain())
      if (event.widget == "tree")
        out += std::to_string(event.type) + ":" + std::to_string(event.data1) + ":" +
               std::to_string(event.data2) + " ";
    return out;
  }

  // The screen y of a row's middle.
  static int32_t rowY(int32_t row) { return 10 + row * 20 + 10; }
};

TEST_F(Tree, HandlesAreRegisteredSerialNumbers) {
  auto tree = makeTree();
  const TreeHandle folder = tree->addNode("folder", kTreeFolder, kNoTreeNode, -1);
  const TreeHandle leaf = tree->addNode("leaf", 0, folder, -1);
  EXPECT_NE(folder, kNoTreeNode);
  EXPECT_NE(leaf, folder);
  EXPECT_EQ(tree->addNode("orphan", 0, 12345, -1), kNoTreeNode) << "an unknown parent";
  EXPECT_EQ(tree->getChildCount(12345), 0);
  EXPECT_EQ(tree->getChild(12345, 0), kNoTreeNode);
  EXPECT_EQ(tree->getIndexInParent(12345), -1);
  tree->setSelected(12345, true);
  EXPECT_EQ(tree->getSelected(), kNoTreeNode);
  tree->setExpanded(12345, true);
  EXPECT_EQ(treeEvents(), "");
  const TreeHandle first = tree->addNode("first", 0, folder, 0);
  EXPECT_EQ(tree->getChild(folder, 0), first) << "inserted before the child at the index";
  EXPECT_EQ(tree->getIndexInParent(leaf), 1);
  EXPECT_EQ(tree->getChildCount(kNoTreeNode), 1);
}

TEST_F(Tree, ExpandingPlacesTheChildrenAndPostsEvent16) {
  auto tree = makeTree();
  const TreeHandle root = tree->addNode("root", kTreeFolder, kNoTreeNode, -1);
  const TreeHandle other = tree->addNode("other", 0, kNoTreeNode, -1);
  const TreeHandle folder = tree->addNode("folder", kTreeFolder, root, -1);
  const TreeHandle leaf = tree->addNode("leaf", 0, root, -1);
  tree->updateLayout();
  EXPECT_FALSE(tree->getLabel(folder)->isShown()) << "under a collapsed parent";
  EXPECT_EQ(tree->getLabel(other)->getY(), 20);
  drain();
  tree->setExpanded(root, true);
  EXPECT_EQ(treeEvents(), "16:0:" + std::to_string(root) + " ");
  tree->updateLayout();
  // Depth 1 with indent 30 and rows of 20, after the left margin of 4.
  EXPECT_EQ(tree->getToggle(folder)->getX(), 4 + 30);
  EXPECT_EQ(tree->getLabel(folder)->getX(), 4 + 50);
  EXPECT_EQ(tree->getLabel(leaf)->getX(), 4 + 30);
  EXPECT_EQ(tree->getLabel(leaf)->getY(), 40);
  EXPECT_EQ(tree->getLabel(other)->getY(), 60);
  EXPECT_EQ(tree->getLabel(leaf)->getWidth(), 200 - 34);
  EXPECT_EQ(tree->getToggle(root)->getCaption(), "+");
  tree->setExpanded(folder, true);
  EXPECT_EQ(treeEvents(), "") << "a folder without children does not open";
}

TEST_F(Tree, CollapsingMovesTheSelectionToTheCollapsedAncestor) {
  auto tree = makeTree();
  const TreeHandle root = tree->addNode("root", kTreeFolder, kNoTreeNode, -1);
  const TreeHandle folder = tree->addNode("folder", kTreeFolder, root, -1);
  const TreeHandle leaf = tree->addNode("leaf", 0, folder, -1);
  tree->setExpanded(root, true);
  tree->setExpanded(folder, true);
  tree->setSelected(leaf, false);
  drain();
  tree->setExpanded(root, false);
  EXPECT_EQ(tree->getSelected(), root);
  EXPECT_EQ(treeEvents(), "16:0:" + std::to_string(root) + " 15:" + std::to_string(root) + ":0 ");
}

TEST_F(Tree, DoubleClickOnAFolderLabelSelectsAndToggles) {
  auto tree = makeTree();
  const TreeHandle folder = tree->addNode("folder", kTreeFolder, kNoTreeNode, -1);
  tree->addNode("leaf", 0, folder, -1);
  drain();
  const std::string handle = std::to_string(folder);
  click(100, rowY(0));
  EXPECT_EQ(tree->getSelected(), folder);
  clock_.advance(100);
  click(100, rowY(0));
  EXPECT_EQ(
      treeEvents(),
      "0:1:" + std::to_string(orvix::engine::PackPosition(100, rowY(0))) + " 15:" + handle +
          ":0 11:" + handle + ":" + std::to_string(orvix::engine::PackPosition(100, rowY(0))) +
          " 3:" + handle + ":" + std::to_string(orvix::engine::PackPosition(100, rowY(0))) +
          " 0:1:" + std::to_string(orvix::engine::PackPosition(100, rowY(0))) + " 11:" + handle +
          ":" + std::to_string(orvix::engine::PackPosition(100, rowY(0))) + " 5:" + handle + ":" +
          std::to_string(orvix::engine::PackPosition(100, rowY(0))) + " 16:0:" + handle + " ");
  EXPECT_TRUE(tree->isExpanded(folder));
}

TEST_F(Tree, OnlyTheTimeCountsForADoubleClick) {
  auto tree = makeTree();
  tree->addNode("a", 0, kNoTreeNode, -1);
  const TreeHandle b = tree->addNode("b", 0, kNoTreeNode, -1);
  click(100, rowY(0));
  clock_.advance(100);
  drain();
  click(100, rowY(1));
  bool doubleOnB = false;
  for (const SeenEvent& event : drain())
    doubleOnB |= event.type == orvix::engine::kEventDoubleClick && event.data1 == b;
  EXPECT_TRUE(doubleOnB);
}

TEST_F(Tree, PressBelowTheRowsDeselects) {
  auto tree = makeTree();
  const TreeHandle a = tree->addNode("a", 0, kNoTreeNode, -1);
  tree->setSelected(a, false);
  drain();
  click(100, rowY(5));
  EXPECT_EQ(tree->getSelected(), kNoTreeNode);
  bool deselected = false;
  for (const SeenEvent& event : drain())
    deselected |= event.type == orvix::engine::kEventSelection && event.data1 == 0;
  EXPECT_TRUE(deselected);
}

TEST_F(Tree, TheToggleButtonFoldsAndHoverPlacesTheBar) {
  auto tree = makeTree();
  const TreeHandle folder = tree->addNode("folder", kTreeFolder, kNoTreeNode, -1);
  tree->addNode("leaf", 0, folder, -1);
  tree->updateLayout();
  click(10 + 4 + 5, rowY(0));
  EXPECT_TRUE(tree->isExpanded(folder));
  manager_->inputMouseMove(0, 100, rowY(1));
  EXPECT_EQ(tree->getHover(), tree->getChild(folder, 0));
  ASSERT_NE(tree->getHoverBar(), nullptr);
  EXPECT_TRUE(tree->getHoverBar()->isShown());
  EXPECT_EQ(tree->getHoverBar()->getY(), 20);
  manager_->inputMouseMove(0, 300, 200);
  EXPECT_FALSE(tree->getHoverBar()->isShown());
}

TEST_F(Tree, ClearingPostsADeselection) {
  auto tree = makeTree();
  const TreeHandle a = tree->addNode("a", kTreeFolder, kNoTreeNode, -1);
  const TreeHandle b = tree->addNode("b", 0, a, -1);
  tree->setSelected(b, false);
  drain();
  tree->clearNodes();
  EXPECT_EQ(treeEvents(), "15:0:0 ");
  EXPECT_FALSE(tree->isNode(a));
  EXPECT_EQ(tree->getChildCount(kNoTreeNode), 0);
}

TEST_F(Tree, ArrowKeysCalledDirectly) {
  auto tree = makeTree();
  const TreeHandle a = tree->addNode("a", kTreeFolder, kNoTreeNode, -1);
  const TreeHandle a1 = tree->addNode("a1", 0, a, -1);
  const TreeHandle b = tree->addNode("b", 0, kNoTreeNode, -1);
  tree->setSelected(a, false);
  EXPECT_EQ(tree->handleKey(91), orvix::engine::kNotHandled);
  EXPECT_TRUE(tree->isExpanded(a));
  tree->handleKey(89);
  EXPECT_EQ(tree->getSelected(), a1);
  tree->handleKey(89);
  EXPECT_EQ(tree->getSelected(), b);
  tree->handleKey(89);
  EXPECT_EQ(tree->getSelected(), b) << "the last visible node";
  tree->handleKey(88);
  EXPECT_EQ(tree->getSelected(), a1) << "the previous sibling's last visible descendant";
  tree->handleKey(88);
  EXPECT_EQ(tree->getSelected(), a);
  tree->handleKey(90);
  EXPECT_FALSE(tree->isExpanded(a));
}

TEST_F(Tree, ADeepTreeIsPlacedAndRemovedWithoutRecursion) {
  auto tree = makeTree();
  constexpr int kDepth = 20000;
  TreeHandle parent = kNoTreeNode;
  std::vector<TreeHandle> chain;
  for (int i = 0; i < kDepth; ++i) {
    parent = tree->addNode("n", kTreeFolder, parent, -1);
    chain.push_back(parent);
  }
  for (TreeHandle node : chain) tree->setExpanded(node, true);
  tree->updateLayout();
  EXPECT_EQ(tree->getLabel(chain.back())->getY(), (kDepth - 1) * 20);
  drain();
  tree->clearNodes();
  EXPECT_EQ(tree->getChildCount(kNoTreeNode), 0);
  EXPECT_FALSE(tree->isNode(chain.back()));
}

}  // namespace tree_tests
