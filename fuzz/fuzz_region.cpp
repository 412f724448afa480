// Region XML from outside: any bytes must load or fail cleanly, and lookups
// on whatever loaded stay within the tree: a region found for a point is one
// of the manager's own, holds the point, and none of its children does (it
// is the most nested); no region is found where no top region holds the
// point; the centre of a box that lies inside all its ancestors' boxes
// finds a region; and every region that loaded has a finite box (bounds
// such as "nan" or "inf" are refused), so no distance is NaN.
#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "orvix/kernel/logger.h"
#include "orvix/kernel/region.h"
#include "orvix/kernel/xml_text.h"
#include "quiet_log.h"

namespace {

using orvix::kernel::CRegion;
using orvix::kernel::CRegionManager;

bool holds(const CRegion* region, const float point[3]) {
  return region->getDistance(point, nullptr);
}

// Whether the region hangs below the manager's root.
bool inTree(CRegionManager& manager, const CRegion* region) {
  for (int steps = 0; region != nullptr && steps < 100000; ++steps, region = region->parent())
    if (region == &manager.root()) return true;
  return false;
}

void checkLookup(CRegionManager& manager, const float point[3], int startIndex) {
  const CRegion* found = manager.findRegion(point, startIndex);
  if (found == nullptr) {
    for (const CRegion* top : manager.root().children())
      if (holds(top, point)) __builtin_trap();
    return;
  }
  if (found == &manager.root() || !inTree(manager, found) || !holds(found, point)) __builtin_trap();
  for (const CRegion* child : found->children())
    if (holds(child, point)) {
      std::fprintf(stderr, "region %d found, but its child %d also holds the point\n",
                   found->index(), child->index());
      __builtin_trap();
    }
}

bool heldByAncestors(const CRegion* region, const float point[3]) {
  for (; region != nullptr; region = region->parent())
    if (!holds(region, point)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  TiXmlDocument document;
  orvix::kernel::ParseXmlText(document, text, "the fuzz input");
  CRegionManager manager;
  if (TiXmlElement* root = document.RootElement()) manager.initRegions(root);
  std::vector<std::vector<float>> points = {{0, 0, 0}, {5, 5, 5}, {-1e6f, 3, 1e6f}};
  for (const auto& [index, region] : manager.regions()) {
    float distance = 0;
    region->getDistance(points[1].data(), &distance);
    if (distance != distance) __builtin_trap();
  }
  std::vector<int> indices = {-1, 1};
  for (const auto& [index, region] : manager.regions()) {
    if (points.size() >= 64) break;
    const float* c = region->centre();
    points.push_back({c[0], c[1], c[2]});
    indices.push_back(index);
    if (!inTree(manager, region)) __builtin_trap();
    if (!region->hasFiniteBox()) {
      std::fprintf(stderr, "region %d loaded with a bound that is not finite\n", index);
      __builtin_trap();
    }
    if (heldByAncestors(region, c) && manager.findRegion(c, -1) == nullptr) __builtin_trap();
  }
  for (const auto& point : points)
    for (size_t i = 0; i < indices.size() && i < 8; ++i)
      checkLookup(manager, point.data(), indices[i]);
  return 0;
}
