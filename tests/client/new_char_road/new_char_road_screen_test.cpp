// Role creation on the screen: cv_clients, started as the launcher starts
// it, takes the sample set from nginx; XTest types the sample account and
// password; the game-server stand-in on 127.0.0.1 answers with a role list
// without roles, so the client shows "SELECT_NOROLE" in a message box and
// opens role creation: the creation dialog's panels and name edit at their
// places in the sample's colours, with the box over them; newchar.xml and
// its camera paths load without a failure line. With the box closed, the
// creation figures stand whole between the dialog's panels in front of the
// creation map's wall, on its floor. Pixels are read back from the
// client's window; a failed check keeps its picture and the client's log
// beside the test log.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "login_road.h"
#include "support/client_run_log.h"
#include "support/launcher_link_harness.h"
#include "support/login_dialog_places.h"
#include "support/screen_reader.h"
#include "support/served_sample_set.h"
#include "support/temp_dir.h"

namespace new_char_road_screen {
namespace {

namespace fs = std::filesystem;

constexpr int kReadyWithinMs = 180000;
constexpr int kScreenWithinMs = 60000;

// A place of the creation screen in the client's window and the colour it
// shows there (data/client-sample: select_newchar.xml and manifest.txt).
struct CreationPart {
  const char* name;
  int x, y, width, height;
  uint32_t fill;
};

const std::vector<CreationPart>& CreationParts() {
  static const std::vector<CreationPart> parts = {
      {"left panel below its boxes", 40, 240, 100, 50, 0x203040},
      {"right panel below its buttons", 560, 220, 50, 70, 0x203040},
      {"name edit", 40, 424, 120, 12, 0x101820},
      {"message box", 190, 190, 260, 20, 0x203040},
  };
  return parts;
}

// The client's window, read whole and answered in its own coordinates.
class WindowImage {
 public:
  explicit WindowImage(::Window window) : display_(XOpenDisplay(nullptr)), window_(window) {}
  ~WindowImage() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  bool capture() {
    pixels_.clear();
    XWindowAttributes attributes{};
    if (display_ == nullptr || XGetWindowAttributes(display_, window_, &attributes) == 0)
      return false;
    XImage* image =
        XGetImage(display_, window_, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    width_ = attributes.width;
    for (int y = 0; y < attributes.height; ++y)
      for (int x = 0; x < attributes.width; ++x)
        pixels_.push_back(static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
    XDestroyImage(image);
    return true;
  }
  // The share of the part's pixels within reach of its colour.
  double share(const CreationPart& part) const {
    int near = 0, all = 0;
    for (int y = part.y; y < part.y + part.height; ++y)
      for (int x = part.x; x < part.x + part.width; ++x) {
        const size_t at = static_cast<size_t>(y) * width_ + x;
        if (at >= pixels_.size()) continue;
        ++all;
        if (orvix::test::NearColour(pixels_[at], part.fill, 12)) ++near;
      }
    return all > 0 ? static_cast<double>(near) / all : 0.0;
  }
  // The colour at a point of the last capture; 0 outside it.
  uint32_t pixel(int x, int y) const {
    const size_t at = static_cast<size_t>(y) * width_ + x;
    return x >= 0 && x < width_ && y >= 0 && at < pixels_.size() ? pixels_[at] : 0;
  }
  // A point of the window in screen coordinates.
  bool at(int windowX, int windowY, int& x, int& y) {
    XWindowAttributes attributes{};
    ::Window child = 0;
    if (display_ == nullptr || XGetWindowAttributes(display_, window_, &attributes) == 0)
      return false;
    return XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), windowX, windowY,
                                 &x, &y, &child) != 0;
  }
  // The window's middle in screen coordinates.
  bool middle(int& x, int& y) {
    XWindowAttributes attributes{};
    ::Window child = 0;
    if (display_ == nullptr || XGetWindowAttributes(display_, window_, &attributes) == 0)
      return false;
    return XTranslateCoordinates(display_, window_, DefaultRootWindow(display_),
                                 attributes.width / 2, attributes.height / 2, &x, &y, &child) != 0;
  }

 private:
  Display* display_;
  ::Window window_;
  int width_ = 0;
  std::vector<uint32_t> pixels_;
};

// The road into creation: the stand-in answers the typed login with a
// role list without roles, and the client opens role creation.
class NewCharRoadOnScreen : public ::testing::Test {
 protected:
  NewCharRoadOnScreen() : peer(standInConfig()) {}
  ~NewCharRoadOnScreen() override {
    stop = true;
    if (serving.joinable()) serving.join();
  }

  static orvix::testpeer::LoginRoadConfig standInConfig() {
    orvix::testpeer::LoginRoadConfig config;
    config.account = "sample";
    config.password = "secret";
    config.version = 0x01000001;
    config.roleSlots.clear();
    return config;
  }

