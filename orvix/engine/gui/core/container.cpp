// Children in seven layers: adding, removing, mouse routing to children and
// the flags a container passes on to them.
#include "orvix/engine/gui/container.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "orvix/engine/gui/manager.h"
#include "orvix/engine/gui/widget_node_calls.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {

namespace {

// Each child of every layer, layer 0 first, without gathering them first:
// for the flag setters, which change no layer (they run for every cell of
// a grid on each redraw).
template <class Layers, class Visit>
void visitChildren(const Layers& layers, Visit visit) {
  for (const auto& layer : layers)
    for (const auto& child : layer) visit(child.get());
}

}  // namespace

Container::Container() { ignoresPointerOutside_ = 0; }

Container::~Container() {
  for (Layer& layer : layers_) {
    for (auto& child : layer)
      if (child->getParent() == this) child->setParentLink(nullptr);
    layer.clear();
  }
}

void Container::setRect(const int32_t rect[4]) {
  Widget::setRect(rect);
  layoutScrollBar();
}

void Container::setPosition(int32_t x, int32_t y) {
  rect_[0] = x;
  rect_[1] = y;
  visitChildren(layers_, [](Widget* child) { child->setDirty(true); });
}

void Container::setZDepth(float depth) {
  if (std::fabs(depth - zDepth_) < 0.00001f) return;
  Widget::setZDepth(depth);
  for (Widget* child : children()) child->setZDepth(depth);
}

void Container::setDirty(bool dirty) {
  dirty_ = dirty;
  if (dirty) visitChildren(layers_, [](Widget* child) { child->setDirty(true); });
}

void Container::setMoved(bool moved) {
  moved_ = moved;
  if (moved) visitChildren(layers_, [](Widget* child) { child->setMoved(true); });
}

void Container::setOwnerDialog(CDlgBase* dialog) {
  ownerDialog_ = dialog;
  for (Widget* child : children()) child->setOwnerDialog(dialog);
}

std::vector<Widget*> Container::children() const {
  std::vector<Widget*> all;
  for (const Layer& layer : layers_)
    for (const auto& child : layer) all.push_back(child.get());
  return all;
}

bool Container::refusesAsChild(const Widget* child) const {
  for (const Widget* at = this; at != nullptr; at = at->getParent()) {
    if (at != child) continue;
    orvix::kernel::LogError(
        "[Container::addChild]<%s> cannot go under itself or its own child.\r\n",
        child->GetObjectName());
    return true;
  }
  return false;
}

bool Container::addChild(Widget* child) {
  if (child == nullptr || refusesAsChild(child)) return false;
  orvix::utils::AutoRef<Widget> keep(child);
  if (Container* oldParent = child->getParent()) oldParent->removeChild(child);
  layers_[child->getWindowZ()].emplace_back(child);
  child->setParentLink(this);
  child->setOwnerDialog(ownerDialog_);
  const WidgetNodeCalls& calls = GetWidgetNodeCalls();
  if (node_ && child->getNode() && calls.addChildNode)
    calls.addChildNode(node_.get(), child->getNode());
  if (autoLayout_) requestLayout();
  onChildrenChanged();
  return true;
}

// A child is in its layer once. The search starts at the newest child: the
// one made last is the one most often removed first, and removing it then
// moves no other.
bool Container::unlinkFromLayer(Widget* child) {
  Layer& layer = layers_[child->getWindowZ()];
  auto found = std::find(layer.rbegin(), layer.rend(), child);
  if (found == layer.rend()) return false;
  layer.erase(std::next(found).base());
  return true;
}

bool Container::removeChild(Widget* child) {
  if (child == nullptr) return false;
  orvix::utils::AutoRef<Widget> keep(child);
  dropFrontChild(child);
  if (!unlinkFromLayer(child)) return false;
  child->setParentLink(nullptr);
  const WidgetNodeCalls& calls = GetWidgetNodeCalls();
  if (node_ && child->getNode() && calls.removeChildNode)
    calls.removeChildNode(node_.get(), child->getNode());
  onChildrenChanged();
  return true;
}

