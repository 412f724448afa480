#pragma once
// Bounded retries: at most a number of attempts, with a pause of 1 s that
// doubles between them.
#include <cstdint>
#include <functional>

namespace launcher::core {

enum class Retried { kSucceeded, kFailed, kStopped };

// Runs attempt until it succeeds or the attempts are used up; stop, when
// given, is asked before every attempt.
inline Retried RetryWithBackOff(int attempts, const std::function<void(uint32_t)>& pause,
                                const std::function<bool()>& attempt,
                                const std::function<bool()>& stop = {}) {
  uint32_t backOff = 1000;
  for (int index = 0; index < attempts; ++index) {
    if (index > 0) {
      pause(backOff);
      backOff *= 2;
    }
    if (stop && stop()) return Retried::kStopped;
    if (attempt()) return Retried::kSucceeded;
  }
  return Retried::kFailed;
}

}  // namespace launcher::core
