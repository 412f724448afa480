#pragma once
// What a render window is asked to be when it opens (filled by the display).
#include <cstdint>

namespace orvix::glrender {

struct WindowRequest {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  uint8_t resizable = 0;
  uint8_t visible = 1;
  uint8_t fullscreen = 0;
  uint8_t naked = 0;
  uint8_t fullscreenExclusive = 0;
  uint8_t colorBits = 32;
  uint8_t depthBits = 24;
  uint8_t stencilBits = 8;
  // Multisampling samples per pixel (0 or 1: none); the OpenGL window asks
  // its visual and context for them and opens without when refused.
  uint8_t samples = 0;
};

// Bits of SetDisplayMode's display flags that reach the window.
enum DisplayFlag : uint32_t { kDisplayFullscreen = 1, kDisplayResizable = 2, kDisplayNaked = 4 };

}  // namespace orvix::glrender
