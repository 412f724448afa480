// The label: a caption that takes presses only when enabled, and a
// hyperlink when it carries hyper text.
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/manager.h"

namespace orvix::engine {

GUI_label::GUI_label() {
  autoCutCaption_ = 0;
  useStateColours_ = 1;
  state_ = kStateDisabled;
  enable_ = 0;
}

// Works in two stages: a press inside takes the capture, and the release that follows ends it and
// decides between a link, a click and nothing.
int32_t GUI_label::processMouse(const MouseInput& input, Manager* manager) {
  if (!show_ || manager == nullptr) return kNotHandled;
  if (manager->getCapture() != this) {
    if (onDropTest(input, manager) == kHandled) return kHandled;
    // The state is not checked here, so a disabled label with a link still takes the hover.
    if (input.action == kActionMove && hasHyperText_ && contains(input)) {
      manager->setHover(this, -1, input.position);
      return kHandled;
    }
    if (input.action == kActionButtonDown && contains(input) && state_ != kStateDisabled) {
      manager->setCapture(this);
      manager->setFocus(this);
      post(kEventPressed, input.value, input.position);
      if (input.value == kButtonLeft)
        post(kEventLeftDown, 0, input.position);
      else if (input.value == kButtonRight)
        post(kEventRightDown, 0, input.position);
      return kHandled;
    }
    return kNotHandled;
  }
  if (input.action != kActionButtonUp) return kHandled;
  // Given up before the position is tested, so a release outside also ends the press, without a
  // click.
  manager->setCapture(nullptr);
  if (!contains(input)) return kHandled;
  if (hasHyperText_) {
    if (Container* parent = getParent()) {
      // The parent receives the link text before the event is posted in its name, so a listener
      // can read it from the parent.
      parent->setHyperText(hyperText_.c_str());
      manager->postEvent(kEventHyperLink, input.value, input.position, parent);
    } else {
      post(kEventHyperLink, input.value, input.position);
    }
    return kHandled;
  }
  // The label may have been disabled between press and release.
  if (state_ == kStateDisabled) return kHandled;
  postClicks(input, input.value, manager->getDoubleClickTime());
  return kHandled;
}

}  // namespace orvix::engine
