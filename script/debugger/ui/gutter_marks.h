#pragma once
// The pictures of the source window's gutter, drawn by the program: the
// breakpoint dot (a red circle filling a square of one line height) and the
// current-line arrow (12 by 12 pixels, centred in such a square), both on a
// transparent ground.
#include <gdk-pixbuf/gdk-pixbuf.h>

namespace orvix::script::debugger::ui {

constexpr int kArrowSize = 12;
// The arrow's fill colour, 0xRRGGBB.
constexpr unsigned kArrowColour = 0xFFFF00;

// New pictures of size by size pixels (size at least kArrowSize); the
// caller owns them.
GdkPixbuf* DrawBreakpointDot(int size);
GdkPixbuf* DrawCurrentLineArrow(int size);
// The arrow over the dot: the stop on a line with a breakpoint.
GdkPixbuf* DrawArrowOverDot(int size);

}  // namespace orvix::script::debugger::ui
