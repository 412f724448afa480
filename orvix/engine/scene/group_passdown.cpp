// Group: node operations passed down to the children, union boxes and
// clones.
#include "orvix/engine/group.h"
#include "orvix/engine/render_collector.h"

namespace orvix::engine {

// Carries node operations down the tree: a group usually does its own Node part first and then
// repeats the call on its children, which recurse if they are groups. Bounds travel the other way,
// from the children's boxes up to the group. Queued child edits are applied before bounds are
// united and before render data is collected, so both work on the current list.
void Group::writeToPGSFile() {
  for (const NodeRef& child : children_) child->writeToPGSFile();
}

void Group::setMatrices(const Matrix44& world, const Matrix44& inverseWorld, bool notify) {
  Node::setMatrices(world, inverseWorld, notify);
  // Once a group has physicsSync() off, everything below it gets false, whatever the groups
  // further down have set.
  for (const NodeRef& child : children_)
    child->setMatrices(world, inverseWorld, notify && physicsSync());
}

void Group::addRenderCallback(RenderCallback* callback) {
  Node::addRenderCallback(callback);
  for (const NodeRef& child : children_) child->addRenderCallback(callback);
}

void Group::removeRenderCallback(RenderCallback* callback) {
  if (!renderCallbacks().empty()) Node::removeRenderCallback(callback);
  for (const NodeRef& child : children_) child->removeRenderCallback(callback);
}

void Group::clearRenderCallbacks() {
  Node::clearRenderCallbacks();
  for (const NodeRef& child : children_) child->clearRenderCallbacks();
}

void Group::removeRenderCallbackByName(const char* name) {
  Node::removeRenderCallbackByName(name);
  for (const NodeRef& child : children_) child->removeRenderCallbackByName(name);
}

// A child's own script colour is replaced by the group's effective colour.
void Group::updateColor() {
  Node::updateColor();
  for (const NodeRef& child : children_) child->setColor(getEffectiveColor());
}

void Group::cullAndCollect(orvix::glrender::IRenderDevice* device, RenderCollector* collector) {
  if (collector == nullptr || getShow() == 0) return;
  // Loading comes before the cull test, so a group outside the view is still loaded.
  if (!loadSelf(device)) return;
  // With one child the child's own test is as tight as the group's.
  if (children_.size() > 1 &&
      collector->cullBox(getBoundingBox(true), *this) != RenderCollector::kVisible)
    return;
  collectRenderDatas(device, collector);
}

void Group::collectRenderDatas(orvix::glrender::IRenderDevice* device, RenderCollector* collector) {
  applyPendingChildChanges();
  // Iterates over a copy, since collecting from a child may change this group's list.
  for (const NodeRef& child : std::vector<NodeRef>(children_))
    child->cullAndCollect(device, collector);
}

void Group::pickRay(PickQuery& query) {
  Node::pickRay(query);
  for (const NodeRef& child : children_) child->pickRay(query);
}

Group::NodeRef& Group::clone(NodeRef& out, orvix::glrender::IRenderDevice* device) {
  Node::clone(out, device);
  auto* copy = dynamic_cast<Group*>(out.get());
  if (copy == nullptr) return out;
  for (const NodeRef& child : children_) {
    NodeRef childCopy;
    child->clone(childCopy, device);
    // append() makes the cloned group the parent and gives the child copy that group's matrices
    // and update flag.
    copy->append(childCopy);
  }
  return out;
}

// An empty group stays dirty; a group whose children are not all final
// asks again next tick.
bool Group::updateBounds() {
  applyPendingChildChanges();
  if (children_.empty()) {
    box().clear();
    return false;
  }
  // Starts from the first child's box rather than an empty one, so the union holds nothing but
  // child boxes.
  Box united = children_[0]->getParentSpaceBox(true);
  bool stillDirty = children_[0]->isBoundsDirty();
  for (size_t i = 1; i < children_.size(); ++i) {
    united = Box::unite(united, children_[i]->getParentSpaceBox(true));
    if (children_[i]->isBoundsDirty()) stillDirty = true;
  }
  box() = united;
  // True only when no child is still dirty; the united box is stored either way, so a provisional
  // one is available meanwhile.
  return !stillDirty;
}

void Group::expandBounds(Node* child) {
  if (child == nullptr) return;
  const Box& childBox = child->getParentSpaceBox(false);
  // Growth stops at the first group whose box already holds the child's. Boxes only grow here;
  // shrinking is left to updateBounds().
  if (box().contains(childBox)) return;
  box() = Box::unite(box(), childBox);
  if (auto* parent = dynamic_cast<Group*>(getParent())) parent->expandBounds(this);
}

void Group::setLodDistance(float distance) {
  Node::setLodDistance(distance);
  for (const NodeRef& child : children_) child->setLodDistance(distance);
}

Node* Group::findByExInfo(const std::string& text) {
  // The group itself is tested before its children, then depth first in list order, so the first
  // match wins when several nodes carry the text.
  if (Node* self = Node::findByExInfo(text)) return self;
  for (const NodeRef& child : children_)
    if (Node* found = child->findByExInfo(text)) return found;
  return nullptr;
}

}  // namespace orvix::engine
