#pragma once
// The private side of a Window: the SDL window and the embedding state that
// the X11 calls keep with it.
#include <SDL.h>

#include "platform/window/window.h"

struct _XDisplay;

namespace platform::window {

struct Window::Impl {
  SDL_Window* window = nullptr;
  // The embedding's own X connection (null when not embedded): it selects
  // the parent's structure events, so they never mix into SDL's queue.
  _XDisplay* embedDisplay = nullptr;
  unsigned long parent = 0;

  static SDL_Window* sdl(const Window& w) { return w.impl_->window; }
  static Impl& of(Window& w) { return *w.impl_; }
};

// Called by the window's destructor when it is still embedded.
void endEmbedding(Window::Impl& impl);

}  // namespace platform::window
