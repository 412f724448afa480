#pragma once
// The item cell grid of inventories, banks, shops and action bars: slots
// laid out in rows and columns and scrolled by whole rows, one cell item
// widget per occupied slot (recycled, never destroyed before the grid),
// three corner labels per slot, locks, a selection and a hover frame,
// per-slot cool-down overlays, and the drag and drop of items between
// grids reported to the dialogs as GUI events. Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "orvix/engine/gui/gui_scrollbar.h"
#include "orvix/engine/gui/gui_window.h"

namespace orvix::engine {

class GUI_cell;

// The overlay that shows how much of a cool-down has run. It only keeps
// time; its node advances it once a frame and draws the sweep.
class GUI_cooldown : public Widget {
 public:
  GUI_cooldown();
  ~GUI_cooldown() override;

  // Shows the overlay and stores both values. A total that is not a
  // positive finite number, or a non-finite elapsed time, hides it instead,
  // so that elapsed / total is always a number.
  void start(float total, float elapsed);
  // Advances by seconds while elapsed < total; hides when it runs out.
  void update(float seconds);
  float getTotal() const { return total_; }
  float getElapsed() const { return elapsed_; }

 private:
  float total_ = 1.0f;
  float elapsed_ = 0.0f;
};

// One item in a slot of a grid: a window showing the item's picture, with
// the shade, the lock image, highlight, plain overlay, two corner labels,
// an optional badge and the cool-down overlay as children.
class GUI_cell_data : public GUI_window {
 public:
  // A move more than this long after the press starts a drag.
  static constexpr uint32_t kDragDelay = 300;
  // A second click within this time is a double click.
  static constexpr uint32_t kDoubleClickLimit = 500;

  GUI_cell_data();
  ~GUI_cell_data() override;

  void onDestroy() override;
  void setRect(const int32_t rect[4]) override;
  // Hiding an item ends its drag: a hidden item gets no release.
  void setVisible(bool show) override;
  // Always the style manager's "null" style: an item draws no style picture.
  void setStyle(const char* name) override;
  // The drag data word, reset to 0 by the read.
  int32_t getDragData() override;
  int32_t processMouse(const MouseInput& input, Manager* manager) override;

  // Called by the grid's setItem: the picture (texture name, null: none)
  // with its texel rectangle, and the children made on first use.
  void setup(const char* texture, const int32_t imageRect[4], int32_t slot, int32_t count,
             int32_t cellWidth, int32_t cellHeight);
  // A small picture over the item at placement (item coordinates); a null
  // texture hides it.
  void setBadge(const char* texture, const int32_t sourceRect[4], const int32_t placement[4]);
  // The overlay, made hidden on first use; null when none could be made.
  GUI_cooldown* getCooldown();
  GUI_cooldown* existingCooldown() const { return cooldown_.get(); }

  GUI_cell* getGrid() const;
  // Puts a dragged item back at its saved rectangle in layer 3 and gives
  // up the capture; nothing when no drag runs.
  void cancelDrag();
  int32_t getSlot() const { return slot_; }
  bool canDrag() const { return canDrag_; }
  void setCanDrag(bool canDrag) { canDrag_ = canDrag; }
  bool isDragging() const { return dragging_; }
  const int32_t* savedRect() const { return savedRect_; }
  Widget* getHighlight() const { return highlight_.get(); }
  Widget* getLockImage() const { return lockImage_.get(); }
  // The darkening over the picture of an item that cannot be used yet:
  // the item's own picture in translucent black, under the lock sign.
  Widget* getShade() const { return shade_.get(); }
  Widget* getPlainOverlay() const { return plainOverlay_.get(); }
  Widget* getLabelRT() const { return labelRT_.get(); }
  Widget* getLabelRB() const { return labelRB_.get(); }
  Widget* getBadge() const { return badge_.get(); }

 private:
  orvix::utils::AutoRef<Widget> makeChild(int32_t layer, const int32_t rect[4]);
  void makeChildren();
  int32_t processCaptured(const MouseInput& input, Manager* manager, GUI_cell* grid);
  int32_t pressItem(const MouseInput& input, Manager* manager, GUI_cell* grid);
  void followPointer(const MouseInput& input, Manager* manager, GUI_cell* grid);
  void releaseItem(const MouseInput& input, Manager* manager, GUI_cell* grid);

