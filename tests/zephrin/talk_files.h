#pragma once
// Writers of the talk files: the XML form and the binary form, the latter
// with counts and lengths that may lie.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "zephrin/codec_bytes.h"

namespace zephrin::test {

using TalkGroups = std::vector<std::pair<uint32_t, std::vector<std::string>>>;

inline std::string talkXml(const TalkGroups& groups) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n";
  for (const auto& [id, texts] : groups) {
    xml += "  <group id=\"" + std::to_string(id) + "\">\n";
    for (const std::string& text : texts) xml += "    <string value=\"" + text + "\"/>\n";
    xml += "  </group>\n";
  }
  return xml + "</root>\n";
}

inline std::string talkBin(const TalkGroups& groups) {
  CodecBytes out;
  out.u32(static_cast<uint32_t>(groups.size()));
  for (const auto& [id, texts] : groups) {
    out.u32(id).u32(static_cast<uint32_t>(texts.size()));
    for (const std::string& text : texts) out.u32(static_cast<uint32_t>(text.size())).raw(text);
  }
  return out.str();
}

}  // namespace zephrin::test
