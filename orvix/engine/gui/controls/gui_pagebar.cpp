// The page bar's page range, arrows and wheel.
#include "orvix/engine/gui/gui_pagebar.h"

#include "orvix/engine/gui/gui_services.h"
#include "orvix/engine/gui/gui_style.h"
#include "orvix/engine/gui/manager.h"

namespace orvix::engine {

namespace {

// The style part of the arrows: after the nine frame parts.
constexpr int32_t kArrowPart = 9;

// An area without width or height is never hit. Both edges count, so an area at x = 1 with width
// 10 takes x from 1 to 11.
bool insideArea(const int32_t area[4], int32_t x, int32_t y) {
  return area[2] > 0 && area[3] > 0 && x >= area[0] && x <= area[0] + area[2] && y >= area[1] &&
         y <= area[1] + area[3];
}

}  // namespace

GUI_pagebar::GUI_pagebar() {
  // A release or a leave outside the bar still concerns it.
  ignoresPointerOutside_ = 0;
  setCaptionF("%d/%d", page_, max_);
  // Writing the own caption is no custom caption.
  customCaption_ = false;
}

GUI_pagebar::~GUI_pagebar() = default;

// The right arrow and the vertical centring depend on the new size, so the arrows are placed after
// the base class has stored it.
void GUI_pagebar::setRect(const int32_t rect[4]) {
  GUI_button::setRect(rect);
  placeArrows();
}

void GUI_pagebar::setStyle(const char* name) {
  GUI_button::setStyle(name);
  placeArrows();
}

// Without a nine-part style both arrows get size 0, and insideArea() then refuses every point. In
// a bar of 100 by 30 with arrows of 10 by 16, both stand at y = 7, the left at x = 1 and the right
// at x = 89.
void GUI_pagebar::placeArrows() {
  int32_t width = 0, height = 0;
  const GUIStyle* style = getStyle();
  if (style != nullptr && style->renderMode == kRenderNine) {
    width = ScaleMetric(style->parts[kArrowPart][2]);
    height = ScaleMetric(style->parts[kArrowPart][3]);
  }
  const int32_t y = (rect_[3] - height) / 2;
  leftArrow_[0] = 1;
  leftArrow_[1] = y;
  leftArrow_[2] = width;
  leftArrow_[3] = height;
  rightArrow_[0] = rect_[2] - 1 - width;
  rightArrow_[1] = y;
  rightArrow_[2] = width;
  rightArrow_[3] = height;
}

// A maximum that does not exceed the minimum is ignored. The order matters when the range moves:
// from 1-5 to 10-20, setMax(20) must come first, because setMin(10) is refused while the maximum
// is 5.
void GUI_pagebar::setMax(int32_t max) {
  if (max <= min_) return;
  max_ = max;
  setCaptionChanged(true);
}

void GUI_pagebar::setMin(int32_t min) {
  if (min >= max_) return;
  min_ = min;
  setCaptionChanged(true);
}

// A page outside the range is ignored, not clamped: on page 9 of 10, a step of 3 leaves page 9.
// The 64-bit parameter lets callers add or subtract at the ends of int32_t without overflow.
void GUI_pagebar::setPage(int64_t page) {
  if (page < min_ || page > max_ || page == page_) return;
  page_ = static_cast<int32_t>(page);
  setCaptionChanged(true);
}

void GUI_pagebar::setArrowState(int32_t state) {
  if (state == arrowState_) return;
  arrowState_ = state;
  setDirty(true);
}

void GUI_pagebar::setCustomCaption(bool custom) {
  customCaption_ = custom;
  setCaptionChanged(true);
}

// Expects the pointer to be inside the bar. The page turns on the press, while clickCallback_ runs
// on the release, so the callback already sees the new page.
int32_t GUI_pagebar::pointerInside(const MouseInput& input, Manager* manager) {
  // Only the left button alone counts.
  if (input.action != kActionMove && input.value != kButtonLeft) return kHandled;
  MouseInput left = input;
  if (input.action != kActionMove) left.value = kButtonLeft;
  // The plain widget's release ends the pressed state: it is read first.
  const bool wasPressed = state_ == kStatePressed;
  Widget::processMouse(left, manager);
  // A release counts as a click only if the bar was pressed before; one whose press began
  // elsewhere just passes through the plain widget.
  if (input.action == kActionButtonUp && wasPressed) {
    if (manager != nullptr) manager->setHover(this, 1, input.position);
    setArrowState(kArrowNone);
    if (clickCallback_) clickCallback_(this);
  } else if (input.action == kActionButtonDown) {
    setState(kStatePressed);
    bringToFront();
    int32_t x = input.x(), y = input.y();
    screenToClient(&x, &y);
    // The arrow shows as pressed even at the end of the range, where setPage() leaves the page as
    // it is.
    if (insideArea(leftArrow_, x, y)) {
      setArrowState(kArrowLeft);
      setPage(static_cast<int64_t>(page_) - 1);
    } else if (insideArea(rightArrow_, x, y)) {
      setArrowState(kArrowRight);
      setPage(static_cast<int64_t>(page_) + 1);
    }
    if (manager != nullptr) manager->setFocus(this);
  }
  return kHandled;
}

int32_t GUI_pagebar::processMouse(const MouseInput& input, Manager* manager) {
  if (state_ == kStateDisabled || !show_) return kNotHandled;
  if (onDropTest(input, manager) == kHandled) return kHandled;
  if (input.action == kActionWheel) {
    if (ignoreMouseWheel_ || !contains(input)) return kNotHandled;
    // A positive wheel value leads to lower pages. The cast restores the sign, so -1 on page 4
    // asks for page 5.
    setPage(static_cast<int64_t>(page_) - static_cast<int32_t>(input.value));
    if (manager != nullptr) manager->setFocus(this);
    return kHandled;
  }
  if (input.action > kActionButtonUp) return kNotHandled;
  if (contains(input)) return pointerInside(input, manager);
  if (state_ == kStateMouseOn) {
    setState(kStateNormal);
    setArrowState(kArrowNone);
    post(kEventMouseLeave, input.value, input.position);
    return kHandled;
  }
  // A release outside ends the press and clears the arrow without running clickCallback_ here, so
  // dragging off the bar cancels the click. A page already turned by the press stays turned.
  if (input.action == kActionButtonUp && state_ == kStatePressed) {
    Widget::processMouse(input, manager);
    setState(kStateNormal);
    setArrowState(kArrowNone);
    return kHandled;
  }
  return kNotHandled;
}

}  // namespace orvix::engine
