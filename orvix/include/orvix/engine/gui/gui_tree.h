#pragma once
// The tree: an indented, expandable tree of text nodes in a scrolling
// window. Every node has a caption label and, as a folder, a toggle
// button; the tree places them row by row, highlights the hovered row,
// styles the selected node, and reports clicks, double clicks, selection
// changes and folding as GUI events. Nodes are named by handles: 32-bit
// serial numbers looked up in the tree's registry, so that they travel in
// the 32-bit data words of events; 0 is "none" and a handle the registry
// does not hold is refused. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orvix/engine/gui/gui_window.h"

namespace orvix::engine {

using TreeHandle = uint32_t;
constexpr TreeHandle kNoTreeNode = 0;
constexpr int32_t kTreeFolder = 1;

class GUI_tree : public GUI_window {
 public:
  GUI_tree();
  ~GUI_tree() override;

  void onDestroy() override;
  void requestLayout() override {}
  const char* getTypeName() const override { return "window"; }
  int32_t processMouse(const MouseInput& input, Manager* manager) override;
  void updateLayout() override;

  // A node under parent (kNoTreeNode: a root) before the child at index
  // (out of range: appended); kNoTreeNode for an unknown parent.
  TreeHandle addNode(const char* text, int32_t flags, TreeHandle parent, int32_t index);
  void clearNodes();
  void setExpanded(TreeHandle node, bool expanded);
  bool isExpanded(TreeHandle node) const;
  void setSelected(TreeHandle node, bool notify);
  TreeHandle getSelected() const { return selectedNode_; }
  TreeHandle getHover() const { return hoverNode_; }
  int32_t getChildCount(TreeHandle node) const;
  TreeHandle getChild(TreeHandle node, int32_t index) const;
  int32_t getIndexInParent(TreeHandle node) const;
  bool isNode(TreeHandle node) const { return nodes_.count(node) != 0; }
  // The node's caption label and toggle button (null when none).
  Widget* getLabel(TreeHandle node) const;
  Widget* getToggle(TreeHandle node) const;
  // The visible node whose row holds the screen point, or kNoTreeNode.
  TreeHandle nodeAt(int32_t x, int32_t y);

  void setItemHeight(int32_t height);
  int32_t getItemHeight() const { return itemHeight_; }
  void setLevelIndent(int32_t indent);
  int32_t getLevelIndent() const { return levelIndent_; }
  void setSelStyle(const char* style);
  void setMouseOnStyle(const char* style);
  void setFolderStyles(const char* open, const char* close);
  void setShowFolderText(bool show);
  Widget* getHoverBar() const { return hoverBar_.get(); }
  bool isTreeLayoutDirty() const { return treeLayoutDirty_; }
  // A key while the tree holds the keyboard focus: the arrows move the
  // selection and fold (answering 2, so the key travels on). The manager's
  // focus rule gives the focus to edit boxes only, so processMouse reaches
  // this only where a host lets a tree hold it.
  int32_t handleKey(uint32_t key);

 private:
  struct Node {
    TreeHandle handle = kNoTreeNode;
    orvix::utils::AutoRef<Widget> toggle;
    orvix::utils::AutoRef<Widget> label;
    std::vector<TreeHandle> children;
    TreeHandle parent = kNoTreeNode;
    bool expanded = false;
    int32_t flags = 0;
  };

  Node* find(TreeHandle node);
  const Node* find(TreeHandle node) const;
  const std::vector<TreeHandle>& siblingsOf(const Node& node) const;
  TreeHandle nextHandle();
  orvix::utils::AutoRef<Widget> makeNodeLabel(const char* text);
  void restyleToggle(Node& node);
  void placeNodes();
  void hideSubtree(const Node& node);
  void updateHoverBar();
  void setHover(TreeHandle node);
  TreeHandle lastVisibleDescendant(TreeHandle node) const;
  TreeHandle nextVisible(TreeHandle node) const;
  int32_t processCaptured(const MouseInput& input, Manager* manager);

  int32_t itemHeight_ = 20;
  int32_t levelIndent_ = 30;
  std::vector<TreeHandle> roots_;
  std::map<TreeHandle, std::unique_ptr<Node>> nodes_;
  TreeHandle lastHandle_ = kNoTreeNode;
  TreeHandle selectedNode_ = kNoTreeNode;
  std::string selStyle_ = "selected";
  TreeHandle hoverNode_ = kNoTreeNode;
  std::string mouseOnStyle_ = "selected";
  orvix::utils::AutoRef<Widget> hoverBar_;
  std::string folderOpenStyle_;
  std::string folderCloseStyle_;
  bool showFolderText_ = true;
  bool treeLayoutDirty_ = false;
};

}  // namespace orvix::engine
