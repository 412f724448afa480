#pragma once
// What the client benchmarks share: whether a run of cv_clients has logged
// a line, and the bare program of bench/bare_gl_start.cpp (an SDL window
// with a compatibility GL context that clears and swaps) in a loop, its
// frames a second as the X server's damage reports count them. The
// benchmark's target defines BARE_GL_START as the program's path.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/child_process.h"
#include "support/served_sample_set.h"
#include "window_frame_rate.h"

namespace orvix::bench {

// True once a log file of the run below the local folder holds the text.
inline bool ClientLogHolds(const std::filesystem::path& local, const char* text) {
  std::error_code error;
  const std::filesystem::path folder = local / "system" / "log";
  if (!std::filesystem::is_directory(folder, error)) return false;
  for (const auto& file : std::filesystem::directory_iterator(folder, error))
    if (orvix::test::ServedSampleSet::ReadWhole(file.path()).find(text) != std::string::npos)
      return true;
  return false;
}

// Waits, bounded by the end, until a log file of the run holds the text.
inline bool AwaitClientLog(const std::filesystem::path& local, const char* text,
                           std::chrono::steady_clock::time_point end) {
  while (std::chrono::steady_clock::now() < end && !ClientLogHolds(local, text))
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return ClientLogHolds(local, text);
}

// Negative when the program could not run or its frames not be counted.
inline double BareLoopRate(double seconds) {
  platform::SpawnRequest request;
  request.program = BARE_GL_START;
  request.arguments = {"640", "480", std::to_string(static_cast<int>(seconds) + 3)};
  platform::ChildProcess child;
  int error = 0;
  if (!child.spawn(request, error)) return -1.0;
  const double rate = WindowFramesPerSecond(0, "bare", seconds);
  int code = -1;
  if (!child.reap(code) || code != 0) return -1.0;
  return rate;
}

}  // namespace orvix::bench
