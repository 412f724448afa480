// The edit box's text model: inserting and deleting elements, the rows'
// re-joining, the selection and the caret.
#include "orvix/engine/gui/gui_edit.h"

#include <algorithm>

#include "orvix/engine/gui/manager.h"
#include "orvix/kernel/codepage.h"

namespace orvix::engine {

// Holds the text as rows of elements, one for a character unit, a line break or the end, and edits
// it through the caret and the selection. An insertion first deletes the selection, then tests
// each unit against the mode and the limits and puts the accepted elements at the caret. Deletions
// go through removeElements, which keeps length_, bytes_ and the label pool in step, and then
// rejoinLine, since a row may have lost its line break. Edits set marks such as layoutDirty_, a
// row's dirty and captionStale_ and do no layout or caption work themselves.
std::u16string EditChar::text() const {
  if (kind == kEditCharLineBreak) return u"\r\n";
  if (kind == kEditCharChar) return std::u16string(1, unit);
  return {};
}

// Judges one unit by the mode alone. The account and number modes refuse 10 as well, so Enter adds
// no line break there even when the box is multi-line.
bool GUI_edit::modeAccepts(char16_t c) const {
  switch (editMode_) {
    case kEditModeAccount: return (c >= u'0' && c <= u'9') || (c >= 65 && c <= 122);
    case kEditModePassword: return c < 127;
    case kEditModeNumber: return c >= u'0' && c <= u'9';
    default: return true;
  }
}

// The limits and the mode; the byte count is up to date. Inline: typing
// runs it for every character.
[[gnu::always_inline]] inline bool GUI_edit::acceptsChar(char16_t c) const {
  if (!multiLine_ && c == 10) return false;
  // With maxBytes_ 5 and bytes_ 4, a unit above 255 would make 6 and is refused, while one up to
  // 255 makes 5 and fits.
  if (maxBytes_ != 0 && bytes_ + (c > 255 ? 2 : 1) > maxBytes_) return false;
  if (maxLength_ != 0 && length_ >= maxLength_) return false;
  if (length_ >= kMaxUnits) return false;
  // A pasted "\r\n" thus becomes a single line break element, made from the 10; text() writes both
  // units back.
  if (c == 13) return false;
  return modeAccepts(c);
}

// Changes no text, so a caller that adds elements itself, as rebuildFromCaption does, must raise
// length_ and bytes_ after each one for the next test to see them.
bool GUI_edit::canInsertChar(char16_t c) {
  syncByteCount();
  return acceptsChar(c);
}

// ---- the byte count ----

int32_t GUI_edit::unitBytes(char16_t unit) const {
  // A slot holds the unit in its low 16 bits and its byte count plus one above them. The plus one
  // keeps a unit of 0 bytes apart from an empty slot: 'A' at 1 byte is stored as 0x00020041 and
  // read back as 2 - 1. Units that share a slot replace each other.
  uint32_t& memo = unitBytes_[unit % unitBytes_.size()];
  if (memo != 0 && static_cast<char16_t>(memo) == unit) return static_cast<int32_t>(memo >> 16) - 1;
  const int32_t bytes = std::max(0, orvix::kernel::WideToMultiByte(&unit, nullptr, 1, 0, -1));
  memo = static_cast<uint32_t>(bytes + 1) << 16 | unit;
  return bytes;
}

void GUI_edit::countInCodePage(int32_t codePage) {
  // The remembered sizes hold for one code page only, so a change of page empties them all.
  if (codePage != bytesCodePage_) unitBytes_.fill(0);
  bytesCodePage_ = codePage;
}

// The count is kept as elements come and go; a change of the internal code
// page since the last count makes it count the whole text again.
void GUI_edit::recountBytes(int32_t codePage) {
  countInCodePage(codePage);
  bytes_ = 0;
  for (const EditLine& line : lines_)
    for (const EditChar& element : line.chars) bytes_ += elementBytes(element);
}

int32_t GUI_edit::countBytes() {
  syncByteCount();
  return bytes_;
}

// ---- elements and rows ----

EditChar GUI_edit::makeElement(char16_t c) const {
  EditChar element;
  element.kind = c == 10 ? kEditCharLineBreak : kEditCharChar;
  element.unit = c == 10 ? 0 : c;
  return element;
}

// Removes the elements from first up to, but not including, last; a last past the row is cut to
// its size and an empty range does nothing. The row may end up without its line break, so callers
// rejoin or erase it afterwards.
void GUI_edit::removeElements(EditLine& line, size_t first, size_t last) {
  last = std::min(last, line.chars.size());
  if (first >= last) return;
  // The count must be in the current code page before the sizes are subtracted, or bytes_ would
  // mix sizes of two pages.
  syncByteCount();
  for (size_t i = first; i < last; ++i) {
    EditChar& element = line.chars[i];
    // The erase below drops the element's pointer to its label, so the label goes to the pool
    // first, hidden, where acquireCharLabel can take it again.
    if (element.label != nullptr) {
      element.label->setVisible(false);
      labelPool_.push_back(element.label);
    }
    bytes_ -= elementBytes(element);
    // The end element is no part of the length.
    if (element.kind != kEditCharEnd) --length_;
  }
  line.chars.erase(line.chars.begin() + static_cast<std::ptrdiff_t>(first),
                   line.chars.begin() + static_cast<std::ptrdiff_t>(last));
  line.dirty = true;
}

void GUI_edit::removeElement(EditLine& line, size_t index) {
  removeElements(line, index, index + 1);
}

// Elements only move here, labels included, so length_, bytes_ and the pool stay as they are. The
// next row is erased last because from refers into it.
void GUI_edit::appendNextLine(size_t line) {
  if (line + 1 >= lines_.size()) return;
  EditCharList& into = lines_[line].chars;
  EditCharList& from = lines_[line + 1].chars;
  into.insert(into.end(), from.begin(), from.end());
  lines_[line].dirty = true;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(line) + 1);
}

