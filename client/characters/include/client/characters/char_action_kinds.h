#pragma once
// The kind of each of the 100 character actions by action id. Kind 2 marks
// an action that the server orders by its first half: the character plays
// the action after it (8, 10, 12 and 29 are of that kind). Every other
// action is of kind 0. Process-wide; main thread only.
#include <cstdint>

namespace client::characters {

inline constexpr int32_t kActionKindCount = 100;
inline constexpr int32_t kActionKindOrdered = 2;

// The kind of an action; 0 for an id outside 0..99.
int32_t actionKind(int32_t actionId);
// Sets the kind of an action 0..99 (others are ignored), and every kind
// back to the built-in table.
void setActionKind(int32_t actionId, int32_t kind);
void resetActionKinds();

}  // namespace client::characters
