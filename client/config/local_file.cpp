// The write bit of the player's files in the local folder.
#include "client/config/local_file.h"

#include <filesystem>

#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/logger.h"
#include "platform/files.h"

namespace client::config {
namespace {

// The operating system's path of a virtual path; empty when it has none.
std::string realPath(const std::string& virtualPath) {
  char buffer[4096];
  if (!q5Kernel_MountedPathToReal(virtualPath.c_str(), buffer, sizeof buffer)) return {};
  return buffer;
}

// Whether the file's folder lies inside the folder (both resolved).
bool insideFolder(const std::string& file, const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path root = fs::weakly_canonical(folder, error);
  if (error || root.empty()) return false;
  const fs::path parent = fs::weakly_canonical(fs::path(file).parent_path(), error);
  if (error) return false;
  const std::string rootText = root.string();
  const std::string parentText = parent.string();
  if (parentText == rootText) return true;
  const std::string prefix = rootText.back() == '/' ? rootText : rootText + "/";
  return parentText.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

bool MakeLocalFileWritable(const char* label, const std::string& virtualFile,
                           const std::string& virtualLocalFolder) {
  const std::string file = realPath(virtualFile);
  const std::string local = realPath(virtualLocalFolder);
  if (file.empty() || local.empty() || !platform::fileExists(file.c_str())) return true;
  if (insideFolder(file, local) && platform::makeRegularFileWritable(file.c_str())) return true;
  orvix::kernel::LogInfo("[%s] %s left as it is: not a regular file inside the local folder.\r\n",
                         label, virtualFile.c_str());
  return false;
}

}  // namespace client::config
