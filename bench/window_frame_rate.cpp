// The frames a window shows, counted from the X server's damage reports.
#include "window_frame_rate.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <chrono>
#include <cstring>
#include <type_traits>

namespace orvix::bench {
namespace {

static_assert(std::is_same_v<XWindowId, Window>, "XWindowId must be X11's Window");

// The first mapped window with the title below the window, or 0.
Window FindWindowTitled(Display* display, Window window, const char* title) {
  char* name = nullptr;
  if (XFetchName(display, window, &name) && name != nullptr) {
    const bool match = std::strcmp(name, title) == 0;
    XFree(name);
    if (match) return window;
  }
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  // A window that vanished during the walk counts as a subtree without a match, and the search
  // goes on with its siblings.
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i)
    found = FindWindowTitled(display, children[i], title);
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace

double WindowFramesPerSecond(XWindowId window, const char* title, double seconds) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return -1;
  // Windows of other programs may go while the tree is walked.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  int eventBase = 0, errorBase = 0;
  if (!XDamageQueryExtension(display, &eventBase, &errorBase)) {
    XCloseDisplay(display);
    return -1;
  }
  using Clock = std::chrono::steady_clock;
  const auto lookUntil = Clock::now() + std::chrono::seconds(5);
  while (window == 0 && Clock::now() < lookUntil) {
    window = FindWindowTitled(display, DefaultRootWindow(display), title);
    if (window == 0) poll(nullptr, 0, 10);
  }
  if (window == 0) {
    XCloseDisplay(display);
    return -1;
  }
  // This level reports only when the damage region turns from empty to non-empty, so drawing that
  // lands before the subtraction below merges into one report.
  const Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
  // Waits until the server has handled the creation before the clock starts; False keeps events
  // that are already queued.
  XSync(display, False);
  long frames = 0;
  const auto start = Clock::now();
  const auto end = start + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != eventBase + XDamageNotify) continue;
      ++frames;
      // Empties the region; without this the first report would be the last. The request is sent
      // when XPending next finds the queue empty and flushes.
      XDamageSubtract(display, damage, None, None);
    }
    // Sleeps only once Xlib's own queue is drained, as events already read no longer wake the
    // socket. The 2 ms limit keeps the end time checked on an idle window.
    pollfd wait{ConnectionNumber(display), POLLIN, 0};
    poll(&wait, 1, 2);
  }
  XDamageDestroy(display, damage);
  XCloseDisplay(display);
  // For example, 120 reports over 2 seconds give 60.
  return static_cast<double>(frames) / seconds;
}

}  // namespace orvix::bench
