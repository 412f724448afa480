// Group: the child list with its edits, and the node operations passed down.
#include "orvix/engine/group.h"

#include <algorithm>

#include "orvix/engine/tree_limits.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {

// Keeps a group's child list in step with each child's parent pointer, matrices and update flag.
// append() and remove() change the list at once, while the queue calls store edits that
// applyPendingChildChanges() carries out later through the same two methods. Cycle and depth
// checks come before any child is attached, and edits mark the bounds dirty so that they are
// worked out again.
Group::Group_ScriptInterface& Group::Group_ScriptInterface::instance() {
  static Group_ScriptInterface table;
  return table;
}

Group::Group_ScriptInterface::Group_ScriptInterface()
    : ScriptInterfaceTable(&Node::Node_ScriptInterface::instance()) {}

Group::~Group() { clear(); }

// Counts the parents above the node: a root, or null, gives 0.
int depthOf(const Node* node) {
  int depth = 0;
  for (const Node* up = node ? node->getParent() : nullptr; up != nullptr; up = up->getParent())
    ++depth;
  return depth;
}

// Levels below the node: 0 for a leaf or an empty group, 1 for a group holding only leaves.
int subtreeHeight(Node* node) {
  auto* group = dynamic_cast<Group*>(node);
  if (group == nullptr) return 0;
  int height = 0;
  for (const Group::NodeRef& child : group->children())
    height = std::max(height, 1 + subtreeHeight(child.get()));
  return height;
}

namespace {

// True when node is ancestor-or-self of other.
bool isAncestorOrSelf(const Node* node, const Node* other) {
  for (const Node* up = other; up != nullptr; up = up->getParent())
    if (up == node) return true;
  return false;
}

// The checks that keep a tree free of cycles and within the depth limit
// when child (with its subtree) goes below parent.
bool mayHold(Group* parent, Node* child, const char* caller) {
  if (isAncestorOrSelf(child, parent)) {
    orvix::kernel::LogError("[%s]node <%s> would contain itself; refused.\r\n", caller,
                            child->GetObjectName());
    return false;
  }
  // The deepest node of the moved subtree decides. A parent at depth 2 and a child of height 3 put
  // it at depth 6, which must be below kMaxTreeDepth.
  if (depthOf(parent) + 1 + subtreeHeight(child) >= kMaxTreeDepth) {
    orvix::kernel::LogError("[%s]the tree would be deeper than %d levels; refused.\r\n", caller,
                            kMaxTreeDepth);
    return false;
  }
  return true;
}

}  // namespace

// Gives a new child the parent's place, physics notification and update
// flag.
void Group::adopt(const NodeRef& child, Group* parent) {
  child->setParent(parent);
  child->setMatrices(parent->getWorldMatrix(), parent->getInverseWorldMatrix(),
                     parent->physicsSync());
  child->setUpdateEnabled(parent->isUpdateEnabled());
}

bool Group::append(const NodeRef& child) {
  if (!child) return false;
  // The argument may be a reference into the old parent's own list, which remove() erases from;
  // this copy keeps the node alive and the name valid.
  NodeRef keep = child;
  if (!mayHold(this, keep.get(), "Group::append")) return false;
  // A node has one parent at a time. If the old parent is this group, the node leaves the list and
  // is added again at the end. The checks above come first, so a refused node stays where it was.
  if (auto* old = dynamic_cast<Group*>(keep->getParent())) old->remove(keep);
  if (std::find(children_.begin(), children_.end(), keep) != children_.end()) return true;
  children_.push_back(keep);
  adopt(keep, this);
  setBoundsDirty(true);
  return true;
}

bool Group::remove(const NodeRef& child) {
  if (!child) return false;
  NodeRef keep = child;
  auto found = std::find(children_.begin(), children_.end(), keep);
  if (found == children_.end()) return false;
  children_.erase(found);
  keep->setParent(nullptr);
  // The detached child takes this group's matrices, with notification on whatever the group's own
  // physics setting is.
  keep->setMatrices(getWorldMatrix(), getInverseWorldMatrix(), true);
  keep->setUpdateEnabled(false);
  setBoundsDirty(true);
  return true;
}

