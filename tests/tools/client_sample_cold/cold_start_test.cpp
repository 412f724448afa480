// A cold start on the generated sample set: cv_clients, started as the
// launcher starts it with an empty cache, fetches filelist.bin from nginx,
// takes the "initial" group as its pack (each stage reported on the link),
// checks the "login" group in the background and reaches "Ready!". Its run
// log holds no Error or Fatal line beyond those of every start on the set,
// each listed with the reason it is tolerated.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "sample_manifest.h"
#include "support/launcher_link_harness.h"
#include "support/served_sample_set.h"
#include "support/temp_dir.h"
#include "support/tolerated_error_lines.h"
#include "support/x_host_process.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Start-up is slow under the sanitizers; a client that takes longer is
// stuck.
constexpr int kColdReadyWithinMs = 180000;
constexpr int kColdEndWithinMs = 20000;

std::string readWhole(const fs::path& path) {
  return orvix::test::ServedSampleSet::ReadWhole(path);
}

// The run's log files below the local folder, joined.
std::string runLog(const fs::path& local) {
  std::string log;
  const fs::path folder = local / "system" / "log";
  if (!fs::is_directory(folder)) return log;
  for (const auto& file : fs::directory_iterator(folder)) log += readWhole(file.path());
  return log;
}

TEST(ClientSampleColdStart, FetchesTheSetThroughNginxAndReachesReady) {
  orvix::test::ServedSampleSet set;
  ASSERT_TRUE(set.ok()) << set.error();
  const fs::path patch = set.patch();
  std::string error;

  // The cache is empty: nothing of the set is there before the start. The
  // client starts in the game's system folder, with the game files the
  // generator wrote, inside the loading window (tools/x11-host standing in).
  orvix::test::XHostProcess host{X11_HOST_PROGRAM};
  ASSERT_NE(host.window(), 0u) << "x11-host did not start";
  orvix::test::TempDir local;
  orvix::test::LinkHarness launcher(
      {"client_patch_version=1.0.0.1;account=player;", local.root() + "/", set.dataUrl()},
      static_cast<uint32_t>(host.window()));
  ASSERT_TRUE(launcher.ready());
  launcher.setWorkingFolder(set.systemFolder());
  ASSERT_TRUE(launcher.start(CV_CLIENTS));
  ASSERT_TRUE(launcher.awaitRecord("post 4000 1 0", kColdReadyWithinMs)) << launcher.errorOutput();
  const Lines lines = launcher.lines();

  // The "initial" group through the pack's stages, in order: the download
  // configuration, the check of the list's files, the pack's download and
  // its extraction, each as text, its value copied and posted.
  const auto at = [&lines](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
  };
  const auto end = static_cast<long>(lines.size());
  const std::vector<std::string> stageTexts = {
      "text Load download config.", "text Checking files for update (",
      "text Downloading resource package.", "text Extracting resource package"};
  long previous = at("text Checking resource files...");
  ASSERT_LT(previous, end) << ::testing::PrintToString(lines);
  for (const std::string& text : stageTexts) {
    const auto found = std::find_if(lines.begin() + previous, lines.end(),
                                    [&text](const std::string& l) { return l.starts_with(text); });
    ASSERT_NE(found, lines.end()) << text << "\n" << ::testing::PrintToString(lines);
    previous = found - lines.begin();
  }
  for (const char* copy : {"copy 9 0", "post 4010 9 0", "copy 12 0", "post 4010 12 0"})
    EXPECT_LT(at(copy), end) << copy;
  EXPECT_LT(previous, at("text Mount vfs ok.")) << "the pack is in before the mounts are done";
  EXPECT_LT(at("text Mount vfs ok."), at("text Ready!"));

  // The list and both groups' files are in the cache, as served.
  EXPECT_EQ(readWhole(local.path() / "filelist.bin"), readWhole(patch / "filelist.bin"));
  std::vector<orvix::sample::ManifestEntry> manifest;
  ASSERT_TRUE(orvix::sample::ParseSampleManifest(
      readWhole(fs::path(ORVIX_CLIENT_SAMPLE_TEMPLATES) / "manifest.txt"), manifest, error))
      << error;
  // "initial" is in before the mounts are done; "login" is checked in the
  // background, and nothing waits for it before the login screen: its
  // files are awaited here (bounded).
  size_t cached = 0;
  for (const orvix::sample::ManifestEntry& entry : manifest) {
    if (entry.kind == orvix::sample::MakeKind::Pack) continue;
    if (entry.group == "initial") {
      EXPECT_EQ(readWhole(local.path() / entry.name), readWhole(patch / entry.name)) << entry.name;
      ++cached;
    } else if (entry.group == "login") {
      const std::string served = readWhole(patch / entry.name);
      bool arrived = false;
      for (int turn = 0; turn < 600 && !arrived; ++turn) {
        arrived = readWhole(local.path() / entry.name) == served;
        if (!arrived) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      EXPECT_TRUE(arrived) << entry.name << " of the login group did not arrive";
      ++cached;
    }
  }
  EXPECT_GT(cached, 10u);

  // The loading window closes: the client quits with 3.
  launcher.launcherLeaves();
  EXPECT_EQ(launcher.finish(kColdEndWithinMs), 3) << launcher.errorOutput();

  const std::string log = runLog(local.path());
  ASSERT_NE(log.find("client quit"), std::string::npos) << log;
  // Once the login screen starts, the store fetches the rest in the
  // background.
  EXPECT_NE(log.find("[RemoteFS::startPreDownload] the predownload thread starts."),
            std::string::npos);
  // The Error and Fatal lines a cold start may log: those of every start
  // on the set, no others.
  EXPECT_EQ(orvix::test::ErrorLineProblems(log, orvix::test::SampleStartToleratedLines()), "");
}

}  // namespace