  // Starts the client, types the login and waits for the creation
  // dialog's parts; the window's picture is then in `image`.
  void openCreation() {
    ASSERT_TRUE(set.ok()) << set.error();
    // The stand-in answers on its own thread until the test ends.
    serving = std::thread([this] {
      bool accepted = false;
      while (!stop && !accepted) accepted = peer.accept(100);
      while (!stop) peer.step(100);
    });
    const std::string params =
        "client_patch_version=1.0.0.1;not_embed=1;encrypt=0;game_server_ip=127.0.0.1;"
        "game_server_port=" +
        std::to_string(peer.port()) + ";game_server_version=1.0.0.1;";
    harness = std::make_unique<orvix::test::LinkHarness>(
        launcher::link::LinkStrings{params, local.root() + "/", set.dataUrl()});
    ASSERT_TRUE(harness->ready());
    harness->setWorkingFolder(set.systemFolder());
    ASSERT_TRUE(harness->start(CV_CLIENTS));
    ASSERT_TRUE(harness->awaitRecord("post 4000 1 0", kReadyWithinMs)) << harness->errorOutput();
    for (const std::string& line : harness->lines())
      if (line.rfind("copy 0 ", 0) == 0) window = std::strtoul(line.c_str() + 7, nullptr, 10);
    ASSERT_NE(window, 0u);

    image = std::make_unique<WindowImage>(window);
    ASSERT_TRUE(keys.open());
    // The client draws its cursor where the pointer is: wherever an earlier
    // test left it, it rests off the window until the typing.
    int width = 0, height = 0;
    keys.screenSize(width, height);
    keys.moveTo(width - 1, height - 1);
    // The login dialog has drawn its frame: then the account edit has the
    // focus.
    const orvix::test::LoginDialogPart& frame = orvix::test::LoginDialogParts()[0];
    const CreationPart loginFrame{"login frame", frame.x + 10, frame.y + 165, 20, 20, frame.fill};
    bool loginShown = false;
    for (int turn = 0; turn < kScreenWithinMs / 100 && !loginShown; ++turn) {
      loginShown = image->capture() && image->share(loginFrame) > 0.9;
      if (!loginShown) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(loginShown) << orvix::test::ClientRunLog(local.path());
    int x = 0, y = 0;
    ASSERT_TRUE(image->middle(x, y));
    keys.moveTo(x, y);
    ASSERT_TRUE(keys.type("sample"));
    ASSERT_TRUE(keys.press(XK_Tab));
    ASSERT_TRUE(keys.type("secret"));
    ASSERT_TRUE(keys.press(XK_Return));
    // The pointer away from the window, so that no control shows its hover
    // picture.
    keys.moveTo(width - 1, height - 1);

    std::string wrong;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kScreenWithinMs);
    do {
      wrong.clear();
      if (!image->capture()) wrong = "no picture";
      for (const CreationPart& part : CreationParts())
        if (image->share(part) < 0.8) wrong += std::string(wrong.empty() ? "" : ", ") + part.name;
      if (wrong.empty()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    } while (std::chrono::steady_clock::now() < end);
    if (!wrong.empty()) keep("new_char_road");
    EXPECT_EQ(wrong, "");
  }

  // The screen and the client's log beside the test log.
  void keep(const char* name) {
    orvix::test::ScreenReader screen;
    const std::string picture = std::string(name) + ".png";
    if (screen.open() && screen.savePng(picture))
      std::fprintf(stderr, "the screen as it was: %s\n", (fs::current_path() / picture).c_str());
    std::ofstream(std::string(name) + ".log", std::ios::binary)
        << orvix::test::ClientRunLog(local.path());
  }

  orvix::test::ServedSampleSet set;
  orvix::test::TempDir local;
  orvix::testpeer::LoginRoadPeer peer;
  std::atomic<bool> stop{false};
  std::thread serving;
  std::unique_ptr<orvix::test::LinkHarness> harness;
  ::Window window = 0;
  std::unique_ptr<WindowImage> image;
  orvix::test::ScreenReader keys;
};

TEST_F(NewCharRoadOnScreen, ALoginWithoutRolesOpensCreationWithItsDialog) {
  ASSERT_NO_FATAL_FAILURE(openCreation());
  const std::string log = orvix::test::ClientRunLog(local.path());
  EXPECT_EQ(log.find("读取配置文件newchar.xml发生错误"), std::string::npos);
  EXPECT_EQ(log.find("不存在"), std::string::npos) << "a camera path of the set is missing";
  EXPECT_EQ(log.find("secret"), std::string::npos);
}

// The creation scene (level/newchar/newchar.3sg): the selection scene's
// wall and floor (manifest-select.txt) behind and under the figures.
constexpr uint32_t kSceneWall = 0x283850;
constexpr uint32_t kSceneFloor = 0x3A3A46;
constexpr uint32_t kSceneFloorLine = 0x50505E;

// The room the dialog leaves for the figures: between its two panels
// (x 10..160 and 480..630) and above its descriptions (from y 320), less
// a margin of 4 pixels.
constexpr int kRoomLeft = 164, kRoomRight = 476, kRoomTop = 14, kRoomBottom = 306;

bool sceneColour(uint32_t colour) {
  return orvix::test::NearColour(colour, kSceneWall) ||
         orvix::test::NearColour(colour, kSceneFloor) ||
         orvix::test::NearColour(colour, kSceneFloorLine, 40);
}

// What keeps the room from showing both unchosen figures whole in front
// of the scene: in each half of the room a figure's pixels (neither the
// scene's nor a white ground's), none of them on the room's edge; the wall
// above them and the floor at their feet in their own colours.
std::string figuresMismatch(const WindowImage& image) {
  std::string wrong;
  for (const auto& [left, right] : {std::pair{kRoomLeft, 319}, std::pair{320, kRoomRight}}) {
    int count = 0, white = 0, minX = right, maxX = left, minY = kRoomBottom, maxY = kRoomTop;
    for (int y = kRoomTop; y <= kRoomBottom; ++y)
      for (int x = left; x <= right; ++x) {
        const uint32_t colour = image.pixel(x, y);
        if (sceneColour(colour)) continue;
        if (orvix::test::NearColour(colour, 0xFFFFFF, 40)) ++white;
        ++count;
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
    char line[160];
    std::snprintf(line, sizeof line, "x %d..%d: %d figure pixels (%d white) at %d..%d x %d..%d\n",
                  left, right, count, white, minX, maxX, minY, maxY);
    const bool edge = (left == kRoomLeft && minX <= kRoomLeft) ||
                      (right == kRoomRight && maxX >= kRoomRight) || minY <= kRoomTop ||
                      maxY >= kRoomBottom;
    if (count < 3000 || white > 0 || edge) wrong += line;
  }
  const auto expect = [&](int x, int y, bool wall) {
    const uint32_t colour = image.pixel(x, y);
    const bool fits = wall ? orvix::test::NearColour(colour, kSceneWall)
                           : orvix::test::NearColour(colour, kSceneFloor) ||
                                 orvix::test::NearColour(colour, kSceneFloorLine, 40);
    if (fits) return;
    char line[64];
    std::snprintf(line, sizeof line, "(%d, %d) is %06x\n", x, y, colour);
    wrong += line;
  };
  for (const auto& [x, y] : {std::pair{320, 30}, std::pair{170, 30}, std::pair{470, 30}})
    expect(x, y, true);
  for (const auto& [x, y] : {std::pair{320, 300}, std::pair{170, 300}, std::pair{470, 300}})
    expect(x, y, false);
  return wrong;
}

// The portrait of the creation's look (select_newchar.xml's portrait
// window at 490, 214, 60 x 90 in the right panel, filled by the sample
// script's CPortrait3d): inside its edges, most pixels are the figure's
// head and shoulders, not the panel's.
std::string portraitMismatch(const WindowImage& image) {
  int figure = 0, all = 0;
  for (int y = 216; y < 302; ++y)
    for (int x = 492; x < 548; ++x, ++all)
      figure += orvix::test::NearColour(image.pixel(x, y), 0x203040, 12) ? 0 : 1;
  if (figure * 3 >= all) return std::string();
  return "the portrait shows " + std::to_string(figure) + " of " + std::to_string(all) +
         " pixels of its figure\n";
}

class CreationOnScreen : public NewCharRoadOnScreen {};

// The creation opens with the message that the account has no role over
// it; with the box closed the figures of the first race's two classes
// stand whole in the room between the dialog's panels, the scene's wall
// behind them and its floor under them, and the look's portrait shows in
// the right panel.
TEST_F(CreationOnScreen, TheFiguresStandWholeInFrontOfTheScene) {
  ASSERT_NO_FATAL_FAILURE(openCreation());
  // The box's OK button.
  int x = 0, y = 0;
  ASSERT_TRUE(image->at(320, 270, x, y));
  keys.moveTo(x, y);
  keys.button(true);
  keys.button(false);
  int width = 0, height = 0;
  keys.screenSize(width, height);
  keys.moveTo(width - 1, height - 1);

  std::string wrong;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kScreenWithinMs);
  do {
    wrong = image->capture() ? figuresMismatch(*image) + portraitMismatch(*image) : "no picture";
    if (wrong.empty()) break;
    // A poll of the picture, not a wait for an order between threads.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  } while (std::chrono::steady_clock::now() < end);
  if (!wrong.empty()) keep("creation_figures");
  EXPECT_EQ(wrong, "");
  const std::string log = orvix::test::ClientRunLog(local.path());
  EXPECT_NE(log.find("[loadSceneFromXml]load complete.(newchar.3sg)"), std::string::npos);
}

}  // namespace
}  // namespace new_char_road_screen