// Undoes wrapping and joins a row whose line break went: while the row is
// empty or ends with a character, the next row joins it.
void GUI_edit::rejoinLine(size_t line) {
  // Each turn removes one row, so the loop ends. Rows "ab", "cd" and "ef" plus a line break become
  // one row "abcdef" plus the break, and the rows after it stay untouched.
  while (line + 1 < lines_.size()) {
    const EditCharList& chars = lines_[line].chars;
    if (!chars.empty() && chars.back().kind != kEditCharChar) return;
    appendNextLine(line);
  }
}

// The last column the caret may take in a row: after the last character of a wrapped row, but
// before a line break or the end. "abc" wrapped gives 3, and "abc" plus a line break, four
// elements, gives 3 too.
int32_t GUI_edit::rowEndColumn(const EditLine& line) const {
  const int32_t count = static_cast<int32_t>(line.chars.size());
  if (count == 0) return 0;
  return line.chars.back().kind == kEditCharChar ? count : count - 1;
}

[[gnu::always_inline]] inline void GUI_edit::settleCaretForInsert() {
  // clearText leaves no rows at all, so the first insertion makes one, holding just a default
  // element as rebuildFromCaption puts after its text.
  if (lines_.empty()) {
    lines_.emplace_back();
    lines_.back().chars.push_back(EditChar{});
    caretLine_ = caretColumn_ = 0;
  }
  caretLine_ = std::clamp(caretLine_, 0, static_cast<int32_t>(lines_.size()) - 1);
  const EditLine& line = lines_[static_cast<size_t>(caretLine_)];
  // A caret at its row's count stands for the start of the next row. Inserting at the count of a
  // row that ends with a line break would put a character behind the break.
  if (caretColumn_ >= static_cast<int32_t>(line.chars.size()) &&
      caretLine_ + 1 < static_cast<int32_t>(lines_.size())) {
    ++caretLine_;
    caretColumn_ = 0;
  }
  const int32_t count = static_cast<int32_t>(lines_[static_cast<size_t>(caretLine_)].chars.size());
  caretColumn_ = std::clamp(caretColumn_, 0, count);
}

void GUI_edit::changed() {
  if (textChanged_) textChanged_();
}

