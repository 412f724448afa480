// The manager's tree operations (its own addChild and removeChild,
// createWidget, destroyWidget, replaceRenderNode), focus and hover, and the
// event queue.
#include "orvix/engine/gui/manager.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "orvix/engine/gui/widget_node_calls.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {
namespace {

Manager::LinkHighlight& linkHighlight() {
  static Manager::LinkHighlight callout;
  return callout;
}

}  // namespace

Manager::Manager() = default;

Manager::~Manager() {
  std::vector<orvix::utils::AutoRef<Widget>> roots(topMost_.begin(), topMost_.end());
  for (const Layer& layer : layers_) roots.insert(roots.end(), layer.begin(), layer.end());
  for (auto& root : roots) destroyTree(root.get());
  events_.clear();
  focus_.reset();
  hover_.reset();
  capture_.reset();
}

void Manager::destroyTree(Widget* widget) {
  orvix::utils::AutoRef<Widget> keep(widget);
  if (auto* container = dynamic_cast<Container*>(widget)) {
    std::vector<orvix::utils::AutoRef<Widget>> children;
    for (Widget* child : container->children()) children.emplace_back(child);
    for (auto& child : children) destroyTree(child.get());
  }
  destroyWidget(widget);
}

void Manager::setLinkHighlight(LinkHighlight callout) { linkHighlight() = std::move(callout); }

// ---- tree ----

bool Manager::addChild(Widget* child) {
  if (child == nullptr || refusesAsChild(child)) return false;
  orvix::utils::AutoRef<Widget> keep(child);
  if (Container* oldParent = child->getParent()) oldParent->removeChild(child);
  child->setParentLink(this);
  const WidgetNodeCalls& calls = GetWidgetNodeCalls();
  if (node_ && child->getNode() && calls.addChildNode)
    calls.addChildNode(node_.get(), child->getNode());
  child->adoptTopMostRequest();
  if (child->isTopMost())
    topMost_.emplace_back(child);
  else
    layers_[child->getWindowZ()].emplace_back(child);
  return true;
}

bool Manager::removeChild(Widget* child) {
  if (child == nullptr) return false;
  orvix::utils::AutoRef<Widget> keep(child);
  dropFrontChild(child);
  std::vector<orvix::utils::AutoRef<Widget>>& list =
      child->isTopMost() ? topMost_ : layers_[child->getWindowZ()];
  const auto found = std::find(list.begin(), list.end(), child);
  if (found == list.end()) return false;
  const WidgetNodeCalls& calls = GetWidgetNodeCalls();
  if (node_ && child->getNode() && calls.removeChildNode)
    calls.removeChildNode(node_.get(), child->getNode());
  child->setParentLink(nullptr);
  list.erase(found);
  return true;
}

orvix::utils::AutoRef<Widget> Manager::createWidget(const char* type, const char* name,
                                                    const char* caption, Container* parent,
                                                    const int32_t rect[4], int32_t windowz) {
  if (type == nullptr || name == nullptr) {
    orvix::kernel::LogError("[Manger::createWidget]: Invalid params.\r\n");
    return nullptr;
  }
  const std::string className = std::string("GUI_") + type;
  orvix::utils::AutoRef<Widget> widget(
      q5Kernel_CreateObject(className.c_str(), *name != '\0' ? name : nullptr));
  if (!widget) {
    orvix::kernel::LogError(
        "[Manger::createWidget]: Invalid params.You can change sUID and try again.\r\n");
    return nullptr;
  }
  widget->setWindowZ(windowz);
  if (!(parent != nullptr ? parent->addChild(widget.get()) : addChild(widget.get())))
    return nullptr;
  widget->setManager(this);
  widget->setCaption(caption);
  static const int32_t kEmpty[4] = {0, 0, 0, 0};
  widget->setRect(rect != nullptr ? rect : kEmpty);
  return widget;
}

void Manager::forgetWidget(Widget* widget) {
  if (focus_ == widget) focus_.reset();
  if (capture_ == widget) capture_.reset();
  if (hover_ == widget) hover_.reset();
}

