// The widget nodes' captions: font and colours from the widget, the text
// area inside the borders, cutting with "..." and alignment.
#include <algorithm>

#include "orvix/engine/gui/container.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "orvix/engine/gui/widget.h"
#include "orvix/kernel/codepage.h"

namespace orvix::engine {

namespace {

GUIFontLookup g_fontLookup = nullptr;
const std::u16string kEllipsis = u"...";

}  // namespace

void SetGUIFontLookup(GUIFontLookup lookup) {
  g_fontLookup = lookup;
  SetTextFontLookup(lookup);
}

orvix::font::FontHandle FindGUIFont(const char* name) {
  return g_fontLookup != nullptr ? g_fontLookup(name) : nullptr;
}

std::u16string cutCaption(const std::u16string& caption, int32_t areaWidth,
                          const std::function<int32_t(const std::u16string&)>& measure) {
  const size_t length = caption.size();
  if (length < 4) return kEllipsis;
  auto fits = [&](size_t n) { return measure(caption.substr(0, n) + kEllipsis) <= areaWidth; };
  // The longest prefix of 3 .. length - 1 units that fits: widths grow
  // with the prefix, so the fitting prefixes are those up to some length.
  size_t low = 3, high = length - 1;
  if (!fits(low)) return kEllipsis;
  if (high == low) return caption.substr(0, low) + kEllipsis;
  if (fits(high)) return caption.substr(0, high) + kEllipsis;
  // fits(low) and not fits(high): halve the gap.
  while (high - low > 1) {
    const size_t middle = low + (high - low) / 2;
    if (fits(middle))
      low = middle;
    else
      high = middle;
  }
  return caption.substr(0, low) + kEllipsis;
}

int32_t captionAlignOffset(int32_t align, int32_t space, int32_t used) {
  switch (align) {
    case 2: return (space - used) / 2 + 1;
    case 1: return space - used;
    default: return 0;
  }
}

bool WidgetV::setWidget(Widget* widget) {
  widget_ = widget;
  if (widget != nullptr) widget->attachNode(this);
  return true;
}

void WidgetV::measureText(const char16_t* text, int32_t length, const char* fontName,
                          int32_t out[4]) {
  out[0] = out[1] = out[2] = out[3] = 0;
  orvix::font::FontHandle font = FindGUIFont(fontName);
  if (font == nullptr || text == nullptr) return;
  int x = 0, y = 0, width = 0, height = 0, direction = 0;
  ovFont_GetTextExtent(font, text, length, &x, &y, &width, &height, &direction, nullptr, 0, 0);
  out[0] = x;
  out[1] = y;
  out[2] = width;
  out[3] = height;
}

void NodeContainerV::measureTextNarrow(const char* text, int32_t length, const char* fontName,
                                       int32_t out[4]) {
  out[0] = out[1] = out[2] = out[3] = 0;
  if (text == nullptr) return;
  const char16_t* wide =
      orvix::kernel::MultiByteToWideTemp(text, length, orvix::kernel::GetInternalCodePage());
  if (wide == nullptr) return;
  measureText(wide, static_cast<int32_t>(std::char_traits<char16_t>::length(wide)), fontName, out);
}

void NodeContainerV::updateTextArea() {
  const int32_t* border = widget_->getBorder();
  const float s = GetGUIScale();
  auto positive = [](int32_t v) { return v > 0 ? v : 0; };
  textArea_[0] = positive(static_cast<int32_t>(static_cast<float>(border[0]) * s));
  textArea_[1] = positive(static_cast<int32_t>(static_cast<float>(border[1]) * s));
  textArea_[2] = positive(static_cast<int32_t>(static_cast<float>(widget_->getWidth()) -
                                               static_cast<float>(border[0] + border[2]) * s));
  textArea_[3] = positive(static_cast<int32_t>(static_cast<float>(widget_->getHeight()) -
                                               static_cast<float>(border[1] + border[3]) * s));
}

void NodeContainerV::placeText() {
  if (getDisplayText().empty() && getWideText().empty()) return;
  int32_t x = textArea_[0], y = textArea_[1];
  int32_t ex = 0, ey = 0, textWidth = 0, textHeight = 0;
  getTextExtent(&ex, &ey, &textWidth, &textHeight);
  x += captionAlignOffset(widget_->getCapAlignH(), textArea_[2], textWidth);
  y += captionAlignOffset(widget_->getCapAlignV(), textArea_[3], getLineHeight());
  x += widget_->getX();
  y += widget_->getY();
  if (Container* parent = widget_->getParent()) parent->clientToScreen(&x, &y);
  setPosition(x, y);
}

void NodeContainerV::updateText() {
  if (widget_->isFontChanged()) {
    widget_->setFontChanged(false);
    setFont(FindGUIFont(widget_->getFont().c_str()));
    onFontChanged();
  }
  if (widget_->isTextColourChanged()) {
    widget_->setTextColourChanged(false);
    const float* text = widget_->textColour();
    setTextColour(text[0], text[1], text[2], text[3]);
    setShadowColour(0.0f, 0.0f, 0.0f, text[3]);
    const float* outline = widget_->outlineColour_;
    setOutlineColour(outline[0], outline[1], outline[2], outline[3]);
    onTextColourChanged();
  }
  if (widget_->isCaptionChanged()) {
    widget_->setCaptionChanged(false);
    textRelayout_ = true;
  }
  if (!textRelayout_) {
    placeText();
    return;
  }
  textRelayout_ = false;
  updateTextArea();
  widget_->prepareCaption();
  const std::u16string& caption = widget_->getCaptionW();
  setWideText(caption);
  int32_t ex = 0, ey = 0, width = 0, height = 0;
  getTextExtent(&ex, &ey, &width, &height);
  if (widget_->getAutoCutCaption() && width > textArea_[2]) {
    setWideText(cutCaption(caption, textArea_[2], [this](const std::u16string& text) {
      setWideText(text);
      int32_t mx = 0, my = 0, mw = 0, mh = 0;
      getTextExtent(&mx, &my, &mw, &mh);
      return mw;
    }));
  }
  placeText();
}

}  // namespace orvix::engine
