// Mouse handling of a plain clickable widget: press, release with click and
// double click, drop and hover.
#include "orvix/engine/gui/gui_services.h"
#include "orvix/engine/gui/manager.h"
#include "orvix/engine/gui/widget.h"

namespace orvix::engine {

namespace {
constexpr uint32_t kNoItem = static_cast<uint32_t>(-1);
}

int32_t Widget::processMouse(const MouseInput& input, Manager* manager) {
  if (state_ == kStateDisabled || !show_) return kNotHandled;
  if (onButtonUp(input, manager) == kHandled) return kHandled;
  if (onDropTest(input, manager) == kHandled) return kHandled;
  if (onHover(input, manager) == kHandled) return kHandled;
  return onButtonDown(input, manager) > 0 ? kNotHandled : kHandled;
}

int32_t Widget::onButtonUp(const MouseInput& input, Manager* manager) {
  if (manager == nullptr || manager->getCapture() != this) return kNotHandled;
  if (input.action != kActionButtonUp) return kHandled;
  setState(kStateNormal);
  manager->setCapture(nullptr);
  if (!contains(input)) return kHandled;
  postClicks(input, kNoItem, manager->getDoubleClickTime());
  return kHandled;
}

void Widget::postClicks(const MouseInput& input, uint32_t doubleClickData1,
                        uint32_t doubleClickLimit) {
  uint32_t now = GuiTickMs();
  if (now - lastClickTime_ <= doubleClickLimit) {
    post(kEventDoubleClick, doubleClickData1, input.position);
    now = 0;
  } else if (input.value & kButtonLeft) {
    post(kEventClick, kNoItem, input.position);
    lastClickTime_ = now;
    if (clickCallback_) clickCallback_(this);
    return;
  } else if (input.value & kButtonRight) {
    post(kEventRightClick, kNoItem, input.position);
  }
  lastClickTime_ = now;
}

int32_t Widget::onDropTest(const MouseInput& input, Manager* manager) {
  if (input.action != kActionDrop || !contains(input) || !acceptDrag_) return kNotHandled;
  if (manager != nullptr) manager->postDropEvent(input.dragSource, input.position, this);
  return kHandled;
}

int32_t Widget::onHover(const MouseInput& input, Manager* manager) {
  if (input.action != kActionMove || !contains(input)) return kNotHandled;
  if (manager != nullptr) manager->setHover(this, -1, input.position);
  return kHandled;
}

int32_t Widget::onButtonDown(const MouseInput& input, Manager* manager) {
  if (input.action != kActionButtonDown || !contains(input)) return kNotHandled;
  if (state_ == kStateDisabled || manager == nullptr) return kHandled;
  setState(kStatePressed);
  manager->setCapture(this);
  manager->setFocus(this);
  post(kEventPressed, input.value, input.position);
  if (input.value == kButtonLeft)
    post(kEventLeftDown, kNoItem, input.position);
  else if (input.value == kButtonRight)
    post(kEventRightDown, kNoItem, input.position);
  return kHandled;
}

}  // namespace orvix::engine
