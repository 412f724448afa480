// A cold start on the generated sample set: cv_clients, started as the
// launcher starts it with an empty cache, fetches filelist.bin from nginx,
// takes the "initial" group as its pack (each stage reported on the link),
// checks the "login" group in the background and reaches "Ready!". Its run
// log holds no Error or Fatal line beyond the ones listed below, each with
// the reason it is tolerated.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "sample_manifest.h"
#include "support/launcher_link_harness.h"
#include "support/served_sample_set.h"
#include "support/temp_dir.h"
#include "support/x_host_process.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Start-up is slow under the sanitizers; a client that takes longer is
// stuck.
constexpr int kColdReadyWithinMs = 180000;
constexpr int kColdEndWithinMs = 20000;

// The Error and Fatal lines a cold start on the sample set may log, as
// patterns of the whole message after the level and time stamp, each with
// its reason. A line that no pattern takes fails the test; so does a
// pattern that no line needs any more, so that the list shrinks as the set
// and the client grow.
struct ToleratedLine {
  const char* pattern;
  const char* reason;
};
const std::vector<ToleratedLine> kTolerated = {
    {R"(Error: \[KernelConfig::seekFilePath\]: There is no the type <shader>'s info\.\.)",
     "the engine configuration that the shader search asks has no search folders (vfsex.xml's "
     "go to the configuration start-up builds only to mount them); each shader of "
     "/data/skin/shader is then read from that folder directly"},
    {R"(Error: Open .*/config/config\.xml failed)", "a first start has no user configuration yet"},
    {R"(Error: \[\w+\]: nObjType\(0\) is not (table|function|string)! )",
     "the program keeps references to about a hundred values and functions of the game's "
     "script tables; the sample's scripts define only those its road uses"},
    {R"(Error: \[LuaManager::getLuaObj\]《tolvar》No such a lua obj:\w+ in [\w.]+)",
     "the same references, one line for each value or function the sample does not define"},
    {R"re(Error: \[LuaManager::DoString\]: string\(createSkin2_Outline\w*(\(\)|\.\.\.)\)\. )re"
     R"re(error:\[string "createSkin2_Outline\w*\(\)"\]:1: attempt to call global )re"
     R"re('createSkin2_Outline\w*' \(a nil value\)\.)re",
     "the material variants ask the templates for the outline materials, which the sample's "
     "s2t_entry.lua does not define yet"},
    {R"re(Error: LUA errcode = 2, errormsg = \[string "createSkin2_Outline\w*\(\)"\]:1: )re"
     R"re(attempt to call global 'createSkin2_Outline\w*' \(a nil value\)\.)re",
     "the same outline materials, as the script runtime's error report writes them again"},
};

std::string readWhole(const fs::path& path) {
  return orvix::test::ServedSampleSet::ReadWhole(path);
}

// The messages of the log's Error and Fatal lines, in order.
Lines errorMessages(const std::string& log) {
  static const std::regex line(R"(^<(Error|Fatal)>\d{4}-\d{6} \d{3} ([^\r\n]*)\r?$)");
  Lines messages;
  size_t at = 0;
  while (at < log.size()) {
    size_t end = log.find('\n', at);
    if (end == std::string::npos) end = log.size();
    const std::string text = log.substr(at, end - at);
    std::smatch match;
    if (std::regex_match(text, match, line))
      messages.push_back(match[1].str() + ": " + match[2].str());
    else if (text.starts_with("<Error>") || text.starts_with("<Fatal>"))
      messages.push_back("unparsed: " + text);
    at = end + 1;
  }
  return messages;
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
  std::vector<std::regex> patterns;
  for (const ToleratedLine& line : kTolerated) patterns.emplace_back(line.pattern);
  std::vector<bool> needed(patterns.size(), false);
  for (const std::string& message : errorMessages(log)) {
    bool taken = false;
    for (size_t i = 0; i < patterns.size() && !taken; ++i)
      if (std::regex_match(message, patterns[i])) taken = needed[i] = true;
    EXPECT_TRUE(taken) << "not tolerated: " << message;
  }
  for (size_t i = 0; i < patterns.size(); ++i)
    EXPECT_TRUE(needed[i]) << "listed but no longer logged: " << kTolerated[i].pattern;
}

}  // namespace
