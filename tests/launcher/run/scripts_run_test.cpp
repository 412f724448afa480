// scripts/run as a player without a display runs it: its own Xvfb, the
// sample server, the page that starts the game by itself, the game frame.
// The run's two pictures must show the sample page and the stand-in's game
// frame in their known colours, the client's sample set must be served, and
// the launcher's log must hold no secret of the launch address.
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/child_process.h"
#include "support/child_process.h"

namespace {

// The sample page's colours and places (data/launcher-sample), the
// stand-in's colour (scripts/run) and the sample's account (targetenv).
constexpr uint32_t kPageBackground = 0x1e3c8c, kPicture = 0xd03020, kPlay = 0xf0c020,
                   kStandIn = 0x20c040;
constexpr int kPageWidth = 795, kPageHeight = 600;
constexpr char kAccount[] = "account%3dplayer";

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A screenshot as 0xRRGGBB pixels.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;

  bool load(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
  }
  uint32_t at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFFu;
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
  }
};

// Runs scripts/run to its end (at most the given seconds); its exit code,
// or -1 when it did not end in time.
int runScript(const std::string& output, int seconds) {
  platform::SpawnRequest request;
  request.program = "/bin/bash";
  request.arguments = {"-c", "exec \"$0\" >\"$1\" 2>&1", ORVIX_SCRIPTS_RUN, output};
  request.environment = {{"DISPLAY", ""},
                         {"ORVIX_RUN_PRESET", "asan"},
                         {"ORVIX_RUN_BUILT", "1"},
                         {"ORVIX_RUN_FOLDER", ORVIX_RUN_FOLDER}};
  platform::ChildProcess script;
  int code = 0;
  if (!script.spawn(request, code)) return -1;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!script.hasEnded() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  if (!script.hasEnded()) {
    ::kill(script.pid(), SIGTERM);  // its trap stops nginx and Xvfb
    script.reap(code);
    return -1;
  }
  script.reap(code);
  return code;
}

TEST(ScriptsRun, HeadlessSampleRoadPicturesThePageAndTheGameFrame) {
  const std::string folder = ORVIX_RUN_FOLDER;
  const std::string output = folder + "-output.txt";
  const int code = runScript(output, 200);
  const std::string said = readText(output), log = readText(folder + "/launcher.log");
  ASSERT_EQ(code, 0) << said << "\n" << log;
  EXPECT_EQ(orvix::test::sanitizerReport(said + log), "") << said << "\n" << log;

  // The launcher's main window, centred: the page with its picture and its
  // PLAY link, not the toolkit's empty grey nor the web view's white.
  Picture page;
  ASSERT_TRUE(page.load(folder + "/page.png"));
  const int pageX = (page.width - kPageWidth) / 2, pageY = (page.height - kPageHeight) / 2;
  EXPECT_EQ(page.at(pageX + 100, pageY + 100), kPicture);
  EXPECT_EQ(page.at(pageX + 600, pageY + 100), kPageBackground);
  EXPECT_EQ(page.at(pageX + 500, pageY + 490), kPlay);

  // The game frame, centred, filled by the stand-in's window.
  Picture frame;
  ASSERT_TRUE(frame.load(folder + "/game-frame.png"));
  const bool small = frame.width <= 1024 || frame.height <= 768;
  const int frameWidth = small ? 800 : 1024, frameHeight = small ? 600 : 768;
  const int frameX = (frame.width - frameWidth) / 2, frameY = (frame.height - frameHeight) / 2;
  for (const auto& [x, y] : {std::pair{5, 5}, std::pair{frameWidth / 2, frameHeight / 2},
                             std::pair{frameWidth - 5, frameHeight - 5}})
    EXPECT_EQ(frame.at(frameX + x, frameY + y), kStandIn) << x << "," << y;

  // The client's sample set lies below the page's data address, its list in
  // the folder that "client_patch_version" names, and nginx served it.
  EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/www/data/pv_1.0.0.1/filelist.bin"));
  EXPECT_NE(readText(folder + "/nginx/access.log")
                .find("\"GET /data/pv_1.0.0.1/filelist.bin HTTP/1.1\" 200 "),
            std::string::npos);

  // Every address in the log keeps its query values to itself.
  EXPECT_NE(log.find("ovlauncher_startclient?productuid=***&"), std::string::npos) << log;
  EXPECT_NE(log.find("&targetenv=***&"), std::string::npos) << log;
  EXPECT_EQ(log.find(kAccount), std::string::npos) << log;
}

}  // namespace
