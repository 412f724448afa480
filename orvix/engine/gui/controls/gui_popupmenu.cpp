// The popup-menu control: showing and hiding, the routing of actions to
// its items, the item click on the press, and the item layout.
#include "orvix/engine/gui/gui_popupmenu.h"

#include "orvix/engine/gui/manager.h"

namespace orvix::engine {

// Runs a menu that closes itself after an item click or a press outside it. Items are buttons made
// by the manager and also listed in items_. Pointer input goes through the layers from the top
// down, with the menu testing itself after each one. A press taken by a child is turned into a row
// number by geometry alone and posted as the click. Setters for size, spacing and offset only
// raise captionChanged_.
GUI_popupmenu::~GUI_popupmenu() { items_.clear(); }

void GUI_popupmenu::onDestroy() {
  if (manager_ != nullptr)
    for (auto& item : items_) manager_->destroyWidget(item.get());
  items_.clear();
  GUI_window::onDestroy();
}

// ---- items ----

GUI_button* GUI_popupmenu::appendItem(const char* caption) {
  if (manager_ == nullptr) return nullptr;
  const int32_t rect[4] = {0, 0, itemWidth_, itemHeight_};
  // Items sit in the top layer: the menu tests itself after each layer, so
  // a press reaches items of a lower layer only outside the menu.
  orvix::utils::AutoRef<Widget> made = manager_->createWidget(
      "button", "", caption != nullptr ? caption : "", this, rect, kLayerCount - 1);
  auto* button = dynamic_cast<GUI_button*>(made.get());
  if (button == nullptr) return nullptr;
  button->setInUse(true);
  items_.emplace_back(button);
  captionChanged_ = 1;
  return button;
}

void GUI_popupmenu::setItemSpacing(int32_t spacing) {
  itemSpacing_ = spacing;
  captionChanged_ = 1;
}

void GUI_popupmenu::setTopOffset(int32_t offset) {
  topOffset_ = offset;
  captionChanged_ = 1;
}

void GUI_popupmenu::setItemSize(int32_t width, int32_t height) {
  itemWidth_ = width;
  itemHeight_ = height;
  captionChanged_ = 1;
}

void GUI_popupmenu::layoutItems() {
  const int32_t x = (rect_[2] - itemWidth_) / 2;
  int32_t y = topOffset_;
  for (auto& item : items_) {
    if (!item->isInUse()) continue;
    // With an offset of 5, height 20 and spacing 2, items start at 5, 27 and 49. In a menu 60 high
    // the third would end at 69 and is hidden; y then stays put, so the items after it are hidden
    // too.
    if (y + itemHeight_ <= rect_[3]) {
      const int32_t placed[4] = {x, y, itemWidth_, itemHeight_};
      item->setRect(placed);
      item->setVisible(true);
      y += itemHeight_ + itemSpacing_;
    } else {
      item->setVisible(false);
    }
  }
}

// An item k covers topOffset + k * pitch < y <= topOffset + (k + 1) * pitch.
bool GUI_popupmenu::itemIndexAt(int32_t clientX, int32_t clientY, int32_t* index) const {
  const int32_t margin = (rect_[2] - itemWidth_) / 2;
  if (clientX < margin || clientX > itemWidth_ + margin) return false;
  const int32_t pitch = itemSpacing_ + itemHeight_;
  if (pitch <= 0) return false;
  // Division truncates towards zero and the sign of the remainder picks the row. With an offset of
  // 5 and a pitch of 22, y = 6 and y = 27 both give 0, as the gap below an item belongs to it; y =
  // 28 gives 1 and y = 0 gives -1.
  const int32_t d = clientY - topOffset_;
  const int32_t q = d / pitch, r = d % pitch;
  *index = r > 0 ? q : q - 1;
  return true;
}

// ---- showing ----

void GUI_popupmenu::setVisible(bool show) {
  setTopMost(true);
  // Hiding writes kStateDisabled, the state in which processMouse refuses input. Showing takes the
  // state from enable_ again, so a disabled menu stays deaf while visible.
  show_ = show;
  if (show)
    setState(enable_ ? kStateNormal : kStateDisabled);
  else
    state_ = kStateDisabled;
}

// ---- input ----

void GUI_popupmenu::clickItem(const MouseInput& input) {
  int32_t x = input.x(), y = input.y();
  screenToClient(&x, &y);
  int32_t index = 0;
  if (!itemIndexAt(x, y, &index)) return;
  // The callback and the event both go out before the menu hides, with the row already worked out
  // from the pointer.
  if (clickCallback_) clickCallback_(this);
  post(kEventClick, static_cast<uint32_t>(index), input.position);
  setVisible(false);
}

int32_t GUI_popupmenu::moveFocusKey(const MouseInput& input, Manager* manager) {
  return focusNextTabStopChild(manager) ? kHandled : Widget::processMouse(input, manager);
}

// The menu's own test after a layer's children: *done with the answer when
// it ends the routing.
int32_t GUI_popupmenu::testSelf(const MouseInput& input, Manager* manager, bool* done) {
  *done = true;
  const bool left = (input.value & kButtonLeft) != 0;
  const bool inside = contains(input);
  // Tested before the inside cases, so a press begun on the menu is also completed by a release
  // outside it.
  if (left && input.action == kActionButtonUp && state_ == kStatePressedOnMenu) {
    setState(kStateNormal);
    post(kEventClick, input.value, input.position);
    return kHandled;
  }
  if (inside && !left) return Widget::processMouse(input, manager);
  if (inside && input.action == kActionButtonDown) {
    setState(kStatePressedOnMenu);
    pressX_ = input.x();
    pressY_ = input.y();
    bringToFront();
    return kHandled;
  }
  if (inside) return Widget::processMouse(input, manager);
  if (state_ == kStateMouseOn) {
    setState(kStateNormal);
    post(kEventMouseLeave, input.value, input.position);
    return kHandled;
  }
  *done = false;
  return kNotHandled;
}

int32_t GUI_popupmenu::processMouse(const MouseInput& input, Manager* manager) {
  if (state_ == kStateDisabled || !show_ || manager == nullptr) return kNotHandled;
  if (input.action == kActionDrop) {
    if (!contains(input)) return kNotHandled;
    if (acceptDrag_) manager->postDropEvent(input.dragSource, input.position, this);
    return kHandled;
  }
  if (input.action == kActionKeyDown && input.value == kFocusKey)
    return moveFocusKey(input, manager);
  // Handlers called below may drop other references to the menu or shorten a layer, hence this
  // reference and the repeated index check in the loop.
  orvix::utils::AutoRef<Widget> keep(this);
  for (int32_t z = kLayerCount - 1; z >= 0; --z) {
    Layer& layer = layers_[z];
    for (size_t i = layer.size(); i-- > 0;) {
      if (i >= layer.size()) continue;
      orvix::utils::AutoRef<Widget> child = layer[i];
      const int32_t answer = child->processMouse(input, manager);
      if (answer != kHandled && answer != kDropTaken) continue;
      if (child->getState() == kStateMouseOn) {
        // The hover passes to the child: the menu drops its own, and so do the children that come
        // earlier in the same layer.
        if (state_ == kStateMouseOn) state_ = kStateNormal;
        post(kEventMouseLeave, input.value, input.position);
        for (size_t j = i; j-- > 0;)
          if (j < layer.size() && layer[j]->getState() == kStateMouseOn)
            layer[j]->setState(kStateNormal);
      } else {
        if (input.action == kActionButtonDown && (input.value & kButtonLeft)) clickItem(input);
        if (child->getState() == kStateMouseOn) child->setState(kStateNormal);
      }
      bringToFront();
      return kHandled;
    }
    if (input.action <= kActionButtonUp) {
      bool done = false;
      const int32_t answer = testSelf(input, manager, &done);
      if (done) return answer;
    }
  }
  // Neither a child nor the menu took the press, so the menu closes but leaves the press
  // unclaimed.
  if (input.action == kActionButtonDown) {
    setVisible(false);
    return kNotHandled;
  }
  return Widget::processMouse(input, manager);
}

}  // namespace orvix::engine
