#pragma once
// The scene node of the edit box: it measures every element of the box's
// rows through a label of its own (a star in password mode), splits rows at
// line breaks and, with automatic return, at the text area's width, lays
// right-to-left runs out from their right end, aligns the rows, follows the
// box's scroll requests, marks the selected labels and draws the blinking
// caret as its own text. Main thread only.
#include <cstdint>
#include <string>

#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"

namespace orvix::engine {

class GUIVNode_edit : public NodeContainerV {
 public:
  // The caret's phase flips after this many seconds of frames.
  static constexpr float kCaretBlinkSeconds = 0.25f;
  // The line height of a font that measures none.
  static constexpr int32_t kFallbackLineHeight = 10;

  // Only a GUI_edit is accepted.
  bool setWidget(Widget* widget) override;
  bool syncFromWidget() override;
  void onFontChanged() override;
  void onSizeChanged() override;
  // Only the font follows the widget; the own text is the caret.
  void updateText() override;

  // The steps, open to tests.
  void layoutText();
  void applyVerticalScroll();
  void applyHorizontalScroll();
  void placeLabels();
  void updateCaret(bool force);

  GUI_edit* edit() const;
  bool caretPhase() const { return caretPhase_; }
  bool layoutNeeded() const { return layoutNeeded_; }

 private:
  // Gives the element a label when it has none, shows caption on it with
  // the context units and takes the label text's extent.
  void measureElement(GUI_edit* box, EditChar& element, const std::u16string& caption,
                      char16_t preceding, char16_t following);
  void positionRow(EditLine& row, int32_t contentWidth, int32_t y);
  // The row pitch: line height plus row space, at least 1.
  int32_t rowPitch(const GUI_edit* box) const;

  float caretTime_ = 0.0f;
  bool caretPhase_ = true;
  bool layoutNeeded_ = true;
  bool placementNeeded_ = true;
};

// True when the element shows a character its label measured as right to
// left.
bool IsRightToLeftElement(const EditChar& element);

}  // namespace orvix::engine
