#pragma once
// Where the debugger's windows go around the main window: the source
// window below it, the file list below that, the watch and call stack
// windows beside the file list, the breakpoint list at the source window's
// right edge, the log window at the main window's right edge at the top of
// the screen. Sizes stay; only positions change.
#include <gtk/gtk.h>

namespace orvix::script::debugger::ui {

struct WindowRect {
  int x = 0, y = 0, width = 0, height = 0;
  int right() const { return x + width; }
  int bottom() const { return y + height; }
};

struct WindowPlaces {
  WindowRect main, source, files, watch, callStack, breakpoints, log;
};

// Moves every rectangle but main's to its place.
void PlaceWindows(WindowPlaces& places);

// The windows (null ones are left out; a missing source window counts as
// an empty one below the main window): read their rectangles, place them,
// move them there and raise each moved one.
struct LayoutWindows {
  GtkWidget *main, *source, *files, *watch, *callStack, *breakpoints, *log;
};
void ApplyLayout(const LayoutWindows& windows);

}  // namespace orvix::script::debugger::ui
