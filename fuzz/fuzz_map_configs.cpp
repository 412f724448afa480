// The maps' data files on any bytes, headless. The first byte picks the
// file, the rest is its body:
//   0  "pathdot.xml", the route dots' look: read through the table (from
//      the data folder) and straight from the parsed text, both give the
//      same entry; the entry is loaded exactly when the root holds a
//      "pathinfo" of id 0, and otherwise keeps every default; a second
//      request does not read the file again.
// New files join the table at its end.
#include <tinyxml.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "client/data/data_files.h"
#include "client/hud/maps/path_dot_config.h"
#include "data_folder_fuzz.h"
#include "orvix/kernel/xml_text.h"

namespace {

using client::hud::PathDotConfig;
using client::hud::PathDotInfo;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "map config invariant broken: %s\n", what);
  std::abort();
}

FuzzDataFolder& dataFolder() {
  static FuzzDataFolder folder;
  static const bool mounted = folder.mount("/fuzzmaps");
  if (!mounted) fail("the data folder could not be mounted");
  return folder;
}

bool sameInfo(const PathDotInfo& a, const PathDotInfo& b) {
  const bool sameLength = a.length == b.length || (a.length != a.length && b.length != b.length);
  return sameLength && a.width == b.width && a.height == b.height && a.style == b.style &&
         a.destWidth == b.destWidth && a.destHeight == b.destHeight && a.destStyle == b.destStyle &&
         a.loaded == b.loaded;
}

bool hasEntryZero(const TiXmlDocument& document) {
  const TiXmlElement* root = cvdata::RootOf(document);
  if (root == nullptr) return false;
  for (const TiXmlElement* entry = root->FirstChildElement("pathinfo"); entry != nullptr;
       entry = entry->NextSiblingElement("pathinfo")) {
    int32_t id = 1;
    cvdata::ReadField(*entry, "id", id);
    if (id == 0) return true;
  }
  return false;
}

void pathDotBody(const std::string& body) {
  FuzzDataFolder& folder = dataFolder();
  folder.write("pathdot.xml", body);
  PathDotConfig::forget();
  const PathDotInfo* read = PathDotConfig::instance().getPathDotInfo(0);
  if (read == nullptr) fail("type 0 has no entry");
  const PathDotInfo first = *read;

  TiXmlDocument parsed;
  std::string refusal;
  if (!orvix::kernel::ParseXmlText(parsed, body, "pathdot.xml", TIXML_DEFAULT_ENCODING, &refusal))
    parsed.Clear();
  const PathDotInfo direct = client::hud::PathDotInfoOf(parsed);
  if (!sameInfo(first, direct)) fail("the file and its text give different entries");
  if (first.loaded != hasEntryZero(parsed))
    fail("loaded without an entry of id 0, or not with one");
  if (!first.loaded && !sameInfo(first, PathDotInfo{})) fail("an unloaded entry lost a default");

  folder.write("pathdot.xml", "<root><pathinfo id=\"0\" length=\"77\"/></root>");
  if (!sameInfo(*PathDotConfig::instance().getPathDotInfo(0), first))
    fail("the file was read twice");
  if (PathDotConfig::instance().getPathDotInfo(1) != nullptr) fail("type 1 has an entry");
}

using Case = void (*)(const std::string&);
constexpr Case kCases[] = {&pathDotBody};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  kCases[data[0] % (sizeof kCases / sizeof kCases[0])](body);
  return 0;
}
