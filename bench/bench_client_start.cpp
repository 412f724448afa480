// The client's start: cv_clients started through the launcher's side of the
// link (not embedded, 640 x 480), from exec to its "Ready!" record, against
// a bare SDL program that opens a window of the same size with a
// compatibility GL context and clears and swaps once (bare_gl_start.cpp),
// from exec to its end. Ten alternating rounds; the medians and their ratio.
// The login screen's first frame is not there yet: "Ready!" is the end of
// the client's measure until it is.
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "alternating_rounds.h"
#include "bench_display.h"
#include "platform/child_process.h"
#include "support/launcher_link_harness.h"
#include "support/temp_dir.h"
#include "support/x_display_leaks.h"

namespace {

// Milliseconds from exec to "Ready!"; negative when it did not come.
double clientToReady(const std::string& folder) {
  orvix::test::LinkHarness launcher({"not_embed=1;", folder, ""});
  if (!launcher.start(CV_CLIENTS)) return -1.0;
  if (!launcher.awaitRecord("post 4000 1 0", 120000)) return -1.0;
  const double ready = launcher.records().back().milliseconds;
  launcher.terminate(20000);
  return ready;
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
  orvix::test::TempDir local;
  std::vector<double> client;
  std::vector<double> bare;
  for (int round = 0; round < 10; ++round) {
    client.push_back(clientToReady(local.root() + "/"));
    bare.push_back(bareFirstSwap());
    if (client.back() < 0 || bare.back() < 0) {
      std::fprintf(stderr, "round %d failed: client %.1f, bare %.1f\n", round, client.back(),
                   bare.back());
      return 1;
    }
  }
  const double a = orvix::bench::Median(client);
  const double b = orvix::bench::Median(bare);
  std::printf("%-36s median %9.2f ms vs %9.2f ms   ratio %.2f\n", "exec to Ready! vs first swap", a,
              b, b > 0 ? a / b : 0);
  return 0;
}
