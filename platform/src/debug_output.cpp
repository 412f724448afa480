/*
 * Writes text to stderr while a process-wide atomic switch is on.
 */
#include "platform/debug_output.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

bool enabledFromEnvironment() {
  const char* value = std::getenv("ORVIX_DEBUG_OUTPUT");
  return value != nullptr && std::strcmp(value, "1") == 0;
}

// The environment is read once, on the first call from anywhere; after that only
// setDebugOutputEnabled changes the flag.
std::atomic<bool>& enabledFlag() {
  static std::atomic<bool> flag{enabledFromEnvironment()};
  return flag;
}

}  // namespace

void setDebugOutputEnabled(bool enabled) { enabledFlag().store(enabled); }

bool debugOutputEnabled() { return enabledFlag().load(); }

void debugOutput(const char* text) {
  if (text == nullptr || !debugOutputEnabled()) return;
  std::fputs(text, stderr);
}

}  // namespace platform