// setCursor's steps, inline where typing runs them for every character.
[[gnu::always_inline]] inline bool GUI_edit::moveCaret(int32_t row, int32_t column, bool extend) {
  // The anchor takes the caret's old position, so this has to come before the caret moves.
  if (extend && !hasSelection()) {
    anchorLine_ = caretLine_;
    anchorColumn_ = caretColumn_;
  } else if (!extend && hasSelection()) {
    anchorLine_ = -1;
    selectionChanged_ = true;
  }
  column = std::max(0, column);
  row = std::clamp(row, 0, std::max(0, static_cast<int32_t>(lines_.size()) - 1));
  caretLine_ = row;
  caretColumn_ = column;
  if (!lines_.empty()) {
    const EditLine& line = lines_[static_cast<size_t>(row)];
    const int32_t count = static_cast<int32_t>(line.chars.size());
    // A column at or past the count falls back to the row end: column 10 in "abc" plus a line
    // break becomes 3.
    if (count > 0 && column >= count) caretColumn_ = rowEndColumn(line);
    const int32_t k = std::min(column, count - 1);
    if (k >= 0) {
      const EditChar& element = line.chars[static_cast<size_t>(k)];
      const int32_t visible = rect_[2] - border_[0] - border_[2];
      if (element.x != scrollX_)
        scrollLeftColumn_ = k;
      else if (element.x + element.width > visible + scrollX_)
        scrollRightColumn_ = k;
    }
  }
  if (row < firstVisibleLine_)
    scrollTopLine_ = row;
  else if (row > lastVisibleLine_)
    scrollBottomLine_ = row;
  caretMoved_ = true;
  if (extend) {
    selEndLine_ = row;
    // The selection ends at the settled caret column, not at the column asked for, which may lie
    // past the row.
    selEndColumn_ = caretColumn_;
    selectionChanged_ = true;
  }
  return true;
}

// ---- inserting ----

void GUI_edit::insertChar(char16_t c) {
  // The selection goes even when the new character is then refused. When it is accepted, the
  // callback runs twice, once for the deletion and once for the insertion.
  if (hasSelection()) {
    deleteSelection();
    captionStale_ = true;
    changed();
  }
  syncByteCount();
  if (!acceptsChar(c)) return;
  captionStale_ = true;
  // The callback above may have changed the box, so the caret and the row are settled only now.
  settleCaretForInsert();
  EditLine& line = lines_[static_cast<size_t>(caretLine_)];
  const EditChar element = makeElement(c);
  line.chars.insert(line.chars.begin() + caretColumn_, element);
  bytes_ += elementBytes(element);
  ++caretColumn_;
  ++length_;
  line.dirty = true;
  layoutDirty_ = true;
  moveCaret(caretLine_, caretColumn_, false);
  changed();
}

void GUI_edit::insertText(const std::u16string& text) {
  // An empty text still deletes the selection; only the insertion is skipped.
  if (hasSelection()) {
    deleteSelection();
    changed();
  }
  if (text.empty()) return;
  settleCaretForInsert();
  syncByteCount();
  std::vector<EditChar> accepted;
  for (char16_t unit : text) {
    // Refused units are skipped one by one and the rest still goes in: "1a2" in a number box
    // inserts "12".
    if (!acceptsChar(unit)) continue;
    const EditChar element = makeElement(unit);
    accepted.push_back(element);
    // The limits are tested against the growing text.
    bytes_ += elementBytes(element);
    ++length_;
  }
  EditLine& line = lines_[static_cast<size_t>(caretLine_)];
  line.chars.insert(line.chars.begin() + caretColumn_, accepted.begin(), accepted.end());
  caretColumn_ += static_cast<int32_t>(accepted.size());
  line.dirty = true;
  layoutDirty_ = true;
  setCursor(caretLine_, caretColumn_, false);
  captionStale_ = true;
  changed();
}

// ---- deleting ----

void GUI_edit::orderedSelection(Position* start, Position* end) const {
  Position anchor{anchorLine_, anchorColumn_};
  Position moving{selEndLine_, selEndColumn_};
  const bool anchorFirst =
      anchor.line < moving.line || (anchor.line == moving.line && anchor.column <= moving.column);
  *start = anchorFirst ? anchor : moving;
  *end = anchorFirst ? moving : anchor;
  const int32_t rows = static_cast<int32_t>(lines_.size());
  for (Position* end_point : {start, end}) {
    end_point->line = std::clamp(end_point->line, 0, std::max(0, rows - 1));
    const int32_t count =
        rows == 0 ? 0
                  : static_cast<int32_t>(lines_[static_cast<size_t>(end_point->line)].chars.size());
    end_point->column = std::clamp(end_point->column, 0, count);
  }
}

