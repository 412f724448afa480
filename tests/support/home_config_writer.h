#pragma once
// Writes "homeconfig.xml" texts from a home configuration: the levels, the
// units and whichever of the four key elements are asked for. The tests,
// the fuzz target and its seeds share it.
#include <string>

#include "client/game/home/home_config.h"

namespace cvgame::home::test {

inline std::string escapeHomeText(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Which key elements the text holds.
struct HomeKeyElements {
  bool chief = true, sub = true, vipChief = true, vipSub = true;
};

inline std::string homeConfigXml(const HomeConfig& config, HomeKeyElements keys = {}) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n  <mapConfig>\n";
  for (const auto& [style, level] : config.levels)
    xml += "    <level style=\"" + std::to_string(style) + "\" gui=\"" + escapeHomeText(level.gui) +
           "\" levelid=\"" + std::to_string(level.levelId) + "\"/>\n";
  xml += "  </mapConfig>\n  <homeunit>\n";
  for (const auto& [id, value] : config.units)
    xml += "    <hun id=\"" + std::to_string(id) + "\" value=\"" + std::to_string(value) + "\"/>\n";
  xml += "  </homeunit>\n";
  auto key = [&xml](bool wanted, const char* name, int32_t id) {
    if (wanted) xml += std::string("  <") + name + " id=\"" + std::to_string(id) + "\"/>\n";
  };
  key(keys.chief, "keychief", config.chiefKeyId);
  key(keys.sub, "keysub", config.subKeyId);
  key(keys.vipChief, "gychiefkey", config.vipChiefKeyId);
  key(keys.vipSub, "gysubkey", config.vipSubKeyId);
  xml += "  <titledeed id=\"9\"/>\n  <gytitledeed id=\"10\"/>\n";
  return xml + "</root>\n";
}

// A configuration of every kind of entry.
inline HomeConfig sampleHomeConfig() {
  HomeConfig config;
  config.levels = {{1, {"home_small.gui", 301}}, {2, {"home \"large\" & <wide>", 302}}};
  config.units = {{1, 10}, {2, -20}};
  config.chiefKeyId = 16001;
  config.subKeyId = 16002;
  config.vipChiefKeyId = 16003;
  config.vipSubKeyId = 16004;
  return config;
}

}  // namespace cvgame::home::test
