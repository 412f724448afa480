// The large-format terrain's description in both forms, its grid of patch
// records and its box.
#include "orvix/engine/large_terrain/terrain_lg.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "orvix/engine/landscape/nlandscape.h"
#include "orvix/kernel/finite_numbers.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/key_values.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/xml_text.h"

namespace orvix::engine::landscape {

namespace {

// A decimal integer as the description writes it, held to the 32-bit
// range; 0 for text that starts with no number.
long long readInteger(const char* text) {
  // A missing attribute arrives here as null and reads as 0, so callers need no test of their own.
  if (text == nullptr) return 0;
  // strtoll stops at the first character that is no digit and saturates on overflow, and the clamp
  // then narrows the result: "5000000000" gives 2147483647 and "12abc" gives 12.
  const long long value = std::strtoll(text, nullptr, 10);
  return std::clamp<long long>(value, INT32_MIN, INT32_MAX);
}

// Takes what follows the last dot, in lower case, so "a/b.LandscapeLG" gives "landscapelg". Text
// without a dot gives an empty extension. The lambda takes unsigned char because tolower is
// undefined for negative char values.
std::string extensionOf(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  std::string extension = dot == std::string::npos ? "" : path.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

// The whole file through the virtual file system; false when it cannot be
// opened.
bool readFile(const std::string& path, std::string& out) {
  // Appends to out in blocks of up to 64 KiB without clearing it first, so the caller passes an
  // empty string. A read of 0 bytes ends the loop.
  orvix::kernel::q5File* file = q5Kernel_OpenFile(path.c_str(), 1);
  if (file == nullptr) return false;
  char buffer[65536];
  uint32_t count = 0;
  while ((count = q5Kernel_ReadFile(file, buffer, sizeof buffer)) > 0) out.append(buffer, count);
  q5Kernel_CloseFile(file);
  return true;
}

}  // namespace

TerrainLg::TerrainLg() = default;

TerrainLg::~TerrainLg() {
  // This has to run while patches is still filled: it walks those records to find the borrowed
  // copies in the master. After a clear it would find none, and the master would keep records
  // whose owner is this destroyed terrain.
  leaveMaster();
  // The patches go before the records' owner pointers do.
  activePatches.clear();
  pendingPatches.clear();
  patches.clear();
}

// The argument is either a path or the description itself. The extension "landscapelg", in upper
// or lower case, selects the XML file; other text is parsed as key=value pairs.
bool TerrainLg::Load(const std::string& path) {
  if (extensionOf(path) == "landscapelg") return loadXml(path);
  return loadInline(path);
}

bool TerrainLg::loadXml(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // The slash stays on the end, so "a/b/c.landscapelg" gives the directory "a/b/".
  directory = slash == std::string::npos ? path : path.substr(0, slash + 1);
  std::string text;
  TiXmlDocument document;
  const bool read =
      readFile(path, text) && orvix::kernel::ParseXmlText(document, text, path.c_str());
  if (!read) {
    // The node does not look at the result: the grid stays as it was.
    orvix::kernel::LogError("[TerrainLg::Load]cannot read %s\n", path.c_str());
    finishLoad();
    return true;
  }
  const TiXmlElement* root = document.RootElement();
  if (root == nullptr || std::string(root->Value()) != "terrain") {
    orvix::kernel::LogInfo("[TerrainLg::Load]terrain node not found \n");
    return false;
  }
  formatVersion = static_cast<int32_t>(readInteger(root->Attribute("version")));
  const TiXmlElement* heightMap = root->FirstChildElement("heightmap");
  if (heightMap == nullptr) {
    orvix::kernel::LogInfo("[TerrainLg::loadFromSource] no height map \n");
    return false;
  }
  // A refused size does not end the load. Scale and base map are still read, the patch list is
  // skipped, and the result tells the caller that the size failed.
  const bool sized = takeSize(readInteger(heightMap->Attribute("size")), path.c_str());
  if (const char* value = heightMap->Attribute("scale")) takeScale(value, path.c_str());
  if (const TiXmlElement* baseMap = root->FirstChildElement("basemap")) {
    const char* file = baseMap->Attribute("file");
    baseMapFile = file != nullptr ? file : "";
  }
  const TiXmlElement* all = root->FirstChildElement("allpatch");
  if (sized && all != nullptr) {
    for (const TiXmlElement* patch = all->FirstChildElement("patch"); patch != nullptr;
         patch = patch->NextSiblingElement("patch")) {
      // The aabb attribute serves here as a mark that the patch exists; its value is not read.
      if (patch->Attribute("aabb") == nullptr) continue;
      const uint32_t key = static_cast<uint32_t>(readInteger(patch->Attribute("key")));
      // Column and row are decoded from the key itself, so a key listed twice ends in the same
      // single record.
      PatchRecord& record = patches[key];
      record.owner = this;
      record.column = keyColumn(key);
      record.row = keyRow(key);
    }
  }
  // Comes after the patch loop because it derives the records' rectangle from the map just filled.
  finishLoad();
  return sized;
}

// Reads the form that describe writes. It lists no patches, so a full square of records is made
// from the size.
bool TerrainLg::loadInline(const std::string& text) {
  std::map<std::string, std::string> values;
  orvix::kernel::SplitKeyValues(text.c_str(), values, ';', '=');
  const char* where = "the inline description";
  if (auto it = values.find("dir"); it != values.end()) directory = it->second;
  if (auto it = values.find("version"); it != values.end())
    formatVersion = static_cast<int32_t>(readInteger(it->second.c_str()));
  const auto size = values.find("size");
  const bool sized = takeSize(size != values.end() ? readInteger(size->second.c_str()) : 0, where);
  if (auto it = values.find("scale"); it != values.end()) takeScale(it->second.c_str(), where);
  if (sized) {
    // A patch spans 32 cells. A size of 1024, if the limits admit it, gives n = 32 and 1024
    // records; a remainder is dropped by the integer division.
    const int32_t n = heightMapSize / 32;
    for (int32_t row = 0; row < n; ++row)
      for (int32_t column = 0; column < n; ++column) {
        PatchRecord& record = patches[patchKey(column, row)];
        record.owner = this;
        record.column = column;
        record.row = row;
      }
  }
  finishLoad();
  return sized;
}

// The range test is made on the 64-bit value, before it is narrowed. A refused size is stored as
// 0, so finishLoad then arrives at no width and no patches per side.
bool TerrainLg::takeSize(long long size, const char* where) {
  if (size >= kMinHeightMapSize && size <= kMaxHeightMapSize) {
    heightMapSize = static_cast<int32_t>(size);
    return true;
  }
  orvix::kernel::LogError("[TerrainLg::Load]size %lld of %s lies outside %d..%d; no patches.\n",
                          size, where, kMinHeightMapSize, kMaxHeightMapSize);
  heightMapSize = 0;
  return false;
}

void TerrainLg::takeScale(const char* text, const char* where) {
  // Starts from the present scale, so numbers the text leaves out keep their value: "2" over 1,1,1
  // gives 2,1,1.
  float value[3] = {scale[0], scale[1], scale[2]};
  std::sscanf(text, "%f,%f,%f", &value[0], &value[1], &value[2]);
  const bool finite = orvix::kernel::AllFiniteFloats({value[0], value[1], value[2]});
  // x and z must not be 0 because the code divides by them, here for cellToPatch and in
  // initSplatting. y is only a height factor and may be 0. On refusal all three become 1, whatever
  // they were before.
  if (finite && value[0] != 0.0f && value[2] != 0.0f) {
    std::copy(std::begin(value), std::end(value), std::begin(scale));
  } else {
    orvix::kernel::LogError("[TerrainLg::Load]scale \"%s\" of %s is not usable; kept 1,1,1.\n",
                            text, where);
    std::fill(std::begin(scale), std::end(scale), 1.0f);
  }
  // Turns a distance into patches: with an x scale of 2 the factor is 1/64, and 640 units are 10
  // patches.
  cellToPatch = 1.0f / (scale[0] * 32.0f);
}

void TerrainLg::finishLoad() {
  width = heightMapSize;
  patchesPerSide = heightMapSize / tileSize;
  updateRecordBounds();
}

// activePatches holds this terrain's own keys, so patches borrowed from a joined terrain are saved
// by their owner and not here.
void TerrainLg::saveActivePatches() {
  for (uint32_t key : activePatches)
    if (PatchRecord* record = getPatchRecord(key); record != nullptr && record->patch)
      record->patch->save();
}

// Asking for the description also saves the active patches, so the call is not free of side
// effects.
void TerrainLg::describe(std::string& out) {
  saveActivePatches();
  const char* format = "dir=%s;version=%d;size=%d;scale=%f,%f,%f;";
  // The first snprintf only measures. The string gets one more byte for the terminating zero,
  // which pop_back removes again. A negative length, meaning a formatting error, ends as an empty
  // string.
  const int length = std::snprintf(nullptr, 0, format, directory.c_str(), formatVersion,
                                   heightMapSize, scale[0], scale[1], scale[2]);
  out.assign(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
  std::snprintf(out.data(), out.size(), format, directory.c_str(), formatVersion, heightMapSize,
                scale[0], scale[1], scale[2]);
  out.pop_back();
}

void TerrainLg::setLandscapeNode(Nlandscape* node) { landscapeNode = node; }

// A borrowed record is only a pointer to the real one and is resolved in the owner's map by the
// owner's coordinates. The column and row of the result can therefore differ from those in the
// key: the master's (34, 5) may come back as its neighbour's (2, 5).
PatchRecord* TerrainLg::getPatchRecord(uint32_t key) {
  auto it = patches.find(key);
  if (it == patches.end()) return nullptr;
  if (!it->second.borrowed) return &it->second;
  TerrainLg* owner = it->second.owner;
  if (owner == nullptr) return nullptr;
  auto own = owner->patches.find(patchKey(it->second.column, it->second.row));
  return own != owner->patches.end() ? &own->second : nullptr;
}

// Follows the join for cells outside this terrain's own square. With 32 patches per side and a
// link offset of (32, 0), the cell (-1, 5) becomes (31, 5) in the master. A terrain that is not
// joined looks straight into its own map, borrowed records included.
PatchRecord* TerrainLg::findPatchRecord(int32_t column, int32_t row) {
  TerrainLg* terrain = this;
  // A chain of joins is short; the bound keeps a cycle from looping.
  for (int hops = 0; hops < 64 && terrain->linkedTerrain; ++hops) {
    const int32_t side = terrain->patchesPerSide;
    if (column >= 0 && column < side && row >= 0 && row < side) break;
    column += terrain->linkOffsetColumn;
    row += terrain->linkOffsetRow;
    terrain = terrain->linkedTerrain.get();
  }
  return terrain->getPatchRecord(patchKey(column, row));
}

bool TerrainLg::updateBounds() {
  // Runs first because it sets box() from the children, which the ground is then united with.
  const bool result = Group::updateBounds();
  const float low[3] = {0.0f, 0.0f, 0.0f};
  const float high[3] = {static_cast<float>(heightMapSize) * scale[0], scale[1],
                         static_cast<float>(heightMapSize) * scale[2]};
  Box ground;
  ground.setMinMax(low, high);
  // Without children the ground box stands alone, so nothing left in box() by the group is mixed
  // in.
  box() = children().empty() ? ground : Box::unite(box(), ground);
  return result;
}

}  // namespace orvix::engine::landscape
