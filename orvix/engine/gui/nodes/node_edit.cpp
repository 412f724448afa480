// The edit box's node: element labels, row splitting, right-to-left runs,
// alignment, scrolling, the selection's style and the blinking caret.
#include <algorithm>

#include "orvix/engine/gui/container.h"
#include "orvix/engine/gui/manager.h"
#include "orvix/engine/gui/nodes/edit_node.h"

namespace orvix::engine {

namespace {

// Each frame turns the edit box's rows of elements into placed labels. Layout measures the
// elements, splits rows and assigns content coordinates; scrolling turns requested rows and
// columns into offsets; placement moves the labels and sets their style. The node's own text is
// the caret. layoutNeeded_ and placementNeeded_ carry work from the callbacks into the frame. The
// steps must run in that order, as each one reads what the step before stored in the widget.
const std::u16string kCaret = u"|";
const std::u16string kPasswordMask = u"*";
// A line break is measured as a space, so it adds to its row's width and height like a character.
const std::u16string kLineBreakCaption = u" ";

// Null both for a missing label and for a label whose node is of another class, so callers test
// only the result.
NodeContainerV* labelNode(const Widget* label) {
  return label != nullptr ? dynamic_cast<NodeContainerV*>(label->getNode()) : nullptr;
}

// (r, c) before (r2, c2): by row, then by column.
bool before(int32_t r, int32_t c, int32_t r2, int32_t c2) { return r < r2 || (r == r2 && c < c2); }

}  // namespace

// The direction comes from the label's node, so the answer follows the caption that measureElement
// gave it last. Line breaks and end elements count as left to right.
bool IsRightToLeftElement(const EditChar& element) {
  if (element.label == nullptr || element.kind != kEditCharChar) return false;
  const NodeContainerV* node = labelNode(element.label);
  return node != nullptr && node->getTextDirection() == 1;
}

bool GUIVNode_edit::setWidget(Widget* widget) {
  if (dynamic_cast<GUI_edit*>(widget) == nullptr) return false;
  return NodeContainerV::setWidget(widget);
}

GUI_edit* GUIVNode_edit::edit() const { return dynamic_cast<GUI_edit*>(widget_); }

// At least 1, because applyVerticalScroll divides by it and a negative row space could cancel the
// line height.
int32_t GUIVNode_edit::rowPitch(const GUI_edit* box) const {
  return std::max(1, box->lineHeight() + box->getRowSpace());
}

// ---- the frame ----

bool GUIVNode_edit::syncFromWidget() {
  // The interval is in milliseconds and the blink time in seconds. The timer restarts from zero
  // instead of keeping the remainder, so one long frame flips the phase once.
  caretTime_ += static_cast<float>(GuiFrameIntervalMs()) * 0.001f;
  if (caretTime_ > kCaretBlinkSeconds) {
    caretTime_ = 0.0f;
    caretPhase_ = !caretPhase_;
  }
  // Read before the base class syncs, so the caret decision below rests on the flag as it was when
  // the frame began.
  const bool moved = widget_->isMoved();
  NodeContainerV::syncFromWidget();
  GUI_edit* box = edit();
  if (box == nullptr) return true;
  // A selection change alters only label styles, which placement sets, so nothing is measured
  // again.
  if (box->isSelectionChanged()) placementNeeded_ = true;
  if (box->isLayoutDirty()) layoutNeeded_ = true;
  if (layoutNeeded_) {
    layoutText();
    placementNeeded_ = true;
  }
  // The scroll lines are the requested range and the visible lines the applied one; a difference
  // means that a request is pending. applyVerticalScroll makes the two equal.
  if (box->scrollTopLine() != box->firstVisibleLine() ||
      box->scrollBottomLine() != box->lastVisibleLine()) {
    placementNeeded_ = true;
    applyVerticalScroll();
  }
  // A column of zero or more is a request to bring that column of the caret's row into view.
  if (box->scrollLeftColumn() >= 0 || box->scrollRightColumn() >= 0) {
    placementNeeded_ = true;
    applyHorizontalScroll();
  }
  updateCaret(placementNeeded_ || moved);
  if (placementNeeded_) {
    placeLabels();
    // placeLabels stores a new vertical offset that the caret's position depends on, so the caret
    // is placed again after it.
    updateCaret(true);
  }
  return true;
}

void GUIVNode_edit::onFontChanged() {
  if (GUI_edit* box = edit()) {
    const int32_t height = getLineHeight();
    box->setLineHeight(height > 0 ? height : kFallbackLineHeight);
  }
  layoutNeeded_ = true;
}

// The width decides where rows split, so a new size needs a whole layout and not just new
// placement.
void GUIVNode_edit::onSizeChanged() {
  NodeContainerV::onSizeChanged();
  layoutNeeded_ = true;
}

void GUIVNode_edit::updateText() {
  if (!widget_->isFontChanged()) return;
  widget_->setFontChanged(false);
  // The font must be set before onFontChanged, which reads the line height from it.
  setFont(FindGUIFont(widget_->getFont().c_str()));
  onFontChanged();
}

// ---- layout ----

void GUIVNode_edit::measureElement(GUI_edit* box, EditChar& element, const std::u16string& caption,
                                   char16_t preceding, char16_t following) {
  // The label is fetched at the first measurement and kept in the element; later layouts only
  // change its caption. If none can be had, the element gets no size and the row is laid out
  // without it.
  if (element.label == nullptr) {
    element.label = box->acquireCharLabel();
    if (element.label == nullptr) {
      element.y = element.width = element.height = 0;
      return;
    }
    int32_t r = 0, g = 0, b = 0, a = 0;
    box->getColor(&r, &g, &b, &a);
    element.label->setColor(r, g, b, a);
    // A label is one element wide: its caption is never cut.
    element.label->setAutoCutCaption(false);
  }
  element.label->setCaption(caption.c_str());
  NodeContainerV* node = labelNode(element.label);
  if (node == nullptr) {
    element.y = element.width = element.height = 0;
    return;
  }
  // The neighbouring characters go in before updateText and the extent is read after it, so that
  // the measurement belongs to this caption in this context.
  node->setContextUnits(preceding, following);
  node->updateText();
  int32_t x = 0, y = 0, width = 0, height = 0;
  node->getTextExtent(&x, &y, &width, &height);
  element.y = y;
  // The offset in front of the glyph counts as width: an offset of 2 and a width of 9 advance the
  // row by 11.
  element.width = width + x;
  element.height = height;
}

// Elements only move forwards here: what does not fit goes to the front of the next row, which the
// loop visits next, so an overflow runs on down the rows. Coordinates are assigned afterwards,
// when the common row height and the content width are known.
void GUIVNode_edit::layoutText() {
  layoutNeeded_ = false;
  GUI_edit* box = edit();
  if (box == nullptr) return;
  updateTextArea();
  int32_t h = getLineHeight();
  if (h <= 0) h = kFallbackLineHeight;
  const int32_t areaWidth = textArea_[2];
  const bool password = box->getEditMode() == kEditModePassword;
  const bool multiLine = box->isMultiLine();
  const bool autoReturn = box->getAutoReturn();
  const int32_t charSpace = box->getCharSpace();
  std::vector<EditLine>& lines = box->lines();
  // Starting from the area's width lets short rows align within the whole box.
  int32_t contentWidth = areaWidth;

  for (size_t r = 0; r < lines.size(); ++r) {
    int32_t x = 0;
    char16_t preceding = 0;
    size_t split = 0;  // 0: no split (a split point is never the first element)
    {
      EditCharList& chars = lines[r].chars;
      for (size_t i = 0; i < chars.size(); ++i) {
        EditChar& element = chars[i];
        if (element.kind == kEditCharEnd) {
          element.x = element.y = element.width = element.height = 0;
          preceding = 0;
        } else if (element.kind == kEditCharLineBreak) {
          measureElement(box, element, kLineBreakCaption, 0, 0);
          preceding = 0;
        } else {
          char16_t following = 0;
          if (i + 1 < chars.size() && chars[i + 1].kind == kEditCharChar)
            following = chars[i + 1].unit;
          measureElement(box, element, password ? kPasswordMask : element.text(), preceding,
                         following);
          preceding = element.unit;
        }
        element.x = x;
        // The space after the element counts in the overflow test. With an area of 30, widths of
        // 10 and a space of 1, x becomes 11, 22 and 33, so the third element is the split point.
        x += element.width + charSpace;
        h = std::max(h, element.height);
        if (!multiLine) continue;
        // A line break must be the last element of its row; whatever follows it moves on.
        if (element.kind == kEditCharLineBreak && i + 1 < chars.size()) {
          split = i + 1;
          break;
        }
        // An element alone at the front of its row stays there: moving it
        // on would move it again on every new row.
        if (autoReturn && x > areaWidth && i > 0) {
          split = i;
          break;
        }
      }
    }
    lines[r].width = x;
    if (split == 0) continue;

    // A row that ends in neither a break nor an end element continues in the next row, so the
    // overflow is put in front of that row. Otherwise a new row is inserted, which keeps the
    // following text separate.
    const int32_t lastKind = lines[r].chars.back().kind;
    if (lastKind == kEditCharLineBreak || lastKind == kEditCharEnd || r + 1 == lines.size())
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(r) + 1, EditLine{});
    // These references are taken after the insertion, which may move all rows in memory.
    EditCharList& from = lines[r].chars;
    EditCharList& to = lines[r + 1].chars;
    to.insert(to.begin(), from.begin() + static_cast<std::ptrdiff_t>(split), from.end());
    from.erase(from.begin() + static_cast<std::ptrdiff_t>(split), from.end());
    lines[r + 1].dirty = true;
    // A caret in the moved part goes with it: with a split at 5, column 7 becomes column 2 of the
    // next row.
    const int32_t splitColumn = static_cast<int32_t>(split);
    if (box->caretLine() == static_cast<int32_t>(r) && box->caretColumn() >= splitColumn)
      box->setCursor(static_cast<int32_t>(r) + 1, box->caretColumn() - splitColumn, false);
  }
  for (EditLine& line : lines) {
    contentWidth = std::max(contentWidth, line.width);
    line.dirty = false;
  }

