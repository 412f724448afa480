#pragma once
// A region's rectangle, as the maps hold it (minimum x, minimum z, width,
// depth), given to a dot map, whose area is two corners. Main thread only.
namespace orvix::engine {
class GUI_dotmap;
}

namespace client::hud {

// The dot map shows the picture over the rectangle; false, nothing
// changed, when the dot map refuses the area.
bool SetDotMapRegion(orvix::engine::GUI_dotmap& map, const char* image, float minX, float minZ,
                     float width, float depth);

}  // namespace client::hud
