// The region's rectangle as the dot map's two corners.
#include "client/hud/maps/map_region_area.h"

#include "orvix/engine/gui/gui_dotmap.h"

namespace client::hud {

bool SetDotMapRegion(orvix::engine::GUI_dotmap& map, const char* image, float minX, float minZ,
                     float width, float depth) {
  return map.setMap(image != nullptr ? image : "", minX, minZ, minX + width, minZ + depth);
}

}  // namespace client::hud
