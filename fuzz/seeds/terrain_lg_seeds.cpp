// Large-format terrain descriptions, both forms, made by the description
// writers the tests use. The first byte picks the form: 0 the inline text,
// 1 a ".landscapelg" file.
#include <string>

#include "sample_kit/patch_lg_writer.h"
#include "sample_kit/terrain_lg_writers.h"
#include "seed_output.h"

namespace orvix::seeds {

// Writes terrain descriptions for one target and terrain patches for two more. Two small lambdas
// put the form byte before a description, and a third joins the two parts of a patch folder. The
// variants are copies of one valid grid description, so a change to grid reaches the seeds derived
// from it.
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
  // Mixes blanks, an upper-case key and an empty item; 1e39 is beyond the largest float, about
  // 3.4e38.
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
  // Cut to 16 bits, 65537 becomes 1, the number of an ordinary patch.
  odd.patches.push_back({"65537", false, "patch"});
  odd.patches.push_back({"3", true, "tile"});
  odd.patches.push_back({"", true, "patch"});
  fileSeed("odd_patches", odd);
  TerrainLgText noHeight = grid;
  noHeight.heightMap = false;
  fileSeed("no_height", noHeight);
  TerrainLgText small = grid;
  small.size = "16";
  // Comparisons with NaN are false, so a check such as "scale <= 0" does not catch it.
  small.scale = "nan,1,1";
  fileSeed("small_bad_scale", small);

  // Patches at (0, 0): packed files, and folder inputs (a 16-bit length,
  // patch.xml, then patch.hm).
  using orvix::sample::PatchLgData;
  auto folderSeed = [](const std::string& name, const PatchLgData& patch) {
    const std::string text = orvix::sample::patchDescription(patch);
    // Low byte first. Only the text has a length; the vertex block is whatever follows it.
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(text.size() & 0xFF),
                                  static_cast<uint8_t>(text.size() >> 8)};
    bytes.insert(bytes.end(), text.begin(), text.end());
    const auto block = orvix::sample::patchVertexBlock(patch);
    bytes.insert(bytes.end(), block.begin(), block.end());
    WriteSeed("fuzz_patch_folder", name, bytes);
  };
  for (size_t details = 0; details <= 5; ++details) {
    PatchLgData patch = PatchLgData::bumpy(0, 0, details);
    // Only the patch with two details carries a child object.
    patch.childObjects = details == 2 ? "<node class=\"Ntransform\" name=\"n\"/>" : "";
    WriteSeed("fuzz_patch_packed", "details_" + std::to_string(details),
              orvix::sample::packedPatch(patch));
    folderSeed("details_" + std::to_string(details), patch);
  }
  PatchLgData damaged = PatchLgData::bumpy(0, 0, 3);
  damaged.alpha[1].resize(512);
  WriteSeed("fuzz_patch_packed", "short_alpha", orvix::sample::packedPatch(damaged));
  // The shortened alpha[1] is still in place, so this folder seed combines both kinds of damage.
  damaged.details[1].texture.reset();
  damaged.details[2].tile.reset();
  folderSeed("untextured", damaged);
}

}  // namespace orvix::seeds
