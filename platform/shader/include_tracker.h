#pragma once
// Includes for both front ends: every name resolves through the caller's
// handler (never the file system), a missing name and a chain deeper than
// kMaxIncludeDepth are errors, and the texts opened are kept for the
// result cache's key.
#include <string>
#include <utility>
#include <vector>

#include "platform/shader/shader_program.h"

namespace platform::shader {

class IncludeTracker {
 public:
  explicit IncludeTracker(const IncludeHandler& handler) : handler_(handler) {}

  // The text of `name` at nesting `depth` (1 for an include of the main
  // source); false with an error recorded when it cannot be had.
  bool open(const std::string& name, int depth, std::string& text);

  // Records an error about an opened text that the front end refuses.
  void fail(const std::string& error) { errors_.push_back(error); }

  const std::vector<std::string>& errors() const { return errors_; }
  const std::vector<std::pair<std::string, std::string>>& opened() const { return opened_; }

 private:
  const IncludeHandler& handler_;
  std::vector<std::string> errors_;
  std::vector<std::pair<std::string, std::string>> opened_;
};

}  // namespace platform::shader
