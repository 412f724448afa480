// The drag and drop of cell items: presses, clicks and double clicks on an
// item, dragging it under the pointer after a delay, and dropping it on a
// slot of some grid or on nothing; and the grid's own pointer handling of
// drops, drags over it, the wheel and the hover frame. Every event names
// the grid, even where an item raises it.
#include <algorithm>
#include <limits>

#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_services.h"
#include "orvix/engine/gui/manager.h"

namespace orvix::engine {

// ---- item side ----

int32_t GUI_cell_data::processMouse(const MouseInput& input, Manager* manager) {
  if (state_ == kStateDisabled || !show_) return kNotHandled;
  if (onDropTest(input, manager) == kHandled) return kHandled;
  GUI_cell* grid = getGrid();
  if (manager == nullptr || grid == nullptr) return kNotHandled;
  // While the item holds the capture, input that gets this far goes to processCaptured, which
  // answers kHandled whatever the action. The hover and press code below is therefore for an item
  // that is not being pressed or dragged.
  if (manager->getCapture() == this) return processCaptured(input, manager, grid);
  if (input.action == kActionMove) {
    if (!contains(input)) return kNotHandled;
    manager->setHover(grid, slot_, input.position);
    return kHandled;
  }
  if (input.action == kActionButtonDown) return pressItem(input, manager, grid);
  return kNotHandled;
}

// Takes the capture and records the two things a later drag needs: when the press happened, and
// where inside the item the pointer took hold. Nothing is selected or clicked yet; releaseItem
// decides that when the button comes up.
int32_t GUI_cell_data::pressItem(const MouseInput& input, Manager* manager, GUI_cell* grid) {
  if (!contains(input)) return kNotHandled;
  bringToFront();
  grid->raiseLabelLT(slot_);
  if (input.value & kButtonLeft) {
    manager->setCapture(this);
    pressTime_ = GuiTickMs();
    grid->post(kEventLeftDown, static_cast<uint32_t>(slot_), input.position);
  } else if (input.value & kButtonRight) {
    manager->setCapture(this);
    grid->post(kEventRightDown, static_cast<uint32_t>(slot_), input.position);
    pressTime_ = GuiTickMs();
  } else {
    // Another button is swallowed without a capture, so no click and no drag can grow out of it.
    return kHandled;
  }
  grabX_ = input.x();
  grabY_ = input.y();
  // The grab point is kept relative to the item. An item at (100, 40) in the grid pressed at (110,
  // 45) gives a grab of (10, 5).
  screenToClient(&grabX_, &grabY_);
  return kHandled;
}

// Moves the item so that the grabbed point stays under the pointer, then sends a drag-over through
// the manager so that grids can move their hover frames. With a grab of (10, 5) and the pointer at
// (150, 90) in the grid, the item goes to (140, 85).
void GUI_cell_data::followPointer(const MouseInput& input, Manager* manager, GUI_cell* grid) {
  int32_t x = input.x(), y = input.y();
  grid->screenToClient(&x, &y);
  const int32_t rect[4] = {x - grabX_, y - grabY_, rect_[2], rect_[3]};
  setRect(rect);
  orvix::utils::AutoRef<GUI_cell> source(grid);
  manager->processMouse(MouseInput{kActionDragOver, 0, input.position, source.get()}, manager);
  bringToFront();
}

int32_t GUI_cell_data::processCaptured(const MouseInput& input, Manager* manager, GUI_cell* grid) {
  if (input.action == kActionMove) {
    // This compares for equality and does not test a bit: with the left and right buttons held
    // together the item neither starts nor continues a drag.
    if (input.value != kButtonLeft) return kHandled;
    if (dragging_) {
      followPointer(input, manager, grid);
      return kHandled;
    }
    if (!canDrag_) return kHandled;
    // A drag starts once the button has been held longer than kDragDelay, or at once when the
    // pointer leaves the item. Until then the press can still end as a click.
    if (GuiTickMs() - pressTime_ <= kDragDelay && contains(input)) return kHandled;
    // The home rectangle has to be saved before the first followPointer moves the item, because
    // releaseItem puts the item back from it.
    std::copy(rect_, rect_ + 4, savedRect_);
    dragging_ = true;
    orvix::utils::AutoRef<Widget> keep(this);
    setWindowZ(6);
    followPointer(input, manager, grid);
    grid->post(kEventDragStart, static_cast<uint32_t>(slot_), 0);
    return kHandled;
  }
  if (input.action == kActionButtonUp) releaseItem(input, manager, grid);
  return kHandled;
}

// Ends a press in one of two ways: a drag becomes a drop, anything else becomes a click or a
// double click. The two references keep the item and its grid alive while the calls below run.
void GUI_cell_data::releaseItem(const MouseInput& input, Manager* manager, GUI_cell* grid) {
  orvix::utils::AutoRef<Widget> keep(this);
  orvix::utils::AutoRef<GUI_cell> gridRef(grid);
  // The capture goes first. If it were still held, this item would answer kHandled from
  // processCaptured to a drop that reached it.
  manager->setCapture(nullptr);
  grid->raiseLabelLT(slot_);
  const uint32_t slot = static_cast<uint32_t>(slot_);
  if (dragging_) {
    // The item returns to its slot whatever the drop's outcome. A drop only posts events, and
    // moving the content is left to whoever handles them.
    setRect(savedRect_);
    dragging_ = false;
    setWindowZ(3);
    // The slot must be stored before the drop is sent, since handleDrop of the receiving grid
    // reads it back through getDragData.
    grid->setDragData(slot_);
    grid->post(kEventDragReleased, slot, input.position);
    const int32_t dropped =
        manager->processMouse(MouseInput{kActionDrop, 0, input.position, grid}, manager);
    if (dropped == kNotHandled) grid->post(kEventDragNowhere, input.position, slot);
    if (!grid->isManualSelect()) grid->setSelect(slot_);
    return;
  }
  const uint32_t now = GuiTickMs();
  if (now - lastClickTime_ < kDoubleClickLimit) {
    // The click time stays: a third quick click is a double click again.
    grid->post(kEventDoubleClick, slot, input.position);
    return;
  }
  // Left and right clicks share this time, so a left click followed quickly by a right click
  // counts as a double click.
  lastClickTime_ = now;
  if (input.value & kButtonLeft)
    grid->post(kEventClick, slot, input.position);
  else if (input.value & kButtonRight)
    grid->post(kEventRightClick, slot, input.position);
  if (!grid->isManualSelect()) grid->setSelect(slot_);
}

// ---- grid side ----

int32_t GUI_cell::handleDrop(const MouseInput& input, Manager* manager) {
  // A grid that takes no drops still answers kHandled, so the source grid does not report the drop
  // as landing on nothing.
  if (!acceptDrag_) return kHandled;
  updateHover(true, input.x(), input.y());
  // A locked slot refuses the drop only if it was locked with canDrag false. isLocked is asked
  // first because operator[] would add an entry for a slot that has none.
  const bool refused = hoverSlot_ == -1 || (isLocked(hoverSlot_) && !locked_[hoverSlot_]);
  if (!refused && manager != nullptr) {
    Widget* source = input.dragSource;
    const uint32_t sourceSlot =
        source != nullptr ? static_cast<uint32_t>(source->getDragData()) & 0xFFFFu : 0;
    // The target slot sits in the upper 16 bits and the source slot in the lower 16. Dragging slot
    // 3 onto slot 5 gives 0x00050003.
    const uint32_t data2 = (static_cast<uint32_t>(hoverSlot_) << 16) | sourceSlot;
    manager->postDropEvent(source, data2, this);
    raiseLabelLT(hoverSlot_);
  }
  layoutIfDirty();
  clearHover();
  return kHandled;
}

int32_t GUI_cell::handleWheel(const MouseInput& input) {
  if (!showScrollBar_ || !scrollBar_) return -1;
  // The wheel value is read as signed and subtracted: from position 10, a value of 3 leads to 7
  // and a value of -3 to 13. The 64-bit sum cannot overflow, and the clamp brings it back into the
  // range of int32_t.
  const int64_t target =
      static_cast<int64_t>(scrollBar_->getPosition()) - static_cast<int32_t>(input.value);
  const int64_t clamped = std::clamp<int64_t>(target, std::numeric_limits<int32_t>::min(),
                                              std::numeric_limits<int32_t>::max());
  scrollBar_->setPosition(static_cast<int32_t>(clamped), true, true);
  return kHandled;
}

// Offers the input to the children from layer 0 upwards and stops at the first that handles it.
// The parent check skips a child that an earlier handler has detached from this grid, since the
// snapshot still lists it.
int32_t GUI_cell::offerInOrder(const MouseInput& input, Manager* manager) {
  for (int32_t z = 0; z < kLayerCount; ++z) {
    // A child may move between layers while it handles the action.
    const Layer snapshot = layers_[z];
    for (const auto& child : snapshot)
      if (child->getParent() == this && child->processMouse(input, manager) == kHandled)
        return kHandled;
  }
  return kNotHandled;
}

int32_t GUI_cell::processMouse(const MouseInput& input, Manager* manager) {
  if (state_ == kStateDisabled || !show_) return kNotHandled;
  const bool inside = contains(input);
  if (input.action == kActionDrop && inside) return handleDrop(input, manager);
  if (input.action == kActionDragOver) {
    if (!inside)
      clearHover();
    else if (acceptDrag_)
      updateHover(true, input.x(), input.y());
    // A drag-over is reported as not handled even when this grid has used it, so that other grids
    // can see it too and clear or move their own hover.
    return kNotHandled;
  }
  if (input.action == kActionWheel) {
    if (ignoreMouseWheel_) return kNotHandled;
    if (inside && handleWheel(input) == kHandled) return kHandled;
  }
  if (onButtonUp(input, manager) == kHandled) return kHandled;
  if (input.action == kActionMove) {
    if (inside)
      updateHover(true, input.x(), input.y());
    else
      clearHover();
  }
  const bool itemTook = offerInOrder(input, manager) == kHandled;
  if (input.action == kActionMove && inside) {
    // Slot -1 tells the manager that the pointer is over the grid but that no item took the move.
    if (!itemTook && manager != nullptr) manager->setHover(this, -1, input.position);
    // Moving between slots changes the manager's hover item, and the leave
    // resets the grid's state and with it the hover frame: show it again.
    updateHover(true, input.x(), input.y());
    return kHandled;
  }
  if (itemTook) return kHandled;
  return onButtonDown(input, manager) == kNotHandled ? kNotHandled : kHandled;
}

}  // namespace orvix::engine
