#pragma once
// The kernel directory: the folder the kernel's own files (configuration,
// logs, crash reports) are found in by default. The kernel server holds it
// from its initialisation on.

// The process's working directory as it was at the first call (of this or
// of the kernel server's initialisation); the text stays the same (and
// valid) for the rest of the process, even when the working directory
// changes later. Empty when it could not be read.
const char* q5Kernel_GetKernelDir();

namespace orvix::kernel {
// The captured text behind q5Kernel_GetKernelDir, for the kernel server.
const char* CapturedKernelDir();
}  // namespace orvix::kernel
