// The "Skins" text of the keyframe model node, "(sub-mesh,skin)" pairs from
// scene data. Whatever the text, the reader gives one pair per "(" and,
// written back as "(m,s)" pairs, the pairs read back the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "orvix/engine/character/model/nkeyframe.h"

namespace {

void fail(const char* what) {
  std::fprintf(stderr, "skins text broken: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // The node reads the attribute as a C string.
  const std::string shown = text.substr(0, text.find('\0'));
  const auto choices = orvix::engine::Nkeyframe::parseSkins(shown);
  size_t opens = 0;
  for (char c : shown) opens += c == '(' ? 1 : 0;
  if (choices.size() != opens) fail("not one pair per (");
  std::string written;
  for (const auto& choice : choices)
    written += "(" + std::to_string(choice.subMesh) + "," + std::to_string(choice.skin) + ")";
  if (orvix::engine::Nkeyframe::parseSkins(written) != choices)
    fail("pairs changed on a round trip");
  return 0;
}
