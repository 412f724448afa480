// The scroll bar: part layout from the style, arrows, track, thumb drag and
// wheel. Positions are computed in 64 bits before they are clamped, since
// scripts may give the bar any 32-bit range.
#include "orvix/engine/gui/gui_scrollbar.h"

#include <cmath>
#include <cstring>
#include <string>

#include "orvix/engine/gui/gui_style.h"
#include "orvix/engine/gui/manager.h"

namespace orvix::engine {
namespace {

// Turns presses, drags and wheel steps into a position between min_ and max_ and passes it to an
// owner widget that scrolls. The arrow, track and thumb rectangles are relative to the bar and are
// derived again when its rectangle, style or direction changes. A press goes through pressPart,
// which picks a part and a target, and a captured drag through dragThumb; both lead to moveTo,
// which clamps, posts the event and places the thumb. The owner is told after that.
constexpr int32_t kHorizontal = 0;
constexpr int32_t kVertical = 1;
// Style parts of a scroll bar: arrow, track and thumb, horizontal then
// vertical.
constexpr int kHorizontalArrow = 0;
constexpr int kHorizontalThumb = 2;
constexpr int kVerticalArrow = 3;
constexpr int kVerticalThumb = 5;

void setRectValues(int32_t rect[4], int32_t x, int32_t y, int32_t width, int32_t height) {
  rect[0] = x;
  rect[1] = y;
  rect[2] = width;
  rect[3] = height;
}

bool insideRect(const int32_t rect[4], int32_t x, int32_t y) {
  // Both edges count as inside, so neighbouring parts share a line of pixels and the order in
  // which pressPart tests them decides.
  return x >= rect[0] && x <= rect[0] + rect[2] && y >= rect[1] && y <= rect[1] + rect[3];
}

int64_t clampTo(int64_t value, int64_t low, int64_t high) {
  return value < low ? low : (value > high ? high : value);
}

}  // namespace

void GUI_scrollbar::setKind(int32_t kind) {
  if (kind != kHorizontal && kind != kVertical) return;
  kind_ = kind;
  // A layout names the kind after the bar's rectangle and style: its parts
  // are placed again along the new direction.
  layout();
}

void GUI_scrollbar::setMax(int32_t max) {
  if (max < min_) return;
  max_ = max;
  // Lowering the maximum pulls the position along silently: no scroll event is posted and the
  // owner is not scrolled.
  if (position_ > max_) {
    position_ = max_;
    layoutThumb();
  }
  setDirty(true);
}

const int32_t* GUI_scrollbar::partRect(int32_t part) const {
  switch (part) {
    case kPartArrow1: return arrow1_;
    case kPartArrow2: return arrow2_;
    case kPartTrack: return track_;
    default: return thumb_;
  }
}

void GUI_scrollbar::setRect(const int32_t rect[4]) {
  Widget::setRect(rect);
  layout();
}

void GUI_scrollbar::setStyle(const char* name) {
  Widget::setStyle(name);
  layout();
}

void GUI_scrollbar::layout() {
  if (style_ == nullptr) return;
  const int32_t width = rect_[2], height = rect_[3];
  if (kind_ == kVertical) {
    // Each arrow takes half the style part's height. In a bar 200 high with a part height of 22, a
    // is 11, the second arrow starts at 189 and the track is 178 long.
    const int32_t a = style_->parts[kVerticalArrow][3] / 2;
    setRectValues(arrow1_, 0, 0, width, a);
    setRectValues(arrow2_, 0, height - a, width, a);
    setRectValues(track_, 0, a, width, height - 2 * a);
  } else {
    const int32_t a = style_->parts[kHorizontalArrow][2] / 2;
    setRectValues(arrow1_, 0, 0, a, height);
    setRectValues(arrow2_, width - a, 0, a, height);
    setRectValues(track_, a, 0, width - 2 * a, height);
  }
  layoutThumb();
}

void GUI_scrollbar::layoutThumb() {
  if (style_ == nullptr) return;
  const int64_t range = static_cast<int64_t>(max_) - min_;
  const int64_t offset = static_cast<int64_t>(position_) - min_;
  if (kind_ == kHorizontal) {
    const int32_t thumbWidth = style_->parts[kHorizontalThumb][2];
    const int64_t room = static_cast<int64_t>(track_[2]) - thumbWidth;
    const int64_t x = range <= 0 ? track_[0] : track_[0] + room * offset / range;
    setRectValues(thumb_, static_cast<int32_t>(x), 0, thumbWidth, rect_[3]);
  } else {
    const int32_t thumbHeight = style_->parts[kVerticalThumb][3];
    // With a track starting at 11 and 178 long and a thumb of 28, room is 150. Position 4 in a
    // range of 0 to 10 then puts the thumb at 11 + 150 * 4 / 10 = 71. An empty range would divide
    // by zero, so the thumb rests at the track's start.
    const int64_t room = static_cast<int64_t>(track_[3]) - thumbHeight;
    const int64_t y = range <= 0 ? track_[1] : track_[1] + room * offset / range;
    setRectValues(thumb_, 0, static_cast<int32_t>(y), rect_[2], thumbHeight);
  }
}

void GUI_scrollbar::moveTo(int64_t target) {
  const int32_t clamped = static_cast<int32_t>(clampTo(target, min_, max_));
  if (clamped == position_) return;
  // The event carries the new and the old position, so it goes out before position_ is
  // overwritten.
  post(kEventScroll, static_cast<uint32_t>(clamped), static_cast<uint32_t>(position_));
  position_ = clamped;
  layoutThumb();
}

void GUI_scrollbar::setPosition(int32_t position, bool scrollOwner, bool notify) {
  const int32_t clamped = static_cast<int32_t>(clampTo(position, min_, max_));
  if (clamped != position_) {
    if (notify)
      post(kEventScroll, static_cast<uint32_t>(clamped), static_cast<uint32_t>(position_));
    position_ = clamped;
    layoutThumb();
  }
  // Runs even when the position did not change, so a caller can bring the owner back in line with
  // the bar.
  if (owner_ != nullptr && scrollOwner) owner_->scrollTo(position_, true);
}

void GUI_scrollbar::dragThumb(const MouseInput& input) {
  int32_t x = input.x(), y = input.y();
  screenToClient(&x, &y);
  const bool vertical = kind_ == kVertical;
  const double room = vertical ? static_cast<double>(track_[3]) - thumb_[3]
                               : static_cast<double>(track_[2]) - thumb_[2];
  // A track that leaves the thumb no room cannot map the pointer to a
  // position.
  if (room <= 0.0) return;
  const double along =
      vertical ? static_cast<double>(y) - track_[1] : static_cast<double>(x) - track_[0];
  // The pointer itself is mapped, not the point where the thumb was gripped. With the track at 11,
  // room of 150 and a range of 0 to 10, y = 86 gives 75 / 150 * 10 = 5.
  const double value = along / room * (static_cast<double>(max_) - min_) + min_;
  if (!std::isfinite(value)) return;
  // Bounded while still a double, because converting one outside the integer's range is undefined.
  const double bounded = value < min_ ? min_ : (value > max_ ? max_ : value);
  moveTo(static_cast<int64_t>(bounded));
}

// kHandled means the press is finished; kNotHandled means *target holds the position the caller
// still has to move to.
int32_t GUI_scrollbar::pressPart(const MouseInput& input, Manager* manager, int64_t* target) {
  manager->setHover(this, 0, input.position);
  if (input.value != kButtonLeft) return kHandled;
  int32_t x = input.x(), y = input.y();
  screenToClient(&x, &y);
  int32_t part = kPartNone;
  // The thumb lies on the track, so it has to be tested first or it could not be grabbed.
  for (int32_t candidate : {kPartThumb, kPartTrack, kPartArrow2, kPartArrow1})
    if (insideRect(partRect(candidate), x, y)) {
      part = candidate;
      break;
    }
  if (part == kPartNone) return kHandled;
  manager->setCapture(this);
  dragPart_ = part;
  // A thumb press leaves the step at 0: it only starts the capture under which later moves drag.
  int64_t step = 0;
  if (part == kPartArrow1) step = -1;
  if (part == kPartArrow2) step = 1;
  if (part == kPartTrack) {
    const bool before = kind_ == kVertical ? y < thumb_[1] : x < thumb_[0];
    step = before ? -static_cast<int64_t>(pageStep_) : pageStep_;
  }
  *target = static_cast<int64_t>(position_) + step;
  return kNotHandled;
}

int32_t GUI_scrollbar::processMouse(const MouseInput& input, Manager* manager) {
  if (state_ == kStateDisabled || !show_ || manager == nullptr) return kNotHandled;
  if (static_cast<int64_t>(max_) - min_ < 1) return kNotHandled;
  if (manager->getCapture() == this) {
    if (input.action == kActionButtonUp) {
      manager->setCapture(nullptr);
      dragPart_ = kPartNone;
    } else if (input.action == kActionMove && dragPart_ == kPartThumb) {
      dragThumb(input);
      if (owner_ != nullptr) owner_->scrollTo(position_, true);
    }
    return kHandled;
  }
  if (onDropTest(input, manager) == kHandled) return kHandled;
  if (onHover(input, manager) == kHandled) return kHandled;
  int64_t target = position_;
  if (input.action == kActionWheel) {
    if (!contains(input)) return kNotHandled;
    // The wheel value is read as signed: 0xFFFFFFFF is -1, so position 5 becomes 6.
    target = static_cast<int64_t>(position_) - static_cast<int32_t>(input.value);
  } else if (input.action == kActionButtonDown) {
    if (!contains(input)) return kNotHandled;
    // The press answers "handled" at once unless it landed on a part.
    if (pressPart(input, manager, &target) == kHandled) return kHandled;
  } else {
    return kNotHandled;
  }
  moveTo(target);
  if (owner_ != nullptr) owner_->scrollTo(position_, true);
  return kHandled;
}

bool createScrollBar(Widget* owner, orvix::utils::AutoRef<GUI_scrollbar>* bar) {
  if (owner == nullptr || owner->getManager() == nullptr) return false;
  const std::string ownerName = owner->GetObjectName();
  const std::string name = ownerName.empty() ? std::string() : ownerName + "_scrollbar";
  static const int32_t kStartRect[4] = {0, 0, 11, 11};
  // The bar is made under the owner's parent, as a sibling of the owner, so it does not belong to
  // the owner's children. The call returns true even if no bar was made, so *bar has to be tested.
  orvix::utils::AutoRef<Widget> made = owner->getManager()->createWidget(
      "scrollbar", name.c_str(), nullptr, owner->getParent(), kStartRect, 3);
  *bar = made;
  if (*bar) {
    (*bar)->setOwner(owner);
    (*bar)->setVisible(false);
  }
  return true;
}

}  // namespace orvix::engine
