// The world map's picture: the region's rectangle on the dot map, the
// whole region in view and its picture fitted into the window.
#include <cmath>

#include "client/data/maps/client_region.h"
#include "client/hud/maps/map_region_area.h"
#include "client/hud/maps/map_world.h"
#include "client/hud/maps/world_map.h"
#include "orvix/kernel/logger.h"

namespace client::hud {
namespace {

// The picture's share of its parent, in ten-thousandths.
constexpr float kWhole = 10000.0f;
// Layout flags: centred, ten-thousandths of the parent.
constexpr uint32_t kCentredShare = 14;
constexpr uint32_t kSizeShare = 12;

}  // namespace

void CDlgMap::setMap(const char* image, zephrin::CClientRegion* region) {
  if (!dotMap_ || region == nullptr) return;
  const float* range = region->getMapRange();
  SetDotMapRegion(*dotMap_, image, range[0], range[1], range[2], range[3]);
  if (mapWorld().localPlayer() != nullptr) mapWorld().refreshPathOnMaps();
}

void CDlgMap::setMapCamera(int32_t levelId, int32_t regionIndex) {
  zephrin::CClientRegion* region = mapWorld().levelRegion(levelId, regionIndex);
  if (region == nullptr) return;
  const float* range = region->getMapRange();
  const float width = range[2], depth = range[3];
  const std::array<int32_t, 4>& window = WorldMapWindowRect();
  // The picture keeps the region's shape only for a window with height
  // and a region with depth.
  if (window[3] == 0 || !(std::fabs(depth) >= 0.001f) || !std::isfinite(width)) {
    orvix::kernel::LogError("[CDlgMap::setMapCamera] region %d of level %d has no shape.\r\n",
                            regionIndex, levelId);
    return;
  }
  if (dotMap_) dotMap_->setCamera(range[0] + width * 0.5f, range[1] + depth * 0.5f, width, depth);
  fitPicture(width, depth);
  if (nameLabel_) nameLabel_->setCaption(region->getRegionName());
  if (!fineMap_) return;
  const int32_t whole[4] = {0, 0, -1, -1};
  fineMap_->setImageTexelsAllSlots(whole);
  const zephrin::CClientRegion* withMap = region->getRegionHasMap();
  fineMap_->setImageFile(withMap != nullptr ? withMap->map().c_str() : "");
}

void CDlgMap::fitPicture(float width, float depth) {
  if (!fineMap_) return;
  const std::array<int32_t, 4>& window = WorldMapWindowRect();
  const float a = static_cast<float>(window[2]) / static_cast<float>(window[3]);
  const float b = width / depth;
  float across = kWhole, down = kWhole;
  if (a < b)
    down = kWhole * a / b;
  else
    across = kWhole * b / a;
  orvix::engine::DlgCtrlDetail* entry = findCtrlEntry(fineMap_->GetObjectName());
  if (entry == nullptr || !std::isfinite(across) || !std::isfinite(down)) return;
  const float values[4] = {-across / 2, -down / 2, across, down};
  for (int i = 0; i < 4; ++i) entry->rect[i] = static_cast<int32_t>(values[i]);
  entry->align[0] = entry->align[1] = kCentredShare;
  entry->align[2] = entry->align[3] = kSizeShare;
  relayoutCtrl(entry, true);
}

}  // namespace client::hud
