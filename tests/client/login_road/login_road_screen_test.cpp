// The login road on the screen: cv_clients, started as the launcher starts
// it with an empty cache, takes the generated sample set from nginx and
// shows the login dialog; XTest types the sample account and password and
// presses Enter; the game-server stand-in on 127.0.0.1 receives the login
// message with the password's digest and answers with its role list; the
// login dialog goes and the role list of the selection stage shows the
// role. Enter on the role takes the client into the sample world: the
// stand-in records the enter request in its envelope, the map-loaded
// request in a relay and keep-alives with the login's token, and the window
// shows the sample's ground under the camera and the fog colour on the far
// ground at its top. Embedded in a game frame
// (tools/x11-host standing in) that moves and grows once the client is
// ready, as the launcher's does, the client fills the frame from its corner
// and shows the login dialog there. With two roles, Down chooses the
// second, and the release of Delete opens the delete confirmation over the
// role list; the typed text and Enter send the deletion of the chosen role.
// The login dialog's frame, edits and buttons must show at their places
// in both, and its labels their captions in the sample's caption colour.
// Pixels are read back from the client's window (from the frame's when
// embedded); a failed check keeps its picture beside the test log.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "client/game/messages/appear_messages.h"
#include "client/game/messages/login_messages.h"
#include "held_camera_figures.h"
#include "login_road.h"
#include "login_road_thread.h"
#include "sample_screen.h"
#include "support/client_run_log.h"
#include "support/launcher_link_harness.h"
#include "support/login_dialog_places.h"
#include "support/screen_reader.h"
#include "support/served_sample_set.h"
#include "support/temp_dir.h"
#include "support/window_picture.h"
#include "support/x_host_process.h"
#include "support/x_window_state.h"
#include "walk_script.h"

namespace login_road_screen {
namespace {

namespace fs = std::filesystem;
using login_road_figures::FigureColumnMismatch;
using login_road_figures::HeldCameraColumn;
using login_road_figures::kFigureColour;
using login_road_figures::kGroundColour;
using login_road_walks::AppendWalkScript;
using login_road_walks::WalkLeg;
using login_road_walks::WalkSignal;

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
// The body of the sample's "select" cursor picture.
constexpr uint32_t kCursorBody = 0xE0B040;

// Where a colour lies in the window: the box around its pixels and their
// count.
struct ColourArea {
  int count = 0;
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  int width() const { return count > 0 ? right - left + 1 : 0; }
  int height() const { return count > 0 ? bottom - top + 1 : 0; }
};

// The shared window picture with the colour areas this road's checks
// read: where a colour lies, a single pixel and the window's middle.
class WindowPixels : public orvix::test::WindowPicture {
 public:
  using orvix::test::WindowPicture::await;

  // The pixels of the colour, or with other set, the pixels of any other
  // colour; with leftOf, only those left of that column, with above, only
  // those above that row, with rightOf, only those from that column on.
  ColourArea area(::Window window, uint32_t colour, bool other = false, int leftOf = 1 << 30,
                  int above = 1 << 30, int rightOf = 0) {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    ColourArea found;
    if (!read(window, pixels, width, height)) return found;
    for (int y = 0; y < height && y < above; ++y)
      for (int x = std::max(rightOf, 0); x < width && x < leftOf; ++x) {
        if (orvix::test::NearColour(pixels[static_cast<size_t>(y) * width + x], colour) == other)
          continue;
        ++found.count;
        found.left = std::min(found.left, x), found.right = std::max(found.right, x);
        found.top = std::min(found.top, y), found.bottom = std::max(found.bottom, y);
      }
    return found;
  }

  // What differs from the login dialog at its places in the window (the
  // client's own, or the frame the client fills), and from its labels'
  // captions; waits, bounded, until nothing does.
  std::string awaitLoginDialog(::Window window, int timeoutMs) {
    return await(window, timeoutMs, [](const orvix::test::PixelAt& pixel, int width, int height) {
      return orvix::test::LoginDialogMismatch(pixel, 0, 0, width, height) +
             orvix::test::LoginCaptionMismatch(pixel, 0, 0);
    });
  }

  // 0xRRGGBB of one pixel of the window, -1 when unreadable.
  int64_t pixel(::Window window, int x, int y) {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    if (!read(window, pixels, width, height) || x < 0 || y < 0 || x >= width || y >= height)
      return -1;
    return pixels[static_cast<size_t>(y) * width + x];
  }

  // Waits, bounded, until the test holds on the window's colour area.
  bool await(::Window window, uint32_t colour, bool other,
             const std::function<bool(const ColourArea&)>& test, int timeoutMs,
             ColourArea* last = nullptr, int leftOf = 1 << 30, int above = 1 << 30,
             int rightOf = 0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
      const ColourArea found = area(window, colour, other, leftOf, above, rightOf);
      if (last != nullptr) *last = found;
      if (test(found)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < end);
    return false;
  }

  // The window's middle in root coordinates.
  bool middle(::Window window, int& x, int& y) {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    return read(window, pixels, width, height) && onScreen(window, width / 2, height / 2, x, y);
  }
};

// The picture of the screen and the client's log beside the test log, for
// a failed check.
void keepPicture(const std::string& name, const fs::path& local) {
  orvix::test::ScreenReader screen;
  const fs::path kept = fs::current_path() / name;
  errno = 0;
  if (screen.open() && screen.savePng(name + ".png"))
    std::fprintf(stderr, "the screen as it was: %s.png\n", kept.c_str());
  else
    std::fprintf(stderr, "the screen could not be kept as %s.png: %s\n", kept.c_str(),
                 std::strerror(errno));
  if (!(std::ofstream(name + ".log", std::ios::binary) << orvix::test::ClientRunLog(local)))
    std::fprintf(stderr, "the client's log could not be kept as %s.log\n", kept.c_str());
}

// The pointer on the screen's far corner, away from the client's windows.
void parkPointer(orvix::test::ScreenReader& screen) {
  int width = 0, height = 0;
  screen.screenSize(width, height);
  screen.moveTo(width - 1, height - 1);
}

// The role list (at 420, 60, 200 x 260) shows: its window colour reaches up
// to its top and out to its right edge.
// The arrival request of a walk's end, and the column where the walk of
// the walking road's script ends with the camera held.
constexpr uint16_t kArrival = 1178;
constexpr int kDestinationColumn = 450;

bool roleListArea(const ColourArea& a) {
  return a.top >= 50 && a.top <= 70 && a.right >= 600 && a.right <= 630;
}

// One run of the road: the served sample set, the stand-in with the sample
// account, and cv_clients started as the launcher starts it, in a window
// of its own (the keys go to the window under the pointer).
class LoginRoadOnScreen : public ::testing::Test {
 protected:
  LoginRoadOnScreen() = default;
  // On a sample set generated from changed templates.
  explicit LoginRoadOnScreen(const orvix::test::ServedSampleSet::AlterTemplates& alter)
      : set(alter) {}

  // Every relay of the run named the role that the world entry gave.
  void TearDown() override {
    if (standIn) EXPECT_EQ(standIn->problems(), std::vector<std::string>{});
  }

  static orvix::testpeer::LoginRoadConfig standInConfig(bool encrypt) {
    orvix::testpeer::LoginRoadConfig config;
    config.account = "sample";
    config.password = "secret";
    config.version = 0x01000001;
    config.encrypt = encrypt;
    return config;
  }

  // Starts the client with the launch parameters of the road and extra.
  void start(bool encrypt, const std::string& extra = "") {
    ASSERT_TRUE(set.ok()) << set.error();
    orvix::testpeer::LoginRoadConfig config = standInConfig(encrypt);
    config.roleSlots = roleSlots;
    if (scriptStandIn) scriptStandIn(config);
    standIn = std::make_unique<orvix::testpeer::LoginRoadThread>(std::move(config));
    const std::string params =
        "client_patch_version=1.0.0.1;not_embed=1;encrypt=" + std::string(encrypt ? "1" : "0") +
        ";game_server_ip=127.0.0.1;game_server_port=" +
        std::to_string(serverPort != 0 ? serverPort : standIn->port()) +
        ";game_server_version=1.0.0.1;" + extra;
    harness = std::make_unique<orvix::test::LinkHarness>(
        launcher::link::LinkStrings{params, local.root() + "/", set.dataUrl()});
    window =
        orvix::test::StartReadyWindow(*harness, CV_CLIENTS, set.systemFolder(), kReadyWithinMs);
    ASSERT_NE(window, 0u) << harness->errorOutput();
    ASSERT_TRUE(pixels.open());
    ASSERT_TRUE(keys.open());
    // The client draws its cursor where the pointer is: wherever an earlier
    // test left it, it rests off the window until a test moves it.
    parkPointer(keys);
  }

  // The login dialog on the 640 x 480 interface: its frame of 320 x 200
  // pixels in the middle, over the cleared background (the corner's
  // colour, kept in clear).
  // The corner is read again on every look: until the client's first
  // clear reaches the window, its corner is not yet the background.
  void awaitLoginFrame() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kScreenWithinMs);
    ColourArea frame;
    bool frameShown = false;
    bool cornerRead = false;
    do {
      const int64_t background = pixels.pixel(window, 1, 1);
      if (background >= 0) {
        cornerRead = true;
        clear = static_cast<uint32_t>(background);
        frameShown = pixels.await(window, clear, true, frameArea, 0, &frame);
      }
      if (!frameShown) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (!frameShown && std::chrono::steady_clock::now() < end);
    ASSERT_TRUE(cornerRead) << "the window's corner was never read";
    if (!frameShown) keepPicture("login_road_login", local.path());
    ASSERT_TRUE(frameShown) << "drawn: " << frame.left << "," << frame.top << " " << frame.width()
                            << "x" << frame.height();
  }

  // The account edit has the focus: the account, Tab, the password, Enter;
  // the stand-in's role list takes the client to the selection, whose role
  // list shows.
  void logInToTheRoleList() {
    int x = 0, y = 0;
    ASSERT_TRUE(pixels.middle(window, x, y));
    keys.moveTo(x, y);
    ASSERT_TRUE(keys.type("sample"));
    ASSERT_TRUE(keys.press(XK_Tab));
    ASSERT_TRUE(keys.type("secret"));
    ASSERT_TRUE(keys.press(XK_Return));
    ColourArea list;
    // The list in the window colour: the selection scene stands behind it.
    const bool listShown =
        pixels.await(window, kWindowBody, false, roleListArea, kScreenWithinMs, &list);
    if (!listShown) keepPicture("login_road_selection", local.path());
    EXPECT_GE(standIn->countOf(cvgame::msg::kLogin), 1u);
    ASSERT_TRUE(listShown) << "drawn: " << list.left << "," << list.top << " " << list.width()
                           << "x" << list.height();
  }

  static bool frameArea(const ColourArea& a) {
    return a.left >= 150 && a.left <= 170 && a.top >= 130 && a.top <= 150 && a.width() >= 300 &&
           a.width() <= 340 && a.height() >= 180 && a.height() <= 220;
  }

