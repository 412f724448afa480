// Arbitrary text as an LOD file through LodLoader::parseText.
// Oracle: the reader answers without crashing; an accepted file has a
// "root" element; every level is a copied "node" element with a finite
// distance, never more levels than the text names "node"; "showfar" is set
// only by a file that names it; and reading the same text again gives the
// same answer and levels.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine_fuzz_world.h"
#include "orvix/engine/nlod.h"

namespace {

using orvix::engine::LodLoader;

void fail(const char* what) {
  std::fprintf(stderr, "LOD file broken: %s\n", what);
  std::abort();
}

size_t occurrences(const std::string& text, const char* word) {
  size_t count = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  startEngineClassesForFuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  LodLoader first;
  LodLoader second;
  const bool accepted = first.parseText(text);
  if (accepted && occurrences(text, "root") == 0) fail("accepted without a root element");
  if (!accepted && !first.entries().empty()) fail("levels of a refused file");
  if (first.entries().size() > occurrences(text, "node")) fail("more levels than node elements");
  for (const LodLoader::Entry& entry : first.entries()) {
    if (!std::isfinite(entry.distance)) fail("a distance that is no number");
    if (!entry.element || std::string(entry.element->Value()) != "node") fail("a level not a node");
  }
  if (first.showFar() && occurrences(text, "showfar") == 0) fail("showfar without its attribute");
  if (second.parseText(text) != accepted || second.entries().size() != first.entries().size() ||
      second.showFar() != first.showFar())
    fail("a second read differs");
  for (size_t i = 0; i < first.entries().size(); ++i)
    if (first.entries()[i].distance != second.entries()[i].distance) fail("distances differ");
  return 0;
}
