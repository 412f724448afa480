#pragma once
// The process-wide pseudo-random generator: a linear congruential generator
// that is never reseeded.
#include <cstdint>

namespace orvix::kernel {

// One generator state. The process-wide one behind Random() is seeded with
// GetTickMs() at its first use; others serve tests and replays.
class RandomGenerator {
 public:
  explicit RandomGenerator(uint32_t state) : state_(state) {}
  // A value in [0, range); range 0 stands for 65535.
  uint32_t next(uint32_t range);
  uint32_t state() const { return state_; }

 private:
  uint32_t state_;
};

// The process-wide generator behind Random(). Main thread only.
RandomGenerator& ProcessRandomGenerator();
// A value in [0, range); range 0 stands for 65535. Main thread only.
uint32_t Random(uint32_t range);

// Random(range) + 1, in [1, range]; scripts see it as "Rand".
uint32_t RandOneBased(uint32_t range);

}  // namespace orvix::kernel
