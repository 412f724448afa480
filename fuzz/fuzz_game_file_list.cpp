// The page's game-file list: every accepted name is a plain relative path
// that stays below the system folder, and its remote name has no byte that
// would need escaping.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "launcher/core/game_file_list.h"
#include "quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  using namespace launcher::core;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<PatchFileEntry> files;
  if (!ParseGameFileList(text, 28800, files)) {
    if (!files.empty()) std::abort();
    return 0;
  }
  for (const PatchFileEntry& entry : files) {
    std::string again = entry.name;
    if (!CheckGameFileName(again) || again != entry.name) std::abort();
    if (entry.name.find('\\') != std::string::npos || entry.name.front() == '/') std::abort();
    if (("/" + entry.name + "/").find("/../") != std::string::npos) std::abort();
    for (const char c : RemoteGameFileName(entry.name, 0x01000001))
      if (c == ' ' || c == '?' || c == '#' || static_cast<unsigned char>(c) >= 0x80) std::abort();
  }
  return 0;
}
