// The rich text log: lines, the inline markup, the emote table, the label
// pool and link highlighting.
#include "orvix/engine/gui/gui_editlog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "orvix/engine/gui/manager.h"
#include "orvix/engine/gui/text_convert.h"

namespace orvix::engine {

using orvix::utils::AutoRef;

namespace {

// Empty text is kept as null, which LogFormat::text reads back as an empty string. Copies of a
// format share one string instead of duplicating it.
SharedText share(std::u16string_view text) {
  if (text.empty()) return nullptr;
  return std::make_shared<const std::u16string>(text);
}

int hexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Up to maxDigits hexadecimal digits from the start of the text; the count
// read into *count.
uint32_t readHex(std::u16string_view text, size_t maxDigits, size_t* count) {
  uint32_t value = 0;
  size_t read = 0;
  while (read < maxDigits && read < text.size()) {
    const int digit = hexValue(text[read]);
    if (digit < 0) break;
    // Four bits per digit, so at most eight digits fit; the callers ask for 8 and 6.
    value = (value << 4) | static_cast<uint32_t>(digit);
    ++read;
  }
  *count = read;
  return value;
}

// A colour "RRGGBBAA" read from the value's own digits; alpha 0 is 255.
void readColour(std::u16string_view value, int32_t colour[4]) {
  size_t count = 0;
  // "FF8000FF" gives 255, 128, 0, 255. Shorter values are not padded and fill from the low end, so
  // "FF" sets only the alpha.
  const uint32_t v = readHex(value, 8, &count);
  colour[0] = static_cast<int32_t>(v >> 24);
  colour[1] = static_cast<int32_t>((v >> 16) & 255u);
  colour[2] = static_cast<int32_t>((v >> 8) & 255u);
  colour[3] = static_cast<int32_t>(v & 255u);
  if (colour[3] == 0) colour[3] = 255;
}

// Keeps one character per unit. A unit outside ASCII becomes '?', which ends any number being read
// from the result.
std::string narrowAscii(std::u16string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char16_t c : value) out += c < 128 ? static_cast<char>(c) : '?';
  return out;
}

// Comma-separated integers as "%d,%d..." reads them: values not read stay 0.
void readInts(std::u16string_view value, int32_t* out, size_t count) {
  const std::string text = narrowAscii(value);
  const char* cursor = text.c_str();
  for (size_t i = 0; i < count; ++i) {
    char* end = nullptr;
    const long long read = std::strtoll(cursor, &end, 10);
    // No digits were consumed, so the remaining values keep what the caller put there: "10,,5"
    // sets only the first.
    if (end == cursor) return;
    out[i] = static_cast<int32_t>(std::clamp<long long>(read, INT32_MIN, INT32_MAX));
    cursor = end;
    if (*cursor != ',') return;
    ++cursor;
  }
}

// A decimal number, truncated; -1 when there is none or it is out of range.
int32_t readAlign(std::u16string_view value) {
  const std::string text = narrowAscii(value);
  char* end = nullptr;
  const double read = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || !std::isfinite(read)) return 0;
  const double truncated = std::trunc(read);
  // Tested after truncation, so 2.9 counts as 2 and -0.5 as 0. The -1 lets applyKey choose a
  // different default for each axis.
  if (truncated < 0 || truncated > 2) return -1;
  return static_cast<int32_t>(truncated);
}

// True for a name with two dots in a row anywhere in it; applyKey then stores no name at all for
// the font or image.
bool refusedName(std::u16string_view name) { return name.find(u"..") != std::u16string_view::npos; }

}  // namespace

// ---- formats and the emote table ----

const std::u16string& LogFormat::text(const SharedText& shared) {
  // Static, so the reference returned for a null string stays valid.
  static const std::u16string empty;
  return shared ? *shared : empty;
}

FaceTable& FaceTable::instance() {
  static FaceTable table;
  return table;
}

