#pragma once
// The page bar: a button-like strip whose left and right arrows, and the
// mouse wheel over it, step a page number between a minimum and a maximum.
// Its caption reads "%d/%d" (page and maximum) when it is made; later page
// changes only flag the caption changed, for a dialog to write its own.
// The two arrow areas are the "arrow" part of the bar's style (width and
// height), at the left and the right end, vertically centred.
#include "orvix/engine/gui/gui_basic_controls.h"

namespace orvix::engine {

class GUI_pagebar : public GUI_button {
 public:
  enum ArrowState : int32_t { kArrowNone = 0, kArrowLeft = 1, kArrowRight = 2 };

  GUI_pagebar();
  ~GUI_pagebar() override;

  void onCaptionChanged() override { customCaption_ = true; }
  void setRect(const int32_t rect[4]) override;
  void setStyle(const char* name) override;
  int32_t processMouse(const MouseInput& input, Manager* manager) override;

  // Above the minimum only.
  void setMax(int32_t max);
  // Below the maximum only.
  void setMin(int32_t min);
  // Within minimum..maximum only; the step is taken in 64 bits, so that a
  // page at the end of the int32 range cannot wrap into the range.
  void setPage(int64_t page);
  void setArrowState(int32_t state);
  void setCustomCaption(bool custom);

  int32_t getMax() const { return max_; }
  int32_t getMin() const { return min_; }
  int32_t getPage() const { return page_; }
  int32_t getArrowState() const { return arrowState_; }
  bool isCustomCaption() const { return customCaption_; }
  const int32_t* leftArrowArea() const { return leftArrow_; }
  const int32_t* rightArrowArea() const { return rightArrow_; }

 private:
  void placeArrows();
  int32_t pointerInside(const MouseInput& input, Manager* manager);

  int32_t min_ = 1;
  int32_t max_ = 100;
  int32_t page_ = 1;
  int32_t arrowState_ = kArrowNone;
  bool customCaption_ = false;
  int32_t leftArrow_[4] = {1, 0, 0, 0};
  int32_t rightArrow_[4] = {1, 0, 0, 0};
};

}  // namespace orvix::engine
