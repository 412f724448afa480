#pragma once
// Kernel start-up and shutdown, and the frame clock's flat functions. The
// client calls _InitKernelSystem once, before anything else of the engine,
// and _ShutdownKernelSystem at its very end.
#include <cstdint>
#include <thread>

namespace orvix::kernel {
class q5KernelServer;

// The thread that started the kernel (the main thread), recorded by
// InitKernelSystem; a default id before it ran.
std::thread::id MainThreadId();

// Start-up on a given server: initialises it (folders, log file, clock),
// runs the script runtime's slot hook, keeps numbers in the "C" convention,
// takes the system code page from the user's locale and the internal one
// from the configuration integer "codepage_internal" (when not 0), and logs
// both. Always true.
bool InitKernelSystem(q5KernelServer& server);
}  // namespace orvix::kernel

// InitKernelSystem on the process's kernel server; always true.
bool _InitKernelSystem();
// Stops the resource loader's threads, then shuts the kernel server down
// (script manager hook, root file system, factory). Objects still alive are
// not released; the log file stays open until process exit.
void _ShutdownKernelSystem();

// One frame update of the kernel's frame clock; main thread, once per frame.
void q5Kernel_UpdateFrame();
// The tick (milliseconds) of the latest frame update.
uint32_t FrameTick();
// The difference between the two latest frame updates, milliseconds.
uint32_t q5Kernel_GetFrameInterval();
// Frame updates since start.
uint32_t q5Kernel_GetFrameCount();
