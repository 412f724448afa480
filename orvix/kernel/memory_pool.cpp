// The memory pools' shared crash-dump hook.
#include "orvix/kernel/memory_pool.h"

namespace orvix::kernel::memory_pool_detail {

DumpHook& dumpHook() {
  static DumpHook hook = nullptr;
  return hook;
}

}  // namespace orvix::kernel::memory_pool_detail