void FaceTable::addFace(const char* code, const char* file, float u0, float v0, float u1, float v1,
                        int32_t width, int32_t height) {
  if (code == nullptr) return;
  const std::u16string key = InternalToWide(code);
  // The first registration of a code wins; later ones are ignored and do not replace its file or
  // size.
  if (key.empty() || faces_.count(key) != 0) return;
  FaceEntry entry;
  entry.file = file != nullptr ? file : "";
  entry.uv[0] = u0;
  entry.uv[1] = v0;
  entry.uv[2] = u1;
  entry.uv[3] = v1;
  entry.width = width;
  entry.height = height;
  faces_.emplace(key, std::move(entry));
}

// Returns null for an unknown code, which parseText uses to test candidate codes after a '#'.
const FaceEntry* FaceTable::findFace(const std::u16string& code) const {
  const auto found = faces_.find(code);
  return found != faces_.end() ? &found->second : nullptr;
}

// ---- the log ----

GUI_editlog::GUI_editlog() {
  setState(0);
  setCapAlignH(0);
  setCapAlignV(1);
  setTextColor(256, 256, 256, 256, 0);
}

GUI_editlog::~GUI_editlog() {
  scrollBar_.reset();
  // The pool holds plain pointers to widgets that labels_ keeps referenced, so it is emptied
  // before labels_.
  labelPool_.clear();
  labels_.clear();
  lines_.clear();
  formatStack_.clear();
}

void GUI_editlog::onDestroy() {
  // Hands the labels of all rows back before the widgets themselves are destroyed.
  clear();
  Manager* manager = getManager();
  std::vector<AutoRef<Widget>> labels;
  // Moving the references into a local vector leaves labels_ empty while the manager destroys the
  // widgets, so nothing called from there can disturb this loop.
  labels.swap(labels_);
  labelPool_.clear();
  for (AutoRef<Widget>& label : labels)
    if (manager != nullptr) manager->destroyWidget(label.get());
  if (scrollBar_ && manager != nullptr) manager->destroyWidget(scrollBar_.get());
  scrollBar_.reset();
  Container::onDestroy();
}

// Only sets flags. Rows and their labels stay as they are until the next layout.
void GUI_editlog::markAllDirty() {
  layoutDirty_ = true;
  for (LogLine& line : lines_) line.dirty = true;
}

void GUI_editlog::returnLabel(Widget* label) {
  if (label == nullptr) return;
  label->setVisible(false);
  labelPool_.push_back(label);
}

// Hides the row labels and returns them to the pool. The segments stay, so the line can be laid
// out again from them.
void GUI_editlog::releaseRows(LogLine& line) {
  for (LogRow& row : line.rows)
    for (LogPiece& piece : row.pieces) {
      if (!piece.label) continue;
      piece.label->setVisible(false);
      labelPool_.push_back(piece.label.get());
    }
  line.rows.clear();
}

void GUI_editlog::clear() {
  // Must come before the lines are dropped: the pieces are what leads back to the labels, which
  // would otherwise stay visible and never be reused.
  for (LogLine& line : lines_) releaseRows(line);
  lines_.clear();
  layoutDirty_ = true;
}

void GUI_editlog::trimLines() {
  // A maximum of 0 means no limit.
  if (maxLines_ <= 0) return;
  while (lines_.size() > static_cast<size_t>(maxLines_)) {
    releaseRows(lines_.front());
    lines_.pop_front();
    // Removing lines from the front shifts all those that remain.
    relayoutAll_ = true;
  }
}

void GUI_editlog::appendLine() {
  lines_.emplace_back();
  layoutDirty_ = true;
  // Trimming takes the oldest lines, and a limit is at least 1, so the line just added survives
  // and lines_.back() is valid after this call.
  trimLines();
}

void GUI_editlog::setMaxLines(int32_t lines) {
  maxLines_ = lines < 0 ? 0 : lines;
  trimLines();
}

Widget* GUI_editlog::getScrollBar() {
  if (!scrollBar_) createScrollBar(this, &scrollBar_);
  return scrollBar_.get();
}

void GUI_editlog::scrollTo(int32_t position, bool /*notify*/) {
  // Position n sits below n lines and the n - 1 spaces between them. With line height 20 and space
  // 2, position 3 gives 60 + 4 = 64. The sum uses 64 bits and is clamped below.
  const int64_t y = position > 0 ? static_cast<int64_t>(lineHeight_) * position +
                                       static_cast<int64_t>(position - 1) * rowSpace_
                                 : 0;
  setCanvasY(static_cast<int32_t>(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX)));
}

