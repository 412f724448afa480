// The launch-parameter text from the launch block, parsed and applied.
// Every key is lower-case, trimmed of spaces and free of the pair's
// separator; applying leaves no password among the parameters; a second
// parse of the same text gives the same map. The web heartbeat's values
// from the same text: the account loses at most a trailing "@@hb", "from_ly"
// always begins with "ws_" and ends with the parameter, an interval taken
// is positive and finite, a port taken is 1 to 65535, and the token is 32
// lower-case hexadecimal digits.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "client/heartbeat/heartbeat_settings.h"
#include "client/shell/launch_params.h"
#include "orvix/kernel/ext_packs.h"
#include "quiet_log.h"

namespace {

void checkHeartbeatValues(const client::shell::LaunchParams& params) {
  using namespace client::heartbeat;
  auto value = [&params](const char* key) {
    const std::string* found = params.Get(key);
    return found != nullptr ? *found : std::string();
  };
  HeartbeatSettings settings;
  const std::string account = value("account");
  settings.account = HeartbeatAccount(account);
  if (settings.account != account &&
      !(account.size() > 4 && account.compare(account.size() - 4, 4, "@@hb") == 0 &&
        settings.account == account.substr(0, account.size() - 4)))
    std::abort();
  const std::string fromLy = value("from_ly");
  const std::string sent = HeartbeatFromLy(fromLy);
  if (sent.rfind("ws_", 0) != 0 || sent.size() < fromLy.size() ||
      sent.compare(sent.size() - fromLy.size(), fromLy.size(), fromLy) != 0)
    std::abort();
  float seconds = kDefaultIntervalSeconds;
  if (ParseHeartbeatInterval(value("heart_beat_time"), seconds) &&
      (!std::isfinite(seconds) || !(seconds > 0.0f)))
    std::abort();
  uint16_t port = 0;
  if (ParseHeartbeatPort(value("heart_beat_port"), port) && port == 0) std::abort();
  const std::string token = HeartbeatToken(settings, value("heart_beat_time"));
  if (token.size() != 32) std::abort();
  for (char c : token)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) std::abort();
}

}  // namespace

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
  checkHeartbeatValues(params);
  LaunchSettings settings;
  // Each input starts without the packs an earlier one registered.
  orvix::kernel::ClearExtPacksForTesting();
  ApplyLaunchParams(params, settings);
  if (params.Get("pwd") != nullptr) std::abort();
  // Every pack the text names is registered, in lower case.
  for (const auto& [name, value] : settings.extensionPacks) {
    if (name.empty()) continue;
    if (q5Kernel_AddExtPack(name.c_str(), "1")) std::abort();
  }
  if (settings.autoLogin && (again.Get("account") == nullptr || again.Get("pwd") == nullptr))
    std::abort();
  return 0;
}
