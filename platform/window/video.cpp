// Starting SDL's video once per process, and the display's modes.
#include "platform/window/video.h"

#include <SDL.h>

#include <algorithm>
#include <mutex>

#include "platform/window/x11_embed.h"

namespace platform::window {
namespace {

std::once_flag startOnce;
bool started = false;
std::string startError;

void start() {
  // Double clicks, text and the X events that the embedding reads come
  // through SDL's queue; the desktop keeps its mode when a fullscreen window
  // loses focus, so a failed or left fullscreen never changes it.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A click that gives the window the focus is a click too, as the render
  // windows' button handling expects.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    startError = SDL_GetError();
    return;
  }
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  installXErrorHandler();
  started = true;
}

DisplayMode describe(const SDL_DisplayMode& mode) {
  return {mode.w, mode.h, mode.refresh_rate, static_cast<int>(SDL_BITSPERPIXEL(mode.format)),
          static_cast<int>(SDL_BYTESPERPIXEL(mode.format))};
}

}  // namespace

void endThread() { SDL_TLSCleanup(); }

bool initialiseVideo(std::string* error) {
  std::call_once(startOnce, start);
  if (!started && error != nullptr) *error = startError;
  return started;
}

bool videoInitialised() { return started; }

std::vector<DisplayMode> displayModes() {
  std::vector<DisplayMode> modes;
  if (!started) return modes;
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
    modes.push_back(describe(mode));
  }
  return modes;
}

bool desktopMode(DisplayMode* result) {
  SDL_DisplayMode mode;
  if (!started || SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
  *result = describe(mode);
  return true;
}

bool usableBounds(Rect* bounds) {
  SDL_Rect rect;
  if (!started || SDL_GetDisplayUsableBounds(0, &rect) != 0) return false;
  *bounds = {rect.x, rect.y, rect.w, rect.h};
  return true;
}

std::string lastError() { return SDL_GetError(); }

}  // namespace platform::window