void Manager::destroyWidget(Widget* widget) {
  if (widget == nullptr) return;
  orvix::utils::AutoRef<Widget> keep(widget);
  forgetWidget(widget);
  if (Container* parent = widget->getParent()) parent->removeChild(widget);
  widget->setParentLink(nullptr);
  if (auto* container = dynamic_cast<Container*>(widget)) container->detachAllChildren(this);
  widget->onDestroy();
  widget->releaseNode();
}

void Manager::replaceRenderNode(Widget* widget, orvix::kernel::q5Object* node) {
  if (widget == nullptr) return;
  const WidgetNodeCalls& calls = GetWidgetNodeCalls();
  orvix::kernel::AutorefObject old(widget->getNode());
  if (calls.bindWidget)
    calls.bindWidget(node, widget);
  else
    widget->attachNode(node);
  if (!old || !calls.parentNode) return;
  if (orvix::kernel::q5Object* parentNode = calls.parentNode(old.get())) {
    if (calls.removeChildNode) calls.removeChildNode(parentNode, old.get());
    if (calls.addChildNode && node != nullptr) calls.addChildNode(parentNode, node);
  }
}

// ---- focus and hover ----

void Manager::setFocus(Widget* widget) {
  if (focus_ == widget) return;
  if (focus_) focus_->onFocusChanged(false);
  if (widget == nullptr) {
    focus_.reset();
    return;
  }
  widget->bringToFront();
  if (widget->isEditWidget() && widget->isVisible() && widget->isEnabled()) {
    focus_ = widget;
    widget->onFocusChanged(true);
  }
}

Widget* Manager::getFocus() {
  if (focus_ && focus_->isVisible() && focus_->isEnabled()) return focus_.get();
  focus_.reset();
  return nullptr;
}

void Manager::tellLinkHover(Widget* widget, bool highlight) {
  if (!linkHighlight() || std::strcmp(widget->GetClassName(), "GUI_label") != 0 ||
      !widget->hasHyperText())
    return;
  Container* parent = widget->getParent();
  if (parent != nullptr && std::strcmp(parent->GetClassName(), "GUI_editlog") == 0)
    linkHighlight()(parent, widget, highlight);
}

void Manager::setHover(Widget* widget, int32_t item, uint32_t position) {
  hoverSeen_ = 1;
  if (hover_ == widget && hoverItem_ == item) return;
  orvix::utils::AutoRef<Widget> old = hover_;
  const int32_t oldItem = hoverItem_;
  hover_ = widget;
  hoverItem_ = item;
  if (old) {
    postEvent(kEventMouseLeave, static_cast<uint32_t>(oldItem), position, old.get());
    if (old->getState() == kStateMouseOn) old->setState(kStateNormal);
    tellLinkHover(old.get(), false);
  }
  if (widget == nullptr) return;
  postEvent(kEventMouseEnter, static_cast<uint32_t>(hoverItem_), position, widget);
  if (widget->getState() == kStateNormal) widget->setState(kStateMouseOn);
  tellLinkHover(widget, true);
}

// ---- event queue ----

void Manager::postEvent(uint32_t type, uint32_t data1, uint32_t data2, Widget* widget) {
  if (type == kEventSelection) {
    const auto older = std::find_if(events_.begin(), events_.end(), [widget](const GUIEvent& e) {
      return e.type == kEventSelection && e.widget == widget;
    });
    if (older != events_.end()) events_.erase(older);
  }
  events_.push_back(GUIEvent{type, widget, data1, data2, nullptr});
}

void Manager::postDropEvent(Widget* source, uint32_t data2, Widget* widget) {
  GUIEvent event{kEventDrop, widget, source != nullptr ? source->getSerial() : 0, data2, source};
  events_.push_back(std::move(event));
}

bool Manager::takeEvent(GUIEvent* event) {
  if (events_.empty()) return false;
  *event = std::move(events_.front());
  events_.pop_front();
  return true;
}

}  // namespace orvix::engine
