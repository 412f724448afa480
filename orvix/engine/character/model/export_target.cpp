/*
 * Checks a path for parts that could lead elsewhere, and places optimised exports in a "newfile"
 * folder beside their source.
 */
#include "orvix/engine/character/model/export_target.h"

#include "orvix/kernel/flat_files.h"

namespace orvix::engine {

bool LeavesWritableArea(const std::string& path) {
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    // Compares whole parts, split at either slash: "a/../b" is refused, "a..b" is not. A colon
    // covers drive letters such as "C:".
    if (part == ".." || part.find(':') != std::string::npos) return true;
    start = end + 1;
  }
  return false;
}

std::string OptimisedExportTarget(const std::string& file) {
  char folder[260] = {0};
  char name[260] = {0};
  q5Kernel_GetFileDir(file.c_str(), folder, sizeof folder);
  q5Kernel_GetFileName(file.c_str(), name, sizeof name);
  const std::string directory = std::string(folder) + "newfile/";
  q5Kernel_CreateDirectory(directory.c_str());
  return directory + name;
}

}  // namespace orvix::engine
