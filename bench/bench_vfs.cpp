// Reading many small files through the virtual file system (a folder mounted
// at /data) against plain fopen/fread of the same files, in the same run.
// Prints the time ratios at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/abstract_fs.h"
#include "orvix/kernel/vfs/file.h"
#include "orvix/kernel/vfs/file_stream.h"
#include "orvix/kernel/vfs/sys_files.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"

namespace {

using namespace orvix::kernel;

// Reads one generated set of files by several routes, each pass going through all of them in the
// same order. The Fixture writes the files, mounts their folder and keeps three parallel path
// lists: on disk, virtual, and virtual in lower case. Three of the benchmarks share
// readThroughHandles and differ only in the list and in whether remembered names are dropped
// first. Each pass adds up the bytes and hands the sum to DoNotOptimize, so the work cannot be
// discarded.
constexpr int kFolders = 10;
constexpr int kFilesPerFolder = 50;

// The generated folder: 500 files of 1 to 8 KiB in ten folders.
struct Fixture {
  Fixture() {
    for (int folder = 0; folder < kFolders; ++folder) {
      const std::string name = "Folder" + std::to_string(folder);
      std::filesystem::create_directories(root + "/" + name);
      for (int file = 0; file < kFilesPerFolder; ++file) {
        // Sizes repeat every eight files: File0 has 1024 bytes, File7 has 8192, and File8 is back
        // to 1024. That makes 219 KiB a folder.
        const std::string leaf = name + "/File" + std::to_string(file) + ".Dat";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before anything reads the file.
        std::ofstream(root + "/" + leaf, std::ios::binary)
            << std::string(1024 * (1 + (file % 8)), static_cast<char>('a' + file % 26));
        diskPaths.push_back(root + "/" + leaf);
        virtualPaths.push_back("/data/" + leaf);
        // Since /data is already lower case, only the part below the mount changes:
        // /data/Folder3/File7.Dat becomes /data/folder3/file7.dat. On a case-sensitive disk that
        // spelling does not exist as such and has to be matched to the real one.
        std::string lower = virtualPaths.back();
        // The cast to unsigned char matters because tolower is undefined for negative values other
        // than EOF.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        lowerPaths.push_back(lower);
      }
    }
    fs.CreateDirectory("/data");
    fs.MountVFS("/data", VFS_TYPE_PHYSICS, root.c_str());
  }
  // Order matters here: root is initialised from folder, and fs, declared last, is destroyed
  // before the folder it has mounted.
  orvix::test::TempDir folder;
  std::string root = folder.root();
  std::vector<std::string> diskPaths, virtualPaths, lowerPaths;
  q5AbstractFS fs;
};

Fixture& fixture() {
  static Fixture instance;
  return instance;
}

void BM_PlainFread(benchmark::State& state) {
  // Far above the largest file of 8192 bytes, so one read takes a whole file. It is allocated
  // outside the loop to stay out of the timing.
  std::vector<char> buffer(65536);
  for (auto _ : state) {
    size_t total = 0;
    for (const std::string& path : fixture().diskPaths) {
      std::FILE* file = std::fopen(path.c_str(), "rb");
      // Finds the size by seeking, so this side also asks for the length before reading, as the
      // handle route does with GetSize.
      std::fseek(file, 0, SEEK_END);
      const long size = std::ftell(file);
      std::fseek(file, 0, SEEK_SET);
      total += std::fread(buffer.data(), 1, static_cast<size_t>(size), file);
      std::fclose(file);
    }
    benchmark::DoNotOptimize(total);
  }
}

// With firstOpen, the remembered spellings and folder listings are
// forgotten before each iteration (outside the timing), so every name is
// opened for the first time; otherwise the later opens reuse them.
void readThroughHandles(benchmark::State& state, const std::vector<std::string>& paths,
                        bool firstOpen = false) {
  q5AbstractFS& fs = fixture().fs;
  std::vector<char> buffer(65536);
  for (auto _ : state) {
    if (firstOpen) {
      state.PauseTiming();
      SysForgetListings();
      state.ResumeTiming();
    }
    size_t total = 0;
    for (const std::string& path : paths) {
      // Each handle goes back to the file system that opened it before the next open, so one file
      // is open at a time.
      q5File* file = fs.Open(path.c_str(), VFS_OPEN_READ);
      total += file->Read(buffer.data(), static_cast<uint32_t>(file->GetSize()));
      fs.Close(file);
    }
    benchmark::DoNotOptimize(total);
  }
}

void BM_VfsOpenRead(benchmark::State& state) { readThroughHandles(state, fixture().virtualPaths); }

void BM_VfsOpenReadOtherCase(benchmark::State& state) {
  readThroughHandles(state, fixture().lowerPaths);
}

// Uses the same list as the benchmark before it, so the gap between the two shows what remembering
// spellings and listings saves.
void BM_VfsOpenReadOtherCaseFirst(benchmark::State& state) {
  readThroughHandles(state, fixture().lowerPaths, true);
}

void BM_VfsStream(benchmark::State& state) {
  q5AbstractFS& fs = fixture().fs;
  for (auto _ : state) {
    size_t total = 0;
    for (const std::string& path : fixture().virtualPaths) {
      FileStream* stream = fs.OpenStream(path.c_str(), VFS_OPEN_READ, 0, false);
      // The contents are loaded into the stream rather than into a buffer of the benchmark's, and
      // size() is asked only afterwards.
      stream->load();
      total += stream->size();
      fs.CloseStream(stream);
    }
    benchmark::DoNotOptimize(total);
  }
}

BENCHMARK(BM_PlainFread)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VfsOpenRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VfsStream)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VfsOpenReadOtherCase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VfsOpenReadOtherCaseFirst)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Done before the fixture first touches the file system, so kernel log lines neither mix with
  // the results nor add console output to the timings.
  LOGGER::instance().removeAppender(&Appender_Console::instance());
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf(
      "\nratio to plain fopen/fread (target at most 1.2 under another case; "
      "...First: every name's first open)\n");
  // Each name is both the printed label and the key of a registered benchmark, so renaming a
  // function means changing it here too.
  for (const char* name : {"BM_VfsOpenRead", "BM_VfsStream", "BM_VfsOpenReadOtherCase",
                           "BM_VfsOpenReadOtherCaseFirst"})
    reporter.printRatio(name, name, "BM_PlainFread");
  benchmark::Shutdown();
  return 0;
}