  orvix::test::ServedSampleSet set;
  orvix::test::TempDir local;
  // The slots of the stand-in's roles.
  std::vector<uint8_t> roleSlots{0};
  // Set before start(): changes the stand-in's script.
  std::function<void(orvix::testpeer::LoginRoadConfig&)> scriptStandIn;
  // Set before start(): the server port the client is given, when not
  // the stand-in's.
  uint16_t serverPort = 0;
  std::unique_ptr<orvix::testpeer::LoginRoadThread> standIn;
  std::unique_ptr<orvix::test::LinkHarness> harness;
  ::Window window = 0;
  WindowPixels pixels;
  orvix::test::ScreenReader keys;
  uint32_t clear = 0;
};

TEST_F(LoginRoadOnScreen, TheTypedLoginReachesTheStandInAndTheRoleListShows) {
  ASSERT_NO_FATAL_FAILURE(start(false));
  ASSERT_NO_FATAL_FAILURE(awaitLoginFrame());
  // The fill takes the frame's place (the edits and buttons lie on it),
  // drawn with the sample's picture; without the interface's textures the
  // frame is a plain white box.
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
  parkPointer(keys);
  const std::string wrong = pixels.awaitLoginDialog(window, kScreenWithinMs);
  if (!wrong.empty()) keepPicture("login_road_dialog", local.path());
  ASSERT_EQ(wrong, "");
  // The client draws the login's cursor (the sample's "select" picture,
  // its hot spot 8 pixels in) at the pointer, and nothing there once the
  // pointer has left the window.
  int windowX = 0, windowY = 0;
  ASSERT_TRUE(pixels.middle(window, windowX, windowY));
  keys.moveTo(windowX - 320 + 60, windowY - 240 + 60);
  const auto cursorAt = [this](bool shown) {
    return pixels.await(window, kScreenWithinMs,
                        [this, shown](const orvix::test::PixelAt& pixel, int, int) {
                          const uint32_t at = pixel(60 - 8 + 16, 60 - 8 + 16);
                          const bool cursor = orvix::test::NearColour(at, kCursorBody);
                          if (cursor == shown && (shown || orvix::test::NearColour(at, clear)))
                            return std::string();
                          char text[64];
                          std::snprintf(text, sizeof text, "the cursor's middle: %06x\n", at);
                          return std::string(text);
                        });
  };
  std::string cursorWrong = cursorAt(true);
  parkPointer(keys);
  if (cursorWrong.empty()) cursorWrong = cursorAt(false);
  if (!cursorWrong.empty()) keepPicture("login_road_cursor", local.path());
  EXPECT_EQ(cursorWrong, "");

  ASSERT_NO_FATAL_FAILURE(logInToTheRoleList());
  // The role list in the sample's window colour, at its place; the login frame has gone, and
  // its pixels with it.
  ColourArea listBody;
  const bool listDrawn =
      pixels.await(window, kWindowBody, false, roleListArea, kScreenWithinMs, &listBody);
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
  // The chosen role's figure, made from its look, in the middle column;
  // the pointer away from it.
  parkPointer(keys);
  const std::string figureWrong =
      pixels.await(window, kScreenWithinMs, [](const orvix::test::PixelAt& pixel, int, int height) {
        return FigureColumnMismatch(pixel, 320, height);
      });
  if (!figureWrong.empty()) keepPicture("login_road_selection_figure", local.path());
  EXPECT_EQ(figureWrong, "");

  // Escape in the role list goes back to the login (a fresh login dialog,
  // whose binding logs the version again), where Escape quits: a window
  // of its own ends with the player, not with the launcher.
  const auto versionLines = [this] {
    const std::string log = orvix::test::ClientRunLog(local.path());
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
  EXPECT_EQ(harness->finish(kEndWithinMs), 3) << harness->errorOutput();
  standIn->stop();

  // One login message: the typed account and the digest of the typed
  // password, which the stand-in checked before it sent the role list.
  int logins = 0;
  for (const auto& message : standIn->peer().received()) {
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
  const std::string log = orvix::test::ClientRunLog(local.path());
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

TEST_F(LoginRoadOnScreen, EmbeddedTheClientFillsTheGameFrameWithTheLoginDialogAtItsPlaces) {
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

  orvix::test::LinkHarness launcher(
      {"client_patch_version=1.0.0.1;", local.root() + "/", set.dataUrl()},
      static_cast<uint32_t>(host.window()));
  const ::Window window =
      orvix::test::StartReadyWindow(launcher, CV_CLIENTS, set.systemFolder(), kReadyWithinMs);
  ASSERT_NE(window, 0u) << launcher.errorOutput();
  ASSERT_TRUE(keys.open());
  parkPointer(keys);

  // Once the client is ready the loading window becomes the game frame:
  // centred on the screen at its full size (or the smaller one of a small
  // screen); the client fills it from its corner, and the frame shows the
  // login dialog at its places.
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

// The sample world (data/client-sample): the role stands at the stand-in's
// spawn point on the ground, a flat square of this colour on y = 0 centred
// there, and the camera looks down at the role, so the ground fills the
// window around the role's figure, which stands in its middle in the
// colour of its skin.
constexpr int kWorldWithinMs = 120000;
// The sample world's fog (the level configuration of field.3sg): linear in
// the depth along the view, none up to 19.5 units and whole from 22.5, in
// this colour (0.55, 0.65, 0.80 in bytes). The camera (the first preset:
// 4.2 above and 5.94 behind a point 1.5 above the role's feet, a vertical
// field of 45 degrees in a 640 x 480 window) sees the flat ground at a
// depth of about 18.6 at row 48 and about 23.8 at the top row: the rows
// above about 8 show the fog colour whole, the rows from 48 down the plain
// ground. Within 3 of each channel, as every colour checked here.
constexpr uint32_t kFogColour = 0x8CA6CC;

// What differs from the whole fog on the far ground along the window's top
// row (the top left and right corners and the middle, 3 rows down).
std::string farGroundFogMismatch(const orvix::test::PixelAt& pixel) {
  std::string wrong;
  for (const int x : {64, 320, 576}) {
    const uint32_t colour = pixel(x, 3);
    if (orvix::test::NearColour(colour, kFogColour)) continue;
    char line[64];
    std::snprintf(line, sizeof line, "(%d, 3) is %06x, not the fog\n", x, colour);
    wrong += line;
  }
  return wrong;
}
// The loading screen (gui/loading.xml) over the whole window while the map
// loads: the sample map's loading picture (loading0.png, whose lake holds
// its middle) and, at the left end of the bar at (20, 450), 600 x 12, the
// bar's gold (the normal state of progress.png).
constexpr uint32_t kLoadingPicture = static_cast<uint32_t>(orvix::sample::kLoadingLake.r) << 16 |
                                     static_cast<uint32_t>(orvix::sample::kLoadingLake.g) << 8 |
                                     orvix::sample::kLoadingLake.b;
constexpr uint32_t kLoadingBar = 0xE0B040;

// Asks the client's window to close, as a window manager does when the
// player closes it.
bool askToClose(::Window window) {
  orvix::test::ScreenReader screen;
  return screen.open() && screen.askWindowToClose(window);
}

// Enter on the chosen role: the enter request goes out in its envelope, the
// stand-in answers with the world entry, the client loads the sample world,
// tells the stand-in in a relay that the map has loaded and then keeps the
// connection alive with the login's token (every 200 ms by the test
// build's setting); the window shows the ground.
class WorldRoadOnScreen : public LoginRoadOnScreen {
 protected:
  WorldRoadOnScreen() = default;
  explicit WorldRoadOnScreen(const orvix::test::ServedSampleSet::AlterTemplates& alter)
      : LoginRoadOnScreen(alter) {}

  // What differs from the user's figure (in its colour) in the window's
  // middle column with the ground of this colour beside it; waits, bounded,
  // until nothing does.
  std::string awaitGroundAroundTheFigure(uint32_t ground, uint32_t figure = kFigureColour) {
    return pixels.await(window, kScreenWithinMs,
                        [ground, figure](const orvix::test::PixelAt& pixel, int, int height) {
                          std::string wrong = FigureColumnMismatch(pixel, 320, height, figure);
                          const uint32_t beside = pixel(220, 240);
                          if (!orvix::test::NearColour(beside, ground)) {
                            char text[48];
                            std::snprintf(text, sizeof text, "beside the figure: %06x\n", beside);
                            wrong += text;
                          }
                          return wrong;
                        });
  }

  // Logs in and enters the world with the camera held where the entry
  // points it; fails (keeping the picture under the name) unless the
  // user's figure stands on the ground in the window's middle.
  void enterWithTheCameraHeld(const std::string& picture) {
    enterAndSeeTheGround(picture, "test_hold_camera=1;");
  }

  // Logs in and enters the world, with the extra launch parameters; fails
  // (keeping the picture under the name) unless the user's figure stands
  // on the ground in the window's middle.
  void enterAndSeeTheGround(const std::string& picture, const std::string& extra = "") {
    ASSERT_NO_FATAL_FAILURE(start(false, "test_connection_check_interval=200;" + extra));
    ASSERT_NO_FATAL_FAILURE(awaitLoginFrame());
    ASSERT_NO_FATAL_FAILURE(logInToTheRoleList());
    ASSERT_TRUE(keys.press(XK_Return));
    parkPointer(keys);
    const std::string wrong = awaitGroundAroundTheFigure(kGroundColour);
    if (!wrong.empty()) keepPicture(picture, local.path());
    ASSERT_EQ(wrong, "");
  }

  void enterTheWorld(bool encrypt) {
    // The loading screen stays 8 s, not 2: the window is read from outside
    // every 100 ms or so, and a loaded machine draws the screen's frames
    // far apart.
    ASSERT_NO_FATAL_FAILURE(
        start(encrypt, "test_connection_check_interval=200;test_loading_seconds=8;"));
    ASSERT_NO_FATAL_FAILURE(awaitLoginFrame());
    ASSERT_NO_FATAL_FAILURE(logInToTheRoleList());
    ASSERT_TRUE(keys.press(XK_Return));
    // The client draws its cursor at the pointer: away from the middle.
    parkPointer(keys);

    // The loading screen covers the window while the map loads.
    const std::string loading =
        pixels.await(window, kWorldWithinMs, [](const orvix::test::PixelAt& pixel, int, int) {
          std::string wrong;
          if (!orvix::test::NearColour(pixel(320, 240), kLoadingPicture))
            wrong += "no loading picture in the middle\n";
          if (!orvix::test::NearColour(pixel(30, 456), kLoadingBar))
            wrong += "no bar at the bar's left end\n";
          return wrong;
        });
    if (!loading.empty())
      keepPicture(encrypt ? "world_road_loading_scrambled" : "world_road_loading", local.path());
    EXPECT_EQ(loading, "");

    // The map-loaded request, then two keep-alives after it.
    const auto keptAlive = [](const std::vector<uint16_t>& received) {
      int alive = -1;
      for (const uint16_t inner : received) {
        if (inner == cvgame::msg::kMapLoaded) alive = 0;
        if (alive >= 0 && inner == cvgame::msg::kKeepAlive) ++alive;
      }
      return alive >= 2;
    };
    const bool inTheWorld = standIn->await(keptAlive, kWorldWithinMs);
    if (!inTheWorld)
      keepPicture(encrypt ? "world_road_entry_scrambled" : "world_road_entry", local.path());
    ASSERT_TRUE(inTheWorld);

    // The user's figure in the window's middle, on the ground.
    const std::string worldWrong = awaitGroundAroundTheFigure(kGroundColour);
    if (!worldWrong.empty())
      keepPicture(encrypt ? "world_road_ground_scrambled" : "world_road_ground", local.path());
    EXPECT_EQ(worldWrong, "");
    // The far ground at the window's top lies beyond the fog's end and
    // shows the fog colour whole (the fog comes in as the level's
    // configuration takes over, so this waits).
    const std::string fogWrong = pixels.await(
        window, kScreenWithinMs,
        [](const orvix::test::PixelAt& pixel, int, int) { return farGroundFogMismatch(pixel); });
    if (!fogWrong.empty())
      keepPicture(encrypt ? "world_road_fog_scrambled" : "world_road_fog", local.path());
    EXPECT_EQ(fogWrong, "");
    // Nearer than the fog's start the ground keeps its colour: the ground
    // square and the terrain around it under it, one colour wherever either
    // is drawn.
    std::string notGround;
    for (const auto& [x, y] : {std::pair{64, 48}, std::pair{576, 48}, std::pair{64, 432},
                               std::pair{576, 432}, std::pair{320, 60}, std::pair{320, 420}}) {
      const int64_t colour = pixels.pixel(window, x, y);
      if (colour < 0 || !orvix::test::NearColour(static_cast<uint32_t>(colour), kGroundColour)) {
        char line[64];
        std::snprintf(line, sizeof line, "(%d, %d) is %06llx\n", x, y,
                      static_cast<long long>(colour));
        notGround += line;
      }
    }
    EXPECT_EQ(notGround, "");
    if (!notGround.empty())
      keepPicture(encrypt ? "world_road_window_scrambled" : "world_road_window", local.path());
    // In the world the loading screen is gone.
    const int64_t barEnd = pixels.pixel(window, 30, 456);
    EXPECT_FALSE(barEnd >= 0 && orvix::test::NearColour(static_cast<uint32_t>(barEnd), kLoadingBar))
        << std::hex << "the bar's left end: " << barEnd;

    // Closing the window ends the client as the player does.
    ASSERT_TRUE(askToClose(window));
    EXPECT_EQ(harness->finish(kEndWithinMs), 3) << harness->errorOutput();
    standIn->stop();

    // The record in order: the login, the enter request in its envelope,
    // the map-loaded request {33, 1} in a relay (after the world entry),
    // keep-alives with the token of the login's answer after it.
    const std::vector<orvix::testpeer::ReceivedMessage>& received = standIn->peer().received();
    const auto at = [&received](uint16_t inner) {
      for (size_t i = 0; i < received.size(); ++i)
        if (received[i].inner == inner) return static_cast<int>(i);
      return -1;
    };
    const int login = at(cvgame::msg::kLogin), enter = at(cvgame::msg::kEnterWorld),
              loaded = at(cvgame::msg::kMapLoaded);
    ASSERT_GE(login, 0);
    ASSERT_GT(enter, login);
    ASSERT_GT(loaded, enter);
    EXPECT_TRUE(cvgame::msg::isEnvelopeId(received[enter].id)) << received[enter].id;
    EXPECT_EQ(received[loaded].id, cvgame::msg::kRelay);
    EXPECT_EQ(received[loaded].message, (cvgame::msg::Bytes{cvgame::msg::kMapLoaded & 0xFF,
                                                            cvgame::msg::kMapLoaded >> 8, 1}));
    int keepAlives = 0;
    for (size_t i = static_cast<size_t>(loaded) + 1; i < received.size(); ++i) {
      if (received[i].inner != cvgame::msg::kKeepAlive) continue;
      ++keepAlives;
      EXPECT_EQ(received[i].id, cvgame::msg::kKeepAlive);
      cvgame::msg::KeepAlive alive;
      ASSERT_GE(cvgame::msg::decode(received[i].message.data(),
                                    static_cast<uint32_t>(received[i].message.size()), alive),
                0);
      EXPECT_EQ(alive.token, standInConfig(encrypt).token);
    }
    EXPECT_GE(keepAlives, 2);
    EXPECT_FALSE(standIn->peer().sawUnreadable());

    // The run's log: the world map's scene loaded, the load ended.
    const std::string log = orvix::test::ClientRunLog(local.path());
    EXPECT_NE(log.find("[CGame::LoadLevel]:load /data/level/field/field.3sg end."),
              std::string::npos);
    EXPECT_NE(log.find("[CGame::loadEnd] LoadingConsume"), std::string::npos);
    EXPECT_NE(log.find("Create \"/data/gui/loading.xml\""), std::string::npos);
    // The user character was made with its script classes and actor table.
    EXPECT_EQ(log.find("Trying to use unregistered class"), std::string::npos);
    EXPECT_EQ(log.find("[LUA]error occurred when call ActorLua::luaInitialize"), std::string::npos);
    EXPECT_EQ(log.find("secret"), std::string::npos);
    // The terrain's index lists were made where the device's context is.
    EXPECT_EQ(log.find("Couldn't init index buffer"), std::string::npos);
    // The audio output is silent: the log shows what played. The login
    // screen's music, then the world map's (its level configuration's),
    // and the water that the configuration places beside the spawn point.
    const size_t loginMusic =
        log.find("[BGMusicStrategyOGG::create]: playing /data/music/login.ogg");
    const size_t worldMusic =
        log.find("[BGMusicStrategyOGG::create]: playing /data/music/valley.ogg");
    EXPECT_NE(loginMusic, std::string::npos);
    EXPECT_NE(worldMusic, std::string::npos);
    EXPECT_LT(loginMusic, worldMusic);
    EXPECT_NE(log.find("[Nsnd::play] playing /data/sound/water.wav"), std::string::npos);
    if (HasFailure()) keepPicture(encrypt ? "world_road_scrambled" : "world_road", local.path());
  }
};

// The role list's places and colours (data/client-sample): row r's box at
// (434, 82 + 50 r), 16 x 16, shows check.png's pressed picture (its fill
// less 32) on the chosen row and lies on the window colour elsewhere; the
// delete confirmation stands at (380, 150), 240 x 120, over the list, in
// its own colour.
constexpr uint32_t kChosenBox = 0x001020;
constexpr uint32_t kConfirmBody = 0x682030;

// What differs from the rows' boxes with the chosen row: the middle of
// each of the first rows' boxes.
std::string chosenRowMismatch(const orvix::test::PixelAt& pixel, int chosen, int rows) {
  std::string wrong;
  for (int row = 0; row < rows; ++row) {
    const uint32_t middle = pixel(442, 90 + 50 * row);
    const bool checked = orvix::test::NearColour(middle, kChosenBox);
    if (checked != (row == chosen)) {
      char line[96];
      std::snprintf(line, sizeof line, "row %d's box is %06x\n", row, middle);
      wrong += line;
    }
  }
  return wrong;
}

// A dialog in the confirmation style whose window's corner is at (left,
// top): its body 8 pixels in and 38 down (beside its label and its edit)
// and 230 in and 75 down (right of its controls); or, when it is not shown,
// neither point in its colour. The delete confirmation stands at 380,150,
// one point of it over the role list.
std::string confirmationMismatch(const orvix::test::PixelAt& pixel, bool shown, int left = 380,
                                 int top = 150) {
  std::string wrong;
  for (const auto& [x, y] : {std::pair{left + 8, top + 38}, std::pair{left + 230, top + 75}}) {
    const uint32_t colour = pixel(x, y);
    if (orvix::test::NearColour(colour, kConfirmBody) != shown) {
      char line[96];
      std::snprintf(line, sizeof line, "(%d, %d) is %06x\n", x, y, colour);
      wrong += line;
    }
  }
  return wrong;
}

// Two roles: Down chooses the second; the release of Delete opens the
// delete confirmation over the role list, with the typing in its edit; the
// layout's text and Enter send the deletion of the chosen role, whose
// result takes it from the list and the first role is chosen again.
class SelectionOnScreen : public LoginRoadOnScreen {};

TEST_F(SelectionOnScreen, DownChoosesTheSecondRoleAndItsDeletionIsConfirmedOverTheList) {
  roleSlots = {0, 1};
  ASSERT_NO_FATAL_FAILURE(start(false));
  ASSERT_NO_FATAL_FAILURE(awaitLoginFrame());
  ASSERT_NO_FATAL_FAILURE(logInToTheRoleList());
  const auto rowsShow = [this](int chosen, int rows, const char* name) {
    const std::string wrong =
        pixels.await(window, kScreenWithinMs, [&](const orvix::test::PixelAt& pixel, int, int) {
          return chosenRowMismatch(pixel, chosen, rows);
        });
    if (!wrong.empty()) keepPicture(name, local.path());
    return wrong;
  };
  ASSERT_EQ(rowsShow(0, 2, "select_first_role"), "");
  ASSERT_TRUE(keys.press(XK_Down));
  ASSERT_EQ(rowsShow(1, 2, "select_second_role"), "");

  ASSERT_TRUE(keys.press(XK_Delete));
  const auto confirmation = [this](bool shown, const char* name) {
    const std::string wrong =
        pixels.await(window, kScreenWithinMs, [&](const orvix::test::PixelAt& pixel, int, int) {
          return confirmationMismatch(pixel, shown);
        });
    if (!wrong.empty()) keepPicture(name, local.path());
    return wrong;
  };
  ASSERT_EQ(confirmation(true, "select_delete_confirmation"), "");
  ASSERT_TRUE(keys.type("DELETE"));
  ASSERT_TRUE(keys.press(XK_Return));
  const bool deleteSent = standIn->awaitCount(cvgame::msg::kDeleteRole, 1, kScreenWithinMs);
  if (!deleteSent) keepPicture("select_delete_request", local.path());
  ASSERT_TRUE(deleteSent);
  EXPECT_EQ(confirmation(false, "select_delete_closed"), "");
  EXPECT_EQ(rowsShow(0, 2, "select_after_deletion"), "");

  ASSERT_TRUE(askToClose(window));
  EXPECT_EQ(harness->finish(kEndWithinMs), 3) << harness->errorOutput();
  standIn->stop();
  // The request went out plain, for the second role's slot, with no world
  // entry asked for while the confirmation was open.
  int deletions = 0;
  for (const auto& message : standIn->peer().received()) {
    EXPECT_NE(message.inner, cvgame::msg::kEnterWorld);
    if (message.inner != cvgame::msg::kDeleteRole) continue;
    ++deletions;
    EXPECT_EQ(message.id, cvgame::msg::kDeleteRole);
    ASSERT_EQ(message.message.size(), 21u);
    EXPECT_EQ(message.message[2], 1);
  }
  EXPECT_EQ(deletions, 1);
}

// The selection scene of the sample (level/select/select.3sg): its wall
// and its floor in their pictures' colours around the role's figure.
constexpr uint32_t kSelectWall = 0x283850;
constexpr uint32_t kSelectFloor = 0x3A3A46;
constexpr uint32_t kSelectFloorLine = 0x50505E;

std::string selectSceneMismatch(const orvix::test::PixelAt& pixel) {
  std::string wrong;
  const auto note = [&wrong](int x, int y, uint32_t colour) {
    char line[64];
    std::snprintf(line, sizeof line, "(%d, %d) is %06x\n", x, y, colour);
    wrong += line;
  };
  // Beside and above the figure, left and right of the role list.
  for (const auto& [x, y] : {std::pair{20, 28}, std::pair{150, 150}, std::pair{580, 28}})
    if (!orvix::test::NearColour(pixel(x, y), kSelectWall)) note(x, y, pixel(x, y));
  // The floor in front, between the figure's feet and the buttons.
  for (const auto& [x, y] : {std::pair{20, 372}, std::pair{200, 372}}) {
    const uint32_t colour = pixel(x, y);
    if (!orvix::test::NearColour(colour, kSelectFloor) &&
        !orvix::test::NearColour(colour, kSelectFloorLine, 40))
      note(x, y, colour);
  }
  int rows = 0;
  for (int y = 0; y < 480; ++y) rows += pixel(320, y) == kFigureColour;
  if (rows < 10) wrong += "the figure on " + std::to_string(rows) + " rows\n";
  return wrong;
}

// The role's figure stands in the selection scene: the wall behind it, the
// floor under it, the role list in front.
TEST_F(SelectionOnScreen, TheSceneStandsBehindTheRoleAndItsFigure) {
  roleSlots = {0};
  ASSERT_NO_FATAL_FAILURE(start(false));
  ASSERT_NO_FATAL_FAILURE(awaitLoginFrame());
  ASSERT_NO_FATAL_FAILURE(logInToTheRoleList());
  const std::string wrong = pixels.await(
      window, kScreenWithinMs,
      [&](const orvix::test::PixelAt& pixel, int, int) { return selectSceneMismatch(pixel); });
  if (!wrong.empty()) keepPicture("select_scene", local.path());
  EXPECT_EQ(wrong, "");
  ASSERT_TRUE(askToClose(window));
  EXPECT_EQ(harness->finish(kEndWithinMs), 3) << harness->errorOutput();
}

TEST_F(WorldRoadOnScreen, EnterOnTheRoleEntersTheSampleWorld) { enterTheWorld(false); }

TEST_F(WorldRoadOnScreen, EnterOnTheRoleEntersTheSampleWorldScrambled) { enterTheWorld(true); }

// The sample's second map (level.xml, map 3): its ground in this colour.
constexpr uint32_t kMeadowColour = 0x3C648C;

// After the map-loaded request the stand-in teleports the role with kind
// 12 to the second map at the same place: the role waits 1.5 s in the
// first map, then the second map's scene loads and its ground shows around
// the figure.
TEST_F(WorldRoadOnScreen, ATeleportOfKind12TakesTheRoleToTheSecondMap) {
  scriptStandIn = [](orvix::testpeer::LoginRoadConfig& config) {
    config.teleportMapId = 3;
    config.teleportKind = 12;
  };
  ASSERT_NO_FATAL_FAILURE(start(false, "test_connection_check_interval=200;"));
  ASSERT_NO_FATAL_FAILURE(awaitLoginFrame());
  ASSERT_NO_FATAL_FAILURE(logInToTheRoleList());
  ASSERT_TRUE(keys.press(XK_Return));
  parkPointer(keys);
  const std::string meadowWrong = awaitGroundAroundTheFigure(kMeadowColour);
  if (!meadowWrong.empty()) keepPicture("world_road_teleport", local.path());
  EXPECT_EQ(meadowWrong, "");

  ASSERT_TRUE(askToClose(window));
  EXPECT_EQ(harness->finish(kEndWithinMs), 3) << harness->errorOutput();
  standIn->stop();
  const std::string log = orvix::test::ClientRunLog(local.path());
  const size_t field = log.find("[CGame::LoadLevel]:load /data/level/field/field.3sg end.");
  const size_t meadow = log.find("[CGame::LoadLevel]:load /data/level/meadow/meadow.3sg end.");
  EXPECT_NE(field, std::string::npos);
  ASSERT_NE(meadow, std::string::npos);
  EXPECT_LT(field, meadow);
  if (HasFailure()) keepPicture("world_road_teleport_end", local.path());
}

// After the map-loaded request the stand-in sends a world entry of kind 5
// to the second map: the client loads that map with the user it has (the
// game object's tests check that it is the same object) and tells the
// stand-in again, and the user's figure stands on the second map's ground.
TEST_F(WorldRoadOnScreen, AReentryOfKind5TakesTheUsersFigureToTheNewMap) {
  scriptStandIn = [](orvix::testpeer::LoginRoadConfig& config) { config.reentryMapId = 3; };
  ASSERT_NO_FATAL_FAILURE(start(false, "test_connection_check_interval=200;"));
  ASSERT_NO_FATAL_FAILURE(awaitLoginFrame());
  ASSERT_NO_FATAL_FAILURE(logInToTheRoleList());
  ASSERT_TRUE(keys.press(XK_Return));
  parkPointer(keys);
  const bool reentered = standIn->awaitCount(cvgame::msg::kMapLoaded, 2, kWorldWithinMs);
  const std::string meadowWrong = reentered ? awaitGroundAroundTheFigure(kMeadowColour) : "";
  if (!reentered || !meadowWrong.empty()) keepPicture("world_road_reentry", local.path());
  EXPECT_TRUE(reentered) << "no second map-loaded request";
  EXPECT_EQ(meadowWrong, "");

  ASSERT_TRUE(askToClose(window));
  EXPECT_EQ(harness->finish(kEndWithinMs), 3) << harness->errorOutput();
  standIn->stop();
  const std::string log = orvix::test::ClientRunLog(local.path());
  EXPECT_NE(log.find("[CGame::LoadLevel]:load /data/level/meadow/meadow.3sg end."),
            std::string::npos);
}

// The sample's resurrection dialogs (gui/resurrentselect.xml and
// gui/returnresurrentpoint.xml) in the confirmation style: the select
// dialog at (220, 150), 200 x 124, its soul button at (240, 186), 160 x
// 24; the return dialog at (220, 180), 200 x 44, its button at (230,
// 190), 180 x 24. A point of each one's body beside its buttons, the
// select dialog's below the return dialog.
constexpr int kSelectBodyX = 228, kSelectBodyY = 262;
constexpr int kReturnBodyX = 226, kReturnBodyY = 216;

// What differs from the select and the return dialog being shown or not.
std::string resurrectionMismatch(const orvix::test::PixelAt& pixel, bool select, bool back) {
  std::string wrong;
  const auto check = [&](int x, int y, bool shown, const char* name) {
    const uint32_t colour = pixel(x, y);
    if (orvix::test::NearColour(colour, kConfirmBody) == shown) return;
    char line[96];
    std::snprintf(line, sizeof line, "%s dialog's body (%d, %d) is %06x\n", name, x, y, colour);
    wrong += line;
  };
  check(kSelectBodyX, kSelectBodyY, select, "the select");
  // The return dialog lies inside the select dialog's place.
  check(kReturnBodyX, kReturnBodyY, select || back, "the return");
  return wrong;
}

// After the map-loaded request the stand-in tells the client its role
// died: the select dialog opens over the world; an XTest click on its
// soul button sends the soul-release request, which the stand-in answers
// with the soul-release message; the return dialog opens in the select
// dialog's place, and a click on its button sends the return request.
TEST_F(WorldRoadOnScreen, TheDeathsDialogsSendTheSoulReleaseAndTheReturnOnTheirClicks) {
  scriptStandIn = [](orvix::testpeer::LoginRoadConfig& config) {
    config.deathMs = 600000;
    config.soulMs = 600000;
  };
  ASSERT_NO_FATAL_FAILURE(start(false, "test_connection_check_interval=200;"));
  ASSERT_NO_FATAL_FAILURE(awaitLoginFrame());
  ASSERT_NO_FATAL_FAILURE(logInToTheRoleList());
  ASSERT_TRUE(keys.press(XK_Return));
  parkPointer(keys);
  const auto dialogs = [this](bool select, bool back, int withinMs, const char* name) {
    const std::string wrong =
        pixels.await(window, withinMs, [&](const orvix::test::PixelAt& pixel, int, int) {
          return resurrectionMismatch(pixel, select, back);
        });
    if (!wrong.empty()) keepPicture(name, local.path());
    return wrong;
  };
  const auto clickAt = [this](int x, int y) {
    int middleX = 0, middleY = 0;
    if (!pixels.middle(window, middleX, middleY)) return false;
    keys.moveTo(middleX - 320 + x, middleY - 240 + y);
    keys.button(true);
    keys.button(false);
    parkPointer(keys);
    return true;
  };
  const auto requested = [this](uint16_t id) {
    return standIn->awaitCount(id, 1, kScreenWithinMs);
  };
  ASSERT_EQ(dialogs(true, false, kWorldWithinMs, "world_road_dead"), "") << harness->errorOutput();
  ASSERT_TRUE(clickAt(320, 198));
  const bool released = requested(1154);
  if (!released) keepPicture("world_road_soul_click", local.path());
  ASSERT_TRUE(released) << "no soul-release request";
  ASSERT_EQ(dialogs(false, true, kScreenWithinMs, "world_road_soul"), "");
  // Far from the first click: two clicks close in place and time are the
  // system's double click, which the client takes as a right click.
  ASSERT_TRUE(clickAt(395, 202));
  const bool returned = requested(1156);
  if (!returned) keepPicture("world_road_return_click", local.path());
  ASSERT_TRUE(returned) << "no return request";
  EXPECT_EQ(dialogs(false, false, kScreenWithinMs, "world_road_returned"), "");

  ASSERT_TRUE(askToClose(window));
  EXPECT_EQ(harness->finish(kEndWithinMs), 3) << harness->errorOutput();
  standIn->stop();
  // Each request once, two bytes in a relay, the release before the return.
  int release = -1, back = -1, releases = 0, backs = 0;
  const std::vector<orvix::testpeer::ReceivedMessage>& received = standIn->peer().received();
  for (size_t i = 0; i < received.size(); ++i) {
    const orvix::testpeer::ReceivedMessage& message = received[i];
    if (message.inner != 1154 && message.inner != 1156) continue;
    EXPECT_EQ(message.id, cvgame::msg::kRelay);
    EXPECT_EQ(message.message, (cvgame::msg::Bytes{static_cast<uint8_t>(message.inner & 0xFF),
                                                   static_cast<uint8_t>(message.inner >> 8)}));
    if (message.inner == 1154) release = static_cast<int>(i), ++releases;
    if (message.inner == 1156) back = static_cast<int>(i), ++backs;
  }
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(backs, 1);
  EXPECT_LT(release, back);
  const std::string log = orvix::test::ClientRunLog(local.path());
  EXPECT_NE(log.find("Create \"/data/gui/resurrentselect.xml\""), std::string::npos);
  for (const char* bodyless : {"message 1153 (", "message 1155 ("})
    EXPECT_EQ(log.find(bodyless), std::string::npos) << bodyless;
  if (HasFailure()) keepPicture("world_road_resurrection", local.path());
}

// The system menu (gui/system.xml: the window's colour at 432, 200,
// 160 x 260, its buttons in the button's) and the count-down box
// (gui/msgbox_cancel.xml: the confirmation's colour at 200, 180, 240 x 110,
// its message in the label's colour at 212, 192, 216 x 48). The sample's
// button body (data/client-sample/manifest.txt).
constexpr uint32_t kButtonBody = 0x305070;
constexpr uint32_t kMessageText = 0xF0E0B0;
constexpr uint16_t kLeaveRequest = 1195, kCancelLeaveRequest = 1196;

// A line when the pixel's colour is not shown as it should be, else "".
std::string colourMismatch(const orvix::test::PixelAt& pixel, int x, int y, uint32_t colour,
                           bool shown, const char* name) {
  if (orvix::test::NearColour(pixel(x, y), colour) == shown) return std::string();
  char line[128];
  std::snprintf(line, sizeof line, "%s %s: (%d, %d) is %06x\n", name,
                shown ? "not shown" : "still shown", x, y, pixel(x, y));
  return line;
}

std::string leaveMismatch(const orvix::test::PixelAt& pixel, bool menu, bool box) {
  std::string wrong;
  const auto check = [&](int x, int y, uint32_t colour, bool shown, const char* name) {
    wrong += colourMismatch(pixel, x, y, colour, shown, name);
  };
  check(438, 300, kWindowBody, menu, "the menu");
  check(450, 398, kButtonBody, menu, "the menu's exit button");
  check(210, 250, kConfirmBody, box, "the count-down box");
  check(430, 250, kConfirmBody, box, "the count-down box");
  return wrong;
}

// The pixels of the count-down box's message that are drawn in its
// colour.
std::vector<bool> messagePixels(const orvix::test::PixelAt& pixel) {
  std::vector<bool> drawn;
  for (int y = 192; y < 240; ++y)
    for (int x = 212; x < 428; ++x)
      drawn.push_back(orvix::test::NearColour(pixel(x, y), kMessageText));
  return drawn;
}

// XTest input at points of the client's 640 x 480 window, the pointer
// parked after each: a click, and Escape with the pointer in the window's
// corner, away from the menu and its pages (keys go to the window under the
// pointer).
struct WindowInput {
  WindowPixels& pixels;
  orvix::test::ScreenReader& keys;
  ::Window window;

  bool pointAt(int x, int y) {
    int middleX = 0, middleY = 0;
    if (!pixels.middle(window, middleX, middleY)) return false;
    keys.moveTo(middleX - 320 + x, middleY - 240 + y);
    return true;
  }
  bool click(int x, int y) {
    if (!pointAt(x, y)) return false;
    keys.button(true);
    keys.button(false);
    parkPointer(keys);
    return true;
  }
  bool escape() {
    if (!pointAt(40, 440) || !keys.press(XK_Escape)) return false;
    parkPointer(keys);
    return true;
  }
};

// In the world, Escape opens the system menu; a click on its exit button
// sends the leave request, which the stand-in answers with the cut-line
// message of 3 s: the count-down box shows over the world. Its Cancel
// sends the cancel request and closes the box; Escape opens the menu again.
// A second exit is answered the same way; its box counts down (the
// message's time changes) and, left alone, ends the client by the quit
// path when the time is up.
TEST_F(WorldRoadOnScreen, TheMenusExitCountsDownAndItsCancelOrItsEndFollow) {
  scriptStandIn = [](orvix::testpeer::LoginRoadConfig& config) { config.leaveSeconds = 3; };
  ASSERT_NO_FATAL_FAILURE(enterAndSeeTheGround("leave_road_world"));

  const auto shows = [this](bool menu, bool box, const char* name) {
    const std::string wrong =
        pixels.await(window, kScreenWithinMs, [&](const orvix::test::PixelAt& pixel, int, int) {
          return leaveMismatch(pixel, menu, box);
        });
    if (!wrong.empty()) keepPicture(name, local.path());
    return wrong;
  };
  WindowInput input{pixels, keys, window};
  const auto requested = [this](uint16_t id, int times, const char* name) {
    const bool seen = standIn->awaitCount(id, static_cast<size_t>(times), kScreenWithinMs);
    if (!seen) keepPicture(name, local.path());
    return seen;
  };

  ASSERT_TRUE(input.escape());
  ASSERT_EQ(shows(true, false, "leave_road_menu"), "") << harness->errorOutput();
  ASSERT_TRUE(input.click(512, 404));
  const auto firstExit = std::chrono::steady_clock::now();
  ASSERT_TRUE(requested(kLeaveRequest, 1, "leave_road_exit")) << "no leave request";
  ASSERT_EQ(shows(false, true, "leave_road_box"), "");
  ASSERT_TRUE(input.click(320, 266));
  ASSERT_TRUE(requested(kCancelLeaveRequest, 1, "leave_road_cancel")) << "no cancel request";
  ASSERT_EQ(shows(false, false, "leave_road_cancelled"), "");
  ASSERT_TRUE(input.escape());
  ASSERT_EQ(shows(true, false, "leave_road_menu_again"), "");
  // Two clicks on one button within the toolkit's double-click time
  // (500 ms) make a double click, which is no press of the button: the
  // player's second exit comes later than that.
  std::this_thread::sleep_until(firstExit + std::chrono::milliseconds(600));
  ASSERT_TRUE(input.click(512, 404));
  ASSERT_TRUE(requested(kLeaveRequest, 2, "leave_road_exit_again")) << "no second leave request";

  // The box with its message, then the message's time changed while the
  // box still shows.
  std::vector<bool> first;
  const std::string boxWrong =
      pixels.await(window, kScreenWithinMs, [&](const orvix::test::PixelAt& pixel, int, int) {
        std::string wrong = leaveMismatch(pixel, false, true);
        first = messagePixels(pixel);
        if (std::count(first.begin(), first.end(), true) < 20) wrong += "no message in the box\n";
        return wrong;
      });
  if (!boxWrong.empty()) keepPicture("leave_road_box_again", local.path());
  ASSERT_EQ(boxWrong, "");
  bool changed = false;
  const std::string countWrong =
      pixels.await(window, kScreenWithinMs, [&](const orvix::test::PixelAt& pixel, int, int) {
        if (!leaveMismatch(pixel, false, true).empty()) return std::string();  // gone
        changed = messagePixels(pixel) != first;
        return changed ? std::string() : std::string("the message's time is unchanged\n");
      });
  if (!changed) keepPicture("leave_road_count_down", local.path());
  ASSERT_TRUE(changed) << countWrong << "the box went before its time changed";

  // Left alone, the box's end leaves the game as closing the window does.
  EXPECT_EQ(harness->finish(kEndWithinMs), 3) << harness->errorOutput();
  standIn->stop();
  std::vector<cvgame::msg::Bytes> leaves;
  for (const orvix::testpeer::ReceivedMessage& message : standIn->peer().received()) {
    if (message.inner != kLeaveRequest && message.inner != kCancelLeaveRequest) continue;
    EXPECT_EQ(message.id, cvgame::msg::kRelay);
    leaves.push_back(message.message);
  }
  EXPECT_EQ(leaves,
            (std::vector<cvgame::msg::Bytes>{{0xAB, 0x04, 0}, {0xAC, 0x04}, {0xAB, 0x04, 0}}));
  const std::string log = orvix::test::ClientRunLog(local.path());
  EXPECT_NE(log.find("Create \"/data/gui/system.xml\""), std::string::npos);
  EXPECT_NE(log.find("client quit..........."), std::string::npos);
  EXPECT_EQ(log.find("[CDlgSystem::onA2CStartCutline] Message Size Error!"), std::string::npos);
  if (HasFailure()) keepPicture("leave_road", local.path());
}

// The skin colour that the test build's script gives the actors once the
// map has loaded, and the figure's colour under it: the sample's colour
// times the tint, channel by channel.
constexpr float kSkinTint[3] = {0.5f, 1.0f, 0.5f};

constexpr uint32_t TintedFigureColour() {
  uint32_t colour = 0;
  for (int channel = 0; channel < 3; ++channel) {
    const int shift = 16 - 8 * channel;
    const float value = static_cast<float>(kFigureColour >> shift & 0xFF) * kSkinTint[channel];
    colour |= static_cast<uint32_t>(value + 0.5f) << shift;
  }
  return colour;
}

// The sample's actor script with a test build's addition: the actors made
// so far (the user's) take the skin colour through their skin setter, which
// tints their model node, when the map has loaded.
class TintedWorldRoadOnScreen : public WorldRoadOnScreen {
 protected:
  TintedWorldRoadOnScreen() : WorldRoadOnScreen(&tintOnEnter) {}
  static void tintOnEnter(const fs::path& templates) {
    std::ofstream(templates / "script" / "entry.lua", std::ios::app)
        << "\nTintedActors = {}\n"
           "local sampleInitialize = Actor.initialize\n"
           "function Actor.initialize(actor)\n"
           "  sampleInitialize(actor)\n"
           "  TintedActors[#TintedActors + 1] = actor\n"
           "end\n"
           "function PLAYER_ENTER_MAP(level)\n"
           "  for _, actor in ipairs(TintedActors) do\n"
           "    actor:setSkinColor(Vector4f("
        << kSkinTint[0] << ", " << kSkinTint[1] << ", " << kSkinTint[2]
        << ", 1))\n"
           "  end\n"
           "end\n";
  }
};

// The user's figure stands in the tinted colour on the ground, and no row
// of its column keeps the sample's own colour.
TEST_F(TintedWorldRoadOnScreen, TheScriptsSkinColourTintsTheUsersFigure) {
  static_assert(TintedFigureColour() == 0x643C1E);
  ASSERT_NO_FATAL_FAILURE(start(false, "test_connection_check_interval=200;"));
  ASSERT_NO_FATAL_FAILURE(awaitLoginFrame());
  ASSERT_NO_FATAL_FAILURE(logInToTheRoleList());
  ASSERT_TRUE(keys.press(XK_Return));
  parkPointer(keys);
  const std::string tintedWrong = awaitGroundAroundTheFigure(kGroundColour, TintedFigureColour());
  int untinted = 0;
  for (int y = 0; y < 480; ++y) {
    const int64_t colour = pixels.pixel(window, 320, y);
    untinted +=
        colour >= 0 && orvix::test::NearColour(static_cast<uint32_t>(colour), kFigureColour);
  }
  if (!tintedWrong.empty() || untinted != 0) keepPicture("world_road_tinted", local.path());
  EXPECT_EQ(tintedWrong, "");
  EXPECT_EQ(untinted, 0);

  ASSERT_TRUE(askToClose(window));
  EXPECT_EQ(harness->finish(kEndWithinMs), 3) << harness->errorOutput();
  standIn->stop();
  EXPECT_EQ(orvix::test::ClientRunLog(local.path()).find("PLAYER_ENTER_MAP:"), std::string::npos)
      << "the script ran without an error";
}

// The user's figure half see-through over the ground: each channel half
// the sample's figure colour and half the ground's.
constexpr uint32_t HalfBlendedFigureColour() {
  uint32_t colour = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint32_t figure = kFigureColour >> shift & 0xFF, ground = kGroundColour >> shift & 0xFF;
    colour |= (figure + ground + 1) / 2 << shift;
  }
  return colour;
}

// The sample's actor script with a test build's addition: "InitMapPos"
// gives the start two metres right of the user's place (along +z, to the
// right under the held camera), taken once the file "place-go" beside the
// templates appears (the script calls "ResetUserPos" then); once
// "fade-go" appears, the user's model is drawn at half alpha. The script
// takes each file away.
class PlacedWorldRoadOnScreen : public WorldRoadOnScreen {
 protected:
  PlacedWorldRoadOnScreen() : WorldRoadOnScreen(&placeOnSignal) {}
  static inline fs::path place, fade;
  static void placeOnSignal(const fs::path& templates) {
    place = templates.parent_path() / "place-go";
    fade = templates.parent_path() / "fade-go";
    std::ofstream(templates / "script" / "entry.lua", std::ios::app)
        << "\nPlacedActors = {}\n"
           "local sampleInitialize = Actor.initialize\n"
           "function Actor.initialize(actor)\n"
           "  sampleInitialize(actor)\n"
           "  PlacedActors[#PlacedActors + 1] = actor\n"
           "end\n"
           "function InitMapPos(v)\n"
           "  local at = PlacedActors[1]._pUnit._vPos\n"
           "  v.x = at.x v.y = at.y v.z = at.z + 2\n"
           "end\n"
           "AddTimer('place', 0.1, function()\n"
           "  if not os.remove('"
        << place.string()
        << "') then return false end\n"
           "  ResetUserPos()\n"
           "  return true\n"
           "end)\n"
           "AddTimer('fade', 0.1, function()\n"
           "  if not os.remove('"
        << fade.string()
        << "') then return false end\n"
           "  PlacedActors[1]._pUnit:SetModelRenderAlpha(0.5)\n"
           "  return true\n"
           "end)\n";
  }
  // The columns where the figure (in the colour) stands, as "left to
  // right"; "none" without any.
  static std::string figureColumns(const orvix::test::PixelAt& pixel, int width, int height,
                                   uint32_t colour, int& left) {
    left = width;
    int right = -1;
    for (int x = 0; x < width; ++x)
      if (FigureColumnMismatch(pixel, x, height, colour).empty())
        left = std::min(left, x), right = x;
    if (right < 0) return "none";
    return std::to_string(left) + " to " + std::to_string(right);
  }
};

// After entry the figure stands in the middle column; the start that the
// script's "InitMapPos" gives puts it right of that column; at half alpha
// its pixels are the blend of its colour and the ground's, and none keeps
// its own colour.
TEST_F(PlacedWorldRoadOnScreen, TheScriptsStartPutsTheFigureRightAndItsAlphaBlendsIt) {
  static_assert(HalfBlendedFigureColour() == 0x8C643C);
  ASSERT_NO_FATAL_FAILURE(enterWithTheCameraHeld("world_road_placed_entry"));
  std::ofstream(place) << "go\n";
  const std::string placedWrong = pixels.await(
      window, kScreenWithinMs, [](const orvix::test::PixelAt& pixel, int width, int height) {
        int left = 0;
        const std::string columns = figureColumns(pixel, width, height, kFigureColour, left);
        if (left > 320 && left < width) return std::string();
        return "the figure's columns: " + columns + "\n";
      });
  if (!placedWrong.empty()) keepPicture("world_road_placed", local.path());
  ASSERT_EQ(placedWrong, "");

  std::ofstream(fade) << "go\n";
  const std::string fadedWrong = pixels.await(
      window, kScreenWithinMs, [](const orvix::test::PixelAt& pixel, int width, int height) {
        int left = 0;
        std::string wrong;
        const std::string own = figureColumns(pixel, width, height, kFigureColour, left);
        if (own != "none") wrong += "the figure's own colour in columns " + own + "\n";
        const std::string blended =
            figureColumns(pixel, width, height, HalfBlendedFigureColour(), left);
        if (blended == "none" || left <= 320)
          wrong += "the blended figure's columns: " + blended + "\n";
        return wrong;
      });
  if (!fadedWrong.empty()) keepPicture("world_road_faded", local.path());
  EXPECT_EQ(fadedWrong, "");

  ASSERT_TRUE(askToClose(window));
  EXPECT_EQ(harness->finish(kEndWithinMs), 3) << harness->errorOutput();
  standIn->stop();
  const std::string log = orvix::test::ClientRunLog(local.path());
  EXPECT_EQ(log.find("[enterMap]"), std::string::npos) << "InitMapPos ran without an error";
}

// The user walks from the spawn point to a point of the world map's
// navigation mesh round the corner of its L (a walk of three points). The
// camera is held where the entry put it.
class WalkingWorldRoadOnScreen : public WorldRoadOnScreen {
 protected:
  WalkingWorldRoadOnScreen() : WorldRoadOnScreen(&walkOnSignal) {}
  static inline fs::path go;
  static void walkOnSignal(const fs::path& templates) {
    go = WalkSignal(templates, 0);
    AppendWalkScript(templates, {{kWalkTo[0], kWalkTo[1]}});
  }
  static constexpr float kWalkTo[2] = {13.5f, 12.5f};
};

// The figure in the window's middle column, then, after the walk, off it
// and at the destination's column; one arrival event at the walk's end,
// and the arrival request 1178 once, in a relay.
TEST_F(WalkingWorldRoadOnScreen, TheUserWalksToAPointOfTheMeshAndItsArrivalIsSentOnce) {
  ASSERT_NO_FATAL_FAILURE(enterWithTheCameraHeld("world_road_walk_start"));
  std::ofstream(go) << "go\n";
  // The figure leaves the middle column for the destination's.
  const std::string endWrong = pixels.await(
      window, kScreenWithinMs, [](const orvix::test::PixelAt& pixel, int width, int height) {
        std::string wrong;
        if (FigureColumnMismatch(pixel, 320, height).empty()) wrong += "still in the middle\n";
        wrong += FigureColumnMismatch(pixel, kDestinationColumn, height);
        if (wrong.empty()) return wrong;
        int left = width, right = -1;
        for (int x = 0; x < width; ++x)
          if (FigureColumnMismatch(pixel, x, height).empty()) left = std::min(left, x), right = x;
        return wrong + "the figure's columns: " + std::to_string(left) + " to " +
               std::to_string(right) + "\n";
      });
  if (!endWrong.empty()) keepPicture("world_road_walk_end", local.path());
  EXPECT_EQ(endWrong, "");
  EXPECT_TRUE(standIn->awaitCount(kArrival, 1, kScreenWithinMs));

  ASSERT_TRUE(askToClose(window));
  EXPECT_EQ(harness->finish(kEndWithinMs), 3) << harness->errorOutput();
  standIn->stop();
  int arrivals = 0;
  for (const orvix::testpeer::ReceivedMessage& message : standIn->peer().received()) {
    if (message.inner != kArrival) continue;
    ++arrivals;
    EXPECT_EQ(message.id, cvgame::msg::kRelay);
    EXPECT_EQ(message.message, (cvgame::msg::Bytes{kArrival & 0xFF, kArrival >> 8}));
  }
  EXPECT_EQ(arrivals, 1);
  const std::string log = orvix::test::ClientRunLog(local.path());
  EXPECT_NE(log.find("[walk] moveToPos 1"), std::string::npos) << "a path was found";
  size_t events = 0;
  for (size_t at = log.find("[walk] arrived"); at != std::string::npos;
       at = log.find("[walk] arrived", at + 1))
    ++events;
  EXPECT_EQ(events, 1u);
  if (HasFailure()) keepPicture("world_road_walk", local.path());
}

// The sample's ground (data/client-sample/manifest.txt): y = 0 but for the
// slope ahead of the spawn point, from x = 11 to 15 and z = 6 to 9, rising
// along x from 0 to 1.
float SampleGround(float x, float z) {
  return x >= 11 && x <= 15 && z >= 6 && z <= 9 ? (x - 11) / 4 : 0.0f;
}

// The window row (continuous, from the top) where a point at height y and
// x shows under the camera that the walks hold: the entry's first preset
// pointed at the role's feet at the spawn point (10, 0, 10), facing along
// x, its eye 5.94 behind and 4.2 above them, a vertical field of 45 degrees
// in the 640 x 480 window (whose columns grow with z, so the row does not
// depend on it).
double HeldCameraRow(double x, double y) {
  const double eyeX = 10 - 5.94, eyeY = 4.2, reach = std::hypot(5.94, 4.2);
  const double dx = x - eyeX, dy = y - eyeY;
  const double depth = (dx * 5.94 - dy * 4.2) / reach, up = (dx * 4.2 + dy * 5.94) / reach;
  return 240 - 240 / std::tan(std::acos(-1.0) / 8) * up / depth;
}

// The sample's figure: its box body, 1.8 high, 0.3 deep along its facing
// and 0.5 wide across it.
constexpr double kFigureHeight = 1.8, kFigureHalfDepth = 0.15, kFigureHalfWidth = 0.25;

// What differs from the user's figure standing on the sample's ground at
// (x, z), facing along (facingX, facingZ), under the held camera: its
// lowest row (the body's nearest foot corner) and its highest (the
// farthest head corner, or the window's top row when that lies above it),
// each within 2 rows of where the ground's height puts them; the user
// portrait's picture of the figure is not read.
std::string FigureOnTheGroundMismatch(const orvix::test::PixelAt& pixel, int width, int height,
                                      float x, float z, float facingX, float facingZ) {
  int top = height, bottom = -1;
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column)
      if (!login_road_figures::OverThePortraitPicture(column, row) &&
          orvix::test::NearColour(pixel(column, row), kFigureColour)) {
        top = std::min(top, row);
        bottom = std::max(bottom, row);
      }
  // How far the body's corners reach along x, the camera's way.
  const double facing = std::hypot(facingX, facingZ);
  const double reach =
      (kFigureHalfDepth * std::fabs(facingX) + kFigureHalfWidth * std::fabs(facingZ)) / facing;
  const double ground = SampleGround(x, z);
  const double feet = HeldCameraRow(x - reach, ground);
  const double head = HeldCameraRow(x + reach, ground + kFigureHeight);
  const bool headShown = head >= 0.5;
  if (bottom >= 0 && std::fabs(bottom + 0.5 - feet) <= 2 &&
      (headShown ? std::fabs(top + 0.5 - head) <= 2 : top == 0))
    return "";
  char line[192];
  std::snprintf(line, sizeof line,
                "at (%.2f, %.2f) facing (%.2f, %.2f) on ground %.3f: the figure's rows %d to %d, "
                "not %.1f to %.1f\n",
                x, z, facingX, facingZ, ground, top, bottom, head, feet);
  return line;
}

// The user walks from the spawn point to the foot of the slope ahead of it,
// then up it along x in two legs, with the camera held where the entry put
// it.
class SlopeWalkingWorldRoadOnScreen : public WorldRoadOnScreen {
 protected:
  SlopeWalkingWorldRoadOnScreen() : WorldRoadOnScreen(&walkUpTheSlope) {}
  static inline fs::path templatesAt;
  static void walkUpTheSlope(const fs::path& templates) {
    templatesAt = templates;
    AppendWalkScript(templates, {std::begin(kLegs), std::end(kLegs)});
  }
  static constexpr WalkLeg kLegs[] = {{10.5f, 7.5f}, {13, 7.5f}, {14.5f, 7.5f}};

  // The position the script logged at arrival k (from 0); waits, bounded,
  // for the line.
  bool awaitArrivalPosition(size_t k, float& x, float& y, float& z) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kScreenWithinMs);
    do {
      const std::string log = orvix::test::ClientRunLog(local.path());
      size_t at = log.find("[walk] at ");
      for (size_t skip = 0; skip < k && at != std::string::npos; ++skip)
        at = log.find("[walk] at ", at + 1);
      if (at != std::string::npos && log.find('\n', at) != std::string::npos &&
          std::sscanf(log.c_str() + at, "[walk] at %f %f %f", &x, &y, &z) == 3)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < end);
    return false;
  }
};

// At the spawn point and at the two stops up the slope the figure's feet
// stand within 2 rows of the ground's projected height (and its head 1.8
// above them); each leg ends in one arrival.
TEST_F(SlopeWalkingWorldRoadOnScreen, TheUsersFeetStayOnTheGroundUpTheSlope) {
  static_assert(std::size(kLegs) == 3);
  ASSERT_NO_FATAL_FAILURE(enterWithTheCameraHeld("world_road_slope_start"));
  const auto standsAt = [this](float x, float z, float facingX, float facingZ,
                               const std::string& name) {
    const std::string wrong = pixels.await(
        window, kScreenWithinMs, [&](const orvix::test::PixelAt& pixel, int width, int height) {
          return FigureOnTheGroundMismatch(pixel, width, height, x, z, facingX, facingZ);
        });
    if (!wrong.empty()) keepPicture(name, local.path());
    return wrong;
  };
  // At the spawn point the role faces along x, as the camera looks.
  EXPECT_EQ(standsAt(10, 10, 1, 0, "world_road_slope_spawn"), "");
  float fromX = 10, fromZ = 10;
  for (size_t k = 0; k < std::size(kLegs); ++k) {
    SCOPED_TRACE(k);
    std::ofstream(WalkSignal(templatesAt, k)) << "go\n";
    ASSERT_TRUE(standIn->awaitCount(kArrival, k + 1, kScreenWithinMs)) << "no arrival";
    // A walk ends within 0.5 of its destination, where the script logs,
    // facing the way it went.
    float x = 0, y = 0, z = 0;
    ASSERT_TRUE(awaitArrivalPosition(k, x, y, z));
    EXPECT_NEAR(x, kLegs[k].x, 0.5f);
    EXPECT_NEAR(z, kLegs[k].z, 0.5f);
    // The foot of the slope lies on the level's floor (0, the world map
    // having no region), which lifts a character that stops there by 0.1:
    // the feet are checked on the slope.
    const std::string name = "world_road_slope_" + std::to_string(k);
    if (k > 0) EXPECT_EQ(standsAt(x, z, kLegs[k].x - fromX, kLegs[k].z - fromZ, name), "");
    fromX = x, fromZ = z;
  }

  ASSERT_TRUE(askToClose(window));
  EXPECT_EQ(harness->finish(kEndWithinMs), 3) << harness->errorOutput();
  standIn->stop();
  const std::string log = orvix::test::ClientRunLog(local.path());
  size_t walks = 0, events = 0;
  for (size_t at = log.find("[walk] moveToPos 1"); at != std::string::npos;
       at = log.find("[walk] moveToPos 1", at + 1))
    ++walks;
  for (size_t at = log.find("[walk] arrived"); at != std::string::npos;
       at = log.find("[walk] arrived", at + 1))
    ++events;
  EXPECT_EQ(walks, std::size(kLegs)) << "a path was found for each leg";
  EXPECT_EQ(events, std::size(kLegs));
  if (HasFailure()) keepPicture("world_road_slope", local.path());
}

// Other characters in view: after the entry the stand-in shows the second
// role beside the user (282) and the sample's NPC (243, npc.xml's 1001);
// the client asks for the role's detail pack and equipment once each, and
// the detail pack (1327) gives the role its figure. The role leaves (287),
// comes back with the same stamps and runs to a point behind the user
// (1145). The camera is held.
class OthersInViewOnScreen : public WorldRoadOnScreen {
 protected:
  OthersInViewOnScreen() : OthersInViewOnScreen(nullptr) {}
  explicit OthersInViewOnScreen(const orvix::test::ServedSampleSet::AlterTemplates& alter)
      : WorldRoadOnScreen(alter) {
    scriptStandIn = [](orvix::testpeer::LoginRoadConfig& config) {
      config.othersAppear = true;
      config.npcId = kSampleNpc;
      std::memcpy(config.otherPosition, kOther, sizeof kOther);
      std::memcpy(config.npcPosition, kNpc, sizeof kNpc);
    };
  }
  static constexpr uint32_t kSampleNpc = 1001;
  static constexpr float kOther[3] = {12.0f, 0.0f, 8.0f};
  static constexpr float kNpc[3] = {14.0f, 0.0f, 13.0f};
  static constexpr float kRunTo[3] = {12.0f, 0.0f, 11.5f};
  static constexpr uint32_t kSampleRunToPos = 2;  // entry.lua's RunToPos
  // The projected middle columns of the figures and of the run's end.
  static int otherColumn() {
    return static_cast<int>(std::lround(HeldCameraColumn(kOther[0], 0.9, kOther[2])));
  }
  static int npcColumn() {
    return static_cast<int>(std::lround(HeldCameraColumn(kNpc[0], 0.9, kNpc[2])));
  }
  // A run ends on the first frame that finds it within 0.5 of its
  // destination, so a long frame carries it further: this run, along z,
  // stops between 0.5 short of its destination and the destination.
  static std::string runEndMismatch(const orvix::test::PixelAt& pixel, int height) {
    const auto column = [](float z) {
      return static_cast<int>(std::lround(HeldCameraColumn(kRunTo[0], 0.9, z)));
    };
    std::string wrong;
    for (int x = column(kRunTo[2] - 0.5f); x <= column(kRunTo[2]); ++x) {
      wrong = FigureColumnMismatch(pixel, x, height);
      if (wrong.empty()) return wrong;
    }
    return "nowhere between the run's least and full reach: " + wrong;
  }
  // What differs from the other role's figure shown (or gone) at its
  // column and the NPC's at its own.
  std::string othersMismatch(const orvix::test::PixelAt& pixel, int height, bool roleShown) {
    std::string wrong = FigureColumnMismatch(pixel, npcColumn(), height);
    const std::string role = FigureColumnMismatch(pixel, otherColumn(), height);
    if (roleShown && !role.empty()) wrong += "the role is not shown: " + role;
    if (!roleShown && role.empty()) wrong += "the role is still shown\n";
    return wrong;
  }
};

constexpr float OthersInViewOnScreen::kOther[3];
constexpr float OthersInViewOnScreen::kNpc[3];
constexpr float OthersInViewOnScreen::kRunTo[3];

TEST_F(OthersInViewOnScreen, ARoleAndTheSampleNpcShowAtTheirColumnsAndTheRoleLeavesAndReturns) {
  ASSERT_NO_FATAL_FAILURE(enterWithTheCameraHeld("others_in_view_entry"));
  // The detail and equipment requests of the role, each once, in relays.
  ASSERT_TRUE(standIn->awaitCount(cvgame::msg::kRequestAppearDetail, 1, kScreenWithinMs));
  ASSERT_TRUE(standIn->awaitCount(cvgame::msg::kRequestEquipData, 1, kScreenWithinMs));
  // Both figures at their projected columns, the role's once its detail
  // pack came and its fade-in ended.
  const std::string shown = pixels.await(
      window, kScreenWithinMs, [this](const orvix::test::PixelAt& pixel, int, int height) {
        return othersMismatch(pixel, height, true);
      });
  if (!shown.empty()) keepPicture("others_in_view_shown", local.path());
  ASSERT_EQ(shown, "");
  // The role leaves: gone after its fade-out (0.4 s), the NPC stays.
  standIn->post(standIn->peer().otherDisappear());
  const std::string gone = pixels.await(window, kScreenWithinMs,
                                        [this](const orvix::test::PixelAt& pixel, int, int height) {
                                          return othersMismatch(pixel, height, false);
                                        });
  const auto goneAt = std::chrono::steady_clock::now();
  if (!gone.empty()) keepPicture("others_in_view_gone", local.path());
  ASSERT_EQ(gone, "");
  const std::vector<std::chrono::steady_clock::time_point> sent = standIn->sentAt();
  ASSERT_EQ(sent.size(), 1u);
  // The fade-out, a frame and a read of the window.
  EXPECT_LE(std::chrono::duration_cast<std::chrono::milliseconds>(goneAt - sent[0]).count(), 1000);
  // It comes back with the same stamps: shown again from the cached pack,
  // with no new detail request.
  standIn->post(standIn->peer().otherAppear());
  const std::string back = pixels.await(window, kScreenWithinMs,
                                        [this](const orvix::test::PixelAt& pixel, int, int height) {
                                          return othersMismatch(pixel, height, true);
                                        });
  if (!back.empty()) keepPicture("others_in_view_back", local.path());
  ASSERT_EQ(back, "");
  // Nothing stands at the run's end yet.
  const std::string before =
      pixels.await(window, kScreenWithinMs, [](const orvix::test::PixelAt& pixel, int, int height) {
        return runEndMismatch(pixel, height).empty()
                   ? "the figure's colour at the run's end before the run\n"
                   : std::string();
      });
  if (!before.empty()) keepPicture("others_in_view_before_run", local.path());
  ASSERT_EQ(before, "");
  // It runs there: its colour leaves its column and reaches the run's end.
  standIn->post(standIn->peer().otherRunToPos(kSampleRunToPos, kRunTo));
  const std::string ran =
      pixels.await(window, kScreenWithinMs, [](const orvix::test::PixelAt& pixel, int, int height) {
        std::string wrong = runEndMismatch(pixel, height);
        if (FigureColumnMismatch(pixel, otherColumn(), height).empty())
          wrong += "the role still stands where it appeared\n";
        wrong += FigureColumnMismatch(pixel, npcColumn(), height);
        return wrong;
      });
  if (!ran.empty()) keepPicture("others_in_view_ran", local.path());
  EXPECT_EQ(ran, "");

  ASSERT_TRUE(askToClose(window));
  EXPECT_EQ(harness->finish(kEndWithinMs), 3) << harness->errorOutput();
  standIn->stop();
  EXPECT_EQ(standIn->countOf(cvgame::msg::kRequestAppearDetail), 1u);
  // The equipment is asked for again on the return although its stamp is
  // unchanged: the role's disappearance cleared its equipment list
  // ("ItemManager.clearEquipList") and the new character object has none.
  // The detail pack is cached, so it is not asked for again.
  EXPECT_EQ(standIn->countOf(cvgame::msg::kRequestEquipData), 2u);
  for (const orvix::testpeer::ReceivedMessage& message : standIn->peer().received()) {
    if (message.inner != cvgame::msg::kRequestAppearDetail &&
        message.inner != cvgame::msg::kRequestEquipData)
      continue;
    EXPECT_EQ(message.id, cvgame::msg::kRelay);
    const cvgame::msg::Bytes request{static_cast<uint8_t>(message.inner),
                                     static_cast<uint8_t>(message.inner >> 8),
                                     orvix::testpeer::kOtherRole,
                                     0,
                                     0,
                                     0};
    EXPECT_EQ(message.message, request);
  }
  const std::string log = orvix::test::ClientRunLog(local.path());
  EXPECT_EQ(log.find("can't be found here"), std::string::npos);
  EXPECT_EQ(log.find("bad length"), std::string::npos);
  if (HasFailure()) keepPicture("others_in_view", local.path());
}

// The share of the figure's colour in a pixel of the figure drawn partly
// see-through over the ground: from 0 (the ground's colour) to 1 (the
// figure's own); -1 for a pixel that is no such blend.
double FigureShareOverTheGround(uint32_t colour) {
  const auto channel = [](uint32_t c, int shift) { return static_cast<int>(c >> shift & 0xFF); };
  // Red differs most between the two colours.
  const double share = static_cast<double>(channel(colour, 16) - channel(kGroundColour, 16)) /
                       (channel(kFigureColour, 16) - channel(kGroundColour, 16));
  for (int shift = 0; shift <= 16; shift += 8) {
    const double ground = channel(kGroundColour, shift), figure = channel(kFigureColour, shift);
    if (std::abs(channel(colour, shift) - (ground + share * (figure - ground))) > 6) return -1;
  }
  return share;
}

// The rows of column x where the figure is drawn partly faded over the
// ground (its share between 0.1 and 0.9), as a mismatch when fewer than
// ten or when any row keeps the figure's own colour.
std::string HalfFadedFigureMismatch(const orvix::test::PixelAt& pixel, int x, int height) {
  int faded = 0, own = 0;
  for (int y = 0; y < height; ++y) {
    const uint32_t colour = pixel(x, y);
    const double share = FigureShareOverTheGround(colour);
    faded += share >= 0.1 && share <= 0.9;
    own += orvix::test::NearColour(colour, kFigureColour);
  }
  std::string wrong;
  if (faded < 10)
    wrong += "the faded figure on " + std::to_string(faded) + " rows of column " +
             std::to_string(x) + "\n";
  if (own != 0) wrong += "the figure's own colour on " + std::to_string(own) + " rows\n";
  return wrong;
}

// The main action bar (gui/speedbarh.xml) stands over the world at (8,
// 204) and the second one, which the tool bar shows with it
// (gui/speedbarh_mirror.xml), at (8, 8), both 264 x 28: no figure or box is
// read through them.
bool OverAnActionBar(int x, int y) {
  return x >= 8 && x < 272 && ((y >= 204 && y < 232) || (y >= 8 && y < 36));
}

// The user portrait (gui/portraituser.xml, 126 x 40 at 192, 38) stands in
// the world below bar 2, its body the plain window's colour: no box is
// read through it.
bool OverThePortrait(int x, int y) { return x >= 192 && x < 318 && y >= 38 && y < 78; }

// The others in view, with a test build's addition: once the map has
// loaded, the scripts give characters that leave the view a fade-out of
// kSlowFadeSeconds ("setCharDisappearTime"), so that pictures catch the
// leaving role half faded whatever the frame rate.
class SlowFadeOthersInViewOnScreen : public OthersInViewOnScreen {
 protected:
  static constexpr int kSlowFadeSeconds = 10;
  SlowFadeOthersInViewOnScreen()
      : OthersInViewOnScreen([](const fs::path& templates) {
          std::ofstream(templates / "script" / "entry.lua", std::ios::app)
              << "\nfunction PLAYER_ENTER_MAP(level)\n"
                 "  setCharDisappearTime("
              << kSlowFadeSeconds
              << ")\n"
                 "end\n";
        }) {}
};

// The role fades in to its own colour; when it leaves, its figure is seen
// blended with the ground at its column, then nothing of it is left; the
// NPC stays opaque throughout.
TEST_F(SlowFadeOthersInViewOnScreen, TheLeavingRoleIsSeenHalfFadedOverTheGroundThenGone) {
  ASSERT_NO_FATAL_FAILURE(enterWithTheCameraHeld("slow_fade_entry"));
  const std::string shown = pixels.await(
      window, kScreenWithinMs, [this](const orvix::test::PixelAt& pixel, int, int height) {
        return othersMismatch(pixel, height, true);
      });
  if (!shown.empty()) keepPicture("slow_fade_shown", local.path());
  ASSERT_EQ(shown, "");
  standIn->post(standIn->peer().otherDisappear());
  const std::string faded =
      pixels.await(window, kScreenWithinMs, [](const orvix::test::PixelAt& pixel, int, int height) {
        return HalfFadedFigureMismatch(pixel, otherColumn(), height) +
               FigureColumnMismatch(pixel, npcColumn(), height);
      });
  if (!faded.empty()) keepPicture("slow_fade_half", local.path());
  EXPECT_EQ(faded, "");
  const std::string gone = pixels.await(
      window, kScreenWithinMs, [this](const orvix::test::PixelAt& pixel, int, int height) {
        std::string wrong = othersMismatch(pixel, height, false);
        for (int y = 0; y < height; ++y)
          if (const double share = FigureShareOverTheGround(pixel(otherColumn(), y));
              !OverAnActionBar(otherColumn(), y) && share > 0.08) {
            wrong += "the faded figure still at row " + std::to_string(y) + "\n";
            break;
          }
        return wrong;
      });
  if (!gone.empty()) keepPicture("slow_fade_gone", local.path());
  EXPECT_EQ(gone, "");

  ASSERT_TRUE(askToClose(window));
  EXPECT_EQ(harness->finish(kEndWithinMs), 3) << harness->errorOutput();
  standIn->stop();
  const std::string log = orvix::test::ClientRunLog(local.path());
  EXPECT_EQ(log.find("is no fade time"), std::string::npos);
  EXPECT_EQ(log.find("PLAYER_ENTER_MAP:"), std::string::npos) << "the script ran without an error";
}

// The sample's script with a test build's addition: once the file
// "windowed-go" beside the templates appears (the script takes it away),
// the script function "changeGameWindowed" toggles the window mode through
// the display page, which switches the render window and saves the user
// settings with the launcher's file. Each appearance toggles once.
class WindowModeRoadOnScreen : public WorldRoadOnScreen {
 protected:
  WindowModeRoadOnScreen() : WorldRoadOnScreen(&toggleOnSignal) {}
  static inline fs::path go;
  static void toggleOnSignal(const fs::path& templates) {
    go = templates.parent_path() / "windowed-go";
    std::ofstream(templates / "script" / "entry.lua", std::ios::app)
        << "\nAddTimer('windowed', 0.1, function()\n"
           "  if os.remove('"
        << go.string()
        << "') then\n"
           "    changeGameWindowed()\n"
           "    LogInfo('[windowed] now ' .. tostring(isGameWindowed()) .. '\\r\\n')\n"
           "  end\n"
           "  return false\n"
           "end)\n";
  }

