#pragma once
// The debugger-output sink: a channel for diagnostic text that only a
// developer watching the process sees. On this system it is standard error,
// and it is silent unless enabled (by setDebugOutputEnabled or by the
// environment variable ORVIX_DEBUG_OUTPUT=1).

namespace platform {

void setDebugOutputEnabled(bool enabled);
bool debugOutputEnabled();

// Writes the text unchanged when the sink is enabled.
void debugOutput(const char* text);

}  // namespace platform
