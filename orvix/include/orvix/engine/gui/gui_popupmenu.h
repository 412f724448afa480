#pragma once
// The popup-menu control: a window holding a column of item buttons. A
// press in the item band reports the item's index (event 3) and hides the
// menu; a press outside the menu hides it too. State 4 means pressed on
// the menu itself.
#include <vector>

#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_window.h"

namespace orvix::engine {

class GUI_popupmenu : public GUI_window {
 public:
  static constexpr int32_t kStatePressedOnMenu = 4;

  ~GUI_popupmenu() override;

  void setVisible(bool show) override;
  int32_t processMouse(const MouseInput& input, Manager* manager) override;
  void onDestroy() override;

  // Appends an item button (in use, a child of the menu) with the caption
  // in the internal code page; null when the manager makes none. The next
  // layout places it.
  GUI_button* appendItem(const char* caption);
  void setItemSpacing(int32_t spacing);
  void setTopOffset(int32_t offset);
  void setItemSize(int32_t width, int32_t height);
  int32_t getItemSpacing() const { return itemSpacing_; }
  int32_t getTopOffset() const { return topOffset_; }
  int32_t getItemWidth() const { return itemWidth_; }
  int32_t getItemHeight() const { return itemHeight_; }
  int32_t getPressX() const { return pressX_; }
  int32_t getPressY() const { return pressY_; }
  const std::vector<orvix::utils::AutoRef<GUI_button>>& items() const { return items_; }
  // Places the in-use items from topOffset down, centred; items that do
  // not fit are hidden.
  void layoutItems();
  // The item index under a client y; false (no item) outside the item
  // band or when the pitch is 0 or less.
  bool itemIndexAt(int32_t clientX, int32_t clientY, int32_t* index) const;

 private:
  int32_t moveFocusKey(const MouseInput& input, Manager* manager);
  void clickItem(const MouseInput& input);
  int32_t testSelf(const MouseInput& input, Manager* manager, bool* done);

  int32_t itemSpacing_ = 0;
  int32_t topOffset_ = 0;
  int32_t itemWidth_ = 0;
  int32_t itemHeight_ = 0;
  int32_t pressX_ = 0, pressY_ = 0;
  std::vector<orvix::utils::AutoRef<GUI_button>> items_;
};

}  // namespace orvix::engine
