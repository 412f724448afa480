#pragma once
// Random numbers from the system's entropy source, for names and ids that
// others must not guess.
#include <cstddef>
#include <cstdint>

namespace platform {

// Fills the buffer from getrandom; false when the source fails.
bool randomBytes(void* buffer, size_t size);
// One random word (0 when the source fails, which it does not on a running
// system).
uint32_t randomWord();

}  // namespace platform
