// Checking 5,000 up-to-date game files through the launcher's update (each
// check and its hints going through the controller to the in-memory
// appender) against a plain loop of stat calls on the same files, in the
// same run. Prints the ratio at the end.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "launcher/core/game_file_update.h"
#include "launcher/core/launch_controller.h"
#include "orvix/kernel/logger.h"
#include "platform/files.h"
#include "quiet_log.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"

namespace {

using namespace launcher::core;

constexpr int kFiles = 5000;
// Given both to the list entries and to the files on disk, so the two agree to the second. It also
// fits the 32-bit value that setFileTime takes.
constexpr int64_t kTime = 1356608806;

// Lets a LaunchController run without a window or a game: actions do nothing, the queries report
// no client and no embedded child, and a post to the game is answered as written.
class QuietHost : public ControllerHost {
 public:
  void repaint() override {}
  void quit() override {}
  bool createBlock() override { return true; }
  void startWorker(const std::string&) override {}
  void stopWorker() override {}
  bool hasClient() override { return false; }
  bool clientEnded() override { return false; }
  void releaseClient() override {}
  bool hasEmbeddedChild() override { return false; }
  void detachGameFrame() override {}
  void focusGameWindow(uint32_t) override {}
  void setTitle(const std::string&) override {}
  void showCacheFolderInput() override {}
  launcher::link::QueuePost postToGame(uint32_t, uint32_t) override {
    return launcher::link::QueuePost::kWritten;
  }
  void sendModeToGameWindow(uint32_t, uint32_t) override {}
  void desktopSize(int& width, int& height) override { width = height = 0; }
  void loadingClientSize(int& width, int& height) override { width = height = 0; }
};

// 5,000 files of 1 to 64 bytes in 50 folders, each with the list's time.
struct Fixture {
  // Folder and size follow from the index: file 130 becomes data30/file130.dat with 1 + 130 % 64 =
  // 3 bytes.
  Fixture() {
    for (int index = 0; index < kFiles; ++index) {
      PatchFileEntry entry;
      entry.name = "data" + std::to_string(index % 50) + "/file" + std::to_string(index) + ".dat";
      entry.size = static_cast<uint32_t>(1 + index % 64);
      entry.time = kTime;
      const std::string path = folder.write("system/" + entry.name, std::string(entry.size, 'x'));
      // Must come after the write, which stamps the file with the current time; otherwise the file
      // would not match its list entry.
      platform::setFileTime(path.c_str(), static_cast<uint32_t>(kTime));
      paths.push_back(path);
      files.push_back(std::move(entry));
    }
  }
  orvix::test::TempDir folder;
  std::vector<PatchFileEntry> files;
  std::vector<std::string> paths;
};

// Built on the first call, before that benchmark's timed loop. Google Benchmark may run a function
// several times to settle the iteration count, and the static keeps the files from being written
// again.
Fixture& fixture() {
  static Fixture instance;
  return instance;
}

void BM_PlainStat(benchmark::State& state) {
  const Fixture& files = fixture();
  for (auto _ : state) {
    int stale = 0;
    for (size_t index = 0; index < files.paths.size(); ++index) {
      struct stat info {};
      // The result of stat is tested first, so size and time are read only after a successful
      // call. These are the same properties the list entry carries.
      if (::stat(files.paths[index].c_str(), &info) != 0 ||
          info.st_size != files.files[index].size || info.st_mtime != kTime)
        ++stale;
    }
    benchmark::DoNotOptimize(stale);
  }
}
BENCHMARK(BM_PlainStat)->Unit(benchmark::kMillisecond);

void BM_LauncherCheck(benchmark::State& state) {
  Fixture& files = fixture();
  QuietHost host;
  LaunchController controller(host);
  GameFileUpdate update;
  update.files = files.files;
  // The list's names are relative to this folder; Fixture wrote the files under the same "system/"
  // prefix.
  update.systemFolder = files.folder.root() + "/system/";
  // Taking the hint straight after adding it keeps it from staying pending in the controller, and
  // puts both steps into the measured time.
  update.hint = [&](const std::string& text) {
    controller.addHint(text);
    controller.takePendingHint();
  };
  // Downloads fail at once and pauses return at once, so a file wrongly judged stale cannot be
  // replaced unnoticed and no waiting enters the timing.
  update.download = [](const std::string&, const std::string&, int64_t) { return false; };
  update.pause = [](uint32_t) {};
  for (auto _ : state) {
    // The files are meant to be up to date, so another result means the run did not measure the
    // plain check, and it is reported as an error.
    if (UpdateGameFiles(update) != GameFilesResult::kDone)
      state.SkipWithError("a file counted as stale");
  }
}
BENCHMARK(BM_LauncherCheck)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Hints go to the in-memory appender only.
  orvix::bench::SilenceConsoleLog();
  orvix::kernel::LOGGER::instance().removeAppender(
      &orvix::kernel::Appender_OutputDebug::instance());
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nratio of the launcher's check to plain stat of 5,000 files (aim: at most 3)\n");
  // The ratio divides the launcher's time by that of the stat loop; both names must match the
  // registered functions.
  reporter.printRatio("BM_LauncherCheck", "BM_LauncherCheck", "BM_PlainStat");
  benchmark::Shutdown();
  return 0;
}
