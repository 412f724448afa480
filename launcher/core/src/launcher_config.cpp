// Reading the launcher's configuration document.
#include "launcher/core/launcher_config.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "orvix/kernel/logger.h"
#include "orvix/kernel/xml_text.h"

namespace launcher::core {

namespace {

// The document that ships inside the program; its addresses point at the
// local sample server that scripts/run starts.
constexpr const char kEmbeddedConfig[] = R"(<?xml version="1.0" encoding="utf-8"?>
<launcher>
  <launcher_ver value="1"/>
  <launcher_title value="Orvix"/>
  <launcher_w value=795/>
  <launcher_h value=600/>
  <launcher_url value="http://127.0.0.1:8080/launcher/index.html"/>
  <loading_url value="http://127.0.0.1:8080/launcher/loading.html"/>
  <loading_rect value="170,560,480,25"/>
  <key_launch value="ovlauncher_startclient"/>
  <key_close value="ovlauncher_close"/>
  <shortcut_dir value="0"/>
  <disable_new_window value="0"/>
  <client_program value="cv_clients"/>
</launcher>
)";

bool readInt(const char* text, int& out) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text) return false;
  out = static_cast<int>(value);
  return true;
}

template <typename Number>
std::function<void(const char*)> number(Number& field) {
  return [&field](const char* text) {
    int value = 0;
    if (readInt(text, value)) field = static_cast<Number>(value);
  };
}

std::function<void(const char*)> text(std::string& field) {
  return [&field](const char* value) { field = value; };
}

void readRect(const char* text, LoadingRect& rect) {
  LoadingRect read;
  if (std::sscanf(text, "%d,%d,%d,%d", &read.x, &read.y, &read.width, &read.height) == 4)
    rect = read;
}

std::map<std::string, std::function<void(const char*)>> readers(LauncherConfig& config) {
  return {
      {"launcher_ver", number(config.launcherVersion)},
      {"launcher_title", text(config.title)},
      {"launcher_w", number(config.width)},
      {"launcher_h", number(config.height)},
      {"launcher_url", text(config.launcherUrl)},
      {"version_url", text(config.versionUrl)},
      {"version_query_url", text(config.versionQueryUrl)},
      {"loading_url", text(config.loadingUrl)},
      {"loading_rect", [&](const char* value) { readRect(value, config.loadingRect); }},
      {"key_launch", text(config.keyLaunch)},
      {"key_close", text(config.keyClose)},
      {"ctrl_ver",
       [](const char* value) {
         orvix::kernel::LogInfo(
             "[LoadLauncherConfig] ctrl_ver %s: no browser plug-in is installed here.\r\n", value);
       }},
      {"shortcut_name", text(config.shortcutName)},
      {"shortcut_dir", number(config.shortcutPlaces)},
      {"shortcutweb_name", text(config.webShortcutName)},
      {"shortcutweb_url", text(config.webShortcutUrl)},
      {"shortcutweb_dir", number(config.webShortcutPlaces)},
      {"disable_new_window",
       [&](const char* value) {
         int flag = 0;
         if (readInt(value, flag)) config.disableNewWindow = flag != 0;
       }},
      {"update_key", text(config.updateKey)},
      {"file_list_key", text(config.fileListKey)},
      {"patch_time_offset", number(config.patchTimeOffset)},
      {"client_program", text(config.clientProgram)},
  };
}

}  // namespace

std::string LauncherConfig::versionFileUrl() const {
  return versionQueryUrl.empty() ? versionUrl + "ver.txt" : versionQueryUrl;
}

const char* EmbeddedConfigText() { return kEmbeddedConfig; }

bool ParseLauncherConfig(const std::string& text, LauncherConfig& out) {
  TiXmlDocument document;
  orvix::kernel::ParseXmlText(document, text, "the launcher configuration");
  const TiXmlElement* root = document.RootElement();
  if (document.Error() || root == nullptr) {
    orvix::kernel::LogError(
        "[LoadLauncherConfig] the configuration does not read: %s, line: %d, col: %d\r\n",
        document.ErrorDesc(), document.ErrorRow(), document.ErrorCol());
    return false;
  }
  const auto byKey = readers(out);
  for (const TiXmlElement* element = root->FirstChildElement(); element != nullptr;
       element = element->NextSiblingElement()) {
    const char* value = element->Attribute("value");
    const auto reader = byKey.find(element->ValueStr());
    if (value != nullptr && reader != byKey.end()) reader->second(value);
  }
  return true;
}

bool LoadLauncherConfig(const std::string& configFile, LauncherConfig& out) {
  if (configFile.empty()) return ParseLauncherConfig(kEmbeddedConfig, out);
  std::ifstream file(configFile, std::ios::binary);
  if (!file) {
    orvix::kernel::LogError("[LoadLauncherConfig] %s cannot be read.\r\n", configFile.c_str());
    return false;
  }
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return ParseLauncherConfig(text, out);
}

}  // namespace launcher::core
