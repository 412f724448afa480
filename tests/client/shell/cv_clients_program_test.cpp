// The program cv_clients as the launcher starts it: its block name as the
// only argument, its record end at descriptor 3; and the watchdog's real
// ending in a process of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "client/shell/launcher_link.h"
#include "client/shell/launcher_watchdog.h"
#include "launcher/link/link_block.h"
#include "launcher/link/link_record.h"
#include "platform/child_process.h"
#include "platform/record_socket.h"
#include "platform/shared_memory.h"
#include "support/child_process.h"
#include "support/launcher_link_harness.h"
#include "support/temp_dir.h"

namespace client::shell {
namespace {

// A filled block and a socket pair, as the launcher makes them.
struct ProgramLauncher {
  explicit ProgramLauncher(const launcher::link::LinkStrings& strings) {
    int error = 0;
    EXPECT_TRUE(block.create(launcher::link::kBlockSize, error)) << error;
    EXPECT_TRUE(launcher::link::FillLinkBlock(block.data(), block.size(), 0x4400001, 0, strings));
    EXPECT_TRUE(platform::RecordSocket::makePair(launcherEnd, clientEnd, error)) << error;
  }
  // Starts the program with the arguments; the record end at descriptor 3
  // unless attach is false. Gives the exit code.
  // reachesDisplay: the run gets as far as the window system, whose leaks
  // are not looked for (LinkHarness::withoutDisplay).
  int run(const std::vector<std::string>& arguments, bool attach = true,
          bool reachesDisplay = false) {
    platform::SpawnRequest request;
    request.program = CV_CLIENTS;
    request.arguments = arguments;
    // A sanitizer's report must not pass for the client's own exit code 1.
    for (const char* variable : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
      const char* now = std::getenv(variable);
      request.environment.emplace_back(variable, std::string(now != nullptr ? now : "") +
                                                     (now != nullptr ? ":" : "") + "exitcode=86");
    }
    // No display: the runs end at the display step (and a refused block
    // shows its box on standard error only).
    request.environment.emplace_back("DISPLAY", "");
    request.environment.emplace_back("SDL_VIDEODRIVER", "x11");
    if (reachesDisplay) {
      for (const auto& variable : orvix::test::LinkHarness::withoutDisplay("")) {
        std::erase_if(request.environment,
                      [&](const auto& set) { return set.first == variable.first; });
        request.environment.push_back(variable);
      }
    }
    if (attach) {
      request.handOverFrom = clientEnd.descriptor();
      request.handOverAt = launcher::link::kLinkDescriptor;
      request.environment.emplace_back(launcher::link::kLinkDescriptorVariable,
                                       std::to_string(launcher::link::kLinkDescriptor));
    }
    platform::ChildProcess child;
    int error = 0;
    EXPECT_TRUE(child.spawn(request, error)) << error;
    int code = -1;
    EXPECT_TRUE(child.reap(code));
    return code;
  }
  // The records received, each as "kind code value".
  std::vector<std::string> received() {
    std::vector<std::string> lines;
    std::vector<uint8_t> bytes;
    while (launcherEnd.receive(bytes, 16 + launcher::link::kMaxRecordPayload, false) ==
           platform::RecordSocket::Received::kRecord) {
      launcher::link::LinkRecord record;
      EXPECT_TRUE(launcher::link::DecodeRecord(bytes.data(), bytes.size(), record));
      if (record.kind == launcher::link::RecordKind::kPost)
        lines.push_back("post " + std::to_string(record.code) + " " + std::to_string(record.size));
      else if (record.code == 2)
        lines.push_back("text " + record.data);
      else
        lines.push_back("copy " + std::to_string(record.code) + " " +
                        std::to_string(record.value()));
    }
    return lines;
  }