void GUI_editlog::setCanvasY(int32_t y) {
  // An unchanged offset leaves the scroll bar alone, which also ends any round trip between the
  // bar and the canvas.
  if (y == getCanvasY()) return;
  Container::setCanvasY(y);
  if (!scrollBar_) return;
  const int32_t step = rowSpace_ + lineHeight_;
  // The inverse of scrollTo: with line height 20 and space 2, 64 gives (64 - 20) / 22 + 1 = 3.
  // Anything less than one line down is position 0, and the step is checked before dividing.
  const int32_t position = y >= lineHeight_ && step > 0 ? (y - lineHeight_) / step + 1 : 0;
  scrollBar_->setPosition(position, false, true);
}

void GUI_editlog::setRowSpace(int32_t pixels) {
  // A negative space could make a row step of 0 that the scroll maximum
  // divides by.
  const int32_t space = pixels < 0 ? 0 : pixels;
  if (space == rowSpace_) return;
  rowSpace_ = space;
  markAllDirty();
}

void GUI_editlog::setHyperColor(int32_t r, int32_t g, int32_t b, int32_t a) {
  hyperColor_[0] = r;
  hyperColor_[1] = g;
  hyperColor_[2] = b;
  hyperColor_[3] = a;
}

void GUI_editlog::setAutoWordwrap(bool wrap) {
  if (wrap == autoWordwrap_) return;
  autoWordwrap_ = wrap;
  markAllDirty();
}

// The innermost open tag decides the format; outside tags it is the base format.
const LogFormat& GUI_editlog::currentFormat() const {
  return formatStack_.empty() ? baseFormat_ : formatStack_.back();
}

// Stores a run of plain text in the base format and drops carriage returns, so "\r\n" leaves no
// stray character. A line must already exist.
void GUI_editlog::flushBase(const std::u16string& text, size_t start, size_t end) {
  if (start >= end) return;
  LogSegment segment;
  segment.text.reserve(end - start);
  for (size_t i = start; i < end; ++i)
    if (text[i] != 13) segment.text += text[i];
  if (segment.text.empty()) return;
  segment.format = baseFormat_;
  lines_.back().segments.push_back(std::move(segment));
}

void GUI_editlog::flushCurrent(const std::u16string& text, size_t start, size_t end) {
  if (start >= end) return;
  LogSegment segment;
  segment.text.assign(text, start, end - start);
  // Unlike flushBase, this takes the format of the enclosing tag, for text that follows a closed
  // inner tag.
  segment.format = currentFormat();
  lines_.back().segments.push_back(std::move(segment));
}

// Applies one key of a tag to the format being built. Unknown keys are ignored, so the rest of the
// tag still takes effect.
void GUI_editlog::applyKey(char16_t key, const std::u16string& value, LogFormat& format) {
  switch (key) {
    case u'a': {
      const int32_t align = readAlign(value);
      format.alignH = align < 0 ? 0 : align;
      break;
    }
    case u'v': {
      const int32_t align = readAlign(value);
      // An out-of-range value falls back to 1 here but to 0 for the horizontal key.
      format.alignV = align < 0 ? 1 : align;
      break;
    }
    case u'c':
      readColour(value, format.color);
      // Marks the colour as the text's own, so onTextColorChanged will not overwrite it.
      format.useWidgetColor = false;
      break;
    case u'o': readColour(value, format.outlineColor); break;
    case u'd': {
      int32_t size[2] = {0, 0};
      readInts(value, size, 2);
      // Sizes come straight from the text, so negative and huge values are brought into range
      // before they are stored.
      for (int i = 0; i < 2; ++i) format.graphicSize[i] = std::clamp(size[i], 0, kMaxImageMetric);
      break;
    }
    case u's': {
      int32_t rect[4] = {0, 0, 0, 0};
      readInts(value, rect, 4);
      for (int i = 0; i < 4; ++i) format.imageRect[i] = std::clamp(rect[i], 0, kMaxImageMetric);
      break;
    }
    case u'f': format.fontName = refusedName(value) ? nullptr : share(value); break;
    case u'g': format.graphic = share(value); break;
    case u'h': format.hyperText = share(value); break;
    case u'i': format.imageFile = refusedName(value) ? nullptr : share(value); break;
    default: break;
  }
}

