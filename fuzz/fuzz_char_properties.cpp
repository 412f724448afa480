// Sequences of property updates on a character: each step is an id byte,
// a 32-bit value and a byte that advances the regeneration timers. HP, MP and EP never exceed their
// maxima after a step that sets them, and ids outside 23 to 69 change nothing.
#include <cstdint>
#include <cstring>

#include "char_fuzz_world.h"
#include "client/characters/client_char_base.h"

using client::characters::CClientCharBase;

namespace {

struct PropertySnapshot {
  int32_t values[12];
  float scale;
  int32_t times[4];

  explicit PropertySnapshot(const CClientCharBase& c)
      : values{c.HP, c.MaxHP, c._nHPRecover, c.MP,   c.MaxMP,   c._nMPRecover,
               c.EP, c.MaxEP, c._nEPRecover, c.Rage, c.MaxRage, c._nRageRecover},
        scale(c._fSpeedScale),
        times{c._anRecoverTime[0], c._anRecoverTime[1], c._anRecoverTime[2], c._anRecoverTime[3]} {}
  bool operator==(const PropertySnapshot& o) const {
    return std::memcmp(values, o.values, sizeof values) == 0 &&
           std::memcmp(&scale, &o.scale, sizeof scale) == 0 &&
           std::memcmp(times, o.times, sizeof times) == 0;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  prepareCharacterFuzzing();
  CClientCharBase character(client::characters::kCreateWorld);
  for (size_t at = 0; at + 6 <= size; at += 6) {
    const int32_t id = data[at];
    int32_t value;
    std::memcpy(&value, data + at + 1, 4);
    const PropertySnapshot before(character);
    const bool handled = character.updatePro(id, value);
    if (id < 23 || id > 69) {
      if (handled || !(PropertySnapshot(character) == before)) __builtin_trap();
      continue;
    }
    if (id == 23 && character.HP > character.MaxHP) __builtin_trap();
    if (id == 24 && character.MP > character.MaxMP) __builtin_trap();
    if (id == 63 && character.EP > character.MaxEP) __builtin_trap();
    // Settling a regeneration sets the value through its clamping setter.
    if (id == 66 && character.HP > character.MaxHP) __builtin_trap();
    // The regeneration timers advance between steps.
    for (int32_t& time : character._anRecoverTime) time += data[at + 5] * 16;
  }
  return 0;
}
