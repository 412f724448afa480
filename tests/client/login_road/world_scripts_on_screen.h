#pragma once
// The road screen tests' world on the screen: the sample set, the
// game-server stand-in with the sample account, the second role in view
// and the test's world scripts, and cv_clients started as the launcher
// starts it with the camera held; with the readings of the window the
// tests share (the figures' columns, the question box's buttons, the wait
// bar) and of the client's run log.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "chat_log_pane.h"
#include "client/game/messages/login_messages.h"
#include "held_camera_figures.h"
#include "login_road.h"
#include "login_road_thread.h"
#include "support/client_run_log.h"
#include "support/launcher_link_harness.h"
#include "support/login_dialog_places.h"
#include "support/screen_reader.h"
#include "support/served_sample_set.h"
#include "support/temp_dir.h"
#include "support/window_picture.h"

namespace world_scripts_screen {

namespace fs = std::filesystem;
using login_road_figures::FigureColumn;
using login_road_figures::FigureColumnMismatch;
using login_road_figures::kFigureColour;
using login_road_figures::kGroundColour;
using orvix::test::NearColour;
using orvix::test::PixelAt;
using orvix::testpeer::LoginRoadConfig;
using orvix::testpeer::LoginRoadThread;
using orvix::testpeer::WorldScript;

// Start-up is slow under the sanitizers; a client that takes longer is
// stuck.
constexpr int kReadyWithinMs = 180000;
constexpr int kWorldWithinMs = 120000;
constexpr int kScreenWithinMs = 60000;
constexpr int kEndWithinMs = 20000;

// Over the scene, away from every window.
constexpr int kSceneX = 480, kSceneY = 120;

// The sample's colours (data/client-sample/manifest.txt): the figure's
// skin, the world map's ground, the role list's chosen box, a button's
// body and the confirmation style's body of the resurrection dialogs.
constexpr uint32_t kChosenBox = 0x001020;
constexpr uint32_t kButtonBody = 0x305070;
constexpr uint32_t kConfirmBody = 0x682030;

// Where the stand-in shows the second role: beside the user's spawn point
// (10, 0, 10), right of it under the held camera and clear of its figure;
// the moves' point fix (and the whole move after the cut messages) puts
// it 2 further along z; the pets script shows its pet 1.5 along z beside
// it.
constexpr float kAppearAt[3] = {12.0f, 0.0f, 11.0f};
constexpr float kFixedAt[3] = {12.0f, 0.0f, 13.0f};
constexpr float kPetAt[3] = {12.0f, 0.0f, 12.5f};

// What differs from a figure shown (or none) in the column.
inline std::string FigureShownMismatch(const PixelAt& pixel, int x, int height, bool shown,
                                       const char* name) {
  const std::string rows = FigureColumnMismatch(pixel, x, height);
  if (shown && !rows.empty()) return std::string(name) + " is not shown: " + rows;
  if (!shown && rows.empty())
    return std::string(name) + " still shows in column " + std::to_string(x) + "\n";
  return std::string();
}

// The log's error entries of the game object's handlers ("<Error>...
// [CGame::"); an entry runs to the next one's stamp, since a few of the
// system's texts end without a line break.
inline std::string HandlerErrors(const std::string& log) {
  static const std::regex stamp(R"(<[A-Z][a-z]+>[0-9]{4}-[0-9]{6} [0-9]{3} )");
  std::vector<size_t> starts;
  for (auto it = std::sregex_iterator(log.begin(), log.end(), stamp); it != std::sregex_iterator();
       ++it)
    starts.push_back(static_cast<size_t>(it->position()));
  starts.push_back(log.size());
  std::string errors;
  for (size_t k = 0; k + 1 < starts.size(); ++k) {
    const std::string entry = log.substr(starts[k], starts[k + 1] - starts[k]);
    if (entry.rfind("<Error>", 0) == 0 && entry.find("[CGame::") != std::string::npos)
      errors += entry;
  }
  return errors;
}

// How many times the log holds the text.
inline size_t TimesIn(const std::string& log, const std::string& text) {
  size_t count = 0;
  for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
    ++count;
  return count;
}

// The sample set, the stand-in with the sample account, the second role
// in view and the test's world scripts, and cv_clients started as the
// launcher starts it, in a window of its own with the camera held.
class WorldScriptsOnScreen : public ::testing::Test {
 protected:
  WorldScriptsOnScreen() = default;
  // On a sample set generated from changed templates.
  explicit WorldScriptsOnScreen(const orvix::test::ServedSampleSet::AlterTemplates& alter)
      : set(alter) {}

