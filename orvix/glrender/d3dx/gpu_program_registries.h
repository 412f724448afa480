#pragma once
// The process-wide macro and include registries that program scripts fill
// ("AddShaderMacro", "AddShaderInclude") and every later compile reads.
// Scripts write them on the loader's thread while another program may be
// compiling, so every read and write takes the registry's lock, and
// readers get copies.
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace orvix::glrender {

class ShaderTextRegistry {
 public:
  // Stores the text under the name, replacing an earlier one.
  void set(const std::string& name, const std::string& text);
  // A copy of the text under the name; false when none is registered.
  bool copyOf(const std::string& name, std::string& text) const;
  // Copies of every entry, in name order.
  std::vector<std::pair<std::string, std::string>> entries() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::string> texts_;
};

// The registries of the process, never emptied.
ShaderTextRegistry& ShaderMacroRegistry();
ShaderTextRegistry& ShaderIncludeRegistry();

// The script functions' effect; a null name is ignored, a null text stored
// as empty.
void AddShaderInclude(const char* name, const char* text);
void AddShaderMacro(const char* name, const char* definition);

}  // namespace orvix::glrender
