// The level table's "level.xml" and a region file that its levels name,
// from one input split at its first zero byte, read from a private folder
// mounted in the virtual file system. Oracle: every stored range number is
// finite, every level id of a text that reads whole has a record (a text
// the reader stops in leaves the table empty), each region is entered once
// under its own index, and the derived contour and map rectangles are
// finite.
#include <tinyxml.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "client/data/maps/level_res.h"
#include "data_folder_fuzz.h"
#include "orvix/kernel/number_text.h"
#include "orvix/kernel/xml_text.h"

namespace {

FuzzDataFolder& folder() {
  static FuzzDataFolder disk;
  return disk;
}

void checkRegions(zephrin::CClientRegionManager& regions) {
  std::set<const orvix::kernel::CRegion*> seen;
  for (const auto& [index, region] : regions.regions()) {
    if (region->index() != index || !seen.insert(region).second) std::abort();
    auto* client = dynamic_cast<zephrin::CClientRegion*>(region);
    if (client == nullptr) std::abort();
    const float* contour = client->getContourRange();
    const float* map = client->getMapRange();
    for (int k = 0; k < 4; ++k)
      if (!std::isfinite(contour[k]) || !std::isfinite(map[k])) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool mounted = folder().mount("/fuzzlevels");
  if (!mounted) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  const std::string levelText = input.substr(0, split);
  folder().write("level.xml", levelText);
  folder().write("r.xml", split == std::string::npos ? std::string() : input.substr(split + 1));

  cvdata::CLevelRes table;
  table.GetLevel(0);
  if (!table.isLoaded()) std::abort();
  for (const auto& [id, level] : table.levels()) {
    if (level->id != id) std::abort();
    for (float value : level->range)
      if (!std::isfinite(value)) std::abort();
    checkRegions(level->regions);
  }
  for (float value : table.defaultLevel().range)
    if (!std::isfinite(value)) std::abort();

  TiXmlDocument document;
  if (!orvix::kernel::ParseXmlText(document, levelText, "the fuzz input")) {
    // A text the reader stops in, or one the kernel refuses, leaves the
    // table empty.
    if (!table.levels().empty()) std::abort();
    return 0;
  }
  const TiXmlElement* root = document.FirstChildElement("root");
  for (const TiXmlElement* level = root != nullptr ? root->FirstChildElement("level") : nullptr;
       level != nullptr; level = level->NextSiblingElement("level")) {
    const char* id = level->Attribute("id");
    if (table.levels().count(id != nullptr ? orvix::kernel::ParseIntegerText(id) : 0) == 0)
      std::abort();
  }
  return 0;
}