  int32_t grabX_ = 0, grabY_ = 0;
  bool canDrag_ = true;
  int32_t slot_ = -1;
  int32_t cellWidth_ = 0, cellHeight_ = 0;
  int32_t savedRect_[4] = {0, 0, 0, 0};
  uint32_t pressTime_ = 0;
  bool dragging_ = false;
  orvix::utils::AutoRef<Widget> badge_;
  orvix::utils::AutoRef<Widget> shade_;
  orvix::utils::AutoRef<Widget> lockImage_;
  orvix::utils::AutoRef<Widget> highlight_;
  orvix::utils::AutoRef<Widget> plainOverlay_;
  orvix::utils::AutoRef<Widget> labelRT_;
  orvix::utils::AutoRef<Widget> labelRB_;
  orvix::utils::AutoRef<GUI_cooldown> cooldown_;
};

class GUI_cell : public Container {
 public:
  // Drop events carry slots in 16 bits: larger counts are cut to this.
  static constexpr int32_t kMaxItemCount = 65535;

  // The three corners of the labels.
  enum Corner : int32_t { kCornerLT = 0, kCornerRT = 1, kCornerRB = 2 };

  GUI_cell();
  ~GUI_cell() override;

  void onDestroy() override;
  void setRect(const int32_t rect[4]) override;
  void setStyle(const char* name) override;
  void setState(int32_t state) override;
  void scrollTo(int32_t position, bool notify) override;
  int32_t processMouse(const MouseInput& input, Manager* manager) override;
  Widget* getScrollBar() override;

  // ---- metrics and layout ----
  // Ignored unless both are at least 1 and one differs.
  void setItemSize(int32_t width, int32_t height);
  int32_t getItemWidth() const { return itemWidth_; }
  int32_t getItemHeight() const { return itemHeight_; }
  void setFrameWidth(int32_t width);
  void setFrameHeight(int32_t height);
  int32_t getFrameWidth() const { return frameWidth_; }
  int32_t getFrameHeight() const { return frameHeight_; }
  // Ignored when negative or unchanged.
  void setRowSpacing(int32_t spacing);
  void setColSpacing(int32_t spacing);
  int32_t getRowSpacing() const { return rowSpacing_; }
  int32_t getColSpacing() const { return colSpacing_; }
  // Ignored when negative or unchanged; above kMaxItemCount it is cut to
  // that with an Info line.
  void setItemCount(int32_t count);
  int32_t getItemCount() const { return itemCount_; }
  // These read the layout, computing it first when it is dirty.
  int32_t getRowCount() { return layoutIfDirty(), rows_; }
  int32_t getColCount() { return layoutIfDirty(), columns_; }
  int32_t getFirstVisible() { return layoutIfDirty(), firstVisible_; }
  // The top-left corner of each visible cell, index = slot - first visible.
  const std::vector<std::pair<int32_t, int32_t>>& getCellPositions() {
    return layoutIfDirty(), cellPositions_;
  }
  // The scaled cell width and height (at least 0).
  int32_t getCellWidth() { return layoutIfDirty(), cellW_; }
  int32_t getCellHeight() { return layoutIfDirty(), cellH_; }
  bool isLayoutDirty() const { return layoutDirty_; }
  void updateLayout() override;
  void placeItems();
  // The visible index under a point relative to the grid, or -1.
  int32_t hitTest(int32_t x, int32_t y);
  // The visible range holds the slot.
  bool isSlotVisible(int32_t slot);

  // ---- items ----
  void setCanDrag(bool canDrag);
  bool getCanDrag() const { return canDrag_; }
  // The item of a slot within 0 .. count - 1, or null.
  GUI_cell_data* getItemAt(int32_t slot) const;
  // Puts an item into a slot (negative: the first free slot). The picture
  // is imageRect unless its first value is negative, then iconRect (texel
  // rectangles of the texture). False when no slot is free or no item
  // widget could be made; the items are then unchanged.
  bool setItem(const char* texture, const int32_t iconRect[4], int32_t count, bool showCount,
               int32_t slot, const int32_t imageRect[4], int32_t unused);
  // Hides and recycles the slot's item; false when the slot has none.
  bool removeItem(int32_t slot);
  void clearItems();
  size_t recycledCount() const { return recycled_.size(); }
  const std::map<int32_t, orvix::utils::AutoRef<GUI_cell_data>>& items() const { return items_; }

  // ---- corner labels ----
  void setItemTextLT(int32_t slot, const char* text);
  void setItemTextRT(int32_t slot, const char* text);
  void setItemTextRB(int32_t slot, const char* text);
  // slot -1 sets the corner's default and every existing label of it.
  void setItemColor(Corner corner, const int32_t rgba[4], int32_t slot);
  void setItemOutlineColor(Corner corner, const int32_t rgba[4], int32_t slot);
  void setLabelFont(Corner corner, const char* font);
  const int32_t* getLabelColor(Corner corner) const { return labelColours_[corner]; }
  const int32_t* getLabelOutlineColor(Corner corner) const { return outlineColours_[corner]; }
  const std::string& getLabelFont(Corner corner) const { return labelFonts_[corner]; }
  Widget* getLabelLT(int32_t slot) const;
  void raiseLabelLT(int32_t slot);

