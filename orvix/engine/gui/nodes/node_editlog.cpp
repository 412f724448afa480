// The rich text log's node: rows of labels from the log's lines.
#include <algorithm>

#include "orvix/engine/font/ov_font.h"
#include "orvix/engine/gui/nodes/editlog_node.h"
#include "orvix/engine/gui/text_convert.h"

namespace orvix::engine {

using orvix::utils::AutoRef;

namespace {

// Lays out a rich text log by cutting each line's segments into labelled pieces and gathering
// these into rows. A dirty layout starts layoutLines, which rebuilds dirty lines through
// layoutLine and keeps the rows of the others, then sizes the box, sets the scroll bar's range and
// places all labels. fitText decides how much text a row takes. linesWidth_ and minRowHeight_ are
// collected by noteRow during a pass, so they are reset before it.
bool asciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// The end of the word candidate that starts at pos: a run of ASCII letters
// with the space after it; any other character is a candidate of its own.
size_t nextWordEnd(const std::u16string& text, size_t pos) {
  const size_t length = text.size();
  if (pos >= length) return length;
  // Digits, punctuation and other scripts go one character at a time, so a row may end after any
  // of them.
  if (!asciiLetter(text[pos])) return pos + 1;
  while (pos < length && asciiLetter(text[pos])) ++pos;
  // Only one space joins the word: in "ab  cd", with two spaces, the candidates end at 3, 4 and 6.
  if (pos < length && text[pos] == u' ') ++pos;
  return pos;
}

// The fraction is dropped: 15 at a scale of 1.5 gives 22.
int32_t scaled(int32_t value) {
  return static_cast<int32_t>(static_cast<float>(value) * GetGUIScale());
}

}  // namespace

bool GUIVNode_editlog::setWidget(Widget* widget) {
  if (dynamic_cast<GUI_editlog*>(widget) == nullptr) return false;
  return NodeContainerV::setWidget(widget);
}

GUI_editlog* GUIVNode_editlog::log() const { return dynamic_cast<GUI_editlog*>(widget_); }

bool GUIVNode_editlog::syncFromWidget() {
  NodeContainerV::syncFromWidget();
  GUI_editlog* target = log();
  if (target == nullptr) return true;
  if (target->needsFullRelayout()) target->setFullRelayout(false);
  // The widget's flag is handed over to layoutPending_, which layoutLines clears once it has a
  // target.
  if (target->isLayoutDirty()) {
    target->setLayoutDirty(false);
    layoutPending_ = true;
  }
  if (layoutPending_) layoutLines();
  return true;
}

// Uses the label's font but leaves its caption alone, so candidates can be tried freely. Empty
// text has no width but the font's full height; without a font both results are 0.
void GUIVNode_editlog::measure(Widget* label, const std::u16string& text, int32_t* width,
                               int32_t* height) {
  *width = 0;
  *height = 0;
  orvix::font::FontHandle font = FindGUIFont(label != nullptr ? label->getFont().c_str() : nullptr);
  if (font == nullptr) return;
  int x = 0, y = 0, w = 0, h = 0, direction = 0;
  if (!text.empty())
    ovFont_GetTextExtent(font, text.c_str(), static_cast<int>(text.size()), &x, &y, &w, &h,
                         &direction, nullptr, 0, 0);
  *width = w;
  *height = ovFont_GetFontHeight(font);
}

// Binary search for the longest prefix that fits. The text must not be empty if it is too wide,
// since the upper bound starts at its length less one.
size_t GUIVNode_editlog::fitChars(Widget* label, int32_t space, const std::u16string& text) {
  size_t low = 0, high = text.size();  // low fits (0 trivially), high + 1 does not
  int32_t width = 0, height = 0;
  measure(label, text, &width, &height);
  if (width <= space) return text.size();
  high = text.size() - 1;
  while (low < high) {
    // Rounded up so that low always advances: between 3 and 4 the middle is 4, whereas 3 would
    // repeat for ever when it fits.
    const size_t middle = low + (high - low + 1) / 2;
    measure(label, text.substr(0, middle), &width, &height);
    if (width == space) return middle;
    if (width < space)
      low = middle;
    else
      high = middle - 1;
  }
  return low;
}

// Returns how many units went into the label's caption. 0 means that not even one fits and the
// caption was left as it was; layoutLine then starts a new row.
size_t GUIVNode_editlog::fitText(Widget* label, const std::u16string& whole, int32_t space,
                                 bool breakAnywhere) {
  // A glyph takes a pixel at least, so no more than space + 1 units are
  // ever measured: a long text then costs each row its own width, not the
  // whole rest of the text again and again.
  const size_t limit = space < 0 ? 1 : static_cast<size_t>(space) + 1;
  const std::u16string text = whole.size() > limit ? whole.substr(0, limit) : whole;
  int32_t width = 0, height = 0;
  measure(label, text, &width, &height);
  if (width <= space) {
    label->setCaption(text.c_str());
    return text.size();
  }
  // Not even the first character fits: there is nothing to search for.
  measure(label, text.substr(0, 1), &width, &height);
  if (width > space) return 0;
  size_t fitted = 0;
  // Keeps the last prefix that fits. With 10 pixels per character and a space of 75, "log in now"
  // has ends at 4, 7 and 10, so 7 units are taken and "now" is left for the next row.
  for (size_t end = breakAnywhere ? 1 : nextWordEnd(text, 0); end <= text.size();
       end = breakAnywhere ? end + 1 : nextWordEnd(text, end)) {
    measure(label, text.substr(0, end), &width, &height);
    if (width > space) break;
    fitted = end;
    // The stop at the text's end is needed: nextWordEnd returns the same length again from there,
    // and the loop would not finish.
    if (width == space || end == text.size()) break;
  }
  // The first word alone is too wide, so it is cut between characters. At least one fits, as
  // tested above.
  if (fitted == 0) fitted = fitChars(label, space, text);
  if (fitted > 0) label->setCaption(text.substr(0, fitted).c_str());
  return fitted;
}

void GUIVNode_editlog::styleTextPiece(Widget* label, const LogFormat& format) {
  label->setStyle(nullptr);
  if (format.hyper().empty()) {
    label->setHyperText(nullptr);
    label->setEnable(false);
    return;
  }
  const int32_t* hyper = log()->getHyperColor();
  // Slot 0 keeps the text colour that layoutLine set before; only slots 1 and 2 get the link
  // colour.
  for (int32_t slot = 1; slot <= 2; ++slot)
    label->setTextColor(hyper[0], hyper[1], hyper[2], hyper[3], slot);
  label->setHyperText(WideToInternal(format.hyper().c_str()).c_str());
  label->setEnable(true);
}

// An emote comes from the face table, otherwise a named graphic goes before an image file. The
// scaled size is returned for the row. An unknown face yields a piece of no size, so the line goes
// on without it.
void GUIVNode_editlog::styleImagePiece(Widget* label, const LogSegment& segment, int32_t* width,
                                       int32_t* height) {
  const LogFormat& format = segment.format;
  label->setHyperText(nullptr);
  label->setEnable(false);
  if (segment.kind == LogSegment::kEmote) {
    label->setCaption("");
    const FaceEntry* face = FaceTable::instance().findFace(segment.text);
    if (face == nullptr) {
      *width = *height = 0;
      return;
    }
    label->setImage(face->file.c_str(), face->uv, face->uv, face->uv, face->uv);
    *width = scaled(face->width);
    *height = scaled(face->height);
    return;
  }
  label->setCaption(segment.text.c_str());
  if (!format.graphicName().empty()) {
    label->setStyle(WideToInternal(format.graphicName().c_str()).c_str());
    *width = scaled(format.graphicSize[0]);
    *height = scaled(format.graphicSize[1]);
    return;
  }
  label->setImageFile(WideToInternal(format.image().c_str()).c_str());
  label->setImageTexels(format.imageRect);
  *width = scaled(format.graphicSize[0] != 0 ? format.graphicSize[0] : format.imageRect[2]);
  *height = scaled(format.graphicSize[1] != 0 ? format.graphicSize[1] : format.imageRect[3]);
}

void GUIVNode_editlog::noteRow(int32_t width, int32_t height) {
  linesWidth_ = std::max(linesWidth_, width);
  // Zero means not yet set, and rows without height are passed over: heights of 20, 0 and 16 leave
  // 16.
  if (minRowHeight_ == 0 || (height != 0 && height < minRowHeight_)) minRowHeight_ = height;
}

// Moves y past every row it finishes, so the next line continues below. The old rows are released
// before new labels are requested.
void GUIVNode_editlog::layoutLine(LogLine& line, int32_t& y) {
  GUI_editlog* target = log();
  const int32_t rs = scaled(target->getRowSpace());
  line.dirty = false;
  target->releaseRows(line);
  const int32_t W = target->getAutoWordwrap() ? textArea_[2] : kNoWrapWidth;
  // An empty line still takes up a row, as high as a space in the log's font, so blank lines stay
  // visible.
  if (line.segments.empty()) {
    int32_t width = 0, height = kMinRowHeight;
    orvix::font::FontHandle font = FindGUIFont(target->getFont().c_str());
    if (font != nullptr) {
      int x = 0, top = 0, w = 0, h = 0, direction = 0;
      ovFont_GetTextExtent(font, u" ", 1, &x, &top, &w, &h, &direction, nullptr, 0, 0);
      height = h;
    }
    LogRow row;
    row.height = height;
    line.rows.push_back(row);
    y += height + rs;
    noteRow(width, height);
    return;
  }
  LogRow row;
  int32_t x = 0;
  AutoRef<Widget> label;
  // Width and height are used before the row is moved into the line; afterwards row and x start
  // afresh.
  auto finishRow = [&] {
    row.width = x;
    y += row.height + rs;
    noteRow(x, row.height);
    line.rows.push_back(std::move(row));
    row = LogRow();
    row.height = kMinRowHeight;
    x = 0;
  };
  auto addPiece = [&](int32_t width, int32_t height, const LogFormat& format) {
    LogPiece piece;
    piece.label = label;
    piece.width = width;
    piece.height = height;
    piece.alignH = format.alignH;
    piece.alignV = format.alignV;
    row.pieces.push_back(std::move(piece));
    x += width;
    row.height = std::max(row.height, height);
    // The piece now holds the label. Emptying this reference makes the next pass fetch a new one
    // instead of restyling the piece just added.
    label.reset();
  };
  for (const LogSegment& segment : line.segments) {
    size_t offset = 0;
    // A pass either adds one piece or ends the row and tries again with the same label, which is
    // already set up for this segment.
    while (true) {
      if (!label) {
        label = target->acquireLabel();
        if (!label) return;
        const LogFormat& format = segment.format;
        label->setFont(format.font().empty() ? target->getFont().c_str()
                                             : WideToInternal(format.font().c_str()).c_str());
        label->setTextColor(format.color[0], format.color[1], format.color[2], format.color[3],
                            kAllColourSlots);
        label->setOutlineColor(format.outlineColor[0], format.outlineColor[1],
                               format.outlineColor[2], format.outlineColor[3]);
      }
      const bool image = segment.kind == LogSegment::kEmote ||
                         !segment.format.graphicName().empty() || !segment.format.image().empty();
      if (image) {
        int32_t width = 0, height = 0;
        styleImagePiece(label.get(), segment, &width, &height);
        // An image too wide for the rest of the row moves to a new one, but at the front of a row
        // it stays, as a further row would give it no more room.
        if (x > 0 && x + width > textArea_[2]) finishRow();
        addPiece(width, height, segment.format);
        break;
      }
      styleTextPiece(label.get(), segment.format);
      const std::u16string rest = segment.text.substr(offset);
      size_t n = fitText(label.get(), rest, W - x, log()->getWordBreak());
      // In a started row the text is tried again on an empty one. On an empty row one character is
      // taken even if it is too wide, since otherwise the loop would never advance.
      if (n == 0) {
        if (x > 0) {
          finishRow();
          continue;
        }
        n = std::min<size_t>(1, rest.size());
        label->setCaption(rest.substr(0, n).c_str());
      }
      int32_t width = 0, height = 0;
      measure(label.get(), rest.substr(0, n), &width, &height);
      addPiece(width, height, segment.format);
      offset += n;
      if (offset >= segment.text.size()) break;
      // Text is left over, so this row is full and the rest begins below it.
      finishRow();
    }
  }
  if (label) target->returnLabel(label.get());
  // The last row is closed here; the test avoids adding an empty one.
  if (!row.pieces.empty()) finishRow();
}

void GUIVNode_editlog::layoutLines() {
  GUI_editlog* target = log();
  if (target == nullptr) return;
  updateTextArea();
  layoutPending_ = false;
  minRowHeight_ = 0;
  linesWidth_ = 0;
  const int32_t rs = scaled(target->getRowSpace());
  int32_t y = textArea_[1];
  for (LogLine& line : target->lines()) {
    if (line.dirty) {
      layoutLine(line, y);
      continue;
    }
    // Unchanged lines keep their rows and labels, but a line above may have changed height, so
    // their positions are counted again.
    for (LogRow& row : line.rows) {
      int32_t x = 0;
      for (LogPiece& piece : row.pieces) {
        piece.x = x;
        piece.y = y;
        x += piece.width;
      }
      y += row.height + rs;
      noteRow(row.width, row.height);
    }
  }
  linesHeight_ = y;
  if (minRowHeight_ < kMinRowHeight) minRowHeight_ = kMinRowHeight;
  target->setLineHeight(minRowHeight_);
  // The box takes the height of its rows. The text area is then updated because the scroll bar
  // test below compares against it.
  if (target->fitsHeight() && target->getHeight() != linesHeight_) {
    const int32_t rect[4] = {target->getX(), target->getY(), target->getWidth(), linesHeight_};
    target->Container::setRect(rect);
    updateTextArea();
  }
  if (GUI_scrollbar* bar = target->existingScrollBar()) {
    // The row step is never 0: row space is never negative and rows are at
    // least kMinRowHeight high.
    if (linesHeight_ > textArea_[3]) {
      if (target->hidesScrollBar()) bar->setVisible(true);
      bar->setEnable(true);
      // Counted in steps of the lowest row, with 1 added for the remainder: 500 high in an area of
      // 200 with a step of 20 gives 16.
      const int32_t maximum = (linesHeight_ - textArea_[3]) / (minRowHeight_ + rs) + 1;
      bar->setMax(maximum);
      if (target->scrollsToNewest()) bar->setPosition(maximum, true, true);
    } else {
      bar->setEnable(false);
      bar->setMax(0);
      if (target->hidesScrollBar()) bar->setVisible(false);
    }
  }
  placeLabels();
}

// Sets the final rectangles row by row. A piece never starts left of the end of the one before it,
// whatever its alignment asks for.
void GUIVNode_editlog::placeLabels() {
  GUI_editlog* target = log();
  const int32_t rs = scaled(target->getRowSpace());
  const int32_t A = textArea_[2];
  const int32_t canvasX = target->getCanvasX();
  int32_t y = textArea_[1];
  for (LogLine& line : target->lines())
    for (LogRow& row : line.rows) {
      int32_t x = textArea_[0];
      int32_t before = 0;
      int32_t remaining = row.width;
      for (LogPiece& piece : row.pieces) {
        int32_t wanted = x;
        // remaining is the width from this piece to the row's end. With A = 200 and no canvas
        // offset, pieces of 30 and 20 go to 150 and 180 when aligned right, or to 75 and 105 when
        // centred.
        if (piece.alignH == 1) wanted = A + canvasX - remaining;
        if (piece.alignH == 2) wanted = (A + canvasX - remaining + before) / 2;
        x = std::max(x, wanted);
        // 0 is the top, 2 the middle and anything else the bottom: a piece of 20 in a row of 40
        // sits 0, 10 or 20 below the row's top.
        piece.y = piece.alignV == 0   ? y
                  : piece.alignV == 2 ? y + (row.height - piece.height) / 2
                                      : y + row.height - piece.height;
        piece.x = x;
        if (piece.label) {
          piece.label->setVisible(true);
          const int32_t rect[4] = {x, piece.y, piece.width, piece.height};
          piece.label->setRect(rect);
        }
        x += piece.width;
        before += piece.width;
        remaining -= piece.width;
      }
      y += row.height + rs;
    }
}

}  // namespace orvix::engine
