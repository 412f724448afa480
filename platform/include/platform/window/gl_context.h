#pragma once
// The OpenGL context of a window: the pixel format asked for, the context's
// creation with an accelerated visual first and then any, buffer swaps and
// entry points.
#include <memory>
#include <string>

namespace platform::window {

class Window;

// What the context's framebuffer should have.
struct GLPixelFormat {
  int colorBits = 32;
  int depthBits = 24;
  int stencilBits = 8;
  bool doubleBuffered = true;
  // Multisampling: samples per pixel, 0 or 1 for none.
  int samples = 0;
};

// Asks for this format in the windows made after the call: on X the
// window's visual is chosen when the window is made, and a context with
// multisampling needs a visual that has it. Without multisampling only the
// sample count is reset.
void prepareGLWindowFormat(const GLPixelFormat& format);

class GLContext {
 public:
  // A compatibility-profile context on the window (made with kOpenGL) with
  // that format, made current. It asks for an accelerated visual first and
  // takes any visual when none is offered; null with the reason in
  // lastError() when neither works. The caller owns the result and destroys
  // it before the window.
  static std::unique_ptr<GLContext> create(Window& window, const GLPixelFormat& format);
  ~GLContext();
  GLContext(const GLContext&) = delete;
  GLContext& operator=(const GLContext&) = delete;

  bool makeCurrent();
  // Makes this context current on another GL window of the program (one
  // made with kOpenGL, whose visual the context can draw to), so that its
  // drawing and swapBuffersOf go to that window; makeCurrent takes it back
  // to its own. False when the window system refuses.
  bool makeCurrentOn(Window& other);
  // Shows the back buffer of the window this context is current on.
  void swapBuffersOf(Window& other);
  // Leaves the calling thread without a current context, so that another
  // thread can make this one current (a context is current on one thread
  // at a time). False when this context was not current here.
  bool releaseCurrent();
  // Whether this context is the calling thread's current one.
  bool isCurrent() const;
  void swapBuffers();
  // What the context got (its visual may differ from the request).
  const GLPixelFormat& format() const { return format_; }
  bool accelerated() const { return accelerated_; }
  // Turns waiting for the vertical blank on or off; false when refused.
  bool setSwapInterval(int interval);

 private:
  GLContext(Window& window, void* context, const GLPixelFormat& format, bool accelerated);
  Window& window_;
  void* context_;
  GLPixelFormat format_;
  bool accelerated_;
};

// How many framebuffer configurations of the window's display draw to a
// window in RGBA with the format's colour bits and at least its depth and
// stencil bits, double-buffered as asked. 0 when the display is not X.
int countPixelFormats(Window& window, const GLPixelFormat& format);

// Whether the calling thread has a current context (of any window).
bool hasCurrentGLContext();

// The current context's identification strings ("" without a context).
enum class GLString { Vendor, Renderer, Version, Extensions };
const char* glString(GLString which);

// The window system's side of GL for a window's display: its extension text
// and version. Empty text and version 0.0 when the window is not on X.
struct WindowSystemGL {
  std::string extensions;
  int major = 0;
  int minor = 0;
};
WindowSystemGL windowSystemGL(Window& window);

// The entry point of a GL function by name for the current context. Never
// null on Mesa's GLX, which hands out a stub for every name: whether a
// function exists is told by the extension string, not by this pointer.
void* glProcAddress(const char* name);

}  // namespace platform::window