  // The launcher file's integer of that (lower-case) name; -2 when absent.
  int launcherInteger(const std::string& name) const {
    const std::string text = orvix::test::ServedSampleSet::ReadWhole(fs::path(set.systemFolder()) /
                                                                     "launcher_config.xml");
    const std::regex variable("<integer name=\"" + name + "\" value=\"(-?[0-9]+)\"");
    std::smatch found;
    return std::regex_search(text, found, variable) ? std::stoi(found[1]) : -2;
  }
  // Toggles once and waits (bounded) for the launcher file to say the mode.
  bool toggleTo(int fullScreen) {
    std::ofstream(go) << "go\n";
    return awaitFileSays(fullScreen);
  }
  // Waits (bounded) for the launcher file to say the mode, with no toggle
  // waiting.
  bool awaitFileSays(int fullScreen) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kScreenWithinMs);
    while (std::chrono::steady_clock::now() < end) {
      if (!fs::exists(go) && launcherInteger("is_full_screen") == fullScreen) return true;
      // A poll of the file, not a wait for an order between threads.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  // A drag of the far distance's thumb past its bar's right end. The bar
  // (gui/systemDisplayConfig.xml: 284..484 x 284..300, a 16-wide thumb
  // on the track between its two 16-wide arrows) holds the default
  // position 5 of 0..10, its thumb in the track's middle (376..392); at 10
  // the thumb lies at the track's right end (452..468), left of the right
  // arrow. The button stays down while the pointer moves on, until the
  // thumb shows there (bounded): the client takes the pointer's moves
  // frame by frame.
  bool dragFarDistanceToItsEnd(WindowInput& input) {
    const int64_t thumb = pixels.pixel(window, 384, 292);
    if (thumb < 0 || !input.pointAt(384, 292)) return false;
    keys.button(true);
    bool moved = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kScreenWithinMs);
    for (int step = 0; !moved && std::chrono::steady_clock::now() < end; ++step) {
      if (!input.pointAt(500 + step % 2, 292)) break;
      // A poll of the picture, not a wait for an order between threads.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      moved = pixels.pixel(window, 460, 292) == thumb && pixels.pixel(window, 384, 292) != thumb;
    }
    keys.button(false);
    parkPointer(keys);
    return moved;
  }
  // The window's size, waited for (bounded) to be the screen's.
  bool awaitScreenSize() {
    int screenWidth = 0, screenHeight = 0;
    keys.screenSize(screenWidth, screenHeight);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    bool reached = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kScreenWithinMs);
    while (!reached && std::chrono::steady_clock::now() < end) {
      XWindowAttributes attributes{};
      reached = XGetWindowAttributes(display, window, &attributes) != 0 &&
                attributes.width == screenWidth && attributes.height == screenHeight;
    }
    XCloseDisplay(display);
    return reached;
  }
  // Whether the window's state names full screen, waited for (bounded) to
  // be the one asked for; with no window manager on the test server the
  // client keeps that state itself.
  bool awaitFullscreenState(bool fullscreen) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    bool reached = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kScreenWithinMs);
    while (!reached && std::chrono::steady_clock::now() < end) {
      reached = orvix::test::statesFullScreen(display, window) == fullscreen;
    }
    XCloseDisplay(display);
    return reached;
  }
};

