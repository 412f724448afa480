/*
 * Starts and stops the kernel and offers its frame figures as flat functions. _InitKernelSystem
 * fetches the server, and InitKernelSystem then initialises it before setting up the script slot,
 * the locale and the code pages. Each flat function fetches the server anew and, when there is
 * none, does nothing or answers 0.
 */
#include "orvix/kernel/kernel_start.h"

#include <atomic>

#include "orvix/kernel/codepage.h"
#include "orvix/kernel/core_config.h"
#include "orvix/kernel/kernel_hooks.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/res_loader.h"
#include "platform/locale.h"

namespace orvix::kernel {
namespace {

std::atomic<std::thread::id>& mainThread() {
  static std::atomic<std::thread::id> id{};
  return id;
}

}  // namespace

// Before InitKernelSystem has run this is the default id, which equals that of no running thread.
std::thread::id MainThreadId() { return mainThread().load(std::memory_order_acquire); }

// The global locale is never switched to the user's: numbers keep the "C"
// convention everywhere (configuration files, scripts, logs), and the
// user's code set is read through a private locale object instead.
bool InitKernelSystem(q5KernelServer& server) {
  // Stored first, so that whatever Initialize and the hook run already sees the main thread's id.
  mainThread().store(std::this_thread::get_id(), std::memory_order_release);
  // Initialize answers false when the server is already initialised; that is no failure here, and
  // the remaining steps run again.
  server.Initialize();
  if (auto allocSlot = GetKernelScriptHooks().allocScriptStateSlot) allocSlot();

  platform::initialiseProcessLocale();
  const std::string localeName = platform::userLocaleName();
  SetSystemCodePage(platform::systemCodePage());

  // A value of 0 leaves the internal code page as it was.
  const int32_t internalCodePage = CoreConfig::instance().getIntegerVar("codepage_internal");
  if (internalCodePage != 0) SetInternalCodePage(internalCodePage);

  LogInfo("[_InitKernelSystem]local = %s (%d), interal codepage=%d \r\n", localeName.c_str(),
          GetSystemCodePage(), GetInternalCodePage());
  LogInfo("Orvix kernel initialized.\n");
  return true;
}

}  // namespace orvix::kernel

using orvix::kernel::q5KernelServer;

bool _InitKernelSystem() {
  q5KernelServer* server = q5Kernel_GetKernelServer();
  return server == nullptr || orvix::kernel::InitKernelSystem(*server);
}

void _ShutdownKernelSystem() {
  // The loader stops first, while the file system and the object factory that Shutdown destroys
  // still exist.
  orvix::kernel::ResLoader::instance().stop();
  if (q5KernelServer* server = q5Kernel_GetKernelServer()) server->Shutdown();
}

void q5Kernel_UpdateFrame() {
  if (q5KernelServer* server = q5Kernel_GetKernelServer()) server->UpdateFrame();
}

uint32_t FrameTick() {
  q5KernelServer* server = q5Kernel_GetKernelServer();
  return server ? server->GetLastTick() : 0;
}

uint32_t q5Kernel_GetFrameInterval() {
  q5KernelServer* server = q5Kernel_GetKernelServer();
  return server ? server->GetFrameInterval() : 0;
}

uint32_t q5Kernel_GetFrameCount() {
  q5KernelServer* server = q5Kernel_GetKernelServer();
  return server ? server->GetFrameCount() : 0;
}