  int32_t y = 0;
  for (EditLine& line : lines) {
    positionRow(line, contentWidth, y);
    y += h + box->getRowSpace();
  }
  box->setLayoutDirty(false);
  box->setLineHeight(h);
  box->setContentWidth(contentWidth);

  // The scroll range in pages of one line height.
  const int64_t pitch = std::max<int64_t>(1, static_cast<int64_t>(h) + box->getRowSpace());
  const int64_t total = pitch * static_cast<int64_t>(lines.size()) - textArea_[3];
  // Rounded up, so a partly hidden row still gets a step. Ten rows of 20 without row space in an
  // area of 130 leave 70, which gives 4 pages.
  const int64_t pages = total > 0 ? (total + h - 1) / h : 0;
  GUI_scrollbar* bar = box->existingScrollBar();
  if (pages < 1) {
    box->setVisibleLines(0, box->lastVisibleLine());
    box->setScrollLines(0, box->scrollBottomLine());
    if (bar != nullptr) {
      bar->setEnable(false);
      bar->setMax(0);
    }
  } else if (bar != nullptr) {
    bar->setEnable(true);
    bar->setMax(static_cast<int32_t>(std::min<int64_t>(pages, INT32_MAX)));
  }
}

// Adds y to the offsets measureElement has just stored, so it must run once per measurement; a
// second call would push the row further down.
void GUIVNode_edit::positionRow(EditLine& row, int32_t contentWidth, int32_t y) {
  EditCharList& chars = row.chars;
  for (EditChar& element : chars) element.y += y;
  // Runs of one direction; a right-to-left run is laid out from its right
  // end leftwards.
  size_t first = 0;
  while (first < chars.size()) {
    const bool rightToLeft = IsRightToLeftElement(chars[first]);
    size_t end = first + 1;
    int32_t sum = chars[first].width;
    while (end < chars.size() && IsRightToLeftElement(chars[end]) == rightToLeft)
      sum += chars[end++].width;
    if (rightToLeft) {
      // With widths 5, 6 and 7 from x = 10 and no character space, the right end is 28 and the
      // elements land at 23, 17 and 10.
      int32_t right = chars[first].x + sum;
      for (size_t i = first; i < end; ++i) {
        chars[i].x = right - chars[i].width;
        right = chars[i].x;
      }
    }
    first = end;
  }
  // Alignment 2 centres and 1 goes to the right: a row of 60 in a content width of 100 moves by 20
  // or by 40.
  int32_t shift = 0;
  if (widget_->getCapAlignH() == 2) shift = (contentWidth - row.width) / 2;
  if (widget_->getCapAlignH() == 1) shift = contentWidth - row.width;
  if (shift != 0)
    for (EditChar& element : chars) element.x += shift;
}

