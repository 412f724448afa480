// Widget caption and image colours per colour slot. Slots come from
// callers as far away as scripts, so every slot is checked against the five
// arrays before it indexes them.
#include <cstring>

#include "orvix/engine/gui/widget.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {
namespace {

constexpr float kByteToUnit = 1.0f / 255.0f;

void storeColour(int32_t target[4], int32_t r, int32_t g, int32_t b, int32_t a) {
  target[0] = r;
  target[1] = g;
  target[2] = b;
  target[3] = a;
}

}  // namespace

bool Widget::refuseColourSlot(const char* operation, int32_t slot, bool allowAll) const {
  if (slot >= 0 && slot < kColourSlotCount) return false;
  if (allowAll && slot == kAllColourSlots) return false;
  orvix::kernel::LogInfo("[Widget::%s]: colour slot %d of \"%s\" refused.\r\n", operation, slot,
                         GetObjectName());
  return true;
}

void Widget::applyStateColor(int32_t slot) {
  if (slot == -1) slot = state_;
  if (refuseColourSlot("applyStateColor", slot, false)) return;
  for (int channel = 0; channel < 4; ++channel)
    textColour_[channel] = static_cast<float>(textColours_[slot][channel]) * kByteToUnit;
  textColourChanged_ = 1;
  onTextColorChanged();
  std::memcpy(currentWidgetColour_, widgetColours_[slot], sizeof currentWidgetColour_);
  widgetColourChanged_ = 1;
}

void Widget::setAlpha(int32_t alpha) {
  textColour_[3] = static_cast<float>(alpha) * kByteToUnit;
  textColourChanged_ = 1;
  onTextColorChanged();
  for (auto& slot : textColours_)
    storeColour(slot, static_cast<int32_t>(textColour_[0] * 255.0f),
                static_cast<int32_t>(textColour_[1] * 255.0f),
                static_cast<int32_t>(textColour_[2] * 255.0f), alpha);
}

void Widget::setColor(int32_t r, int32_t g, int32_t b, int32_t a) {
  const int32_t colour[4] = {r, g, b, a};
  for (int channel = 0; channel < 4; ++channel)
    textColour_[channel] = static_cast<float>(colour[channel]) * kByteToUnit;
  textColourChanged_ = 1;
  onTextColorChanged();
  for (auto& slot : textColours_) storeColour(slot, r, g, b, a);
}

void Widget::setTextColor(int32_t r, int32_t g, int32_t b, int32_t a, int32_t slot) {
  if (refuseColourSlot("setTextColor", slot, true)) return;
  if (slot == kAllColourSlots) {
    for (auto& each : textColours_) storeColour(each, r, g, b, a);
  } else {
    storeColour(textColours_[slot], r, g, b, a);
    if (slot != state_) return;
  }
  const int32_t colour[4] = {r, g, b, a};
  for (int channel = 0; channel < 4; ++channel)
    textColour_[channel] = static_cast<float>(colour[channel]) * kByteToUnit;
  textColourChanged_ = 1;
  onTextColorChanged();
}

void Widget::setTextColourChanged(bool changed) {
  textColourChanged_ = changed;
  if (changed) onTextColorChanged();
}

void Widget::getColor(int32_t* r, int32_t* g, int32_t* b, int32_t* a) const {
  *r = static_cast<int32_t>(textColour_[0] * 255.0f);
  *g = static_cast<int32_t>(textColour_[1] * 255.0f);
  *b = static_cast<int32_t>(textColour_[2] * 255.0f);
  *a = static_cast<int32_t>(textColour_[3] * 255.0f);
}

void Widget::getColorF(float* r, float* g, float* b, float* a) const {
  *r = textColour_[0];
  *g = textColour_[1];
  *b = textColour_[2];
  *a = textColour_[3];
}

void Widget::setOutlineColor(int32_t r, int32_t g, int32_t b, int32_t a) {
  const int32_t colour[4] = {r, g, b, a};
  for (int channel = 0; channel < 4; ++channel)
    outlineColour_[channel] = static_cast<float>(colour[channel]) * kByteToUnit;
}

void Widget::getOutlineColor(int32_t* r, int32_t* g, int32_t* b, int32_t* a) const {
  *r = static_cast<int32_t>(outlineColour_[0] * 255.0f);
  *g = static_cast<int32_t>(outlineColour_[1] * 255.0f);
  *b = static_cast<int32_t>(outlineColour_[2] * 255.0f);
  *a = static_cast<int32_t>(outlineColour_[3] * 255.0f);
}

void Widget::setWidgetColor(const int32_t colour[4], int32_t slot) {
  if (refuseColourSlot("setWidgetColor", slot, true)) return;
  if (slot == kAllColourSlots) {
    for (auto& each : widgetColours_) std::memcpy(each, colour, sizeof each);
  } else {
    std::memcpy(widgetColours_[slot], colour, sizeof widgetColours_[slot]);
    if (slot != state_) return;
  }
  std::memcpy(currentWidgetColour_, colour, sizeof currentWidgetColour_);
  widgetColourChanged_ = 1;
}

bool Widget::getWidgetColor(int32_t slot, int32_t colour[4]) const {
  if (refuseColourSlot("getWidgetColor", slot, false)) return false;
  std::memcpy(colour, widgetColours_[slot], sizeof widgetColours_[slot]);
  return true;
}

bool Widget::getTextColorSlot(int32_t slot, int32_t colour[4]) const {
  if (refuseColourSlot("getTextColor", slot, false)) return false;
  std::memcpy(colour, textColours_[slot], sizeof textColours_[slot]);
  return true;
}

void Widget::setWidgetAlpha(int32_t alpha) {
  for (int slot = 0; slot < kColourSlotCount; ++slot) {
    int32_t colour[4];
    std::memcpy(colour, widgetColours_[slot], sizeof colour);
    colour[3] = alpha;
    setWidgetColor(colour, slot);
  }
}

}  // namespace orvix::engine
