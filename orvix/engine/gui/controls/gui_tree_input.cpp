// The tree's input: hover, presses that select, clicks and double clicks
// that fold, the wheel, and the arrow keys where a host gives it the focus.
#include "orvix/engine/gui/gui_services.h"
#include "orvix/engine/gui/gui_tree.h"
#include "orvix/engine/gui/manager.h"

namespace orvix::engine {
namespace {

// Routes the tree's input: hover first, then the children, then a running capture, the drop test
// and the tree's own handling. A press captures the pointer and selects the node under it;
// processCaptured turns the release into a click, or a double click that folds, if it comes over
// the selected node. Keys need the focus and a selected node, and walk the node lists instead of
// the placed rows.
constexpr uint32_t kKeyUp = 88, kKeyDown = 89, kKeyLeft = 90, kKeyRight = 91;

// Relies on the pointer actions being numbered below kActionChar.
bool isPointer(int32_t action) { return action < kActionChar; }

}  // namespace

int32_t GUI_tree::processCaptured(const MouseInput& input, Manager* manager) {
  if (input.action != kActionButtonUp) return kHandled;
  setState(kStateNormal);
  // Released before the position is tested, so letting go outside the tree ends the capture too.
  manager->setCapture(nullptr);
  if (!contains(input)) return kHandled;
  const TreeHandle node = nodeAt(input.x(), input.y());
  if (node == kNoTreeNode || node != selectedNode_) return kHandled;
  const uint32_t now = GuiTickMs();
  // Only the time is compared: the first click may have been on another node.
  if (now - lastClickTime_ < manager->getDoubleClickTime() && (input.value & kButtonLeft)) {
    post(kEventDoubleClick, node, input.position);
    // Zero keeps a quick third click from pairing with the second: with an interval of 500, clicks
    // at 10000 and 10300 make a double click, and one at 10500 is a plain click again.
    lastClickTime_ = 0;
    setExpanded(node, !isExpanded(node));
    return kHandled;
  }
  if (input.value & kButtonLeft)
    post(kEventClick, node, input.position);
  else if (input.value & kButtonRight)
    post(kEventRightClick, node, input.position);
  lastClickTime_ = now;
  return kHandled;
}

int32_t GUI_tree::processMouse(const MouseInput& input, Manager* manager) {
  if (state_ == kStateDisabled || !show_ || manager == nullptr) return kNotHandled;
  updateLayout();
  // For input that is not a pointer action inside stays true, so the children are offered it
  // wherever the pointer is.
  bool inside = true;
  if (isPointer(input.action)) {
    inside = contains(input);
    if (input.action == kActionMove) setHover(inside ? nodeAt(input.x(), input.y()) : kNoTreeNode);
  }
  if (inside && offerToChildren(input, manager) == kHandled) return kHandled;
  if (manager->getCapture() == this) return processCaptured(input, manager);
  if (onDropTest(input, manager) == kHandled) return kHandled;
  switch (input.action) {
    case kActionWheel: {
      if (ignoreMouseWheel_ || !inside) return kNotHandled;
      auto* bar = dynamic_cast<GUI_scrollbar*>(getScrollBar());
      if (bar != nullptr && bar->getState() != kStateDisabled)
        bar->setPosition(bar->getPosition() - static_cast<int32_t>(input.value), true, true);
      return kHandled;
    }
    case kActionButtonDown: {
      if (!inside) return kNotHandled;
      manager->setCapture(this);
      manager->setFocus(this);
      post(kEventPressed, input.value, input.position);
      if (clickCallback_) clickCallback_(this);
      // Looked up after the callback, which may have changed the tree. A press below the last row
      // finds no node and clears the selection.
      const TreeHandle node = nodeAt(input.x(), input.y());
      setSelected(node, true);
      if (node != kNoTreeNode) {
        if (input.value == kButtonLeft)
          post(kEventLeftDown, node, input.position);
        else if (input.value == kButtonRight)
          post(kEventRightDown, node, input.position);
      }
      return kHandled;
    }
    case kActionKeyDown:
      if (manager->getFocus() != this) return kNotHandled;
      return handleKey(input.value);
    default: return kNotHandled;
  }
}

// ---- keys ----

TreeHandle GUI_tree::lastVisibleDescendant(TreeHandle handle) const {
  const Node* node = find(handle);
  while (node != nullptr && node->expanded && !node->children.empty())
    node = find(node->children.back());
  return node != nullptr ? node->handle : kNoTreeNode;
}

TreeHandle GUI_tree::nextVisible(TreeHandle handle) const {
  const Node* node = find(handle);
  if (node == nullptr) return kNoTreeNode;
  if (node->expanded && !node->children.empty()) return node->children.front();
  // Without open children the next row is the following sibling of the node, or of its nearest
  // ancestor that has one. With A open over A1 and A2 and followed by B, A2 leads to B.
  for (; node != nullptr; node = find(node->parent)) {
    const std::vector<TreeHandle>& siblings = siblingsOf(*node);
    const int32_t index = getIndexInParent(node->handle);
    if (index >= 0 && index + 1 < static_cast<int32_t>(siblings.size()))
      return siblings[static_cast<size_t>(index) + 1];
  }
  return kNoTreeNode;
}

int32_t GUI_tree::handleKey(uint32_t key) {
  const Node* node = find(selectedNode_);
  if (node == nullptr) return kNotHandled;
  const TreeHandle handle = node->handle;
  if (key == kKeyUp) {
    // With A open over A1 and A2 and followed by B, up from B gives A2 and up from A1 gives A. The
    // first root has neither, so the selection stays.
    const int32_t index = getIndexInParent(handle);
    const TreeHandle target =
        index > 0 ? lastVisibleDescendant(siblingsOf(*node)[static_cast<size_t>(index) - 1])
                  : node->parent;
    if (target != kNoTreeNode) setSelected(target, true);
  } else if (key == kKeyDown) {
    const TreeHandle target = nextVisible(handle);
    if (target != kNoTreeNode) setSelected(target, true);
  } else if (key == kKeyLeft) {
    setExpanded(handle, false);
  } else if (key == kKeyRight) {
    setExpanded(handle, true);
  }
  return kNotHandled;
}

}  // namespace orvix::engine
