#pragma once
// The launch parameters: "key=value;" pairs (":" for every pair when the
// text holds "game_server_ip:"), keys lower-cased, and what the client
// takes from them. The text is outside input: it comes from the block.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace client::shell {

class LaunchParams {
 public:
  // Clears the map and fills it from the text: leading ";" skipped, key and
  // value trimmed of spaces, the key lower-cased, a later key replacing an
  // earlier value.
  void Parse(const std::string& text);
  // The value of the key (matched in any letter case), or null.
  const std::string* Get(const std::string& key) const;
  // Overwrites the value's bytes and removes the key.
  void Wipe(const std::string& key);
  const std::map<std::string, std::string>& values() const { return values_; }

 private:
  std::map<std::string, std::string> values_;
};

// What ApplyLaunchParams sets, gathered before it reaches its owners (the
// connection, the downloader, the configuration store).
struct LaunchSettings {
  bool skipValidateFilelist = false;
  bool haveClientPatchVersion = false;
  std::string clientPatchVersion;
  // Extension packs as name and value, in the order of their lower-cased
  // names, each name once.
  std::vector<std::pair<std::string, std::string>> extensionPacks;
  std::string localFolder;
  std::string downloadUrls;
  int connectionsPerSite = 0;  // 0: not given
  bool haveServerAddress = false;
  std::string serverAddress;
  bool haveServerPort = false;
  uint16_t serverPort = 0;
  bool haveClientVersion = false;
  uint32_t clientVersion = 0;
  bool haveEncrypt = false;
  bool encrypt = false;
  std::string account;
  std::string password;
  bool autoLogin = false;
  bool embed = true;
  // Only in a test build, from "test_connection_check_interval": the
  // keep-alive interval in milliseconds that replaces the one start-up
  // forces, so that a test sees keep-alives without waiting a minute; 0
  // keeps it.
  int testConnectionCheckInterval = 0;
  // Only in a test build, from "test_hold_camera" (not 0): the world's
  // camera stays where the entry put it, so that a test sees the user's
  // figure move across the window.
  bool testHoldCamera = false;
  // Only in a test build, from "test_loading_seconds" (above 0): the least
  // time a loading screen stays, in seconds, so that a test reading the
  // window sees it on a slow machine; 0 keeps the usual two seconds.
  float testLoadingSeconds = 0.0f;
};

// Applies every known key in its order. The "pwd" value is wiped from the
// parameters once it is copied into settings.
void ApplyLaunchParams(LaunchParams& params, LaunchSettings& settings);

// The C runtime's atoi over the text, without its overflow behaviour: the
// leading decimal number (after blanks and a sign), saturated to int.
int LaunchNumber(const std::string& text);

// "%d.%d MBps", "%d.%d KBps" or "%d Bps" for bytes per second.
std::string FormatDownloadSpeed(uint32_t bytesPerSecond);

}  // namespace client::shell
