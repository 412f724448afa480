// OpenGL contexts on SDL windows: the pixel format as SDL_GL attributes,
// an accelerated visual first, then any.
#include "platform/window/gl_context.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <SDL_syswm.h>

#include "platform/window/window.h"
#include "window_impl.h"

namespace platform::window {
namespace {

void setAttributes(const GLPixelFormat& format, bool accelerated) {
  SDL_GL_ResetAttributes();
  const int channel = format.colorBits >= 24 ? 8 : 5;
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channel);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channel);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channel);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, format.depthBits);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, format.stencilBits);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, format.doubleBuffered ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  if (accelerated) SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, 1);
  if (format.samples > 1) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, format.samples);
  }
}

// What the current context really has.
GLPixelFormat readFormat() {
  GLPixelFormat format;
  int red = 0, green = 0, blue = 0, alpha = 0, depth = 0, stencil = 0, doubled = 0;
  SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &red);
  SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &green);
  SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &blue);
  SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &alpha);
  SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
  SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
  SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &doubled);
  format.colorBits = red + green + blue + alpha;
  format.depthBits = depth;
  format.stencilBits = stencil;
  format.doubleBuffered = doubled != 0;
  int samples = 0;
  SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
  format.samples = samples;
  return format;
}

}  // namespace

void prepareGLWindowFormat(const GLPixelFormat& format) {
  if (format.samples > 1) {
    setAttributes(format, false);
    return;
  }
  // Without multisampling only a sample count left from an earlier context
  // is taken back; the rest stays as the last context asked.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}

std::unique_ptr<GLContext> GLContext::create(Window& window, const GLPixelFormat& format) {
  SDL_Window* sdl = Window::Impl::sdl(window);
  for (const bool accelerated : {true, false}) {
    setAttributes(format, accelerated);
    SDL_GLContext context = SDL_GL_CreateContext(sdl);
    if (context == nullptr) continue;
    int isAccelerated = 0;
    SDL_GL_GetAttribute(SDL_GL_ACCELERATED_VISUAL, &isAccelerated);
    return std::unique_ptr<GLContext>(
        new GLContext(window, context, readFormat(), isAccelerated != 0));
  }
  return nullptr;
}

GLContext::GLContext(Window& window, void* context, const GLPixelFormat& format, bool accelerated)
    : window_(window), context_(context), format_(format), accelerated_(accelerated) {}

GLContext::~GLContext() {
  if (SDL_GL_GetCurrentContext() == context_) SDL_GL_MakeCurrent(nullptr, nullptr);
  SDL_GL_DeleteContext(context_);
}

bool GLContext::makeCurrent() {
  return SDL_GL_MakeCurrent(Window::Impl::sdl(window_), context_) == 0;
}

bool GLContext::makeCurrentOn(Window& other) {
  return SDL_GL_MakeCurrent(Window::Impl::sdl(other), context_) == 0;
}

void GLContext::swapBuffersOf(Window& other) { SDL_GL_SwapWindow(Window::Impl::sdl(other)); }

bool GLContext::releaseCurrent() {
  if (SDL_GL_GetCurrentContext() != context_) return false;
  return SDL_GL_MakeCurrent(Window::Impl::sdl(window_), nullptr) == 0;
}

bool GLContext::isCurrent() const { return SDL_GL_GetCurrentContext() == context_; }

bool hasCurrentGLContext() { return SDL_GL_GetCurrentContext() != nullptr; }

void GLContext::swapBuffers() { SDL_GL_SwapWindow(Window::Impl::sdl(window_)); }

bool GLContext::setSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

WindowSystemGL windowSystemGL(Window& window) {
  WindowSystemGL result;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(Window::Impl::sdl(window), &info) || info.subsystem != SDL_SYSWM_X11)
    return result;
  Display* display = info.info.x11.display;
  if (!glXQueryVersion(display, &result.major, &result.minor)) return WindowSystemGL{};
  const char* text = glXQueryExtensionsString(display, DefaultScreen(display));
  if (text != nullptr) result.extensions = text;
  return result;
}

int countPixelFormats(Window& window, const GLPixelFormat& format) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(Window::Impl::sdl(window), &info) || info.subsystem != SDL_SYSWM_X11)
    return 0;
  Display* display = info.info.x11.display;
  const int channel = format.colorBits >= 24 ? 8 : 5;
  const int attributes[] = {GLX_X_RENDERABLE,
                            True,
                            GLX_DRAWABLE_TYPE,
                            GLX_WINDOW_BIT,
                            GLX_RENDER_TYPE,
                            GLX_RGBA_BIT,
                            GLX_DOUBLEBUFFER,
                            format.doubleBuffered ? True : False,
                            GLX_RED_SIZE,
                            channel,
                            GLX_GREEN_SIZE,
                            channel,
                            GLX_BLUE_SIZE,
                            channel,
                            GLX_DEPTH_SIZE,
                            format.depthBits,
                            GLX_STENCIL_SIZE,
                            format.stencilBits,
                            None};
  int count = 0;
  GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), attributes, &count);
  if (configs != nullptr) XFree(configs);
  return configs != nullptr ? count : 0;
}

void* glProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

const char* glString(GLString which) {
  if (SDL_GL_GetCurrentContext() == nullptr) return "";
  static constexpr GLenum kNames[] = {GL_VENDOR, GL_RENDERER, GL_VERSION, GL_EXTENSIONS};
  const auto* text = glGetString(kNames[static_cast<int>(which)]);
  return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace platform::window
