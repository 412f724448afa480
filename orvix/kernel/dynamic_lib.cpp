// A shared library loaded at run time, named without its suffix.
#include "orvix/kernel/dynamic_lib.h"

#include "orvix/kernel/logger.h"
#include "platform/dynamic_library.h"

namespace orvix::kernel {

DynamicLib::DynamicLib(const char* suffix) : suffix_(suffix != nullptr ? suffix : ".so") {}

DynamicLib::~DynamicLib() { DynamicLib::Close(); }

bool DynamicLib::Open(const char* name) {
  Close();
  if (name == nullptr) {
    LogInfo("[DynamicLib::Open] Invalid arguments: 0x%08X.\n", 0u);
    return false;
  }
  return OpenFile(std::string(name) + suffix_);
}

bool DynamicLib::OpenFile(const std::string& path) {
  Close();
  module_ = platform::openLibrary(path.c_str());
  if (module_ == nullptr) return false;
  path_ = path;
  return true;
}

void DynamicLib::Close() {
  if (module_ == nullptr) return;
  platform::closeLibrary(module_);
  module_ = nullptr;
  path_.clear();
}

void* DynamicLib::QuerySymbol(const char* name) {
  if (name == nullptr) {
    LogInfo("[DynamicLib::QuerySymbol] Invalid arguments: 0x%08X.\n", 0u);
    return nullptr;
  }
  if (module_ == nullptr) {
    LogInfo("[DynamicLib::QuerySymbol] Dyamic library not opened.\n");
    return nullptr;
  }
  return platform::librarySymbol(module_, name);
}

}  // namespace orvix::kernel
