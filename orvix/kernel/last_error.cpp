#include <cstdint>

#include "orvix/kernel/flat_objects.h"

namespace {
// One cell per thread, 0 until the thread stores a code.
thread_local uint32_t t_lastError = 0;
}  // namespace

void q5Kernel_SetLastError(uint32_t code) { t_lastError = code; }

uint32_t q5Kernel_GetLastError() { return t_lastError; }
