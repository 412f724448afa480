// The item cell grid's per-slot decorations: corner labels with their
// colours and fonts, locks and shades, the selection and hover frames, and
// the cool-down overlays.
#include <algorithm>
#include <cmath>
#include <functional>

#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/manager.h"

namespace orvix::engine {

// ---- corner labels ----

void GUI_cell::applyCornerLook(Corner corner, Widget* label) const {
  // Gives a new label the corner's stored look. Colours and fonts set for all slots are kept in
  // these arrays, so that a label created later matches the ones already there.
  const int32_t* colour = labelColours_[corner];
  const int32_t* outline = outlineColours_[corner];
  label->setFont(labelFonts_[corner].c_str());
  label->setColor(colour[0], colour[1], colour[2], colour[3]);
  label->setOutlineColor(outline[0], outline[1], outline[2], outline[3]);
}

// Upper left labels belong to the grid and are kept by slot, so a slot without an item can have
// one. The right-hand labels hang on the item itself.
Widget* GUI_cell::getLabelLT(int32_t slot) const {
  const auto found = labelsLT_.find(slot);
  return found != labelsLT_.end() ? found->second.get() : nullptr;
}

void GUI_cell::raiseLabelLT(int32_t slot) {
  if (Widget* label = getLabelLT(slot)) label->bringToFront();
}

void GUI_cell::setItemTextLT(int32_t slot, const char* text) {
  // The layout has to be current before firstVisible_ and cellPositions_ are used below.
  layoutIfDirty();
  const bool hasText = text != nullptr && *text != '\0';
  if (Widget* label = getLabelLT(slot)) {
    // Empty or null text hides the label but leaves its old caption in place; the widget is kept
    // for the next text.
    if (hasText) label->setCaption(text);
    label->setVisible(hasText);
    return;
  }
  if (!hasText || manager_ == nullptr) return;
  int32_t rect[4] = {0, 0, 0, 0};
  if (isSlotVisible(slot)) {
    // cellPositions_ covers just the visible cells, so the index is counted from the first visible
    // slot: slot 12 with firstVisible_ 10 is entry 2. A slot out of view has no entry, and its
    // label starts with an empty rectangle.
    const auto& cell = cellPositions_[static_cast<size_t>(slot - firstVisible_)];
    rect[0] = cell.first + 2;
    rect[1] = cell.second + 2;
    // The label is inset by 2 pixels on each side: a cell at x 80 that is 40 wide gets a label
    // from 82 to 118.
    rect[2] = cellW_ - 4;
    rect[3] = 10;
  }
  orvix::utils::AutoRef<Widget> label = manager_->createWidget("label", "", nullptr, this, rect, 6);
  if (!label) return;
  applyCornerLook(kCornerLT, label.get());
  label->setCapAlignH(0);
  label->setCaption(text);
  label->setVisible(true);
  label->setEnable(false);
  labelsLT_[slot] = label;
}

namespace {

// Same rule as for the upper left corner: text shows the label, and empty or null text hides it. A
// missing label is ignored.
void setCornerText(Widget* label, const char* text) {
  if (label == nullptr) return;
  const bool hasText = text != nullptr && *text != '\0';
  if (hasText) label->setCaption(text);
  label->setVisible(hasText);
}

}  // namespace

// Works only on a slot that holds an item, because the label belongs to the item. For an empty
// slot the text is dropped, not remembered.
void GUI_cell::setItemTextRT(int32_t slot, const char* text) {
  if (GUI_cell_data* item = getItemAt(slot)) setCornerText(item->getLabelRT(), text);
}

void GUI_cell::setItemTextRB(int32_t slot, const char* text) {
  if (GUI_cell_data* item = getItemAt(slot)) setCornerText(item->getLabelRB(), text);
}

namespace {

// Any corner other than kCornerRT yields the RB label, so the caller must deal with kCornerLT
// beforehand, as forCornerLabels does.
Widget* cornerLabelOf(GUI_cell_data* item, GUI_cell::Corner corner) {
  return corner == GUI_cell::kCornerRT ? item->getLabelRT() : item->getLabelRB();
}

}  // namespace

// Runs the function on one slot's label, or on all existing labels of the corner when the slot is
// -1. Labels that do not exist are skipped, so callers need no null check.
void GUI_cell::forCornerLabels(Corner corner, int32_t slot,
                               const std::function<void(Widget*)>& apply) {
  auto applyTo = [&apply](Widget* label) {
    if (label != nullptr) apply(label);
  };
  if (corner == kCornerLT) {
    if (slot == -1)
      for (auto& [labelSlot, label] : labelsLT_) applyTo(label.get());
    else
      applyTo(getLabelLT(slot));
    return;
  }
  if (slot == -1) {
    for (auto& [itemSlot, item] : items_) applyTo(cornerLabelOf(item.get(), corner));
  } else if (GUI_cell_data* item = getItemAt(slot)) {
    applyTo(cornerLabelOf(item, corner));
  }
}

void GUI_cell::setItemColor(Corner corner, const int32_t rgba[4], int32_t slot) {
  // Only a call for all slots changes the stored colour. Colouring a single slot touches its
  // present label and is not remembered for a label made later.
  if (slot == -1) std::copy(rgba, rgba + 4, labelColours_[corner]);
  forCornerLabels(corner, slot,
                  [rgba](Widget* label) { label->setColor(rgba[0], rgba[1], rgba[2], rgba[3]); });
}

void GUI_cell::setItemOutlineColor(Corner corner, const int32_t rgba[4], int32_t slot) {
  if (slot == -1) std::copy(rgba, rgba + 4, outlineColours_[corner]);
  forCornerLabels(corner, slot, [rgba](Widget* label) {
    label->setOutlineColor(rgba[0], rgba[1], rgba[2], rgba[3]);
  });
}

void GUI_cell::setLabelFont(Corner corner, const char* font) {
  labelFonts_[corner] = font != nullptr ? font : "";
  forCornerLabels(corner, -1, [font](Widget* label) { label->setFont(font); });
}

// ---- locks ----

void GUI_cell::lockItem(int32_t slot, bool canDrag) {
  GUI_cell_data* item = getItemAt(slot);
  if (item == nullptr) return;
  if (Widget* lock = item->getLockImage()) lock->setVisible(true);
  item->setCanDrag(canDrag);
  // The presence of an entry means locked, and its value is the drag permission. handleDrop reads
  // the same value and refuses drops onto the slot when it is false.
  locked_[slot] = canDrag;
}

void GUI_cell::unlockItem(int32_t slot) {
  GUI_cell_data* item = getItemAt(slot);
  if (item == nullptr) return;
  if (Widget* lock = item->getLockImage()) lock->setVisible(false);
  // The item falls back to the grid's general setting, not to whatever it had before the lock.
  item->setCanDrag(canDrag_);
  locked_.erase(slot);
}

// Locks the slots that hold an item now. Empty slots get no entry, so an item placed in one later
// is not covered by this call.
void GUI_cell::lockAll(bool canDrag) {
  for (auto& [slot, item] : items_) {
    if (Widget* lock = item->getLockImage()) lock->setVisible(true);
    item->setCanDrag(canDrag);
    locked_[item->getSlot()] = canDrag;
  }
}

void GUI_cell::unlockAll() {
  for (auto& [slot, item] : items_) {
    if (Widget* lock = item->getLockImage()) lock->setVisible(false);
    item->setCanDrag(canDrag_);
    locked_.erase(item->getSlot());
  }
}

void GUI_cell::showLockOverlay(int32_t slot) {
  // Changes the picture alone: locked_ and the item's drag permission stay as they are, so the
  // slot still behaves as before.
  if (GUI_cell_data* item = getItemAt(slot))
    if (Widget* lock = item->getLockImage()) lock->setVisible(true);
}

void GUI_cell::hideLockOverlay(int32_t slot) {
  if (GUI_cell_data* item = getItemAt(slot))
    if (Widget* lock = item->getLockImage()) lock->setVisible(false);
}

void GUI_cell::showShade(int32_t slot) {
  if (GUI_cell_data* item = getItemAt(slot))
    if (Widget* shade = item->getShade()) shade->setVisible(true);
}

void GUI_cell::hideShade(int32_t slot) {
  if (GUI_cell_data* item = getItemAt(slot))
    if (Widget* shade = item->getShade()) shade->setVisible(false);
}

// ---- selection and hover ----

void GUI_cell::setSelect(int32_t slot) {
  // Selecting the current slot again posts no event.
  if (slot == selected_) return;
  if (manager_ != nullptr)
    manager_->postEvent(kEventSelection, static_cast<uint32_t>(slot),
                        static_cast<uint32_t>(selected_), this);
  selected_ = slot;
  updateSelectionFrame();
}

void GUI_cell::setShowSelect(bool show) {
  if (show == showSelect_) return;
  showSelect_ = show;
  updateSelectionFrame();
}

// The frames are created once; further calls only change their image and texture rectangle. An
// empty image name keeps the image that is set.
void GUI_cell::createFrames(const std::string& imageFile, const int32_t rect[4]) {
  if (!selectionFrame_ && manager_ != nullptr) {
    const int32_t cell[4] = {0, 0, getCellWidth(), getCellHeight()};
    selectionFrame_ = manager_->createWidget("label", "", nullptr, this, cell, 4);
    hoverFrame_ = manager_->createWidget("label", "", nullptr, this, cell, 4);
  }
  for (Widget* frame : {selectionFrame_.get(), hoverFrame_.get()}) {
    if (frame == nullptr) continue;
    if (!imageFile.empty()) frame->setImageFile(imageFile.c_str());
    frame->setImageTexelsAllSlots(rect);
    frame->setEnable(false);
    // Both frames are hidden first. updateSelectionFrame then shows the selection again if it is
    // in view, while the hover frame waits for the next updateHover.
    frame->setVisible(false);
  }
  updateSelectionFrame();
}

void GUI_cell::updateSelectionFrame() {
  layoutIfDirty();
  if (!selectionFrame_) return;
  // A selection that is scrolled out of view stays in selected_; just its frame is hidden until
  // the slot is visible again.
  if (!isSlotVisible(selected_)) {
    selectionFrame_->setVisible(false);
    return;
  }
  const auto& cell = cellPositions_[static_cast<size_t>(selected_ - firstVisible_)];
  const int32_t rect[4] = {cell.first, cell.second, cellW_, cellH_};
  selectionFrame_->setRect(rect);
  selectionFrame_->setVisible(showSelect_);
}

void GUI_cell::clearHover() {
  hoverSlot_ = -1;
  if (hoverFrame_) hoverFrame_->setVisible(false);
}

// Turns a screen position into the hovered slot and places the frame there. A point outside, or
// one that hits no cell, clears the hover.
void GUI_cell::updateHover(bool inside, int32_t screenX, int32_t screenY) {
  layoutIfDirty();
  if (inside) {
    screenToClient(&screenX, &screenY);
    const int32_t index = hitTest(screenX, screenY);
    if (index >= 0) {
      // hitTest counts from the first visible cell, so index 3 with firstVisible_ 20 is slot 23.
      // The slot is recorded even without a hover frame, because handleDrop takes its target from
      // it.
      hoverSlot_ = firstVisible_ + index;
      if (hoverFrame_) {
        const auto& cell = cellPositions_[static_cast<size_t>(index)];
        const int32_t rect[4] = {cell.first, cell.second, cellW_, cellH_};
        hoverFrame_->setRect(rect);
        hoverFrame_->setVisible(true);
      }
      return;
    }
  }
  clearHover();
}

// ---- cool-down ----

void GUI_cell::cooldownStart(int32_t slot, float total, float elapsed) {
  GUI_cell_data* item = getItemAt(slot);
  if (item == nullptr) return;
  // Written as a negation so that NaN is refused along with zero and negative times. Such a total,
  // or an infinite one, hides a running overlay instead of starting one.
  if (!(total > 0.0f) || !std::isfinite(total)) {
    if (GUI_cooldown* cooldown = item->existingCooldown()) cooldown->setVisible(false);
    return;
  }
  if (GUI_cooldown* cooldown = item->getCooldown()) cooldown->start(total, elapsed);
}

void GUI_cell::cooldownEnd(int32_t slot) {
  if (GUI_cell_data* item = getItemAt(slot))
    if (GUI_cooldown* cooldown = item->existingCooldown()) cooldown->setVisible(false);
}

void GUI_cell::cooldownClearAll() {
  // Goes through existingCooldown, as cooldownEnd does; getCooldown is used only where an overlay
  // is about to start.
  for (auto& [slot, item] : items_)
    if (GUI_cooldown* cooldown = item->existingCooldown()) cooldown->setVisible(false);
}

}  // namespace orvix::engine
