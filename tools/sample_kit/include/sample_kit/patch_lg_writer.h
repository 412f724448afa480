#pragma once
// Writers of large-format terrain patches, field by field from their
// layouts: the 26,160-byte vertex block (1089 positions, 1089 normals and
// the patch box), the patch description ("patch" with "details" and an
// optional "childobjs"), the packed file "t<c>.<r>.p" (two unread words, the
// text length, four alpha size words, the vertex block, the text and the
// alpha maps) and the folder form (patch.xml, patch.hm, alpha<i>.png and
// lightmap.dds). Heights come from a function of the world position,
// coverage from one mask of 1024 bytes per detail after the first. Every
// field can be given oddly, so the tests and the fuzz seeds can write
// damaged patches on purpose.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvix::sample {

using PatchBytes = std::vector<uint8_t>;

struct PatchLgDetail {
  std::optional<std::string> texture = std::string("grass.dds");  // none: no attribute
  std::optional<int32_t> tile;                                    // none: no attribute
  std::optional<int32_t> collide;                                 // none: no attribute
};

struct PatchLgData {
  int32_t column = 0;
  int32_t row = 0;
  float scale[3] = {1.0f, 1.0f, 1.0f};
  // World height at world (x, z), multiplied by the height scale.
  std::function<float(float x, float z)> height = [](float, float) { return 0.0f; };
  std::vector<PatchLgDetail> details;
  // The alpha bytes of details 1, 2, ... (each normally 1024).
  std::vector<PatchBytes> alpha;
  // The "node" elements of "childobjs"; empty: no "childobjs".
  std::string childObjects;
  // Packed form: the size words to write instead of the alpha lengths.
  std::optional<std::vector<uint32_t>> sizeWords;
  // Packed form: the text length word to write instead of the text's.
  std::optional<uint32_t> textLength;

  // A bumpy patch of the given details, each later one covering a band.
  static PatchLgData bumpy(int32_t column, int32_t row, size_t details);
};

// One alpha mask of 1024 bytes, every cell the value.
PatchBytes alphaMask(uint8_t value);

PatchBytes patchVertexBlock(const PatchLgData& patch);
std::string patchDescription(const PatchLgData& patch);
PatchBytes packedPatch(const PatchLgData& patch);
// The 128 bytes before the pixels of an uncompressed DDS of one level of
// 32-bit pixels (blue, green, red, alpha in each pixel's bytes).
PatchBytes rgbaDdsHeader(uint32_t width, uint32_t height);
// An uncompressed 32 × 32 light-map DDS of one grey level.
PatchBytes lightMapDds(uint8_t level = 200);
// An 8-bit grey PNG of the 32 × 32 mask (throws std::runtime_error when the
// encoder fails).
PatchBytes alphaPng(const PatchBytes& mask);

// Writes "t<c>.<r>.p" and "lm<c>.<r>.dds" into the folder.
void writePackedPatch(const std::filesystem::path& folder, const PatchLgData& patch);
// Writes "patch.<c>.<r>/" with patch.xml, patch.hm, alpha<i>.png and
// lightmap.dds into the folder.
void writeFolderPatch(const std::filesystem::path& folder, const PatchLgData& patch);

}  // namespace orvix::sample
