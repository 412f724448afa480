#pragma once
// A bar holding an integer position between a minimum and a maximum, moved
// by its arrows, its track, its thumb and the wheel; every change posts
// event 14 and tells the owning widget to scroll.
#include "orvix/engine/gui/container.h"

namespace orvix::engine {

class GUI_scrollbar : public Container {
 public:
  enum Part : int32_t {
    kPartNone = 0,
    kPartArrow1 = 1,
    kPartArrow2 = 2,
    kPartTrack = 3,
    kPartThumb = 4
  };

  using Container::setPosition;  // the widget's placement

  // Stores 0 (horizontal) or 1 (vertical); other values are ignored.
  void setKind(int32_t kind);
  int32_t getKind() const { return kind_; }
  // Ignored below min; else stores it and pulls the position down to it.
  void setMax(int32_t max);
  int32_t getMax() const { return max_; }
  int32_t getMin() const { return min_; }
  void setPageStep(int32_t step) { pageStep_ = step; }
  // Clamped to min..max; event 14 when notify and the position changed;
  // the owner scrolls when scrollOwner.
  void setPosition(int32_t position, bool scrollOwner, bool notify);
  int32_t getPosition() const { return position_; }
  void setOwner(Widget* owner) { owner_ = owner; }
  Widget* getOwner() const { return owner_; }
  int32_t getDragPart() const { return dragPart_; }
  // Whether the node blinks the second arrow while the position is below
  // the range: on from the start, a dialog may clear it.
  void setBlink(bool blink) { blink_ = blink; }
  bool getBlink() const { return blink_ != 0; }
  // The part rectangles in the bar's own coordinates.
  const int32_t* partRect(int32_t part) const;

  void setRect(const int32_t rect[4]) override;
  void setStyle(const char* name) override;
  int32_t processMouse(const MouseInput& input, Manager* manager) override;
  void layout();
  void layoutThumb();

 private:
  int32_t pressPart(const MouseInput& input, Manager* manager, int64_t* target);
  void dragThumb(const MouseInput& input);
  // Clamps, posts event 14 and lays the thumb out when the position changes.
  void moveTo(int64_t target);

  int32_t kind_ = 1;
  int32_t position_ = 0;
  int32_t min_ = 0;
  int32_t max_ = 1;
  int32_t pageStep_ = 1;
  int32_t dragPart_ = kPartNone;
  uint8_t blink_ = 1;
  int32_t arrow1_[4] = {}, arrow2_[4] = {}, track_[4] = {}, thumb_[4] = {};
  Widget* owner_ = nullptr;
};

// Makes the scroll bar of a scrolling container: a hidden "scrollbar"
// sibling named after the owner + "_scrollbar". False for a null owner or
// one without a manager; bar is null when the manager made no scroll bar.
bool createScrollBar(Widget* owner, orvix::utils::AutoRef<GUI_scrollbar>* bar);

}  // namespace orvix::engine
