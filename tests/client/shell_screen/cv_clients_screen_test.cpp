// The real cv_clients on the X display, started as the launcher starts it:
// the records up to "Ready!" with the window's X11 id, the window inside the
// loading window (tools/x11-host standing in) following its size from its
// corner, a window of its own with "not_embed=1", its title and icon, and a
// display that cannot be opened.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "client/shell/client_display.h"
#include "support/launcher_link_harness.h"
#include "support/temp_dir.h"
#include "support/x_host_process.h"

namespace {

using Lines = std::vector<std::string>;

// Start-up is slow under the sanitizers; a client that takes longer is
// stuck.
constexpr int kReadyWithinMs = 120000;
constexpr int kEndWithinMs = 20000;

// The reports before the display opens.
const Lines kBeforeDisplay = {
    "text Mounting vfs.", "copy 7 0",       "post 4010 7 0", "text Checking resource files...",
    "copy 10 0",          "post 4010 10 0", "post 4003 0 0", "text Mount vfs ok.",
    "copy 10 1",          "post 4010 10 1", "post 4003 1 0", "text Init before open display.",
    "copy 14 0",          "post 4010 14 0"};

// The reports from the display on, for the window's id.
Lines fromDisplay(unsigned long window) {
  const std::string id = std::to_string(window);
  return {"text Open display successfully.",
          "copy 0 " + id,
          "post 4010 0 " + id,
          "post 1060 " + id + " 0",
          "text Load script.",
          "copy 16 0",
          "post 4010 16 0",
          "text Start login",
          "copy 17 0",
          "post 4010 17 0",
          "text Ready!",
          "copy 1 1",
          "post 4010 1 1",
          "post 4000 1 0"};
}

// The test's own X connection.
class XConnection {
 public:
  XConnection() : display_(XOpenDisplay(nullptr)) {}
  ~XConnection() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  Display* get() const { return display_; }

  ::Window parentOf(::Window window) const {
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, window, &root, &parent, &children, &count) == 0) return 0;
    if (children != nullptr) XFree(children);
    return parent;
  }
  // The size, whether the window is viewable and where it stands in its
  // parent.
  bool size(::Window window, int* width, int* height, bool* viewable = nullptr, int* x = nullptr,
            int* y = nullptr) const {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, window, &attributes) == 0) return false;
    *width = attributes.width;
    *height = attributes.height;
    if (viewable != nullptr) *viewable = attributes.map_state == IsViewable;
    if (x != nullptr) *x = attributes.x;
    if (y != nullptr) *y = attributes.y;
    return true;
  }
  // Moves another program's window, done when it returns.
  void move(::Window window, int x, int y) const {
    XMoveWindow(display_, window, x, y);
    XSync(display_, False);
  }
  // res_name and res_class, "" when the window has no class hint.
  std::string classHint(::Window window) const {
    XClassHint hint{};
    if (XGetClassHint(display_, window, &hint) == 0) return "";
    std::string text = std::string(hint.res_name) + " " + hint.res_class;
    XFree(hint.res_name);
    XFree(hint.res_class);
    return text;
  }
  // A property's items of the type (bytes for 8-bit formats, longs for
  // 32-bit ones), empty when the window has none.
  template <class Item>
  std::vector<Item> property(::Window window, const char* name, Atom wanted) const {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<Item> items;
    if (XGetWindowProperty(display_, window, XInternAtom(display_, name, False), 0, 1 << 16, False,
                           wanted, &type, &format, &count, &after, &data) != Success ||
        data == nullptr)
      return items;
    const auto* first = reinterpret_cast<const Item*>(data);
    items.assign(first, first + count);
    XFree(data);
    return items;
  }
  std::string utf8Property(::Window window, const char* name) const {
    const std::vector<char> text =
        property<char>(window, name, XInternAtom(display_, "UTF8_STRING", False));
    return std::string(text.begin(), text.end());
  }
  // _NET_WM_ICON: width, height, then the pixels as 0xAARRGGBB.
  std::vector<unsigned long> icon(::Window window) const {
    return property<unsigned long>(window, "_NET_WM_ICON", XA_CARDINAL);
  }

 private:
  Display* display_;
};

