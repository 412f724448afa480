// The start-up against a launcher's block and socket pair: the reports in
// their order up to "Ready!", what goes to the client's own screen after
// that, the endings with their exit codes, and the watchdog.
#include "client/shell/client_startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "client/shell/escaped_exception.h"
#include "client/shell/init_client.h"
#include "launcher/link/link_block.h"
#include "launcher/link/link_record.h"
#include "orvix/glrender/render_display.h"
#include "orvix/kernel/appender_file.h"
#include "orvix/kernel/codepage.h"
#include "orvix/kernel/core_config.h"
#include "orvix/kernel/ext_packs.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_start.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/remote_fs_util.h"
#include "orvix/netio/http_download.h"
#include "platform/record_socket.h"
#include "platform/shared_memory.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace client::shell {
namespace {

using launcher::link::LinkRecord;
using launcher::link::RecordKind;

// The launcher's side: a filled block and the pair, the client's end handed
// to the link.
class StartupHarness {
 public:
  explicit StartupHarness(const launcher::link::LinkStrings& strings, uint32_t window = 0x4400001,
                          size_t size = launcher::link::kBlockSize) {
    int error = 0;
    EXPECT_TRUE(block_.create(size, error)) << error;
    if (size >= launcher::link::kBlockSize)
      EXPECT_TRUE(launcher::link::FillLinkBlock(block_.data(), block_.size(), window, 0, strings));
    platform::RecordSocket clientEnd;
    EXPECT_TRUE(platform::RecordSocket::makePair(launcherEnd_, clientEnd, error)) << error;
    link.Attach(clientEnd.release());
  }
  const std::string& name() const { return block_.name(); }
  uint8_t* data() { return block_.data(); }

  // Every record sent so far, as one line each.
  std::vector<std::string> records() {
    std::vector<std::string> lines;
    std::vector<uint8_t> bytes;
    while (launcherEnd_.receive(bytes, 16 + launcher::link::kMaxRecordPayload, false) ==
           platform::RecordSocket::Received::kRecord) {
      LinkRecord record;
      if (!launcher::link::DecodeRecord(bytes.data(), bytes.size(), record)) {
        lines.push_back("undecodable");
      } else if (record.kind == RecordKind::kPost) {
        lines.push_back("post " + std::to_string(record.code) + " " + std::to_string(record.size) +
                        " " + std::to_string(record.lparam));
      } else if (record.code == 2) {
        lines.push_back("text " + record.data);
      } else {
        lines.push_back("copy " + std::to_string(record.code) + " " +
                        std::to_string(record.value()));
      }
    }
    return lines;
  }
  void launcherLeaves() { launcherEnd_.close(); }

  LauncherLink link;
  LauncherWatchdog watchdog;

 private:
  platform::SharedMemoryBlock block_;
  platform::RecordSocket launcherEnd_;
};

// Steps that record what ran, with a display window of id 0x600001.
struct RecordedSteps {
  std::vector<std::string> ran;
  std::vector<std::string> status;
  // The boxes shown before the client has a window: "caption: text".
  std::vector<std::string> boxes;
  bool displayOpens = true;

