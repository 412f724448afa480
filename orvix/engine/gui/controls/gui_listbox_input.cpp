// The list box's input: a press selects the row under the pointer, a
// release clicks or double-clicks it, the wheel scrolls, and the arrows and
// Tab act while the box holds the keyboard focus.
#include "orvix/engine/gui/gui_listbox.h"
#include "orvix/engine/gui/gui_services.h"
#include "orvix/engine/gui/manager.h"

namespace orvix::engine {
namespace {

constexpr uint32_t kKeyUp = 88;
constexpr uint32_t kKeyDown = 89;

}  // namespace

int32_t GUI_listbox::processCaptured(const MouseInput& input, Manager* manager) {
  if (input.action != kActionButtonUp) return kHandled;
  setState(kStateNormal);
  manager->setCapture(nullptr);
  if (!contains(input)) return kHandled;
  const int32_t index = itemAt(input.x(), input.y());
  const uint32_t now = GuiTickMs();
  if (index == lastClickIndex_ && now - lastClickTime_ < kDoubleClickLimit) {
    post(kEventDoubleClick, static_cast<uint32_t>(index), input.position);
    lastClickTime_ = 0;
    return kHandled;
  }
  if (input.value & kButtonLeft)
    post(kEventClick, static_cast<uint32_t>(selected_), input.position);
  else if (input.value & kButtonRight)
    post(kEventRightClick, static_cast<uint32_t>(selected_), input.position);
  lastClickIndex_ = index;
  lastClickTime_ = now;
  return kHandled;
}

int32_t GUI_listbox::processMouse(const MouseInput& input, Manager* manager) {
  if (state_ == kStateDisabled || !show_ || manager == nullptr) return kNotHandled;
  if (manager->getCapture() == this) return processCaptured(input, manager);
  if (onDropTest(input, manager) == kHandled) return kHandled;
  switch (input.action) {
    case kActionMove:
      if (!contains(input)) return kNotHandled;
      manager->setHover(this, itemAt(input.x(), input.y()), input.position);
      return kHandled;
    case kActionWheel: {
      if (ignoreMouseWheel_ || !contains(input)) return kNotHandled;
      getScrollBar();
      if (scrollBar_ && scrollBar_->getState() != kStateDisabled)
        scrollBar_->setPosition(scrollBar_->getPosition() - static_cast<int32_t>(input.value), true,
                                true);
      return kHandled;
    }
    case kActionButtonDown: {
      if (!contains(input)) return kNotHandled;
      manager->setCapture(this);
      manager->setFocus(this);
      post(kEventPressed, input.value, input.position);
      if (clickCallback_) clickCallback_(this);
      const int32_t index = itemAt(input.x(), input.y());
      if (index >= 0) setSelect(index, true);
      if (input.value == kButtonLeft)
        post(kEventLeftDown, static_cast<uint32_t>(index), input.position);
      else if (input.value == kButtonRight)
        post(kEventRightDown, static_cast<uint32_t>(index), input.position);
      return kHandled;
    }
    case kActionKeyDown:
      if (manager->getFocus() != this) return kNotHandled;
      return handleKey(input.value, manager);
    default: return kNotHandled;
  }
}

// Under the manager's focus rule only edit boxes hold the focus, so this
// runs only where a host gives a list box the focus.
int32_t GUI_listbox::handleKey(uint32_t key, Manager* manager) {
  if (key == kKeyUp) {
    if (selected_ > 0) setSelect(selected_ - 1, true);
    return kNotHandled;
  }
  if (key == kKeyDown) {
    if (validIndex(selected_ + 1)) setSelect(selected_ + 1, true);
    return kNotHandled;
  }
  if (key != kFocusKey) return kNotHandled;
  return focusNextTabStopChild(manager) ? kHandled : kNotHandled;
}

}  // namespace orvix::engine
