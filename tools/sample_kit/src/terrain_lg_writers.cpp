// The large-format terrain description writers.
#include "sample_kit/terrain_lg_writers.h"

#include <cstdio>

namespace orvix::sample {

namespace {

std::string attribute(const char* name, const std::string& value) {
  return std::string(" ") + name + "=\"" + value + "\"";
}

}  // namespace

// The column fills the high 16 bits and the row the low 16: column 2, row 3 gives 2 * 65536 + 3 =
// 131075. The mask keeps a negative row from spilling into the column's half.
uint32_t terrainPatchKey(int32_t column, int32_t row) {
  return (static_cast<uint32_t>(column) << 16) | (static_cast<uint32_t>(row) & 0xFFFFu);
}

// Replaces the earlier patches, row by row with the column running fastest. A count of zero or
// less leaves the list empty.
TerrainLgText& TerrainLgText::withGrid(int32_t columns, int32_t rows) {
  patches.clear();
  for (int32_t row = 0; row < rows; ++row)
    for (int32_t column = 0; column < columns; ++column)
      patches.push_back({std::to_string(terrainPatchKey(column, row)), true, "patch"});
  return *this;
}

// An empty string member drops its attribute, or the whole basemap element. With allPatch set and
// no patches, the allpatch element is still written, with nothing inside.
std::string TerrainLgText::text() const {
  std::string out = "<" + root;
  if (!version.empty()) out += attribute("version", version);
  out += ">\n";
  if (heightMap) {
    out += "  <heightmap";
    if (!size.empty()) out += attribute("size", size);
    if (!scale.empty()) out += attribute("scale", scale);
    out += "/>\n";
  }
  if (!baseMap.empty()) out += "  <basemap" + attribute("file", baseMap) + "/>\n";
  if (allPatch) {
    out += "  <allpatch>\n";
    for (const TerrainLgPatchEntry& patch : patches) {
      out += "    <" + patch.name;
      if (!patch.key.empty()) out += attribute("key", patch.key);
      if (patch.aabb) out += attribute("aabb", "0,0,0,16,8,16");
      out += "/>\n";
    }
    out += "  </allpatch>\n";
  }
  return out + "</" + root + ">\n";
}

std::string terrainLgInline(const std::string& directory, int32_t version, int32_t size,
                            float scaleX, float scaleY, float scaleZ) {
  // The largest float prints as 39 digits, a point and 6 decimals, 47 characters with a sign;
  // three of them, two commas and the terminator come to 144.
  char scale[160];
  std::snprintf(scale, sizeof scale, "%f,%f,%f", scaleX, scaleY, scaleZ);
  return "dir=" + directory + ";version=" + std::to_string(version) +
         ";size=" + std::to_string(size) + ";scale=" + scale + ";";
}

}  // namespace orvix::sample
