// The head icons and texts of a character in their ten slots, its
// reputation icon, and the widgets over the head that they and the head
// layout use.
#include <cstring>

#include "client/characters/client_char_base.h"
#include "client/data/icon_res.h"
#include "head_widgets.h"
#include "orvix/engine/gui/gui_manager.h"

namespace client::characters {

using orvix::engine::GUIManager;
using orvix::engine::Widget;

// Comes back empty when no GUI manager exists, so callers must test the result. The rectangle
// starts at zero size because the per-frame head layout sets the real one.
HeadWidgetRef makeHeadWidget(const char* type) {
  GUIManager* manager = GUIManager::existing();
  if (manager == nullptr) return HeadWidgetRef();
  const int32_t rect[4] = {0, 0, 0, 0};
  HeadWidgetRef widget = manager->createWidget(type, "", "", nullptr, rect, 0);
  if (widget && std::strcmp(type, "label") == 0) widget->setEnable(false);
  return widget;
}

// The widget is destroyed only through the manager that owns it, and only while that manager is
// still the existing one. The reference is cleared either way, so a second call does nothing.
void destroyHeadWidget(HeadWidgetRef& widget) {
  if (!widget) return;
  GUIManager* manager = GUIManager::existing();
  if (manager != nullptr && widget->getManager() == manager) manager->destroyWidget(widget.get());
  widget = nullptr;
}

void showHeadIcon(Widget& widget, int32_t icon) {
  const cvdata::IconEntry& entry = cvdata::CIconRes::instance().GetIcon(icon);
  widget.setImageTexture(entry.file.c_str());
  const int32_t texels[4] = {entry.left, entry.top, entry.width, entry.height};
  widget.setImageTexelsAllSlots(texels);
}

// A depth of exactly 1.0 matches neither branch and leaves the visibility as it was.
void showByDepth(Widget& widget, float depth) {
  if (depth > 1.0f && widget.isVisible())
    widget.setVisible(false);
  else if (depth < 1.0f && !widget.isVisible())
    widget.setVisible(true);
}

namespace {

void showText(Widget& widget, const char* text, const int32_t colour[4]) {
  widget.setCaption(text != nullptr ? text : "");
  widget.setColor(colour[0], colour[1], colour[2], colour[3]);
}

// The first free slot, taken with its new widget and place; -1 when all
// ten are in use.
int32_t takeHeadSlot(HeadWidgetRef (&widgets)[kHeadIconCount],
                     HeadIconInfo (&places)[kHeadIconCount], const HeadIconInfo& place) {
  for (int32_t slot = 0; slot < kHeadIconCount; ++slot) {
    // The place's inUse marks a slot as taken, not its widget: without a GUI manager a slot can be
    // in use with an empty widget. With slots 0 to 2 taken and 1 removed, the next call gets 1
    // again.
    if (places[slot].inUse != 0) continue;
    widgets[slot] = makeHeadWidget("label");
    places[slot] = place;
    // Set after the copy, because the caller's place may carry inUse as 0.
    places[slot].inUse = 1;
    return slot;
  }
  return -1;
}

}  // namespace

int32_t CClientCharBase::setHeadIcon(int32_t icon, const HeadIconInfo& place) {
  const int32_t slot = takeHeadSlot(_aHeadIcon, _aHeadIconInfo, place);
  return slot >= 0 ? resetHeadIcon(slot, icon, place) : -1;
}

int32_t CClientCharBase::resetHeadIcon(int32_t slot, int32_t icon, const HeadIconInfo& place) {
  // The range test comes first so that a bad slot never indexes the array. A free slot is refused
  // too: only setHeadIcon and setHeadText take one.
  if (slot < 0 || slot >= kHeadIconCount || _aHeadIconInfo[slot].inUse == 0) return -1;
  _aHeadIconInfo[slot] = place;
  _aHeadIconInfo[slot].inUse = 1;
  if (Widget* widget = _aHeadIcon[slot].get()) {
    showHeadIcon(*widget, icon);
    // Flag 0 also gates the head icon step of the layout, so while it is 0 the layout leaves the
    // widget hidden.
    widget->setVisible(_abShowFlags[0] != 0);
  }
  return slot;
}

int32_t CClientCharBase::setHeadText(const char* text, const HeadIconInfo& place,
                                     const int32_t colour[4]) {
  // Texts and icons draw on the same ten slots, so ten icons leave no room for a text and the
  // result is -1.
  const int32_t slot = takeHeadSlot(_aHeadIcon, _aHeadIconInfo, place);
  return slot >= 0 ? resetHeadText(slot, text, place, colour) : -1;
}

int32_t CClientCharBase::resetHeadText(int32_t slot, const char* text, const HeadIconInfo& place,
                                       const int32_t colour[4]) {
  if (slot < 0 || slot >= kHeadIconCount || _aHeadIconInfo[slot].inUse == 0) return -1;
  _aHeadIconInfo[slot] = place;
  _aHeadIconInfo[slot].inUse = 1;
  if (Widget* widget = _aHeadIcon[slot].get()) {
    showText(*widget, text, colour);
    widget->setVisible(_abShowFlags[0] != 0);
  }
  return slot;
}

void CClientCharBase::removeHeadIcon(int32_t slot) {
  if (slot < 0 || slot >= kHeadIconCount) return;
  destroyHeadWidget(_aHeadIcon[slot]);
  // Only this slot is emptied and the others do not move, so slot numbers held by callers stay
  // valid.
  _aHeadIconInfo[slot] = HeadIconInfo{};
}

void CClientCharBase::removeAllHeadIcons() {
  for (int32_t slot = 0; slot < kHeadIconCount; ++slot) removeHeadIcon(slot);
  destroyHeadWidget(_guiNodeB);
  _bReputationIconShown = 0;
  // Back to 0 so that changeReputationIcon does not take the same icon for unchanged afterwards.
  _nReputationIcon = 0;
}

int32_t CClientCharBase::headIconCount() const {
  int32_t n = 0;
  for (const HeadIconInfo& info : _aHeadIconInfo) n += info.inUse != 0;
  return n;
}

void CClientCharBase::changeReputationIcon(uint32_t icon) {
  if (icon == _nReputationIcon) return;
  _nReputationIcon = icon;
  if (icon == 0) {
    _bReputationIconShown = 0;
    // The widget is kept hidden, and the next nonzero icon reuses it.
    if (_guiNodeB) _guiNodeB->setVisible(false);
    return;
  }
  if (!_guiNodeB) _guiNodeB = makeHeadWidget("label");
  _bReputationIconShown = 1;
  if (_guiNodeB) {
    showHeadIcon(*_guiNodeB, static_cast<int32_t>(icon));
    _guiNodeB->setVisible(true);
  }
}

}  // namespace client::characters
