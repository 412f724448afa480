// scripts/run as a player without a display runs it: its own Xvfb, the
// sample server, the page that starts the game by itself, the game frame
// with the client cv_clients that the launcher took from the signed list,
// the client's login screen, the selection and the showcase world. The
// run's page picture must show the sample page in its known colours; the
// client must report ready and draw its login screen on the sample set,
// filling the game frame, whose picture must show the login dialog at its
// places, with the game-server stand-in of the page's address listening.
// The other pictures are checked by regions, at what holds whatever the
// scene's look: the selection's the role list's window before the scene,
// the world's the action bar with the icons of the role's entries, the
// buff bar's two VIP icons and the guide's button, the later world's that the others have moved,
// the inventory's the stand-in's items in their cells, the equip picture's the swords swapped after
// a right click on each of the potions and the old sword, the skill book's the taught skills'
// icons, the system menu's the menu's window, the input's the box of the monster's loot, the
// stall's its two goods under its centred title. The
// stand-in's record must hold the login, the enter request and the map-loaded request; the client's
// log the valley's map, its music, the sounds played, and no Error line but the few listed with
// their reasons. Once released, the run closes the client's window, as a player does: the client
// must quit by it and the launcher end with it. The client's sample set must be served, and the
// launcher's log must hold no secret of the launch address.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/child_process.h"
#include "support/child_process.h"
#include "support/login_dialog_places.h"
#include "support/png_picture.h"
#include "support/sample_inventory_screen.h"
#include "support/sample_main_screen.h"
#include "support/tolerated_error_lines.h"

namespace {

// The sample page's colours and places (data/launcher-sample) and the
// sample's account (targetenv).
constexpr uint32_t kPageBackground = 0x1e3c8c, kPicture = 0xd03020, kPlay = 0xf0c020;
constexpr int kPageWidth = 795, kPageHeight = 600;
constexpr char kAccount[] = "account%3dplayer";
// Start-up under the sanitizers is slow; a run that takes longer is stuck.
constexpr int kRunSeconds = 400;

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A screenshot as 0xRRGGBB pixels.
using Picture = orvix::test::PngPicture;

// scripts/run in the background, with ORVIX_RUN_HOLD: the run waits for the
// file "release" in its folder once it has taken its pictures. Released
// and awaited at the end of the test, whichever way it ends.
class RunningScript {
 public:
  RunningScript(const std::string& folder, const std::string& output, uint16_t firstPort)
      : folder_(folder) {
    platform::SpawnRequest request;
    request.program = "/bin/bash";
    request.arguments = {"-c", "exec \"$0\" >\"$1\" 2>&1", ORVIX_SCRIPTS_RUN, output};
    request.environment = {{"DISPLAY", ""},
                           {"ORVIX_RUN_BUILD", ORVIX_RUN_BUILD},
                           {"ORVIX_RUN_BUILT", "1"},
                           {"ORVIX_RUN_HOLD", "1"},
                           {"ORVIX_RUN_FOLDER", ORVIX_RUN_FOLDER},
                           {"ORVIX_RUN_FIRST_PORT", std::to_string(firstPort)}};
    int code = 0;
    started_ = script_.spawn(request, code);
    end_ = std::chrono::steady_clock::now() + std::chrono::seconds(kRunSeconds);
  }
  ~RunningScript() {
    release();
    finish();
  }
  // Lets the held run end.
  void release() const { std::ofstream(folder_ + "/release") << "done\n"; }

  bool started() const { return started_; }
  bool running() { return started_ && !script_.hasEnded(); }
  bool timeLeft() const { return std::chrono::steady_clock::now() < end_; }

  // Waits, bounded by the run's time, until the test holds or the run
  // ends; the test's last answer.
  bool await(const std::function<bool()>& test) {
    while (!test() && running() && timeLeft())
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return test();
  }

  // Waits for the run's end; its exit code, or -1 when it did not end in
  // time (then its trap stops nginx, the stand-in and Xvfb).
  int finish() {
    if (!started_) return -1;
    if (finished_) return code_;
    finished_ = true;
    while (!script_.hasEnded() && timeLeft())
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!script_.hasEnded()) {
      ::kill(script_.pid(), SIGTERM);
      script_.reap(code_);
      code_ = -1;
      return code_;
    }
    script_.reap(code_);
    return code_;
  }

 private:
  std::string folder_;
  platform::ChildProcess script_;
  std::chrono::steady_clock::time_point end_;
  bool started_ = false, finished_ = false;
  int code_ = -1;
};

