// Embedding a window into a foreign X window: the picture shows in the host,
// the window follows the host's size, and a host that goes away costs an
// Error line, not the process.
#include "platform/window/x11_embed.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/gl_context.h"
#include "platform/window/window.h"
#include "support/x_host_window.h"
#include "support/x_screen.h"

namespace pw = platform::window;

namespace {

std::vector<std::string> errorLines;
void recordError(const char* line) { errorLines.emplace_back(line); }

class Embedding : public ::testing::Test {
 protected:
  void SetUp() override {
    errorLines.clear();
    pw::setErrorSink(recordError);
  }
  void TearDown() override { pw::setErrorSink(nullptr); }
};

TEST_F(Embedding, PictureShowsInTheHostAndFollowsItsSize) {
  orvix::test::XHostWindow host(64, 64);
  // Away from the corner, so that the child must be moved into the host.
  auto window = pw::Window::create("child", 300, 200, 32, 32, pw::kOpenGL | pw::kBorderless);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(pw::reparentInto(*window, host.id()));
  int width = 0;
  int height = 0;
  window->clientSize(&width, &height);
  EXPECT_EQ(width, 64);
  EXPECT_EQ(height, 64);

  auto context = pw::GLContext::create(*window, pw::GLPixelFormat{});
  ASSERT_NE(context, nullptr);
  glClearColor(0x33 / 255.0f, 0x66 / 255.0f, 0xCC / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  context->swapBuffers();
  pw::syncWithServer(*window);
  EXPECT_EQ(orvix::test::screenPixel(host.id(), 40, 40), 0x3366CC);
  EXPECT_EQ(orvix::test::screenPixel(host.id(), 1, 1), 0x3366CC);

  EXPECT_FALSE(pw::followParentSize(*window));  // nothing changed yet
  host.resize(48, 40);
  EXPECT_TRUE(pw::followParentSize(*window));
  window->clientSize(&width, &height);
  EXPECT_EQ(width, 48);
  EXPECT_EQ(height, 40);
  int hostWidth = 0;
  int hostHeight = 0;
  pw::syncWithServer(*window);
  ASSERT_TRUE(pw::xWindowSize(window->nativeId(), &hostWidth, &hostHeight));
  EXPECT_EQ(hostWidth, 48);
  EXPECT_EQ(hostHeight, 40);

  EXPECT_TRUE(pw::unparent(*window));
  EXPECT_FALSE(pw::followParentSize(*window));
  EXPECT_TRUE(errorLines.empty());
}

TEST_F(Embedding, MissingParentIsRefusedWithAnErrorLine) {
  orvix::test::XHostWindow host(64, 64);
  const unsigned long gone = host.id();
  host.destroy();
  auto window = pw::Window::create("orphan", 0, 0, 32, 32, pw::kBorderless);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(pw::reparentInto(*window, gone));
  ASSERT_EQ(errorLines.size(), 1u);
  EXPECT_NE(errorLines[0].find("[reparentInto] Error: window 0x"), std::string::npos);
  EXPECT_NE(errorLines[0].find("does not exist"), std::string::npos);
  EXPECT_FALSE(pw::xWindowSize(gone, nullptr, nullptr));
}

TEST_F(Embedding, HostThatGoesAwayCostsErrorLinesNotTheProcess) {
  auto host = std::make_unique<orvix::test::XHostWindow>(64, 64);
  // Shares the window system's connection; syncing through it brings in the
  // errors of the child's last requests.
  auto witness = pw::Window::create("witness", 0, 0, 16, 16, pw::kBorderless);
  auto window = pw::Window::create("child", 0, 0, 32, 32, pw::kBorderless);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(pw::reparentInto(*window, host->id()));
  const unsigned long before = pw::xErrorCount();
  host.reset();  // the X server destroys the embedded window with its host
  window->setClientSize(20, 20);
  window.reset();
  pw::syncWithServer(*witness);
  EXPECT_GT(pw::xErrorCount(), before);
  ASSERT_FALSE(errorLines.empty());
  EXPECT_EQ(errorLines[0].rfind("[X11] Error: ", 0), 0u) << errorLines[0];
}

}  // namespace