// In the world, the script's first toggle asks for full screen: the
// launcher's file holds "is_full_screen" 1 with the full-screen index of
// the offered mode, its other variables kept. The second asks for a window
// again: 0 in the file, and the render window takes the offered mode
// nearest the desktop, which on the one-mode test screen is the screen's
// own size. Leaving by closing the window saves config.xml with the four
// sections, the display page's among them.
TEST_F(WindowModeRoadOnScreen, TheScriptsToggleSwitchesTheWindowAndTheFilesFollow) {
  ASSERT_NO_FATAL_FAILURE(enterAndSeeTheGround("window_mode_world"));

  const bool full = toggleTo(1);
  if (!full) keepPicture("window_mode_full_screen", local.path());
  ASSERT_TRUE(full) << "the launcher's file does not say full screen";
  EXPECT_EQ(launcherInteger("resolution_index_fullscreen"), 0);

  const bool windowed = toggleTo(0);
  if (!windowed) keepPicture("window_mode_windowed", local.path());
  ASSERT_TRUE(windowed) << "the launcher's file does not say windowed";
  EXPECT_EQ(launcherInteger("resolution_index_windowed"), 0);
  const bool sized = awaitScreenSize();
  if (!sized) keepPicture("window_mode_window_size", local.path());
  EXPECT_TRUE(sized) << "the window did not take the offered mode";

  ASSERT_TRUE(askToClose(window));
  EXPECT_EQ(harness->finish(kEndWithinMs), 3) << harness->errorOutput();
  standIn->stop();
  // config.xml below the local folder, written at the toggles and the quit.
  std::string config;
  for (const auto& entry : fs::recursive_directory_iterator(local.path()))
    if (entry.path().filename() == "config.xml")
      config = orvix::test::ServedSampleSet::ReadWhole(entry.path());
  ASSERT_NE(config, "") << "no config.xml in the local folder";
  for (const char* section : {"<gameconfig", "<chatconfig>", "<soundconfig>", "<displayconfig "})
    EXPECT_NE(config.find(section), std::string::npos) << section << "\n" << config;
  EXPECT_NE(config.find("guiscale=\"4\""), std::string::npos) << config;
  EXPECT_NE(config.find("<sound id=\"2\" value=\"10\" />"), std::string::npos) << config;
  const std::string log = orvix::test::ClientRunLog(local.path());
  EXPECT_NE(log.find("[windowed] now false"), std::string::npos);
  EXPECT_NE(log.find("[windowed] now true"), std::string::npos);
  if (HasFailure()) keepPicture("window_mode_road", local.path());
}

