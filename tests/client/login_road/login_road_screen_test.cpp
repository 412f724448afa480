// The login road on the screen: cv_clients, started as the launcher starts
// it with an empty cache, takes the generated sample set from nginx and
// shows the login dialog; XTest types the sample account and password and
// presses Enter; the game-server stand-in on 127.0.0.1 receives the login
// message with the password's digest and answers with its role list; the
// login dialog goes and the role list of the selection stage shows the
// role. Embedded in a game frame (tools/x11-host standing in) that moves
// and grows once the client is ready, as the launcher's does, the client
// fills the frame from its corner and shows the login dialog there. The
// login dialog's frame, edits and buttons must show at their places in
// both. Pixels are read back from the client's window (from the frame's
// when embedded); a failed check keeps its picture beside the test log.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/game/messages/login_messages.h"
#include "login_road.h"
#include "support/launcher_link_harness.h"
#include "support/login_dialog_places.h"
#include "support/screen_reader.h"
#include "support/served_sample_set.h"
#include "support/temp_dir.h"
#include "support/x_host_process.h"

namespace login_road_screen {
namespace {

namespace fs = std::filesystem;

// Start-up is slow under the sanitizers; a client that takes longer is
// stuck.
constexpr int kReadyWithinMs = 180000;
constexpr int kScreenWithinMs = 60000;
constexpr int kEndWithinMs = 20000;

// The sample's colours (data/client-sample/manifest.txt): the login frame's
// body and border, and the body of the plain window that the role list and
// its rows are drawn with.
constexpr uint32_t kFrameBody = 0x283848;
constexpr uint32_t kFrameBorder = 0xE0B040;
constexpr uint32_t kWindowBody = 0x203040;

// The window id of the "copy 0" record, 0 when none came.
unsigned long reportedWindow(const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    if (line.rfind("copy 0 ", 0) == 0) return std::strtoul(line.c_str() + 7, nullptr, 10);
  return 0;
}

// Where a colour lies in the window: the box around its pixels and their
// count.
struct ColourArea {
  int count = 0;
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  int width() const { return count > 0 ? right - left + 1 : 0; }
  int height() const { return count > 0 ? bottom - top + 1 : 0; }
};

class WindowPixels {
 public:
  WindowPixels() : display_(XOpenDisplay(nullptr)) {}
  ~WindowPixels() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  bool open() const { return display_ != nullptr; }

  // The window's pixels as 0xRRGGBB, row by row; empty when unreadable.
  std::vector<uint32_t> read(::Window window, int& width, int& height) {
    std::vector<uint32_t> pixels;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, window, &attributes) == 0) return pixels;
    width = attributes.width;
    height = attributes.height;
    XImage* image = XGetImage(display_, window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (image == nullptr) return pixels;
    pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        pixels[static_cast<size_t>(y) * width + x] = XGetPixel(image, x, y) & 0xFFFFFF;
    XDestroyImage(image);
    return pixels;
  }

  // The pixels of the colour, or with other set, the pixels of any other
  // colour; with leftOf, only those left of that column.
  ColourArea area(::Window window, uint32_t colour, bool other = false, int leftOf = 1 << 30) {
    int width = 0, height = 0;
    const std::vector<uint32_t> pixels = read(window, width, height);
    ColourArea found;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width && x < leftOf; ++x) {
        if (orvix::test::NearColour(pixels[static_cast<size_t>(y) * width + x], colour) == other)
          continue;
        ++found.count;
        found.left = std::min(found.left, x), found.right = std::max(found.right, x);
        found.top = std::min(found.top, y), found.bottom = std::max(found.bottom, y);
      }
    return found;
  }

  // What differs from the login dialog at its places in the window (the
  // client's own, or the frame the client fills); waits, bounded, until
  // nothing does.
  std::string awaitLoginDialog(::Window window, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string wrong;
    do {
      int width = 0, height = 0;
      const std::vector<uint32_t> pixels = read(window, width, height);
      wrong = pixels.empty() ? "the window cannot be read\n"
                             : orvix::test::LoginDialogMismatch(
                                   [&](int x, int y) -> uint32_t {
                                     if (x < 0 || y < 0 || x >= width || y >= height)
                                       return 0xFFFFFFFFu;
                                     return pixels[static_cast<size_t>(y) * width + x];
                                   },
                                   0, 0, width, height);
      if (wrong.empty()) return wrong;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < end);
    return wrong;
  }

