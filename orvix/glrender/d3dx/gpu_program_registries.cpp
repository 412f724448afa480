// The macro and include registries of GPU programs.
#include "gpu_program_registries.h"

namespace orvix::glrender {

void ShaderTextRegistry::set(const std::string& name, const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  texts_[name] = text;
}

// On a miss `text` is left untouched, so only the return value tells a missing entry from one
// stored as empty.
bool ShaderTextRegistry::copyOf(const std::string& name, std::string& text) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = texts_.find(name);
  if (found == texts_.end()) return false;
  text = found->second;
  return true;
}

// The vector is built before the lock is let go, so it is one consistent state of the map; a later
// set() does not show in it.
std::vector<std::pair<std::string, std::string>> ShaderTextRegistry::entries() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return {texts_.begin(), texts_.end()};
}

// Made on the first call, which C++ lets only one thread do, so it can be used from start-up code
// in other files too.
ShaderTextRegistry& ShaderMacroRegistry() {
  static ShaderTextRegistry registry;
  return registry;
}

ShaderTextRegistry& ShaderIncludeRegistry() {
  static ShaderTextRegistry registry;
  return registry;
}

void AddShaderInclude(const char* name, const char* text) {
  if (name != nullptr) ShaderIncludeRegistry().set(name, text != nullptr ? text : "");
}

void AddShaderMacro(const char* name, const char* definition) {
  if (name != nullptr) ShaderMacroRegistry().set(name, definition != nullptr ? definition : "");
}

}  // namespace orvix::glrender