  // Every relay of the run named the role that the world entry gave,
  // every script message and move event came whole, and every message
  // the test expected came.
  void TearDown() override {
    if (!standIn) return;
    standIn->stop();
    EXPECT_EQ(standIn->peer().problems(), std::vector<std::string>{});
    EXPECT_EQ(standIn->peer().unmet(), std::vector<std::string>{});
  }

  // Starts the client against the stand-in with the scripts, logs in,
  // enters, and waits until the user's figure stands on the ground in the
  // window's middle (or the check of the entry finds nothing wrong).
  void enterWith(std::vector<WorldScript> scripts,
                 const orvix::test::WindowPicture::Check& entered = nullptr) {
    ASSERT_TRUE(set.ok()) << set.error();
    LoginRoadConfig config;
    config.account = "sample";
    config.password = "secret";
    config.version = 0x01000001;
    config.othersAppear = true;
    config.userRunSpeed = 300;
    config.userBars = true;
    std::memcpy(config.otherPosition, kAppearAt, sizeof kAppearAt);
    config.worldScripts = std::move(scripts);
    if (configureStandIn) configureStandIn(config);
    standIn = std::make_unique<LoginRoadThread>(std::move(config));
    const std::string params =
        "client_patch_version=1.0.0.1;not_embed=1;encrypt=0;game_server_ip=127.0.0.1;"
        "game_server_port=" +
        std::to_string(standIn->port()) +
        ";game_server_version=1.0.0.1;test_connection_check_interval=200;test_hold_camera=1;" +
        extraParams;
    harness = std::make_unique<orvix::test::LinkHarness>(
        launcher::link::LinkStrings{params, local.root() + "/", set.dataUrl()});
    window =
        orvix::test::StartReadyWindow(*harness, CV_CLIENTS, set.systemFolder(), kReadyWithinMs);
    ASSERT_NE(window, 0u) << harness->errorOutput();
    ASSERT_TRUE(picture.open());
    ASSERT_TRUE(input.open());
    parkPointer();
    ASSERT_EQ(awaitPicture("world_scripts_login", kScreenWithinMs,
                           [](const PixelAt& pixel, int width, int height) {
                             return orvix::test::LoginDialogMismatch(pixel, 0, 0, width, height);
                           }),
              "")
        << harness->errorOutput();
    // The keys go to the window under the pointer.
    ASSERT_TRUE(pointAt(320, 240));
    ASSERT_TRUE(input.type("sample"));
    ASSERT_TRUE(input.press(XK_Tab));
    ASSERT_TRUE(input.type("secret"));
    ASSERT_TRUE(input.press(XK_Return));
    // The role list's first row is chosen (its box at 434, 82).
    ASSERT_EQ(awaitPicture("world_scripts_roles", kScreenWithinMs,
                           [](const PixelAt& pixel, int, int) {
                             return NearColour(pixel(442, 90), kChosenBox)
                                        ? std::string()
                                        : std::string("no chosen role\n");
                           }),
              "");
    ASSERT_TRUE(input.press(XK_Return));
    parkPointer();
    if (whileLoading) ASSERT_NO_FATAL_FAILURE(whileLoading());
    const orvix::test::WindowPicture::Check figureOnTheGround = [](const PixelAt& pixel, int,
                                                                   int height) {
      std::string wrong = FigureShownMismatch(pixel, 320, height, true, "the user's figure");
      if (!NearColour(pixel(120, 240), kGroundColour))
        wrong += "no ground beside the user's figure\n";
      return wrong;
    };
    ASSERT_EQ(
        awaitPicture("world_scripts_entry", kWorldWithinMs, entered ? entered : figureOnTheGround),
        "");
  }

  // Closes the window as the player does; the client ends by its quit
  // path, and the stand-in stops.
  void closeTheClient() {
    ASSERT_TRUE(input.askWindowToClose(window));
    EXPECT_EQ(harness->finish(kEndWithinMs), 3) << harness->errorOutput();
    standIn->stop();
  }

  // Waits, bounded, until the check finds nothing wrong; keeps the
  // picture under the name when it still does.
  std::string awaitPicture(const std::string& name, int timeoutMs,
                           const orvix::test::WindowPicture::Check& check) {
    const std::string wrong = picture.await(window, timeoutMs, check);
    if (!wrong.empty()) keep(name);
    return wrong;
  }

