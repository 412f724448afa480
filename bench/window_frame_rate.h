#pragma once
// The frames a window shows on the X server: the damage the server reports
// for the window, one report a frame (each report is taken back at once),
// counted over a time. Both programs of a comparison are measured alike.
// The X headers stay in window_frame_rate.cpp: their macros (None, Status,
// Bool, ...) break GoogleTest's headers, which the benchmarks' harnesses
// include, so a window goes by its X id here.

namespace orvix::bench {

using XWindowId = unsigned long;  // X11's Window

// Frames a second that the window (or, for 0, the first window with the
// title, waited for up to five seconds) shows over the seconds; negative
// when the window or the damage extension is missing.
double WindowFramesPerSecond(XWindowId window, const char* title, double seconds);

}  // namespace orvix::bench