// p is the first unit after "[^", and the result is the number of units used from there. For
// "[^c=FF0000FF]Hi[^]" p is 2, "Hi" ends at 15 and 13 is returned; the next call sees ']' and
// returns 1.
size_t GUI_editlog::parseTag(const std::u16string& text, size_t p) {
  const size_t length = text.size();
  if (lines_.empty()) appendLine();
  if (p < length && text[p] == u']') {
    // Tags beyond the depth limit were the last to open, so they are the first to close; the stack
    // is popped only when none of them is left.
    if (overflowTags_ > 0)
      --overflowTags_;
    else if (!formatStack_.empty())
      formatStack_.pop_back();
    return 1;
  }
  // A tag deeper than the limit keeps the current format and its keys are
  // not read.
  const bool nested = formatStack_.size() < kMaxTagDepth;
  // Starts from the enclosing format, so colour, font and link carry into inner tags. The image
  // and graphic fields are cleared below so that an inner tag does not repeat the outer picture.
  LogFormat format = currentFormat();
  if (nested) {
    format.imageFile = nullptr;
    format.graphic = nullptr;
    std::fill(std::begin(format.imageRect), std::end(format.imageRect), 0);
    std::fill(std::begin(format.graphicSize), std::end(format.graphicSize), 0);
  }
  const size_t close = text.find(u']', p);
  // Without a closing bracket the rest of the text becomes one plain segment. Nothing is pushed on
  // the stack, as no tag was opened.
  if (close == std::u16string::npos) {
    LogSegment segment;
    if (p < length) segment.text.assign(text, p, length - p);
    segment.format = std::move(format);
    lines_.back().segments.push_back(std::move(segment));
    return length > p ? length - p : 0;
  }
  // The content runs to the next "[^" and is stored as one segment; the other codes that parseText
  // handles are not looked for inside it.
  size_t contentEnd = text.find(u"[^", close);
  if (contentEnd == std::u16string::npos) contentEnd = length;
  if (nested) {
    size_t q = p;
    while (q < close) {
      const char16_t key = text[q];
      const size_t equals = text.find(u'=', q);
      // With no '=' before the bracket the value starts at the bracket, so the key gets an empty
      // value.
      const size_t valueStart =
          equals != std::u16string::npos && equals < close ? equals + 1 : close;
      size_t valueEnd = text.find(u'^', valueStart);
      if (valueEnd == std::u16string::npos || valueEnd > close) valueEnd = close;
      applyKey(key, text.substr(valueStart, valueEnd - valueStart), format);
      if (valueEnd >= close) break;
      q = valueEnd + 1;
    }
  }
  LogSegment segment;
  segment.text.assign(text, close + 1, contentEnd - close - 1);
  segment.format = format;
  // Added even when the content is empty, because the segment is what carries the image of a tag
  // without text.
  lines_.back().segments.push_back(std::move(segment));
  if (nested)
    formatStack_.push_back(std::move(format));
  else
    ++overflowTags_;
  return contentEnd - p;
}

