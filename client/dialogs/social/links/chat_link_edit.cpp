// The chat input's links while the player edits the line: placing a
// link's placeholder, following every change of the text, keeping the
// caret out of placeholders, and colouring them.
#include <algorithm>
#include <string>

#include "client/dialogs/social/chat_link_manager.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/text_convert.h"
#include "orvix/kernel/codepage.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

using orvix::engine::EditLine;
using orvix::engine::GUI_edit;
using orvix::kernel::LogError;

namespace {

// The first half of a surrogate pair: U+1F600, for example, is stored as D83D DE00, and only D83D
// passes here.
bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

const EditLine* caretLine(const GUI_edit* edit) {
  if (edit == nullptr) return nullptr;
  const int32_t line = edit->caretLine();
  if (line < 0 || line >= static_cast<int32_t>(edit->lines().size())) return nullptr;
  return &edit->lines()[static_cast<size_t>(line)];
}

// The caret line's characters, without its line break or end element.
int32_t lineLength(const GUI_edit* edit) {
  const EditLine* line = caretLine(edit);
  return line == nullptr ? 0 : std::max(0, static_cast<int32_t>(line->chars.size()) - 1);
}

// Both ends are outside, so the caret may stand directly before or after a placeholder. With pos 5
// and posLen 6, columns 6 to 10 are inside, 5 and 11 are not.
bool inside(const ChatLink& link, int32_t column) {
  return link.pos < column && column < link.pos + link.posLen;
}

// The column as a position counted over every row, as selectRange takes it.
int32_t flatIndex(const GUI_edit* edit, int32_t column) {
  // Earlier rows count with all their elements, line breaks included: column 3 of the second row,
  // after a first row of 11 elements, gives 14.
  int32_t index = column;
  for (int32_t row = 0; row < edit->caretLine(); ++row)
    index += static_cast<int32_t>(edit->lines()[static_cast<size_t>(row)].chars.size());
  return index;
}

}  // namespace

// The bytes that the first n elements of the caret's row take in the multibyte text. An n beyond
// the row is cut to its size, and a missing row gives 0.
int32_t ChatLinkManager::charsToBytes(const GUI_edit* edit, int32_t n) {
  const EditLine* line = caretLine(edit);
  if (line == nullptr) return 0;
  const int32_t count = std::min(n, static_cast<int32_t>(line->chars.size()));
  int32_t bytes = 0;
  for (int32_t i = 0; i < count; ++i) {
    const auto& element = line->chars[static_cast<size_t>(i)];
    // A line break counts as the two bytes of "\r\n", the same form byteOffset writes for the
    // earlier rows. Elements that are neither break nor character add nothing.
    if (element.kind == orvix::engine::kEditCharLineBreak) bytes += 2;
    if (element.kind != orvix::engine::kEditCharChar) continue;
    char16_t units[2] = {element.unit, 0};
    int length = 1;
    // A pair of surrogates is one character: converted together.
    if (isHighSurrogate(element.unit) && i + 1 < count) {
      units[1] = line->chars[static_cast<size_t>(i) + 1].unit;
      length = 2;
      ++i;
    }
    // Called without an output buffer, for the length only; a negative result counts as no bytes.
    bytes += std::max(0, orvix::kernel::WideToMultiByte(units, nullptr, length, 0, -1));
  }
  return bytes;
}

// Turns a column of the caret's row into a byte offset in the whole text, the unit of strPos, by
// which replaceLinkStr later cuts placeholders out.
int32_t ChatLinkManager::byteOffset(const GUI_edit* edit, int32_t column) {
  if (edit == nullptr) return 0;
  int32_t bytes = 0;
  // Rows before the caret's row: their text as the box writes it.
  for (int32_t row = 0; row < edit->caretLine(); ++row) {
    std::u16string wide;
    for (const auto& element : edit->lines()[static_cast<size_t>(row)].chars) {
      if (element.kind == orvix::engine::kEditCharLineBreak) wide += u"\r\n";
      if (element.kind == orvix::engine::kEditCharChar) wide += element.unit;
    }
    bytes += static_cast<int32_t>(orvix::engine::WideToInternal(wide.c_str()).size());
  }
  return bytes + charsToBytes(edit, column);
}

