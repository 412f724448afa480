// The client's start: cv_clients started through the launcher's side of the
// link (not embedded, 640 x 480) on the generated sample set with a warm
// cache (nginx serves the set; a first start fills the cache), from exec
// to the log's line of the login screen's first frame, against a bare SDL
// program that opens a window of the same size with a compatibility GL
// context and clears and swaps once (bare_gl_start.cpp), from exec to its
// end. Ten alternating rounds; the medians and their ratio. Then the frames
// a second the login screen shows, against the bare program clearing and
// swapping in a loop, both counted by the X server's damage reports.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "alternating_rounds.h"
#include "bench_display.h"
#include "client_runs.h"
#include "platform/child_process.h"
#include "support/launcher_link_harness.h"
#include "support/served_sample_set.h"
#include "support/temp_dir.h"
#include "support/x_display_leaks.h"
#include "window_frame_rate.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kFirstLoginFrame = "The login screen's first frame.";

constexpr double kRateSeconds = 5.0;

// Milliseconds from exec to the login's first frame; negative when it did
// not come. Each round's log starts empty. With a rate, the login screen's
// frames a second are counted once it shows.
double clientToLogin(const fs::path& local, const std::string& dataUrl,
                     const std::string& systemFolder, double* rate = nullptr) {
  double loginFrame = -1.0;
  std::error_code error;
  fs::remove_all(local / "system" / "log", error);
  orvix::test::LinkHarness launcher(
      {"client_patch_version=1.0.0.1;not_embed=1;", local.string() + "/", dataUrl});
  launcher.setWorkingFolder(systemFolder);
  const auto start = std::chrono::steady_clock::now();
  // The client's start waits for the launcher to take its records, the
  // window's and the ready record among them.
  if (!launcher.start(CV_CLIENTS) || !launcher.awaitRecord("post 4000 1 0", 120000))
    return loginFrame;
  if (orvix::bench::AwaitClientLog(local, kFirstLoginFrame, start + std::chrono::seconds(120)))
    loginFrame =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (rate != nullptr && loginFrame >= 0) {
    const unsigned long window = orvix::test::ReportedWindow(launcher.lines());
    *rate = window != 0 ? orvix::bench::WindowFramesPerSecond(window, nullptr, kRateSeconds) : -1;
  }
  launcher.terminate(20000);
  return loginFrame;
}

// Milliseconds from exec to the bare program's end after its first swap.
double bareFirstSwap() {
  platform::SpawnRequest request;
  request.program = BARE_GL_START;
  request.arguments = {"640", "480"};
  const auto start = std::chrono::steady_clock::now();
  platform::ChildProcess child;
  int error = 0;
  if (!child.spawn(request, error)) return -1.0;
  int code = -1;
  if (!child.reap(code) || code != 0) return -1.0;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace

int main() {
  orvix::test::XDisplayServer server;
  if (!orvix::bench::StartDisplay(server)) return 1;

  orvix::test::ServedSampleSet set;
  if (!set.ok()) {
    std::fprintf(stderr, "the sample set: %s\n", set.error().c_str());
    return 1;
  }

  orvix::test::TempDir local;
  // The first start fills the cache; it is not counted.
  if (clientToLogin(local.path(), set.dataUrl(), set.systemFolder()) < 0) {
    std::fprintf(stderr, "the first start did not reach the login screen\n");
    return 1;
  }
  std::vector<double> login, bare;
  for (int round = 0; round < 10; ++round) {
    login.push_back(clientToLogin(local.path(), set.dataUrl(), set.systemFolder()));
    bare.push_back(bareFirstSwap());
    if (login.back() < 0 || bare.back() < 0) {
      std::fprintf(stderr, "round %d failed: client %.1f, bare %.1f\n", round, login.back(),
                   bare.back());
      return 1;
    }
  }
  const double a = orvix::bench::Median(login);
  const double b = orvix::bench::Median(bare);
  std::printf("%-40s median %9.2f ms vs %9.2f ms   ratio %.2f\n",
              "exec to login frame vs first swap", a, b, b > 0 ? a / b : 0);
  double loginRate = -1;
  if (clientToLogin(local.path(), set.dataUrl(), set.systemFolder(), &loginRate) < 0 ||
      loginRate < 0) {
    std::fprintf(stderr, "the login screen's frames could not be counted\n");
    return 1;
  }
  const double bareRate = orvix::bench::BareLoopRate(kRateSeconds);
  std::printf("%-40s %9.1f vs %9.1f frames a second (aim: at least 60)\n",
              "login screen vs bare clear and swap", loginRate, bareRate);
  return 0;
}
