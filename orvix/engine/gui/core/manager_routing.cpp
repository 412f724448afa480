// The manager's routing of mouse and key actions: capture, focus with the
// focus key, top-most children, the layers, and the hover reset; and the
// input entries that the view calls.
#include <algorithm>

#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/manager.h"

namespace orvix::engine {
namespace {

bool isPointerAction(int32_t action) {
  return action == kActionMove || action == kActionButtonDown || action == kActionButtonUp;
}

bool canReceive(const Widget* widget) {
  return widget->isVisible() && widget->isEnabled() && widget->getState() != kStateDisabled;
}

}  // namespace

int32_t Manager::processMouse(const MouseInput& input, Manager* /*manager*/) {
  if (input.action == kActionMove) hoverSeen_ = 0;
  if (capture_ && isPointerAction(input.action)) {
    if (canReceive(capture_.get())) {
      orvix::utils::AutoRef<Widget> captured = capture_;
      return captured->processMouse(input, this);
    }
    capture_.reset();
  }
  if (!show_) return kNotHandled;
  bool done = false;
  int32_t result = routeFocus(input, &done);
  if (done) return result;
  bool offered = false;
  result = offerTopMost(input, &offered, &done);
  if (done) return result;
  if (!offered) {
    result = offerLayers(input, &done);
    if (done) return result;
  }
  if (input.action == kActionMove && !hoverSeen_) setHover(nullptr, 0, 0);
  return result;
}

int32_t Manager::routeFocus(const MouseInput& input, bool* done) {
  if (!focus_) return kNotHandled;
  if (!canReceive(focus_.get())) {
    focus_.reset();
    return kNotHandled;
  }
  if (input.action != kActionChar && input.action != kActionKeyDown) return kNotHandled;
  *done = true;
  if (input.action == kActionKeyDown && input.value == kFocusKey) return moveFocusToNextTabStop();
  orvix::utils::AutoRef<Widget> focus = focus_;
  return focus->processMouse(input, this);
}

int32_t Manager::moveFocusToNextTabStop() {
  Container* parent = focus_->getParent();
  if (parent == nullptr) return kNotHandled;
  const Layer& layer = parent->getLayer(focus_->getWindowZ());
  const auto at = std::find(layer.begin(), layer.end(), focus_.get());
  if (at == layer.end()) return kNotHandled;
  auto eligible = [](const orvix::utils::AutoRef<Widget>& widget) {
    return widget->isTabStop() && widget->getState() != kStateDisabled;
  };
  auto next = std::find_if(at + 1, layer.end(), eligible);
  if (next == layer.end()) {
    next = std::find_if(layer.begin(), at, eligible);
    if (next == at) return kNotHandled;
  }
  orvix::utils::AutoRef<Widget> target = *next;
  setFocus(target.get());
  if (auto* edit = dynamic_cast<GUI_edit*>(target.get())) edit->selectAll();
  return kHandled;
}

int32_t Manager::offerTopMost(const MouseInput& input, bool* offered, bool* done) {
  int32_t result = kNotHandled;
  for (size_t i = topMost_.size(); i-- > 0;) {
    if (i >= topMost_.size()) continue;
    orvix::utils::AutoRef<Widget> entry = topMost_[i];
    if (entry->getState() == kStateDisabled || !entry->isVisible()) continue;
    *offered = true;
    result = entry->processMouse(input, this);
    if ((input.action == kActionDrop && result == kDropTaken) || result == kHandled) {
      *done = true;
      return result;
    }
  }
  return result;
}

int32_t Manager::offerLayers(const MouseInput& input, bool* done) {
  return offerToChildren(input, this, true, done);
}

// ---- input entries ----

bool Manager::inputKeyDown(uint32_t key) {
  return processMouse(MouseInput{kActionKeyDown, key, 0, nullptr}, this) != kNotHandled;
}

bool Manager::inputChar(uint16_t code, uint16_t unit) {
  const uint32_t value = static_cast<uint32_t>(code) | (static_cast<uint32_t>(unit) << 16);
  return processMouse(MouseInput{kActionChar, value, 0, nullptr}, this) != kNotHandled;
}

bool Manager::inputMouseMove(uint32_t buttons, int32_t x, int32_t y) {
  return processMouse(MouseInput{kActionMove, buttons, PackPosition(x, y), nullptr}, this) !=
         kNotHandled;
}

bool Manager::inputMouseWheel(int32_t notches, int32_t x, int32_t y) {
  const MouseInput input{kActionWheel, static_cast<uint32_t>(notches), PackPosition(x, y), nullptr};
  return processMouse(input, this) != kNotHandled;
}

bool Manager::inputButtonDown(uint32_t buttons, int32_t x, int32_t y) {
  const bool handled =
      processMouse(MouseInput{kActionButtonDown, buttons, PackPosition(x, y), nullptr}, this) !=
      kNotHandled;
  if (!handled) setFocus(nullptr);
  return handled;
}

bool Manager::inputButtonUp(uint32_t buttons, int32_t x, int32_t y) {
  return processMouse(MouseInput{kActionButtonUp, buttons, PackPosition(x, y), nullptr}, this) !=
         kNotHandled;
}

}  // namespace orvix::engine
