// Launch parameters and the settings they carry.
#include "client/shell/launch_params.h"

#include <string.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>

#include "orvix/kernel/core_config.h"
#include "orvix/kernel/ext_packs.h"
#include "orvix/kernel/key_values.h"
#include "orvix/kernel/vfs/remote_fs_util.h"
#include "orvix/netio/connection_pool.h"
#include "orvix/netio/http_download.h"

namespace client::shell {

namespace {

// Turns the launch text into named values and copies the known ones into LaunchSettings, the core
// configuration and the downloader. Parse fills the value map, Get and Wipe look a name up in
// lower case, and ApplyLaunchParams reads the entries one by one, so Parse has to come first.
// ApplyLaunchParams also erases the password entry, so a second run on the same parameters leaves
// autoLogin false. FormatDownloadSpeed stands apart and only makes display text.
std::string lowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Trims the space character alone; tabs and line ends stay. Empty or all-space text has no first
// character to start from and gives an empty string.
std::string trimSpaces(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Splits "key<sep>value<end>" pairs as the kernel's SplitKeyValues does,
// but keeps them all in order, so that the first of a name can win.
std::vector<std::pair<std::string, std::string>> splitPairs(const std::string& text, char separator,
                                                            char end) {
  // With '@' and '+', "a@1+b@2" gives (a, 1) and (b, 2). Leading end characters are skipped, and a
  // last piece with no separator stops the loop and is dropped.
  std::vector<std::pair<std::string, std::string>> pairs;
  size_t at = text.find_first_not_of(end);
  while (at != std::string::npos && at < text.size()) {
    const size_t sep = text.find(separator, at);
    if (sep == std::string::npos) break;
    size_t stop = text.find(end, sep + 1);
    // The last value needs no end character: it runs to the end of the text, and the next start
    // then lies past the text and ends the loop.
    if (stop == std::string::npos) stop = text.size();
    pairs.emplace_back(text.substr(at, sep - at), text.substr(sep + 1, stop - sep - 1));
    at = stop + 1;
  }
  return pairs;
}

}  // namespace

void LaunchParams::Parse(const std::string& text) {
  // Values of an earlier Parse are filled with zero characters and dropped, so nothing of them
  // mixes with the new text.
  for (auto& entry : values_) std::fill(entry.second.begin(), entry.second.end(), '\0');
  values_.clear();
  // One separator serves the whole text: "game_server_ip:" anywhere in it selects ':' for every
  // pair, otherwise each pair is read with '='.
  const char separator = text.find("game_server_ip:") != std::string::npos ? ':' : '=';
  orvix::kernel::SplitKeyValues(text.c_str(), values_, ';', separator);
}

// The pointer leads into the map and holds until that entry is wiped or Parse runs again. Null
// means the name is absent; an entry with an empty value still gives a pointer.
const std::string* LaunchParams::Get(const std::string& key) const {
  const auto found = values_.find(lowerCase(key));
  return found == values_.end() ? nullptr : &found->second;
}

void LaunchParams::Wipe(const std::string& key) {
  const auto found = values_.find(lowerCase(key));
  if (found == values_.end()) return;
  // The characters are cleared before the erase frees them; a plain memset here could be optimised
  // away, explicit_bzero is not.
  if (!found->second.empty()) explicit_bzero(found->second.data(), found->second.size());
  values_.erase(found);
}

// Reads leading white space, one sign and then digits, and stops at the first other character: "
// 12x" gives 12, "abc" and "" give 0. Numbers out of range end at the int limits.
int LaunchNumber(const std::string& text) {
  size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  long long value = 0;
  for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
    value = value * 10 + (text[at] - '0');
    // The cap after each digit keeps the next multiplication within long long however long the
    // text is. It sits one above INT_MAX so that "-2147483648" can reach INT_MIN; without a minus
    // the clamp below brings it to INT_MAX.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

void ApplyLaunchParams(LaunchParams& params, LaunchSettings& settings) {
  using orvix::kernel::CoreConfig;
  // Only a nonzero number acts. An entry of "0" leaves the setting, the kernel's flag and the
  // configuration as they were and does not switch them off.
  if (const std::string* v = params.Get("skip_validate_filelist"); v && LaunchNumber(*v) != 0) {
    settings.skipValidateFilelist = true;
    orvix::kernel::g_bSkipRemoteCheck = true;
    CoreConfig::instance().setIntegerVar("skip_validate_filelist", 1);
  }
  if (const std::string* v = params.Get("client_patch_version")) {
    settings.haveClientPatchVersion = true;
    settings.clientPatchVersion = *v;
    CoreConfig::instance().setStringVar("client_patch_version", v->c_str());
  }
  if (const std::string* v = params.Get("extpack")) {
    // For "B@x+a@y+b@z" the lower-cased names are b, a and b, so the second b is skipped. The map
    // sorts by name, and the packs are stored and added as a=y, b=x, not in the order of the text.
    std::map<std::string, std::string> packs;
    for (auto& [name, value] : splitPairs(*v, '@', '+')) {
      const std::string key = lowerCase(trimSpaces(name));
      packs.emplace(key, trimSpaces(value));  // a name already there is skipped
    }
    settings.extensionPacks.assign(packs.begin(), packs.end());
    for (const auto& [name, value] : settings.extensionPacks)
      q5Kernel_AddExtPack(name.c_str(), value.c_str());
  }
  if (const std::string* v = params.Get("local_dir")) settings.localFolder = *v;
  if (const std::string* v = params.Get("download_urls")) {
    settings.downloadUrls = *v;
    orvix::netio::SetDownloadSites(v->c_str());
  }
  if (const std::string* v = params.Get("ConnectionCountPerSite")) {
    settings.connectionsPerSite = LaunchNumber(*v);
    orvix::netio::SetDownloadOption("ConnectionCountPerSite", v->c_str());
  }
  if (const std::string* v = params.Get("game_server_ip")) {
    settings.haveServerAddress = true;
    settings.serverAddress = *v;
  }
  if (const std::string* v = params.Get("game_server_port")) {
    settings.haveServerPort = true;
    settings.serverPort = static_cast<uint16_t>(LaunchNumber(*v));
  }
  if (const std::string* v = params.Get("game_server_version")) {
    // Missing parts read as 0.
    int parts[4] = {0, 0, 0, 0};
    std::sscanf(v->c_str(), "%d.%d.%d.%d", &parts[0], &parts[1], &parts[2], &parts[3]);
    settings.haveClientVersion = true;
    settings.clientVersion = (static_cast<uint32_t>(parts[0] & 0xFF) << 24) |
                             (static_cast<uint32_t>(parts[1] & 0xFF) << 16) |
                             (static_cast<uint32_t>(parts[2] & 0xFF) << 8) |
                             static_cast<uint32_t>(parts[3] & 0xFF);
  }
  if (const std::string* v = params.Get("encrypt")) {
    settings.haveEncrypt = true;
    settings.encrypt = LaunchNumber(*v) != 0;
  }
  // Automatic login needs both entries. An account alone is stored without it, and a password
  // without an account is not taken into the settings, though its entry is wiped below all the
  // same.
  settings.autoLogin = false;
  if (const std::string* account = params.Get("account")) {
    settings.account = *account;
    if (const std::string* password = params.Get("pwd")) {
      settings.password = *password;
      settings.autoLogin = true;
    }
  }
  // The connection keeps the only copy of the password.
  params.Wipe("pwd");
  if (const std::string* v = params.Get("not_embed"); v && LaunchNumber(*v) != 0)
    settings.embed = false;
#if CV_CLIENT_TEST_SETTINGS
  if (const std::string* v = params.Get("test_connection_check_interval"))
    settings.testConnectionCheckInterval = std::max(0, LaunchNumber(*v));
  if (const std::string* v = params.Get("test_hold_camera"))
    settings.testHoldCamera = LaunchNumber(*v) != 0;
  if (const std::string* v = params.Get("test_loading_seconds"))
    settings.testLoadingSeconds = static_cast<float>(std::clamp(LaunchNumber(*v), 0, 600));
#endif
}

// The units are decimal: 999 is still shown in Bps, 1000 is the first value in KBps and 1000000
// the first in MBps.
std::string FormatDownloadSpeed(uint32_t v) {
  char text[40];
  if (v >= 1000000)
    std::snprintf(text, sizeof text, "%u.%u MBps", v / 1000000, (v % 1000000) / 1000);
  else if (v >= 1000)
    std::snprintf(text, sizeof text, "%u.%u KBps", v / 1000, v % 1000);
  else
    std::snprintf(text, sizeof text, "%u Bps", v);
  return text;
}

}  // namespace client::shell
