// The list view and its rows: rows and cells, the row layout, the cells'
// columns and images, and the input of both.
#include "orvix/engine/gui/gui_listview.h"

#include <algorithm>

#include "orvix/engine/gui/manager.h"

namespace orvix::engine {

// ---- the list view ----

GUI_listview::GUI_listview() { ignoresPointerOutside_ = 0; }

GUI_listview::~GUI_listview() { rows_.clear(); }

// The rows are marked unused here and stay in rows_ until the destructor clears it. The scroll bar
// must reach the manager before reset(), because the manager needs the pointer that reset() drops.
void GUI_listview::onDestroy() {
  for (auto& row : rows_) row->setInUse(false);
  setDirty(true);
  selectedRowImage_.clear();
  normalRowImage_.clear();
  if (scrollBar_ && manager_ != nullptr) manager_->destroyWidget(scrollBar_.get());
  scrollBar_.reset();
}

// Built on first use, so a list that never asks for its bar has none. layout() asks for it on each
// pass.
Widget* GUI_listview::getScrollBar() {
  if (!scrollBar_) createScrollBar(this, &scrollBar_);
  return scrollBar_.get();
}

// The position counts rows in use, not slots of rows_, because layout() compares it with a counter
// that skips unused rows.
void GUI_listview::scrollTo(int32_t position, bool /*notify*/) {
  firstVisible_ = position;
  layout();
}

void GUI_listview::setFrame(const int32_t frame[4]) { std::copy(frame, frame + 4, frame_); }

// A null texture becomes an empty name, which layoutCells() later turns into a null texture for
// the cell. The rect is read even then, so it must point to four values. Rows already on screen
// keep their old image until the next layout().
void GUI_listview::setSelectedRowImage(const char* texture, const int32_t rect[4]) {
  selectedRowImage_ = texture != nullptr ? texture : "";
  std::copy(rect, rect + 4, selectedRowImageRect_);
}

void GUI_listview::setNormalRowImage(const char* texture, const int32_t rect[4]) {
  normalRowImage_ = texture != nullptr ? texture : "";
  std::copy(rect, rect + 4, normalRowImageRect_);
}

// The new row gets its width here but a y of 0. It takes its real place, and its cells theirs, at
// the next layout(), which this method does not call. The result is null when the list has no
// manager or the created widget is no list view row.
GUI_listview_item* GUI_listview::appendRow() {
  if (manager_ == nullptr) return nullptr;
  const int32_t rect[4] = {frame_[0], 0, rect_[2] - frame_[0] - frame_[2], lineHeight_};
  orvix::utils::AutoRef<Widget> made =
      manager_->createWidget("listview_item", "", "", this, rect, 3);
  auto* row = dynamic_cast<GUI_listview_item*>(made.get());
  if (row == nullptr) return nullptr;
  row->setInUse(true);
  rows_.emplace_back(row);
  return row;
}

// Stacks the rows in use from firstVisible_ down and hides the rest. A row that does not fit
// leaves y as it was, so the rows after it do not fit either and are hidden too.
void GUI_listview::layout() {
  int32_t index = 0, hidden = 0;
  int32_t y = frame_[1];
  for (auto& row : rows_) {
    if (!row->isInUse()) continue;
    const int32_t i = index++;
    if (i < firstVisible_ || y + lineHeight_ > rect_[3] + frame_[3]) {
      row->setVisible(false);
      ++hidden;
      continue;
    }
    const int32_t placed[4] = {frame_[0], y, rect_[2] - frame_[0] - frame_[2], lineHeight_};
    row->setRect(placed);
    row->setVisible(true);
    row->setEnable(true);
    row->layoutCells();
    y += lineHeight_ + lineSpacing_;
  }
  // The hidden rows above and below together give the scroll range. With 10 rows in use and room
  // for 4, 6 are hidden whether the list starts at row 0, 3 or 6, so the maximum stays 6 and the
  // last position shows rows 6 to 9.
  if (auto* bar = dynamic_cast<GUI_scrollbar*>(getScrollBar())) bar->setMax(hidden);
}

// Gives the row as layout() counts it, with unused rows left out. *index is written only when the
// result is true.
bool GUI_listview::rowIndexAt(int32_t clientX, int32_t clientY, int32_t* index) const {
  if (clientX < frame_[0] || clientX > rect_[2] - frame_[2] - frame_[0]) return false;
  const int32_t pitch = lineHeight_ + lineSpacing_;
  // A layout's "lineheight" without "value" gives 0: no row is hit then.
  if (pitch <= 0) return false;
  const int32_t d = clientY - frame_[1];
  // A point exactly on a multiple of the pitch counts for the row before. With a pitch of 20 and
  // firstVisible_ 0, d = 25 gives q = 1, r = 5 and row 1, while d = 20 gives q = 1, r = 0 and row
  // 0. At d = 0 the index is -1, which is why the caller tests for a negative one.
  const int32_t q = d / pitch, r = d % pitch;
  *index = firstVisible_ + (r > 0 ? q : q - 1);
  return true;
}

int32_t GUI_listview::processMouse(const MouseInput& input, Manager* manager) {
  if (state_ == kStateDisabled || !show_ || manager == nullptr) return kNotHandled;
  // A drop inside the list ends here and is not offered to the rows, even when the list does not
  // accept drags.
  if (input.action == kActionDrop) {
    if (!contains(input)) return kNotHandled;
    if (acceptDrag_) manager->postDropEvent(input.dragSource, input.position, this);
    return kHandled;
  }
  Widget* taker = nullptr;
  // Children are asked from the highest layer down and, within a layer, from the last to the
  // first. The break below leaves just the inner loop, and the test on taker stops the outer one.
  for (int32_t z = kLayerCount - 1; z >= 0 && taker == nullptr; --z)
    for (size_t i = layers_[z].size(); i-- > 0;) {
      // A child's handler may remove widgets, so the index is checked again against the current
      // size. The reference taken next keeps the child alive during its own call.
      if (i >= layers_[z].size()) continue;
      orvix::utils::AutoRef<Widget> child = layers_[z][i];
      const int32_t answer = child->processMouse(input, manager);
      if (answer == kHandled || answer == kDropTaken) {
        taker = child.get();
        break;
      }
    }
  if (taker == nullptr) return Widget::processMouse(input, manager);
  // The pointer now rests on a child, so the list gives up its own hover state and reports the
  // leave once.
  if (taker->getState() == kStateMouseOn) {
    if (state_ == kStateMouseOn) {
      state_ = kStateNormal;
      post(kEventMouseLeave, input.value, input.position);
    }
    return kHandled;
  }
  // A left press that a child took still counts as a click on the list, so the row is worked out
  // from the pointer position and posted with the event.
  if (input.action == kActionButtonDown && (input.value & kButtonLeft)) {
    int32_t x = input.x(), y = input.y();
    screenToClient(&x, &y);
    int32_t index = -1;
    if (rowIndexAt(x, y, &index)) {
      if (clickCallback_) clickCallback_(this);
      if (index >= 0) post(kEventClick, static_cast<uint32_t>(index), input.position);
    }
  }
  return kHandled;
}

// ---- rows ----

GUI_listview_item::GUI_listview_item() { inUse_ = 0; }

GUI_listview_item::~GUI_listview_item() { cells_.clear(); }

// A cell that is already a child of this row is not added a second time. The order of the calls
// decides the column, since layoutCells() hands out columns in the order of cells_.
void GUI_listview_item::appendCell(Widget* cell) {
  if (cell == nullptr) return;
  if (cell->getParent() != this) addChild(cell);
  cell->setInUse(true);
  cells_.emplace_back(cell);
}

// Does nothing unless the parent is a list view, since the columns, images and alignment come from
// there.
void GUI_listview_item::layoutCells() {
  auto* view = dynamic_cast<GUI_listview*>(getParent());
  if (view == nullptr) return;
  const std::string& image = view->rowImage(rowSelected_);
  const int32_t* imageRect = view->rowImageRect(rowSelected_);
  const int32_t align = view->getCellAlign(rowSelected_);
  const std::vector<int32_t>& columns = view->columnWidths();
  int32_t x = GUI_listview::kFirstCellX;
  size_t column = 0;
  for (auto& cell : cells_) {
    // An unused cell takes up no column, so the next cell in use moves into its place. Cells
    // beyond the last column are hidden.
    if (!cell->isInUse() || column >= columns.size()) {
      cell->setVisible(false);
      continue;
    }
    const int32_t placed[4] = {x, 0, columns[column], view->getLineHeight()};
    cell->setRect(placed);
    cell->setCapAlignH(align);
    cell->setImageTexture(image.empty() ? nullptr : image.c_str());
    if (!image.empty()) cell->setImageTexelsAllSlots(imageRect);
    // With column widths 50 and 80 and a spacing of 2, the second cell starts 52 to the right of
    // kFirstCellX.
    x += columns[column] + view->getColumnSpacing();
    ++column;
  }
}

// Offers the input to the row's children from the top layer down. *done is set to true once a
// child has taken it and is otherwise left alone, so the caller must start it at false.
int32_t GUI_listview_item::offerRowChildren(const MouseInput& input, Manager* manager, bool* done) {
  Widget* hovered = nullptr;
  for (int32_t z = kLayerCount - 1; z >= 0; --z)
    for (size_t i = layers_[z].size(); i-- > 0;) {
      if (i >= layers_[z].size()) continue;
      orvix::utils::AutoRef<Widget> child = layers_[z][i];
      // After one child has taken the hover, the remaining ones get no input; one that still shows
      // the hover state is put back to normal, so that two cells do not look hovered at once.
      if (hovered != nullptr) {
        if (child->getState() == kStateMouseOn) child->setState(kStateNormal);
        continue;
      }
      const int32_t answer = child->processMouse(input, manager);
      if (answer != kHandled && answer != kDropTaken) continue;
      // A child that took the input without being hovered, such as a pressed one, ends the walk at
      // once.
      if (child->getState() != kStateMouseOn) {
        *done = true;
        return kHandled;
      }
      hovered = child.get();
    }
  if (hovered == nullptr) return kNotHandled;
  *done = true;
  if (state_ == kStateMouseOn) {
    state_ = kStateNormal;
    post(kEventMouseLeave, input.value, input.position);
  }
  return kHandled;
}

int32_t GUI_listview_item::processMouse(const MouseInput& input, Manager* manager) {
  if (state_ == kStateDisabled || !show_ || manager == nullptr) return kNotHandled;
  const bool inside = contains(input);
  if (input.action == kActionDrop) {
    if (!inside) return kNotHandled;
    // A row that accepts drags keeps the drop for itself. Otherwise its children see it, and the
    // drop counts as handled whatever they answer.
    if (acceptDrag_) {
      manager->postDropEvent(input.dragSource, input.position, this);
      return kHandled;
    }
    for (Widget* child : children()) {
      orvix::utils::AutoRef<Widget> keep(child);
      child->processMouse(input, manager);
    }
    return kHandled;
  }
  if (input.action == kActionKeyDown && input.value == kFocusKey)
    return focusNextTabStopChild(manager) ? kHandled : Widget::processMouse(input, manager);
  bool done = false;
  const int32_t answer = offerRowChildren(input, manager, &done);
  if (done) return answer;
  if (input.action > kActionButtonUp) return Widget::processMouse(input, manager);
  if (input.value & kButtonLeft) {
    // This comes before the test for inside, so a drag goes on when the pointer runs ahead of the
    // row. Each step moves by the distance since the last one: from (100, 50) to (104, 53) the row
    // moves by 4 and 3, and the new point is stored for the next step.
    if (isMovable() && input.action == kActionMove && state_ == kStatePressed) {
      const int32_t delta[2] = {input.x() - lastX_, input.y() - lastY_};
      moveBy(delta);
      lastX_ = input.x();
      lastY_ = input.y();
      return kHandled;
    }
  }
  // The pressed state alone decides here, so the release makes a click even when the pointer has
  // left the row.
  if (input.action == kActionButtonUp && state_ == kStatePressed) {
    setState(kStateNormal);
    post(kEventClick, input.value, input.position);
    return kHandled;
  }
  if (inside) {
    if ((input.value & kButtonLeft) && input.action == kActionButtonDown) {
      // Pressed, as the release and the drag above expect.
      setState(kStatePressed);
      lastX_ = input.x();
      lastY_ = input.y();
      bringToFront();
      return kHandled;
    }
    return Widget::processMouse(input, manager);
  }
  if (state_ == kStateMouseOn) {
    setState(kStateNormal);
    post(kEventMouseLeave, input.value, input.position);
    return kHandled;
  }
  return Widget::processMouse(input, manager);
}

}  // namespace orvix::engine
