// The static text and the money entry: the split and join of amounts, the
// caption read as a number, and the fields and coin icons.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "orvix/engine/font/ov_font.h"
#include "orvix/engine/gui/gui_money.h"
#include "orvix/engine/gui/gui_services.h"
#include "orvix/engine/gui/manager.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"

namespace orvix::engine {
namespace {

// Added to the width of two digits to size the silver and copper fields. createChildren adds it
// unscaled, layoutChildren multiplies it by the GUI scale first.
constexpr int32_t kFieldPadding = 4;
// Indexed like edits_, icons_ and the parts of splitAmount: gold, silver, copper.
const char* const kCoinStyles[3] = {"goldcoin", "silvercoin", "coppercoin"};

int32_t fontTextWidth(const char* fontName, const char16_t* text) {
  orvix::font::FontHandle font = FindGUIFont(fontName);
  if (font == nullptr || text == nullptr) return 0;
  int x = 0, y = 0, width = 0, height = 0, direction = 0;
  int count = 0;
  while (text[count] != u'\0') ++count;
  ovFont_GetTextExtent(font, text, count, &x, &y, &width, &height, &direction, nullptr, 0, 0);
  return width;
}

// The measure in use; SetGuiTextWidth swaps it, and null brings back the font-based default.
GuiTextWidth g_textWidth = &fontTextWidth;

// Two digits are enough for silver and copper, since splitAmount leaves each of them between -99
// and 99.
int32_t measureEights() { return g_textWidth("labelfont", u"88"); }

int32_t clampToInt32(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// A field's text as an integer: leading blanks, an optional sign, digits;
// anything else gives 0. Values past 64 bits saturate.
int64_t fieldValue(const std::string& text) {
  size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  int64_t value = 0;
  // The test comes before the multiplication, so the value stays below about 1.1e13. joinAmount
  // can then multiply gold by 10000 without overflowing 64 bits.
  constexpr int64_t kCap = int64_t{1} << 40;  // far past any joinable amount
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
    value = value >= kCap ? kCap : value * 10 + (text[at] - '0');
  return negative ? -value : value;
}

}  // namespace

void SetGuiTextWidth(GuiTextWidth measure) {
  g_textWidth = measure != nullptr ? measure : &fontTextWidth;
}

// ---- the static text ----

GUI_statictext::GUI_statictext() {
  buttonValue1_ = 0;
  buttonValue2_ = 0;
  setEnable(false);
  capalignH_ = 0;
}

// ---- amounts ----

void GUI_editgold::splitAmount(int32_t amount, int32_t parts[3]) {
  // Division truncates toward zero, so all parts share the amount's sign. 1234567 gives 123, 45,
  // 67, and -12345 gives -1, -23, -45; joinAmount turns both back into the same amount.
  parts[0] = amount / 10000;
  parts[1] = (amount - parts[0] * 10000) / 100;
  parts[2] = amount - (parts[0] * 100 + parts[1]) * 100;
}

int32_t GUI_editgold::joinAmount(int64_t gold, int64_t silver, int64_t copper) {
  // Parts may exceed 99 and simply carry: 1 gold and 150 copper make 10150. The sum is done in 64
  // bits and then clamped, so 300000 gold gives 2147483647.
  return clampToInt32(copper + (gold * 100 + silver) * 100);
}

// Copies the longest numeric prefix into an ASCII string and lets strtod convert it, so "12.9abc"
// gives 12 and "1e3" gives 1000.
int32_t GUI_editgold::captionAmount(const std::u16string& caption) {
  std::string number;
  size_t at = 0;
  // isspace is only defined for values that fit an unsigned char, so wider units are ruled out
  // first.
  while (at < caption.size() && caption[at] < 128 && std::isspace(static_cast<int>(caption[at])))
    ++at;
  auto digitAt = [&](size_t i) {
    return i < caption.size() && caption[i] >= u'0' && caption[i] <= u'9';
  };
  if (at < caption.size() && (caption[at] == u'+' || caption[at] == u'-'))
    number += static_cast<char>(caption[at++]);
  bool digits = false;
  for (; digitAt(at); ++at, digits = true) number += static_cast<char>(caption[at]);
  if (at < caption.size() && caption[at] == u'.') {
    number += '.';
    for (++at; digitAt(at); ++at, digits = true) number += static_cast<char>(caption[at]);
  }
  // A lone sign or point is not a number.
  if (!digits) return 0;
  if (at < caption.size() && (caption[at] == u'e' || caption[at] == u'E')) {
    size_t exponent = at + 1;
    std::string tail = "e";
    if (exponent < caption.size() && (caption[exponent] == u'+' || caption[exponent] == u'-'))
      tail += static_cast<char>(caption[exponent++]);
    // The exponent is kept only when a digit follows it; "5e" and "5e+" both read as 5.
    if (digitAt(exponent)) {
      for (; digitAt(exponent); ++exponent) tail += static_cast<char>(caption[exponent]);
      number += tail;
    }
  }
  const double value = std::strtod(number.c_str(), nullptr);
  // Clamped before the truncation: a double past the 32-bit range has no
  // defined conversion.
  if (!(value < 2147483648.0)) return std::numeric_limits<int32_t>::max();
  // The bound is one below the minimum because truncation follows: -2147483648.5 still becomes
  // -2147483648.
  if (!(value > -2147483649.0)) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(std::trunc(value));
}

// ---- the money entry ----

GUI_editgold::GUI_editgold() {
  imageMode_ = kImageNone;
  showCaption_ = 0;
  ignoresPointerOutside_ = 0;
}

GUI_editgold::~GUI_editgold() {
  for (auto& edit : edits_) edit.reset();
  for (auto& icon : icons_) icon.reset();
}

// edits_[0] marks whether the children exist. Each child goes to the manager while its reference
// is still held, and only then is the reference dropped.
void GUI_editgold::onDestroy() {
  if (!edits_[0]) return;
  for (int i = 0; i < 3; ++i) {
    if (manager_ != nullptr) {
      if (edits_[i]) manager_->destroyWidget(edits_[i].get());
      if (icons_[i]) manager_->destroyWidget(icons_[i].get());
    }
    edits_[i].reset();
    icons_[i].reset();
  }
}

void GUI_editgold::createChildren() {
  // Both setRect and setAmount call this, so it must do nothing once the children exist.
  if (edits_[0] || manager_ == nullptr) return;
  const int32_t width = rect_[2], height = rect_[3];
  const int32_t small = measureEights() + kFieldPadding;
  // Each field is followed by a square icon as wide as the entry is high, and gold takes what is
  // left. Width 200, height 20 and small fields of 20 give gold 100.
  const int32_t widths[3] = {width - 3 * height - 2 * small, small, small};
  int32_t x = 0;
  for (int i = 0; i < 3; ++i) {
    const int32_t fieldRect[4] = {x, 0, widths[i], height};
    edits_[i] = manager_->createWidget("edit", "", "", this, fieldRect, 3);
    if (edits_[i]) {
      edits_[i]->setCapAlignH(1);
      edits_[i]->setColor(textColours_[0][0], textColours_[0][1], textColours_[0][2],
                          textColours_[0][3]);
    }
    x += widths[i];
    const int32_t iconRect[4] = {x, 0, height, height};
    icons_[i] = manager_->createWidget("label", "", "", this, iconRect, 3);
    x += height;
  }
  for (int i = 0; i < 3; ++i)
    if (icons_[i]) icons_[i]->setStyle(kCoinStyles[i]);
}

void GUI_editgold::layoutChildren() {
  const float scale = GetGUIScale();
  const int32_t m = measureEights();
  // The scaled text width is truncated before the padding is added: 15 at scale 1.5 gives 22, plus
  // 6 makes 28.
  const int32_t small = static_cast<int32_t>(static_cast<float>(static_cast<int32_t>(m * scale)) +
                                             static_cast<float>(kFieldPadding) * scale);
  const int32_t width = rect_[2], height = rect_[3];
  const int32_t widths[3] = {width - 3 * height - 2 * small, small, small};
  int32_t x = 0;
  for (int i = 0; i < 3; ++i) {
    const int32_t fieldRect[4] = {x, 0, widths[i], height};
    const int32_t iconRect[4] = {x + widths[i], 0, height, height};
    if (edits_[i]) edits_[i]->setRect(fieldRect);
    if (icons_[i]) icons_[i]->setRect(iconRect);
    x += widths[i] + height;
  }
}

void GUI_editgold::setRect(const int32_t rect[4]) {
  // The base call comes first because creation and layout both read rect_.
  Container::setRect(rect);
  createChildren();
  layoutChildren();
}

// Creates the fields if need be, so an amount can be set before any rectangle as long as there is
// a manager.
void GUI_editgold::setAmount(int32_t amount) {
  createChildren();
  int32_t parts[3];
  splitAmount(amount, parts);
  for (int i = 0; i < 3; ++i)
    if (edits_[i]) edits_[i]->setCaptionF("%d", parts[i]);
}

// The amount is not stored anywhere; the three field captions hold it, and it is rebuilt from them
// on each call.
int32_t GUI_editgold::getAmount() {
  if (!edits_[0]) return 0;
  int64_t parts[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    if (!edits_[i]) continue;
    edits_[i]->prepareCaption();
    parts[i] = fieldValue(edits_[i]->getCaption());
  }
  return joinAmount(parts[0], parts[1], parts[2]);
}

// The caption is the whole amount in copper: "12345" fills the fields with 1, 23 and 45.
void GUI_editgold::onCaptionChanged() { setAmount(captionAmount(captionW_)); }

// The reverse of onCaptionChanged. Both caption strings are written directly, so the fields are
// not filled again from here.
void GUI_editgold::prepareCaption() {
  const std::string text = std::to_string(getAmount());
  caption_ = text;
  captionW_.assign(text.begin(), text.end());
}

int32_t GUI_editgold::processMouse(const MouseInput& input, Manager* manager) {
  if (!show_) return kNotHandled;
  for (auto& edit : edits_) {
    if (!edit) continue;
    // The local reference holds the field through the call, even if a handler resets its entry in
    // edits_.
    orvix::utils::AutoRef<GUI_edit> field = edit;
    if (field->processMouse(input, manager) == kHandled) return kHandled;
  }
  return Widget::processMouse(input, manager);
}

void GUI_editgold::onTextColorChanged() {
  for (auto& edit : edits_)
    if (edit)
      edit->setColor(textColours_[0][0], textColours_[0][1], textColours_[0][2],
                     textColours_[0][3]);
}

}  // namespace orvix::engine
