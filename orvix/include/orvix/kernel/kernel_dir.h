#pragma once
// The kernel directory: the folder the kernel's own files (configuration,
// logs, crash reports) are found in by default.

// The process's working directory as it was at the first call; the text
// stays the same (and valid) for the rest of the process, even when the
// working directory changes later. Empty when it could not be read.
const char* q5Kernel_GetKernelDir();
