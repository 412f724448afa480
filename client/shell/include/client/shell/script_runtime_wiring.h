#pragma once
// The script runtime's registration points: the kernel's per-thread script
// state slot and the script manager's shutdown, and the script debugger
// with its windows ("EnableDebug"(true) opens them).

namespace client::shell {

// Fills both; first thing in main, before the kernel starts and before the
// script manager's first use.
void WireScriptRuntime();

}  // namespace client::shell
