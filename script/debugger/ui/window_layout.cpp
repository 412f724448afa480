/*
 * Computes window positions from the sizes GTK reports, then applies them. ApplyLayout reads all
 * rectangles, lets PlaceWindows work on plain numbers, and moves every window but main, the fixed
 * point.
 */
#include "window_layout.h"

namespace orvix::script::debugger::ui {
namespace {

constexpr int kBreakpointsAboveSourceBottom = 187;

WindowRect rectOf(GtkWidget* window) {
  WindowRect rect;
  // An absent window counts as an empty rectangle, so the others can still be placed.
  if (!window) return rect;
  gtk_window_get_position(GTK_WINDOW(window), &rect.x, &rect.y);
  gtk_window_get_size(GTK_WINDOW(window), &rect.width, &rect.height);
  return rect;
}

void moveTo(GtkWidget* window, const WindowRect& rect) {
  if (!window) return;
  gtk_window_move(GTK_WINDOW(window), rect.x, rect.y);
  if (GdkWindow* gdk = gtk_widget_get_window(window)) gdk_window_raise(gdk);
}

}  // namespace

// Order matters: source and files get their positions before their edges are used. With main at
// (10, 20), 100 high, and source 300 high, source.y is 120 and files.y 420.
void PlaceWindows(WindowPlaces& p) {
  p.source.x = p.main.x;
  p.source.y = p.main.bottom();
  p.files.x = p.main.x;
  p.files.y = p.source.bottom();
  p.watch.x = p.files.right() - 1;
  p.watch.y = p.source.bottom();
  p.callStack.x = p.source.right();
  p.callStack.y = p.source.bottom();
  p.breakpoints.x = p.source.right();
  // For a source bottom of 420 this gives 233.
  p.breakpoints.y = p.source.bottom() - kBreakpointsAboveSourceBottom;
  p.log.x = p.main.right();
  p.log.y = 0;
}

void ApplyLayout(const LayoutWindows& w) {
  if (!w.main) return;
  WindowPlaces places{rectOf(w.main),      rectOf(w.source),      rectOf(w.files), rectOf(w.watch),
                      rectOf(w.callStack), rectOf(w.breakpoints), rectOf(w.log)};
  PlaceWindows(places);
  moveTo(w.source, places.source);
  moveTo(w.files, places.files);
  moveTo(w.watch, places.watch);
  moveTo(w.callStack, places.callStack);
  moveTo(w.breakpoints, places.breakpoints);
  moveTo(w.log, places.log);
}

}  // namespace orvix::script::debugger::ui