// The display page (gui/systemDisplayConfig.xml at 272, 160, 480 x 316, in
// the window's colour) over the menu: in front, its empty body covers the
// menu's exit button at (560, 398) and shows left of the menu at
// (300, 168). Its windowed box at (422, 174), 16 x 16, shows check.png's
// pressed picture while checked; its "save" button lies at (532, 440),
// 80 x 24.
std::string displayPageMismatch(const orvix::test::PixelAt& pixel, bool windowedChecked) {
  return colourMismatch(pixel, 560, 398, kWindowBody, true,
                        "the page over the menu's exit button") +
         colourMismatch(pixel, 300, 168, kWindowBody, true, "the page left of the menu") +
         colourMismatch(pixel, 430, 182, kChosenBox, windowedChecked, "the windowed box's check");
}

// In the world, Escape opens the menu and a click on its display button
// brings the display page in front, its windowed box checked. Clicks that
// uncheck the box and press "save" ask for full screen: "is_full_screen" 1
// in the launcher's file. The script function "changeGameWindowed" then
// asks for a window again: 0 in the file. The window covers the 1280 x 1024
// screen while full screen and is a window again afterwards.
TEST_F(WindowModeRoadOnScreen, TheDisplayPagesSaveAsksForFullScreenAndTheScriptLeavesIt) {
  ASSERT_NO_FATAL_FAILURE(enterAndSeeTheGround("display_page_world"));
  const auto page = [this](const orvix::test::WindowPicture::Check& check, const char* name) {
    const std::string wrong = pixels.await(window, kScreenWithinMs, check);
    if (!wrong.empty()) keepPicture(name, local.path());
    return wrong;
  };
  WindowInput input{pixels, keys, window};
  ASSERT_TRUE(input.escape());
  ASSERT_EQ(page([](const orvix::test::PixelAt& pixel, int,
                    int) { return leaveMismatch(pixel, true, false); },
                 "display_page_menu"),
            "")
      << harness->errorOutput();
  ASSERT_TRUE(input.click(512, 284));
  ASSERT_EQ(page([](const orvix::test::PixelAt& pixel, int,
                    int) { return displayPageMismatch(pixel, true); },
                 "display_page_in_front"),
            "");
  const bool dragged = dragFarDistanceToItsEnd(input);
  if (!dragged) keepPicture("display_page_far_distance", local.path());
  ASSERT_TRUE(dragged) << "the far distance's thumb did not follow the drag";
  ASSERT_TRUE(input.click(430, 182));
  ASSERT_EQ(page([](const orvix::test::PixelAt& pixel, int,
                    int) { return displayPageMismatch(pixel, false); },
                 "display_page_unchecked"),
            "");
  ASSERT_TRUE(input.click(572, 452));
  const bool full = awaitFileSays(1);
  if (!full) keepPicture("display_page_full_screen", local.path());
  ASSERT_TRUE(full) << "the launcher's file does not say full screen";
  const bool covers = awaitScreenSize() && awaitFullscreenState(true);
  if (!covers) keepPicture("display_page_covers_screen", local.path());
  EXPECT_TRUE(covers) << "the full-screen window does not cover the screen";

  const bool windowed = toggleTo(0);
  if (!windowed) keepPicture("display_page_windowed", local.path());
  ASSERT_TRUE(windowed) << "the launcher's file does not say windowed";
  const bool windowAgain = awaitFullscreenState(false);
  if (!windowAgain) keepPicture("display_page_window_again", local.path());
  EXPECT_TRUE(windowAgain) << "the window still says full screen";

  ASSERT_TRUE(askToClose(window));
  EXPECT_EQ(harness->finish(kEndWithinMs), 3) << harness->errorOutput();
  standIn->stop();
  const std::string log = orvix::test::ClientRunLog(local.path());
  EXPECT_NE(log.find("Create \"/data/gui/systemDisplayConfig.xml\""), std::string::npos);
  EXPECT_NE(log.find("[windowed] now true"), std::string::npos);
  // The dragged far distance, kept by the save and written at the quit.
  std::string config;
  for (const auto& entry : fs::recursive_directory_iterator(local.path()))
    if (entry.path().filename() == "config.xml")
      config = orvix::test::ServedSampleSet::ReadWhole(entry.path());
  EXPECT_NE(config.find("viewdis=\"10\""), std::string::npos) << config;
  if (HasFailure()) keepPicture("display_page_road", local.path());
}

