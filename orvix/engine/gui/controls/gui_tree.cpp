// The tree's nodes: the registry of handles, adding, folding, selecting,
// removing without recursion, and the row layout with the hover bar.
#include "orvix/engine/gui/gui_tree.h"

#include <algorithm>
#include <utility>

#include "orvix/engine/gui/manager.h"

namespace orvix::engine {

// Holds a tree as a registry from handles to heap nodes, with the order kept in roots_ and in each
// node's list of child handles. A handle no longer in the registry finds nothing, so a stale one
// is ignored instead of followed. Changes to structure, folding or row sizes only set
// treeLayoutDirty_; updateLayout later places labels and toggles, moves the hover bar and lets the
// window measure the result for scrolling. Selection and hover are handles too, and clearing the
// nodes resets them. Walks down the branches use an explicit stack, so depth does not cost call
// stack.
GUI_tree::GUI_tree() {
  autoScroll_ = 0;
  showScrollBar_ = 1;
}

GUI_tree::~GUI_tree() {
  nodes_.clear();
  roots_.clear();
  hoverBar_.reset();
}

void GUI_tree::onDestroy() {
  // The nodes go first, while the manager is there to destroy their widgets and the hover bar can
  // still be hidden.
  clearNodes();
  if (hoverBar_ && manager_ != nullptr) manager_->destroyWidget(hoverBar_.get());
  hoverBar_.reset();
  GUI_window::onDestroy();
}

// ---- the registry ----

GUI_tree::Node* GUI_tree::find(TreeHandle node) {
  const auto at = nodes_.find(node);
  return at != nodes_.end() ? at->second.get() : nullptr;
}

const GUI_tree::Node* GUI_tree::find(TreeHandle node) const {
  const auto at = nodes_.find(node);
  return at != nodes_.end() ? at->second.get() : nullptr;
}

// The next free serial number; 0 is never given, and a number still in use
// after the count wrapped is skipped.
TreeHandle GUI_tree::nextHandle() {
  do {
    ++lastHandle_;
  } while (lastHandle_ == kNoTreeNode || nodes_.count(lastHandle_) != 0);
  return lastHandle_;
}

const std::vector<TreeHandle>& GUI_tree::siblingsOf(const Node& node) const {
  const Node* parent = find(node.parent);
  // The parent of a root is kNoTreeNode, which finds no record, so roots fall back to roots_.
  return parent != nullptr ? parent->children : roots_;
}

Widget* GUI_tree::getLabel(TreeHandle node) const {
  const Node* record = find(node);
  return record != nullptr ? record->label.get() : nullptr;
}

Widget* GUI_tree::getToggle(TreeHandle node) const {
  const Node* record = find(node);
  return record != nullptr ? record->toggle.get() : nullptr;
}

bool GUI_tree::isExpanded(TreeHandle node) const {
  const Node* record = find(node);
  return record != nullptr && record->expanded;
}

int32_t GUI_tree::getChildCount(TreeHandle node) const {
  // kNoTreeNode stands for the level of the roots here and in getChild, while an unknown handle
  // counts as childless.
  if (node == kNoTreeNode) return static_cast<int32_t>(roots_.size());
  const Node* record = find(node);
  return record != nullptr ? static_cast<int32_t>(record->children.size()) : 0;
}

TreeHandle GUI_tree::getChild(TreeHandle node, int32_t index) const {
  const std::vector<TreeHandle>* children = &roots_;
  if (node != kNoTreeNode) {
    const Node* record = find(node);
    if (record == nullptr) return kNoTreeNode;
    children = &record->children;
  }
  if (index < 0 || index >= static_cast<int32_t>(children->size())) return kNoTreeNode;
  return (*children)[static_cast<size_t>(index)];
}

int32_t GUI_tree::getIndexInParent(TreeHandle node) const {
  const Node* record = find(node);
  if (record == nullptr) return -1;
  const std::vector<TreeHandle>& siblings = siblingsOf(*record);
  const auto at = std::find(siblings.begin(), siblings.end(), node);
  return at != siblings.end() ? static_cast<int32_t>(at - siblings.begin()) : -1;
}

// ---- adding ----

orvix::utils::AutoRef<Widget> GUI_tree::makeNodeLabel(const char* text) {
  if (manager_ == nullptr) return {};
  static const int32_t kStartRect[4] = {0, 0, 1, 1};
  orvix::utils::AutoRef<Widget> label =
      manager_->createWidget("label", "", nullptr, this, kStartRect, 3);
  if (!label) return {};
  // The label takes over the tree's colours slot by slot; where the tree reports none, the label
  // keeps its own.
  for (int32_t slot = 0; slot < kColourSlotCount; ++slot) {
    int32_t colour[4];
    if (getWidgetColor(slot, colour)) label->setWidgetColor(colour, slot);
    if (getTextColorSlot(slot, colour))
      label->setTextColor(colour[0], colour[1], colour[2], colour[3], slot);
  }
  label->setCapAlignH(0);
  label->setCapAlignV(2);
  label->setAutoCutCaption(true);
  label->setCaption(text != nullptr ? text : "");
  return label;
}

TreeHandle GUI_tree::addNode(const char* text, int32_t flags, TreeHandle parent, int32_t index) {
  Node* parentNode = nullptr;
  // An unknown parent is refused before anything is made, so such a call leaves no node behind.
  if (parent != kNoTreeNode && (parentNode = find(parent)) == nullptr) return kNoTreeNode;
  auto made = std::make_unique<Node>();
  Node& node = *made;
  node.handle = nextHandle();
  node.flags = flags;
  node.parent = parent;
  // The map takes over the pointer and the node itself does not move, so the reference and
  // parentNode stay valid when the map grows.
  nodes_.emplace(node.handle, std::move(made));
  node.label = makeNodeLabel(text);
  if ((flags & kTreeFolder) != 0 && manager_ != nullptr) {
    static const int32_t kStartRect[4] = {0, 0, 1, 1};
    node.toggle = manager_->createWidget("button", "", "-", this, kStartRect, 3);
    // The callback keeps the handle and looks the node up on each click; once the node is gone the
    // lookup fails and the click does nothing.
    const TreeHandle handle = node.handle;
    if (node.toggle)
      node.toggle->setClickCallback(
          [this, handle](Widget*) { setExpanded(handle, !isExpanded(handle)); });
  }
  std::vector<TreeHandle>& siblings = parentNode != nullptr ? parentNode->children : roots_;
  // With three siblings, index 1 inserts between the first and the second, while -1 or 3 appends.
  if (index >= 0 && index < static_cast<int32_t>(siblings.size()))
    siblings.insert(siblings.begin() + index, node.handle);
  else
    siblings.push_back(node.handle);
  treeLayoutDirty_ = true;
  return node.handle;
}

// ---- folding and selecting ----

void GUI_tree::setExpanded(TreeHandle handle, bool expanded) {
  Node* node = find(handle);
  // Nodes without children cannot fold, and a repeated request posts nothing.
  if (node == nullptr || node->expanded == expanded || node->children.empty()) return;
  node->expanded = expanded;
  treeLayoutDirty_ = true;
  post(kEventTreeFolder, static_cast<uint32_t>(getIndexInParent(handle)), handle);
  const Node* selected = find(selectedNode_);
  if (selected == nullptr) return;
  // The selection must not stay inside a folded branch. With a root R over A over a selected leaf,
  // folding R climbs past the open A and selects R.
  for (const Node* up = find(selected->parent); up != nullptr; up = find(up->parent))
    if (!up->expanded) {
      setSelected(up->handle, true);
      return;
    }
}

void GUI_tree::setSelected(TreeHandle handle, bool notify) {
  if (handle != kNoTreeNode && find(handle) == nullptr) return;
  if (handle == selectedNode_) return;
  // Either handle may be kNoTreeNode: getLabel then returns null and that half is skipped, which
  // is how a first selection is made or the last one cleared.
  if (Widget* old = getLabel(selectedNode_)) old->setStyle(nullptr);
  selectedNode_ = handle;
  if (Widget* label = getLabel(handle)) label->setStyle(selStyle_.c_str());
  if (notify) post(kEventSelection, handle, 0);
}

// ---- removing ----

void GUI_tree::clearNodes() {
  // Depth first with a stack of its own: a deep tree built by game code
  // must not exhaust the call stack. The nodes' widgets go afterwards, the
  // last made first, so that each leaves the end of its parent's list.
  std::vector<orvix::utils::AutoRef<Widget>> widgets;
  // Reversed, so that the first root is on top of the stack and nodes come off in display order.
  std::vector<TreeHandle> pending(roots_.rbegin(), roots_.rend());
  while (!pending.empty()) {
    const TreeHandle handle = pending.back();
    pending.pop_back();
    Node* node = find(handle);
    if (node == nullptr) continue;
    // Child handles and widgets are taken out of the node before the erase below frees it.
    pending.insert(pending.end(), node->children.rbegin(), node->children.rend());
    if (node->toggle) widgets.emplace_back(node->toggle.get());
    if (node->label) widgets.emplace_back(node->label.get());
    if (hoverNode_ == handle) setHover(kNoTreeNode);
    if (selectedNode_ == handle) {
      if (node->label) node->label->setStyle(nullptr);
      selectedNode_ = kNoTreeNode;
      post(kEventSelection, 0, 0);
    }
    nodes_.erase(handle);
  }
  if (manager_ != nullptr)
    for (auto widget = widgets.rbegin(); widget != widgets.rend(); ++widget)
      manager_->destroyWidget(widget->get());
  roots_.clear();
  treeLayoutDirty_ = true;
}

// ---- layout ----

void GUI_tree::setItemHeight(int32_t height) {
  if (height <= 0 || height == itemHeight_) return;
  itemHeight_ = height;
  treeLayoutDirty_ = true;
}

void GUI_tree::setLevelIndent(int32_t indent) {
  if (indent < 0 || indent == levelIndent_) return;
  levelIndent_ = indent;
  treeLayoutDirty_ = true;
}

void GUI_tree::setSelStyle(const char* style) {
  const std::string value = style != nullptr ? style : "";
  if (value == selStyle_) return;
  selStyle_ = value;
  if (Widget* label = getLabel(selectedNode_)) label->setStyle(selStyle_.c_str());
}

void GUI_tree::setMouseOnStyle(const char* style) {
  const std::string value = style != nullptr ? style : "";
  if (value == mouseOnStyle_) return;
  mouseOnStyle_ = value;
  if (hoverBar_) hoverBar_->setStyle(mouseOnStyle_.c_str());
}

void GUI_tree::setFolderStyles(const char* open, const char* close) {
  folderOpenStyle_ = open != nullptr ? open : "";
  folderCloseStyle_ = close != nullptr ? close : "";
  for (auto& entry : nodes_) restyleToggle(*entry.second);
}

void GUI_tree::setShowFolderText(bool show) {
  if (show == showFolderText_) return;
  showFolderText_ = show;
  for (auto& entry : nodes_) restyleToggle(*entry.second);
}

void GUI_tree::restyleToggle(Node& node) {
  if (!node.toggle) return;
  node.toggle->setCaption(!showFolderText_ ? "" : node.expanded ? "+" : "-");
  node.toggle->setStyle(node.expanded ? folderOpenStyle_.c_str() : folderCloseStyle_.c_str());
}

void GUI_tree::hideSubtree(const Node& top) {
  std::vector<const Node*> pending = {&top};
  while (!pending.empty()) {
    const Node* node = pending.back();
    pending.pop_back();
    // The expanded flag is not looked at: folded branches are gone through as well, so no widget
    // further down is left showing.
    if (node->toggle) node->toggle->setVisible(false);
    if (node->label) node->label->setVisible(false);
    for (TreeHandle child : node->children)
      if (const Node* record = find(child)) pending.push_back(record);
  }
}

// Places the visible nodes row by row, in order, without recursion.
void GUI_tree::placeNodes() {
  struct Pending {
    TreeHandle handle;
    int32_t depth;
  };
  std::vector<Pending> pending;
  for (auto root = roots_.rbegin(); root != roots_.rend(); ++root) pending.push_back({*root, 0});
  int32_t y = 0;
  while (!pending.empty()) {
    const Pending at = pending.back();
    pending.pop_back();
    Node* node = find(at.handle);
    if (node == nullptr) continue;
    // With an indent of 16, a left border of 4 and depth 2, x is 36, and a toggle of height 20
    // moves the label to 56. In a tree 200 wide with a right border of 4 the label is 140 wide; it
    // never gets narrower than one row height.
    int32_t x = levelIndent_ * at.depth + border_[0];
    if (node->toggle) {
      const int32_t toggleRect[4] = {x, y, itemHeight_, itemHeight_};
      node->toggle->setRect(toggleRect);
      node->toggle->setVisible(true);
      restyleToggle(*node);
      x += itemHeight_;
    }
    if (node->label) {
      const int32_t labelRect[4] = {x, y, std::max(rect_[2] - border_[2] - x, itemHeight_),
                                    itemHeight_};
      node->label->setRect(labelRect);
      node->label->setVisible(true);
    }
    y += itemHeight_;
    if (node->expanded) {
      for (auto child = node->children.rbegin(); child != node->children.rend(); ++child)
        pending.push_back({*child, at.depth + 1});
    } else {
      // Widgets hidden here keep their old rectangles, which is why nodeAt must not descend into
      // folded nodes.
      for (TreeHandle child : node->children)
        if (const Node* record = find(child)) hideSubtree(*record);
    }
  }
}

void GUI_tree::updateLayout() {
  if (!treeLayoutDirty_) return;
  // The children's own layout requests must not come back here meanwhile.
  const uint8_t autoLayout = autoLayout_;
  autoLayout_ = 0;
  // The order matters: the hover bar takes its y from the label just placed, and the window
  // measures the children last, for its content size and scroll maximum.
  placeNodes();
  treeLayoutDirty_ = false;
  updateHoverBar();
  GUI_window::onChildrenChanged();
  GUI_window::updateLayout();
  autoLayout_ = autoLayout;
}

void GUI_tree::setHover(TreeHandle node) {
  hoverNode_ = node;
  updateHoverBar();
}

void GUI_tree::updateHoverBar() {
  Widget* label = getLabel(hoverNode_);
  // A removed or missing hover node has no label; the bar is then hidden, not destroyed, and
  // serves the next hover.
  if (label == nullptr) {
    if (hoverBar_) hoverBar_->setVisible(false);
    return;
  }
  // Made on the first hover, in layer 0, while the nodes' widgets are in layer 3.
  if (!hoverBar_ && manager_ != nullptr) {
    static const int32_t kStartRect[4] = {0, 0, 1, 1};
    hoverBar_ = manager_->createWidget("label", "", nullptr, this, kStartRect, 0);
    if (hoverBar_) {
      hoverBar_->setStyle(mouseOnStyle_.c_str());
      const int32_t colour[4] = {255, 255, 255, 128};
      hoverBar_->setWidgetColor(colour, kAllColourSlots);
    }
  }
  if (!hoverBar_) return;
  const int32_t barRect[4] = {border_[0], label->getY(), rect_[2] - border_[0] - border_[2],
                              itemHeight_};
  hoverBar_->setRect(barRect);
  hoverBar_->setVisible(true);
}

TreeHandle GUI_tree::nodeAt(int32_t x, int32_t y) {
  // Positions are read from the labels, so a pending layout has to be done first.
  updateLayout();
  screenToClient(&x, &y);
  // Across, only the tree's width is checked, so a row answers along its whole length, indent and
  // toggle included.
  if (x < 0 || x >= rect_[2]) return kNoTreeNode;
  std::vector<TreeHandle> pending(roots_.rbegin(), roots_.rend());
  while (!pending.empty()) {
    const Node* node = find(pending.back());
    pending.pop_back();
    if (node == nullptr) continue;
    if (node->label) {
      const int32_t top = node->label->getY();
      // Half-open, so rows do not overlap: at a height of 20, y = 19 belongs to the first row and
      // y = 20 to the second.
      if (top <= y && y < top + node->label->getHeight()) return node->handle;
    }
    if (node->expanded)
      pending.insert(pending.end(), node->children.rbegin(), node->children.rend());
  }
  return kNoTreeNode;
}

}  // namespace orvix::engine
