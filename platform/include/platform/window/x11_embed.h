#pragma once
// What the window system's library does not offer for a window inside
// another program's window, done with Xlib: making it a child of a foreign
// window, following the parent's size, and the X error handler that turns a
// vanished window into an Error line instead of ending the process.
#include <cstdint>
#include <string>

namespace platform::window {

class Window;

// Where the layer's Error lines go (the engine plugs its logger in); the
// default writes to standard error. Called on the thread that met the error.
using ErrorSink = void (*)(const char* line);
void setErrorSink(ErrorSink sink);
// Where the layer's Info lines go (refused host messages); the default
// writes to standard error too.
using InfoSink = void (*)(const char* line);
void setInfoSink(InfoSink sink);

// Installs the X error handler that logs instead of ending the process
// (done by initialiseVideo as well). Returns the count of X errors met.
void installXErrorHandler();
unsigned long xErrorCount();

// Makes the window a child of the X window `parent` at (0, 0), filling the
// parent's size, and starts following the parent's size changes. False with
// an Error line when the parent does not exist.
bool reparentInto(Window& window, unsigned long parent);
// Makes the window top-level again and stops following.
bool unparent(Window& window);
// The size of any X window; false when it does not exist.
bool xWindowSize(unsigned long xWindow, int* width, int* height);
// The client area of any X window in screen coordinates (its origin on the
// root window and its size); false when it does not exist.
bool xWindowScreenRect(unsigned long xWindow, int* x, int* y, int* width, int* height);
// Waits until the X server has carried out every request the window system
// sent for this window (drawing included), so that another connection sees
// the result.
void syncWithServer(Window& window);
// Reads the parent's structure events queued for this window's embedding
// and makes the window fill the parent again, at (0, 0), wherever the
// parent stands on the screen; true when the size changed. The window's
// size message is then queued.
bool followParentSize(Window& window);

}  // namespace platform::window
