#pragma once
// Reads a window's state property the way another program would: whether
// `_NET_WM_STATE` names full screen.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace orvix::test {

inline bool statesFullScreen(Display* display, unsigned long xWindow) {
  const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  const Atom entry = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  bool named = false;
  if (XGetWindowProperty(display, xWindow, state, 0, 64, False, XA_ATOM, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr) {
    const Atom* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) named |= atoms[i] == entry;
    XFree(data);
  }
  return named;
}

}  // namespace orvix::test
