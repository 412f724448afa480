#pragma once
// The navigation-mesh file of a map ("TESM" tile sets) and the check that
// every tile passes before the navigation library sees it: the library
// checks a tile's magic and version and trusts every count and index inside.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cvdata::maps {

inline constexpr uint32_t kNavMeshFileMagic = 0x4D534554;  // "TESM"
inline constexpr int32_t kNavMeshFileVersion = 1;
inline constexpr size_t kNavMeshHeaderBytes = 40;
inline constexpr int32_t kNavMeshMaxTiles = 65536;
inline constexpr int32_t kNavMeshMaxPolys = 65536;
// The largest coordinate magnitude of a mesh and of a query point.
inline constexpr float kNavMeshWorldLimit = 1.0e9f;
// The narrowest tile: a query box spans a bounded number of tiles, and a
// tile coordinate of any point within the limit fits an int.
inline constexpr float kNavMeshMinTileSize = 1.0f;

struct NavMeshFileTile {
  uint32_t ref = 0;
  size_t offset = 0;  // of the tile data in the file
  int32_t size = 0;
};

struct NavMeshFile {
  float origin[3] = {0, 0, 0};
  float tileWidth = 0;
  float tileHeight = 0;
  int32_t maxTiles = 0;
  int32_t maxPolys = 0;
  std::vector<NavMeshFileTile> tiles;  // up to the first reference or size 0
};

// Decodes the header and the tile list. False with the reason when the
// magic or version differs, a mesh parameter is out of range (origin within
// kNavMeshWorldLimit, tile sizes from kNavMeshMinTileSize to that limit, maximum tiles and polygons
// 1 to 65,536, the tile count 0 to maximum tiles and at most (file size - 40) / 8), or a tile runs
// past the end of the file.
bool ReadNavMeshFile(const uint8_t* bytes, size_t size, NavMeshFile& file, std::string& why);

// Whether the tile data are laid out as the library lays them out, with
// every count, index and offset inside the data, every float finite and
// every coordinate within kNavMeshWorldLimit, detail triangles of three
// distinct vertices, and for each ground polygon a detail triangle with an
// edge on the polygon's boundary (the library's nearest-edge search needs
// one);
// maxPolys is the mesh's polygon maximum. False with the reason otherwise.
bool CheckNavTile(const uint8_t* data, size_t size, int32_t maxPolys, std::string& why);

}  // namespace cvdata::maps
