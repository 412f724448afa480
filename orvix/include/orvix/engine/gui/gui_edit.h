#pragma once
// The edit box: the text entry control, single- or multi-line. It keeps the
// text as rows of one-element entries (characters, line breaks, the end of
// the text), the caret and the selection, enforces its edit mode and
// limits, and tells a listener when the text changes. Its render node lays
// the rows out, writes the element positions back and takes a label per
// element from acquireCharLabel. Main thread only.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orvix/engine/gui/container.h"
#include "orvix/engine/gui/edit_char_list.h"
#include "orvix/engine/gui/gui_scrollbar.h"
#include "orvix/kernel/codepage.h"

namespace luabind::adl {
class object;
}

namespace orvix::engine {

// Edit modes; scripts see them as "EDITMODE_NORMAL" .. "EDITMODE_NUMBER".
enum EditMode : int32_t {
  kEditModeNormal = 0,
  kEditModeAccount = 1,
  kEditModePassword = 2,
  kEditModeNumber = 3,
};

struct EditLine {
  EditCharList chars;
  int32_t width = 0;
  bool dirty = true;
};

class GUI_edit : public Container {
 public:
  // Every edit box holds at most this many units, whatever maxLength says:
  // each unit gets its own label widget.
  static constexpr int32_t kMaxUnits = 32768;
  static constexpr uint32_t kClickLimit = 300;        // press to release, ms
  static constexpr uint32_t kDoubleClickLimit = 500;  // click to click, ms

  GUI_edit();
  ~GUI_edit() override;

  // ---- overrides ----
  void onDestroy() override;
  void setBorder(const int32_t border[4]) override;
  void onCaptionChanged() override;
  void prepareCaption() override;
  void onFocusChanged(bool focused) override;
  void setRect(const int32_t rect[4]) override;
  void scrollTo(int32_t position, bool notify) override;
  int32_t processMouse(const MouseInput& input, Manager* manager) override;
  void onFontChanged() override;
  void onTextColorChanged() override;
  Widget* getScrollBar() override;

  // ---- limits and modes ----
  int32_t getMaxLength() const { return maxLength_; }
  // A negative value is refused (Error line) and the limit stays.
  void setMaxLength(int32_t maxLength);
  int32_t getMaxBytes() const { return maxBytes_; }
  // A negative value is refused (Error line) and the limit stays.
  void setMaxBytes(int32_t maxBytes);
  int32_t getEditMode() const { return editMode_; }
  void setEditMode(int32_t mode) { editMode_ = mode; }
  bool isMultiLine() const { return multiLine_; }
  void setMultiLine(bool multiLine);
  bool getAutoReturn() const { return autoReturn_; }
  void setAutoReturn(bool autoReturn) { autoReturn_ = autoReturn; }
  int32_t getRowSpace() const { return rowSpace_; }
  // A negative space is refused (Error line) and the space stays: the
  // render node divides by the line height plus the row space.
  void setRowSpace(int32_t rowSpace);
  int32_t getCharSpace() const { return charSpace_; }
  void setCharSpace(int32_t charSpace) { charSpace_ = charSpace; }

  // ---- text operations ----
  bool canInsertChar(char16_t c);
  void insertChar(char16_t c);
  void insertText(const std::u16string& text);
  // The text in the internal code page; an empty text does nothing.
  void insertTextMB(const char* text);
  void deleteBackward();
  void deleteForward();
  void deleteSelection();
  void clearText();
  // The selected text (empty in password mode); the reference stays valid
  // until the next call.
  const std::u16string& getSelectedText();
  // The selected text, then the selection is deleted.
  const std::u16string& cutSelection();
  void selectAll();
  void selectRange(int32_t from, int32_t to);
  bool setCursor(int32_t row, int32_t column, bool extend);
  void moveCursorToPoint(int32_t x, int32_t y, bool extend);
  void anchorSelection();
  // Bytes of the text in the internal code page, element by element.
  int32_t countBytes();
  bool hasSelection() const { return anchorLine_ >= 0; }

  // ---- change listeners ----
  // Called after each edit; empty for none.
  void setTextChanged(std::function<void()> callback) { textChanged_ = std::move(callback); }
  // Stores the script's text-change function (nil clears it) and makes
  // textChangeLuaCallback the change listener.
  void setTextChangeLuaCallback(const luabind::adl::object& function);
  // Calls the stored script function; a failure is logged and ignored.
  void textChangeLuaCallback();

  // For the render node: a hidden label that shows one element, from the
  // pool first; null when none can be made.
  Widget* acquireCharLabel();

