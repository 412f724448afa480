// The edit box's input: presses with drag selection and clicks, the wheel,
// drops, characters and the key table.
#include <algorithm>

#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_services.h"
#include "orvix/engine/gui/manager.h"

namespace orvix::engine {
namespace {

// Turns each input into text edits, caret moves and posted events, and answers whether the box
// used it. processMouse is the entry. While the box holds the capture, everything goes to
// processCaptured; otherwise characters and keys need the focus, and a press goes to pressText.
// That takes capture and focus and stores the press time, which processCaptured reads on release
// to tell a click from a longer hold.
constexpr uint32_t kNoItem = static_cast<uint32_t>(-1);

enum EditKey : uint32_t {
  kKeyBackspace = 1,
  kKeyEnter = 4,
  kKeyA = 44,
  kKeyDelete = 70,
  kKeyUp = 88,
  kKeyDown = 89,
  kKeyLeft = 90,
  kKeyRight = 91,
  kKeyHome = 93,
  kKeyEnd = 94,
  kKeyPageUp = 95,
  kKeyPageDown = 96,
  kKeyShiftLeft = 115,
  kKeyShiftRight = 116,
  kKeyCtrlLeft = 117,
  kKeyCtrlRight = 118,
};

}  // namespace

// The right and bottom edges are outside: a clip x of 4 and width of 100 take in 4 to 103.
bool GUI_edit::insideTextArea(const MouseInput& input) const {
  int32_t x = input.x(), y = input.y();
  screenToClient(&x, &y);
  return x >= clipRect_[0] && y >= clipRect_[1] && x < clipRect_[0] + clipRect_[2] &&
         y < clipRect_[1] + clipRect_[3];
}

int32_t GUI_edit::processCaptured(const MouseInput& input, Manager* manager) {
  if (input.action == kActionMove) {
    // The anchor is set at the caret before the first move, so the drag selects from where the
    // press put it.
    anchorSelection();
    moveCursorToPoint(input.x(), input.y(), true);
    return kHandled;
  }
  // Keys typed while the button is held are dropped.
  if (input.action != kActionButtonUp) return kHandled;
  setState(kStateNormal);
  manager->setCapture(nullptr);
  const uint32_t now = GuiTickMs();
  // A release outside the box, or after too long a hold, ends the capture but posts no click.
  if (!contains(input) || now - lastPressTime_ > kClickLimit) return kHandled;
  if (now - lastClickTime_ <= kDoubleClickLimit) {
    post(kEventDoubleClick, input.value, input.position);
    // Cleared so that a third quick click counts as a first one again, not as another double
    // click.
    lastClickTime_ = 0;
    return kHandled;
  }
  if (input.value & kButtonLeft)
    post(kEventClick, kNoItem, input.position);
  else if (input.value & kButtonRight)
    post(kEventRightClick, kNoItem, input.position);
  lastClickTime_ = now;
  return kHandled;
}

int32_t GUI_edit::pressText(const MouseInput& input, Manager* manager) {
  if (!insideTextArea(input) || state_ == kStateDisabled) return kNotHandled;
  setState(kStatePressed);
  manager->setCapture(this);
  manager->setFocus(this);
  post(kEventPressed, input.value, input.position);
  post(input.value == kButtonLeft ? kEventLeftDown : kEventRightDown, kNoItem, input.position);
  lastPressTime_ = GuiTickMs();
  if (clickCallback_) clickCallback_(this);
  const bool shift = manager->isKeyDown(kKeyShiftRight) || manager->isKeyDown(kKeyShiftLeft);
  // The anchor must be taken at the old caret, before the move to the point. Without shift that
  // move drops the selection.
  if (shift) anchorSelection();
  moveCursorToPoint(input.x(), input.y(), shift);
  return kHandled;
}

int32_t GUI_edit::processMouse(const MouseInput& input, Manager* manager) {
  if (!show_ || state_ == kStateDisabled || manager == nullptr) return kNotHandled;
  // This comes before the focus tests, so a drag keeps working wherever the pointer goes.
  if (manager->getCapture() == this) return processCaptured(input, manager);
  // Typing first, by plain tests: the two actions alternate while a player
  // types, which a jump through the table below predicts badly.
  if (input.action == kActionChar) {
    // The character sits in the upper 16 bits: 0x00410000 is 'A'. Units below 32 are refused, so
    // Enter and Backspace act only through the key table.
    const char16_t unit = static_cast<char16_t>(input.value >> 16);
    if (manager->getFocus() != this || unit < 32) return kNotHandled;
    insertChar(unit);
    return kHandled;
  }
  if (input.action == kActionKeyDown) {
    if (manager->getFocus() != this) return kNotHandled;
    return processKeyDown(input.value, manager);
  }
  switch (input.action) {
    case kActionMove:
      if (!contains(input)) return kNotHandled;
      manager->setHover(this, -1, input.position);
      return kHandled;
    case kActionButtonDown: return pressText(input, manager);
    case kActionWheel:
      if (ignoreMouseWheel_ || !contains(input) || !showScrollBar_ || !scrollBar_)
        return kNotHandled;
      // A positive wheel value lowers the scroll position; the cast lets a negative one raise it.
      scrollBar_->setPosition(scrollBar_->getPosition() - static_cast<int32_t>(input.value), true,
                              true);
      return kHandled;
    case kActionDrop:
      if (!contains(input)) return kNotHandled;
      // A drop inside the box counts as handled even when the box takes no drops.
      if (acceptDrag_) manager->postDropEvent(input.dragSource, input.position, this);
      return kHandled;
    default: return kNotHandled;
  }
}

int32_t GUI_edit::processKeyDown(uint32_t key, Manager* manager) {
  // Asked only by the keys that read them: most keys typed are neither.
  auto shiftHeld = [manager] {
    return manager->isKeyDown(kKeyShiftRight) || manager->isKeyDown(kKeyShiftLeft);
  };
  auto ctrlHeld = [manager] {
    return manager->isKeyDown(kKeyCtrlRight) || manager->isKeyDown(kKeyCtrlLeft);
  };
  const int32_t rowCount = static_cast<int32_t>(lines_.size());
  // Null when there are no rows, as after clearText; Right and End then use column 0.
  const EditLine* row =
      caretLine_ >= 0 && caretLine_ < rowCount ? &lines_[static_cast<size_t>(caretLine_)] : nullptr;
  switch (key) {
    case kKeyBackspace: deleteBackward(); return kHandled;
    case kKeyEnter:
      if (!multiLine_ || ctrlHeld()) return kNotHandled;
      insertChar(10);
      return kHandled;
    case kKeyA:
      if (!ctrlHeld()) return kNotHandled;
      selectAll();
      return kHandled;
    case kKeyDelete: deleteForward(); return kHandled;
    case kKeyUp:
    case kKeyDown:
    case kKeyPageUp:
    case kKeyPageDown: {
      if (!multiLine_) return kNotHandled;
      // With rows 3 to 10 visible a page is 8 rows. Page up from row 5 asks for row -3, which
      // setCursor clamps to 0.
      const int32_t page = lastVisibleLine_ - firstVisibleLine_ + 1;
      const int32_t step = key == kKeyUp       ? -1
                           : key == kKeyDown   ? 1
                           : key == kKeyPageUp ? -page
                                               : page;
      setCursor(caretLine_ + step, caretColumn_, shiftHeld());
      return kHandled;
    }
    // At column 0 this asks for -1 and stays at 0; it does not go to the row above.
    case kKeyLeft: setCursor(caretLine_, caretColumn_ - 1, shiftHeld()); return kHandled;
    case kKeyRight: {
      // Right stops at the row end and does not enter the next row.
      const int32_t end = row != nullptr ? rowEndColumn(*row) : 0;
      setCursor(caretLine_, std::min(caretColumn_ + 1, end), shiftHeld());
      return kHandled;
    }
    case kKeyHome: setCursor(caretLine_, 0, shiftHeld()); return kHandled;
    case kKeyEnd:
      setCursor(caretLine_, row != nullptr ? rowEndColumn(*row) : 0, shiftHeld());
      return kHandled;
    default: return kNotHandled;
  }
}

}  // namespace orvix::engine
