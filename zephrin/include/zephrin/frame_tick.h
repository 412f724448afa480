#pragma once
// The millisecond tick that the per-frame script passes, the function timer
// and the scripts' "getTickTime" read: the kernel's tick unless a test hands
// in its own.
#include <cstdint>

#include "zephrin/server_clock.h"

namespace zephrin {

// The current tick of the frame clock.
uint32_t frameTickMs();
// Replaces the clock (null: the kernel's tick again).
void setFrameTickSource(TickSource source);

}  // namespace zephrin