// A port on 127.0.0.1 that nothing listens on.
uint16_t closedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  uint16_t port = 0;
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
    port = ntohs(address.sin_port);
  if (fd >= 0) ::close(fd);
  return port;
}

// The message box (280 x 115, in the plain window's colour) in the middle
// of the 640 x 480 interface; looked for left of the role list and above
// the selection's button bar (at 20,400), where they show.
bool boxArea(const ColourArea& a) {
  return a.left >= 170 && a.left <= 190 && a.top >= 172 && a.top <= 192 && a.bottom >= 287;
}

// Where the pixels of a colour lie in a picture, left of a column and
// above a row.
ColourArea areaIn(const orvix::test::PixelAt& pixel, int width, int height, uint32_t colour,
                  int leftOf, int above) {
  ColourArea found;
  for (int y = 0; y < height && y < above; ++y)
    for (int x = 0; x < width && x < leftOf; ++x) {
      // In the world the action bars' and the portrait's bodies have the
      // plain window's colour.
      if (OverAnActionBar(x, y) || OverThePortrait(x, y) ||
          !orvix::test::NearColour(pixel(x, y), colour))
        continue;
      ++found.count;
      found.left = std::min(found.left, x), found.right = std::max(found.right, x);
      found.top = std::min(found.top, y), found.bottom = std::max(found.bottom, y);
    }
  return found;
}

