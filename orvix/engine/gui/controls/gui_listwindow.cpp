// The list window's rows: built from the item template as dialogs, stacked
// inside the borders, selected one at a time.
#include "orvix/engine/gui/gui_listwindow.h"

#include <algorithm>
#include <climits>

#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/manager.h"

namespace orvix::engine {

// The template starts as a bare window element, so insertRow() has a document to build from before
// setTemplate() is called.
GUI_listwindow::GUI_listwindow() {
  autoScroll_ = 0;
  showScrollBar_ = 1;
  template_.InsertEndChild(TiXmlElement("window"));
}

GUI_listwindow::~GUI_listwindow() { clearRows(); }

// The rows go first, while the window that holds them is still intact. The destructor's own
// clearRows() then finds an empty list.
void GUI_listwindow::onDestroy() {
  clearRows();
  GUI_window::onDestroy();
}

// Affects rows inserted later; existing ones keep their form. The template's style becomes the
// normal style only while none is set, so a second template does not replace the style taken from
// the first.
void GUI_listwindow::setTemplate(const TiXmlElement& element) {
  template_.Clear();
  template_.InsertEndChild(element);
  if (normalStyle_.empty())
    if (const char* style = element.Attribute("style")) normalStyle_ = style;
}

void GUI_listwindow::setSelStyle(const char* style) {
  const std::string name = style != nullptr ? style : "";
  if (name == selStyle_) return;
  selStyle_ = name;
  if (selected_ != -1) styleRow(selected_, selStyle_);
}

Widget* GUI_listwindow::rowWindow(int32_t row) const {
  CDlgBase* dialog = getRow(row);
  return dialog != nullptr ? dialog->getWindow() : nullptr;
}

void GUI_listwindow::styleRow(int32_t row, const std::string& style) {
  if (Widget* window = rowWindow(row)) window->setStyle(style.c_str());
}

// A negative row counts from the end: with 5 rows, -1 is rows_[4], -5 is rows_[0], and -6 gives
// null. Code that uses -1 for "no selection" must therefore test for it first, or it would reach
// the last row.
CDlgBase* GUI_listwindow::getRow(int32_t row) const {
  const int32_t count = rowCount();
  if (row < -count || row >= count) return nullptr;
  return rows_[static_cast<size_t>(row < 0 ? count + row : row)];
}

// Returns the place of the new row, or -1 with the list unchanged when the dialog cannot be built.
// An index outside the present rows appends: with 3 rows, both -1 and 3 give place 3, while 1
// inserts before the second row.
int32_t GUI_listwindow::insertRow(int32_t index) {
  auto* dialog = new CDlgBase();
  // The template is read from a copy: reading may not change the list's.
  TiXmlDocument document(template_);
  if (!dialog->createFromDocument(document, true, false, true) || dialog->getWindow() == nullptr) {
    // A failed build may or may not have registered the dialog. A registered one has to go through
    // the manager, and any other is still owned here and deleted directly.
    if (CDlgMgr::instance().isRegistered(dialog))
      CDlgMgr::instance().destroyDialog(dialog);
    else
      delete dialog;
    return -1;
  }
  GUI_window* window = dialog->getWindow();
  if (!normalStyle_.empty()) window->setStyle(normalStyle_.c_str());
  addChild(window);
  window->setOwnerDialog(dialog);
  // The controls inside the row also get the dialog as their owner, not just its window.
  for (const auto& [widget, entry] : dialog->controls()) widget->setOwnerDialog(dialog);
  int32_t at = rowCount();
  if (index >= 0 && index < rowCount()) at = index;
  rows_.insert(rows_.begin() + at, dialog);
  onChildrenChanged();
  return at;
}

// Choosing the selected row again does nothing and posts no event. The event goes out before
// selected_ changes and carries the new row and then the old one; -1 for no row travels as the
// largest uint32_t.
void GUI_listwindow::setSelect(int32_t row, bool post) {
  if (row == selected_) return;
  if (post)
    Widget::post(kEventSelection, static_cast<uint32_t>(row), static_cast<uint32_t>(selected_));
  // The test for a negative selection matters because getRow(-1) would return the last row, which
  // would then be restyled.
  if (getRow(selected_) != nullptr && selected_ >= 0) styleRow(selected_, normalStyle_);
  selected_ = row;
  if (selected_ != -1 && !selStyle_.empty() && selected_ >= 0) styleRow(selected_, selStyle_);
}

// Each row leaves rows_ before its dialog is destroyed, so code that runs during the destruction
// no longer finds it in the list.
void GUI_listwindow::clearRows() {
  while (!rows_.empty()) {
    CDlgBase* row = rows_.front();
    rows_.erase(rows_.begin());
    // The selection moves along as rows vanish from the front. With row 2 of 5 selected it becomes
    // 1, then 0, then -1 when the selected row itself goes, and stays there.
    if (selected_ >= 0) --selected_;
    // The dialog manager may have destroyed the row already (all dialogs
    // at once); only a row it still keeps is destroyed here.
    if (CDlgMgr::instance().isRegistered(row)) CDlgMgr::instance().destroyDialog(row);
  }
}

void GUI_listwindow::updateLayout() {
  if (!isLayoutDirty()) return;
  const bool autoLayout = autoLayout_ != 0;
  // Automatic layout is off while the rows are placed and during the base class's pass, and gets
  // its former value back at the end.
  autoLayout_ = 0;
  int32_t y = border_[1];
  const int32_t width = rect_[2] - border_[0] - border_[2];
  for (CDlgBase* row : rows_) {
    GUI_window* window = row->getWindow();
    if (window == nullptr) continue;
    // The row lays itself out before its height is read, since that height decides where the next
    // row starts. With a top border of 4 and heights of 20 and 30, the rows start at 4 and 24.
    window->updateLayout();
    const int32_t placed[4] = {border_[0], y, width, window->getHeight()};
    window->setRect(placed);
    y += window->getHeight();
  }
  GUI_window::updateLayout();
  autoLayout_ = autoLayout;
}

// The layout is brought up to date first, because the hit test depends on where the rows stand.
int32_t GUI_listwindow::rowAtPoint(int32_t x, int32_t y) {
  updateLayout();
  for (int32_t row = 0; row < rowCount(); ++row) {
    Widget* window = rowWindow(row);
    if (window != nullptr && window->hitTest(x, y)) return row;
  }
  return -1;
}

// Climbs from the widget through its parents until it meets a row's window, so a control deep
// inside a row finds that row. A null widget gives -1.
int32_t GUI_listwindow::rowOfWidget(const Widget* widget) const {
  for (int32_t row = 0; row < rowCount(); ++row) {
    for (const Widget* w = widget; w != nullptr; w = w->getParent())
      if (w == rowWindow(row)) return row;
  }
  return -1;
}

int32_t GUI_listwindow::processMouse(const MouseInput& input, Manager* manager) {
  if (state_ == kStateDisabled || !show_) return kNotHandled;
  updateLayout();
  const bool clipped = clipRect_[2] > 0 && clipRect_[3] > 0;
  const bool pointer = input.action < kActionChar;
  // With a clip rectangle set, pointer input outside the list is kept from the rows, which may
  // reach beyond the clipped area. Other input, such as keys, is still offered to them.
  if (!(pointer && clipped && !contains(input))) {
    bool done = false;
    offerToChildren(input, manager, false, &done);
    if (done) {
      if (input.action == kActionButtonDown && manager != nullptr) {
        // The child that took the press does not say which row it is in. The widget holding the
        // capture does, so a press on a control inside a row selects that row too.
        const int32_t row = rowOfWidget(manager->getCapture());
        if (row >= 0) setSelect(row, true);
      }
      return kHandled;
    }
  }
  if (onDropTest(input, manager) == kHandled) return kHandled;
  if (input.action == kActionWheel) {
    if (ignoreMouseWheel_ || !contains(input)) return kNotHandled;
    auto* bar = dynamic_cast<GUI_scrollbar*>(getScrollBar());
    // The wheel value is unsigned and is cast back to signed: from position 10, a value of 3 leads
    // to 7 and one of -3 to 13. The subtraction runs in 64 bits and is clamped, so it cannot
    // overflow.
    if (bar != nullptr && bar->getState() != kStateDisabled)
      bar->setPosition(
          static_cast<int32_t>(std::clamp<int64_t>(
              static_cast<int64_t>(bar->getPosition()) - static_cast<int32_t>(input.value),
              INT32_MIN, INT32_MAX)),
          true, true);
    return kHandled;
  }
  // Reached when no child took the press; the row is then found by position instead of by capture.
  if (input.action == kActionButtonDown) {
    if (!contains(input)) return kNotHandled;
    if (clickCallback_) clickCallback_(this);
    const int32_t row = rowAtPoint(input.x(), input.y());
    if (row >= 0) setSelect(row, true);
    return kHandled;
  }
  return kNotHandled;
}

}  // namespace orvix::engine