// Scans once from left to right. [start, i) is the plain text not yet stored; each recognised code
// flushes it, acts, and sets start past itself.
void GUI_editlog::parseText(const std::u16string& whole) {
  // The copy is made only for text over the limit; otherwise the input is used in place.
  const std::u16string cut =
      whole.size() > kMaxTextUnits ? whole.substr(0, kMaxTextUnits) : std::u16string();
  const std::u16string& text = whole.size() > kMaxTextUnits ? cut : whole;
  if (lines_.empty()) appendLine();
  const size_t length = text.size();
  size_t i = 0, start = 0;
  // The pending text must be flushed before the line is added, or it would land on the new line.
  // The argument is the length of the break: 1 for a line feed, 2 for a backslash and 'n'.
  auto newLine = [&](size_t consumed) {
    flushBase(text, start, i);
    appendLine();
    i += consumed;
    start = i;
  };
  while (i < length) {
    const char16_t c = text[i];
    const char16_t next = i + 1 < length ? text[i + 1] : 0;
    if (c == 10) {
      newLine(1);
    } else if (c == u'#') {
      size_t hit = 0;
      // Tries the shortest code first and stops at the first hit, so if both "1" and "12" are
      // registered, "#12" shows "1" followed by the text "2".
      for (size_t n = 1; n <= kMaxEmoteCode && i + 1 + n <= length; ++n)
        if (FaceTable::instance().findFace(text.substr(i + 1, n)) != nullptr) {
          hit = n;
          break;
        }
      // start does not move, so an unmatched '#' stays in the text as an ordinary character.
      if (hit == 0) {
        ++i;
        continue;
      }
      flushBase(text, start, i);
      LogSegment emote;
      emote.kind = LogSegment::kEmote;
      emote.text = text.substr(i + 1, hit);
      emote.format = baseFormat_;
      lines_.back().segments.push_back(std::move(emote));
      i += 1 + hit;
      start = i;
    } else if (c == u'[' && next == u'#') {
      const size_t close = text.find(u']', i + 2);
      if (close == std::u16string::npos) {
        ++i;
        continue;
      }
      flushBase(text, start, i);
      // The link goes into the base format and covers the text after it. An empty "[#]" stores
      // null and so ends the link.
      baseFormat_.hyperText = share(std::u16string_view(text).substr(i + 2, close - i - 2));
      i = close + 1;
      start = i;
    } else if (c == u'[' && next == u'^') {
      flushCurrent(text, start, i);
      const size_t consumed = parseTag(text, i + 2);
      i += 2 + consumed;
      start = i;
    } else if (c == u'\\' && next == u'n') {
      newLine(2);
    } else if (c == u'\\' && next == u'c') {
      size_t digits = 0;
      // Takes up to six digits: "FF8000" gives 255, 128, 0. Fewer digits fill from the low end, so
      // "FF" is pure blue.
      const uint32_t v = readHex(std::u16string_view(text).substr(i + 2), 6, &digits);
      if (digits == 0) {
        ++i;
        continue;
      }
      flushBase(text, start, i);
      baseFormat_.color[0] = static_cast<int32_t>(v >> 16);
      baseFormat_.color[1] = static_cast<int32_t>((v >> 8) & 255u);
      baseFormat_.color[2] = static_cast<int32_t>(v & 255u);
      baseFormat_.color[3] = 255;
      baseFormat_.useWidgetColor = false;
      i += 2 + digits;
      start = i;
    } else {
      ++i;
    }
  }
  flushCurrent(text, start, length);
  // Tags left open end with this text, while changes to the base format last into later calls.
  formatStack_.clear();
  overflowTags_ = 0;
}

void GUI_editlog::addLine(const char* text, bool newLine, const char* hyperText,
                          const int32_t* colour) {
  if (text == nullptr || text[0] == '\0') return;
  std::u16string hyper;
  if (hyperText != nullptr) hyper = InternalToWide(hyperText);
  // A null link leaves the current one in place, while an empty string clears it, so the two must
  // stay distinct here.
  addLineW(InternalToWide(text), newLine, hyperText != nullptr ? &hyper : nullptr, colour);
}

void GUI_editlog::addLineW(const std::u16string& text, bool newLine,
                           const std::u16string* hyperText, const int32_t* colour) {
  if (text.empty()) return;
  // The colour and link are written to the base format, so they also apply to later lines until
  // they are changed or the caption is set.
  if (colour != nullptr) {
    std::copy(colour, colour + 4, baseFormat_.color);
    baseFormat_.useWidgetColor = false;
  }
  if (hyperText != nullptr) baseFormat_.hyperText = share(*hyperText);
  if (lines_.empty() || newLine) appendLine();
  parseText(text);
  layoutDirty_ = true;
}

void GUI_editlog::resetBaseFormat() {
  baseFormat_ = LogFormat();
  const float* colour = textColour();
  for (int i = 0; i < 4; ++i) baseFormat_.color[i] = static_cast<int32_t>(colour[i] * 255.0f);
  // Text added from now on follows the widget's colour until a code or a caller sets another.
  baseFormat_.useWidgetColor = true;
  getOutlineColor(&baseFormat_.outlineColor[0], &baseFormat_.outlineColor[1],
                  &baseFormat_.outlineColor[2], &baseFormat_.outlineColor[3]);
  baseFormat_.alignH = getCapAlignH();
  baseFormat_.alignV = getCapAlignV();
}

