// Full screen on an X server without a window manager. SDL asks the
// manager for the full-screen state; with none running nobody answers and
// the window keeps its windowed size while the picture is drawn for the
// screen. Here the window is then moved over the display directly and its
// state property is written the way a manager keeps it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <SDL.h>

#include <vector>

#include "window_impl.h"

namespace platform::window {
namespace {

// The one window a property of that window names; 0 without one.
::Window windowProperty(Display* display, ::Window of, Atom property) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  ::Window named = 0;
  if (XGetWindowProperty(display, of, property, 0, 1, False, XA_WINDOW, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr) {
    if (type == XA_WINDOW && format == 32 && count == 1)
      named = *reinterpret_cast<const ::Window*>(data);
    XFree(data);
  }
  return named;
}

// A manager that follows the common hints names its check window on the
// root and again on that window; a name left behind by a manager that has
// gone points at a window that no longer exists or no longer names itself.
bool managerRuns(Display* display) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  const ::Window named = windowProperty(display, DefaultRootWindow(display), check);
  if (named == 0 || !windowExistsOn(display, named)) return false;
  return windowProperty(display, named, check) == named;
}

// Writes the window's state with or without the full-screen entry, keeping
// the other entries.
void writeFullscreenState(Display* display, ::Window xWindow, bool fullscreen) {
  const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  const Atom entry = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  std::vector<Atom> kept;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, xWindow, state, 0, 64, False, XA_ATOM, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr) {
    if (type == XA_ATOM && format == 32) {
      const Atom* atoms = reinterpret_cast<const Atom*>(data);
      for (unsigned long i = 0; i < count; ++i)
        if (atoms[i] != entry) kept.push_back(atoms[i]);
    }
    XFree(data);
  }
  if (fullscreen) kept.push_back(entry);
  XChangeProperty(display, xWindow, state, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(kept.data()),
                  static_cast<int>(kept.size()));
}

}  // namespace

bool coverDisplayWithoutManager(Window::Impl& impl, int x, int y, int width, int height) {
  Display* display = nullptr;
  unsigned long xWindow = 0;
  if (!x11Of(impl.window, &display, &xWindow) || managerRuns(display)) return false;
  writeFullscreenState(display, xWindow, true);
  XMoveResizeWindow(display, xWindow, x, y, static_cast<unsigned>(width),
                    static_cast<unsigned>(height));
  XRaiseWindow(display, xWindow);
  XSync(display, False);
  return true;
}

bool restoreWindowedWithoutManager(Window::Impl& impl) {
  if (!impl.keptWindowed) return false;
  impl.keptWindowed = false;
  Display* display = nullptr;
  unsigned long xWindow = 0;
  if (!x11Of(impl.window, &display, &xWindow) || managerRuns(display)) return false;
  writeFullscreenState(display, xWindow, false);
  // Through SDL, so that its own idea of the window's size follows.
  SDL_SetWindowSize(impl.window, impl.windowedWidth, impl.windowedHeight);
  SDL_SetWindowPosition(impl.window, impl.windowedX, impl.windowedY);
  XSync(display, False);
  return true;
}

}  // namespace platform::window
