// The large-format patch writers.
#include "sample_kit/patch_lg_writer.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace orvix::sample {

namespace {

// Points along one side of a patch: 32 cells need 33 points, so the last row and column lie on the
// first ones of the next patch.
constexpr int32_t kSide = 33;

void putWord(PatchBytes& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void writeFile(const std::filesystem::path& path, const void* data, size_t size) {
  std::ofstream out(path, std::ios::binary);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  // A stream that could not be opened fails the write as well, so this one check covers both. The
  // stream creates no folders; the parent must exist already.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The value goes in as it stands, without XML escaping, so a quote or ampersand in it must come
// already escaped.
std::string attribute(const char* name, const std::string& value) {
  return std::string(" ") + name + "=\"" + value + "\"";
}

}  // namespace

PatchLgData PatchLgData::bumpy(int32_t column, int32_t row, size_t details) {
  PatchLgData patch;
  patch.column = column;
  patch.row = row;
  // The function depends on the world position alone, so neighbouring patches of the same scale
  // meet without a step.
  patch.height = [](float x, float z) { return 3.0f * std::sin(x * 0.2f) * std::cos(z * 0.15f); };
  const char* names[] = {"grass.dds", "rock.dds", "sand.dds", "snow.dds", "moss.dds", "mud.dds"};
  for (size_t i = 0; i < details; ++i) {
    PatchLgDetail detail;
    // The names repeat after six: detail 6 is "grass.dds" again, though with tile 10 and collide
    // 0xE0.
    detail.texture = names[i % 6];
    detail.tile = static_cast<int32_t>(4 + i);
    detail.collide = static_cast<int32_t>(0x20 * (i + 1));
    patch.details.push_back(detail);
    // The first detail gets no mask, which is why alpha[i - 1] belongs to detail i.
    if (i == 0) continue;
    // Detail i covers the rows of its band.
    PatchBytes mask(1024, 0);
    // k / 32 is the mask's row. With three details, detail 1 gets rows 1, 4, ... 31 and detail 2
    // rows 2, 5, ... 29, while rows 0, 3, ... 30 stay zero in both masks. A detail numbered 32 or
    // higher matches no row and its mask is all zero.
    for (size_t k = 0; k < 1024; ++k)
      if ((k / 32) % details == i) mask[k] = 255;
    patch.alpha.push_back(mask);
  }
  return patch;
}

PatchBytes alphaMask(uint8_t value) { return PatchBytes(1024, value); }

PatchBytes patchVertexBlock(const PatchLgData& patch) {
  // The block's floats in order: the positions, the normals, the box's
  // centre and its half size. They are laid out in place: a growing vector
  // per value was most of the time of every test that writes patches.
  constexpr size_t kPoints = static_cast<size_t>(kSide) * kSide;
  // 6 * 1089 + 6 = 6540 floats, which makes the 26,160 bytes of the block.
  std::vector<float> floats(6 * kPoints + 6);
  float* positions = floats.data();
  float* normals = positions + 3 * kPoints;
  float low[3] = {1e30f, 1e30f, 1e30f}, high[3] = {-1e30f, -1e30f, -1e30f};
  // x and z arrive already scaled; only the result still needs the vertical scale.
  auto heightAt = [&](float x, float z) { return patch.height(x, z) * patch.scale[1]; };
  for (int32_t r = 0; r < kSide; ++r)
    for (int32_t c = 0; c < kSide; ++c, positions += 3, normals += 3) {
      // A patch advances by 32 cells, not 33: at scale 1, point 32 of column 0 and point 0 of
      // column 1 both have x = 32.
      const float x = static_cast<float>(patch.column * 32 + c) * patch.scale[0];
      const float z = static_cast<float>(patch.row * 32 + r) * patch.scale[2];
      const float point[3] = {x, heightAt(x, z), z};
      for (int axis = 0; axis < 3; ++axis) {
        positions[axis] = point[axis];
        low[axis] = std::min(low[axis], point[axis]);
        high[axis] = std::max(high[axis], point[axis]);
      }
      // The normal of the height function by central differences.
      const float dx = (heightAt(x + patch.scale[0], z) - heightAt(x - patch.scale[0], z)) /
                       (2 * patch.scale[0]);
      // On the border these samples lie one cell outside the patch, so two neighbours with the
      // same height function and scale compute equal normals along their shared edge. The x and z
      // scales are divisors here and must not be zero.
      const float dz = (heightAt(x, z + patch.scale[2]) - heightAt(x, z - patch.scale[2])) /
                       (2 * patch.scale[2]);
      // The vector (-dx, 1, -dz) is at least 1 long, so the divisions below cannot be by zero.
      // Flat ground gives (0, 1, 0), and a slope of dx = 1 gives about (-0.707, 0.707, 0).
      const float length = std::sqrt(dx * dx + 1 + dz * dz);
      normals[0] = -dx / length;
      normals[1] = 1 / length;
      normals[2] = -dz / length;
    }
  // After 1089 steps the pointer stands just past the last normal, at the six floats kept for the
  // box.
  float* box = normals;
  for (int axis = 0; axis < 3; ++axis) {
    // A flat patch at column 0 and row 0, with scale 1 and height 0, spans 0 to 32 in x and z:
    // centre (16, 0, 16), half size (16, 0, 16).
    box[axis] = (low[axis] + high[axis]) * 0.5f;
    box[3 + axis] = (high[axis] - low[axis]) * 0.5f;
  }
  PatchBytes out(4 * floats.size());
  for (size_t i = 0; i < floats.size(); ++i) {
    uint32_t bits = 0;
    // Copying the bits and shifting them out makes the bytes little-endian on any host: 1.0f is
    // 0x3F800000 and becomes 00 00 80 3F.
    std::memcpy(&bits, &floats[i], sizeof bits);
    for (int b = 0; b < 4; ++b) out[4 * i + b] = static_cast<uint8_t>(bits >> (8 * b));
  }
  return out;
}

std::string patchDescription(const PatchLgData& patch) {
  std::string out = "<patch>\n  <details>\n";
  for (const PatchLgDetail& detail : patch.details) {
    out += "    <detail";
    if (detail.texture) out += attribute("texture", *detail.texture);
    if (detail.tile) out += attribute("tile", std::to_string(*detail.tile));
    if (detail.collide) out += attribute("collide", std::to_string(*detail.collide));
    out += "/>\n";
  }
  out += "  </details>\n";
  // childObjects is inserted as raw XML, so its caller is responsible for the markup.
  if (!patch.childObjects.empty()) out += "  <childobjs>" + patch.childObjects + "</childobjs>\n";
  return out + "</patch>\n";
}

PatchBytes packedPatch(const PatchLgData& patch) {
  const std::string text = patchDescription(patch);
  PatchBytes out;
  putWord(out, 0);
  putWord(out, 0);
  putWord(out, patch.textLength ? *patch.textLength : static_cast<uint32_t>(text.size()));
  std::vector<uint32_t> words(4, 0);
  for (size_t i = 0; i < patch.alpha.size() && i < 4; ++i)
    words[i] = static_cast<uint32_t>(patch.alpha[i].size());
  if (patch.sizeWords) words = *patch.sizeWords;
  // An override may have any length: missing words become 0 and those past the fourth are dropped.
  words.resize(4, 0);
  for (uint32_t word : words) putWord(out, word);
  // The seven words before it take 28 bytes, so the block starts at byte 28 and the text at byte
  // 26,188.
  const PatchBytes block = patchVertexBlock(patch);
  out.insert(out.end(), block.begin(), block.end());
  out.insert(out.end(), text.begin(), text.end());
  // The masks are written whole whatever the size words say, so an override can disagree with the
  // data.
  for (const PatchBytes& mask : patch.alpha) out.insert(out.end(), mask.begin(), mask.end());
  return out;
}

PatchBytes rgbaDdsHeader(uint32_t width, uint32_t height) {
  PatchBytes out = {'D', 'D', 'S', ' '};
  // The header's 31 words: size, flags (caps, height, width, pitch, pixel
  // format), height, width, pitch, depth, one level and eleven reserved;
  // from word 18 the pixel format (its size, RGB with alpha, no code, 32
  // bits, the channel masks); the caps (a texture) and four words of
  // nothing.
  uint32_t header[31] = {124, 0x100F, height, width, width * 4, 0, 1};
  const uint32_t format[8] = {32, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u};
  // The format fills words 18 to 25, which leaves word 26 for the caps.
  std::copy(format, format + 8, header + 18);
  header[26] = 0x1000;
  for (uint32_t word : header) putWord(out, word);
  return out;
}

PatchBytes lightMapDds(uint8_t level) {
  PatchBytes out = rgbaDdsHeader(32, 32);
  // 1024 pixels of four bytes behind the header make a file of 4224 bytes.
  for (int i = 0; i < 32 * 32; ++i) out.insert(out.end(), {level, level, level, 255});
  return out;
}

PatchBytes alphaPng(const PatchBytes& mask) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = 32;
  image.height = 32;
  image.format = PNG_FORMAT_GRAY;
  PatchBytes pixels(mask);
  // The encoder reads 32 rows of 32 bytes, so a shorter mask is padded with zeros and a longer one
  // cut. A mask of odd length therefore still gives a full image here, unlike in the packed form.
  pixels.resize(1024, 0);
  png_alloc_size_t size = 0;
  // With no buffer given, this call only finds the size needed; the second call does the writing.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 32, nullptr))
    throw std::runtime_error("the PNG encoder refused the mask");
  PatchBytes out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 32, nullptr))
    throw std::runtime_error("the PNG encoder refused the mask");
  // The second call sets size to the bytes actually written.
  out.resize(size);
  return out;
}

