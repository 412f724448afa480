// The sample's talk table: one group of the guide's lines.
#include "sample_talk.h"

#include <string>

#include "sample_makers.h"

namespace orvix::sample {
namespace {

bool makeTalk(const ManifestEntry& entry, Bytes& bytes, std::string& error) {
  // A refused entry leaves bytes untouched.
  if (!entry.arguments.empty()) {
    error = "the talk table takes no words";
    return false;
  }
  std::string text =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<!-- What the sample's NPCs say, written by the generator. -->\n<root>\n"
      "  <group id=\"" +
      std::to_string(kGuideTalkGroup) + "\">\n";
  // Array order sets each line's index in the group. The text goes into the attribute unescaped,
  // so a line added to kGuideTalk must not hold a double quote, an ampersand or a less-than sign.
  for (const char* line : kGuideTalk) text += "    <string value=\"" + std::string(line) + "\"/>\n";
  text += "  </group>\n</root>\n";
  bytes.assign(text.begin(), text.end());
  return true;
}

}  // namespace

void AddTalkMakers(std::vector<SampleMakerRow>& rows) { rows.push_back({"talk", &makeTalk}); }

}  // namespace orvix::sample
