#pragma once
// The read-only rich text log: chat logs, NPC and quest texts, message
// boxes and tooltips. Text arrives as lines, each cut into segments by an
// inline markup (colours, outline, font, alignment, links, icons, graphics
// and emotes); the oldest lines go beyond a maximum. The log is a model:
// its render node lays the segments of dirty lines out in rows of pooled
// label widgets. Text from other players reaches it, so every limit below
// holds for any input: one text is cut at kMaxTextUnits, lines never
// outnumber maxLines, formats share their texts (a line's memory stays
// proportional to its text) and tags nest at most kMaxTagDepth deep.
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orvix/engine/gui/container.h"
#include "orvix/engine/gui/gui_scrollbar.h"

namespace orvix::engine {

// A text shared between formats; null is the empty text.
using SharedText = std::shared_ptr<const std::u16string>;

struct LogFormat {
  int32_t color[4] = {256, 256, 256, 256};
  bool useWidgetColor = true;
  int32_t outlineColor[4] = {0, 0, 0, 255};
  SharedText hyperText;
  SharedText imageFile;
  int32_t imageRect[4] = {0, 0, 0, 0};
  SharedText graphic;
  int32_t graphicSize[2] = {0, 0};
  SharedText fontName;
  int32_t alignH = 0;  // 0 left, 1 right, 2 centred
  int32_t alignV = 1;  // 0 top, 1 bottom, 2 middle

  static const std::u16string& text(const SharedText& shared);
  const std::u16string& hyper() const { return text(hyperText); }
  const std::u16string& image() const { return text(imageFile); }
  const std::u16string& graphicName() const { return text(graphic); }
  const std::u16string& font() const { return text(fontName); }
};

struct LogSegment {
  enum Kind : uint8_t { kText = 0, kEmote = 1 };
  uint8_t kind = kText;
  std::u16string text;  // the text, or the emote's code
  LogFormat format;
};

// One piece of a laid-out row: a label showing part of a segment (or its
// image) with its place, size and the alignment of its segment.
struct LogPiece {
  orvix::utils::AutoRef<Widget> label;
  int32_t x = 0, y = 0, width = 0, height = 0;
  int32_t alignH = 0, alignV = 1;
};

// One laid-out row of a line (written by the render node): the sum of its
// pieces' widths, its tallest piece and the pieces.
struct LogRow {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<LogPiece> pieces;
};

struct LogLine {
  bool dirty = true;
  std::vector<LogSegment> segments;
  std::vector<LogRow> rows;
};

// The process-wide emote table: code (UTF-16) to image file, rectangle and
// display size. The first definition of a code wins.
struct FaceEntry {
  std::string file;
  float uv[4] = {0, 0, 0, 0};
  int32_t width = 0;
  int32_t height = 0;
};

class FaceTable {
 public:
  static FaceTable& instance();
  // Code and file in the internal code page.
  void addFace(const char* code, const char* file, float u0, float v0, float u1, float v1,
               int32_t width, int32_t height);
  const FaceEntry* findFace(const std::u16string& code) const;
  size_t size() const { return faces_.size(); }

 private:
  std::map<std::u16string, FaceEntry> faces_;
};

class GUI_editlog : public Container {
 public:
  static constexpr size_t kMaxTextUnits = 16384;
  static constexpr size_t kMaxTagDepth = 32;
  static constexpr int32_t kMaxImageMetric = 2048;
  static constexpr size_t kMaxEmoteCode = 10;

  GUI_editlog();
  ~GUI_editlog() override;

  // ---- Widget ----
  void onDestroy() override;
  void onCaptionChanged() override;
  void prepareCaption() override {}
  void setRect(const int32_t rect[4]) override;
  void setAlpha(int32_t alpha) override;
  int32_t processMouse(const MouseInput& input, Manager* manager) override;
  void onFontChanged() override;
  void onTextColorChanged() override;
  // Made on the first request.
  Widget* getScrollBar() override;
  // Position in rows: canvasY = lineHeight x position + (position - 1) x
  // rowSpace above 0, else 0.
  void scrollTo(int32_t position, bool notify) override;
  void setCanvasY(int32_t y) override;

