// The window's pointer handling: wheel to its scroll bar, moving while
// captured, children within the view rectangle, press, click and double
// click.
#include "orvix/engine/gui/gui_services.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/manager.h"

namespace orvix::engine {
namespace {

int32_t clampInto(int32_t value, int32_t low, int32_t high) {
  return value < low ? low : (value > high ? high : value);
}

}  // namespace

int32_t GUI_window::handleWheel(const MouseInput& input) {
  if (ignoreMouseWheel_) return kNotHandled;
  if (!showScrollBar_ || !contains(input) || isOverChildScrollBar(input.x(), input.y())) return -1;
  auto* bar = dynamic_cast<GUI_scrollbar*>(getScrollBar());
  if (bar == nullptr) return -1;
  const int64_t target =
      static_cast<int64_t>(bar->getPosition()) - static_cast<int32_t>(input.value);
  const int64_t clamped =
      target < bar->getMin() ? bar->getMin() : (target > bar->getMax() ? bar->getMax() : target);
  bar->setPosition(static_cast<int32_t>(clamped), true, true);
  return kHandled;
}

int32_t GUI_window::handleCaptured(const MouseInput& input, Manager* manager) {
  if (input.action == kActionMove) {
    if (movable_) {
      const int32_t x = clampInto(input.x(), 0, manager->getWidth());
      const int32_t y = clampInto(input.y(), 0, manager->getHeight());
      const int32_t delta[2] = {x - lastPointerX_, y - lastPointerY_};
      moveBy(delta);
      setMoved(true);
      lastPointerX_ = x;
      lastPointerY_ = y;
    }
    return kHandled;
  }
  if (input.action != kActionButtonUp) return kHandled;
  manager->setCapture(nullptr);
  setState(kStateNormal);
  if (!contains(input)) return kHandled;
  const uint32_t now = GuiTickMs();
  if (now - lastClickTime_ <= manager->getDoubleClickTime()) {
    post(kEventDoubleClick, static_cast<uint32_t>(-1), input.position);
    lastClickTime_ = 0;
    return kHandled;
  }
  if (input.value == kButtonLeft)
    post(kEventClick, static_cast<uint32_t>(-1), input.position);
  else if (input.value == kButtonRight)
    post(kEventRightClick, static_cast<uint32_t>(-1), input.position);
  lastClickTime_ = now;
  return kHandled;
}

bool GUI_window::pointerReachesChildren(const MouseInput& input) const {
  if (input.action >= kActionChar) return true;
  if (viewRect_[2] <= 0 || viewRect_[3] <= 0) return true;
  int32_t x = input.x(), y = input.y();
  screenToClient(&x, &y);
  x -= canvasX_;
  y -= canvasY_;
  return x >= viewRect_[0] && x <= viewRect_[0] + viewRect_[2] && y >= viewRect_[1] &&
         y <= viewRect_[1] + viewRect_[3];
}

int32_t GUI_window::handlePress(const MouseInput& input, Manager* manager) {
  manager->setFocus(this);
  post(kEventPressed, input.value, input.position);
  if (state_ != kStateDisabled) {
    setState(kStatePressed);
    manager->setCapture(this);
    lastPointerX_ = input.x();
    lastPointerY_ = input.y();
  }
  if (input.value == kButtonLeft) {
    post(kEventLeftDown, 0, input.position);
    if (clickCallback_) clickCallback_(this);
  } else if (input.value == kButtonRight) {
    post(kEventRightDown, 0, input.position);
  }
  return kHandled;
}

int32_t GUI_window::processMouse(const MouseInput& input, Manager* manager) {
  updateLayout();
  if (state_ == kStateDisabled || !show_ || manager == nullptr) return kNotHandled;
  if (input.action == kActionWheel) {
    const int32_t wheel = handleWheel(input);
    if (wheel >= 0) return wheel;
  }
  if (manager->getCapture() == this) return handleCaptured(input, manager);
  if (pointerReachesChildren(input) && offerToChildren(input, manager) == kHandled) return kHandled;
  if (onDropTest(input, manager) == kHandled) return kHandled;
  if (onHover(input, manager) == kHandled) return kHandled;
  if (input.action == kActionButtonDown && contains(input)) return handlePress(input, manager);
  return kNotHandled;
}

}  // namespace orvix::engine