// A port of 127.0.0.1 that this process listens on (and never answers)
// while it lives: the port that scripts/run is told to try first, which
// nginx then cannot bind.
class HeldPort {
 public:
  HeldPort() {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (socket_ >= 0 && ::bind(socket_, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        ::listen(socket_, 4) == 0 &&
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) == 0)
      port_ = ntohs(address.sin_port);
  }
  ~HeldPort() {
    if (socket_ >= 0) ::close(socket_);
  }
  HeldPort(const HeldPort&) = delete;
  HeldPort& operator=(const HeldPort&) = delete;
  uint16_t port() const { return port_; }

 private:
  int socket_ = -1;
  uint16_t port_ = 0;
};

// The client's run logs below the run's home, where the launcher put the
// game.
std::string clientLog(const std::string& folder) {
  namespace fs = std::filesystem;
  std::string log;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(folder + "/home", error);
       it != fs::recursive_directory_iterator(); it.increment(error)) {
    const std::string path = it->path().generic_string();
    if (it->is_regular_file(error) && path.find("/system/log/") != std::string::npos)
      log += readText(path);
  }
  return log;
}

// What a failed run needs to be understood, since its folder goes with
// the build: the script's output, the logs of nginx, the stand-in, the
// launcher and the client, and the stand-in's record.
std::string runDiagnosis(const std::string& folder, const std::string& output) {
  std::string text;
  const std::pair<const char*, std::string> parts[] = {
      {"scripts/run", readText(output)},
      {"nginx error.log", readText(folder + "/nginx/error.log")},
      {"nginx stderr.log", readText(folder + "/nginx/stderr.log")},
      {"game-server.log", readText(folder + "/game-server.log")},
      {"game-server.txt", readText(folder + "/game-server.txt")},
      {"launcher.log", readText(folder + "/launcher.log")},
      {"client log", clientLog(folder)}};
  for (const auto& [name, body] : parts) text += "--- " + std::string(name) + "\n" + body + "\n";
  return text;
}

using orvix::test::ColourAt;
using orvix::test::kSampleWindowBody;
using orvix::test::NearColour;

// A picture's pixels by the game frame's coordinates.
struct FramePicture {
  const Picture& picture;
  int x0, y0;
  uint32_t at(int x, int y) const { return picture.at(x0 + x, y0 + y); }
  orvix::test::PixelAt pixels() const {
    return [this](int x, int y) { return at(x, y); };
  }
};

// The selection: the role list's window (gui/select_operate.xml) beside
// the figure's place, and the selection scene behind it, not the black of
// an empty frame, at the wall's upper corners and on the floor below.
std::string selectionMismatch(const FramePicture& frame) {
  std::string wrong;
  const uint32_t list = frame.at(572, 172);
  if (list != kSampleWindowBody) wrong += ColourAt("no role list", 572, 172, list);
  struct Point {
    int x, y;
  };
  for (const Point& p : {Point{60, 40}, Point{960, 40}, Point{960, 700}}) {
    const uint32_t shown = frame.at(p.x, p.y);
    if (NearColour(shown, 0x000000, 8)) wrong += ColourAt("no scene", p.x, p.y, shown);
  }
  return wrong;
}

// The world a few seconds later: below the horizon, where the others
// stand and the other player walks its loop, a good number of pixels
// changed (a figure that walks on leaves its place and takes another).
std::string laterMismatch(const FramePicture& first, const FramePicture& later) {
  int changed = 0;
  for (int y = 288; y < 768; ++y)
    for (int x = 0; x < 1024; ++x)
      changed += NearColour(first.at(x, y), later.at(x, y), 24) ? 0 : 1;
  if (changed >= 400) return std::string();
  return "below the horizon " + std::to_string(changed) + " pixels changed\n";
}

// The other role's stall (gui/stall_buy.xml at 16, 40, 228 wide): the
// title's ink, in the rows of its line (8 to 24 in the window) inside the
// window's border, stands where the dialog centres it, half of what its
// width and the dialog's margin of 20 leave of the window's width to its
// left (within 3 pixels for the glyphs' bearings).
std::string stallTitleMismatch(const FramePicture& frame) {
  constexpr int kLeft = 16, kTop = 40, kWidth = 228, kMargin = 20;
  int first = -1, last = -1;
  for (int y = kTop + 8; y < kTop + 24; ++y)
    for (int x = kLeft + 4; x < kLeft + kWidth - 4; ++x) {
      if (NearColour(frame.at(x, y), kSampleWindowBody, 40)) continue;
      if (first < 0 || x < first) first = x;
      last = std::max(last, x);
    }
  if (first < 0) return "no title in the stall\n";
  const int width = last - first + 1;
  const int wanted = kLeft + (kWidth - width - kMargin) / 2;
  if (std::abs(first - wanted) <= 3) return std::string();
  return "the stall's title (" + std::to_string(width) + " wide) starts at " +
         std::to_string(first) + ", not at " + std::to_string(wanted) + "\n";
}