  // 0xRRGGBB of one pixel of the window, -1 when unreadable.
  int64_t pixel(::Window window, int x, int y) {
    XImage* image = XGetImage(display_, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return -1;
    const int64_t value = static_cast<int64_t>(XGetPixel(image, 0, 0) & 0xFFFFFF);
    XDestroyImage(image);
    return value;
  }

  // Waits, bounded, until the test holds on the window's colour area.
  bool await(::Window window, uint32_t colour, bool other,
             const std::function<bool(const ColourArea&)>& test, int timeoutMs,
             ColourArea* last = nullptr, int leftOf = 1 << 30) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
      const ColourArea found = area(window, colour, other, leftOf);
      if (last != nullptr) *last = found;
      if (test(found)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < end);
    return false;
  }

  // The window's middle in root coordinates.
  bool middle(::Window window, int& x, int& y) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, window, &attributes) == 0) return false;
    ::Window child = 0;
    return XTranslateCoordinates(display_, window, DefaultRootWindow(display_),
                                 attributes.width / 2, attributes.height / 2, &x, &y, &child) != 0;
  }

 private:
  Display* display_;
};

// The stand-in on its own thread: it accepts the client and answers every
// frame until the test stops it.
class StandIn {
 public:
  explicit StandIn(orvix::testpeer::LoginRoadConfig config) : peer_(std::move(config)) {
    thread_ = std::thread([this] {
      // Short waits, so that a test that ends early is not held up.
      while (!stop_ && !accepted_) accepted_ = peer_.accept(100);
      while (!stop_) {
        peer_.step(100);
        for (const auto& message : peer_.received())
          if (message.inner == cvgame::msg::kLogin) loginSeen_ = true;
      }
    });
  }
  ~StandIn() { stop(); }
  void stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  uint16_t port() const { return peer_.port(); }
  bool loginSeen() const { return loginSeen_; }
  bool accepted() const { return accepted_; }
  // After stop().
  const orvix::testpeer::LoginRoadPeer& peer() const { return peer_; }

 private:
  orvix::testpeer::LoginRoadPeer peer_;
  std::atomic<bool> stop_{false}, accepted_{false}, loginSeen_{false};
  std::thread thread_;
};

// The client's run log below the local folder.
std::string runLog(const fs::path& local) {
  std::string log;
  const fs::path folder = local / "system" / "log";
  if (fs::is_directory(folder))
    for (const auto& file : fs::directory_iterator(folder))
      log += orvix::test::ServedSampleSet::ReadWhole(file.path());
  return log;
}

// The picture of the screen and the client's log beside the test log, for
// a failed check.
void keepPicture(const std::string& name, const fs::path& local) {
  orvix::test::ScreenReader screen;
  if (screen.open() && screen.savePng(name + ".png"))
    std::fprintf(stderr, "the screen as it was: %s.png\n", (fs::current_path() / name).c_str());
  std::ofstream(name + ".log", std::ios::binary) << runLog(local);
}

// Starts the client in the set's game folder, as the launcher starts it;
// the window it reports, once ready, or 0.
::Window startReady(orvix::test::LinkHarness& launcher, const orvix::test::ServedSampleSet& set) {
  if (!launcher.ready()) return 0;
  launcher.setWorkingFolder(set.systemFolder());
  if (!launcher.start(CV_CLIENTS) || !launcher.awaitRecord("post 4000 1 0", kReadyWithinMs))
    return 0;
  return reportedWindow(launcher.lines());
}

// The pointer on the screen's far corner, away from the client's windows.
void parkPointer(orvix::test::ScreenReader& screen) {
  int width = 0, height = 0;
  screen.screenSize(width, height);
  screen.moveTo(width - 1, height - 1);
}

