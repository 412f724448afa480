// The launch-parameter text from the launch block, parsed and applied.
// Every key is lower-case, trimmed of spaces and free of the pair's
// separator; applying leaves no password among the parameters; a second
// parse of the same text gives the same map.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "client/shell/launch_params.h"
#include "quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  using namespace client::shell;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const char separator = text.find("game_server_ip:") != std::string::npos ? ':' : '=';
  LaunchParams params;
  params.Parse(text);
  for (const auto& [key, value] : params.values()) {
    if (key.find(separator) != std::string::npos) std::abort();
    if (!key.empty() && (key.front() == ' ' || key.back() == ' ')) std::abort();
    if (!value.empty() && (value.front() == ' ' || value.back() == ' ')) std::abort();
    for (char c : key)
      if (std::tolower(static_cast<unsigned char>(c)) != static_cast<unsigned char>(c))
        std::abort();
  }
  LaunchParams again;
  again.Parse(text);
  if (again.values() != params.values()) std::abort();
  LaunchSettings settings;
  ApplyLaunchParams(params, settings);
  if (params.Get("pwd") != nullptr) std::abort();
  if (settings.autoLogin && (again.Get("account") == nullptr || again.Get("pwd") == nullptr))
    std::abort();
  return 0;
}
