// The table of the character actions' kinds.
#include "client/characters/char_action_kinds.h"

#include <array>
#include <cstddef>

namespace client::characters {
namespace {

// The braces zero the array first, so an id outside the list keeps kind 0.
std::array<int32_t, kActionKindCount> builtInKinds() {
  std::array<int32_t, kActionKindCount> kinds{};
  for (int32_t ordered : {8, 10, 12, 29})
    kinds[static_cast<std::size_t>(ordered)] = kActionKindOrdered;
  return kinds;
}

// Built on first use and writable afterwards, so a kind set by setActionKind holds until
// resetActionKinds assigns a fresh built-in copy.
std::array<int32_t, kActionKindCount>& kinds() {
  static std::array<int32_t, kActionKindCount> table = builtInKinds();
  return table;
}

}  // namespace

int32_t actionKind(int32_t actionId) {
  // An id out of range reads as 0, the same as an id without a kind.
  if (actionId < 0 || actionId >= kActionKindCount) return 0;
  return kinds()[static_cast<std::size_t>(actionId)];
}

void setActionKind(int32_t actionId, int32_t kind) {
  if (actionId >= 0 && actionId < kActionKindCount)
    kinds()[static_cast<std::size_t>(actionId)] = kind;
}

void resetActionKinds() { kinds() = builtInKinds(); }

}  // namespace client::characters