// ---- scrolling ----

void GUIVNode_edit::applyVerticalScroll() {
  GUI_edit* box = edit();
  if (box == nullptr) return;
  updateTextArea();
  const int32_t n = textArea_[3] / rowPitch(box);
  const int32_t rows = static_cast<int32_t>(box->lines().size());
  int32_t start = box->firstVisibleLine();
  // A bottom request is turned into a top row, and a changed top request overrides it below. With
  // n = 5 and rows 0 to 5 visible, asking for bottom row 9 gives top row 4.
  if (box->scrollBottomLine() != box->lastVisibleLine()) start = box->scrollBottomLine() - n;
  int32_t top = box->scrollTopLine() == box->firstVisibleLine() ? start : box->scrollTopLine();
  // Keeps the last page full: with 20 rows and n = 5, a top of 17 becomes 15. Fewer rows than n
  // would give a negative top, which becomes 0.
  if (top + n >= rows) top = rows - n;
  top = std::max(top, 0);
  const int32_t bottom = std::max(0, std::min(top + n, rows - 1));
  box->setVisibleLines(top, bottom);
  box->setScrollLines(top, bottom);
  // placeLabels takes its first row from the bar when there is one, so the bar has to follow or
  // the scroll would be lost.
  if (GUI_scrollbar* bar = box->existingScrollBar()) bar->setPosition(top, false, true);
}

