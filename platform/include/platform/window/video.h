#pragma once
// The video side of the operating-system layer: starting the window system
// once per process, and the display's modes and work area. Windows, their GL
// contexts and their events live in window.h, gl_context.h and event_pump.h.
#include <cstdint>
#include <string>
#include <vector>

namespace platform::window {

struct DisplayMode {
  int width = 0;
  int height = 0;
  int refreshRate = 0;  // Hz, 0 when unknown
  int bitsPerPixel = 0;
  // The bytes a pixel takes: a 24-bit X screen reports 24 bits in 4 bytes.
  int bytesPerPixel = 0;
};

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Starts the window system (video and events) the first time; later calls
// only report whether it is up. False with the reason in *error when no
// display can be opened. It stays up until the process ends, so that the GL
// library stays loaded for the leak check at exit.
bool initialiseVideo(std::string* error = nullptr);
bool videoInitialised();
// Frees the window system's state of the calling thread (which GL context
// is current on it, among others). A thread that the window system did not
// start and that made a context current calls this before it ends;
// otherwise that state is never freed.
void endThread();

// Every mode the first display offers, in the window system's order
// (largest first); empty when none.
std::vector<DisplayMode> displayModes();
// The mode the desktop runs in; false when it cannot be read.
bool desktopMode(DisplayMode* mode);
// The part of the desktop not taken by panels; false when it cannot be read.
bool usableBounds(Rect* bounds);
// The last error text of the window system ("" when none).
std::string lastError();

}  // namespace platform::window
