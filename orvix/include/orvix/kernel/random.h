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

// The C library's rand() as the effect and sound code draws from it: the
// state becomes state x 214013 + 2531011 (modulo 2^32) and the value is
// bits 16 to 30 of it, 0 to kCRandMax. Each thread has its own state, 1
// until the thread seeds it.
constexpr int32_t kCRandMax = 32767;
int32_t CRand();
void CSeedRand(uint32_t seed);

}  // namespace orvix::kernel
