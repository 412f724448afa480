// Resolving includes through the caller's handler.
#include "include_tracker.h"

namespace platform::shader {

bool IncludeTracker::open(const std::string& name, int depth, std::string& text) {
  if (depth > kMaxIncludeDepth) {
    errors_.push_back("include \"" + name + "\" nested deeper than " +
                      std::to_string(kMaxIncludeDepth) + " levels");
    return false;
  }
  if (!handler_ || !handler_(name, text)) {
    // glslang asks again as a system include after a local one fails.
    const std::string error = "include \"" + name + "\" not found";
    if (errors_.empty() || errors_.back() != error) errors_.push_back(error);
    return false;
  }
  if (text.find('\0') != std::string::npos) {
    errors_.push_back("include \"" + name + "\" contains a NUL byte");
    return false;
  }
  opened_.emplace_back(name, text);
  return true;
}

}  // namespace platform::shader
