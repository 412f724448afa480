// The edit box's caption round trip, its limits, its labels, its scroll bar
// and the script's text-change function.
#include <luabind/function.hpp>
#include <luabind/object.hpp>

#include <algorithm>

#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_services.h"
#include "orvix/engine/gui/manager.h"
#include "orvix/engine/gui/text_convert.h"
#include "orvix/kernel/codepage.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"

namespace orvix::engine {
namespace {

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// The first count units of text, one fewer when that would split a
// surrogate pair.
size_t wholeCharacterPrefix(const std::u16string& text, size_t count) {
  if (count >= text.size()) return text.size();
  if (count > 0 && isHighSurrogate(text[count - 1])) --count;
  return count;
}

// The longest prefix of whole characters whose internal code page bytes
// fit in maxBytes.
std::u16string prefixWithinBytes(const std::u16string& text, int32_t maxBytes) {
  int32_t bytes = 0;
  size_t at = 0;
  while (at < text.size()) {
    const size_t units = isHighSurrogate(text[at]) && at + 1 < text.size() ? 2 : 1;
    const int32_t size = std::max(
        0,
        orvix::kernel::WideToMultiByte(text.data() + at, nullptr, static_cast<int>(units), 0, -1));
    if (bytes + size > maxBytes) break;
    bytes += size;
    at += units;
  }
  return text.substr(0, at);
}

}  // namespace

GUI_edit::GUI_edit() {
  isTextInput_ = 1;
  tabStop_ = 1;
  state_ = kStateNormal;
  capalignH_ = 0;
  ignoresPointerOutside_ = 0;
}

GUI_edit::~GUI_edit() {
  lines_.clear();
  for (auto& label : labels_)
    if (label) removeChild(label.get());
  labels_.clear();
  labelPool_.clear();
  textChangeLuaFunction_.reset();
  textChanged_ = nullptr;
  scrollBar_.reset();
}

void GUI_edit::onDestroy() {
  clearText();
  if (manager_ != nullptr)
    for (auto& label : labels_)
      if (label) manager_->destroyWidget(label.get());
  labels_.clear();
  labelPool_.clear();
  if (scrollBar_ && manager_ != nullptr) manager_->destroyWidget(scrollBar_.get());
  scrollBar_.reset();
}

// ---- limits ----

void GUI_edit::setMaxLength(int32_t maxLength) {
  if (maxLength < 0) {
    orvix::kernel::LogError("GUI_edit::setMaxLength: negative limit %d refused\r\n", maxLength);
    return;
  }
  maxLength_ = maxLength;
}

void GUI_edit::setMaxBytes(int32_t maxBytes) {
  if (maxBytes < 0) {
    orvix::kernel::LogError("GUI_edit::setMaxBytes: negative limit %d refused\r\n", maxBytes);
    return;
  }
  maxBytes_ = maxBytes;
}

void GUI_edit::setRowSpace(int32_t rowSpace) {
  if (rowSpace < 0) {
    orvix::kernel::LogError("GUI_edit::setRowSpace: negative space %d refused\r\n", rowSpace);
    return;
  }
  rowSpace_ = rowSpace;
}

void GUI_edit::setMultiLine(bool multiLine) {
  multiLine_ = multiLine;
  showScrollBar(multiLine);
}

// ---- the caption ----

// A caption over a limit is set again, cut, through the caption setters,
// which come back to onCaptionChanged. Cuts keep whole characters.
bool GUI_edit::cutCaptionToLimits() {
  if (maxBytes_ != 0 && caption_.size() > static_cast<size_t>(maxBytes_)) {
    const std::u16string kept = prefixWithinBytes(captionW_, maxBytes_);
    // Only a shorter text comes back here, so the cutting ends.
    if (kept.size() < captionW_.size()) {
      setCaption(WideToInternal(kept.c_str()).c_str());
      return true;
    }
  }
  size_t limit = static_cast<size_t>(kMaxUnits);
  if (maxLength_ != 0) limit = std::min(limit, static_cast<size_t>(maxLength_));
  if (captionW_.size() > limit) {
    const std::u16string kept = captionW_.substr(0, wholeCharacterPrefix(captionW_, limit));
    setCaption(kept.c_str());
    return true;
  }
  return false;
}

// Rebuilds the rows from the wide caption; true when every unit of the
// caption went into the text as it reads back.
bool GUI_edit::rebuildFromCaption() {
  clearText();
  EditLine row;
  std::u16string kept;
  kept.reserve(captionW_.size() + 8);
  for (char16_t unit : captionW_) {
    if (!canInsertChar(unit)) continue;
    EditChar element;
    // canInsertChar tests the limits against the growing text.
    ++length_;
    if (unit == 10) {
      element.kind = kEditCharLineBreak;
      bytes_ += elementBytes(element);
      row.chars.push_back(element);
      lines_.push_back(std::move(row));
      row = EditLine{};
      kept += u"\r\n";
      continue;
    }
    element.kind = kEditCharChar;
    element.unit = unit;
    row.chars.push_back(element);
    bytes_ += elementBytes(element);
    kept += unit;
  }
  row.chars.push_back(EditChar{});
  lines_.push_back(std::move(row));
  return kept == captionW_;
}

void GUI_edit::onCaptionChanged() {
  if (cutCaptionToLimits()) return;
  // A caption with units the box refused (a letter in a number box, a line
  // feed in a single-line box, a carriage return alone) reads back as the
  // text the box holds, not as it was set.
  captionStale_ = !rebuildFromCaption();
  layoutDirty_ = true;
  // length_ counts the elements made: units the box refused are not in the
  // text, and counting them would let the limits drift from what the box
  // holds.
  setCursor(0, length_, false);
  caretMoved_ = true;
}

void GUI_edit::prepareCaption() {
  if (!captionStale_) return;
  captionStale_ = false;
  std::u16string wide;
  wide.reserve(static_cast<size_t>(length_) + lines_.size());
  for (const EditLine& line : lines_)
    for (const EditChar& element : line.chars) {
      if (element.kind == kEditCharLineBreak) wide += u"\r\n";
      if (element.kind == kEditCharChar) wide += element.unit;
    }
  captionW_ = std::move(wide);
  caption_ = WideToInternal(captionW_.c_str());
}

void GUI_edit::insertTextMB(const char* text) {
  if (text == nullptr || *text == '\0') return;
  insertText(InternalToWide(text));
}

// ---- labels ----

Widget* GUI_edit::acquireCharLabel() {
  if (!labelPool_.empty()) {
    Widget* label = labelPool_.back();
    labelPool_.pop_back();
    return label;
  }
  if (manager_ == nullptr) return nullptr;
  static const int32_t kLabelRect[4] = {0, 0, 1, 1};
  orvix::utils::AutoRef<Widget> label =
      manager_->createWidget("label", "", nullptr, this, kLabelRect, 3);
  if (!label) return nullptr;
  label->setVisible(false);
  label->setCapAlignH(0);
  label->setCapAlignV(0);
  label->setStyle("selected");
  label->setFont(font_.c_str());
  label->setColor(
      static_cast<int32_t>(textColour_[0] * 255), static_cast<int32_t>(textColour_[1] * 255),
      static_cast<int32_t>(textColour_[2] * 255), static_cast<int32_t>(textColour_[3] * 255));
  labels_.push_back(label);
  return label.get();
}

void GUI_edit::onFontChanged() {
  for (auto& label : labels_) label->setFont(font_.c_str());
  for (EditLine& line : lines_) line.dirty = true;
  layoutDirty_ = true;
}

void GUI_edit::onTextColorChanged() {
  for (auto& label : labels_)
    label->setColor(
        static_cast<int32_t>(textColour_[0] * 255), static_cast<int32_t>(textColour_[1] * 255),
        static_cast<int32_t>(textColour_[2] * 255), static_cast<int32_t>(textColour_[3] * 255));
}

// ---- scrolling, focus and the text area ----

void GUI_edit::onFocusChanged(bool /*focused*/) { focusChanged_ = true; }

void GUI_edit::scrollTo(int32_t position, bool /*notify*/) { scrollTopLine_ = position; }

Widget* GUI_edit::getScrollBar() {
  if (!scrollBar_) createScrollBar(this, &scrollBar_);
  return scrollBar_.get();
}

void GUI_edit::updateClipRect() {
  const float scale = GetGUIScale();
  const int32_t clip[4] = {
      static_cast<int32_t>(scale * static_cast<float>(border_[0])),
      static_cast<int32_t>(scale * static_cast<float>(border_[1])),
      static_cast<int32_t>(static_cast<float>(rect_[2]) -
                           scale * static_cast<float>(border_[0] + border_[2])),
      static_cast<int32_t>(static_cast<float>(rect_[3]) -
                           scale * static_cast<float>(border_[1] + border_[3]))};
  setClipRect(clip);
}

void GUI_edit::setBorder(const int32_t border[4]) {
  Container::setBorder(border);
  updateClipRect();
}

void GUI_edit::setRect(const int32_t rect[4]) {
  Container::setRect(rect);
  updateClipRect();
}

// ---- the script's text-change function ----

void GUI_edit::setTextChangeLuaCallback(const luabind::adl::object& function) {
  if (!function.is_valid() || luabind::type(function) != LUA_TFUNCTION) {
    textChangeLuaFunction_.reset();
    textChanged_ = nullptr;
    return;
  }
  textChangeLuaFunction_ = std::make_unique<luabind::adl::object>(function);
  textChanged_ = [this] { textChangeLuaCallback(); };
}

void GUI_edit::textChangeLuaCallback() {
  if (!textChangeLuaFunction_ || !textChangeLuaFunction_->is_valid() ||
      luabind::type(*textChangeLuaFunction_) != LUA_TFUNCTION)
    return;
  // The function may replace itself; the call keeps its own copy.
  const luabind::adl::object function = *textChangeLuaFunction_;
  orvix::script::ScriptCall("GUI_edit::textChangeLuaCallback",
                            [&](lua_State*) { luabind::call_function<void>(function); });
}

}  // namespace orvix::engine
