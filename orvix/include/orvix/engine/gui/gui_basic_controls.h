#pragma once
// The simplest controls: label (with hyperlinks), button, check box and
// progress bar.
#include "orvix/engine/gui/container.h"

namespace orvix::engine {

// A caption that ignores presses until it is enabled; with hyper text it
// acts as a hyperlink and tells its parent (event 9).
class GUI_label : public Widget {
 public:
  GUI_label();
  int32_t processMouse(const MouseInput& input, Manager* manager) override;
};

// A plain clickable widget.
class GUI_button : public Widget {
 public:
  int32_t processMouse(const MouseInput& input, Manager* manager) override {
    return Widget::processMouse(input, manager);
  }

 protected:
  int32_t buttonValue1_ = 0;  // used by controls derived from the button
  int32_t buttonValue2_ = 0;
};

// A box that a left click checks and unchecks; its own double-click limit
// is 400 ms, and it shows colour slot 4 while checked in state 0.
class GUI_checkbox : public Widget {
 public:
  static constexpr uint32_t kDoubleClickLimit = 400;

  GUI_checkbox();
  void setChecked(bool checked);
  bool isChecked() const { return checked_ != 0; }
  void setAutoCheck(bool autoCheck) { autoCheck_ = autoCheck; }
  bool getAutoCheck() const { return autoCheck_ != 0; }
  void setCaptionCentred(uint32_t centred);
  uint32_t getCaptionCentred() const { return captionCentred_; }
  bool isDragOver() const { return dragOver_ != 0; }

  void setStyle(const char* name) override;
  // -1 picks the slot for the state (4 when checked and normal); any other
  // slot outside 0..4 is refused with an Info line.
  void applyStateColor(int32_t slot) override;
  int32_t processMouse(const MouseInput& input, Manager* manager) override;

 private:
  int32_t releaseCaptured(const MouseInput& input, Manager* manager);

  uint32_t captionCentred_ = 0;
  uint8_t checked_ = 0;
  uint8_t autoCheck_ = 1;
  uint8_t dragOver_ = 0;
};

// A bar filled value / (max - min) of its width by its node.
class GUI_progressbar : public Container {
 public:
  GUI_progressbar();
  void setRange(int32_t min, int32_t max, int32_t value);
  void setRect(const int32_t rect[4]) override { Container::setRect(rect); }
  int32_t getMin() const { return min_; }
  int32_t getMax() const { return max_; }
  int32_t getValue() const { return value_; }

 private:
  int32_t min_ = 1;
  int32_t max_ = 100;
  int32_t value_ = 100;
};

}  // namespace orvix::engine