// The left column is handled first and the right one starts from its result, so the right column
// decides when both cannot be shown. A column past the row's end stands for the last element.
void GUIVNode_edit::applyHorizontalScroll() {
  GUI_edit* box = edit();
  if (box == nullptr) return;
  updateTextArea();
  const std::vector<EditLine>& lines = box->lines();
  if (!lines.empty()) {
    const size_t rowIndex =
        std::min(static_cast<size_t>(std::max(0, box->caretLine())), lines.size() - 1);
    const EditCharList& chars = lines[rowIndex].chars;
    const int32_t W = textArea_[2];
    for (int32_t column : {box->scrollLeftColumn(), box->scrollRightColumn()}) {
      if (column < 0 || chars.empty()) continue;
      const EditChar& e = chars[std::min(static_cast<size_t>(column), chars.size() - 1)];
      int32_t scrollX = box->scrollX();
      // Leaves three element widths of room behind the element. With W = 100, x = 120 and width
      // 10, reach is 160 and the offset 60; if the content is only 150 wide, the offset stops at
      // 50.
      const int64_t reach = static_cast<int64_t>(e.x) + 4 * static_cast<int64_t>(e.width);
      if (static_cast<int64_t>(e.x) + e.width > static_cast<int64_t>(W) + scrollX) {
        scrollX =
            reach > box->contentWidth() ? box->contentWidth() - W : static_cast<int32_t>(reach - W);
      } else if (e.x < scrollX) {
        scrollX = std::max(0, e.x - 3 * e.width);
      }
      box->setScrollOffsets(scrollX, box->scrollY());
    }
  }
  // Done even without rows, or the request would still be pending in the next frame.
  box->resetScrollColumns();
}

// ---- placement ----

