#pragma once
// Frames of two kinds taken in turn, the best of each kept: on a loaded
// machine both sides then see the same load, which separate benchmark runs
// do not.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace orvix::bench {

inline double FrameSeconds(const std::function<void()>& frame) {
  const auto start = std::chrono::steady_clock::now();
  frame();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Prints the best time of each kind in milliseconds and their ratio.
inline void PrintInterleavedBest(int rounds, const std::function<void()>& engineFrame,
                                 const std::function<void()>& plainFrame) {
  double engineBest = 1e9, plainBest = 1e9;
  for (int round = 0; round < rounds; ++round) {
    engineBest = std::min(engineBest, FrameSeconds(engineFrame));
    plainBest = std::min(plainBest, FrameSeconds(plainFrame));
  }
  std::printf("%-28s %10.1f vs %10.1f   ratio %.2f\n", "frame, best of interleaved",
              engineBest * 1e3, plainBest * 1e3, engineBest / plainBest);
}

}  // namespace orvix::bench
