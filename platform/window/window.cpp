// Top-level windows on SDL: creation, frame, size and fullscreen state.
#include "platform/window/window.h"

#include <SDL_syswm.h>

#include <cstring>
#include <map>
#include <mutex>

#include "platform/codepage.h"
#include "window_impl.h"

namespace platform::window {
namespace {

uint32_t sdlFlags(uint32_t flags) {
  uint32_t result = 0;
  if (flags & kResizable) result |= SDL_WINDOW_RESIZABLE;
  if (flags & kBorderless) result |= SDL_WINDOW_BORDERLESS;
  if (flags & kFullscreen) result |= SDL_WINDOW_FULLSCREEN;
  result |= (flags & kHidden) ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (flags & kOpenGL) result |= SDL_WINDOW_OPENGL;
  return result;
}

// The open windows by X window id; windows live on the thread that pumps.
std::map<unsigned long, Window*>& byNativeId() {
  static std::map<unsigned long, Window*> windows;
  return windows;
}

// Whether the display offers a mode of exactly that size.
bool displayOffers(int width, int height) {
  for (const DisplayMode& mode : displayModes()) {
    if (mode.width == width && mode.height == height) return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<Window> Window::create(const char* title, int x, int y, int width, int height,
                                       uint32_t flags) {
  if (!videoInitialised()) {
    SDL_SetError("the window system is not started");
    return nullptr;
  }
  if ((flags & kFullscreen) && !displayOffers(width, height)) {
    SDL_SetError("the display offers no %dx%d mode", width, height);
    return nullptr;
  }
  // Made hidden, so that the class hint is there before the window maps.
  SDL_Window* sdl = SDL_CreateWindow(title, x, y, width, height, sdlFlags(flags | kHidden));
  if (sdl == nullptr) return nullptr;
  setWindowClassHint(sdl);
  if (!(flags & kHidden)) SDL_ShowWindow(sdl);
  auto impl = std::make_unique<Impl>();
  impl->window = sdl;
  return std::unique_ptr<Window>(new Window(std::move(impl)));
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
  SDL_SetWindowData(impl_->window, "platform.window", this);
  const unsigned long xWindow = nativeId();
  if (xWindow != 0) byNativeId()[xWindow] = this;
}

Window::~Window() {
  byNativeId().erase(nativeId());
  if (impl_->embedDisplay != nullptr) endEmbedding(*impl_);
  SDL_DestroyWindow(impl_->window);
}

Window* Window::fromNativeId(unsigned long xWindow) {
  const auto found = byNativeId().find(xWindow);
  return found == byNativeId().end() ? nullptr : found->second;
}

Window* Window::fromId(uint32_t id) {
  SDL_Window* sdl = SDL_GetWindowFromID(id);
  if (sdl == nullptr) return nullptr;
  return static_cast<Window*>(SDL_GetWindowData(sdl, "platform.window"));
}

uint32_t Window::id() const { return SDL_GetWindowID(impl_->window); }

unsigned long Window::nativeId() const {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(impl_->window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return info.info.x11.window;
}

uint32_t Window::flags() const {
  const uint32_t sdl = SDL_GetWindowFlags(impl_->window);
  uint32_t result = 0;
  if (sdl & SDL_WINDOW_RESIZABLE) result |= kResizable;
  if (sdl & SDL_WINDOW_BORDERLESS) result |= kBorderless;
  if (sdl & SDL_WINDOW_FULLSCREEN) result |= kFullscreen;
  if (sdl & SDL_WINDOW_HIDDEN) result |= kHidden;
  if (sdl & SDL_WINDOW_OPENGL) result |= kOpenGL;
  return result;
}

void Window::clientSize(int* width, int* height) const {
  SDL_GetWindowSize(impl_->window, width, height);
}
void Window::position(int* x, int* y) const { SDL_GetWindowPosition(impl_->window, x, y); }
void Window::setTitle(const char* title) { SDL_SetWindowTitle(impl_->window, title); }
bool Window::setIcon(const uint32_t* pixels, int width, int height) {
  if (pixels == nullptr || width < 1 || height < 1 || width > 4096 || height > 4096) return false;
  // SDL copies the pixels into the window's icon property: the surface only
  // lends them for the call.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceFrom(const_cast<uint32_t*>(pixels), width, height, 32, width * 4,
                               0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u);
  if (surface == nullptr) return false;
  SDL_SetWindowIcon(impl_->window, surface);
  SDL_FreeSurface(surface);
  return true;
}
void Window::setClientSize(int width, int height) {
  SDL_SetWindowSize(impl_->window, width, height);
}
void Window::setPosition(int x, int y) { SDL_SetWindowPosition(impl_->window, x, y); }
void Window::setBordered(bool bordered) {
  SDL_SetWindowBordered(impl_->window, bordered ? SDL_TRUE : SDL_FALSE);
}
void Window::setResizable(bool resizable) {
  SDL_SetWindowResizable(impl_->window, resizable ? SDL_TRUE : SDL_FALSE);
}

bool Window::setFullscreen(bool fullscreen, const DisplayMode* mode) {
  if (!fullscreen) {
    if (SDL_SetWindowFullscreen(impl_->window, 0) != 0) return false;
    restoreWindowedWithoutManager(*impl_);
    return true;
  }
  int width = 0;
  int height = 0;
  clientSize(&width, &height);
  if (mode != nullptr) {
    width = mode->width;
    height = mode->height;
  }
  // Refused before anything moves: a size the display has no mode for.
  if (!displayOffers(width, height)) {
    SDL_SetError("the display offers no %dx%d mode", width, height);
    return false;
  }
  SDL_DisplayMode wanted{};
  SDL_DisplayMode closest{};
  wanted.w = width;
  wanted.h = height;
  if (SDL_GetClosestDisplayMode(0, &wanted, &closest) == nullptr) return false;
  if (SDL_SetWindowDisplayMode(impl_->window, &closest) != 0) return false;
  // The windowed place and size, kept from the first switch only.
  const bool wasWindowed = !isFullscreen();
  int windowedX = 0, windowedY = 0, windowedWidth = 0, windowedHeight = 0;
  position(&windowedX, &windowedY);
  clientSize(&windowedWidth, &windowedHeight);
  if (SDL_SetWindowFullscreen(impl_->window, SDL_WINDOW_FULLSCREEN) != 0) {
    SDL_SetWindowFullscreen(impl_->window, 0);
    return false;
  }
  SDL_Rect display{};
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(impl_->window), &display) != 0)
    display = SDL_Rect{0, 0, closest.w, closest.h};
  if (coverDisplayWithoutManager(*impl_, display.x, display.y, closest.w, closest.h) &&
      wasWindowed) {
    impl_->keptWindowed = true;
    impl_->windowedX = windowedX;
    impl_->windowedY = windowedY;
    impl_->windowedWidth = windowedWidth;
    impl_->windowedHeight = windowedHeight;
  }
  return true;
}

bool Window::isFullscreen() const {
  return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN) != 0;
}
void Window::show() { SDL_ShowWindow(impl_->window); }
void Window::hide() { SDL_HideWindow(impl_->window); }
void Window::raise() { SDL_RaiseWindow(impl_->window); }

uint32_t Window::mouseState(int* x, int* y) const {
  int globalX = 0;
  int globalY = 0;
  const uint32_t sdl = SDL_GetGlobalMouseState(&globalX, &globalY);
  int windowX = 0;
  int windowY = 0;
  position(&windowX, &windowY);
  if (x != nullptr) *x = globalX - windowX;
  if (y != nullptr) *y = globalY - windowY;
  uint32_t buttons = 0;
  if (sdl & SDL_BUTTON_LMASK) buttons |= kButtonLeft;
  if (sdl & SDL_BUTTON_MMASK) buttons |= kButtonMiddle;
  if (sdl & SDL_BUTTON_RMASK) buttons |= kButtonRight;
  return buttons;
}

void Window::warpMouse(int x, int y) { SDL_WarpMouseInWindow(impl_->window, x, y); }

void showCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }
bool cursorShown() { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

bool setColorCursor(const uint32_t* argb, int width, int height, int hotX, int hotY) {
  if (argb == nullptr || width <= 0 || height <= 0 || hotX < 0 || hotY < 0 || hotX >= width ||
      hotY >= height) {
    SDL_SetError("a colour cursor needs an image with its hot spot inside");
    return false;
  }
  // SDL copies the pixels into the cursor; the surface only lends them.
  SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(argb), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (image == nullptr) return false;
  SDL_Cursor* cursor = SDL_CreateColorCursor(image, hotX, hotY);
  SDL_FreeSurface(image);
  if (cursor == nullptr) return false;
  // The one colour cursor of the program: the one it replaces is freed once
  // the new one is set.
  static std::mutex mutex;
  static SDL_Cursor* current = nullptr;
  std::lock_guard<std::mutex> lock(mutex);
  SDL_SetCursor(cursor);
  if (current != nullptr) SDL_FreeCursor(current);
  current = cursor;
  return true;
}
bool captureMouse(bool capture) { return SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE) == 0; }
bool keyDown(uint32_t virtualKey) {
  int count = 0;
  const uint8_t* state = SDL_GetKeyboardState(&count);
  return virtualKey != 0 && virtualKey < static_cast<uint32_t>(count) && state[virtualKey] != 0;
}
void startTextInput() { SDL_StartTextInput(); }
void stopTextInput() { SDL_StopTextInput(); }
bool textInputActive() { return SDL_IsTextInputActive() == SDL_TRUE; }

// SDL carries clipboard text as UTF-8.
bool setClipboardText(const std::u16string& text) {
  std::string utf8(text.size() * 3 + 1, '\0');
  const int length =
      platform::utf16ToCodePage(platform::CodePageUtf8, text.data(), static_cast<int>(text.size()),
                                utf8.data(), static_cast<int>(utf8.size()));
  if (length == 0 && !text.empty()) return false;
  utf8.resize(static_cast<size_t>(length));
  return SDL_SetClipboardText(utf8.c_str()) == 0;
}

bool getClipboardText(std::u16string* text) {
  if (text == nullptr) return false;
  text->clear();
  char* utf8 = SDL_GetClipboardText();
  if (utf8 == nullptr) return false;
  const int bytes = static_cast<int>(std::strlen(utf8));
  text->resize(static_cast<size_t>(bytes));
  const int units =
      platform::codePageToUtf16(platform::CodePageUtf8, utf8, bytes, text->data(), bytes);
  SDL_free(utf8);
  text->resize(units > 0 ? static_cast<size_t>(units) : 0);
  return true;
}

}  // namespace platform::window
