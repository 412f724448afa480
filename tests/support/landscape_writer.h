#pragma once
// Writes ".landscape" terrain descriptions for tests: a height map with its
// scale, a light map, an optional base map and an "allpatch" list of tiles
// with their detail layers; each part can be left out or given oddly.
#include <cstdint>
#include <string>
#include <vector>

namespace orvix::test {

struct LandscapeDetail {
  std::string file;
  std::string alpha;     // empty: no "alpha" element
  int32_t tile = -1;     // negative: no "detailtile" element
  int32_t collide = -1;  // negative: no "collide" attribute
};

struct LandscapeText {
  bool root = true;
  bool heightMap = true;
  std::string heightFile = "terrain/height.png";
  std::string scale = "1,32,1";  // empty: no "scale" element
  bool lightMap = true;
  std::string lightFile = "terrain/light.dds";
  std::string baseFile;  // empty: no "basemap" element
  bool allPatch = true;
  bool count = true;
  // One entry per tile.
  std::vector<std::vector<LandscapeDetail>> tiles;

  // count tiles, each with the given layers.
  LandscapeText& withTiles(size_t number, const std::vector<LandscapeDetail>& layers = {}) {
    tiles.assign(number, layers);
    return *this;
  }

  std::string text() const {
    if (!root) return "<ground/>";
    std::string out = "<terrain>\n";
    if (heightMap) {
      out += "  <heightmap file=\"" + heightFile + "\">";
      if (!scale.empty()) out += "<scale value=\"" + scale + "\"/>";
      out += "</heightmap>\n";
    }
    if (lightMap) out += "  <lightmap file=\"" + lightFile + "\"/>\n";
    if (!baseFile.empty()) out += "  <basemap file=\"" + baseFile + "\"/>\n";
    if (allPatch) {
      out += count ? "  <allpatch count=\"" + std::to_string(tiles.size()) + "\">\n"
                   : "  <allpatch>\n";
      for (const auto& layers : tiles) {
        out += "    <patch>";
        for (const LandscapeDetail& d : layers) {
          out += "<detail file=\"" + d.file + "\"";
          if (d.collide >= 0) out += " collide=\"" + std::to_string(d.collide) + "\"";
          out += ">";
          if (d.tile >= 0) out += "<detailtile value=\"" + std::to_string(d.tile) + "\"/>";
          if (!d.alpha.empty()) out += "<alpha file=\"" + d.alpha + "\"/>";
          out += "</detail>";
        }
        out += "</patch>\n";
      }
      out += "  </allpatch>\n";
    }
    return out + "</terrain>\n";
  }
};

}  // namespace orvix::test