void Container::detachAllChildren(Manager* manager) {
  const WidgetNodeCalls& calls = GetWidgetNodeCalls();
  for (int z = kLayerCount - 1; z >= 0; --z) {
    Layer taken;
    taken.swap(layers_[z]);
    for (auto& child : taken) {
      if (manager != nullptr) manager->forgetWidget(child.get());
      if (node_ && child->getNode() && calls.removeChildNode)
        calls.removeChildNode(node_.get(), child->getNode());
      if (child->getParent() == this) child->setParentLink(nullptr);
    }
  }
  frontChildren_.clear();
}

int32_t Container::offerToChildren(const MouseInput& input, Manager* manager, bool dropStops,
                                   bool* done) {
  // The point in this container's client coordinates, for passing over
  // children that ignore pointer actions outside themselves.
  const bool pointer = input.action <= kActionDrop && input.action != kActionDragOver;
  int32_t x = input.x(), y = input.y();
  screenToClient(&x, &y);
  const Widget* capture = manager != nullptr ? manager->getCapture() : nullptr;
  int32_t answer = kNotHandled;
  for (int z = kLayerCount - 1; z >= 0; --z) {
    Layer& layer = layers_[z];
    for (size_t i = layer.size(); i-- > 0;) {
      if (i >= layer.size()) continue;  // a child's handling removed entries
      Widget* next = layer[i].get();
      if (pointer && next->ignoresPointerOutside() && next != capture) {
        const int32_t localX = x - next->getX(), localY = y - next->getY();
        if (localX < 0 || localX > next->getWidth() || localY < 0 || localY > next->getHeight()) {
          answer = kNotHandled;
          continue;
        }
      }
      orvix::utils::AutoRef<Widget> child(next);
      answer = child->processMouse(input, manager);
      if (answer == kHandled ||
          (dropStops && input.action == kActionDrop && answer == kDropTaken)) {
        if (done != nullptr) *done = true;
        return answer;
      }
    }
  }
  return answer;
}

int32_t Container::processMouse(const MouseInput& input, Manager* manager) {
  if (state_ == kStateDisabled || !show_) return kNotHandled;
  bool skipChildren = false;
  if (input.action <= kActionDragOver && clipRect_[2] >= 1 && clipRect_[3] > 0) {
    int32_t x = input.x(), y = input.y();
    screenToClient(&x, &y);
    skipChildren = x < clipRect_[0] || x > clipRect_[0] + clipRect_[2] || y < clipRect_[1] ||
                   y > clipRect_[1] + clipRect_[3];
  }
  if (!skipChildren && offerToChildren(input, manager) == kHandled) return kHandled;
  return Widget::processMouse(input, manager);
}

void Container::setFrontChild(Widget* child) {
  if (child == nullptr) {
    frontChildren_.clear();
    return;
  }
  dropFrontChild(child);
  frontChildren_.emplace_back(child);
}

void Container::dropFrontChild(const Widget* child) {
  std::erase_if(frontChildren_, [child](const orvix::utils::AutoRef<Widget>& asked) {
    return asked.get() == child;
  });
}

void Container::raiseFrontChild() {
  if (frontChildren_.empty()) return;
  std::vector<orvix::utils::AutoRef<Widget>> raised;
  raised.swap(frontChildren_);
  for (const auto& front : raised) {
    // A child that left meanwhile is not taken back.
    if (front->getParent() != this) continue;
    removeChild(front.get());
    addChild(front.get());
  }
}

bool Container::isOverChildScrollBar(int32_t x, int32_t y) const {
  for (int z = kLayerCount - 1; z >= 0; --z)
    for (const auto& child : layers_[z]) {
      auto* container = dynamic_cast<const Container*>(child.get());
      if (container != nullptr && container->isScrollBarShown() && child->hitTest(x, y))
        return true;
    }
  return false;
}

bool Container::focusNextTabStopChild(Manager* manager) {
  Widget* first = nullptr;
  bool passedFocus = false;
  Widget* focus = manager->getFocus();
  for (int32_t z = kLayerCount - 1; z >= 0; --z)
    for (size_t i = layers_[z].size(); i-- > 0;) {
      Widget* child = layers_[z][i].get();
      if (child == focus) {
        passedFocus = true;
        continue;
      }
      if (!child->isTabStop()) continue;
      if (first == nullptr) first = child;
      if (passedFocus) {
        manager->setFocus(child);
        return true;
      }
    }
  if (first == nullptr) return false;
  manager->setFocus(first);
  return true;
}

}  // namespace orvix::engine
