// "InvisiblePatch" attribute texts through the landscape node's split.
// Oracle: a reference split written here, walking the text character by
// character: every comma ends a piece, the piece after the last comma
// counts unless it is empty, and each piece is read as a decimal integer
// the way the C library reads one.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "orvix/engine/landscape/nlandscape.h"

namespace {

std::vector<int32_t> referenceSplit(const std::string& text) {
  std::vector<int32_t> out;
  std::string piece;
  for (char c : text) {
    if (c == ',') {
      out.push_back(static_cast<int32_t>(std::strtol(piece.c_str(), nullptr, 10)));
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) out.push_back(static_cast<int32_t>(std::strtol(piece.c_str(), nullptr, 10)));
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (orvix::engine::parseHiddenPatches(text) != referenceSplit(text)) {
    std::fprintf(stderr, "hidden tiles split differently\n");
    std::abort();
  }
  return 0;
}
