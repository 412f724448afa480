#include "orvix/kernel/random.h"

#include "orvix/kernel/clock.h"

namespace orvix::kernel {

uint32_t RandomGenerator::next(uint32_t range) {
  if (range == 0) range = 65535;
  state_ = state_ * 134775813u + 1u;  // modulo 2^32 by unsigned overflow
  return static_cast<uint32_t>((static_cast<uint64_t>(range) * state_) >> 32);
}

RandomGenerator& ProcessRandomGenerator() {
  static RandomGenerator generator(GetTickMs());
  return generator;
}

uint32_t Random(uint32_t range) { return ProcessRandomGenerator().next(range); }

uint32_t RandOneBased(uint32_t range) { return Random(range) + 1; }

namespace {

thread_local uint32_t t_cRandState = 1;

}  // namespace

int32_t CRand() {
  t_cRandState = t_cRandState * 214013u + 2531011u;
  return static_cast<int32_t>((t_cRandState >> 16) & 0x7FFFu);
}

void CSeedRand(uint32_t seed) { t_cRandState = seed; }

}  // namespace orvix::kernel
