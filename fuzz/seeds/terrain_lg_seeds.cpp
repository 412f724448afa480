// Large-format terrain descriptions, both forms, made by the description
// writers the tests use. The first byte picks the form: 0 the inline text,
// 1 a ".landscapelg" file.
#include <string>

#include "sample_kit/terrain_lg_writers.h"
#include "seed_output.h"

namespace orvix::seeds {

void TerrainLgSeeds() {
  using orvix::sample::TerrainLgText;
  const std::string target = "fuzz_terrain_description";
  auto inlineSeed = [&](const std::string& name, const std::string& text) {
    WriteSeed(target, name, std::string(1, '\0') + text);
  };
  auto fileSeed = [&](const std::string& name, const TerrainLgText& text) {
    WriteSeed(target, name, std::string(1, '\1') + text.text());
  };
  inlineSeed("inline_1024", orvix::sample::terrainLgInline("/lv/a/", 1, 1024, 2, 1, 2));
  inlineSeed("inline_odd", orvix::sample::terrainLgInline("/lv/b/", 0, 1000, 0.5f, 300, 0.25f));
  inlineSeed("inline_blanks", " DIR = /c/ ; Size= 64 ;scale=1e39,1,0;;version=x");
  TerrainLgText grid;
  grid.size = "256";
  grid.scale = "2,40,2";
  grid.baseMap = "base.dds";
  grid.withGrid(8, 8);
  fileSeed("grid_8", grid);
  TerrainLgText odd = grid;
  odd.withGrid(2, 2);
  odd.patches.push_back({"-1", true, "patch"});
  odd.patches.push_back({"65537", false, "patch"});
  odd.patches.push_back({"3", true, "tile"});
  odd.patches.push_back({"", true, "patch"});
  fileSeed("odd_patches", odd);
  TerrainLgText noHeight = grid;
  noHeight.heightMap = false;
  fileSeed("no_height", noHeight);
  TerrainLgText small = grid;
  small.size = "16";
  small.scale = "nan,1,1";
  fileSeed("small_bad_scale", small);
}

}  // namespace orvix::seeds