void Group::clear() {
  if (!children_.empty()) {
    const Matrix44 identity;
    for (const NodeRef& child : children_) {
      child->setParent(nullptr);
      child->setMatrices(identity, identity, true);
    }
    children_.clear();
    box().clear();
    setBoundsDirty(true);
  }
  // Edits still waiting are dropped even when there were no children, so nothing queued earlier
  // comes back after a clear.
  pendingAppends_.clear();
  pendingRemoves_.clear();
}

// The list stays as it is until updateBounds() or collectRenderDatas() applies the queue; the
// cycle and depth checks run only then.
void Group::queueAppend(Node* node) {
  if (node == nullptr) return;
  pendingAppends_.emplace_back(node);
  setBoundsDirty(true);
}

void Group::queueRemove(Node* node) {
  if (node == nullptr) return;
  pendingRemoves_.emplace_back(node);
  setBoundsDirty(true);
}

// Appends before removes: a node queued for both leaves the group.
void Group::applyPendingChildChanges() {
  if (!pendingAppends_.empty()) {
    std::vector<NodeRef> queued;
    // Swapping the queue out first lets edits queued during the loop collect in the empty member
    // for the next round, without disturbing the iteration.
    queued.swap(pendingAppends_);
    for (const NodeRef& node : queued) append(node);
  }
  if (!pendingRemoves_.empty()) {
    std::vector<NodeRef> queued;
    queued.swap(pendingRemoves_);
    for (const NodeRef& node : queued) remove(node);
  }
}

void Group::propagateUpdateEnabled() {
  if (children_.empty()) return;
  const bool enabled = isUpdateEnabled();
  // Walks a copy, so a child that changes this list from its setter does not break the loop.
  for (const NodeRef& child : std::vector<NodeRef>(children_)) child->setUpdateEnabled(enabled);
}

void Group::setUpdateEnabled(bool enabled) {
  if (enabled == isUpdateEnabledFlag()) return;
  Node::setUpdateEnabled(enabled);
  propagateUpdateEnabled();
}

void Group::transferChildrenTo(Group* destination) {
  if (destination == nullptr || destination == this) return;
  if (!children_.empty()) {
    int height = 0;
    // The children move together, so the tallest subtree decides: heights 0, 2 and 1 need room for
    // 2 levels below the new children.
    for (const NodeRef& child : children_) height = std::max(height, subtreeHeight(child.get()));
    if (isAncestorOrSelf(this, destination) || depthOf(destination) + 1 + height >= kMaxTreeDepth) {
      orvix::kernel::LogError(
          "[Group::transferChildrenTo]the destination lies below the source or the tree would "
          "be too deep; nothing moved.\r\n");
      return;
    }
    for (const NodeRef& child : children_) {
      // append() would take each child out of children_ while this loop walks it, so the child is
      // pushed directly and the list cleared afterwards.
      destination->children_.push_back(child);
      adopt(child, destination);
    }
    children_.clear();
    box().clear();
    setBoundsDirty(true);
  }
  if (!pendingAppends_.empty()) {
    destination->pendingAppends_ = pendingAppends_;
    pendingAppends_.clear();
    setBoundsDirty(true);
  }
  if (!pendingRemoves_.empty()) {
    destination->pendingRemoves_ = pendingRemoves_;
    pendingRemoves_.clear();
    setBoundsDirty(true);
  }
}

void Group::loadSubtree(orvix::glrender::IRenderDevice* device, Node* node) {
  if (node == nullptr) return;
  node->load(device, nullptr);
  if (auto* group = dynamic_cast<Group*>(node))
    for (const NodeRef& child : group->children_) loadSubtree(device, child.get());
}

}  // namespace orvix::engine
