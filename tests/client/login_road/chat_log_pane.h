// The chat log of the sample (gui/chatlog.xml, 236 pixels above the
// bottom of the 640 x 480 frame, at 8, 244) as the screen tests read it:
// its main pane's rows and columns, where the pointer hovers it so that it
// shows, and the pane's pixels near a colour.
#pragma once

#include <cstdint>

#include "support/login_dialog_places.h"

namespace chat_log_pane {

constexpr int kPaneLeft = 8, kPaneRight = 428, kPaneTop = 302, kPaneBottom = 402;
constexpr int kLogHoverX = 220, kLogHoverY = 350;
// A point of the first tab button, which shows once the log has faded in.
constexpr int kTabX = 20, kTabY = 414;
constexpr int kTextTolerance = 24;
// Enough pixels of a colour for a line of text in it.
constexpr int kTextPixels = 12;

// The main pane's pixels near the colour, and the first of them.
struct ColourFound {
  int count = 0;
  int x = -1, y = -1;
};
inline ColourFound FindInPane(const orvix::test::PixelAt& pixel, uint32_t colour) {
  ColourFound found;
  for (int y = kPaneTop; y < kPaneBottom; ++y)
    for (int x = kPaneLeft; x < kPaneRight; ++x)
      if (orvix::test::NearColour(pixel(x, y), colour, kTextTolerance)) {
        if (found.count++ == 0) found.x = x, found.y = y;
      }
  return found;
}

}  // namespace chat_log_pane