  platform::SharedMemoryBlock block;
  platform::RecordSocket launcherEnd;
  platform::RecordSocket clientEnd;
};

TEST(CvClientsProgram, EndsWithOneWhenItCannotStart) {
  ProgramLauncher launcher({"account=a;pwd=p;", "/cache/", ""});
  EXPECT_EQ(launcher.run({}), 1) << "no block name";
  EXPECT_EQ(launcher.run({launcher.block.name(), "more"}), 1) << "a second argument";
  EXPECT_EQ(launcher.run({"/no_block_of_this_name"}), 1);
  EXPECT_TRUE(launcher.received().empty());

  ProgramLauncher relative({"", "cache/", ""});
  EXPECT_EQ(relative.run({relative.block.name()}), 1) << "a relative local folder";
  EXPECT_TRUE(relative.received().empty());
}

TEST(CvClientsProgram, ARefusedBlockIsAnOwnerlessBoxOnStandardError) {
  orvix::test::LinkHarness launcher({"", "/cache/", ""});
  const std::vector<std::string> arguments = {"/no_block_of_this_name"};
  ASSERT_TRUE(launcher.start(CV_CLIENTS, {{"DISPLAY", ""}}, true, &arguments));
  EXPECT_EQ(launcher.finish(60000), 1);
  EXPECT_NE(launcher.errorOutput().find(
                "cv_clients: Error: cannot open the launch block /no_block_of_this_name: "),
            std::string::npos)
      << launcher.errorOutput();
  EXPECT_TRUE(launcher.lines().empty());
}

TEST(CvClientsProgram, ReportsUntilTheDisplayStep) {
  // Without a display the client reports the kernel's steps and the one
  // before the display, and ends with 1.
  orvix::test::TempDir local;
  ProgramLauncher launcher({"account=a;pwd=p;", local.root() + "/", ""});
  EXPECT_EQ(launcher.run({launcher.block.name()}, true, true), 1);
  const std::vector<std::string> expected = {
      "text Mounting vfs.", "copy 7 0",     "post 4010 7", "text Checking resource files...",
      "copy 10 0",          "post 4010 10", "post 4003 0", "text Mount vfs ok.",
      "copy 10 1",          "post 4010 10", "post 4003 1", "text Init before open display.",
      "copy 14 0",          "post 4010 14"};
  EXPECT_EQ(launcher.received(), expected);
  // One run log, below the local folder.
  size_t logs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(local.path() / "system" / "log"))
    logs += entry.path().extension() == ".log" ? 1 : 0;
  EXPECT_EQ(logs, 1u);
}

TEST(CvClientsProgram, ADevelopersRunSendsNothing) {
  orvix::test::TempDir local;
  ProgramLauncher launcher({"", local.root() + "/", ""});
  EXPECT_EQ(launcher.run({launcher.block.name()}, false, true), 1);
  EXPECT_TRUE(launcher.received().empty());
}

// In a forked child: the client's end of the link, attached as the program
// attaches it (the parent holds the launcher's end); exits with 10 when the
// block does not open.
void attachInChild(ProgramLauncher& launcher, LauncherLink& link) {
  launcher.launcherEnd.close();
  std::string reason;
  if (!link.Open(launcher.block.name(), reason)) _exit(10);
  link.Attach(launcher.clientEnd.release());
}

TEST(CvClientsWatchdog, ALauncherLeavingBeforeReadyEndsTheProcessWithThree) {
  ProgramLauncher launcher({"", "/cache/", ""});
  orvix::test::ChildProcess child([&](orvix::test::ChildProcess& self) {
    LauncherLink link;
    attachInChild(launcher, link);
    LauncherWatchdog watchdog;
    watchdog.start(link, LauncherClosedBeforeReady);
    self.tellParent();
    self.awaitParent();
    // Not ended by the watchdog within 10 s: a failure.
    for (int turn = 0; turn < 100; ++turn)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    _exit(0);
  });
  ASSERT_TRUE(child.awaitChild());
  launcher.launcherEnd.close();
  EXPECT_EQ(child.finish(), 3);
  EXPECT_NE(child.errorOutput().find("Launcher closed. exit now!"), std::string::npos)
      << child.errorOutput();
  EXPECT_EQ(child.sanitizerReport(), "");
}

// After ready the launcher leaves and the watchdog's thread ends on its
// own; the client ends later, its own way, with 3. The finished thread is
// joined on the way out: the run ends with no report of a thread left
// behind.
TEST(CvClientsWatchdog, TheClientsOwnEndAfterTheLauncherLeftLeavesNoThreadBehind) {
  ProgramLauncher launcher({"", "/cache/", ""});
  orvix::test::ChildProcess child([&](orvix::test::ChildProcess& self) {
    LauncherLink link;
    attachInChild(launcher, link);
    LauncherWatchdog watchdog;
    watchdog.start(link, LauncherClosedBeforeReady);
    watchdog.setReady();
    self.tellParent();
    self.awaitParent();
    // The watchdog notes the end within a period or two; 10 s is a failure.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!watchdog.launcherGone() && std::chrono::steady_clock::now() < limit)
      std::this_thread::yield();
    if (!watchdog.launcherGone()) _exit(11);
    EndClientProcess(watchdog);
  });
  ASSERT_TRUE(child.awaitChild());
  launcher.launcherEnd.close();
  EXPECT_EQ(child.finish(), 3);
  EXPECT_EQ(child.errorOutput().find("Launcher closed. exit now!"), std::string::npos)
      << child.errorOutput();
  EXPECT_EQ(child.sanitizerReport(), "");
}

}  // namespace
}  // namespace client::shell
