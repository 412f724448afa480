// Large-format terrain descriptions through the terrain's reading: the
// first byte picks the form (even: the rest is an inline text; odd: the
// rest is written to "/fz/t.landscapelg" and read as that file).
// Oracle: every record's key decodes to the record's coordinates; in the
// file form every record is the key of a "patch" element with "aabb" under
// "allpatch", and there are no more records than such elements; an
// accepted inline text (of a size up to 4096) has (size / 32)² records, and the text describe
// writes reads back to itself with the same grid. ASan and UBSan report
// nothing.
#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "engine_fuzz_world.h"
#include "orvix/engine/landscape/height_field.h"
#include "orvix/engine/large_terrain/terrain_lg.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/key_values.h"
#include "orvix/kernel/vfs/vfs.h"
#include "orvix/kernel/xml_text.h"
#include "support/temp_dir.h"

namespace {

using orvix::engine::landscape::keyColumn;
using orvix::engine::landscape::keyRow;
using orvix::engine::landscape::TerrainLg;
using TerrainRef = orvix::utils::AutoRef<TerrainLg>;

void fail(const char* what) {
  std::fprintf(stderr, "large terrain description broken: %s\n", what);
  std::abort();
}

struct World {
  World() {
    startEngineClassesForFuzzing();
    orvix::engine::registerWorldClasses();
    orvix::engine::registerEngineObjectTypes();
    q5Kernel_CreateDirectory("/fz");
    if (!q5Kernel_MountVFS("/fz", orvix::kernel::VFS_TYPE_PHYSICS, disk.path().c_str()))
      fail("no folder");
  }
  orvix::test::TempDir disk;
};

TerrainRef make() {
  TerrainRef terrain(dynamic_cast<TerrainLg*>(q5Kernel_CreateObject("landscape::TerrainLg").get()));
  if (!terrain) fail("no terrain class");
  return terrain;
}

void checkKeys(const TerrainLg& terrain) {
  for (const auto& [key, record] : terrain.patches) {
    if (record.borrowed || record.owner != &terrain) fail("a record of another terrain");
    if (record.column != keyColumn(key) || record.row != keyRow(key))
      fail("a key that does not decode to its record");
  }
}

// The keys of the "patch" elements with "aabb", read as the terrain reads
// them, and how many such elements there are.
std::set<uint32_t> boxedKeys(const std::string& text, size_t& elements) {
  std::set<uint32_t> keys;
  elements = 0;
  TiXmlDocument document;
  orvix::kernel::ParseXmlText(document, text, "the fuzz input");
  const TiXmlElement* root = document.RootElement();
  const TiXmlElement* all = root != nullptr ? root->FirstChildElement("allpatch") : nullptr;
  for (const TiXmlElement* patch = all != nullptr ? all->FirstChildElement("patch") : nullptr;
       patch != nullptr; patch = patch->NextSiblingElement("patch")) {
    if (patch->Attribute("aabb") == nullptr) continue;
    ++elements;
    const char* key = patch->Attribute("key");
    const long long value = key != nullptr ? std::strtoll(key, nullptr, 10) : 0;
    keys.insert(static_cast<uint32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX)));
  }
  return keys;
}

void checkFileForm(World& world, const std::string& text) {
  std::ofstream(world.disk.path() / "t.landscapelg", std::ios::binary) << text;
  TerrainRef terrain = make();
  terrain->Load("/fz/t.landscapelg");
  checkKeys(*terrain);
  size_t elements = 0;
  const std::set<uint32_t> keys = boxedKeys(text, elements);
  if (terrain->patches.size() > elements) fail("more records than boxed patch elements");
  for (const auto& [key, record] : terrain->patches)
    if (!keys.count(key)) fail("a record without a boxed patch element");
}

// A text whose last "." is followed by "landscapelg" (any case) names a
// file, not an inline description.
bool namesFile(const std::string& text) {
  const size_t dot = text.find_last_of('.');
  if (dot == std::string::npos) return false;
  std::string extension = text.substr(dot + 1);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == "landscapelg";
}

// Grids up to 128 patches a side: a larger one builds the same records in
// the same loop, only more of them (a million at the largest size, which
// three loads under the sanitizers take many seconds to make and free).
constexpr long long kLargestFuzzedSize = 128 * 32;

long long inlineSize(const std::string& text) {
  std::map<std::string, std::string> values;
  orvix::kernel::SplitKeyValues(text.c_str(), values, ';', '=');
  const auto size = values.find("size");
  return size != values.end() ? std::strtoll(size->second.c_str(), nullptr, 10) : 0;
}

void checkInlineForm(const std::string& text) {
  if (namesFile(text) || inlineSize(text) > kLargestFuzzedSize) return;
  TerrainRef first = make();
  if (!first->Load(text)) return;
  checkKeys(*first);
  const size_t n = static_cast<size_t>(first->heightMapSize / 32);
  if (first->patches.size() != n * n) fail("an inline grid that is not (size / 32) squared");
  std::string written, again, third;
  first->describe(written);
  TerrainRef second = make();
  if (!second->Load(written)) fail("the described text is refused");
  second->describe(again);
  TerrainRef last = make();
  if (!last->Load(again)) fail("the described text is refused the second time");
  last->describe(third);
  if (again != third) fail("the described text does not read back to itself");
  if (second->patches.size() != first->patches.size() ||
      last->patches.size() != first->patches.size())
    fail("the described text gives another grid");
  if (second->directory != first->directory || second->formatVersion != first->formatVersion ||
      second->heightMapSize != first->heightMapSize)
    fail("the described text gives other values");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  if (size < 1 || size > 1 << 16) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1)
    checkFileForm(world, text);
  else
    checkInlineForm(text);
  return 0;
}
