// The desktop line of a "user-dirs.dirs" file: whatever the file holds, the
// folder read from it is empty or a path below the home folder without a
// trailing "/" or a ".." component.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/user_folders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string folder = platform::ParseDesktopFolder(text, "/home/player");
  if (folder.empty()) return 0;
  if (folder.rfind("/home/player/", 0) != 0) std::abort();
  if ((folder + "/").find("/../") != std::string::npos) std::abort();
  if (folder.size() > 1 && folder.back() == '/') std::abort();
  if (folder.find('"') != std::string::npos || folder.find('\n') != std::string::npos) std::abort();
  return 0;
}
