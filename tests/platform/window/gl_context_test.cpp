// GL contexts of the window layer: the format granted, entry points, and a
// clear colour that shows both in the GL framebuffer and on the screen.
#include "platform/window/gl_context.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/window/window.h"
#include "platform/window/x11_embed.h"
#include "support/x_screen.h"

namespace pw = platform::window;

namespace {

// Clears the back buffer to 0x3366CC.
void clearToKnownColour() {
  // Dividing by 255 makes each value land on the same byte again in an 8-bit channel: 0x33 is 51,
  // and 51 / 255 is 0.2. A context must be current.
  glClearColor(0x33 / 255.0f, 0x66 / 255.0f, 0xCC / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

// Colour and depth are lower bounds because a driver may grant more than was asked for. The GL
// calls follow create directly, so create has to leave the context current.
TEST(GLContext, CompatibilityContextWithTheFormatAskedFor) {
  auto window = pw::Window::create("gl", 0, 0, 64, 64, pw::kOpenGL | pw::kBorderless);
  ASSERT_NE(window, nullptr) << pw::lastError();
  auto context = pw::GLContext::create(*window, pw::GLPixelFormat{});
  ASSERT_NE(context, nullptr) << pw::lastError();
  EXPECT_GE(context->format().colorBits, 24);
  EXPECT_GE(context->format().depthBits, 24);
  EXPECT_EQ(context->format().stencilBits, 8);
  EXPECT_TRUE(context->format().doubleBuffered);
  // A compatibility context still has the fixed-function entry points.
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  ASSERT_NE(extensions, nullptr);
  EXPECT_NE(std::strstr(extensions, "GL_ARB_multitexture"), nullptr);
  EXPECT_NE(pw::glProcAddress("glActiveTextureARB"), nullptr);
}

// Asks through the window alone; no GL context is created first.
TEST(GLContext, WindowSystemSideOnX) {
  auto window = pw::Window::create("glx", 0, 0, 64, 64, pw::kOpenGL | pw::kBorderless);
  ASSERT_NE(window, nullptr) << pw::lastError();
  pw::WindowSystemGL glx = pw::windowSystemGL(*window);
  EXPECT_EQ(glx.major, 1);
  EXPECT_GE(glx.minor, 3);
  EXPECT_NE(glx.extensions.find("GLX_"), std::string::npos);
}

TEST(GLContext, ClearedColourShowsInTheFramebufferAndOnScreen) {
  auto window = pw::Window::create("colour", 0, 0, 64, 64, pw::kOpenGL | pw::kBorderless);
  ASSERT_NE(window, nullptr);
  auto context = pw::GLContext::create(*window, pw::GLPixelFormat{});
  ASSERT_NE(context, nullptr);
  clearToKnownColour();
  // Read before the swap, since the back buffer's contents are undefined afterwards. The whole
  // window has one colour, so GL counting rows from the bottom makes no difference.
  unsigned char rgba[4] = {};
  glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  EXPECT_EQ(rgba[0], 0x33);
  EXPECT_EQ(rgba[1], 0x66);
  EXPECT_EQ(rgba[2], 0xCC);
  context->swapBuffers();
  // The screen is read outside GL, so the X server must first have caught up with the swap.
  pw::syncWithServer(*window);
  EXPECT_EQ(orvix::test::screenPixel(window->nativeId(), 32, 32), 0x3366CC);
}

}  // namespace