void GUI_edit::deleteSelection() {
  if (!hasSelection()) return;
  captionStale_ = true;
  if (lines_.empty()) {
    anchorLine_ = -1;
    return;
  }
  Position start{}, end{};
  orderedSelection(&start, &end);
  // This drops the anchor, so both ends had to be read before it. The start row survives the
  // deletion, so the caret stays on a valid row.
  setCursor(start.line, start.column, false);
  layoutDirty_ = true;
  const size_t startLine = static_cast<size_t>(start.line);
  if (start.line == end.line) {
    removeElements(lines_[startLine], static_cast<size_t>(start.column),
                   static_cast<size_t>(end.column));
    rejoinLine(startLine);
    return;
  }
  EditLine& first = lines_[startLine];
  removeElements(first, static_cast<size_t>(start.column), first.chars.size());
  // Running backwards keeps the lower row numbers valid while rows are erased. From row 1 to row
  // 4, rows 3 and 2 go and the old row 4 becomes row 2. Each row is emptied first so that its
  // labels and counts are given back.
  for (int32_t between = end.line - 1; between > start.line; --between) {
    EditLine& line = lines_[static_cast<size_t>(between)];
    removeElements(line, 0, line.chars.size());
    lines_.erase(lines_.begin() + between);
  }
  // The end row now follows the start row directly. An end at the count of
  // its row (the caret stays there after Delete took the element under it)
  // stands for the start of the next row: the end row's line break went
  // too, so both rows join on until each ends with a line break or the end.
  removeElements(lines_[startLine + 1], 0, static_cast<size_t>(end.column));
  rejoinLine(startLine);
  // If the start lay behind its row's line break, the first call stops at that break, though the
  // end row may have lost its own.
  if (startLine + 1 < lines_.size()) rejoinLine(startLine + 1);
}

// The first step of both deletions: a selection is all they delete.
bool GUI_edit::deletedSelectionInstead() {
  captionStale_ = true;
  if (!hasSelection()) return false;
  deleteSelection();
  changed();
  return true;
}

void GUI_edit::deleteForward() {
  if (deletedSelectionInstead() || lines_.empty()) return;
  int32_t row = std::clamp(caretLine_, 0, static_cast<int32_t>(lines_.size()) - 1);
  int32_t column = std::max(0, caretColumn_);
  // At the count of a wrapped row, the element to delete is the first one of the next row.
  if (column >= static_cast<int32_t>(lines_[static_cast<size_t>(row)].chars.size())) {
    if (row + 1 >= static_cast<int32_t>(lines_.size())) return;
    ++row;
    column = 0;
  }
  EditLine& line = lines_[static_cast<size_t>(row)];
  if (column >= static_cast<int32_t>(line.chars.size())) return;
  // The end element stays, so Delete at the end of the text changes nothing.
  if (line.chars[static_cast<size_t>(column)].kind == kEditCharEnd) return;
  removeElement(line, static_cast<size_t>(column));
  layoutDirty_ = true;
  // With "ab" plus a break above "cd", Delete at column 2 takes the break and the rows become
  // "abcd".
  rejoinLine(static_cast<size_t>(row));
  changed();
}

void GUI_edit::deleteBackward() {
  if (deletedSelectionInstead() || lines_.empty()) return;
  caretLine_ = std::clamp(caretLine_, 0, static_cast<int32_t>(lines_.size()) - 1);
  int32_t column =
      std::min(caretColumn_,
               static_cast<int32_t>(lines_[static_cast<size_t>(caretLine_)].chars.size())) -
      1;
  // At column 0 the element before the caret is the last of the row above: its line break, or its
  // last character if it was wrapped.
  if (column < 0) {
    if (caretLine_ == 0) return;
    --caretLine_;
    column = static_cast<int32_t>(lines_[static_cast<size_t>(caretLine_)].chars.size()) - 1;
    if (column < 0) return;
  }
  // The caret goes to the doomed element's column while that index still exists; once it is
  // erased, the caret stands before what followed it.
  setCursor(caretLine_, column, false);
  EditLine& line = lines_[static_cast<size_t>(caretLine_)];
  removeElement(line, static_cast<size_t>(column));
  layoutDirty_ = true;
  rejoinLine(static_cast<size_t>(caretLine_));
  changed();
}

void GUI_edit::clearText() {
  for (EditLine& line : lines_)
    for (EditChar& element : line.chars)
      if (element.label != nullptr) {
        element.label->setVisible(false);
        labelPool_.push_back(element.label);
      }
  lines_.clear();
  anchorLine_ = -1;
  caretLine_ = caretColumn_ = 0;
  length_ = 0;
  bytes_ = 0;
  // The caption reads what the box now holds: nothing. Left as it was, a
  // cleared password box still answered the password.
  captionStale_ = true;
  // A count of 0 is right in whatever code page is current, so the page is noted without a
  // recount.
  countInCodePage(orvix::kernel::GetInternalCodePage());
}

// ---- selection ----

