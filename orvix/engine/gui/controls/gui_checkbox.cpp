// The check box: toggled by a left click, with its own 400 ms double click,
// drops and drag-over highlighting, and colour slot 4 while checked.
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_services.h"
#include "orvix/engine/gui/gui_style.h"
#include "orvix/engine/gui/manager.h"

namespace orvix::engine {

GUI_checkbox::GUI_checkbox() { capalignH_ = 0; }

// Changes the state and the look but posts no event and calls no callback; those come from
// releaseCaptured, so setting the box from code is not reported as a click.
void GUI_checkbox::setChecked(bool checked) {
  if (checked_ == static_cast<uint8_t>(checked)) return;
  checked_ = checked;
  // The argument -1 makes applyStateColor choose the slot, which works only after checked_ has its
  // new value.
  applyStateColor(-1);
  setDirty(true);
  if (checked) bringToFront();
}

void GUI_checkbox::setCaptionCentred(uint32_t centred) {
  if (centred == captionCentred_) return;
  captionCentred_ = centred;
  captionChanged_ = 1;
  capalignH_ = centred != 0 ? 2 : 0;
}

void GUI_checkbox::setStyle(const char* name) {
  // The base call comes first because it sets style_. The style then overrides an earlier
  // setCaptionCentred; without a style the alignment stays as it was.
  Widget::setStyle(name);
  if (style_ == nullptr) return;
  captionCentred_ = static_cast<uint32_t>(style_->extra[0]);
  capalignH_ = captionCentred_ != 0 ? 2 : 0;
}

void GUI_checkbox::applyStateColor(int32_t slot) {
  // Slots below 0 and above 5 mean "the slot of the state"; slot 5 itself
  // reaches the base, which refuses it.
  if (slot < 0 || slot > kColourSlotCount) {
    if (checked_)
      slot = state_ == kStateNormal ? kCheckedColourSlot : state_;
    else
      slot = state_;
  }
  Widget::applyStateColor(slot);
}

// Finishes a press. Until the button comes up all input is swallowed, and a release outside the
// box ends the press without toggling or reporting a click.
int32_t GUI_checkbox::releaseCaptured(const MouseInput& input, Manager* manager) {
  if (input.action != kActionButtonUp) return kHandled;
  setState(kStateNormal);
  manager->setCapture(nullptr);
  if (!contains(input)) return kHandled;
  const uint32_t now = GuiTickMs();
  if (now - lastClickTime_ <= kDoubleClickLimit) {
    post(kEventDoubleClick, input.value, input.position);
    // The second click of a double click returns before the toggle, so two quick clicks change the
    // box once. Clearing the time lets a third click count as a new first click.
    lastClickTime_ = 0;
    return kHandled;
  }
  if (autoCheck_ && (input.value & kButtonLeft)) {
    setChecked(!checked_);
    captionChanged_ = 1;
  }
  if (input.value & kButtonLeft) {
    post(kEventClick, static_cast<uint32_t>(-1), input.position);
    lastClickTime_ = now;
    // The callback is the last step, so nothing of the box is used after it returns.
    if (clickCallback_) clickCallback_(this);
    return kHandled;
  }
  if (input.value & kButtonRight) post(kEventRightClick, static_cast<uint32_t>(-1), input.position);
  lastClickTime_ = now;
  return kHandled;
}

int32_t GUI_checkbox::processMouse(const MouseInput& input, Manager* manager) {
  if (state_ == kStateDisabled || !show_ || manager == nullptr) return kNotHandled;
  if (manager->getCapture() == this) return releaseCaptured(input, manager);
  if (input.action == kActionDrop && contains(input)) {
    dragOver_ = 0;
    setDirty(true);
    const uint32_t data =
        input.dragSource != nullptr ? static_cast<uint32_t>(input.dragSource->getDragData()) : 0;
    manager->postDropEvent(input.dragSource, data & 0xFFFFu, this);
    return kHandled;
  }
  if (input.action == kActionDragOver) {
    // A drag-over changes only the highlight and then carries on to the hover code. Leaving
    // removes the highlight even if acceptDrag_ has been turned off meanwhile.
    const bool inside = contains(input);
    if (inside && acceptDrag_) {
      dragOver_ = 1;
      setDirty(true);
    } else if (!inside && dragOver_) {
      dragOver_ = 0;
      setDirty(true);
    }
  }
  if (onHover(input, manager) == kHandled) return kHandled;
  return onButtonDown(input, manager) > 0 ? kNotHandled : kHandled;
}

}  // namespace orvix::engine
