#pragma once
// The private side of a Window: the SDL window and the embedding state that
// the X11 calls keep with it.
#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/window/window.h"

struct _XDisplay;

namespace platform::window {

struct Window::Impl {
  SDL_Window* window = nullptr;
  // The embedding's own X connection (null when not embedded): it selects
  // the parent's structure events, so they never mix into SDL's queue.
  _XDisplay* embedDisplay = nullptr;
  unsigned long parent = 0;
  // Where the window was before it went full screen without a window
  // manager, to come back to (false while nothing is kept).
  bool keptWindowed = false;
  int windowedX = 0;
  int windowedY = 0;
  int windowedWidth = 0;
  int windowedHeight = 0;

  static SDL_Window* sdl(const Window& w) { return w.impl_->window; }
  static Impl& of(Window& w) { return *w.impl_; }
};

// Called by the window's destructor when it is still embedded.
void endEmbedding(Window::Impl& impl);

// The X connection and window of an SDL window; false when it is not X.
bool x11Of(SDL_Window* window, _XDisplay** display, unsigned long* xWindow);

// Whether the X window exists, asked without an X error being logged.
bool windowExistsOn(_XDisplay* display, unsigned long xWindow);

// Full screen where no window manager answers the request: the window is
// placed over the display itself and its state says so, as a manager
// would do; leaving puts it back where it was. Both do nothing (and
// answer false) when a manager runs or the window is not X.
bool coverDisplayWithoutManager(Window::Impl& impl, int x, int y, int width, int height);
bool restoreWindowedWithoutManager(Window::Impl& impl);

// Gives the X window of an SDL window the layer's class hint; false when
// the window system is not X.
bool setWindowClassHint(SDL_Window* window);

// One line to the layer's Info sink.
void reportInfo(const char* line);

// The window message a window-system event of X carries (a host's mode
// request to one of our windows); false for every other event, with an
// Info line when it was a message of the host protocol that is refused.
bool hostMessageFromEvent(const SDL_SysWMmsg& event, Message* message);

}  // namespace platform::window
