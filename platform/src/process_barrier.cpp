#include "platform/process_barrier.h"

#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

namespace platform {
namespace {

std::atomic<bool> g_refused{false};

long membarrier(int command) { return syscall(__NR_membarrier, command, 0, 0); }

bool registerProcess() {
  if (g_refused.load()) return false;
  const long offered = membarrier(MEMBARRIER_CMD_QUERY);
  if (offered < 0 || (offered & MEMBARRIER_CMD_PRIVATE_EXPEDITED) == 0) return false;
  return membarrier(MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED) == 0;
}

}  // namespace

bool processBarrierAvailable() {
  static const bool available = registerProcess();
  return available;
}

void processBarrier() { membarrier(MEMBARRIER_CMD_PRIVATE_EXPEDITED); }

bool refuseProcessBarrier() {
  g_refused.store(true);
  return !processBarrierAvailable();
}

}  // namespace platform
