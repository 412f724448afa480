#pragma once
// The web heartbeat's settings and the rules by which the launch parameters
// change them. Host, port, "pub_key" and the signing key belong to the
// deployment: they are text settings of coreconfig.xml, and the program
// holds no key of its own (host and keys are empty until the deployment
// sets them).
#include <cstdint>
#include <string>

namespace orvix::kernel {
class CoreConfig;
}

namespace client::heartbeat {

inline constexpr const char* kDefaultUri = "/pellam/heartbeat_port";
inline constexpr float kDefaultIntervalSeconds = 290.0f;

// The coreconfig.xml text settings of the deployment.
inline constexpr const char* kHostSetting = "heart_beat_host";
inline constexpr const char* kPortSetting = "heart_beat_port";
inline constexpr const char* kPubKeySetting = "heart_beat_pub_key";
inline constexpr const char* kSignKeySetting = "heart_beat_sign_key";

struct HeartbeatSettings {
  std::string host;
  std::string port = "80";
  std::string uri = kDefaultUri;
  std::string pubKey;  // the "pub_key" value
  std::string sid = "0";
  std::string areaSign = "s0";
  std::string fromLy = "ws_ts";
  std::string signKey;
  std::string account;
  float intervalSeconds = kDefaultIntervalSeconds;
};

// Takes the deployment's settings from the store; a setting the store lacks
// keeps its value.
void LoadHeartbeatSettings(const orvix::kernel::CoreConfig& config, HeartbeatSettings& settings);

// The account as sent: an account longer than 4 characters that ends with
// "@@hb" loses those 4 characters.
std::string HeartbeatAccount(const std::string& account);
// The "from_ly" value as sent: "ws_" followed by the parameter when it is
// shorter than 4 characters or does not begin with "ws_", else unchanged.
std::string HeartbeatFromLy(const std::string& parameter);
// "heart_beat_time": decimal seconds, fractions allowed. False for text that
// is not a positive finite number (seconds untouched).
bool ParseHeartbeatInterval(const std::string& text, float& seconds);
// The port as a number; false for text that is not a decimal number from 1
// to 65535.
bool ParseHeartbeatPort(const std::string& text, uint16_t& port);
// The MD5 digest of pub_key + signing key + account + time text as 32
// lower-case hexadecimal digits.
std::string HeartbeatToken(const HeartbeatSettings& settings, const std::string& timeText);

}  // namespace client::heartbeat