const std::u16string& GUI_edit::getSelectedText() {
  selectionText_.clear();
  if (!hasSelection() || editMode_ == kEditModePassword || lines_.empty()) return selectionText_;
  Position start{}, end{};
  orderedSelection(&start, &end);
  for (int32_t row = start.line; row <= end.line; ++row) {
    const EditCharList& chars = lines_[static_cast<size_t>(row)].chars;
    const size_t from = row == start.line ? static_cast<size_t>(start.column) : 0;
    const size_t to = row == end.line ? static_cast<size_t>(end.column) : chars.size();
    for (size_t i = from; i < to && i < chars.size(); ++i) selectionText_ += chars[i].text();
  }
  return selectionText_;
}

const std::u16string& GUI_edit::cutSelection() {
  // The text must be read before the deletion. In a password box it stays empty, yet the selection
  // is still deleted.
  getSelectedText();
  if (hasSelection()) {
    deleteSelection();
    changed();
  }
  return selectionText_;
}

void GUI_edit::selectAll() {
  anchorLine_ = 0;
  anchorColumn_ = 0;
  selEndLine_ = static_cast<int32_t>(lines_.size()) - 1;
  // The last element is left out: a last row of "abc" and the end, four elements, gives column 3.
  selEndColumn_ = lines_.empty() ? 0 : static_cast<int32_t>(lines_.back().chars.size()) - 1;
  if (lines_.empty()) selEndLine_ = 0;
  layoutDirty_ = true;
  for (int32_t row = std::max(0, firstVisibleLine_);
       row <= lastVisibleLine_ && row < static_cast<int32_t>(lines_.size()); ++row)
    lines_[static_cast<size_t>(row)].dirty = true;
}

// Indexes count elements across the rows, a line break being one. With "ab" plus a break above
// "cd", index 4 passes three elements and lands on row 1, column 1. A from past the text changes
// nothing; a to past it selects up to the last element.
void GUI_edit::selectRange(int32_t from, int32_t to) {
  if (lines_.empty()) return;
  auto locate = [this](int32_t index, Position* at) {
    for (size_t row = 0; row < lines_.size(); ++row) {
      const int32_t count = static_cast<int32_t>(lines_[row].chars.size());
      if (index < count) {
        *at = Position{static_cast<int32_t>(row), index};
        return true;
      }
      index -= count;
    }
    return false;
  };
  Position anchor{}, moving{};
  if (!locate(std::max(0, from), &anchor)) return;
  if (!locate(std::max(0, to), &moving))
    moving = Position{static_cast<int32_t>(lines_.size()) - 1,
                      static_cast<int32_t>(lines_.back().chars.size()) - 1};
  anchorLine_ = anchor.line;
  anchorColumn_ = anchor.column;
  selEndLine_ = moving.line;
  selEndColumn_ = moving.column;
  for (size_t row = static_cast<size_t>(anchor.line); row < lines_.size(); ++row)
    lines_[row].dirty = true;
}

void GUI_edit::anchorSelection() {
  // An anchor already set is kept, so repeated drag moves extend from the first one.
  if (anchorLine_ >= 0) return;
  anchorLine_ = caretLine_;
  anchorColumn_ = caretColumn_;
}

bool GUI_edit::setCursor(int32_t row, int32_t column, bool extend) {
  return moveCaret(row, column, extend);
}

void GUI_edit::moveCursorToPoint(int32_t x, int32_t y, bool extend) {
  screenToClient(&x, &y);
  const int32_t pitch = lineHeight_ + rowSpace_;
  const int32_t rows = static_cast<int32_t>(lines_.size());
  // With a pitch of 20, a top border of 5 and no scrolling, y 45 gives row 2. A pitch of 0 gives
  // row 0.
  int32_t row = pitch > 0 ? (y + scrollY_ - border_[1]) / pitch : 0;
  row = std::clamp(row, 0, std::max(0, rows - 1));
  const int32_t tx = x + scrollX_ - border_[0];
  int32_t column = 0;
  if (rows > 0) {
    const EditLine& line = lines_[static_cast<size_t>(row)];
    // The row end stands when no element lies under the point, as to the right of a short row.
    column = rowEndColumn(line);
    for (size_t i = 0; i < line.chars.size(); ++i) {
      const EditChar& element = line.chars[i];
      if (element.x <= tx && tx < element.x + element.width) {
        column = static_cast<int32_t>(i);
        break;
      }
    }
  }
  setCursor(row, column, extend);
}

}  // namespace orvix::engine