// Takes over the link's payload: it ends up in editLinks_ or is released on the way out. The
// placeholder's extent is measured from how far the caret moved, not assumed from the name.
bool ChatLinkManager::insertLink(GUI_edit* edit, ChatLink link) {
  const char* name = linkName(link);
  if (edit == nullptr || name == nullptr) {
    LogError("[ChatLinkManager::insertLink] no edit box or no payload\r\n");
    releaseLinkData(link);
    return false;
  }
  // The caret is where the box inserts; it is the last cursor while the
  // box's notifications reach the manager.
  const int32_t start = edit->hasSelection() ? std::min(edit->anchorColumn(), edit->selEndColumn())
                                             : edit->caretColumn();
  const std::string placeholder = "[" + std::string(name) + "]";
  // During this call onEditContentChange moves lastCursor_ and shifts the links behind the caret.
  // The new link is not in the list yet, so it is not shifted by its own text.
  edit->insertTextMB(placeholder.c_str());
  const int32_t chars = lastCursor_ - start;
  const int32_t bytes = charsToBytes(edit, lastCursor_) - charsToBytes(edit, start);
  // The brackets alone make two characters, so a placeholder with a name must move the caret by at
  // least three; "[Sword]" moves it by 7.
  if (chars <= 2) {
    LogError("[ChatLinkManager::insertLink] insert string<%s> pos change<%d> less than 2\r\n",
             placeholder.c_str(), chars);
    releaseLinkData(link);
    return false;
  }
  // If the box took in something other than the whole placeholder, strLen would no longer match
  // the text, and replaceLinkStr would cut the wrong bytes.
  if (bytes != static_cast<int32_t>(placeholder.size())) {
    LogError("[ChatLinkManager::insertLink] insert string<%s> len not equal strlen change<%d>\r\n",
             placeholder.c_str(), bytes);
    releaseLinkData(link);
    return false;
  }
  link.pos = start;
  link.posLen = chars;
  // refreshLinkColors counts this down: the first refresh leaves 1 and skips the link, the second
  // reaches 0 and colours it.
  link.colourDelay = 2;
  link.strPos = byteOffset(edit, start);
  link.strLen = bytes;
  // Keeps the list ordered by position. removeLinksInRange stops early on that order, and
  // replaceLinkStr needs it to subtract the bytes already cut from the links in front.
  const auto after = std::find_if(editLinks_.begin(), editLinks_.end(),
                                  [start](const ChatLink& each) { return each.pos > start; });
  editLinks_.insert(after, link);
  return true;
}

// Works out what changed by comparing the box with the cursor, line length and text size saved
// last time, then drops the links whose text was deleted and shifts those behind the change.
// Typing two characters at column 3 moves a link from 5 to 7.
bool ChatLinkManager::onEditContentChange(GUI_edit* edit) {
  if (edit == nullptr) return true;
  const int32_t cursor = edit->caretColumn();
  const int32_t newLength = lineLength(edit);
  lastCursorByte_ = byteOffset(edit, lastCursor_);
  const int32_t cursorByte = byteOffset(edit, cursor);
  const int32_t charDelta = newLength - lastLineLength_;
  const bool moved = cursor != lastCursor_;
  if (moved && cursor - lastCursor_ != charDelta)
    LogError(
        "[ChatLinkManager::onEditContentChange] cursor pos change not same with length "
        "change.\r\n");
  // A line shorter by n lost the columns from the cursor to cursor + n: cursor 4 and a change of
  // -7 cover 4 to 11, and a placeholder filling that span goes. This must come before the shift
  // below, while links still hold their old columns.
  if (charDelta < 0) removeLinksInRange(cursor, cursor - charDelta);
  // The caption is prepared before it is read, because its size gives byteDelta, the shift of
  // every strPos behind the change.
  edit->prepareCaption();
  const int32_t textBytes = static_cast<int32_t>(edit->getCaption().size());
  const int32_t byteDelta = textBytes - lastTextBytes_;
  if (moved && cursorByte - lastCursorByte_ != byteDelta)
    LogError(
        "[ChatLinkManager::onEditContentChange] str pos change not same with str length "
        "change.\r\n");
  for (ChatLink& link : editLinks_) {
    // A link that starts exactly at the old cursor moves too, since new text goes in front of it.
    if (lastCursor_ < link.pos || (lastCursor_ == link.pos && link.posLen != 0)) {
      link.pos += charDelta;
      link.strPos += byteDelta;
    } else if (lastCursor_ == link.pos) {
      LogError("[ChatLink::onContentChange] not inited!\r\n");
    } else if (inside(link, lastCursor_)) {
      // Only reported, the link keeps its position; the caret rules below are what keep edits out
      // of placeholders.
      LogError(
          "[ChatLink::onContentChange] content change in this link! pos<%d>, poslen<%d>, "
          "nPos<%d>, nSize<%d>",
          link.pos, link.posLen, lastCursor_, charDelta);
    }
  }
  // Saved last, because the comparisons and shifts above still need the values from before the
  // change.
  lastTextBytes_ = textBytes;
  lastCursor_ = cursor;
  lastLineLength_ = newLength;
  return true;
}