// The Error lines a run may log: those of every start on the sample set,
// and the uploads that took longer than the engine's budget for one.
std::vector<orvix::test::ToleratedLine> runToleratedLines() {
  std::vector<orvix::test::ToleratedLine> lines = orvix::test::SampleStartToleratedLines();
  lines.push_back({R"(Error: \[loadtodevice\]\d+ ticks\. .*)",
                   "a resource took longer than 20 ms to reach the device, as uploads do under "
                   "the sanitizers and the software renderer; the line times them",
                   false});
  return lines;
}

TEST(ScriptsRun, HeadlessSampleRoadTakesThePlayerFromThePageIntoTheWorld) {
  const std::string folder = ORVIX_RUN_FOLDER;
  const std::string output = folder + "-output.txt";
  // No file of an earlier run may pass for this one's.
  std::filesystem::remove_all(folder);
  // The port the run tries first is taken, as another program may take a
  // free port before nginx binds it: the run goes on on another.
  HeldPort taken;
  ASSERT_NE(taken.port(), 0);
  RunningScript run(folder, output, taken.port());
  ASSERT_TRUE(run.started());

  // The pictures: the page, then the game frame once the client is up.
  const bool pictured =
      run.await([&folder] { return std::filesystem::exists(folder + "/pictures-taken"); });
  ASSERT_TRUE(pictured) << runDiagnosis(folder, output);
  EXPECT_NE(readText(output).find("port " + std::to_string(taken.port()) +
                                  " was taken before nginx bound it (attempt 1); another port"),
            std::string::npos)
      << readText(output);
  // Whatever fails below, the run's logs come with it.
  struct Diagnosis {
    const std::string& folder;
    const std::string& output;
    ~Diagnosis() {
      if (::testing::Test::HasFailure()) std::printf("%s", runDiagnosis(folder, output).c_str());
    }
  } diagnosis{folder, output};

  // The launcher's main window, centred: the page with its picture and its
  // PLAY link, not the toolkit's empty grey nor the web view's white.
  Picture page;
  ASSERT_TRUE(page.load(folder + "/page.png"));
  const int pageX = (page.width - kPageWidth) / 2, pageY = (page.height - kPageHeight) / 2;
  EXPECT_EQ(page.at(pageX + 100, pageY + 100), kPicture);
  EXPECT_EQ(page.at(pageX + 600, pageY + 100), kPageBackground);
  EXPECT_EQ(page.at(pageX + 500, pageY + 490), kPlay);

  // The game frame, centred on the screen at the size the launcher gives it
  // there, is filled by the client from its corner and shows the login
  // dialog at its places.
  Picture frame;
  ASSERT_TRUE(frame.load(folder + "/game-frame.png"));
  const bool smallScreen = frame.width <= 1024 || frame.height <= 768;
  const int frameWidth = smallScreen ? 800 : 1024, frameHeight = smallScreen ? 600 : 768;
  EXPECT_EQ(orvix::test::LoginDialogMismatch(
                [&frame](int x, int y) { return frame.at(x, y); }, (frame.width - frameWidth) / 2,
                (frame.height - frameHeight) / 2, frameWidth, frameHeight),
            "")
      << "in " << folder << "/game-frame.png";

  // The launcher took cv_clients from the signed list and started it; the
  // client reported ready, took its data from the sample set, and bound
  // and drew its login screen (its run log in the cache folder).
  const std::string early = readText(folder + "/launcher.log");
  EXPECT_NE(early.find("app ready!"), std::string::npos) << early;
  const std::string client = clientLog(folder);
  for (const char* line : {"Current version = 1.0.0.1", "Create \"/gui/login.xml\"",
                           "[MyView::OnIdle] The login screen's first frame."})
    EXPECT_NE(client.find(line), std::string::npos) << line << "\n" << client;
  // The stand-in whose address the page gave the client listens.
  const std::string standIn = readText(folder + "/game-server.txt");
  EXPECT_GT(std::atoi(standIn.c_str()), 0) << standIn;

  // The typed login took the player to the selection, Enter on the role
  // into the showcase world, Escape opened the system menu; all pictured
  // in the same frame.
  const int frameX = (frame.width - frameWidth) / 2, frameY = (frame.height - frameHeight) / 2;
  Picture selection, world, later, menu;
  ASSERT_TRUE(selection.load(folder + "/select.png"));
  EXPECT_EQ(selectionMismatch({selection, frameX, frameY}), "") << "in " << folder << "/select.png";
  ASSERT_TRUE(world.load(folder + "/world.png"));
  const FramePicture worldFrame{world, frameX, frameY}, menuFrame{menu, frameX, frameY};
  EXPECT_EQ(orvix::test::SampleActionBarMismatch(worldFrame.pixels()), "")
      << "in " << folder << "/world.png";
  // The tool bar with the soul orb and the experience bar, and the
  // frame-rate hint that the run's copy of the sample shows.
  EXPECT_EQ(orvix::test::SampleToolbarMismatch(worldFrame.pixels(), frameWidth, frameHeight), "")
      << "in " << folder << "/world.png";
  // The user portrait with the world entry's HP, the name and the level.
  EXPECT_EQ(orvix::test::SamplePortraitMismatch(worldFrame.pixels()), "")
      << "in " << folder << "/world.png";
  // The mini-map with the tiles round the user.
  EXPECT_EQ(orvix::test::SampleMiniMapMismatch(worldFrame.pixels()), "")
      << "in " << folder << "/world.png";
  // The buff bar with the stand-in's two VIP buffs, and the beginner
  // guide's button flown in to its place.
  EXPECT_EQ(orvix::test::SampleBuffBarMismatch(worldFrame.pixels(), frameWidth), "")
      << "in " << folder << "/world.png";
  EXPECT_EQ(orvix::test::SampleGuideButtonMismatch(worldFrame.pixels()), "")
      << "in " << folder << "/world.png";
  EXPECT_GE(orvix::test::SampleFrameRateHintInk(worldFrame.pixels()),
            orvix::test::kSampleLeastHintInk)
      << "no frame-rate hint in " << folder << "/world.png";
  ASSERT_TRUE(later.load(folder + "/world-later.png"));
  EXPECT_EQ(laterMismatch({world, frameX, frameY}, {later, frameX, frameY}), "")
      << "in " << folder << "/world-later.png";
  // K talked to the stand-in's NPC 1001 beside the user: the NPC dialog
  // (gui/npcdialog.xml at 120, 80 in the frame) showed the guide's portrait
  // (12, 12 in it, 64 square), and its close button ended the contact.
  Picture npc;
  ASSERT_TRUE(npc.load(folder + "/npc.png"));
  const uint32_t portrait = FramePicture{npc, frameX, frameY}.at(164, 124);
  EXPECT_TRUE(NearColour(portrait, 0xc08040, 8))
      << ColourAt("no portrait", 164, 124, portrait) << "in " << folder << "/npc.png";
  EXPECT_NE(standIn.find("\"inner\":254"), std::string::npos) << standIn;
  Picture items;
  ASSERT_TRUE(items.load(folder + "/inventory.png"));
  EXPECT_EQ(
      orvix::test::SampleInventoryMismatch(FramePicture{items, frameX, frameY}.pixels(), true), "")
      << "in " << folder << "/inventory.png";
  // A right click used a potion (315 for slot 0), another put the old
  // sword on (338 for slot 1 at the weapon's position), whose answer
  // swapped it with the sword worn.
  Picture equipped;
  ASSERT_TRUE(equipped.load(folder + "/equip.png"));
  EXPECT_EQ(
      orvix::test::SampleInventorySwapMismatch(FramePicture{equipped, frameX, frameY}.pixels()), "")
      << "in " << folder << "/equip.png";
  EXPECT_NE(standIn.find("\"inner\":315,\"size\":13,\"hex\":\"3b0100"), std::string::npos);
  EXPECT_NE(standIn.find("\"inner\":338,\"size\":4,\"hex\":\"52010107\""), std::string::npos);
  // U opened the pet page (gui/pet.xml at 150, 20 in the frame) with the
  // stand-in's two pets: the cat's icon in the first row's cell (8, 27 in
  // the page, 32 square), the hound's in the second, 34 below.
  Picture pets;
  ASSERT_TRUE(pets.load(folder + "/pet.png"));
  const FramePicture petFrame{pets, frameX, frameY};
  const uint32_t kPetIcons[] = {0xE07820, 0x3C9C5C};
  for (int row = 0; row < 2; ++row)
    EXPECT_TRUE(NearColour(petFrame.at(174, 63 + 34 * row), kPetIcons[row], 8))
        << ColourAt("no pet icon", 174, 63 + 34 * row, petFrame.at(174, 63 + 34 * row)) << "row "
        << row + 1 << " in " << folder << "/pet.png";
  // P opened the skill book (gui/skill.xml at 150, 60 in the frame) with
  // the race's skills and the stand-in's list on its first page, and the
  // skill it taught later: skills 1 to 4, one a row, each row's cell 38
  // below the last.
  Picture book;
  ASSERT_TRUE(book.load(folder + "/skills.png"));
  const FramePicture bookFrame{book, frameX, frameY};
  const uint32_t kBookIcons[] = {0xF07020, 0x70C8F0, 0x50C050, 0xC060F0};
  for (int row = 0; row < 4; ++row)
    EXPECT_TRUE(NearColour(bookFrame.at(178, 108 + 38 * row), kBookIcons[row], 8))
        << "skill " << row + 1 << " in " << folder << "/skills.png";
  ASSERT_TRUE(menu.load(folder + "/system-menu.png"));
  EXPECT_EQ(orvix::test::SampleSystemMenuMismatch(menuFrame.pixels(), true), "")
      << "in " << folder << "/system-menu.png";
  EXPECT_EQ(orvix::test::SampleActionBarMismatch(menuFrame.pixels()), "")
      << "the bar stays beside the menu";
  // A right click on the monster's corpse opened the box of its loot.
  Picture input;
  ASSERT_TRUE(input.load(folder + "/input.png"));
  const FramePicture inputFrame{input, frameX, frameY};
  EXPECT_EQ(orvix::test::SampleLootBoxMismatch(inputFrame.pixels(), 1024, 768), "")
      << "in " << folder << "/input.png";
  // The other role's trade on cue, accepted on its question (173): the
  // partner's sword (the sheet's blade) in its first cell, the middle of
  // gui/tradeplayer.xml's cell at 28, 132 from the window at 16, 100;
  // Escape closed it (190).
  Picture trade;
  ASSERT_TRUE(trade.load(folder + "/trade.png"));
  const uint32_t sword = FramePicture{trade, frameX, frameY}.at(44, 148);
  EXPECT_TRUE(NearColour(sword, 0xc8d0e0, 8))
      << ColourAt("no partner's sword", 44, 148, sword) << "in " << folder << "/trade.png";
  EXPECT_NE(standIn.find("\"inner\":173,"), std::string::npos) << standIn;
  EXPECT_NE(standIn.find("\"inner\":190,"), std::string::npos) << standIn;
  // The VIP shop on cue, its first page asked for (1397): the fish (the
  // sheet's ring and dot) first, in the middle of the first entry's icon
  // (gui/npctrade.xml at 100, 40, the entry at 8, 30, its icon at 6, 8).
  Picture shop;
  ASSERT_TRUE(shop.load(folder + "/shop.png"));
  const uint32_t fish = FramePicture{shop, frameX, frameY}.at(130, 94);
  EXPECT_TRUE(NearColour(fish, 0x60d060, 8))
      << ColourAt("no fish in the shop", 130, 94, fish) << "in " << folder << "/shop.png";
  EXPECT_NE(standIn.find("\"inner\":1397,"), std::string::npos) << standIn;
  // A right click on the inventory's cell 2 beside the shop sold the
  // hourglass (250).
  EXPECT_NE(standIn.find("\"inner\":250,\"size\":5,\"hex\":\"fa00020100\""), std::string::npos)
      << standIn;
  // The other role's stall on cue: the stack of potions (the sheet's
  // flask) in the middle of goods cell 0 (34, 32 in gui/stall_buy.xml at
  // 16, 40, cells of 32) and the helm (its dome) in cell 2, under the
  // centred title; the stack bought on the question's OK (506) and the
  // stall left (505).
  Picture stall;
  ASSERT_TRUE(stall.load(folder + "/stall.png"));
  const FramePicture stallFrame{stall, frameX, frameY};
  const uint32_t stack = stallFrame.at(66, 88), helm = stallFrame.at(130, 88);
  EXPECT_TRUE(NearColour(stack, 0xd03070, 8))
      << ColourAt("no potions on the stall", 66, 88, stack) << "in " << folder << "/stall.png";
  EXPECT_TRUE(NearColour(helm, 0xa08050, 8))
      << ColourAt("no helm on the stall", 130, 88, helm) << "in " << folder << "/stall.png";
  EXPECT_EQ(stallTitleMismatch(stallFrame), "") << "in " << folder << "/stall.png";
  EXPECT_NE(standIn.find("\"inner\":506,\"size\":13,\"hex\":\"fa012b00000001000000070b00\""),
            std::string::npos)
      << standIn;
  EXPECT_NE(standIn.find("\"inner\":505,"), std::string::npos) << standIn;
  // The item mall on cue above the mailbox, its first page asked for
  // (647): the stand-in's sword (the sheet's blade) in its first goods
  // cell, 12, 12 into the cell at 240, 30 of gui/item_mall.xml at 10, 10.
  Picture mall;
  ASSERT_TRUE(mall.load(folder + "/mall-mail.png"));
  const uint32_t mallSword = FramePicture{mall, frameX, frameY}.at(262, 52);
  EXPECT_TRUE(NearColour(mallSword, 0xc8d0e0, 8))
      << ColourAt("no sword in the mall", 262, 52, mallSword) << "in " << folder
      << "/mall-mail.png";
  EXPECT_NE(standIn.find("\"inner\":647,"), std::string::npos) << standIn;
  // A click on the main bar's open-next button opened bar 3 and saved the
  // bars' layout through the sample's scripts; bar 2's page shows the
  // stand-in's entries.
  Picture bars;
  ASSERT_TRUE(bars.load(folder + "/bars.png"));
  EXPECT_EQ(orvix::test::SampleSecondBarMismatch(FramePicture{bars, frameX, frameY}.pixels()), "")
      << "in " << folder << "/bars.png";
  EXPECT_NE(client.find("[sample] action-bar layout saved: "), std::string::npos);
  // F9 once the stand-in's home came on cue: the sample's line of what the
  // home knows, and the request to enter home 7 of zone 1 by address (922).
  EXPECT_NE(client.find("[sample] home: zone 1, chief keys 1, item 1001, home 5 true"),
            std::string::npos);
  EXPECT_NE(standIn.find("\"inner\":922,\"size\":6,\"hex\":\"9a0302010700\""), std::string::npos)
      << standIn;
  // The stand-in's record, in order: the login, the enter request in its
  // envelope, the map-loaded request in a relay.
  const size_t login = standIn.find("{\"id\":1,\"inner\":1,");
  const size_t enter = standIn.find(",\"inner\":19,");
  const size_t loaded = standIn.find("{\"id\":1018,\"inner\":33,\"size\":3,\"hex\":\"210001\"}");
  ASSERT_NE(login, std::string::npos) << standIn;
  ASSERT_NE(enter, std::string::npos) << standIn;
  ASSERT_NE(loaded, std::string::npos) << standIn;
  EXPECT_LT(login, enter);
  EXPECT_LT(enter, loaded);
  // Every relay named the role that the world entry gave.
  EXPECT_EQ(standIn.find("{\"problem\":"), std::string::npos) << standIn;
  // The showcase valley's map, its music and the sounds played (the audio
  // library's null output plays them).
  EXPECT_NE(client.find("[CGame::LoadLevel]:load /data/level/valley/valley.3sg end."),
            std::string::npos);
  EXPECT_NE(client.find("[BGMusicStrategyOGG::create]: playing /data/music/valley.ogg"),
            std::string::npos);
  EXPECT_TRUE(client.find("[Nsnd::play] playing ") != std::string::npos ||
              client.find("[SoundDB] playing ") != std::string::npos)
      << "no sound played";

  run.release();
  const int code = run.finish();
  const std::string said = readText(output), log = readText(folder + "/launcher.log");
  ASSERT_EQ(code, 0) << said << "\n" << log;
  EXPECT_EQ(orvix::test::sanitizerReport(said + log), "") << said << "\n" << log;
  EXPECT_NE(log.find("app ready!"), std::string::npos) << log;
  // The game ended by its window's close: the client quit. Its log holds
  // no Error line but those listed.
  const std::string whole = clientLog(folder);
  EXPECT_NE(whole.find("client quit"), std::string::npos) << said;
  EXPECT_EQ(orvix::test::ErrorLineProblems(whole, runToleratedLines()), "");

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