// What keeps the picture from showing the error's boxes: `boxes` of them
// cascaded by 30 pixels from the first box's place, the last one with its
// OK button (in the 96 x 24 place 110 pixels in, its foot 16 above the
// box's; the button picture fills most of it). The wait box shown while
// the client connects has the same size and colour but no button.
std::string errorBoxesMismatch(const orvix::test::PixelAt& pixel, int width, int height, int boxes,
                               ColourArea& box) {
  box = areaIn(pixel, width, height, kWindowBody, 410, 395);
  const int offset = 30 * (boxes - 1);
  if (!boxArea(box) || box.bottom < 287 + offset)
    return "no box at its place: drawn " + std::to_string(box.left) + "," +
           std::to_string(box.top) + " " + std::to_string(box.width()) + "x" +
           std::to_string(box.height());
  int buttonPixels = 0;
  const int left = box.left + offset + 110;
  for (int y = box.bottom - 39; y <= box.bottom - 16; ++y)
    for (int x = left; x < left + 96; ++x)
      if (orvix::test::NearColour(pixel(x, y), kButtonBody)) ++buttonPixels;
  if (buttonPixels < 96 * 24 / 4)
    return "the last box has no button: " + std::to_string(buttonPixels) + " pixels of it";
  return "";
}

// The stand-in's error scripts. Each ends in its message box over the
// screen it came on; Enter closes the box, and the login dialog shows
// again: the same one after an error of the login, a new one (its
// binding logs the version once more) after one of the selection.
struct ErrorScript {
  const char* name;
  std::function<void(orvix::testpeer::LoginRoadConfig&)> script;
  bool closedPort = false;     // no server listens
  bool onTheRoleList = false;  // the error follows Enter on the role
  std::vector<std::string> logLines;
  int boxes = 1;  // boxes open at the end, each 30 pixels on
  int boxWithinMs = kScreenWithinMs;
};

