// The placement of a container's scroll bar beside or before it.
#include "orvix/engine/gui/container.h"
#include "orvix/engine/gui/gui_scrollbar.h"
#include "orvix/engine/gui/gui_services.h"

namespace orvix::engine {
namespace {

constexpr int32_t kPlaceBeside = 1;
constexpr int32_t kPlaceBefore = 2;
constexpr int32_t kVertical = 1;
constexpr int32_t kDefaultThickness = 15;

int32_t orDefault(int32_t value, int32_t fallback) { return value != 0 ? value : fallback; }

}  // namespace

void Container::showScrollBar(bool show) {
  if (showScrollBar_ == static_cast<uint8_t>(show)) return;
  showScrollBar_ = show;
  if (Widget* bar = getScrollBar()) {
    if (show) layoutScrollBar();
    bar->setVisible(show);
  }
  onScrollBarShown(show);
}

void Container::setAutoScroll(bool autoScroll) {
  autoScroll_ = autoScroll;
  if (Widget* bar = getScrollBar()) bar->setDirty(true);
}

void Container::setScrollStyle(const char* name) {
  scrollStyle_ = name != nullptr ? name : "";
  layoutScrollBar();
}

void Container::setScrollKind(int32_t kind) {
  scrollKind_ = kind;
  layoutScrollBar();
}

void Container::setScrollPlacement(int32_t placement) {
  scrollPlacement_ = placement;
  layoutScrollBar();
}

void Container::setScrollOffsetX(int32_t offset) {
  scrollOffsetX_ = offset;
  layoutScrollBar();
}

void Container::setScrollOffsetY(int32_t offset) {
  scrollOffsetY_ = offset;
  layoutScrollBar();
}

void Container::setScrollThickness(int32_t thickness) {
  scrollThickness_ = thickness;
  layoutScrollBar();
}

void Container::setScrollLength(int32_t length) {
  scrollLength_ = length;
  layoutScrollBar();
}

void Container::setScrollAutoHide(bool autoHide) {
  scrollAutoHide_ = autoHide;
  layoutScrollBar();
}

void Container::layoutScrollBar() {
  if (!showScrollBar_) return;
  auto* bar = dynamic_cast<GUI_scrollbar*>(getScrollBar());
  if (bar == nullptr) return;
  bar->setStyle(scrollStyle_.c_str());
  bar->setKind(scrollKind_);
  int32_t dx = ScaleMetric(scrollOffsetX_), dy = ScaleMetric(scrollOffsetY_);
  int32_t thickness = ScaleMetric(scrollThickness_), length = ScaleMetric(scrollLength_);
  const int32_t left = rect_[0], top = rect_[1], width = rect_[2], height = rect_[3];
  int32_t placed[4] = {bar->getX(), bar->getY(), bar->getWidth(), bar->getHeight()};
  const bool vertical = scrollKind_ == kVertical;
  if (scrollPlacement_ == kPlaceBeside || scrollPlacement_ == kPlaceBefore) {
    thickness = orDefault(thickness, kDefaultThickness);
    length = orDefault(length, vertical ? height : width);
    const int32_t shift = scrollPlacement_ == kPlaceBeside ? 3 : -kDefaultThickness;
    if (vertical)
      dx = orDefault(dx, shift);
    else
      dy = orDefault(dy, shift);
    const bool beside = scrollPlacement_ == kPlaceBeside;
    placed[0] = left + dx + (beside && vertical ? width : 0);
    placed[1] = top + dy + (beside && !vertical ? height : 0);
    placed[2] = vertical ? thickness : length;
    placed[3] = vertical ? length : thickness;
  }
  bar->setRect(placed);
  if (scrollAutoHide_) bar->setVisible(bar->getMax() != 0);
}

}  // namespace orvix::engine
