// The window: buttons from the style, content extent and scroll maximum,
// and its own pointer handling (moving, clicks and double clicks).
#include "orvix/engine/gui/gui_window.h"

#include <cstdint>
#include <limits>

#include "orvix/engine/gui/gui_services.h"
#include "orvix/engine/gui/gui_style.h"
#include "orvix/engine/gui/manager.h"

namespace orvix::engine {
namespace {

// Gives a window its close and help buttons, a scroll bar and a content size. Setting a style
// decides which buttons exist, and a new rectangle only moves them. Resizing and layout requests
// set layoutDirty_; updateLayout then measures the children and either fits the height or sets the
// bar's range. The bar answers through scrollTo, which turns its position into a canvas offset.
constexpr int kClose = 0;
constexpr int kHelp = 1;

int32_t clampToInt32(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

bool isEmptyRect(const int32_t rect[4]) { return rect[2] == 0 || rect[3] == 0; }

// The first part of the close button by render mode; -1 without buttons.
int closePartOf(int32_t renderMode) {
  switch (renderMode) {
    case kRenderNormal: return 4;
    case kRenderNine: return 9;
    case kRenderThree: return 12;
    default: return -1;
  }
}

}  // namespace

GUI_window::GUI_window() { autoLayout_ = 1; }

GUI_window::~GUI_window() {
  scrollBar_.reset();
  helpButton_.reset();
  closeButton_.reset();
}

void GUI_window::onDestroy() {
  // The scroll bar is a child of the window's parent, not of the window, so it is destroyed here
  // explicitly. The references are dropped afterwards, so a second call finds nothing to destroy.
  if (manager_ != nullptr) {
    if (closeButton_) manager_->destroyWidget(closeButton_.get());
    if (helpButton_) manager_->destroyWidget(helpButton_.get());
    if (scrollBar_) manager_->destroyWidget(scrollBar_.get());
  }
  closeButton_.reset();
  helpButton_.reset();
  scrollBar_.reset();
}

void GUI_window::getClientArea(int32_t area[4]) const {
  area[0] = border_[0];
  area[1] = border_[1];
  area[2] = rect_[2] - border_[2] - border_[0];
  area[3] = rect_[3] - border_[3] - border_[1];
}

void GUI_window::updateViewRect() {
  if (showScrollBar_ && scrollBar_ && scrollBar_->isShown()) getClientArea(viewRect_);
}

void GUI_window::setBorder(const int32_t border[4]) {
  Widget::setBorder(border);
  updateViewRect();
}

void GUI_window::setRect(const int32_t rect[4]) {
  // The base call comes first, since buttonRects and getClientArea measure from the new size.
  Container::setRect(rect);
  if (style_ != nullptr) {
    int32_t rects[2][4];
    buttonRects(rects);
    if (closeButton_ && !isEmptyRect(rects[kClose])) closeButton_->setRect(rects[kClose]);
    if (helpButton_ && !isEmptyRect(rects[kHelp])) helpButton_->setRect(rects[kHelp]);
  }
  updateViewRect();
  layoutDirty_ = true;
}

void GUI_window::requestLayout() {
  Widget::requestLayout();
  layoutDirty_ = true;
}

void GUI_window::buttonRects(int32_t rects[2][4]) const {
  const int first = style_ != nullptr ? closePartOf(style_->renderMode) : -1;
  for (int which = 0; which < 2; ++which) {
    int32_t* rect = rects[which];
    for (int i = 0; i < 4; ++i)
      rect[i] = first < 0 ? 0 : ScaleMetric(style_->parts[first + which][i]);
    if (first < 0 || isEmptyRect(rect)) continue;
    // A non-zero flag measures from the right or bottom edge: an x of -20 in a window 300 wide
    // becomes 280. The help button uses the part after the close button's and the second pair of
    // flags.
    if (ScaleMetric(style_->extra[2 * which]) != 0) rect[0] += rect_[2];
    if (ScaleMetric(style_->extra[2 * which + 1]) != 0) rect[1] += rect_[3];
  }
}

void GUI_window::placeButton(int which, const int32_t rect[4]) {
  orvix::utils::AutoRef<Widget>& button = which == kClose ? closeButton_ : helpButton_;
  bool& available = which == kClose ? closeButtonAvailable_ : helpButtonAvailable_;
  bool& wanted = which == kClose ? closeButtonWanted_ : helpButtonWanted_;
  // An empty rectangle means the style has no such button. Without a style buttonRects gives only
  // empty ones, so style_ is not read below in that case.
  if (isEmptyRect(rect)) {
    available = wanted = false;
    if (button && manager_ != nullptr) manager_->destroyWidget(button.get());
    button.reset();
    return;
  }
  available = wanted = true;
  if (!button && manager_ != nullptr)
    button = manager_->createWidget("button", "", nullptr, this, rect, 3);
  else if (button)
    button->setRect(rect);
  if (!button) return;  // the window goes on without it
  const std::string& styleName = which == kClose ? style_->styleName1 : style_->styleName2;
  if (which == kClose)
    button->setStyle(styleName.empty() ? "windowclosebtn" : styleName.c_str());
  else
    button->setStyle(styleName.empty() ? nullptr : styleName.c_str());
}

void GUI_window::placeButtons() {
  int32_t rects[2][4];
  buttonRects(rects);
  placeButton(kClose, rects[kClose]);
  placeButton(kHelp, rects[kHelp]);
}

void GUI_window::setStyle(const char* name) {
  Widget::setStyle(name);
  if (style_ != nullptr) placeButtons();
}

void GUI_window::setCloseButtonVisible(bool visible) {
  closeButtonWanted_ = visible;
  if (closeButton_) closeButton_->setVisible(visible && closeButtonAvailable_);
}

void GUI_window::setHelpButtonVisible(bool visible) {
  helpButtonWanted_ = visible;
  if (helpButton_) helpButton_->setVisible(visible && helpButtonAvailable_);
}

void GUI_window::scrollTo(int32_t position, bool /*notify*/) {
  // Multiplied in 64 bits and then clamped: position 3 with a step of 20 gives an offset of 60,
  // and a huge product stops at the 32-bit limit.
  setCanvasY(clampToInt32(static_cast<int64_t>(position) * scrollStep_));
}

Widget* GUI_window::getScrollBar() {
  if (scrollBar_) return scrollBar_.get();
  createScrollBar(this, &scrollBar_);
  if (scrollBar_ && showScrollBar_) {
    scrollBar_->setPosition(0, true, true);
    scrollBar_->setMax(0);
    scrollBar_->setVisible(true);
  }
  return scrollBar_.get();
}

void GUI_window::onScrollBarShown(bool shown) {
  if (shown) updateViewRect();
}

void GUI_window::updateLayout() {
  if (!layoutDirty_) return;
  // The measure starts from the window's own size, so the content is never smaller than the
  // window, and fitting the height can grow it but not shrink it.
  int64_t width = rect_[2], height = rect_[3];
  for (Widget* child : children()) {
    width = std::max<int64_t>(width, static_cast<int64_t>(child->getX()) + child->getWidth());
    height = std::max<int64_t>(height, static_cast<int64_t>(child->getY()) + child->getHeight());
  }
  contentWidth_ = clampToInt32(width);
  contentHeight_ = clampToInt32(height);
  if (fitHeight_) {
    if (contentHeight_ != rect_[3]) {
      const int32_t fitted[4] = {rect_[0], rect_[1], rect_[2], contentHeight_};
      // setRect raises layoutDirty_ again; the last line of this method clears it, so a fit does
      // not ask for another pass.
      setRect(fitted);
    }
  } else if (showScrollBar_) {
    auto* bar = dynamic_cast<GUI_scrollbar*>(getScrollBar());
    if (bar != nullptr) {
      if (contentHeight_ <= rect_[3]) {
        bar->setEnable(false);
        // With a minimum of 0, setMax already pulls the position to 0 without telling the window.
        // setPosition then scrolls the window back to the top, although the position no longer
        // changes.
        bar->setMax(0);
        bar->setPosition(0, true, true);
        if (scrollAutoHide_) bar->setVisible(false);
      } else {
        if (scrollAutoHide_) bar->setVisible(true);
        bar->setEnable(true);
        const int64_t step = scrollStep_ < 1 ? 1 : scrollStep_;
        // The added step covers the remainder the division drops. Content 500 high in a window of
        // 200 with a step of 40 gives 300 / 40 + 1 = 8, and 8 * 40 = 320 reaches the end where 280
        // would not.
        const int64_t maximum = (static_cast<int64_t>(contentHeight_) - rect_[3]) / step + 1;
        bar->setMax(clampToInt32(maximum));
        if (autoScroll_) bar->setPosition(bar->getMax(), true, true);
      }
    }
  }
  layoutDirty_ = false;
}

}  // namespace orvix::engine
