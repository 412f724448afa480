// Reading "homeconfig.xml".
#include "client/game/home/home_config.h"

#include <tinyxml.h>

#include <cctype>
#include <charconv>
#include <cstdio>

#include "client/data/data_files.h"
#include "client/data/string_res.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/xml_text.h"

namespace cvgame::home {
namespace {

// The value starts as the fallback and ReadWholeInt32 writes it only on success, so a missing
// attribute and a malformed one such as "12x" both give the fallback.
int32_t attributeOr(const TiXmlElement& element, const char* name, int32_t fallback) {
  int32_t value = fallback;
  ReadWholeInt32(element.Attribute(name), value);
  return value;
}

void readLevels(const TiXmlElement& root, HomeConfig& config) {
  const TiXmlElement* map = root.FirstChildElement("mapConfig");
  if (map == nullptr) return;
  for (const TiXmlElement* level = map->FirstChildElement("level"); level != nullptr;
       level = level->NextSiblingElement("level")) {
    // A level without a readable style is stored under -1, and a repeated style overwrites the
    // earlier entry's two fields.
    HomeLevel& entry = config.levels[attributeOr(*level, "style", -1)];
    const char* gui = level->Attribute("gui");
    // A missing attribute is a null pointer, which must not be assigned to a std::string.
    entry.gui = gui != nullptr ? gui : "";
    entry.levelId = attributeOr(*level, "levelid", 0);
  }
}

void readUnits(const TiXmlElement& root, HomeConfig& config) {
  const TiXmlElement* units = root.FirstChildElement("homeunit");
  if (units == nullptr) return;
  // Units without a readable id share the key -1, and for a repeated id the last value stays.
  for (const TiXmlElement* unit = units->FirstChildElement("hun"); unit != nullptr;
       unit = unit->NextSiblingElement("hun"))
    config.units[attributeOr(*unit, "id", -1)] = attributeOr(*unit, "value", -1);
}

// Gives 0 when the element or its id is missing. HomeKeys::item never returns an item with id 0,
// so an unconfigured key matches nothing in getKeyZone.
int32_t keyId(const TiXmlElement& root, const char* name) {
  const TiXmlElement* key = root.FirstChildElement(name);
  return key != nullptr ? attributeOr(*key, "id", 0) : 0;
}

}  // namespace

// Reads a decimal number that fills the whole text apart from surrounding blanks, and writes value
// only on success. " +7 " gives 7, while "7 8", "12x", an all-blank text and 2147483648 are
// refused.
bool ReadWholeInt32(const char* text, int32_t& value) {
  if (text == nullptr) return false;
  std::string_view digits(text);
  // The cast is needed because isspace is undefined for negative char values, which bytes above
  // 127 can be.
  while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.front())))
    digits.remove_prefix(1);
  while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.back())))
    digits.remove_suffix(1);
  // from_chars accepts a minus but no plus, so one plus is removed by hand. A digit must then
  // follow, otherwise "+-5" would be read as -5.
  const bool plus = !digits.empty() && digits.front() == '+';
  if (plus) digits.remove_prefix(1);
  if (digits.empty() || (plus && !std::isdigit(static_cast<unsigned char>(digits.front()))))
    return false;
  int32_t read = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), read);
  // The error covers text that is no number or does not fit; the end test catches characters left
  // after the digits.
  if (error != std::errc() || end != digits.data() + digits.size()) return false;
  value = read;
  return true;
}

bool ReadHomeConfigText(std::string_view text, const char* source, HomeConfig& config) {
  // Cleared before parsing, so a failed read leaves the defaults and nothing of an earlier
  // configuration.
  config = HomeConfig{};
  TiXmlDocument document;
  const bool parsed = orvix::kernel::ParseXmlText(document, text, source);
  const TiXmlElement* root = document.RootElement();
  if (!parsed || root == nullptr) {
    orvix::kernel::LogError("[ClientHome::loadConfig]read home config %s failed\n", source);
    return false;
  }
  readLevels(*root, config);
  readUnits(*root, config);
  config.chiefKeyId = keyId(*root, "keychief");
  config.subKeyId = keyId(*root, "keysub");
  config.vipChiefKeyId = keyId(*root, "gychiefkey");
  config.vipSubKeyId = keyId(*root, "gysubkey");
  return true;
}

// Returns a usable configuration in any case: if the file cannot be read or parsed, it holds the
// defaults, and the zone names are filled in only after a successful parse.
HomeConfig LoadHomeConfig() {
  HomeConfig config;
  const std::string path = cvdata::DataFilePath(kHomeConfigFile);
  std::string bytes;
  cvdata::FileFailureLog log;
  if (cvdata::ReadVirtualFile(path.c_str(), bytes, log) != cvdata::ReadResult::Read) {
    orvix::kernel::LogInfo("[ClientHome::loadConfig]open home config %s failed\n", path.c_str());
    return config;
  }
  if (!ReadHomeConfigText(bytes, path.c_str(), config)) return config;
  cvdata::StringRes& strings = cvdata::StringRes::instance();
  for (int32_t zone : kNamedHomeZones) {
    // The longest result is 10 characters of prefix, 11 of a negative number and the final zero,
    // 22 in all, so the key always fits. Zone 3 asks for HOME_ZONE_3.
    char key[32];
    std::snprintf(key, sizeof key, "%s%d", "HOME_ZONE_", zone);
    config.zoneNames[zone] = strings.getString(key);
  }
  return config;
}

}  // namespace cvgame::home