void GUIVNode_edit::placeLabels() {
  placementNeeded_ = false;
  GUI_edit* box = edit();
  if (box == nullptr) return;
  updateTextArea();
  GUI_scrollbar* bar = box->existingScrollBar();
  const int32_t first = bar != nullptr ? bar->getPosition() : box->firstVisibleLine();
  box->setVisibleLines(first, box->lastVisibleLine());
  box->setScrollLines(first, box->scrollBottomLine());

  Manager* manager = box->getManager();
  // A negative anchor line means that there is no selection, and only the focused box shows one.
  const bool selecting = manager != nullptr && manager->getFocus() == box && box->anchorLine() >= 0;
  int32_t r1 = box->anchorLine(), c1 = box->anchorColumn();
  int32_t r2 = box->selEndLine(), c2 = box->selEndColumn();
  // The selection can run backwards from its anchor, so its ends are put in order first.
  if (before(r2, c2, r1, c1)) {
    std::swap(r1, r2);
    std::swap(c1, c2);
  }
  // The end column is excluded. From (1, 3) to (3, 2), row 1 is selected from column 3, row 2
  // entirely and row 3 in columns 0 and 1.
  auto selected = [&](int32_t r, int32_t c) {
    if (!selecting || r < r1 || r > r2) return false;
    if (r1 == r2) return c1 <= c && c < c2;
    if (r == r1) return c >= c1;
    if (r == r2) return c < c2;
    return true;
  };

  const int32_t lineHeight = box->lineHeight();
  const int32_t areaHeight = textArea_[3];
  // A single row uses the offset for vertical alignment. With an area of 40 and a line of 20,
  // alignment 1 gives -20 and alignment 2 gives -10, which move the text down.
  int32_t scrollY = 0;
  if (box->isMultiLine()) {
    scrollY = rowPitch(box) * first;
  } else if (box->getCapAlignV() == 1) {
    scrollY = lineHeight - areaHeight;
  } else if (box->getCapAlignV() == 2) {
    scrollY = -((areaHeight - lineHeight) / 2);
  }
  box->setScrollOffsets(box->scrollX(), scrollY);

  const std::vector<EditLine>& lines = box->lines();
  for (size_t r = 0; r < lines.size(); ++r) {
    const EditCharList& chars = lines[r].chars;
    for (size_t c = 0; c < chars.size(); ++c) {
      const EditChar& e = chars[c];
      if (e.label == nullptr) continue;
      e.label->setStyle(selected(static_cast<int32_t>(r), static_cast<int32_t>(c)) ? "selected"
                                                                                   : "default");
      e.label->setVisible(true);
      const int32_t rect[4] = {textArea_[0] - box->scrollX() + e.x, textArea_[1] - scrollY + e.y,
                               e.width, e.height};
      e.label->setRect(rect);
    }
  }
  box->setSelectionChanged(false);
}

// The caret's text and colour are refreshed on every call; its position only when it has moved or
// force is set.
void GUIVNode_edit::updateCaret(bool force) {
  GUI_edit* box = edit();
  if (box == nullptr) return;
  Manager* manager = box->getManager();
  if (box->getState() == kStateDisabled || !box->hasFocus() || manager == nullptr ||
      !manager->isWindowActive()) {
    setWideText(u"");
    return;
  }
  setWideText(kCaret);
  const float* colour = box->textColour();
  // The other blink phase shows the inverted colour with the same alpha instead of hiding the
  // caret.
  if (caretPhase_)
    setTextColour(colour[0], colour[1], colour[2], colour[3]);
  else
    setTextColour(1.0f - colour[0], 1.0f - colour[1], 1.0f - colour[2], colour[3]);
  if (!box->isCaretMoved() && !force) return;
  box->setCaretMoved(false);
  updateTextArea();
  const std::vector<EditLine>& lines = box->lines();
  if (lines.empty()) return;
  const size_t rowIndex =
      std::min(static_cast<size_t>(std::max(0, box->caretLine())), lines.size() - 1);
  const EditCharList& chars = lines[rowIndex].chars;
  if (chars.empty()) return;
  size_t index = std::min(static_cast<size_t>(std::max(0, box->caretColumn())), chars.size() - 1);
  bool after = false;
  // A caret on a break or end element attaches to the far side of the character before it, so it
  // stands right behind the text.
  if (chars[index].kind != kEditCharChar && box->caretColumn() >= 1 && index >= 1) {
    --index;
    after = chars[index].kind == kEditCharChar;
  }
  const EditChar& e = chars[index];
  const bool rightToLeft = IsRightToLeftElement(e);
  int32_t x = textArea_[0] - box->scrollX() + e.x;
  // The right edge is used behind a left-to-right character and in front of a right-to-left one;
  // the other two cases use the left edge.
  if (after != rightToLeft) x += e.width;
  int32_t ex = 0, ey = 0, caretWidth = 0, caretHeight = 0;
  getTextExtent(&ex, &ey, &caretWidth, &caretHeight);
  x -= caretWidth / 2;
  int32_t y = textArea_[1] - box->scrollY() + e.y;
  // Labels are placed relative to the box, but the caret's position is a screen position, so the
  // box's and the parent's origins are added.
  x += box->getX();
  y += box->getY();
  if (Container* parent = box->getParent()) parent->clientToScreen(&x, &y);
  setPosition(x, y);
}

}  // namespace orvix::engine
