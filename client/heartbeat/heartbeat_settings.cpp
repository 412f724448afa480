// The heartbeat's settings, the launch-parameter rules and the token.
#include "client/heartbeat/heartbeat_settings.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "orvix/kernel/core_config.h"
#include "orvix/kernel/md5.h"

namespace client::heartbeat {

namespace {
constexpr const char kAccountMark[] = "@@hb";
constexpr size_t kAccountMarkLength = sizeof kAccountMark - 1;
constexpr const char kFromLyPrefix[] = "ws_";

// Null means the store lacks the setting; any other text, even an empty one, replaces the value.
void takeSetting(const orvix::kernel::CoreConfig& config, const char* name, std::string& value) {
  if (const char* text = config.getStringVar(name)) value = text;
}

// Signs, spaces and empty text fail too, so the port parser hands strtol nothing but digits.
bool allDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}
}  // namespace

void LoadHeartbeatSettings(const orvix::kernel::CoreConfig& config, HeartbeatSettings& settings) {
  takeSetting(config, kHostSetting, settings.host);
  takeSetting(config, kPortSetting, settings.port);
  takeSetting(config, kPubKeySetting, settings.pubKey);
  takeSetting(config, kSignKeySetting, settings.signKey);
}

std::string HeartbeatAccount(const std::string& account) {
  // The length test is strict, so an account that is just "@@hb" stays whole instead of becoming
  // empty; "player@@hb" becomes "player".
  if (account.size() > kAccountMarkLength &&
      account.compare(account.size() - kAccountMarkLength, kAccountMarkLength, kAccountMark) == 0)
    return account.substr(0, account.size() - kAccountMarkLength);
  return account;
}

std::string HeartbeatFromLy(const std::string& parameter) {
  // "ts" becomes "ws_ts" and "ws_ts" stays. A bare "ws_" has only 3 characters, so it becomes
  // "ws_ws_".
  if (parameter.size() < 4 || parameter.rfind(kFromLyPrefix, 0) != 0)
    return kFromLyPrefix + parameter;
  return parameter;
}

bool ParseHeartbeatInterval(const std::string& text, float& seconds) {
  const char* begin = text.c_str();
  char* end = nullptr;
  // strtod sets errno on a range error but does not reset it on success, so an old ERANGE would
  // refuse good text.
  errno = 0;
  const double value = std::strtod(begin, &end);
  if (end == begin || errno == ERANGE) return false;
  const float asFloat = static_cast<float>(value);
  // Tested after narrowing, because a positive double can become 0 as a float: 1e-60 does, and is
  // refused here.
  if (!std::isfinite(asFloat) || !(asFloat > 0.0f)) return false;
  seconds = asFloat;
  return true;
}

bool ParseHeartbeatPort(const std::string& text, uint16_t& port) {
  // Five digits cannot overflow a long. "00080" passes as 80, while "000080" is refused for its
  // length.
  if (!allDigits(text) || text.size() > 5) return false;
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (value < 1 || value > 65535) return false;
  port = static_cast<uint16_t>(value);
  return true;
}

std::string HeartbeatToken(const HeartbeatSettings& settings, const std::string& timeText) {
  // The parts are hashed in this order without separators; another order gives another token.
  orvix::kernel::MD5Context context;
  orvix::kernel::MD5Init(&context);
  for (const std::string* part :
       {&settings.pubKey, &settings.signKey, &settings.account, &timeText})
    orvix::kernel::MD5Update(&context, part->data(), part->size());
  uint8_t digest[16];
  orvix::kernel::MD5Final(digest, &context);
  std::string token;
  // Two digits and the terminator. The precision pads small bytes, 0x0a to "0a", so 16 bytes give
  // 32 characters.
  char hex[3];
  for (uint8_t byte : digest) {
    std::snprintf(hex, sizeof hex, "%.2x", byte);
    token += hex;
  }
  return token;
}

}  // namespace client::heartbeat
