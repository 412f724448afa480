// The item cell grid: metrics and the lazy layout of the visible cells,
// placing, setting, recycling and removing items, and the scroll bar.
#include "orvix/engine/gui/gui_cell.h"

#include <cstring>

#include <algorithm>
#include <cmath>
#include <limits>

#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_services.h"
#include "orvix/engine/gui/gui_style.h"
#include "orvix/engine/gui/manager.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {
namespace {

// Layout sums are done in 64 bits and narrowed here, so oversized values stop at the limit instead
// of wrapping.
int32_t clampToInt32(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// value * GUI scale truncated toward zero, kept within i32 (a non-finite
// product is 0).
int32_t scaledMetric(int32_t value) {
  // The range tests come before the cast because converting an out-of-range double to an integer
  // is undefined. At a scale of 1.5, 15 becomes 22 and -15 becomes -22.
  const double product = static_cast<double>(value) * static_cast<double>(GetGUIScale());
  if (!std::isfinite(product)) return 0;
  if (product >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  if (product <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(product);
}

// Cells that fit along an extent: whole pitches, one more when the rest
// holds a cell without its trailing gap; at least 1. The pitch is at least
// 1, so a scale that shrinks cells to nothing divides by nothing.
int64_t cellsAlong(int64_t extent, int64_t cell, int64_t pitch) {
  // With a cell of 30 and a pitch of 35, an extent of 105 holds 3 cells. An extent of 100 also
  // holds 3, as the rest of 30 takes one without its gap, while 99 holds 2.
  int64_t count = extent / pitch;
  if (extent - count * pitch >= cell) ++count;
  return count < 1 ? 1 : count;
}

}  // namespace

GUI_cell::GUI_cell() { ignoresPointerOutside_ = 0; }

// Only drops references; taking the widgets out of the manager is the work of onDestroy().
GUI_cell::~GUI_cell() {
  selectionFrame_.reset();
  hoverFrame_.reset();
  scrollBar_.reset();
  items_.clear();
  recycled_.clear();
  labelsLT_.clear();
}

// Widgets go through the manager while the grid still holds its references, and only then are the
// references dropped. Recycled items are included, since they are still the manager's widgets.
// Without a manager this is left to the destructor.
void GUI_cell::onDestroy() {
  if (manager_ == nullptr) return;
  auto destroy = [this](Widget* widget) {
    if (widget != nullptr) manager_->destroyWidget(widget);
  };
  destroy(selectionFrame_.get());
  destroy(hoverFrame_.get());
  for (auto& [slot, item] : items_) destroy(item.get());
  for (auto& item : recycled_) destroy(item.get());
  for (auto& [slot, label] : labelsLT_) destroy(label.get());
  destroy(scrollBar_.get());
  selectionFrame_.reset();
  hoverFrame_.reset();
  scrollBar_.reset();
  items_.clear();
  recycled_.clear();
  labelsLT_.clear();
}

// The base call comes first because updateLayout() reads the size from rect_.
void GUI_cell::setRect(const int32_t rect[4]) {
  Container::setRect(rect);
  updateLayout();
  placeItems();
}

void GUI_cell::setStyle(const char* name) {
  Widget::setStyle(name);
  if (style_ == nullptr) return;
  // Part 1 of the cell style is "select".
  createFrames(style_->imageFile, style_->parts[1]);
}

// Compares state_ after the base call, not the argument, so a change that did not take effect is
// ignored. Only leaving the mouse-on state clears the hover.
void GUI_cell::setState(int32_t state) {
  const int32_t old = state_;
  Widget::setState(state);
  if (state_ == old || old != kStateMouseOn) return;
  layoutIfDirty();
  clearHover();
}

// Made on first request. Until then updateLayout() counts the scroll position as 0.
Widget* GUI_cell::getScrollBar() {
  if (!scrollBar_) createScrollBar(this, &scrollBar_);
  return scrollBar_.get();
}

// The bar has to move first, since updateLayout() takes the first visible slot from its position.
void GUI_cell::scrollTo(int32_t position, bool notify) {
  if (scrollBar_) scrollBar_->setPosition(position, false, notify);
  updateLayout();
  placeItems();
}

// ---- metrics ----

void GUI_cell::markLayoutDirty() {
  layoutDirty_ = true;
  dirty_ = 1;
}

// Sizes are kept unscaled; the GUI scale is applied in updateLayout(). Values below 1 are ignored
// and the old size stays.
void GUI_cell::setItemSize(int32_t width, int32_t height) {
  if (width < 1 || height < 1 || (width == itemWidth_ && height == itemHeight_)) return;
  itemWidth_ = width;
  itemHeight_ = height;
  markLayoutDirty();
}

// The frame only insets an item within its cell, so cell count and positions do not depend on it.
// Negative widths are accepted and make the item larger than its cell.
void GUI_cell::setFrameWidth(int32_t width) {
  if (width == frameWidth_) return;
  frameWidth_ = width;
  layoutDirty_ = true;
}

void GUI_cell::setFrameHeight(int32_t height) {
  if (height == frameHeight_) return;
  frameHeight_ = height;
  layoutDirty_ = true;
}

void GUI_cell::setRowSpacing(int32_t spacing) {
  if (spacing < 0 || spacing == rowSpacing_) return;
  rowSpacing_ = spacing;
  markLayoutDirty();
}

void GUI_cell::setColSpacing(int32_t spacing) {
  if (spacing < 0 || spacing == colSpacing_) return;
  colSpacing_ = spacing;
  markLayoutDirty();
}

// Too large a count is cut, a negative one ignored. Lowering the count does not remove items in
// higher slots; the next placeItems() hides them.
void GUI_cell::setItemCount(int32_t count) {
  if (count > kMaxItemCount) {
    orvix::kernel::LogInfo("[GUI_cell::setItemCount]<%s> count %d cut to %d.\r\n", GetObjectName(),
                           count, kMaxItemCount);
    count = kMaxItemCount;
  }
  if (count < 0 || count == itemCount_) return;
  itemCount_ = count;
  markLayoutDirty();
}

// ---- layout ----

void GUI_cell::updateLayout() {
  layoutDirty_ = false;
  cellW_ = std::max(0, scaledMetric(itemWidth_));
  cellH_ = std::max(0, scaledMetric(itemHeight_));
  frameW_ = scaledMetric(frameWidth_);
  frameH_ = scaledMetric(frameHeight_);
  rowSp_ = std::max(0, scaledMetric(rowSpacing_));
  colSp_ = std::max(0, scaledMetric(colSpacing_));
  // Summed in 64 bits so that a large cell plus its spacing cannot overflow. The lower bound of 1
  // protects the divisions here and in cellsAlong().
  const int64_t pitchX = std::max<int64_t>(1, static_cast<int64_t>(cellW_) + colSp_);
  const int64_t pitchY = std::max<int64_t>(1, static_cast<int64_t>(cellH_) + rowSp_);
  const int64_t columns = cellsAlong(rect_[2], cellW_, pitchX);
  const int64_t rows = cellsAlong(rect_[3], cellH_, pitchY);
  columns_ = clampToInt32(columns);
  rows_ = clampToInt32(rows);
  // The scroll position counts rows. With 4 columns, 3 rows, 50 items and position 10, the first
  // visible slot is 40 and 10 cells are filled.
  const int64_t position = scrollBar_ ? std::max(0, scrollBar_->getPosition()) : 0;
  const int64_t first = std::min<int64_t>(columns * position, itemCount_);
  firstVisible_ = static_cast<int32_t>(first);
  const int64_t visible = std::clamp<int64_t>(itemCount_ - first, 0, columns * rows);
  // A redraw is asked for only when the number of visible cells changes; the positions themselves
  // are rewritten on every call.
  if (static_cast<size_t>(visible) != cellPositions_.size()) {
    dirty_ = 1;
    cellPositions_.resize(static_cast<size_t>(visible));
  }
  for (int64_t i = 0; i < visible; ++i)
    cellPositions_[static_cast<size_t>(i)] = {clampToInt32((i % columns) * pitchX),
                                              clampToInt32((i / columns) * pitchY)};
  if (scrollBar_) {
    // Rounds up to count a partly filled last row: 50 items in 4 columns make 13 rows, and with 3
    // in view the bar's maximum is 10.
    const int64_t totalRows = (itemCount_ + columns - 1) / columns;
    scrollBar_->setMax(clampToInt32(std::max<int64_t>(totalRows - rows, 0)));
  }
}

// Refreshes a stale layout first, so callers may index cellPositions_ with slot - firstVisible_
// right after a true result.
bool GUI_cell::isSlotVisible(int32_t slot) {
  layoutIfDirty();
  return slot >= firstVisible_ &&
         static_cast<int64_t>(slot) - firstVisible_ < static_cast<int64_t>(cellPositions_.size());
}

// The index counts visible cells, not slots, and has to be below the size of cellPositions_. A
// cell 40 wide with a frame of 3 gives an item 34 wide, starting 3 in.
void GUI_cell::itemRect(size_t index, int32_t rect[4]) const {
  const auto& cell = cellPositions_[index];
  rect[0] = clampToInt32(static_cast<int64_t>(cell.first) + frameW_);
  rect[1] = clampToInt32(static_cast<int64_t>(cell.second) + frameH_);
  rect[2] = clampToInt32(static_cast<int64_t>(cellW_) - 2 * static_cast<int64_t>(frameW_));
  rect[3] = clampToInt32(static_cast<int64_t>(cellH_) - 2 * static_cast<int64_t>(frameH_));
}

// Items out of view are hidden but keep their last rectangle. Corner labels out of view are passed
// over, so their rectangle and visibility stay as they were.
void GUI_cell::placeItems() {
  layoutIfDirty();
  for (auto& [slot, item] : items_) {
    if (isSlotVisible(slot)) {
      int32_t rect[4];
      itemRect(static_cast<size_t>(slot - firstVisible_), rect);
      item->setRect(rect);
      item->setVisible(true);
    } else {
      item->setVisible(false);
    }
  }
  for (auto& [slot, label] : labelsLT_) {
    if (!isSlotVisible(slot)) continue;
    const auto& cell = cellPositions_[static_cast<size_t>(slot - firstVisible_)];
    const int32_t rect[4] = {cell.first + 2, cell.second + 2, cellW_ - 4, 10};
    label->setRect(rect);
  }
  // Comes last, when the layout and the items are up to date.
  updateSelectionFrame();
}

// Returns an index among the visible cells, to which firstVisible_ is added to get the slot, or
// -1. A gap belongs to the cell before it: with a cell of 30 and a gap of 5, x 33 is column 0 and
// x 35 is column 1.
int32_t GUI_cell::hitTest(int32_t x, int32_t y) {
  layoutIfDirty();
  if (x < 0 || x > rect_[2] || y < 0 || y > rect_[3]) return -1;
  const int64_t column = x / std::max<int64_t>(1, static_cast<int64_t>(cellW_) + colSp_);
  if (column >= columns_) return -1;
  const int64_t row = y / std::max<int64_t>(1, static_cast<int64_t>(cellH_) + rowSp_);
  if (row >= rows_) return -1;
  const int64_t index = row * columns_ + column;
  return index < static_cast<int64_t>(cellPositions_.size()) ? static_cast<int32_t>(index) : -1;
}

// ---- items ----

void GUI_cell::setCanDrag(bool canDrag) {
  canDrag_ = canDrag;
  for (auto& [slot, item] : items_) item->setCanDrag(canDrag);
}

GUI_cell_data* GUI_cell::getItemAt(int32_t slot) const {
  if (!slotInRange(slot)) return nullptr;
  const auto found = items_.find(slot);
  return found != items_.end() ? found->second.get() : nullptr;
}

int32_t GUI_cell::firstFreeSlot() const {
  // Walk the occupied slots, not the slot range: the first gap is free.
  int32_t candidate = 0;
  // Relies on items_ being walked in ascending slot order. With slots 0, 1 and 3 taken the
  // candidate stops at 2. A full grid gives -1.
  for (const auto& [slot, item] : items_) {
    if (slot < candidate) continue;
    if (slot > candidate) break;
    ++candidate;
  }
  return candidate < itemCount_ ? candidate : -1;
}

orvix::utils::AutoRef<GUI_cell_data> GUI_cell::takeItem() {
  // A recycled item comes back hidden, with its children and old contents, so the caller has to
  // set its rectangle, picture and visibility again.
  if (!recycled_.empty()) {
    orvix::utils::AutoRef<GUI_cell_data> item = recycled_.back();
    recycled_.pop_back();
    return item;
  }
  if (manager_ == nullptr) return {};
  // Uses the cell size of the last layout, which setItem() has brought up to date before it gets
  // here.
  const int32_t rect[4] = {0, 0, cellW_ - 2 * frameW_, cellH_ - 2 * frameH_};
  orvix::utils::AutoRef<GUI_cell_data> item(
      manager_->createWidget("cell_data", "", nullptr, this, rect, 3));
  if (item) item->setCanDrag(canDrag_);
  return item;
}

bool GUI_cell::setItem(const char* texture, const int32_t iconRect[4], int32_t count,
                       bool showCount, int32_t slot, const int32_t imageRect[4],
                       int32_t /*unused*/) {
  layoutIfDirty();
  static const int32_t kNoRect[4] = {0, 0, 0, 0};
  // A null image rectangle, or one that starts with a negative number, means that the icon's
  // rectangle is used.
  const int32_t* picture = imageRect != nullptr && imageRect[0] >= 0 ? imageRect : iconRect;
  if (picture == nullptr) picture = kNoRect;
  if (slot < 0) slot = firstFreeSlot();
  if (slot < 0) return false;
  orvix::utils::AutoRef<GUI_cell_data> item;
  // An item already in the slot is filled anew, so a slot never holds two. A widget is taken only
  // for an empty slot.
  if (const auto found = items_.find(slot); found != items_.end()) item = found->second;
  if (!item) {
    item = takeItem();
    if (!item) return false;
    items_[slot] = item;
  }
  if (isSlotVisible(slot)) {
    int32_t rect[4];
    itemRect(static_cast<size_t>(slot - firstVisible_), rect);
    // A grid refreshed in place keeps its items where they are.
    if (std::memcmp(item->getRect(), rect, sizeof rect) != 0) item->setRect(rect);
    item->setVisible(true);
  } else {
    item->setVisible(false);
  }
  // setup() makes the item's labels, shade and lock image, which applyItemLook() then adjusts, so
  // the order matters.
  item->setup(texture, picture, slot, count, cellW_, cellH_);
  applyItemLook(item.get(), showCount);
  return true;
}

// Clears what an earlier use may have left showing on a recycled or refilled item. It also hides
// the lock image of a new item, which makeChildren() does not do.
void GUI_cell::applyItemLook(GUI_cell_data* item, bool showCount) const {
  if (GUI_cooldown* cooldown = item->existingCooldown()) cooldown->setVisible(false);
  if (Widget* lock = item->getLockImage()) lock->setVisible(false);
  if (Widget* shade = item->getShade()) shade->setVisible(false);
  item->setCanDrag(canDrag_);
  if (Widget* label = item->getLabelRT()) applyCornerLook(kCornerRT, label);
  if (Widget* label = item->getLabelRB()) {
    applyCornerLook(kCornerRB, label);
    label->setVisible(showCount);
  }
}

// Hiding comes first because it also ends a running drag. The capture test then covers an item
// that holds the capture without being dragged. The entry in items_ is left for the caller to
// remove.
void GUI_cell::recycle(const orvix::utils::AutoRef<GUI_cell_data>& item) {
  item->setVisible(false);
  recycled_.push_back(item);
  if (manager_ != nullptr && manager_->getCapture() == item.get()) manager_->setCapture(nullptr);
}

bool GUI_cell::removeItem(int32_t slot) {
  const auto found = items_.find(slot);
  if (found == items_.end()) return false;
  orvix::utils::AutoRef<GUI_cell_data> item = found->second;
  recycle(item);
  items_.erase(found);
  dirty_ = 1;
  return true;
}

void GUI_cell::clearItems() {
  for (auto& [slot, item] : items_) recycle(item);
  // Emptied after the loop, as recycle() leaves the map alone; the widgets live on in recycled_.
  items_.clear();
}

// ---- scroll and icons ----

bool SetCellItemIcon(GUI_cell* grid, int32_t slot, int32_t iconId) {
  // The lookup returns the icon's texture and fills in its rectangle. With no lookup installed
  // nothing is set.
  const CDlgMgr::IconCallout& lookup = CDlgMgr::instance().iconCallout();
  if (grid == nullptr || !lookup) return false;
  int32_t rect[4] = {0, 0, 0, 0};
  const std::string texture = lookup(iconId, rect);
  // An icon without a texture leaves the slot as it was.
  if (texture.empty()) return false;
  // The negative start makes setItem() choose the rectangle that the lookup filled in.
  static const int32_t kUseIconRect[4] = {-1, -1, -1, -1};
  return grid->setItem(texture.c_str(), rect, 0, false, slot, kUseIconRect, 0);
}

}  // namespace orvix::engine