  // Waits, bounded, until the client's log holds every line, in this
  // order; what it lacks once waiting ended (the picture and the log kept
  // under the name).
  std::string awaitLogLines(const std::string& name, const std::vector<std::string>& lines) {
    return awaitPicture(name, kScreenWithinMs, [this, &lines](const PixelAt&, int, int) {
      const std::string log = runLog();
      size_t at = 0;
      for (const std::string& line : lines) {
        at = log.find(line, at);
        if (at == std::string::npos) return "the log lacks " + line + "\n";
        at += line.size();
      }
      return std::string();
    });
  }

  // The picture of the screen and the client's log beside the test log.
  void keep(const std::string& name) {
    orvix::test::ScreenReader screen;
    const fs::path kept = fs::current_path() / name;
    if (screen.open() && screen.savePng(name + ".png"))
      std::fprintf(stderr, "the screen as it was: %s.png\n", kept.c_str());
    else
      std::fprintf(stderr, "the screen could not be kept as %s.png\n", kept.c_str());
    if (!(std::ofstream(name + ".log", std::ios::binary)
          << orvix::test::ClientRunLog(local.path())))
      std::fprintf(stderr, "the client's log could not be kept as %s.log\n", kept.c_str());
  }

  // XTest input at the window's own points; the pointer rests on the
  // screen's far corner, off the window, between inputs.
  bool pointAt(int x, int y) {
    int screenX = 0, screenY = 0;
    if (!picture.onScreen(window, x, y, screenX, screenY)) return false;
    input.moveTo(screenX, screenY);
    return true;
  }
  bool click(int x, int y) {
    if (!pointAt(x, y)) return false;
    input.button(true);
    input.button(false);
    parkPointer();
    return true;
  }
  bool rightClick(int x, int y) {
    if (!pointAt(x, y)) return false;
    input.button(3, true);
    input.button(3, false);
    parkPointer();
    return true;
  }
  void parkPointer() {
    int width = 0, height = 0;
    input.screenSize(width, height);
    input.moveTo(width - 1, height - 1);
  }
  // Escape with the pointer in the window's lower left, away from the
  // system menu and the action bar.
  bool escape() {
    if (!pointAt(40, 440) || !input.press(XK_Escape)) return false;
    parkPointer();
    return true;
  }

  // Waits, bounded, until the client has sent this many more keep-alives
  // (200 ms apart) than so far; keeps the picture under the name when it
  // has not.
  bool awaitKeepAlives(size_t more, const std::string& name) {
    const size_t alive = standIn->countOf(cvgame::msg::kKeepAlive);
    const bool kept = standIn->awaitCount(cvgame::msg::kKeepAlive, alive + more, kScreenWithinMs);
    if (!kept) keep(name);
    return kept;
  }

  std::string runLog() const { return orvix::test::ClientRunLog(local.path()); }

  // Enter gives the chat input the keyboard: the chat log shows in full
  // while it has it (the window's text input starts with the focus, so
  // typing waits for it). The log is first let fade out, so that its
  // showing is this Enter's doing and not an earlier hover's or line's.
  void focusChatInput() {
    ASSERT_TRUE(pointAt(kSceneX, kSceneY));
    ASSERT_EQ(awaitPicture("chat_input_faded", kScreenWithinMs,
                           [](const PixelAt& pixel, int, int) {
                             return NearColour(pixel(chat_log_pane::kTabX, chat_log_pane::kTabY),
                                               kButtonBody)
                                        ? std::string("the chat log still shows\n")
                                        : std::string();
                           }),
              "");
    ASSERT_TRUE(input.press(XK_Return));
    ASSERT_EQ(awaitPicture("chat_input_focus", kScreenWithinMs,
                           [](const PixelAt& pixel, int, int) {
                             return NearColour(pixel(chat_log_pane::kTabX, chat_log_pane::kTabY),
                                               kButtonBody)
                                        ? std::string()
                                        : std::string("the chat log does not show\n");
                           }),
              "");
  }

  // Whether the stand-in recorded the request with these fields.
  bool recorded(uint16_t id, const std::string& fields) const {
    const std::string inner = "\"inner\":" + std::to_string(id) + ",";
    for (const std::string& record : standIn->records())
      if (record.find(inner) != std::string::npos && record.find(fields) != std::string::npos)
        return true;
    return false;
  }

