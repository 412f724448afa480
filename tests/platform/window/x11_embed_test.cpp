// Embedding a window into a foreign X window: the picture shows in the host,
// the window follows the host's size, and a host that goes away costs an
// Error line, not the process.
#include "platform/window/x11_embed.h"

#include <GL/gl.h>
#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/window/event_pump.h"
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

// The size messages the window system has queued, as width x height.
std::vector<std::string> queuedSizes() {
  std::vector<std::string> sizes;
  pw::EventPump pump(platform::CodePageUtf8);
  pw::Message message;
  while (pump.poll(&message))
    if (message.message == pw::kMsgSize)
      sizes.push_back(std::to_string(pw::sizeWidth(message.lParam)) + "x" +
                      std::to_string(pw::sizeHeight(message.lParam)));
  return sizes;
}

// Where the window stands inside its parent, and its size.
std::string placeInParent(unsigned long xWindow) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return "";
  XWindowAttributes attributes{};
  std::string place;
  if (XGetWindowAttributes(display, xWindow, &attributes) != 0)
    place = std::to_string(attributes.x) + "," + std::to_string(attributes.y) + " " +
            std::to_string(attributes.width) + "x" + std::to_string(attributes.height);
  XCloseDisplay(display);
  return place;
}

TEST_F(Embedding, AParentAwayFromTheCornerIsFilledFromItsCornerAfterEveryChange) {
  // The parent stands away from the screen's corner, as a host program's
  // window does, and moves when it grows.
  orvix::test::XHostWindow host(64, 64);
  host.place(200, 150, 64, 64);
  auto window = pw::Window::create("child", 0, 0, 32, 32, pw::kOpenGL | pw::kBorderless);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(pw::reparentInto(*window, host.id()));
  pw::syncWithServer(*window);
  queuedSizes();  // the window system learns where the child stands on the screen
  EXPECT_EQ(placeInParent(window->nativeId()), "0,0 64x64");

  const struct {
    int x, y, width, height;
  } changes[] = {{128, 128, 320, 240}, {128, 128, 96, 80}, {10, 300, 200, 100}};
  for (const auto& change : changes) {
    host.place(change.x, change.y, change.width, change.height);
    const std::string size = std::to_string(change.width) + "x" + std::to_string(change.height);
    EXPECT_TRUE(pw::followParentSize(*window)) << size;
    EXPECT_EQ(placeInParent(window->nativeId()), "0,0 " + size);
    int width = 0;
    int height = 0;
    window->clientSize(&width, &height);
    EXPECT_EQ(std::to_string(width) + "x" + std::to_string(height), size);
    EXPECT_EQ(queuedSizes(), std::vector<std::string>{size});
  }
  // A move alone changes nothing.
  host.place(0, 0, 200, 100);
  EXPECT_FALSE(pw::followParentSize(*window));
  EXPECT_EQ(placeInParent(window->nativeId()), "0,0 200x100");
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
