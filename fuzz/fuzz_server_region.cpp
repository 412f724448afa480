// Region XML with the game attributes from outside, loaded through the
// region manager as game regions: any bytes load or fail cleanly. Every
// region that loaded is a game region; its effective PK flag is its own
// when above 0 or one of its game-region ancestors'; its land is -1 or a
// region of level 1 above it; each tomb list has one point per entry of its
// text (none for an empty text); and every property reads back.
#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "orvix/kernel/xml_text.h"
#include "quiet_log.h"
#include "zephrin/server_region.h"

namespace {

using orvix::kernel::CRegion;
using zephrin::CServerRegion;

void check(bool condition) {
  if (!condition) __builtin_trap();
}

size_t entriesOf(const char* text) {
  if (text == nullptr || *text == 0) return 0;
  std::string rest(text);
  if (rest.back() != ';') rest.push_back(';');
  size_t entries = 0;
  for (char c : rest) entries += c == ';' ? 1 : 0;
  return entries;
}

bool flagHeldAbove(const CServerRegion* region, int32_t flag) {
  for (; region != nullptr; region = region->getServerParent())
    if (region->property().getProperty(zephrin::REGION_PRO_FLAG_PK) == flag) return true;
  return false;
}

void checkRegion(const CServerRegion& region, TiXmlElement* element) {
  const int32_t flag = region.getFlagPK();
  check(flag >= 0);
  if (flag > 0) check(flagHeldAbove(&region, flag));
  for (uint32_t i = 0; i < zephrin::REGION_PRO_COUNT; ++i) region.property().getProperty(i);
  const int land = zephrin::levelIdOf(&region);
  if (land != -1) {
    bool found = false;
    for (const CRegion* up = &region; up != nullptr; up = up->parent())
      found = found || (up->index() == land && up->depth() == zephrin::REGION_LEVEL_LAND);
    check(found);
  }
  if (element == nullptr) return;
  const char* names[3] = {"tomb", "tomb1", "tomb2"};
  for (int list = 0; list < 3; ++list)
    check(region.tombs(list).size() == entriesOf(element->Attribute(names[list])));
}

// The index a region element gets, read as the kernel reads it.
int indexOf(TiXmlElement* element) {
  const char* text = element->Attribute("index");
  return text != nullptr ? static_cast<int>(std::strtol(text, nullptr, 10)) : 0;
}

void countIndices(TiXmlElement* parent, std::map<int, int>& counts) {
  for (TiXmlElement* element = parent->FirstChildElement("region"); element != nullptr;
       element = element->NextSiblingElement("region")) {
    ++counts[indexOf(element)];
    countIndices(element, counts);
  }
}

// An element whose index no other element uses names the region it made.
void walk(zephrin::CServerRegionManager& manager, TiXmlElement* parent,
          const std::map<int, int>& counts) {
  for (TiXmlElement* element = parent->FirstChildElement("region"); element != nullptr;
       element = element->NextSiblingElement("region")) {
    const int index = indexOf(element);
    if (counts.at(index) == 1)
      if (auto* region = dynamic_cast<CServerRegion*>(manager.getRegion(index)))
        checkRegion(*region, element);
    walk(manager, element, counts);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  TiXmlDocument document;
  orvix::kernel::ParseXmlText(document, text, "the fuzz input");
  zephrin::CServerRegionManager manager;
  TiXmlElement* root = document.RootElement();
  if (root == nullptr) return 0;
  manager.initRegions(root);
  for (const auto& [index, region] : manager.regions()) {
    auto* game = dynamic_cast<CServerRegion*>(region);
    check(game != nullptr);
    checkRegion(*game, nullptr);
  }
  std::map<int, int> counts;
  countIndices(root, counts);
  walk(manager, root, counts);
  return 0;
}
