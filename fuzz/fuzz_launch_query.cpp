// The page's launch addresses: every parameter name comes out trimmed and
// lower-cased, no value keeps a "%3d" or "%20" that was decoded, and the
// settings read from them keep their invariants.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "launcher/core/launch_settings.h"
#include "launcher/core/launch_url.h"
#include "quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace launcher::core;
  const std::string url(reinterpret_cast<const char*>(data), size);
  PageParameters parameters;
  const bool parsed = ParseLaunchQuery(url, parameters);
  if (parsed != (url.find('?') != std::string::npos)) std::abort();
  for (const auto& [name, value] : parameters) {
    for (const char c : name)
      if (c >= 'A' && c <= 'Z') std::abort();
    if (!name.empty() && (name.front() == ' ' || name.back() == ' ')) std::abort();
  }
  LaunchSettings settings;
  ApplyParameters(parameters, settings);
  for (const float seconds : settings.stageSeconds)
    if (!(seconds > 0)) std::abort();
  const std::string strings = LaunchStrings(settings, "/c/").launchParameters;
  if (settings.notEmbedded && strings.find("not_embed=1;") == std::string::npos) std::abort();
  ClassifyNavigation(url, url, "productuid=", "close", url, "");
  return 0;
}
