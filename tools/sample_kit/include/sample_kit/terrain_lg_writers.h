#pragma once
// Writers of large-format terrain descriptions: the ".landscapelg" file
// (a "terrain" root with its version, a "heightmap" with size and scale, an
// optional "basemap" and an "allpatch" list of "patch" elements) and the
// inline text "dir=..;version=..;size=..;scale=..;". Every part can be left
// out or given oddly, so the tests and the fuzz seeds can write damaged
// descriptions on purpose.
#include <cstdint>
#include <string>
#include <vector>

namespace orvix::sample {

// (column << 16) | (row & 0xFFFF), the key a description lists.
uint32_t terrainPatchKey(int32_t column, int32_t row);

struct TerrainLgPatchEntry {
  std::string key;             // empty: no "key" attribute
  bool aabb = true;            // false: no "aabb" attribute
  std::string name = "patch";  // the element's name
};

struct TerrainLgText {
  std::string root = "terrain";  // the root element's name
  std::string version = "1";     // empty: no "version" attribute
  bool heightMap = true;
  std::string size = "256";     // empty: no "size" attribute
  std::string scale = "1,1,1";  // empty: no "scale" attribute
  std::string baseMap;          // empty: no "basemap" element
  bool allPatch = true;
  std::vector<TerrainLgPatchEntry> patches;

  // Every patch of the columns x rows grid, row-major, with its box.
  TerrainLgText& withGrid(int32_t columns, int32_t rows);
  std::string text() const;
};

// The inline form as the terrain writes it.
std::string terrainLgInline(const std::string& directory, int32_t version, int32_t size,
                            float scaleX, float scaleY, float scaleZ);

}  // namespace orvix::sample