void GUI_editlog::onCaptionChanged() {
  clear();
  // Links and colours left by earlier text must be gone before the new caption is parsed.
  resetBaseFormat();
  formatStack_.clear();
  overflowTags_ = 0;
  const std::u16string& caption = getCaptionW();
  if (!caption.empty()) {
    appendLine();
    parseText(caption);
  }
}

void GUI_editlog::setRect(const int32_t rect[4]) {
  Container::setRect(rect);
  markAllDirty();
}

void GUI_editlog::setAlpha(int32_t alpha) {
  Container::setAlpha(alpha);
  markAllDirty();
  for (LogLine& line : lines_)
    for (LogSegment& segment : line.segments) {
      // Segments with a colour of their own are changed too; only the alpha is replaced.
      segment.format.color[3] = alpha;
      segment.format.outlineColor[3] = alpha;
    }
  setTextColourChanged(false);
}

void GUI_editlog::onFontChanged() {
  markAllDirty();
  setFontChanged(false);
}

void GUI_editlog::onTextColorChanged() {
  markAllDirty();
  const float* colour = textColour();
  int32_t now[4];
  for (int i = 0; i < 4; ++i) now[i] = static_cast<int32_t>(colour[i] * 255.0f);
  for (LogLine& line : lines_)
    for (LogSegment& segment : line.segments)
      if (segment.format.useWidgetColor) std::copy(now, now + 4, segment.format.color);
  setTextColourChanged(false);
}

int32_t GUI_editlog::processMouse(const MouseInput& input, Manager* manager) {
  if (!isVisible()) return kNotHandled;
  // The wheel is kept from the labels and goes straight to the base handling.
  if (input.action >= kActionMove && input.action <= kActionDragOver &&
      input.action != kActionWheel) {
    // A handler may add or destroy labels, so the loop runs over a copy whose references also keep
    // each label alive.
    const std::vector<AutoRef<Widget>> labels = labels_;
    for (const AutoRef<Widget>& label : labels)
      if (label && label->isVisible() && label->processMouse(input, manager) == kHandled)
        return kHandled;
  }
  return Widget::processMouse(input, manager);
}

// One link can be spread over several labels, so each label with the same text changes state
// together.
void GUI_editlog::highlightLinks(const std::string& link, bool on) {
  for (const AutoRef<Widget>& label : labels_)
    if (label && label->hasHyperText() && label->getHyperText() == link)
      label->applyStateColor(on ? 1 : 0);
}

AutoRef<Widget> GUI_editlog::acquireLabel() {
  // A reused label is still hidden and keeps the settings of its last use, so whoever takes it has
  // to set them again.
  if (!labelPool_.empty()) {
    Widget* label = labelPool_.back();
    labelPool_.pop_back();
    return AutoRef<Widget>(label);
  }
  Manager* manager = getManager();
  if (manager == nullptr) return AutoRef<Widget>();
  // A placeholder size; the label is also hidden until it is placed.
  const int32_t rect[4] = {0, 0, 1, 1};
  AutoRef<Widget> label = manager->createWidget("label", "", "", this, rect, 3);
  if (!label) return label;
  label->setVisible(false);
  label->setCapAlignH(0);
  label->setCapAlignV(0);
  label->setAutoCutCaption(false);
  const float* colour = textColour();
  label->setTextColor(
      static_cast<int32_t>(colour[0] * 255.0f), static_cast<int32_t>(colour[1] * 255.0f),
      static_cast<int32_t>(colour[2] * 255.0f), static_cast<int32_t>(colour[3] * 255.0f), 0);
  for (int32_t slot = 1; slot <= 2; ++slot) {
    int32_t slotColour[4];
    if (getTextColorSlot(slot, slotColour))
      label->setTextColor(slotColour[0], slotColour[1], slotColour[2], slotColour[3], slot);
  }
  label->setZDepth(getZDepth());
  // labels_ keeps the label for the life of the log. It enters the pool only when its row is
  // released.
  labels_.push_back(label);
  return label;
}

}  // namespace orvix::engine