TEST(LoginRoadOnScreen, TheTypedLoginReachesTheStandInAndTheRoleListShows) {
  orvix::test::ServedSampleSet set;
  ASSERT_TRUE(set.ok()) << set.error();

  orvix::testpeer::LoginRoadConfig config;
  config.account = "sample";
  config.password = "secret";
  config.version = 0x01000001;
  StandIn standIn(config);

  // A window of its own: the keys go to the window under the pointer.
  orvix::test::TempDir local;
  const std::string params =
      "client_patch_version=1.0.0.1;not_embed=1;encrypt=0;"
      "game_server_ip=127.0.0.1;game_server_port=" +
      std::to_string(standIn.port()) + ";game_server_version=1.0.0.1;";
  orvix::test::LinkHarness launcher({params, local.root() + "/", set.dataUrl()});
  const ::Window window = startReady(launcher, set);
  ASSERT_NE(window, 0u) << launcher.errorOutput();

  // The login dialog on the 640 x 480 interface: its frame of 320 x 200
  // pixels in the middle, over the cleared background (the corner's
  // colour), drawn with the sample's picture: its flat fill.
  WindowPixels pixels;
  ASSERT_TRUE(pixels.open());
  int64_t background = -1;
  for (int turn = 0; turn < 100 && background < 0; ++turn) background = pixels.pixel(window, 1, 1);
  ASSERT_GE(background, 0);
  const uint32_t clear = static_cast<uint32_t>(background);
  const auto frameArea = [](const ColourArea& a) {
    return a.left >= 150 && a.left <= 170 && a.top >= 130 && a.top <= 150 && a.width() >= 300 &&
           a.width() <= 340 && a.height() >= 180 && a.height() <= 220;
  };
  ColourArea frame;
  const bool frameShown = pixels.await(window, clear, true, frameArea, kScreenWithinMs, &frame);
  if (!frameShown) keepPicture("login_road_login", local.path());
  ASSERT_TRUE(frameShown) << "drawn: " << frame.left << "," << frame.top << " " << frame.width()
                          << "x" << frame.height();
  // The fill takes the frame's place (the edits and buttons lie on it);
  // without the interface's textures the frame is a plain white box.
  ColourArea body;
  const bool bodyDrawn = pixels.await(window, kFrameBody, false, frameArea, kScreenWithinMs, &body);
  if (!bodyDrawn) keepPicture("login_road_frame", local.path());
  ASSERT_TRUE(bodyDrawn) << "the frame's fill: " << body.count << " pixels at " << body.left << ","
                         << body.top << " " << body.width() << "x" << body.height();
  // The one-pixel border comes out blended with the fill by the texture's
  // filtering, so its exact colour is only reported.
  std::fprintf(stderr, "the frame's border colour: %d pixels\n",
               pixels.area(window, kFrameBorder).count);
  // The edits and buttons at their places, the pointer away from them (a
  // button under it shows its hover picture).
  orvix::test::ScreenReader keys;
  ASSERT_TRUE(keys.open());
  parkPointer(keys);
  const std::string wrong = pixels.awaitLoginDialog(window, kScreenWithinMs);
  if (!wrong.empty()) keepPicture("login_road_dialog", local.path());
  ASSERT_EQ(wrong, "");

  // The account edit has the focus: the account, Tab, the password, Enter.
  int x = 0, y = 0;
  ASSERT_TRUE(pixels.middle(window, x, y));
  keys.moveTo(x, y);
  ASSERT_TRUE(keys.type("sample"));
  ASSERT_TRUE(keys.press(XK_Tab));
  ASSERT_TRUE(keys.type("secret"));
  ASSERT_TRUE(keys.press(XK_Return));

  // The stand-in gets the login; its role list takes the client to the
  // selection, whose role list (at 420, 60, 200 x 260) shows: what is
  // drawn reaches up to its top and out to its right edge.
  const auto listArea = [](const ColourArea& a) {
    return a.top >= 50 && a.top <= 70 && a.right >= 600 && a.right <= 630;
  };
  ColourArea list;
  const bool listShown = pixels.await(window, clear, true, listArea, kScreenWithinMs, &list);
  if (!listShown) keepPicture("login_road_selection", local.path());
  EXPECT_TRUE(standIn.loginSeen());
  ASSERT_TRUE(listShown) << "drawn: " << list.left << "," << list.top << " " << list.width() << "x"
                         << list.height();
  // The role list in the sample's window colour, at its place; the login frame has gone, and
  // its pixels with it.
  ColourArea listBody;
  const bool listDrawn =
      pixels.await(window, kWindowBody, false, listArea, kScreenWithinMs, &listBody);
  // Left of the list (where the filtered edges of its windows come near
  // the frame's fill) the login frame's place holds none of it.
  ColourArea leftOver;
  const bool frameGone = pixels.await(
      window, kFrameBody, false, [](const ColourArea& a) { return a.count == 0; }, kScreenWithinMs,
      &leftOver, 410);
  if (!listDrawn || !frameGone) keepPicture("login_road_selection_colours", local.path());
  EXPECT_TRUE(listDrawn) << "the role list's fill: " << listBody.count << " pixels at "
                         << listBody.left << "," << listBody.top << " " << listBody.width() << "x"
                         << listBody.height();
  EXPECT_TRUE(frameGone) << "the login frame's fill stays: " << leftOver.count << " pixels at "
                         << leftOver.left << "," << leftOver.top << " " << leftOver.width() << "x"
                         << leftOver.height();

  // Escape in the role list goes back to the login (a fresh login dialog,
  // whose binding logs the version again), where Escape quits: a window
  // of its own ends with the player, not with the launcher.
  const auto versionLines = [&local] {
    const std::string log = runLog(local.path());
    size_t count = 0;
    for (size_t at = log.find("Current version = "); at != std::string::npos;
         at = log.find("Current version = ", at + 1))
      ++count;
    return count;
  };
  ASSERT_EQ(versionLines(), 1u);
  ASSERT_TRUE(keys.press(XK_Escape));
  bool backAtLogin = false;
  for (int turn = 0; turn < kScreenWithinMs / 50 && !backAtLogin; ++turn) {
    backAtLogin = versionLines() == 2;
    if (!backAtLogin) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(backAtLogin);
  ASSERT_TRUE(keys.press(XK_Escape));
  EXPECT_EQ(launcher.finish(kEndWithinMs), 3) << launcher.errorOutput();
  standIn.stop();

  // One login message: the typed account and the digest of the typed
  // password, which the stand-in checked before it sent the role list.
  int logins = 0;
  for (const auto& message : standIn.peer().received()) {
    if (message.inner != cvgame::msg::kLogin) continue;
    ++logins;
    cvgame::msg::Login login;
    ASSERT_GE(cvgame::msg::decode(message.message.data(),
                                  static_cast<uint32_t>(message.message.size()), login),
              0);
    EXPECT_EQ(cvgame::msg::fieldText(login.account, sizeof login.account), "sample");
    const cvgame::msg::Bytes digest = orvix::testpeer::passwordDigest("secret");
    EXPECT_TRUE(std::equal(digest.begin(), digest.end(), login.password));
    EXPECT_EQ(login.version, 0x01000001u);
  }
  EXPECT_EQ(logins, 1);

  // The run's log: the version line of the binding and the role list's
  // stage; the password appears nowhere.
  const std::string log = runLog(local.path());
  EXPECT_NE(log.find("Current version = 1.0.0.1"), std::string::npos) << log;
  EXPECT_EQ(log.find("secret"), std::string::npos);
}

// Where a window stands inside its parent, and its size: "x,y widthxheight".
std::string placeInParent(Display* display, ::Window window) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0) return "gone";
  return std::to_string(attributes.x) + "," + std::to_string(attributes.y) + " " +
         std::to_string(attributes.width) + "x" + std::to_string(attributes.height);
}