  // ---- content ----
  // Adds text to the log: a new line first when there is none yet or
  // newLine is set. A colour and a link text given here stay in the base
  // format for later plain text. Empty text does nothing.
  void addLine(const char* text, bool newLine, const char* hyperText = nullptr,
               const int32_t* colour = nullptr);
  void addLineW(const std::u16string& text, bool newLine, const std::u16string* hyperText = nullptr,
                const int32_t* colour = nullptr);
  void clear();
  // Parses the text (cut at kMaxTextUnits) into the last line (a new one
  // when there is none) and the lines its line feeds start; tags left open
  // are closed at the end.
  void parseText(const std::u16string& text);
  // One tag whose keys start at p (just after "[^"), into the last line;
  // the characters consumed from p.
  size_t parseTag(const std::u16string& text, size_t p);

  // ---- settings ----
  // Pixels between rows, 0 or more (a negative value counts as 0).
  void setRowSpace(int32_t pixels);
  int32_t getRowSpace() const { return rowSpace_; }
  void setHyperColor(int32_t r, int32_t g, int32_t b, int32_t a);
  const int32_t* getHyperColor() const { return hyperColor_; }
  void setAutoWordwrap(bool wrap);
  bool getAutoWordwrap() const { return autoWordwrap_; }
  void setMaxLines(int32_t lines);
  int32_t getMaxLines() const { return maxLines_; }
  void setWordBreak(bool keepWords) { wordBreak_ = keepWords; }
  bool getWordBreak() const { return wordBreak_; }
  int32_t getLineHeight() const { return lineHeight_; }
  // The Widget flags that the render node reads.
  bool fitsHeight() const { return fitHeight_ != 0; }
  bool scrollsToNewest() const { return autoScroll_ != 0; }
  bool hidesScrollBar() const { return scrollAutoHide_ != 0; }
  // The scroll bar when one was made (none is created here).
  GUI_scrollbar* existingScrollBar() const { return scrollBar_.get(); }
  void setLineHeight(int32_t height) { lineHeight_ = height; }

  // Every label of the log with that link text (internal code page) takes
  // colour slot 1 (on) or 0 (off).
  void highlightLinks(const std::string& link, bool on);
  // A hidden label from the pool, or a new one in this log.
  orvix::utils::AutoRef<Widget> acquireLabel();
  // Hides a label taken and not used, and returns it to the pool.
  void returnLabel(Widget* label);
  // Hides the labels of a line's rows and returns them to the pool.
  void releaseRows(LogLine& line);

  // ---- read-outs for the node and tests ----
  std::list<LogLine>& lines() { return lines_; }
  const std::list<LogLine>& lines() const { return lines_; }
  const LogFormat& baseFormat() const { return baseFormat_; }
  size_t formatDepth() const { return formatStack_.size(); }
  bool isLayoutDirty() const { return layoutDirty_; }
  void setLayoutDirty(bool dirty) { layoutDirty_ = dirty; }
  bool needsFullRelayout() const { return relayoutAll_; }
  void setFullRelayout(bool all) { relayoutAll_ = all; }
  const std::vector<orvix::utils::AutoRef<Widget>>& labels() const { return labels_; }
  size_t poolSize() const { return labelPool_.size(); }

 private:
  // Appends a new empty line; drops the oldest beyond maxLines.
  void appendLine();
  void trimLines();
  void markAllDirty();
  const LogFormat& currentFormat() const;
  void flushBase(const std::u16string& text, size_t start, size_t end);
  void flushCurrent(const std::u16string& text, size_t start, size_t end);
  void applyKey(char16_t key, const std::u16string& value, LogFormat& format);
  void resetBaseFormat();

  int32_t maxLines_ = 50;
  int32_t rowSpace_ = 0;
  int32_t lineHeight_ = 14;
  bool autoWordwrap_ = true;
  int32_t hyperColor_[4] = {255, 126, 0, 255};
  bool relayoutAll_ = true;
  LogFormat baseFormat_;
  std::deque<LogFormat> formatStack_;
  // Tags opened beyond kMaxTagDepth: they keep the current format, and
  // their closing tags close nothing else.
  size_t overflowTags_ = 0;
  std::list<LogLine> lines_;
  bool layoutDirty_ = false;
  std::deque<Widget*> labelPool_;
  std::vector<orvix::utils::AutoRef<Widget>> labels_;
  bool wordBreak_ = false;
  orvix::utils::AutoRef<GUI_scrollbar> scrollBar_;
};

}  // namespace orvix::engine
