#pragma once
// The home configuration of "homeconfig.xml" in the data folder: the
// levels by style, the units, the four key item ids and the zone names.
// A missing or broken file leaves every table empty and every key id 0.
// Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace cvgame::home {

// The file's name in the data folder.
inline constexpr const char* kHomeConfigFile = "homeconfig.xml";

struct HomeLevel {
  std::string gui;  // empty when the element has no "gui"
  int32_t levelId = 0;
  bool operator==(const HomeLevel&) const = default;
};

struct HomeConfig {
  std::map<int32_t, HomeLevel> levels;  // by style
  std::map<int32_t, int32_t> units;     // id to value
  int32_t chiefKeyId = 0;
  int32_t subKeyId = 0;
  int32_t vipChiefKeyId = 0;
  int32_t vipSubKeyId = 0;
  std::map<int32_t, std::string> zoneNames;  // the string table's "HOME_ZONE_<n>"
  bool operator==(const HomeConfig&) const = default;
};

// The zones that have a name: 0 to 11, 100 and 200.
inline constexpr int32_t kNamedHomeZones[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 100, 200};

// A whole decimal 32-bit number (blanks around it and a sign allowed);
// false for anything else, value then unchanged.
bool ReadWholeInt32(const char* text, int32_t& value);

// Reads the levels, units and key ids of a document's text (no zone names).
// Text that is malformed, has no root element or is refused by the kernel
// for its size or nesting logs the Error line naming source and leaves config
// empty; false then.
bool ReadHomeConfigText(std::string_view text, const char* source, HomeConfig& config);

// The whole configuration from the data folder: the file's tables, then the
// zone names from the string table. A file that does not open logs an Info
// line and gives the empty configuration.
HomeConfig LoadHomeConfig();

}  // namespace cvgame::home