// Waits, bounded, until the window has that size, in its parent's corner.
bool awaitSize(const XConnection& x, ::Window window, int width, int height) {
  for (int turn = 0; turn < 400; ++turn) {
    int w = 0;
    int h = 0;
    int left = -1;
    int top = -1;
    if (x.size(window, &w, &h, nullptr, &left, &top) && w == width && h == height && left == 0 &&
        top == 0)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return false;
}

TEST(CvClientsOnScreen, EmbeddedInTheLoadingWindowItFollowsItsSize) {
  orvix::test::XHostProcess host{X11_HOST_PROGRAM};
  ASSERT_NE(host.window(), 0u) << "x11-host did not start";
  // Away from the screen's corner, as the launcher's loading window.
  XConnection x;
  ASSERT_NE(x.get(), nullptr);
  x.move(host.window(), 200, 150);
  orvix::test::TempDir local;
  orvix::test::LinkHarness launcher({"account=a;pwd=p;", local.root() + "/", ""},
                                    static_cast<uint32_t>(host.window()));
  ASSERT_TRUE(launcher.ready());
  ASSERT_TRUE(launcher.start(CV_CLIENTS));
  ASSERT_TRUE(launcher.awaitRecord("post 4000 1 0", kReadyWithinMs)) << launcher.errorOutput();

  const Lines lines = launcher.lines();
  const unsigned long window = orvix::test::ReportedWindow(lines);
  ASSERT_NE(window, 0u);
  Lines expected = kBeforeDisplay;
  for (const std::string& line : fromDisplay(window)) expected.push_back(line);
  EXPECT_EQ(lines, expected);
  // The records arrive in the order they were sent.
  for (size_t i = 1; i < launcher.records().size(); ++i)
    EXPECT_LE(launcher.records()[i - 1].milliseconds, launcher.records()[i].milliseconds);

  // A child of the loading window, of the class the launcher looks for, at
  // the loading window's size; the host heard of it.
  EXPECT_EQ(x.parentOf(window), host.window());
  EXPECT_EQ(x.classHint(window), "cv_clients ORVIX_WCLASS");
  EXPECT_TRUE(awaitSize(x, window, 64, 64));
  char attach[32];
  std::snprintf(attach, sizeof attach, "attach 0x%lx", window);
  // The host hears of the window first (the host commands of the focus
  // may follow).
  const Lines heard = host.received();
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard[0], attach);

  // The loading window grows and shrinks, and moves; the game window
  // follows, filling it from its corner. The
  // window's focus and input-method commands (11 to 13) may come at any
  // time and are not what the resize answers.
  const auto answer = [&host](const std::string& command) {
    Lines lines = host.ask(command);
    std::erase_if(lines, [](const std::string& line) {
      return line.starts_with("command 11 ") || line.starts_with("command 12 ") ||
             line.starts_with("command 13 ");
    });
    return lines;
  };
  EXPECT_EQ(answer("resize 300 200"), Lines{});
  EXPECT_TRUE(awaitSize(x, window, 300, 200));
  x.move(host.window(), 128, 128);
  EXPECT_EQ(answer("resize 120 90"), Lines{});
  EXPECT_TRUE(awaitSize(x, window, 120, 90));

  // Title and icon.
  EXPECT_EQ(x.utf8Property(window, "_NET_WM_NAME"),
            client::shell::FormatWindowTitle("Can't find string: WINDOW_TITLE"));
  const std::vector<uint32_t>& pixels = client::shell::ProgramIconPixels().pixels;
  const std::vector<unsigned long> icon = x.icon(window);
  ASSERT_EQ(icon.size(), 2 + pixels.size());
  EXPECT_EQ(icon[0], static_cast<unsigned long>(client::shell::ProgramIcon::kSide));
  EXPECT_EQ(icon[1], static_cast<unsigned long>(client::shell::ProgramIcon::kSide));
  for (size_t i = 0; i < pixels.size(); ++i)
    ASSERT_EQ(icon[2 + i] & 0xFFFFFFFFu, pixels[i]) << "pixel " << i;

  // The loading window closes after ready: the next frame pass quits,
  // saves the user configuration, logs the quit, and the process ends with
  // exit code 3.
  launcher.launcherLeaves();
  EXPECT_EQ(launcher.finish(kEndWithinMs), 3) << launcher.errorOutput();
  EXPECT_TRUE(std::filesystem::exists(local.root() + "/config/config.xml"));
  std::string log;
  for (const auto& file : std::filesystem::directory_iterator(local.root() + "/system/log")) {
    std::ifstream in(file.path(), std::ios::binary);
    log.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  EXPECT_NE(log.find("client quit...........\r\n"), std::string::npos);
}

TEST(CvClientsOnScreen, NotEmbeddedItHasATopLevelWindowOfItsOwn) {
  orvix::test::XHostProcess host{X11_HOST_PROGRAM};
  ASSERT_NE(host.window(), 0u);
  orvix::test::TempDir local;
  orvix::test::LinkHarness launcher({"not_embed=1;", local.root() + "/", ""},
                                    static_cast<uint32_t>(host.window()));
  ASSERT_TRUE(launcher.start(CV_CLIENTS));
  ASSERT_TRUE(launcher.awaitRecord("post 4000 1 0", kReadyWithinMs)) << launcher.errorOutput();
  const unsigned long window = orvix::test::ReportedWindow(launcher.lines());
  ASSERT_NE(window, 0u);

  XConnection x;
  ASSERT_NE(x.get(), nullptr);
  EXPECT_EQ(x.parentOf(window), DefaultRootWindow(x.get()));
  EXPECT_EQ(x.classHint(window), "cv_clients ORVIX_WCLASS");
  int width = 0;
  int height = 0;
  bool viewable = false;
  for (int turn = 0; turn < 400 && !viewable; ++turn) {
    ASSERT_TRUE(x.size(window, &width, &height, &viewable));
    if (!viewable) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  EXPECT_TRUE(viewable) << "shown after it was placed";
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  EXPECT_EQ(host.received(), Lines{}) << "the loading window hears nothing";
  launcher.terminate(kEndWithinMs);
}

TEST(CvClientsOnScreen, ADisplayThatCannotOpenEndsWithOne) {
  orvix::test::TempDir local;
  orvix::test::LinkHarness launcher({"", local.root() + "/", ""});
  ASSERT_TRUE(launcher.start(CV_CLIENTS, orvix::test::LinkHarness::withoutDisplay(":4093")));
  EXPECT_EQ(launcher.finish(kReadyWithinMs), 1) << launcher.errorOutput();
  EXPECT_EQ(launcher.lines(), kBeforeDisplay);
  EXPECT_NE(launcher.errorOutput().find("cv_clients: the display window cannot be opened."),
            std::string::npos)
      << launcher.errorOutput();
}

}  // namespace