TEST(LoginRoadOnScreen, EmbeddedTheClientFillsTheGameFrameWithTheLoginDialogAtItsPlaces) {
  orvix::test::ServedSampleSet set;
  ASSERT_TRUE(set.ok()) << set.error();
  // The loading window stands away from the screen's corner, as the
  // launcher's does.
  orvix::test::XHostProcess host{X11_HOST_PROGRAM};
  ASSERT_NE(host.window(), 0u) << "x11-host did not start";
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  const std::unique_ptr<Display, int (*)(Display*)> closing(display, XCloseDisplay);
  XMoveResizeWindow(display, host.window(), 200, 150, 640, 480);
  XSync(display, False);

  orvix::test::TempDir local;
  orvix::test::LinkHarness launcher(
      {"client_patch_version=1.0.0.1;", local.root() + "/", set.dataUrl()},
      static_cast<uint32_t>(host.window()));
  const ::Window window = startReady(launcher, set);
  ASSERT_NE(window, 0u) << launcher.errorOutput();
  orvix::test::ScreenReader screen;
  ASSERT_TRUE(screen.open());
  parkPointer(screen);

  // Once the client is ready the loading window becomes the game frame:
  // centred on the screen at its full size (or the smaller one of a small
  // screen); the client fills it from its corner, and the frame shows the
  // login dialog at its places.
  WindowPixels pixels;
  ASSERT_TRUE(pixels.open());
  const struct {
    int x, y, width, height;
  } frames[] = {{128, 128, 1024, 768}, {240, 212, 800, 600}};
  for (const auto& frame : frames) {
    XMoveResizeWindow(display, host.window(), frame.x, frame.y, frame.width, frame.height);
    XSync(display, False);
    // The client takes the frame's size first; then the frame shows the
    // dialog, drawn for that size, with the client in the frame's corner.
    const std::string size = std::to_string(frame.width) + "x" + std::to_string(frame.height);
    std::string place;
    for (int turn = 0; turn < kScreenWithinMs / 50 && !place.ends_with(" " + size); ++turn) {
      place = placeInParent(display, window);
      if (!place.ends_with(" " + size)) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const std::string wrong = pixels.awaitLoginDialog(host.window(), kScreenWithinMs);
    place = placeInParent(display, window);
    if (place != "0,0 " + size || !wrong.empty())
      keepPicture("login_road_embedded_" + size, local.path());
    EXPECT_EQ(place, "0,0 " + size);
    EXPECT_EQ(wrong, "") << "in the frame of " << size;
  }
  launcher.launcherLeaves();
  EXPECT_EQ(launcher.finish(kEndWithinMs), 3) << launcher.errorOutput();
}

}  // namespace
}  // namespace login_road_screen