  // ---- locks ----
  void lockItem(int32_t slot, bool canDrag);
  void unlockItem(int32_t slot);
  void lockAll(bool canDrag);
  void unlockAll();
  bool isLocked(int32_t slot) const { return locked_.count(slot) != 0; }
  void showLockOverlay(int32_t slot);
  void hideLockOverlay(int32_t slot);
  // The slot's item darkened, or no longer; setting the slot again
  // clears it, as it clears the lock sign. Nothing for an empty slot.
  void showShade(int32_t slot);
  void hideShade(int32_t slot);

  // ---- selection and hover ----
  // Event 15 (new, old) when the slot changes; any value may be selected.
  void setSelect(int32_t slot);
  int32_t getSelect() const { return selected_; }
  void setShowSelect(bool show);
  bool isShowSelect() const { return showSelect_; }
  void setManualSelect(bool manual) { manualSelect_ = manual; }
  bool isManualSelect() const { return manualSelect_; }
  int32_t getHoverSlot() const { return hoverSlot_; }
  Widget* getSelectionFrame() const { return selectionFrame_.get(); }
  Widget* getHoverFrame() const { return hoverFrame_.get(); }
  void updateHover(bool inside, int32_t screenX, int32_t screenY);

  // ---- cool-down ----
  void cooldownStart(int32_t slot, float total, float elapsed);
  void cooldownEnd(int32_t slot);
  void cooldownClearAll();

 private:
  friend class GUI_cell_data;
  bool slotInRange(int32_t slot) const { return slot >= 0 && slot < itemCount_; }
  void layoutIfDirty() {
    if (layoutDirty_) updateLayout();
  }
  void markLayoutDirty();
  // The item's rectangle in the cell at visible index.
  void itemRect(size_t index, int32_t rect[4]) const;
  int32_t firstFreeSlot() const;
  orvix::utils::AutoRef<GUI_cell_data> takeItem();
  void createFrames(const std::string& imageFile, const int32_t rect[4]);
  void updateSelectionFrame();
  void applyCornerLook(Corner corner, Widget* label) const;
  // The labels of the corner: every one for slot -1, else the slot's.
  void forCornerLabels(Corner corner, int32_t slot, const std::function<void(Widget*)>& apply);
  void applyItemLook(GUI_cell_data* item, bool showCount) const;
  void recycle(const orvix::utils::AutoRef<GUI_cell_data>& item);
  void clearHover();
  int32_t handleDrop(const MouseInput& input, Manager* manager);
  int32_t handleWheel(const MouseInput& input);
  int32_t offerInOrder(const MouseInput& input, Manager* manager);

  int32_t itemWidth_ = 10, itemHeight_ = 10;
  int32_t frameWidth_ = 0, frameHeight_ = 0;
  int32_t rowSpacing_ = 0, colSpacing_ = 0;
  int32_t cellW_ = 0, cellH_ = 0, frameW_ = 0, frameH_ = 0, rowSp_ = 0, colSp_ = 0;
  int32_t columns_ = 1, rows_ = 1;
  int32_t itemCount_ = 0;
  int32_t firstVisible_ = 0;
  bool layoutDirty_ = true;
  std::vector<std::pair<int32_t, int32_t>> cellPositions_;
  std::map<int32_t, orvix::utils::AutoRef<GUI_cell_data>> items_;
  std::deque<orvix::utils::AutoRef<GUI_cell_data>> recycled_;
  std::map<int32_t, orvix::utils::AutoRef<Widget>> labelsLT_;
  int32_t selected_ = -1;
  bool showSelect_ = true;
  bool manualSelect_ = false;
  int32_t hoverSlot_ = -1;
  bool canDrag_ = true;
  orvix::utils::AutoRef<Widget> selectionFrame_, hoverFrame_;
  orvix::utils::AutoRef<GUI_scrollbar> scrollBar_;
  std::map<int32_t, bool> locked_;
  int32_t labelColours_[3][4] = {{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}};
  int32_t outlineColours_[3][4] = {{0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}};
  std::string labelFonts_[3] = {"celllabelLT", "celllabelRT", "celllabelRB"};
};

// The icon table's lookup as the dialog manager holds it: the texture name
// of an icon (empty: none) with its texel rectangle written to rect.
// Puts the icon into the slot through the installed lookup (count 0,
// count hidden); false when no lookup is installed or it gives no texture.
bool SetCellItemIcon(GUI_cell* grid, int32_t slot, int32_t iconId);

}  // namespace orvix::engine