  orvix::test::ServedSampleSet set;
  orvix::test::TempDir local;
  // Set before enterWith: more of the stand-in's script, more launch
  // parameters, and what to check between Enter on the role and the world.
  std::function<void(LoginRoadConfig&)> configureStandIn;
  std::string extraParams;
  std::function<void()> whileLoading;
  std::unique_ptr<LoginRoadThread> standIn;
  std::unique_ptr<orvix::test::LinkHarness> harness;
  unsigned long window = 0;
  orvix::test::WindowPicture picture;
  orvix::test::ScreenReader input;
};

// The resurrection offer: the other role (in view) offers to resurrect
// the user (1157). The client's question box stands in the middle of the
// 640 x 480 interface, 280 wide from column 180; its first button
// (accept) at column 230 and its second (decline) at 340, each 60 x 24,
// in a row below the question, whose height follows the text. The
// sample's death select dialog (gui/resurrentselect.xml, 200 x 124 at
// 220, 150) shows its body beside its buttons at (228, 262).
constexpr int kAcceptX = 230, kDeclineX = 340, kAnswerWidth = 60, kAnswerHeight = 24;
// The columns inside the question box's edges, where its text stands.
constexpr int kBoxLeft = 184, kBoxRight = 456;
constexpr int kSelectBodyX = 228, kSelectBodyY = 262;

// The top row of the box's two buttons (the first row where both show
// their body, 4 columns in), -1 while they do not show.
inline int AnswerButtonsRow(const PixelAt& pixel, int height) {
  for (int y = 0; y < height; ++y)
    if (NearColour(pixel(kAcceptX + 4, y), kButtonBody) &&
        NearColour(pixel(kDeclineX + 4, y), kButtonBody))
      return y;
  return -1;
}

// A road that answers the client's question boxes and checks the requests
// the stand-in recorded.
class WorldScriptsAnswering : public WorldScriptsOnScreen {
 protected:
  // Waits for the question box and clicks its first button (OK).
  void answerOk(const std::string& name) {
    int row = -1;
    ASSERT_EQ(awaitPicture(name, kScreenWithinMs,
                           [&row](const PixelAt& pixel, int, int height) {
                             row = AnswerButtonsRow(pixel, height);
                             return row >= 0 ? std::string() : std::string("no question box\n");
                           }),
              "");
    ASSERT_TRUE(click(kAcceptX + kAnswerWidth / 2, row + kAnswerHeight / 2));
  }
  // Waits for the request; it came once, with the fields.
  void expectRequest(uint16_t id, const std::string& fields, const std::string& name) {
    if (!standIn->awaitCount(id, 1, kScreenWithinMs)) keep(name);
    EXPECT_EQ(standIn->countOf(id), 1u) << id;
    EXPECT_TRUE(recorded(id, ",\"fields\":{" + fields)) << id << " with " << fields;
  }
};

// The question box's message line: white glyphs between the box's edges,
// in the rows above its buttons.
constexpr int kTextRowsAboveButtons = 40;
// The columns from the first to the last that hold a near-white pixel of
// the box's message line; 0 without one.
inline int MessageSpan(const PixelAt& pixel, int buttonsRow) {
  int first = -1, last = -1;
  for (int x = kBoxLeft; x < kBoxRight; ++x)
    for (int y = std::max(0, buttonsRow - kTextRowsAboveButtons); y < buttonsRow; ++y)
      if (NearColour(pixel(x, y), 0xFFFFFF)) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return first < 0 ? 0 : last - first + 1;
}

// The second role's figure where it appeared, right of the user's.
inline std::string RoleAppearedMismatch(const PixelAt& pixel, int height) {
  return FigureShownMismatch(pixel, FigureColumn(kAppearAt[0], kAppearAt[2]), height, true,
                             "the role");
}

// The user's own cast (224 of the user with 3 s, then 772) and its own
// timed item use (316 with 3 s, then 774): the wait bar (the sample's
// gui/wait.xml, 200 x 16 at 220, 404, filling from the left in
// progress.png's gold) grows while the cast or use runs; when the time is
// up the client sends the cast-complete (771) or use-complete (773) notice
// and the full bar stays until the end of the cast or use takes it away.
constexpr uint32_t kWaitBarGold = 0xE0B040;
constexpr int kWaitBarRow = 412, kWaitBarStart = 224, kWaitBarEnd = 414;

inline std::string WaitBarMismatch(const PixelAt& pixel, bool full) {
  const bool start = NearColour(pixel(kWaitBarStart, kWaitBarRow), kWaitBarGold);
  const bool end = NearColour(pixel(kWaitBarEnd, kWaitBarRow), kWaitBarGold);
  if (full) return start && end ? "" : "no full wait bar\n";
  return start || end ? "the wait bar still shows\n" : "";
}

}  // namespace world_scripts_screen
