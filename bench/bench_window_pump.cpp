// Input events through the render window's message pump ("pre_trans_msg",
// translation into window messages, the named "mousemove" and "keydown"
// handlers) against a bare SDL_PollEvent loop over the same events. Both
// sides push the same batch of events first. Runs on its own Xvfb when
// DISPLAY is unset. Prints the time ratio (pump / bare loop) at the end.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "orvix/glrender/gl_window.h"
#include "platform/window/video.h"
#include "support/x_display_server.h"
#include "timing_reporter.h"

namespace {

constexpr int kEventsPerBatch = 256;
orvix::glrender::IGLWindow* window = nullptr;
long handled = 0;

uint32_t countEvent(orvix::kernel::NamedHandlerTable*, void*, void*, void*) {
  ++handled;
  return 1;
}

// Half mouse moves to new places, half key presses.
void pushBatch(uint32_t windowId) {
  for (int i = 0; i < kEventsPerBatch; ++i) {
    SDL_Event e{};
    if (i % 2 == 0) {
      e.type = SDL_MOUSEMOTION;
      e.motion.windowID = windowId;
      e.motion.x = i % 64;
      e.motion.y = (i / 64) % 64;
    } else {
      e.type = SDL_KEYDOWN;
      e.key.windowID = windowId;
      e.key.keysym.scancode = SDL_SCANCODE_A;
    }
    SDL_PushEvent(&e);
  }
}

void BM_PumpMessages(benchmark::State& state) {
  for (auto _ : state) {
    pushBatch(window->GetWindowId());
    window->PumpMessages();
  }
  state.SetItemsProcessed(state.iterations() * kEventsPerBatch);
}
BENCHMARK(BM_PumpMessages);

void BM_BarePollEvent(benchmark::State& state) {
  for (auto _ : state) {
    pushBatch(window->GetWindowId());
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) benchmark::DoNotOptimize(event.type);
  }
  state.SetItemsProcessed(state.iterations() * kEventsPerBatch);
}
BENCHMARK(BM_BarePollEvent);

}  // namespace

int main(int argc, char** argv) {
  orvix::test::XDisplayServer server;
  std::string error;
  if (!server.start(&error) || !platform::window::initialiseVideo(&error)) {
    std::fprintf(stderr, "no display: %s\n", error.c_str());
    return 1;
  }
  orvix::glrender::IGLWindow glWindow;
  orvix::glrender::WindowRequest request;
  request.width = 64;
  request.height = 64;
  request.naked = 1;
  if (!glWindow.Open("bench", &request, true, 0)) return 1;
  glWindow.Connect("mousemove", countEvent, nullptr, nullptr);
  glWindow.Connect("keydown", countEvent, nullptr, nullptr);
  window = &glWindow;

  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%d input events per batch, pump / bare SDL_PollEvent (target at most 3):\n",
              kEventsPerBatch);
  reporter.printRatio("pump", "BM_PumpMessages", "BM_BarePollEvent");
  benchmark::Shutdown();
  const bool failed = handled == 0;
  if (failed) std::fprintf(stderr, "FAILED: no event reached its handler\n");
  return failed ? 1 : 0;
}