class LoginErrorsOnScreen : public LoginRoadOnScreen {
 protected:
  size_t versionLines() {
    const std::string log = orvix::test::ClientRunLog(local.path());
    size_t count = 0;
    for (size_t at = log.find("Current version = "); at != std::string::npos;
         at = log.find("Current version = ", at + 1))
      ++count;
    return count;
  }

  void run(const ErrorScript& error) {
    SCOPED_TRACE(error.name);
    scriptStandIn = error.script;
    serverPort = error.closedPort ? closedPort() : 0;
    ASSERT_NO_FATAL_FAILURE(start(false));
    ASSERT_NO_FATAL_FAILURE(awaitLoginFrame());
    if (error.onTheRoleList) {
      ASSERT_NO_FATAL_FAILURE(logInToTheRoleList());
    } else {
      int x = 0, y = 0;
      ASSERT_TRUE(pixels.middle(window, x, y));
      keys.moveTo(x, y);
      ASSERT_TRUE(keys.type("sample"));
      ASSERT_TRUE(keys.press(XK_Tab));
      ASSERT_TRUE(keys.type("secret"));
    }
    parkPointer(keys);
    ASSERT_TRUE(keys.press(XK_Return));

    ColourArea box;
    const std::string noBox = pixels.await(
        window, error.boxWithinMs, [&](const orvix::test::PixelAt& pixel, int width, int height) {
          return errorBoxesMismatch(pixel, width, height, error.boxes, box);
        });
    const std::string name = std::string("login_errors_") + error.name;
    if (!noBox.empty()) keepPicture(name + "_box", local.path());
    ASSERT_EQ(noBox, "");
    const std::string log = orvix::test::ClientRunLog(local.path());
    for (const std::string& line : error.logLines)
      EXPECT_NE(log.find(line), std::string::npos) << line;

    // The player clicks the button of the last box: boxes cascade by 30
    // pixels, and a box's button sits in the middle of its foot.
    int x = 0, y = 0;
    ASSERT_TRUE(pixels.middle(window, x, y));
    keys.moveTo(x + 30 * (error.boxes - 1), y - 240 + box.bottom - 22);
    keys.button(true);
    keys.button(false);
    parkPointer(keys);
    const std::string wrong = pixels.awaitLoginDialog(window, kScreenWithinMs);
    if (!wrong.empty()) keepPicture(name + "_login", local.path());
    EXPECT_EQ(wrong, "");
    EXPECT_EQ(versionLines(), error.onTheRoleList ? 2u : 1u);
    ASSERT_TRUE(keys.press(XK_Escape));
    EXPECT_EQ(harness->finish(kEndWithinMs), 3) << harness->errorOutput();
    standIn->stop();
    EXPECT_EQ(orvix::test::ClientRunLog(local.path()).find("secret"), std::string::npos);
    if (HasFailure()) keepPicture(name + "_end", local.path());
  }
};

using orvix::testpeer::LoginRoadConfig;
using orvix::testpeer::LoginScript;

TEST_F(LoginErrorsOnScreen, AWrongLoginShowsItsBoxAndStaysAtTheLogin) {
  run({"login_error", [](LoginRoadConfig& c) { c.script = LoginScript::LoginError; }});
}

TEST_F(LoginErrorsOnScreen, AServerThatClosesOnTheLoginShowsTheConnectionBox) {
  run({"close_on_login", [](LoginRoadConfig& c) { c.closeStage = 2; }});
}

TEST_F(LoginErrorsOnScreen, NoServerTriesThreeTimesThenShowsTheConnectionBox) {
  run({"closed_port",
       nullptr,
       true,
       false,
       {"[CLogin::OnConnectFailed]Attempt to reconnect. 2",
        "[CLogin::OnConnectFailed]Attempt to reconnect. 1"}});
}

// Automatic login (account and password in the launch parameters) against
// a port where nothing listens: the frame stays hidden, the connection's
// box comes after the three attempts, and Return, pressed as a player
// presses it, closes it as its button does, which under automatic login
// ends the client.
TEST_F(LoginErrorsOnScreen, UnderAutomaticLoginReturnClosesTheConnectionBoxAndTheClientEnds) {
  serverPort = closedPort();
  ASSERT_NO_FATAL_FAILURE(start(false, "account=sample;pwd=secret;"));
  ColourArea box;
  const std::string noBox = pixels.await(
      window, kScreenWithinMs, [&](const orvix::test::PixelAt& pixel, int width, int height) {
        return errorBoxesMismatch(pixel, width, height, 1, box);
      });
  if (!noBox.empty()) keepPicture("auto_login_closed_port_box", local.path());
  ASSERT_EQ(noBox, "");
  // The keys go to the window under the pointer.
  int x = 0, y = 0;
  ASSERT_TRUE(pixels.middle(window, x, y));
  keys.moveTo(x, y - 200);
  ASSERT_TRUE(keys.press(XK_Return));
  parkPointer(keys);
  const int code = harness->finish(kEndWithinMs);
  if (code != 3) keepPicture("auto_login_closed_port_return", local.path());
  EXPECT_EQ(code, 3) << harness->errorOutput();
  standIn->stop();
  const std::string log = orvix::test::ClientRunLog(local.path());
  EXPECT_NE(log.find("[CLogin::OnConnectFailed]Attempt to reconnect. 1"), std::string::npos);
  EXPECT_EQ(log.find("secret"), std::string::npos);
}

TEST_F(LoginErrorsOnScreen, APlayerErrorOfTheBackToLoginKindReturnsToTheLogin) {
  run({"player_error",
       [](LoginRoadConfig& c) {
         c.script = LoginScript::PlayerError;
         c.errorCode = 13;
       },
       false, true});
}

TEST_F(LoginErrorsOnScreen, AGatewayWithoutItsServerManagerReturnsToTheLogin) {
  run({"gateway_error",
       [](LoginRoadConfig& c) {
         c.script = LoginScript::GatewayError;
         c.errorCode = 37;
       },
       false, true});
}

TEST_F(LoginErrorsOnScreen, AServerThatClosesOnTheEnterRequestReturnsToTheLogin) {
  run({"close_on_enter", [](LoginRoadConfig& c) { c.closeStage = 3; }, false, true, {}, 2});
}

// In the world the stand-in closes the connection once the map has
// loaded: the connection box shows over the world, and its OK leads back
// to the login.
TEST_F(LoginErrorsOnScreen, AServerThatClosesInTheWorldReturnsToTheLogin) {
  run({"close_in_world",
       [](LoginRoadConfig& c) { c.closeStage = 4; },
       false,
       true,
       {},
       1,
       kWorldWithinMs});
}

// The guard card of the sample (gui/guard.xml with its script): the
// stand-in asks for a field's code after the login; the dialog shows over
// the login frame with the caret in its edit; the player types the code
// and clicks OK. The right code takes the player to the role list; a wrong one
// leaves the login dialog, with the guard dialog gone.
// The codes hold a character that no number, time, address or generated
// folder name in the client's log has: the log's times (the lines' stamps,
// the loads' ticks), ports and temporary folders would hold a code of
// three digits now and then, and the check that the typed code is not
// logged would fail on them.
constexpr const char* kRightCardCode = "3#8";
constexpr const char* kWrongCardCode = "6#1";

class GuardOnScreen : public LoginRoadOnScreen {
 protected:
  // The guard dialog (240 x 120 at 200,180, in the confirmation's style)
  // shows or not.
  std::string guardMismatch(bool shown, const char* name) {
    const std::string wrong =
        pixels.await(window, kScreenWithinMs, [shown](const orvix::test::PixelAt& pixel, int, int) {
          return confirmationMismatch(pixel, shown, 200, 180);
        });
    if (!wrong.empty()) keepPicture(name, local.path());
    return wrong;
  }

  void click(int x, int y) {
    keys.moveTo(x, y);
    keys.button(true);
    keys.button(false);
  }

  void answerWith(const char* code) {
    scriptStandIn = [](orvix::testpeer::LoginRoadConfig& c) {
      c.script = orvix::testpeer::LoginScript::Guard;
      c.guardAnswer = kRightCardCode;
    };
    ASSERT_NO_FATAL_FAILURE(start(false));
    ASSERT_NO_FATAL_FAILURE(awaitLoginFrame());
    int x = 0, y = 0;
    ASSERT_TRUE(pixels.middle(window, x, y));
    keys.moveTo(x, y);
    ASSERT_TRUE(keys.type("sample"));
    ASSERT_TRUE(keys.press(XK_Tab));
    ASSERT_TRUE(keys.type("secret"));
    ASSERT_TRUE(keys.press(XK_Return));
    ASSERT_EQ(guardMismatch(true, "guard_shown"), "");
    // The caret is in the dialog's edit; OK at (272, 264), 96 x 24.
    ASSERT_TRUE(keys.type(code));
    click(x - 320 + 320, y - 240 + 276);
    parkPointer(keys);
    const bool answered = standIn->awaitCount(cvgame::msg::kGuardAnswer, 1, kScreenWithinMs);
    if (!answered) keepPicture("guard_answer", local.path());
    ASSERT_TRUE(answered);
    EXPECT_EQ(guardMismatch(false, "guard_gone"), "");
  }

  void end(const char* code) {
    ASSERT_TRUE(askToClose(window));
    EXPECT_EQ(harness->finish(kEndWithinMs), 3) << harness->errorOutput();
    standIn->stop();
    // The typed code went out as the answer.
    std::string answer;
    for (const auto& message : standIn->peer().received())
      if (message.inner == cvgame::msg::kGuardAnswer && message.message.size() == 22)
        answer = reinterpret_cast<const char*>(&message.message[18]);
    EXPECT_EQ(answer, code);
    const std::string log = orvix::test::ClientRunLog(local.path());
    EXPECT_EQ(log.find("secret"), std::string::npos);
    EXPECT_EQ(log.find(code), std::string::npos);
  }
};

TEST_F(GuardOnScreen, TheCardsCodeTakesThePlayerToTheRoleList) {
  ASSERT_NO_FATAL_FAILURE(answerWith(kRightCardCode));
  ColourArea list;
  const bool listShown =
      pixels.await(window, kWindowBody, false, roleListArea, kScreenWithinMs, &list);
  if (!listShown) keepPicture("guard_role_list", local.path());
  EXPECT_TRUE(listShown) << "drawn: " << list.left << "," << list.top << " " << list.width() << "x"
                         << list.height();
  end(kRightCardCode);
}

TEST_F(GuardOnScreen, AWrongCodeLeavesThePlayerAtTheLogin) {
  ASSERT_NO_FATAL_FAILURE(answerWith(kWrongCardCode));
  const std::string wrong = pixels.awaitLoginDialog(window, kScreenWithinMs);
  if (!wrong.empty()) keepPicture("guard_wrong_login", local.path());
  EXPECT_EQ(wrong, "");
  end(kWrongCardCode);
}

}  // namespace
}  // namespace login_road_screen