  // ---- the fields the render node reads and writes ----
  std::vector<EditLine>& lines() { return lines_; }
  const std::vector<EditLine>& lines() const { return lines_; }
  int32_t length() const { return length_; }
  int32_t caretLine() const { return caretLine_; }
  int32_t caretColumn() const { return caretColumn_; }
  int32_t anchorLine() const { return anchorLine_; }
  int32_t anchorColumn() const { return anchorColumn_; }
  int32_t selEndLine() const { return selEndLine_; }
  int32_t selEndColumn() const { return selEndColumn_; }
  bool isCaptionStale() const { return captionStale_; }
  bool isLayoutDirty() const { return layoutDirty_; }
  void setLayoutDirty(bool dirty) { layoutDirty_ = dirty; }
  bool isSelectionChanged() const { return selectionChanged_; }
  void setSelectionChanged(bool changed) { selectionChanged_ = changed; }
  bool isCaretMoved() const { return caretMoved_; }
  void setCaretMoved(bool moved) { caretMoved_ = moved; }
  bool isFocusChanged() const { return focusChanged_; }
  int32_t lineHeight() const { return lineHeight_; }
  void setLineHeight(int32_t height) { lineHeight_ = height; }
  int32_t contentWidth() const { return contentWidth_; }
  void setContentWidth(int32_t width) { contentWidth_ = width; }
  void setVisibleLines(int32_t first, int32_t last) {
    firstVisibleLine_ = first;
    lastVisibleLine_ = last;
  }
  int32_t firstVisibleLine() const { return firstVisibleLine_; }
  int32_t lastVisibleLine() const { return lastVisibleLine_; }
  int32_t scrollX() const { return scrollX_; }
  int32_t scrollY() const { return scrollY_; }
  void setScrollOffsets(int32_t x, int32_t y) {
    scrollX_ = x;
    scrollY_ = y;
  }
  // Pending scroll requests; the node consumes them (and resets the
  // columns to -1).
  int32_t scrollTopLine() const { return scrollTopLine_; }
  int32_t scrollBottomLine() const { return scrollBottomLine_; }
  int32_t scrollLeftColumn() const { return scrollLeftColumn_; }
  int32_t scrollRightColumn() const { return scrollRightColumn_; }
  void resetScrollColumns() { scrollLeftColumn_ = scrollRightColumn_ = -1; }
  // The node's answer to the row requests: the rows now shown first and
  // last.
  void setScrollLines(int32_t top, int32_t bottom) {
    scrollTopLine_ = top;
    scrollBottomLine_ = bottom;
  }
  // The scroll bar when one was made, without making one.
  GUI_scrollbar* existingScrollBar() const { return scrollBar_.get(); }
  size_t labelCount() const { return labels_.size(); }
  size_t pooledLabelCount() const { return labelPool_.size(); }

 private:
  struct Position {
    int32_t line;
    int32_t column;
  };

  // ---- model steps ----
  // Bytes of the element in the internal code page (bytesCodePage_).
  int32_t elementBytes(const EditChar& element) const {
    if (element.kind == kEditCharLineBreak) return 2;
    if (element.kind != kEditCharChar) return 0;
    // Every code page the kernel converts to keeps ASCII as one byte.
    return element.unit < 0x80 ? 1 : unitBytes(element.unit);
  }
  int32_t unitBytes(char16_t unit) const;
  void syncByteCount() {
    const int32_t codePage = orvix::kernel::GetInternalCodePage();
    if (codePage != bytesCodePage_) recountBytes(codePage);
  }
  void recountBytes(int32_t codePage);
  bool acceptsChar(char16_t c) const;
  // Makes codePage the one the count and the unit memo are kept in.
  void countInCodePage(int32_t codePage);
  void removeElement(EditLine& line, size_t index);
  void removeElements(EditLine& line, size_t first, size_t last);
  void rejoinLine(size_t line);
  void appendNextLine(size_t line);
  // The caret's element: on past the row's end, the next row at column 0.
  void settleCaretForInsert();
  bool moveCaret(int32_t row, int32_t column, bool extend);
  EditChar makeElement(char16_t c) const;
  void orderedSelection(Position* start, Position* end) const;
  int32_t rowEndColumn(const EditLine& line) const;
  void changed();
  bool deletedSelectionInstead();
  bool modeAccepts(char16_t c) const;
  // ---- caption steps ----
  bool cutCaptionToLimits();
  bool rebuildFromCaption();
  // ---- input steps ----
  int32_t processCaptured(const MouseInput& input, Manager* manager);
  int32_t pressText(const MouseInput& input, Manager* manager);
  int32_t processKeyDown(uint32_t key, Manager* manager);
  bool insideTextArea(const MouseInput& input) const;
  void updateClipRect();

  int32_t editMode_ = kEditModeNormal;
  bool captionStale_ = false;
  int32_t maxLength_ = 0;
  int32_t length_ = 0;
  int32_t maxBytes_ = 0;
  bool multiLine_ = false;
  bool autoReturn_ = false;
  int32_t rowSpace_ = 0;
  int32_t charSpace_ = 0;
  bool selectionChanged_ = false;
  uint32_t lastPressTime_ = 0;
  orvix::utils::AutoRef<GUI_scrollbar> scrollBar_;
  std::function<void()> textChanged_;
  int32_t lineHeight_ = 1;
  int32_t contentWidth_ = 0;
  bool layoutDirty_ = true;
  std::vector<EditLine> lines_;
  int32_t firstVisibleLine_ = 0, lastVisibleLine_ = 0;
  int32_t scrollTopLine_ = 0, scrollBottomLine_ = 0;
  int32_t scrollLeftColumn_ = -1, scrollRightColumn_ = -1;
  int32_t scrollX_ = 0, scrollY_ = 0;
  int32_t caretColumn_ = 0, caretLine_ = 0;
  int32_t anchorLine_ = -1, selEndLine_ = -1;
  int32_t anchorColumn_ = 0, selEndColumn_ = 0;
  bool caretMoved_ = true;
  std::deque<Widget*> labelPool_;
  std::vector<orvix::utils::AutoRef<Widget>> labels_;
  std::u16string selectionText_;
  bool focusChanged_ = false;
  std::unique_ptr<luabind::adl::object> textChangeLuaFunction_;
  // The running byte count of the text and the code page it was counted in.
  int32_t bytes_ = 0;
  int32_t bytesCodePage_ = 0;
  // Bytes of recently counted units above ASCII in bytesCodePage_, by the
  // unit's low bits: (bytes + 1) << 16 | unit, 0 for none.
  mutable std::array<uint32_t, 64> unitBytes_{};
};

}  // namespace orvix::engine
