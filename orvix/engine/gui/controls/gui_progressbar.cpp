// The progress bar's range.
#include "orvix/engine/gui/gui_basic_controls.h"

namespace orvix::engine {

// Starts the bar in white and stores minimum, maximum and value exactly as given, marking it dirty
// each time.
GUI_progressbar::GUI_progressbar() { setColor(255, 255, 255, 255); }

void GUI_progressbar::setRange(int32_t min, int32_t max, int32_t value) {
  min_ = min;
  setDirty(true);
  max_ = max;
  setDirty(true);
  value_ = value;
  setDirty(true);
}

}  // namespace orvix::engine