void writePackedPatch(const std::filesystem::path& folder, const PatchLgData& patch) {
  const std::string name = std::to_string(patch.column) + "." + std::to_string(patch.row);
  const PatchBytes bytes = packedPatch(patch);
  writeFile(folder / ("t" + name + ".p"), bytes.data(), bytes.size());
  const PatchBytes light = lightMapDds();
  writeFile(folder / ("lm" + name + ".dds"), light.data(), light.size());
}

// sizeWords and textLength have no effect here, since this form stores neither.
void writeFolderPatch(const std::filesystem::path& folder, const PatchLgData& patch) {
  const std::filesystem::path own =
      folder / ("patch." + std::to_string(patch.column) + "." + std::to_string(patch.row));
  std::filesystem::create_directories(own);
  const std::string text = patchDescription(patch);
  writeFile(own / "patch.xml", text.data(), text.size());
  const PatchBytes block = patchVertexBlock(patch);
  writeFile(own / "patch.hm", block.data(), block.size());
  for (size_t i = 0; i < patch.alpha.size(); ++i) {
    const PatchBytes png = alphaPng(patch.alpha[i]);
    // Numbered from 1 to match the details: alpha[0] covers detail 1 and becomes alpha1.png.
    writeFile(own / ("alpha" + std::to_string(i + 1) + ".png"), png.data(), png.size());
  }
  const PatchBytes light = lightMapDds();
  writeFile(own / "lightmap.dds", light.data(), light.size());
}

}  // namespace orvix::sample
