#pragma once
// The mini-map's tile mosaic: which of the square map tiles its view
// covers, how each is cropped and what share of the mini-map it takes, and
// the tile pictures' names. Tiles are 256 x 256 world units; tile (i, j)
// covers x from 256 i - 5120 to 256 (i + 1) - 5120, z likewise. The view
// needs its first tile always, the right and lower neighbours when it
// reaches past the first tile's edges, and the diagonal one when both.
#include <array>
#include <cstdint>
#include <string>

namespace client::hud {

inline constexpr float kMiniMapTileSize = 256.0f;
inline constexpr float kMiniMapOrigin = 5120.0f;
inline constexpr const char* kMiniMapDefaultTile = "/minimap/default.png";

struct MiniMapTileSlot {
  bool needed = false;
  float texMin[2] = {0.0f, 0.0f};
  float texMax[2] = {1.0f, 1.0f};
  float share[2] = {0.0f, 0.0f};
  int32_t tileX = 0, tileZ = 0;
};

// The four slots for a view of width x depth world units centred on
// (centreX, centreZ): 0 the first tile, 1 its right neighbour, 2 the lower
// one, 3 the diagonal one. False, with an Error line, for a view that is
// not finite, not positive or lies beyond a billion units.
bool ComputeMiniMapTiles(float centreX, float centreZ, float width, float depth,
                         std::array<MiniMapTileSlot, 4>& slots);

// The folder name a region gives for its tiles is used inside a path:
// false for one with "..", a leading "/" or a backslash.
bool IsSafeMiniMapFolder(const std::string& folder);

// "/minimap/<folder>/<i>_<j>.png"; the default tile for an empty folder.
std::string MiniMapTilePicture(const std::string& folder, int32_t tileX, int32_t tileZ);

}  // namespace client::hud
