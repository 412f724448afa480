#pragma once
// The scene node of the rich text log: it turns the log's lines into rows
// of child labels, measuring text with the fonts, wrapping it at the text
// area's width (by words, or anywhere), placing emotes, graphics and icons
// inline, aligning pieces within their rows, summing up the height of all
// lines and driving the log's scroll bar. Only dirty lines are measured
// again; the rows of the others are moved. Main thread only.
#include <cstdint>
#include <string>

#include "orvix/engine/gui/gui_editlog.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"

namespace orvix::engine {

class GUIVNode_editlog : public NodeContainerV {
 public:
  // The width available to a row without word wrap.
  static constexpr int32_t kNoWrapWidth = 9999999;
  static constexpr int32_t kMinRowHeight = 5;

  // Only a GUI_editlog is accepted.
  bool setWidget(Widget* widget) override;
  // Lays the lines out when the log reports a change; always true.
  bool syncFromWidget() override;
  // The log has no caption of its own to draw.
  void updateText() override {}

  // Lays every line out (dirty lines anew) and places every label.
  void layoutLines();
  // The characters of text that fit in space (from x 0 of the label): the
  // whole text, else the longest run of words (or of characters with
  // breakAnywhere), else fitChars. The label shows the part that fits.
  size_t fitText(Widget* label, const std::u16string& text, int32_t space, bool breakAnywhere);
  // The longest prefix no wider than space, by bisection; 0 when not even
  // one character fits.
  size_t fitChars(Widget* label, int32_t space, const std::u16string& text);

  int32_t linesHeight() const { return linesHeight_; }
  int32_t minRowHeight() const { return minRowHeight_; }
  int32_t linesWidth() const { return linesWidth_; }
  GUI_editlog* log() const;

 private:
  void layoutLine(LogLine& line, int32_t& y);
  void placeLabels();
  void noteRow(int32_t width, int32_t height);
  // Width and height of the text in the label's font (the font's line
  // height); zeros without a font.
  void measure(Widget* label, const std::u16string& text, int32_t* width, int32_t* height);
  void styleTextPiece(Widget* label, const LogFormat& format);
  // An emote, graphic or icon piece's size (and the label's image).
  void styleImagePiece(Widget* label, const LogSegment& segment, int32_t* width, int32_t* height);

  int32_t linesHeight_ = 0;
  int32_t minRowHeight_ = 0;
  int32_t linesWidth_ = 0;
  bool layoutPending_ = false;
};

}  // namespace orvix::engine
