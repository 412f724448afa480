// A key press as GTK hands it to a window's key handler, for tests that
// call the handlers directly.
#pragma once

#include <gdk/gdk.h>

namespace orvix::test {

inline GdkEventKey KeyPress(guint keyval, guint state = 0) {
  GdkEventKey event{};
  event.type = GDK_KEY_PRESS;
  event.keyval = keyval;
  event.state = state;
  return event;
}

}  // namespace orvix::test
