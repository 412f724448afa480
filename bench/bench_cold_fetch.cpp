// A cold start's fetch of the client's sample set from nginx on 127.0.0.1:
// the remote store mounts with an empty cache (filelist.bin), takes the
// "initial", "login" and "selchar" packs through the pack requests, then
// reads every listed file. In the same run one curl process fetches the
// same URLs (the list, the packs and the files of no pack) over one
// keep-alive connection. Every fetched file is checked against the served
// bytes; a difference fails the program. The removal of the fetched files
// after each round is not timed, on either side. Prints the store's time as
// a multiple of curl's (aim: at most 1.5).
//
// Both sides write into one work folder: the store's cache and curl's
// output. It is the system's temporary folder unless "--work-dir=PATH" or
// the variable BENCH_COLD_FETCH_DIR names another, so the fetch can be
// measured on each file system a player's cache may live on.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client_sample.h"
#include "nginx_peer.h"
#include "orvix/kernel/core_config.h"
#include "orvix/kernel/vfs/file_system.h"
#include "orvix/netio/download_hooks.h"
#include "orvix/netio/http_download.h"
#include "quiet_log.h"
#include "sample_manifest.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"

namespace {

namespace fs = std::filesystem;
bool failed = false;
fs::path workDir;  // empty: the system's temporary folder

std::unique_ptr<orvix::test::TempDir> FreshWorkFolder() {
  return workDir.empty() ? std::make_unique<orvix::test::TempDir>()
                         : std::make_unique<orvix::test::TempDir>(workDir);
}

// "--work-dir=PATH" (taken out of the arguments), else BENCH_COLD_FETCH_DIR.
// False, with a line on stderr, when the folder named is no folder.
bool ChooseWorkFolder(int& argc, char** argv) {
  constexpr std::string_view kFlag = "--work-dir=";
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.substr(0, kFlag.size()) == kFlag)
      workDir = arg.substr(kFlag.size());
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
  const char* variable = std::getenv("BENCH_COLD_FETCH_DIR");
  if (workDir.empty() && variable != nullptr) workDir = variable;
  std::error_code error;
  if (!workDir.empty() && !fs::is_directory(workDir, error)) {
    std::fprintf(stderr, "the work folder %s is no folder\n", workDir.c_str());
    return false;
  }
  return true;
}

std::string readWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Fixture {
  orvix::netio::test::NginxPeer peer;
  orvix::test::TempDir dir;
  orvix::sample::ClientSampleResult sample;
  fs::path served;
  std::vector<std::string> curlPaths;  // below the patch folder
  Fixture() {
    orvix::sample::ClientSampleOptions options;
    options.templates = ORVIX_CLIENT_SAMPLE_TEMPLATES;
    options.out = dir.file("sample");
    std::string error;
    if (!peer.running() || !orvix::sample::GenerateClientSample(options, sample, error)) {
      std::fprintf(stderr, "no sample: %s\n", error.c_str());
      failed = true;
      return;
    }
    served = fs::path(options.out) / "pv_1.0.0.1";
    for (const auto& entry : fs::recursive_directory_iterator(served))
      if (entry.is_regular_file())
        peer.put("/sample/pv_1.0.0.1/" + fs::relative(entry.path(), served).generic_string(),
                 readWhole(entry.path()), orvix::sample::kSampleFileTime);
    // What a cold start fetches: the list, the packs, and the files that
    // no pack holds.
    std::vector<orvix::sample::ManifestEntry> entries;
    orvix::sample::ParseSampleManifest(readWhole(options.templates + "/manifest.txt"), entries,
                                       error);
    curlPaths.push_back("filelist.bin");
    for (const std::string& pack : sample.packs) curlPaths.push_back(pack);
    for (const auto& entry : entries)
      if (entry.kind != orvix::sample::MakeKind::Pack && entry.group == "-")
        curlPaths.push_back(entry.name);
  }
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_StoreColdFetch(benchmark::State& state) {
  Fixture& f = Shared();
  orvix::kernel::CoreConfig::instance().setStringVar("client_patch_version", "1.0.0.1");
  orvix::netio::InstallRemoteStoreDownloads();
  // As the client mounts the store: the download sites in front of every path.
  orvix::netio::SetDownloadSites(f.peer.url("/sample/").c_str());
  for (auto _ : state) {
    auto cache = FreshWorkFolder();
    const std::string local = cache->file("game");
    fs::create_directories(local);
    auto root = std::make_unique<orvix::kernel::q5FileSystem>();
    root->CreateDirectory("/game");
    root->MountVFS("/game", orvix::kernel::VFS_TYPE_PHYSICS, local.c_str());
    root->CreateDirectory("/data");
    if (!root->MountVFS("/data", orvix::kernel::VFS_TYPE_REMOTE, "")) failed = true;
    for (const char* group : {"initial", "login", "selchar"})
      root->LoadFilePack(group, nullptr, nullptr, false);
    for (const std::string& name : f.sample.listed) {
      orvix::kernel::q5File* file = root->Open(name.c_str(), orvix::kernel::VFS_OPEN_READ);
      if (file == nullptr) {
        failed = true;
        continue;
      }
      std::string bytes(static_cast<size_t>(root->GetSize(file)), '\0');
      root->Read(file, bytes.data(), static_cast<uint32_t>(bytes.size()));
      root->Close(file);
      state.PauseTiming();
      if (bytes != readWhole(f.served / name.substr(1))) failed = true;
      state.ResumeTiming();
    }
    // Neither the store's end nor the cache's removal is part of a cold
    // start.
    state.PauseTiming();
    root.reset();
    cache.reset();
    state.ResumeTiming();
  }
  orvix::kernel::CoreConfig::instance().setStringVar("client_patch_version", "");
  orvix::netio::SetDownloadSites("");
}

void BM_CurlOneConnection(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    auto cache = FreshWorkFolder();
    std::string command = "curl -s -f";
    for (size_t i = 0; i < f.curlPaths.size(); ++i)
      command += " -o '" + cache->file("f" + std::to_string(i)) + "' '" +
                 f.peer.url("/sample/pv_1.0.0.1/" + f.curlPaths[i]) + "'";
    if (std::system(command.c_str()) != 0) failed = true;
    state.PauseTiming();
    for (size_t i = 0; i < f.curlPaths.size(); ++i)
      if (readWhole(cache->file("f" + std::to_string(i))) != readWhole(f.served / f.curlPaths[i]))
        failed = true;
    cache.reset();  // the removal of what was fetched is no part of the fetch
    state.ResumeTiming();
  }
}

BENCHMARK(BM_StoreColdFetch)->Iterations(10)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurlOneConnection)->Iterations(10)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!ChooseWorkFolder(argc, argv)) return 2;
  benchmark::Initialize(&argc, argv);
  orvix::bench::SilenceConsoleLog();
  Shared();
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf(
      "\nthe sample set's cold fetch (aim: at most 1.5 times curl's time), work folder %s\n",
      (workDir.empty() ? fs::temp_directory_path() : workDir).c_str());
  reporter.printRatio("store / one curl process", "BM_StoreColdFetch/iterations:10/real_time",
                      "BM_CurlOneConnection/iterations:10/real_time");
  benchmark::Shutdown();
  if (failed) std::fprintf(stderr, "FAILED: a fetched file was missing or differed\n");
  return failed ? 1 : 0;
}
