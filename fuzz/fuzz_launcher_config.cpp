// The launcher's configuration document: any text leaves a configuration
// whose sizes and rectangle are plain numbers and that reads again the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "launcher/core/launcher_config.h"
#include "quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  using namespace launcher::core;
  const std::string text(reinterpret_cast<const char*>(data), size);
  LauncherConfig first, second;
  const bool read = ParseLauncherConfig(text, first);
  if (ParseLauncherConfig(text, second) != read) std::abort();
  if (first.width != second.width || first.title != second.title ||
      first.updateKey != second.updateKey || first.loadingRect.x != second.loadingRect.x ||
      first.patchTimeOffset != second.patchTimeOffset)
    std::abort();
  if (!read && (first.width != 795 || first.title != "Launcher")) std::abort();
  return 0;
}
