// The installation's folders that plug-ins are loaded from.
#include "orvix/kernel/plugin_folders.h"

#include "platform/paths.h"

namespace orvix::kernel {
namespace {

// True when path names something below folder (not folder itself).
bool isBelow(const std::string& path, const std::string& folder) {
  return !folder.empty() && path.size() > folder.size() + 1 &&
         path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

}  // namespace

std::string ProgramFolder() {
  const std::string program = platform::programPath();
  const size_t cut = program.rfind('/');
  if (cut == std::string::npos) return {};
  return platform::resolvedPath(cut == 0 ? "/" : program.substr(0, cut), "");
}

std::string PluginFolder() {
  const std::string folder = ProgramFolder();
  if (folder.empty()) return {};
  return (folder == "/" ? folder : folder + "/") + kPluginFolderName;
}

std::string AllowedPluginPath(const std::string& file) {
  const std::string programFolder = ProgramFolder();
  if (file.empty() || programFolder.empty()) return {};
  const std::string path = platform::resolvedPath(file, programFolder);
  const std::string pluginFolder = platform::resolvedPath(PluginFolder(), "");
  const bool inProgramFolder =
      isBelow(path, programFolder) && path.find('/', programFolder.size() + 1) == std::string::npos;
  if (inProgramFolder || isBelow(path, pluginFolder)) return path;
  return {};
}

}  // namespace orvix::kernel
