// The memory pools' shared crash-dump hook and type names.
#include "orvix/kernel/memory_pool.h"

#include <cxxabi.h>

#include <cstdlib>

namespace orvix::kernel::memory_pool_detail {

DumpHook& dumpHook() {
  static DumpHook hook = nullptr;
  return hook;
}

std::string typeName(const std::type_info& type) {
  int status = 0;
  char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && readable ? readable : type.name();
  std::free(readable);
  return name;
}

}  // namespace orvix::kernel::memory_pool_detail
