// Entries of the "bind" attribute: whatever the text, an entry that parses
// is its bone, a colon and its file, the file has an extension, and the
// class is "N" with that extension.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "orvix/engine/character/character_bones.h"

using orvix::engine::BoneBindEntry;
using orvix::engine::BoneBindParse;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  BoneBindEntry entry;
  const BoneBindParse result = orvix::engine::ParseBoneBind(text, entry);
  bool good = true;
  switch (result) {
    case BoneBindParse::kOk: {
      const size_t dot = entry.file.rfind('.');
      good = entry.bone + ":" + entry.file == text && entry.bone.find(':') == std::string::npos &&
             dot != std::string::npos && entry.className == "N" + entry.file.substr(dot + 1);
      break;
    }
    case BoneBindParse::kNoColon:
      good = text.find(':') == std::string::npos && entry.bone.empty() && entry.file.empty();
      break;
    case BoneBindParse::kNoExtension:
      good = entry.bone + ":" == text.substr(0, entry.bone.size() + 1) &&
             text.find('.', entry.bone.size() + 1) == std::string::npos && entry.file.empty();
      break;
  }
  if (!good) {
    std::fprintf(stderr, "bind entry broken\n");
    std::abort();
  }
  return 0;
}