  StartupSteps steps() {
    StartupSteps s;
    s.initClient = [this](ClientStartup&) { ran.push_back("initClient"); };
    s.openDisplay = [this](int width, int height, uint32_t& window) {
      ran.push_back("openDisplay " + std::to_string(width) + "x" + std::to_string(height));
      window = 0x600001;
      return displayOpens;
    };
    s.initialize = [this] { ran.push_back("initialize"); };
    s.loadScripts = [this] { ran.push_back("loadScripts"); };
    s.createStatusText = [this] { ran.push_back("createStatusText"); };
    s.startPreDownload = [this] { ran.push_back("startPreDownload"); };
    s.startLogin = [this] { ran.push_back("startLogin"); };
    s.markStarted = [this] { ran.push_back("markStarted"); };
    s.placeWindow = [this](bool embed, uint32_t launcher) {
      ran.push_back(std::string(embed ? "embed " : "own window ") + std::to_string(launcher));
    };
    s.showWindow = [this] { ran.push_back("showWindow"); };
    s.showOwnerlessBox = [this](const char* caption, const std::string& text) {
      boxes.push_back(std::string(caption) + ": " + text);
    };
    s.runLoop = [this] {
      ran.push_back("runLoop");
      return kExitQuit;
    };
    s.showStatus = [this](const std::string& text) { status.push_back(text); };
    return s;
  }
};

TEST(ClientStartupRoad, ReportsInOrderUpToReady) {
  StartupHarness harness({"account=a;pwd=p;", "/cache/", "http://127.0.0.1/a;http://127.0.0.1/b"});
  RecordedSteps recorded;
  ClientStartup startup(harness.link, harness.watchdog, recorded.steps());
  EXPECT_EQ(startup.AppStart({harness.name()}), kExitQuit);
  const std::vector<std::string> expected = {"text Init before open display.",
                                             "copy 14 0",
                                             "post 4010 14 0",
                                             "text Open display successfully.",
                                             "copy 0 6291457",
                                             "post 4010 0 6291457",
                                             "post 1060 6291457 0",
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
  EXPECT_EQ(harness.records(), expected);
  const std::vector<std::string> ran = {"initClient",  "initialize",       "openDisplay 320x200",
                                        "loadScripts", "createStatusText", "startPreDownload",
                                        "startLogin",  "embed 71303169",   "showWindow",
                                        "markStarted", "runLoop"};
  EXPECT_EQ(recorded.ran, ran);
  EXPECT_TRUE(startup.started());
  EXPECT_EQ(startup.localFolder(), "/cache/");
  EXPECT_EQ(startup.settings().downloadUrls, "http://127.0.0.1/a;http://127.0.0.1/b");
  const std::vector<std::string> sites = {"http://127.0.0.1/a", "http://127.0.0.1/b"};
  EXPECT_EQ(orvix::netio::GetDownloadSites(), sites)
      << "the downloader fetches from the block's list";
  orvix::netio::SetDownloadSites("");
  EXPECT_TRUE(startup.settings().autoLogin);
  EXPECT_EQ(startup.params().Get("pwd"), nullptr);

  // After ready the texts go to the client's own screen, and nothing is sent.
  startup.ReportStep("Downloading files (1/2).", 10, 0x10002);
  startup.OnResourceGroupProgress(1, 0, 0);
  EXPECT_TRUE(harness.records().empty());
  const std::vector<std::string> status = {"Downloading files (1/2).", "Load download config."};
  EXPECT_EQ(recorded.status, status);
  harness.watchdog.stop();
}

TEST(ClientStartupRoad, TheConnectionKeepsTheOnlyPassword) {
  StartupHarness harness(
      {"game_server_ip=127.0.0.1;game_server_port=7000;encrypt=1;"
       "game_server_version=1.2.3.4;ACCOUNT=Someone;pwd=s3cret;",
       "/cache/", ""});
  RecordedSteps recorded;
  cvgame::net::CClientNetIO_M connection;
  ClientStartup startup(harness.link, harness.watchdog, recorded.steps(), LauncherClosedBeforeReady,
                        &connection);
  EXPECT_EQ(startup.AppStart({harness.name()}), kExitQuit);
  EXPECT_EQ(connection.sServerIP, "127.0.0.1");
  EXPECT_EQ(connection.nServerPort, 7000);
  EXPECT_EQ(connection.bEncrypt, 1);
  EXPECT_EQ(connection.nClientVersion, 16909060u);
  EXPECT_EQ(connection.sAccount, "Someone");
  EXPECT_EQ(connection.sPassword, "s3cret");
  EXPECT_EQ(connection.bAutoLogin, 1);
  EXPECT_TRUE(startup.settings().password.empty());
  EXPECT_EQ(startup.params().Get("pwd"), nullptr);
  harness.watchdog.stop();
}

TEST(ClientStartupRoad, APasswordWithoutAccountLogsNobodyIn) {
  StartupHarness harness({"pwd=s3cret;", "/cache/", ""});
  RecordedSteps recorded;
  cvgame::net::CClientNetIO_M connection;
  ClientStartup startup(harness.link, harness.watchdog, recorded.steps(), LauncherClosedBeforeReady,
                        &connection);
  EXPECT_EQ(startup.AppStart({harness.name()}), kExitQuit);
  EXPECT_EQ(connection.bAutoLogin, 0);
  EXPECT_TRUE(connection.sPassword.empty());
  EXPECT_TRUE(startup.settings().password.empty());
  harness.watchdog.stop();
}

TEST(ClientStartupRoad, WebServicesStartOnceTheConnectionHoldsTheAccount) {
  StartupHarness harness({"account=Someone@@hb;pwd=s3cret;AREA_SIGN=s3;", "/cache/", ""});
  RecordedSteps recorded;
  cvgame::net::CClientNetIO_M connection;
  StartupSteps steps = recorded.steps();
  std::string account, areaSign;
  bool passwordSeen = true;
  steps.startWebServices = [&](const LaunchParams& params) {
    recorded.ran.push_back("startWebServices");
    account = connection.sAccount;
    if (const std::string* value = params.Get("area_sign")) areaSign = *value;
    passwordSeen = params.Get("pwd") != nullptr;
    return true;
  };
  ClientStartup startup(harness.link, harness.watchdog, steps, LauncherClosedBeforeReady,
                        &connection);
  EXPECT_EQ(startup.AppStart({harness.name()}), kExitQuit);
  ASSERT_GE(recorded.ran.size(), 2u);
  EXPECT_EQ(recorded.ran[0], "startWebServices");
  EXPECT_EQ(recorded.ran[1], "initClient");
  EXPECT_EQ(account, "Someone@@hb");
  EXPECT_EQ(areaSign, "s3");
  EXPECT_FALSE(passwordSeen);
  harness.watchdog.stop();
}

TEST(ClientStartupRoad, NotEmbeddedOpensItsOwnWindow) {
  StartupHarness harness({"not_embed=1;", "/cache/", ""});
  RecordedSteps recorded;
  ClientStartup startup(harness.link, harness.watchdog, recorded.steps());
  EXPECT_EQ(startup.AppStart({harness.name()}), kExitQuit);
  EXPECT_EQ(recorded.ran[2], "openDisplay 640x480");
  EXPECT_EQ(recorded.ran[7], "own window 71303169");
  harness.watchdog.stop();
}

TEST(ClientStartupRoad, ResourceProgressByStage) {
  StartupHarness harness({"", "/cache/", ""});
  RecordedSteps recorded;
  StartupSteps steps = recorded.steps();
  steps.initClient = [](ClientStartup& startup) {
    for (int stage = 0; stage <= 5; ++stage)
      EXPECT_TRUE(startup.OnResourceGroupProgress(stage, 3, 7));
    EXPECT_TRUE(startup.OnResourceGroupProgress(4, 0, 0));
  };
  steps.openDisplay = [](int, int, uint32_t&) { return false; };
  ClientStartup startup(harness.link, harness.watchdog, steps);
  EXPECT_EQ(startup.AppStart({harness.name()}), kExitCannotStart) << "no display, no start";
  const std::string pair = std::to_string((3u << 16) | 7u);
  const std::vector<std::string> expected = {"text Downloading files (3/7).",
                                             "copy 10 " + pair,
                                             "post 4010 10 " + pair,
                                             "post 4003 " + pair + " 0",
                                             "text Load download config.",
                                             "copy 9 0",
                                             "post 4010 9 0",
                                             "text Checking files for update (3/7).",
                                             "copy 11 " + pair,
                                             "post 4010 11 " + pair,
                                             "text Downloading resource package.",
                                             "copy 12 0",
                                             "post 4010 12 0",
                                             "text Extracting resource package (3/7).",
                                             "copy 13 " + pair,
                                             "post 4010 13 " + pair,
                                             "text Extracting resource package.",
                                             "copy 13 0",
                                             "post 4010 13 0",
                                             "text Init before open display.",
                                             "copy 14 0",
                                             "post 4010 14 0"};
  EXPECT_EQ(harness.records(), expected);
  harness.watchdog.stop();
}

// Until ready the watchdog reports each speed its query answers, apart from
// 0, which the launcher takes as the way back from full screen; a query that
// answers nothing reports nothing.
TEST(ClientStartupWatchdog, ReportsTheDownloadSpeedsButNeverAZeroOne) {
  StartupHarness harness({"", "/cache/", ""});
  std::string reason;
  ASSERT_TRUE(harness.link.Open(harness.name(), reason)) << reason;
  struct Answers {
    std::mutex mutex;
    std::condition_variable changed;
    size_t asked = 0;
  } answers;
  const std::vector<std::pair<bool, uint32_t>> script = {{true, 0}, {true, 4096}, {false, 77}};
  harness.watchdog.start(harness.link, nullptr, [&](uint32_t& speed) {
    std::lock_guard<std::mutex> lock(answers.mutex);
    const auto& [answered, value] = script[std::min(answers.asked, script.size() - 1)];
    ++answers.asked;
    answers.changed.notify_all();
    speed = value;
    return answered;
  });
  {
    std::unique_lock<std::mutex> lock(answers.mutex);
    ASSERT_TRUE(answers.changed.wait_for(lock, std::chrono::seconds(20),
                                         [&] { return answers.asked > script.size(); }));
  }
  harness.watchdog.setReady();
  harness.watchdog.stop();
  EXPECT_EQ(harness.records(),
            (std::vector<std::string>{"copy 6 4096", "post 4010 6 4096", "post 4003 4096 0"}));
}

// The program's query is the downloader's statistics, once installed.
TEST(ClientStartupWatchdog, TheProgramsSpeedQueryIsTheDownloadersOnceInstalled) {
  auto& installed = orvix::kernel::RemoteFSUtil::g_pGetSpeed;
  const orvix::kernel::RemoteFSUtil::GetSpeedFunction before = installed.exchange(nullptr);
  uint32_t speed = 5;
  EXPECT_FALSE(DownloaderSpeed(speed));
  installed.store([](uint32_t* current, uint32_t* highest, uint32_t*) {
    *current = 123456;
    if (highest != nullptr) *highest = 1;
  });
  EXPECT_TRUE(DownloaderSpeed(speed));
  EXPECT_EQ(speed, 123456u);
  installed.store(before);
}

// The kernel as a fresh process has it: shut down, with the run's file
// appender out of the logger, so that InitClient opens the log in the
// test's own folder. Afterwards the kernel is shut down again, the file
// appender leaves the logger (its folder is gone), and the configuration,
// the resource loading mode and the renderer choice InitClient set are the
// ones from before.
class ClientStartupKernel : public ::testing::Test {
 protected:
  void SetUp() override { leaveKernel(); }
  void TearDown() override {
    leaveKernel();
    orvix::kernel::CoreConfig::instance() = configuration_;
    orvix::kernel::ResLoader::instance().setAsyncLoad(asyncLoad_);
    orvix::glrender::useDirect3D9 = direct3D9_;
    orvix::kernel::SetInternalCodePage(codePage_);
  }

 private:
  static void leaveKernel() {
    _ShutdownKernelSystem();
    orvix::kernel::LOGGER::instance().removeAppender(&orvix::kernel::Appender_File::instance());
  }

  const orvix::kernel::CoreConfig configuration_{orvix::kernel::CoreConfig::instance()};
  const bool asyncLoad_ = orvix::kernel::ResLoader::instance().isAsyncLoad();
  const uint8_t direct3D9_ = orvix::glrender::useDirect3D9;
  const int codePage_ = orvix::kernel::GetInternalCodePage();
};

TEST_F(ClientStartupKernel, InitClientStartsTheKernelAndMountsWithItsReports) {
  orvix::test::TempDir local;
  const std::string folder = local.root() + "/";
  StartupHarness harness({"", folder, ""});
  RecordedSteps recorded;
  StartupSteps steps = recorded.steps();
  std::vector<std::string> hooks;
  InitClientHooks initHooks;
  initHooks.registerClasses = [&] { hooks.push_back("classes"); };
  initHooks.checkResourceGroups = [&](ClientStartup& startup) {
    hooks.push_back("groups");
    startup.OnResourceGroupProgress(1, 0, 0);
  };
  initHooks.readEngineConfig = [&] { hooks.push_back("engine"); };
  initHooks.limitCharacterTextures = [&](const int32_t sizes[6]) {
    std::string line = "limits";
    for (int i = 0; i < 6; ++i) line += " " + std::to_string(sizes[i]);
    hooks.push_back(line);
  };
  steps.initClient = [&](ClientStartup& startup) { InitClient(startup, initHooks); };
  ClientStartup startup(harness.link, harness.watchdog, steps);
  EXPECT_EQ(startup.AppStart({harness.name()}), kExitQuit);
  harness.watchdog.stop();
  // OpenGL unless the configuration asks for Direct3D 9; resources load in
  // the background from here on.
  EXPECT_EQ(orvix::glrender::useDirect3D9, 0);
  EXPECT_TRUE(orvix::kernel::ResLoader::instance().isAsyncLoad());

  const std::vector<std::string> records = harness.records();
  const std::vector<std::string> expected = {"text Mounting vfs.",
                                             "copy 7 0",
                                             "post 4010 7 0",
                                             "text Checking resource files...",
                                             "copy 10 0",
                                             "post 4010 10 0",
                                             "post 4003 0 0",
                                             "text Load download config.",
                                             "copy 9 0",
                                             "post 4010 9 0",
                                             "text Mount vfs ok.",
                                             "copy 10 1",
                                             "post 4010 10 1",
                                             "post 4003 1 0",
                                             "text Init before open display."};
  ASSERT_GE(records.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(records.begin(), records.begin() + expected.size()), expected);
  const std::vector<std::string> hookOrder = {"classes", "groups", "engine",
                                              "limits 512 512 512 512 256 256"};
  EXPECT_EQ(hooks, hookOrder);

  // "/game" is the local folder; every mount point exists (the aliases
  // reach files only through a store behind "/data").
  char real[4096] = {};
  ASSERT_TRUE(q5Kernel_MountedPathToReal("/game/a.txt", real, sizeof real));
  EXPECT_EQ(std::filesystem::path(real).lexically_normal(),
            (local.path() / "a.txt").lexically_normal());
  for (const ClientMount& mount : kClientMounts)
    EXPECT_TRUE(q5Kernel_IsDirectory(mount.point)) << mount.point;

  // One run log below the local folder, with the kernel's and the client's
  // lines once each and nothing overwritten.
  _ShutdownKernelSystem();
  std::vector<std::filesystem::path> logs;
  if (std::filesystem::exists(local.path() / "system" / "log"))
    for (const auto& entry : std::filesystem::directory_iterator(local.path() / "system" / "log"))
      if (entry.path().extension() == ".log") logs.push_back(entry.path());
  ASSERT_EQ(logs.size(), 1u);
  std::ifstream in(logs[0], std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto count = [&text](const std::string& line) {
    size_t n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("Orvix kernel initialized."), 1u);
  EXPECT_EQ(count("[InitClient] /data is not mounted."), 1u);
  EXPECT_EQ(text.find('\0'), std::string::npos);
}

// With the extension pack "hdtex" the character textures keep the sizes
// their layout gives; the resource groups and engine.xml go to the kernel
// and the engine (no remote store here: no background task).
TEST_F(ClientStartupKernel, TheHdtexPackKeepsTheCharacterTextureSizes) {
  orvix::kernel::ClearExtPacksForTesting();
  orvix::test::TempDir local;
  StartupHarness harness({"extpack=Low@0+HDTEX@1;", local.root() + "/", ""});
  RecordedSteps recorded;
  StartupSteps steps = recorded.steps();
  bool limited = false;
  uint32_t loginTask = 99;
  InitClientHooks initHooks;
  initHooks.limitCharacterTextures = [&](const int32_t*) { limited = true; };
  steps.initClient = [&](ClientStartup& startup) {
    InitClient(startup, initHooks);
    loginTask = startup.loginGroupTask();
  };
  ClientStartup startup(harness.link, harness.watchdog, steps);
  EXPECT_EQ(startup.AppStart({harness.name()}), kExitQuit);
  harness.watchdog.stop();
  EXPECT_TRUE(q5Kernel_IsExtPackEnabled("hdtex"));
  EXPECT_FALSE(q5Kernel_IsExtPackEnabled("low"));
  EXPECT_FALSE(limited);
  EXPECT_EQ(loginTask, 0u);
  _ShutdownKernelSystem();
  orvix::kernel::ClearExtPacksForTesting();
}

// A block that cannot be read ends the start-up with its reason in the
// box of the start-up's point, which the test fills: the start-up itself
// never waits for a click, whatever display is set.
TEST(ClientStartupEndings, BadBlocksAndFoldersEndWithOne) {
  {
    StartupHarness harness({"", "/cache/", ""});
    RecordedSteps recorded;
    ClientStartup startup(harness.link, harness.watchdog, recorded.steps());
    EXPECT_EQ(startup.AppStart({"/no_such_block_here"}), kExitCannotStart);
    ASSERT_EQ(recorded.boxes.size(), 1u);
    EXPECT_EQ(recorded.boxes[0].rfind("Error: ", 0), 0u) << recorded.boxes[0];
    EXPECT_EQ(startup.AppStart({}), kExitCannotStart);
    EXPECT_EQ(startup.AppStart({harness.name(), "extra"}), kExitCannotStart);
    EXPECT_EQ(recorded.boxes.size(), 1u) << "a wrong argument list shows no box";
  }
  {
    StartupHarness small({"", "/cache/", ""}, 1, 4096);
    RecordedSteps recorded;
    ClientStartup startup(small.link, small.watchdog, recorded.steps());
    EXPECT_EQ(startup.AppStart({small.name()}), kExitCannotStart) << "a block that is too small";
    EXPECT_EQ(recorded.boxes.size(), 1u);
  }
  {
    StartupHarness hostile({"", "/cache/", ""});
    launcher::link::StoreWord(hostile.data() + launcher::link::kString2Offset, 70000);
    RecordedSteps recorded;
    ClientStartup startup(hostile.link, hostile.watchdog, recorded.steps());
    EXPECT_EQ(startup.AppStart({hostile.name()}), kExitCannotStart) << "an offset past the end";
    EXPECT_EQ(recorded.boxes.size(), 1u);
  }
  {
    // Without the point the reason goes to standard error only.
    StartupHarness harness({"", "/cache/", ""});
    StartupSteps none;
    ClientStartup startup(harness.link, harness.watchdog, none);
    EXPECT_EQ(startup.AppStart({"/no_such_block_here"}), kExitCannotStart);
  }
  for (const char* folder : {"", "cache/", "/cache/../../etc/"}) {
    StartupHarness harness({"", folder, ""});
    RecordedSteps recorded;
    ClientStartup startup(harness.link, harness.watchdog, recorded.steps());
    EXPECT_EQ(startup.AppStart({harness.name()}), kExitCannotStart) << folder;
    EXPECT_TRUE(recorded.ran.empty()) << folder;
    EXPECT_TRUE(harness.records().empty()) << folder;
  }
}

TEST(ClientStartupEndings, WithoutALauncherTheSendersAreSilent) {
  StartupHarness harness({"", "/cache/", ""}, 0);
  RecordedSteps recorded;
  ClientStartup startup(harness.link, harness.watchdog, recorded.steps());
  EXPECT_EQ(startup.AppStart({harness.name()}), kExitQuit);
  EXPECT_TRUE(harness.records().empty()) << "launcher window 0";
  EXPECT_EQ(recorded.ran.back(), "runLoop");
}

// Whether the log holds a whole Error line that ends with the text.
bool HasErrorLine(const std::string& log, const std::string& text) {
  const size_t at = log.find(text + "\r\n");
  if (at == std::string::npos) return false;
  const size_t lineStart = log.rfind('\n', at) + 1;  // 0 for the first line
  return log.compare(lineStart, 7, "<Error>") == 0;
}

// The log file of a process forked to end: its appender opened in the
// child at the path.
bool LogTo(orvix::kernel::Appender_File& file, const std::string& path) {
  return orvix::kernel::LOGGER::instance().addAppender(&file, orvix::kernel::LOG_ALL,
                                                       const_cast<char*>(path.c_str()));
}

// A step that throws ends the client with exit code 3, in a process of its
// own, after the Error line with the exception's text in the run's log
// file and on standard error; start-up does not go on past the step.
TEST(ClientStartupEndings, AnExceptionFromAStepIsLoggedAndEndsWithThree) {
  struct Case {
    const char* text;
    void (*arm)(StartupSteps&);
  };
  const Case cases[] = {
      {"engine.xml went away",
       [](StartupSteps& steps) {
         steps.initClient = [](ClientStartup&) {
           throw std::runtime_error("engine.xml went away");
         };
       }},
      {"std::bad_alloc",
       [](StartupSteps& steps) { steps.loadScripts = [] { throw std::bad_alloc(); }; }},
      // The engine's fatal error throws an integer; here from the loop.
      {"unknown exception", [](StartupSteps& steps) { steps.runLoop = []() -> int { throw 0; }; }},
  };
  for (const Case& c : cases) {
    orvix::test::TempDir folder;
    const std::string logPath = folder.file("run.log");
    orvix::test::ChildProcess child([&](orvix::test::ChildProcess&) {
      orvix::kernel::Appender_File file;
      if (!LogTo(file, logPath)) _exit(10);
      StartupHarness harness({"", "/cache/", ""});
      RecordedSteps recorded;
      StartupSteps steps = recorded.steps();
      c.arm(steps);
      ClientStartup startup(harness.link, harness.watchdog, steps);
      RunOrTerminate([&] { return startup.AppStart({harness.name()}); });
      _exit(11);  // the exception was swallowed
    });
    EXPECT_EQ(child.finish(), 3) << c.text;
    EXPECT_EQ(child.sanitizerReport(), "") << c.text;
    const std::string line = std::string("[AppStart] exception: ") + c.text;
    const std::string log = orvix::test::ReadWholeFile(logPath);
    EXPECT_TRUE(HasErrorLine(log, line)) << log;
    EXPECT_NE(child.errorOutput().find(line), std::string::npos) << c.text;
  }
}

// An exception that leaves another thread still ends the process through
// std::terminate, after its Error line in the log.
TEST(ClientStartupEndings, AnExceptionLeavingAThreadIsLoggedBeforeTheAbort) {
  orvix::test::TempDir folder;
  const std::string logPath = folder.file("run.log");
  orvix::test::ChildProcess child([&](orvix::test::ChildProcess&) {
    orvix::kernel::Appender_File file;
    if (!LogTo(file, logPath)) _exit(10);
    LogUncaughtExceptions();
    std::thread([] { throw std::runtime_error("the loader lost its pack"); }).join();
    _exit(11);
  });
  const int code = child.finish();
  EXPECT_TRUE(code != 0 && code != 10 && code != 11) << code;
  const std::string log = orvix::test::ReadWholeFile(logPath);
  EXPECT_TRUE(HasErrorLine(log, "[terminate] exception: the loader lost its pack")) << log;
}

TEST(LauncherWatchdogEnds, ALauncherLeavingBeforeReadyEndsTheClient) {
  StartupHarness harness({"", "/cache/", ""});
  std::promise<void> gone;
  std::future<void> seen = gone.get_future();
  RecordedSteps recorded;
  StartupSteps steps = recorded.steps();
  // The launcher leaves while the client loads; the start-up waits in its
  // kernel step until the watchdog has acted.
  steps.initClient = [&](ClientStartup&) {
    harness.launcherLeaves();
    EXPECT_EQ(seen.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  };
  ClientStartup startup(harness.link, harness.watchdog, steps, [&] { gone.set_value(); });
  startup.AppStart({harness.name()});
  EXPECT_TRUE(harness.watchdog.launcherGone());
  harness.watchdog.stop();
}

TEST(LauncherWatchdogEnds, AfterReadyALeavingLauncherIsOnlyNoted) {
  StartupHarness harness({"", "/cache/", ""});
  bool endedEarly = false;
  RecordedSteps recorded;
  StartupSteps steps = recorded.steps();
  steps.runLoop = [&] {
    harness.launcherLeaves();
    // The frame pass polls the flag; bounded by the test's own limit.
    for (int turn = 0; turn < 1000 && !harness.watchdog.launcherGone(); ++turn)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return kExitQuit;
  };
  ClientStartup startup(harness.link, harness.watchdog, steps, [&] { endedEarly = true; });
  EXPECT_EQ(startup.AppStart({harness.name()}), kExitQuit);
  EXPECT_TRUE(harness.watchdog.launcherGone());
  EXPECT_FALSE(endedEarly);
  harness.watchdog.stop();
}

}  // namespace
}  // namespace client::shell