// Removes only links that lie wholly within from and to, and releases their payloads; a link that
// is cut by either end stays. Returns how many went.
int32_t ChatLinkManager::removeLinksInRange(int32_t from, int32_t to) {
  int32_t removed = 0;
  for (auto it = editLinks_.begin(); it != editLinks_.end();) {
    if (it->pos >= from && it->pos + it->posLen <= to) {
      releaseLinkData(*it);
      it = editLinks_.erase(it);
      ++removed;
      continue;
    }
    // The list is ordered by position, so no later link can start before the end of the range.
    if (it->pos >= to) break;
    ++it;
  }
  return removed;
}

// ---- the caret rules ----

bool ChatLinkManager::onEditMouseDown(GUI_edit* edit) {
  // A click within a placeholder puts the caret behind it: with pos 5 and posLen 6, a click at
  // column 7 lands on 11.
  if (edit == nullptr) return true;
  int32_t caret = edit->caretColumn();
  for (const ChatLink& link : editLinks_)
    if (inside(link, caret)) caret = link.pos + link.posLen;
  edit->setCursor(edit->caretLine(), caret, edit->hasSelection());
  // Read back from the box, so that the next content change is measured from where the caret
  // really stands.
  lastCursor_ = edit->caretColumn();
  return true;
}

// Snaps away from the anchor, so a drag takes in the whole placeholder. For a link over 5 to 11
// and the caret at 7, an anchor at 2 gives 11 and an anchor at 14 gives 5.
bool ChatLinkManager::onEditMouseDrag(GUI_edit* edit) {
  if (edit == nullptr) return true;
  int32_t caret = edit->caretColumn();
  const int32_t anchor = edit->hasSelection() ? edit->anchorColumn() : lastCursor_;
  for (const ChatLink& link : editLinks_)
    if (inside(link, caret)) caret = caret > anchor ? link.pos + link.posLen : link.pos;
  edit->setCursor(edit->caretLine(), caret, edit->hasSelection());
  lastCursor_ = edit->caretColumn();
  return true;
}

// A caret move steps over a placeholder in one go, in the direction judged from lastCursor_. For a
// link over 5 to 11, moving left from 11 to 10 goes on to 5, and moving right from 5 to 6 goes on
// to 11.
bool ChatLinkManager::onEditCaretMoved(GUI_edit* edit) {
  if (edit == nullptr) return true;
  const int32_t caret = edit->caretColumn();
  const bool left = lastCursor_ > caret;
  int32_t moved = caret;
  for (const ChatLink& link : editLinks_)
    if (inside(link, caret)) moved = left ? link.pos : link.pos + link.posLen;
  if (moved != caret) edit->setCursor(edit->caretLine(), moved, edit->hasSelection());
  lastCursor_ = edit->caretColumn();
  return true;
}

// Selects the whole placeholder when the key would eat into it, so that it is deleted as one
// piece. An existing selection is left alone.
bool ChatLinkManager::onEditDeleteKey(GUI_edit* edit, bool backward) {
  if (edit == nullptr || edit->hasSelection()) return true;
  const int32_t caret = edit->caretColumn();
  // The column the caret would reach: with a link over 5 to 11, backspace at 11 probes 10, which
  // is inside, and the range from 11 back to 5 is selected.
  const int32_t probe = backward ? caret - 1 : caret + 1;
  for (const ChatLink& link : editLinks_) {
    if (!inside(link, probe)) continue;
    const int32_t to = backward ? link.pos : link.pos + link.posLen;
    edit->selectRange(flatIndex(edit, caret), flatIndex(edit, to));
    break;
  }
  return true;
}

// Once a link's delay has reached 0 it stays there, so later calls colour the link again. Columns
// are looked up in the caret's row.
void ChatLinkManager::refreshLinkColors(GUI_edit* edit) {
  for (ChatLink& link : editLinks_) {
    if (link.colourDelay > 0) --link.colourDelay;
    if (link.colourDelay != 0) continue;
    const uint32_t colour = linkNameColor(link);
    const EditLine* line = caretLine(edit);
    if (line == nullptr) continue;
    const int32_t end = std::min(link.pos + link.posLen, static_cast<int32_t>(line->chars.size()));
    for (int32_t column = std::max(0, link.pos); column < end; ++column) {
      orvix::engine::Widget* label = line->chars[static_cast<size_t>(column)].label;
      if (label == nullptr) continue;
      // The colour is split from the highest byte down: 0xFF8000C0 is passed as 255, 128, 0, 192.
      label->setColor(
          static_cast<int32_t>(colour >> 24), static_cast<int32_t>((colour >> 16) & 0xFF),
          static_cast<int32_t>((colour >> 8) & 0xFF), static_cast<int32_t>(colour & 0xFF));
    }
  }
}

}  // namespace client::dialogs
