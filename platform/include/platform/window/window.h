#pragma once
// A top-level window of the window system: its frame, size and fullscreen
// state, the mouse and keyboard as seen from it, and its X window id for the
// embedding calls of x11_embed.h.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/window/messages.h"
#include "platform/window/video.h"

namespace platform::window {

// Window flags, combined with |.
enum WindowFlag : uint32_t {
  kResizable = 1u << 0,
  kBorderless = 1u << 1,
  kFullscreen = 1u << 2,  // at the size asked for, which must be a display mode
  kHidden = 1u << 3,
  kOpenGL = 1u << 4,  // the window can carry a GL context
};

// The X class hint every window of the layer carries from before it maps:
// the launcher finds the game window under its loading window by the class.
inline constexpr const char* kWindowResourceName = "cv_clients";
inline constexpr const char* kWindowResourceClass = "ORVIX_WCLASS";

class Window {
 public:
  // Opens a window at (x, y) with that client size; null with the reason in
  // lastError() when the window system refuses. The caller owns the result.
  static std::unique_ptr<Window> create(const char* title, int x, int y, int width, int height,
                                        uint32_t flags);
  // Looks an open window up by its id (null when none).
  static Window* fromId(uint32_t id);
  // Looks an open window up by its X window id (null when none).
  static Window* fromNativeId(unsigned long xWindow);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The window system's id of the window; events name their window by it.
  uint32_t id() const;
  // The X window id, 0 when the window system is not X.
  unsigned long nativeId() const;
  uint32_t flags() const;
  void clientSize(int* width, int* height) const;
  void position(int* x, int* y) const;

  // The title as UTF-8 text.
  void setTitle(const char* title);
  // The window's icon from rows of 0xAARRGGBB pixels, top row first; false
  // when the window system refuses it or the size is not positive.
  bool setIcon(const uint32_t* pixels, int width, int height);
  void setClientSize(int width, int height);
  void setPosition(int x, int y);
  void setBordered(bool bordered);
  void setResizable(bool resizable);
  // Fullscreen at the mode's size (a mode of the display), or back to a
  // window. A refused change leaves the window and the desktop as they were.
  bool setFullscreen(bool fullscreen, const DisplayMode* mode = nullptr);
  bool isFullscreen() const;
  void show();
  void hide();
  void raise();

  // The mouse in client coordinates, and the buttons held (MouseButton bits).
  uint32_t mouseState(int* x, int* y) const;
  void warpMouse(int x, int y);

  struct Impl;

 private:
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  friend struct Impl;
  friend class GLContext;
};

// The cursor, the mouse capture, the keyboard and text input, which belong to
// the whole program rather than one window.
void showCursor(bool show);
bool cursorShown();
// Makes the image (width x height pixels 0xAARRGGBB, top row first) with
// its hot spot the program's colour cursor, in place of the previous one.
// False (reason in lastError) for an empty image, a hot spot outside it, or
// when the video layer makes no cursor; the cursor then stays as it was.
bool setColorCursor(const uint32_t* argb, int width, int height, int hotX, int hotY);
// Mouse capture keeps mouse events coming while the pointer leaves the window.
bool captureMouse(bool capture);
// Whether the key with this virtual key (keys.h, as key messages carry it)
// is held.
bool keyDown(uint32_t virtualKey);
// Text input: characters arrive as text events while it is on.
void startTextInput();
void stopTextInput();
bool textInputActive();
// The system clipboard as UTF-16 text. Set: false when the clipboard could
// not be written. Get: false when it could not be read; an empty or
// non-text clipboard reads as "" and true.
bool setClipboardText(const std::u16string& text);
bool getClipboardText(std::u16string* text);

}  // namespace platform::window
