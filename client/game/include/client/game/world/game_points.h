#pragma once
// The registration points through which the game object reaches the parts
// that are not built yet: the in-game dialogs, the effects, the
// free-building manager, the play modes and the characters' looks. A
// point holds one handler;
// every call names a part ("CDlgItem") and an operation ("show"). An empty
// point answers nothing and writes one Info line per name and point.
// Main thread only.
#include <bit>
#include <cstdint>
#include <functional>
#include <string_view>

#include "client/data/absent_part_notes.h"

namespace cvgame::world {

class GamePoint {
 public:
  // Answer of a call: 0 unless the handler says otherwise.
  using Handler =
      std::function<int64_t(std::string_view name, std::string_view operation, int64_t value)>;

  explicit GamePoint(const char* pointName) : notes_(pointName) {}

  void set(Handler handler) { handler_ = std::move(handler); }
  bool filled() const { return static_cast<bool>(handler_); }
  // Calls the handler, or logs the name once while the point is empty.
  int64_t call(std::string_view name, std::string_view operation, int64_t value = 0);

 private:
  Handler handler_;
  cvdata::AbsentPartNotes notes_;
};

// Two floats as one call value: a in the low 32 bits, b in the high ones.
inline int64_t packFloatPair(float a, float b) {
  const uint64_t low = std::bit_cast<uint32_t>(a);
  const uint64_t high = std::bit_cast<uint32_t>(b);
  return static_cast<int64_t>(low | (high << 32));
}
inline void unpackFloatPair(int64_t value, float& a, float& b) {
  const auto bits = static_cast<uint64_t>(value);
  a = std::bit_cast<float>(static_cast<uint32_t>(bits & 0xffffffffu));
  b = std::bit_cast<float>(static_cast<uint32_t>(bits >> 32));
}

struct GamePoints {
  GamePoint dialogs{"GameDialogs"};
  GamePoint effects{"GameEffects"};
  GamePoint freeBuilding{"FreeBuilding"};
  GamePoint playModes{"PlayModes"};
};

}  // namespace cvgame::world
