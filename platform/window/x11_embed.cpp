// Embedding a window into a foreign X window with Xlib, and the X error
// handler that keeps a vanished window from ending the process.
#include "platform/window/x11_embed.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>
#include <cstdio>

#include "window_impl.h"

namespace platform::window {
namespace {

void writeToStandardError(const char* line) { std::fputs(line, stderr); }

std::atomic<ErrorSink> errorSink{writeToStandardError};
std::atomic<InfoSink> infoSink{writeToStandardError};
std::atomic<unsigned long> errorCount{0};
// Set while a query that may meet a missing window is asked: its error is
// the answer, not a fault, and is neither logged nor counted.
thread_local bool expectingErrors = false;
thread_local bool expectedErrorMet = false;

void logError(const char* caller, const char* what, unsigned long xWindow) {
  char line[256];
  std::snprintf(line, sizeof line, "[%s] Error: window 0x%lx %s.\n", caller, xWindow, what);
  errorSink.load()(line);
}

int onXError(Display* display, XErrorEvent* event) {
  if (expectingErrors) {
    expectedErrorMet = true;
    return 0;
  }
  char text[128] = "";
  XGetErrorText(display, event->error_code, text, sizeof text);
  char line[256];
  std::snprintf(line, sizeof line, "[X11] Error: %s (request %u, resource 0x%lx)\n", text,
                static_cast<unsigned>(event->request_code), event->resourceid);
  errorCount.fetch_add(1);
  errorSink.load()(line);
  return 0;
}

// Whether the window exists, asked on the connection without an error
// reaching the handler's count: a query about a gone window is expected.
bool sizeOn(Display* display, ::Window xWindow, int* width, int* height) {
  XSync(display, False);
  expectingErrors = true;
  expectedErrorMet = false;
  XWindowAttributes attributes;
  const Status ok = XGetWindowAttributes(display, xWindow, &attributes);
  XSync(display, False);
  expectingErrors = false;
  if (!ok || expectedErrorMet) return false;
  if (width != nullptr) *width = attributes.width;
  if (height != nullptr) *height = attributes.height;
  return true;
}

}  // namespace

void setErrorSink(ErrorSink sink) {
  errorSink.store(sink != nullptr ? sink : writeToStandardError);
}
void setInfoSink(InfoSink sink) { infoSink.store(sink != nullptr ? sink : writeToStandardError); }
void reportInfo(const char* line) { infoSink.load()(line); }

bool x11Of(SDL_Window* window, Display** display, unsigned long* xWindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  *display = info.info.x11.display;
  *xWindow = info.info.x11.window;
  return true;
}

bool setWindowClassHint(SDL_Window* window) {
  Display* display = nullptr;
  unsigned long xWindow = 0;
  if (!x11Of(window, &display, &xWindow)) return false;
  XClassHint hint{const_cast<char*>(kWindowResourceName), const_cast<char*>(kWindowResourceClass)};
  XSetClassHint(display, xWindow, &hint);
  XFlush(display);
  return true;
}

bool windowExistsOn(Display* display, unsigned long xWindow) {
  return sizeOn(display, xWindow, nullptr, nullptr);
}

void installXErrorHandler() { XSetErrorHandler(onXError); }

unsigned long xErrorCount() { return errorCount.load(); }

bool xWindowSize(unsigned long xWindow, int* width, int* height) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  const bool ok = sizeOn(display, xWindow, width, height);
  XCloseDisplay(display);
  return ok;
}

bool xWindowScreenRect(unsigned long xWindow, int* x, int* y, int* width, int* height) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  int left = 0;
  int top = 0;
  ::Window child = 0;
  const bool ok = sizeOn(display, xWindow, width, height) &&
                  XTranslateCoordinates(display, xWindow, DefaultRootWindow(display), 0, 0, &left,
                                        &top, &child) != 0;
  XCloseDisplay(display);
  if (!ok) return false;
  if (x != nullptr) *x = left;
  if (y != nullptr) *y = top;
  return true;
}

bool reparentInto(Window& window, unsigned long parent) {
  Window::Impl& impl = Window::Impl::of(window);
  Display* display = nullptr;
  ::Window child = 0;
  if (!x11Of(impl.window, &display, &child)) {
    logError("reparentInto", "is not an X window", 0);
    return false;
  }
  if (impl.embedDisplay != nullptr) endEmbedding(impl);
  Display* own = XOpenDisplay(nullptr);
  int width = 0;
  int height = 0;
  if (own == nullptr || !sizeOn(own, parent, &width, &height)) {
    if (own != nullptr) XCloseDisplay(own);
    logError("reparentInto", "does not exist", parent);
    return false;
  }
  XSelectInput(own, parent, StructureNotifyMask);
  XSync(own, False);
  impl.embedDisplay = own;
  impl.parent = parent;
  // The window system keeps its own idea of the position and applies it on
  // later changes: it learns (0, 0) first, and the window is put there once
  // more after the size change.
  SDL_SetWindowPosition(impl.window, 0, 0);
  XReparentWindow(display, child, parent, 0, 0);
  SDL_SetWindowSize(impl.window, width, height);
  XMoveWindow(display, child, 0, 0);
  XSync(display, False);
  return true;
}

void endEmbedding(Window::Impl& impl) {
  if (impl.embedDisplay == nullptr) return;
  // Stop hearing about the parent (it may be gone already: the handler logs).
  XSelectInput(impl.embedDisplay, impl.parent, NoEventMask);
  XCloseDisplay(impl.embedDisplay);
  impl.embedDisplay = nullptr;
  impl.parent = 0;
}

bool unparent(Window& window) {
  Window::Impl& impl = Window::Impl::of(window);
  Display* display = nullptr;
  ::Window child = 0;
  if (impl.embedDisplay == nullptr || !x11Of(impl.window, &display, &child)) return false;
  endEmbedding(impl);
  XReparentWindow(display, child, DefaultRootWindow(display), 0, 0);
  XSync(display, False);
  return true;
}

void syncWithServer(Window& window) {
  Display* display = nullptr;
  ::Window xWindow = 0;
  if (x11Of(Window::Impl::sdl(window), &display, &xWindow)) XSync(display, False);
}

bool followParentSize(Window& window) {
  Window::Impl& impl = Window::Impl::of(window);
  if (impl.embedDisplay == nullptr) return false;
  // The round trip brings in every event the server made before it, so a
  // resize that another client has finished is always seen.
  XSync(impl.embedDisplay, False);
  int width = -1;
  int height = -1;
  while (XPending(impl.embedDisplay) > 0) {
    XEvent event;
    XNextEvent(impl.embedDisplay, &event);
    if (event.type != ConfigureNotify || event.xconfigure.window != impl.parent) continue;
    width = event.xconfigure.width;
    height = event.xconfigure.height;
  }
  int current = 0;
  int currentHeight = 0;
  SDL_GetWindowSize(impl.window, &current, &currentHeight);
  if (width <= 0 || height <= 0 || (width == current && height == currentHeight)) return false;
  Display* display = nullptr;
  ::Window child = 0;
  if (!x11Of(impl.window, &display, &child)) return false;
  // Sized by the X server alone, at (0, 0): the window system keeps the
  // window's place in root coordinates and puts a child it resizes itself
  // at that place inside its parent, away from the corner of a parent that
  // does not stand in the screen's corner.
  XMoveResizeWindow(display, child, 0, 0, static_cast<unsigned>(width),
                    static_cast<unsigned>(height));
  XSync(display, False);
  // The window system learns the size from the server's notice and reports
  // it as a size change of its own.
  SDL_PumpEvents();
  return true;
}

}  // namespace platform::window
