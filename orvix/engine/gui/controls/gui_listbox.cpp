// The list box's rows: taking and recycling labels, the selection rules,
// the layout of whole rows and the scroll range.
#include "orvix/engine/gui/gui_listbox.h"

#include <algorithm>
#include <cmath>

#include "orvix/engine/gui/gui_services.h"
#include "orvix/engine/gui/gui_style.h"
#include "orvix/engine/gui/manager.h"

namespace orvix::engine {
namespace {

// Truncates: 15 at scale 1.5 gives 22.
int32_t scaled(int32_t value) {
  return static_cast<int32_t>(static_cast<float>(value) * GetGUIScale());
}

}  // namespace

GUI_listbox::GUI_listbox() {
  isTextInput_ = 1;
  ignoresPointerOutside_ = 0;
}

GUI_listbox::~GUI_listbox() {
  freeLabels_.clear();
  items_.clear();
  scrollBar_.reset();
}

void GUI_listbox::onDestroy() {
  // Moves the rows into freeLabels_, so the single loop below destroys used and spare labels
  // alike. It can also create the scroll bar through updateScrollRange, so the bar is destroyed
  // afterwards.
  clearItems();
  if (manager_ != nullptr) {
    for (auto& label : freeLabels_) manager_->destroyWidget(label.get());
    if (scrollBar_) manager_->destroyWidget(scrollBar_.get());
  }
  freeLabels_.clear();
  scrollBar_.reset();
}

void GUI_listbox::setBorder(const int32_t border[4]) {
  Container::setBorder(border);
  layoutDirty_ = true;
}

void GUI_listbox::setRect(const int32_t rect[4]) {
  Container::setRect(rect);
  layoutDirty_ = true;
}

void GUI_listbox::setStyle(const char* name) {
  Container::setStyle(name);
  layoutDirty_ = true;
}

Widget* GUI_listbox::getScrollBar() {
  if (!scrollBar_) createScrollBar(this, &scrollBar_);
  return scrollBar_.get();
}

void GUI_listbox::scrollTo(int32_t position, bool notify) {
  getScrollBar();
  if (scrollBar_) {
    // The bar must not call back here while it moves.
    scrollBar_->setPosition(position, false, notify);
  }
  // The bar was told not to call back, so the first row is set here; the rows move at the next
  // layout.
  firstVisible_ = position;
  layoutDirty_ = true;
}

// Returns true only when the size really changes; sizes below 1 are refused and the old one is
// kept.
bool GUI_listbox::setItemSize(int32_t width, int32_t height) {
  if (width < 1 || height < 1 || (width == itemWidth_ && height == itemHeight_)) return false;
  itemWidth_ = width;
  itemHeight_ = height;
  layoutDirty_ = true;
  return true;
}

void GUI_listbox::setItemSpacing(int32_t spacing) {
  itemSpacing_ = spacing;
  layoutDirty_ = true;
}

// Only stored. Rows already present keep their colour until the selection next touches them.
void GUI_listbox::setSelectColor(const int32_t colour[4]) {
  std::copy(colour, colour + 4, selectColor_);
}

void GUI_listbox::setUnselectColor(const int32_t colour[4]) {
  std::copy(colour, colour + 4, unselectColor_);
}

// ---- rows ----

orvix::utils::AutoRef<Widget> GUI_listbox::takeLabel() {
  // Spare labels are reused oldest first; a new widget is made only when there are none.
  if (!freeLabels_.empty()) {
    orvix::utils::AutoRef<Widget> label = freeLabels_.front();
    freeLabels_.pop_front();
    label->setVisible(true);
    return label;
  }
  if (manager_ == nullptr) return {};
  const int32_t rect[4] = {0, 0, scaled(itemWidth_), scaled(itemHeight_)};
  orvix::utils::AutoRef<Widget> label = manager_->createWidget("label", "", nullptr, this, rect, 3);
  if (!label) return {};
  label->setCapAlignH(capalignH_);
  label->setCapAlignV(capalignV_);
  label->setAutoCutCaption(true);
  return label;
}

// A recycled label still carries its former row's caption and colours, so they are all written
// again here.
void GUI_listbox::placeNewItem(orvix::utils::AutoRef<Widget> label, const char* text,
                               bool clearStyle) {
  label->setBorder(border_);
  label->setTextColor(unselectColor_[0], unselectColor_[1], unselectColor_[2], unselectColor_[3],
                      kAllColourSlots);
  label->setColor(unselectColor_[0], unselectColor_[1], unselectColor_[2], unselectColor_[3]);
  label->setCaption(text != nullptr ? text : "");
  if (clearStyle) label->setStyle(nullptr);
}

void GUI_listbox::addItem(const char* text) {
  orvix::utils::AutoRef<Widget> label = takeLabel();
  if (!label) return;
  placeNewItem(label, text, true);
  items_.push_back(label);
  // The first row of an empty selection becomes the selected one.
  if (selected_ < 0) setSelect(0, false);
  // A list filled row by row places each new row alone.
  if (!layoutDirty_ && placeAppended()) return;
  layoutDirty_ = true;
  layout();
}

void GUI_listbox::insertItem(int32_t index, const char* text) {
  orvix::utils::AutoRef<Widget> label = takeLabel();
  if (!label) return;
  placeNewItem(label, text, false);
  // An index outside the list means append.
  if (index < 0 || index >= getItemCount()) index = getItemCount();
  items_.insert(items_.begin() + index, label);
  // Rows from the index on have moved down by one, so the selection follows its row: with row 2
  // selected, an insert at 0 makes it 3.
  if (selected_ < 0)
    setSelect(0, false);
  else if (selected_ >= index)
    setSelect(selected_ + 1, false);
  layoutDirty_ = true;
  layout();
}

void GUI_listbox::deleteItem(int32_t index) {
  if (!validIndex(index)) return;
  orvix::utils::AutoRef<Widget> label = items_[static_cast<size_t>(index)];
  label->setVisible(false);
  freeLabels_.push_back(label);
  items_.erase(items_.begin() + index);
  // The row that slides into the gap is selected, or the new last row if the end was deleted, or
  // none. Deleting row 2 of 3 selects row 1.
  if (index < getItemCount())
    setSelect(index, false);
  else if (!items_.empty())
    setSelect(getItemCount() - 1, false);
  else
    setSelect(-1, false);
  layoutDirty_ = true;
  layout();
}

void GUI_listbox::clearItems() {
  for (auto& label : items_) {
    label->setVisible(false);
    freeLabels_.push_back(label);
  }
  items_.clear();
  // Set directly instead of through setSelect, so clearing posts no selection event.
  selected_ = -1;
  firstVisible_ = 0;
  updateScrollRange();
  layoutDirty_ = true;
  layout();
}

bool GUI_listbox::changeItem(int32_t index, const char* text) {
  if (!validIndex(index)) return false;
  items_[static_cast<size_t>(index)]->setCaption(text != nullptr ? text : "");
  return true;
}

Widget* GUI_listbox::getItem(int32_t index) const {
  return validIndex(index) ? items_[static_cast<size_t>(index)].get() : nullptr;
}

const char* GUI_listbox::getItemText(int32_t index) const {
  return validIndex(index) ? items_[static_cast<size_t>(index)]->getCaption().c_str() : nullptr;
}

// With autoChangeSelColor_ on, a later selection change replaces the colour set by setColor but
// leaves the text colour.
void GUI_listbox::setItemColor(int32_t index, int32_t r, int32_t g, int32_t b, int32_t a) {
  if (!validIndex(index)) return;
  Widget* label = items_[static_cast<size_t>(index)].get();
  label->setTextColor(r, g, b, a, kAllColourSlots);
  label->setColor(r, g, b, a);
}

void GUI_listbox::getItemColor(int32_t index, int32_t* r, int32_t* g, int32_t* b,
                               int32_t* a) const {
  if (!validIndex(index)) return;
  items_[static_cast<size_t>(index)]->getColor(r, g, b, a);
}

// ---- selection ----

void GUI_listbox::setSelect(int32_t index, bool scroll) {
  // An invalid index clears the selection instead of being ignored.
  if (!validIndex(index)) index = -1;
  if (!enableSelect_) return;
  // Runs even when the index is unchanged. The old row is reset first, so if it is also the chosen
  // one it ends up in the selected colour.
  if (autoChangeSelColor_) {
    if (Widget* old = getItem(selected_))
      old->setColor(unselectColor_[0], unselectColor_[1], unselectColor_[2], unselectColor_[3]);
    if (Widget* chosen = getItem(index))
      chosen->setColor(selectColor_[0], selectColor_[1], selectColor_[2], selectColor_[3]);
  }
  if (index != selected_) {
    // Posted before selected_ changes, and carries the new index followed by the old one. No
    // selection travels as -1 cast to unsigned.
    post(kEventSelection, static_cast<uint32_t>(index), static_cast<uint32_t>(selected_));
    if (Widget* old = getItem(selected_)) old->setStyle(nullptr);
    if (Widget* chosen = getItem(index)) chosen->setStyle(selectStyle_.c_str());
    selected_ = index;
  }
  if (scroll) ensureVisible(index);
}

// ---- layout and scrolling ----

void GUI_listbox::computeContentRect() {
  // rect_ is used as it stands and only the borders are scaled: width 200 with borders of 4 on
  // both sides at scale 1.5 leaves 188.
  const float scale = GetGUIScale();
  contentRect_[0] = static_cast<int32_t>(static_cast<float>(border_[0]) * scale);
  contentRect_[1] = static_cast<int32_t>(static_cast<float>(border_[1]) * scale);
  contentRect_[2] = static_cast<int32_t>(static_cast<float>(rect_[2]) -
                                         static_cast<float>(border_[0] + border_[2]) * scale);
  contentRect_[3] = static_cast<int32_t>(static_cast<float>(rect_[3]) -
                                         static_cast<float>(border_[1] + border_[3]) * scale);
  // A nine-part style has a frame of its own, which also has to be taken off the content area.
  if (style_ == nullptr || style_->renderMode != kRenderNine) return;
  const int32_t(*parts)[4] = style_->parts;
  // Part 0 gives the left and top thickness, part 2 the right and part 6 the bottom.
  contentRect_[0] += scaled(parts[0][2]);
  contentRect_[1] += scaled(parts[0][3]);
  contentRect_[2] -= scaled(parts[0][2]) + scaled(parts[2][2]);
  contentRect_[3] -= scaled(parts[0][3]) + scaled(parts[6][3]);
}

void GUI_listbox::layout() {
  if (!layoutDirty_) return;
  layoutDirty_ = false;
  computeContentRect();
  const float scale = GetGUIScale();
  // Rounded to the nearest pixel: 15 at scale 1.5 gives 23.
  const int32_t height = static_cast<int32_t>(static_cast<float>(itemHeight_) * scale + 0.5f);
  // Kept as a float so that fractions of the scaled spacing add up over the rows instead of being
  // lost at each one.
  float y = static_cast<float>(contentRect_[1]);
  const int32_t bottom = contentRect_[1] + contentRect_[3];
  bool full = false;
  for (size_t i = 0; i < items_.size(); ++i) {
    Widget* label = items_[i].get();
    if (static_cast<int32_t>(i) < firstVisible_ || full ||
        static_cast<int32_t>(y) + height > bottom) {
      // A row that does not fit hides every row after it.
      if (static_cast<int32_t>(i) >= firstVisible_) full = true;
      label->setVisible(false);
      continue;
    }
    const int32_t placed[4] = {contentRect_[0], static_cast<int32_t>(y), contentRect_[2], height};
    label->setRect(placed);
    label->setVisible(true);
    y += static_cast<float>(height) + static_cast<float>(itemSpacing_) * scale;
  }
  // Records where this pass ended, so that placeAppended can continue from the same point.
  placedValid_ = true;
  placedScale_ = scale;
  placedFirst_ = firstVisible_;
  nextRowY_ = y;
  rowsFull_ = full;
  updateScrollRange();
}

// Places only the last row, from the values saved by layout, so filling a list does not lay out
// every row each time. Returns false when scale or first row has changed. contentRect_ is reused,
// so the caller must check layoutDirty_ first.
bool GUI_listbox::placeAppended() {
  const float scale = GetGUIScale();
  if (!placedValid_ || scale != placedScale_ || firstVisible_ != placedFirst_ || items_.empty())
    return false;
  const int32_t height = static_cast<int32_t>(static_cast<float>(itemHeight_) * scale + 0.5f);
  const int32_t bottom = contentRect_[1] + contentRect_[3];
  const int32_t row = getItemCount() - 1;
  Widget* label = items_.back().get();
  if (row < firstVisible_ || rowsFull_ || static_cast<int32_t>(nextRowY_) + height > bottom) {
    // Once one row fails to fit, later ones stay hidden too, as in the full layout.
    if (row >= firstVisible_) rowsFull_ = true;
    label->setVisible(false);
  } else {
    const int32_t placed[4] = {contentRect_[0], static_cast<int32_t>(nextRowY_), contentRect_[2],
                               height};
    label->setRect(placed);
    label->setVisible(true);
    nextRowY_ += static_cast<float>(height) + static_cast<float>(itemSpacing_) * scale;
  }
  updateScrollRange();
  return true;
}

int32_t GUI_listbox::rowPitch() const {
  return static_cast<int32_t>(static_cast<float>(itemHeight_ + itemSpacing_) * GetGUIScale());
}

int32_t GUI_listbox::rowsPerPage() const {
  const int32_t pitch = rowPitch();
  // Counts whole rows only: a content height of 100 and a pitch of 22 give 4. A pitch of 0 or less
  // must not reach the division.
  return pitch > 0 ? contentRect_[3] / pitch : 0;
}

void GUI_listbox::updateScrollRange() {
  const int32_t count = getItemCount();
  const int32_t pitch = rowPitch();
  int32_t maximum = 0;
  // The highest first row that still fills the page: 10 rows at 4 per page give 6.
  if (count > 0 && pitch > 0 && count - rowsPerPage() > 0) maximum = count - rowsPerPage();
  getScrollBar();
  if (!scrollBar_) return;
  if (maximum > 0) {
    scrollBar_->setMax(maximum);
    return;
  }
  // Everything fits, so any earlier scroll offset is dropped.
  firstVisible_ = 0;
  scrollBar_->setMax(0);
}

// Scrolls no further than needed. With 4 rows per page and the top at 0, row 7 moves the top to 4,
// so rows 4 to 7 show; a row already on the page changes nothing.
void GUI_listbox::ensureVisible(int32_t index) {
  getScrollBar();
  if (!scrollBar_) return;
  const int32_t top = scrollBar_->getPosition();
  const int32_t pitch = rowPitch();
  const int32_t page = rowsPerPage();
  int32_t newTop = top;
  if (index < 1 || index >= getItemCount() || pitch <= 0)
    newTop = 0;
  else if (index < top)
    newTop = index;
  else if (index <= top + page - 1)
    return;
  else
    newTop = index - page + 1;
  newTop = std::min(newTop, scrollBar_->getMax());
  // firstVisible_ is not set here. The second argument is true, unlike in scrollTo, where false
  // keeps the bar from calling back.
  scrollBar_->setPosition(newTop, true, true);
}

int32_t GUI_listbox::itemAt(int32_t x, int32_t y) const {
  screenToClient(&x, &y);
  if (x < contentRect_[0] || y < contentRect_[1] || x >= contentRect_[0] + contentRect_[2] ||
      y >= contentRect_[1] + contentRect_[3])
    return -1;
  const float scale = GetGUIScale();
  const int32_t pitch = static_cast<int32_t>(
      static_cast<float>(static_cast<int32_t>(static_cast<float>(itemHeight_) * scale)) +
      static_cast<float>(itemSpacing_) * scale);
  if (pitch <= 0) return -1;
  // With the content top at 10, a pitch of 22 and first row 3, y = 60 gives 50 / 22 + 3 = 5.
  const int32_t index = (y - contentRect_[1]) / pitch + firstVisible_;
  // A point below the last row counts as the last row; in an empty list this yields -1.
  if (index >= getItemCount()) return getItemCount() - 1;
  return index;
}

}  // namespace orvix::engine
