// The mini-map's tiles: the four slots of a view and the tile pictures.
#include "client/hud/maps/small_map_tiles.h"

#include <cmath>
#include <cstdio>

#include "orvix/kernel/logger.h"

namespace client::hud {

namespace {

constexpr float kFarthest = 1e9f;

// One axis of the first tile: its index (rounded down, so a view left of
// the world's low corner finds tile -1), the crop's start and end in the
// tile, and whether the view goes on into the next tile.
struct TileAxis {
  int32_t index = 0;
  float start = 0.0f, end = 1.0f;
  float span = 0.0f;  // the view in tiles
  bool next = false;
};

TileAxis axisOf(float centre, float size) {
  TileAxis axis;
  const float low = centre - size / 2.0f + kMiniMapOrigin;
  const float first = std::floor(low / kMiniMapTileSize);
  axis.index = static_cast<int32_t>(first);
  axis.start = (low - kMiniMapTileSize * first) / kMiniMapTileSize;
  axis.span = size / kMiniMapTileSize;
  if (axis.span < 1.0f - axis.start) {
    axis.end = axis.start + axis.span;
  } else {
    axis.end = 1.0f;
    axis.next = true;
  }
  return axis;
}

}  // namespace

bool ComputeMiniMapTiles(float centreX, float centreZ, float width, float depth,
                         std::array<MiniMapTileSlot, 4>& slots) {
  const bool usable = std::isfinite(centreX) && std::isfinite(centreZ) && width > 0.0f &&
                      depth > 0.0f && width < kFarthest && depth < kFarthest &&
                      std::fabs(centreX) < kFarthest && std::fabs(centreZ) < kFarthest;
  if (!usable) {
    orvix::kernel::LogError("[CDlgSamllMap::updateDotmapSkin] view %g, %g (%g x %g) refused\r\n",
                            static_cast<double>(centreX), static_cast<double>(centreZ),
                            static_cast<double>(width), static_cast<double>(depth));
    return false;
  }
  const TileAxis x = axisOf(centreX, width);
  const TileAxis z = axisOf(centreZ, depth);
  const float shareX = (x.end - x.start) / x.span;
  const float shareZ = (z.end - z.start) / z.span;
  // How far the view reaches into the next tile.
  const float restX = x.span - (x.end - x.start);
  const float restZ = z.span - (z.end - z.start);

  slots = {};
  MiniMapTileSlot& first = slots[0];
  first = {true, {x.start, z.start}, {x.end, z.end}, {shareX, shareZ}, x.index, z.index};
  if (x.next)
    slots[1] = {true,        {0.0f, z.start}, {restX, z.end}, {1.0f - shareX, shareZ},
                x.index + 1, z.index};
  if (z.next)
    slots[2] = {true,    {x.start, 0.0f}, {x.end, restZ}, {shareX, 1.0f - shareZ},
                x.index, z.index + 1};
  if (x.next && z.next)
    slots[3] = {true,        {0.0f, 0.0f}, {restX, restZ}, {1.0f - shareX, 1.0f - shareZ},
                x.index + 1, z.index + 1};
  return true;
}

bool IsSafeMiniMapFolder(const std::string& folder) {
  return folder.find("..") == std::string::npos && (folder.empty() || folder[0] != '/') &&
         folder.find('\\') == std::string::npos;
}

std::string MiniMapTilePicture(const std::string& folder, int32_t tileX, int32_t tileZ) {
  if (folder.empty()) return kMiniMapDefaultTile;
  char name[64];
  std::snprintf(name, sizeof name, "/%d_%d.png", tileX, tileZ);
  return "/minimap/" + folder + name;
}

}  // namespace client::hud
