#pragma once
// The general container control: the top widget of every dialog. It can be
// dragged when movable, gets close and help buttons from its style, measures
// its children and drives a vertical scroll bar (or grows to fit them).
#include "orvix/engine/gui/gui_scrollbar.h"

namespace orvix::engine {

class GUI_window : public Container {
 public:
  GUI_window();
  ~GUI_window() override;

  void onDestroy() override;
  void setBorder(const int32_t border[4]) override;
  void setRect(const int32_t rect[4]) override;
  void requestLayout() override;
  void setStyle(const char* name) override;
  void scrollTo(int32_t position, bool notify) override;
  int32_t processMouse(const MouseInput& input, Manager* manager) override;
  Widget* getScrollBar() override;
  void onScrollBarShown(bool shown) override;
  void onChildrenChanged() override { layoutDirty_ = true; }
  void updateLayout() override;

  void setMovable(bool movable) { movable_ = movable; }
  bool isMovable() const { return movable_; }
  void setCloseButtonVisible(bool visible);
  void setHelpButtonVisible(bool visible);
  // The close button with one reference added (null when none).
  orvix::utils::AutoRef<Widget> getCloseButton() const { return closeButton_; }
  Widget* getHelpButton() const { return helpButton_.get(); }
  int32_t getContentWidth() const { return contentWidth_; }
  int32_t getContentHeight() const { return contentHeight_; }
  bool isLayoutDirty() const { return layoutDirty_; }
  // The client area: the rectangle less the border margins.
  void getClientArea(int32_t area[4]) const;
  // The rectangle within which children get pointer input (empty: all).
  const int32_t* getViewRect() const { return viewRect_; }

 private:
  // Close (0) and help (1) rectangles of the style, scaled and anchored.
  void buttonRects(int32_t rects[2][4]) const;
  void placeButton(int which, const int32_t rect[4]);
  void placeButtons();
  void updateViewRect();
  int32_t handleCaptured(const MouseInput& input, Manager* manager);
  int32_t handleWheel(const MouseInput& input);
  bool pointerReachesChildren(const MouseInput& input) const;
  int32_t handlePress(const MouseInput& input, Manager* manager);

  int32_t lastPointerX_ = 0, lastPointerY_ = 0;
  bool movable_ = false;
  orvix::utils::AutoRef<Widget> closeButton_, helpButton_;
  bool closeButtonWanted_ = true, helpButtonWanted_ = true;
  bool closeButtonAvailable_ = false, helpButtonAvailable_ = false;
  int32_t contentWidth_ = 0, contentHeight_ = 0;
  orvix::utils::AutoRef<GUI_scrollbar> scrollBar_;
  bool layoutDirty_ = false;
  int32_t viewRect_[4] = {};
};

// Registers the toolkit's widget classes ("GUI_label", "GUI_button",
// "GUI_checkbox", "GUI_progressbar", "GUI_scrollbar", "GUI_window") with
// the object factory; the kernel must be initialised.
void RegisterGUIClasses();

}  // namespace orvix::engine
