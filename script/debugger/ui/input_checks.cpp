#include "input_checks.h"

#include "orvix/kernel/install_tree.h"
#include "orvix/kernel/logger.h"

namespace orvix::script::debugger::ui {
namespace {

constexpr size_t kMaxWatchName = 259;

}  // namespace

std::string BoundedText(std::string_view text, size_t limit) {
  if (text.size() <= limit) return std::string(text);
  size_t end = limit;
  // Step back over continuation bytes to the start of the cut sequence.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end));
}

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool CheckWatchName(std::string_view name) {
  bool ok = !name.empty() && name.size() <= kMaxWatchName;
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ok = false;
  if (!ok)
    kernel::LogError(
        "[ScriptDebugger] a watch name must be 1 to %zu characters without control characters.\r\n",
        kMaxWatchName);
  return ok;
}

bool CheckSourcePath(const std::string& path, const char* caller) {
  if (path.empty()) return false;
  if (path[0] == '/') return kernel::ConfineVirtualPathToKernelDir(path.c_str(), caller);
  return kernel::ConfineToKernelDir(path.c_str(), caller);
}

}  // namespace orvix::script::debugger::ui
