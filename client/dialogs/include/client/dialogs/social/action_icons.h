#pragma once
// The entries of the action grid from "actionicon.xml": root "root", one
// "actionicon" element per entry in file order with the integers "icon",
// "action", "type" (bit 0: an action, else a face), the optional "vip"
// (bit 0) and "sound" (0: none), and the texts "prompt" and "prompt2",
// the two command words. An element without a required attribute is
// logged at Error and skipped.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TiXmlDocument;

namespace client::dialogs {

struct ActionIcon {
  static constexpr uint8_t kIsAction = 0x01;
  static constexpr uint8_t kVip = 0x02;

  uint8_t action = 0;
  uint8_t flags = 0;
  uint16_t icon = 0;
  uint16_t sound = 0;
  std::string word;
  std::string word2;

  bool isAction() const { return (flags & kIsAction) != 0; }
};

// The entries of the parsed document; false (with an Info line) when it
// has no "root" element, and out is then left as it was.
bool ReadActionIcons(const TiXmlDocument& document, std::vector<ActionIcon>& out);
// The same from the file's text, through the kernel's bounded parse.
bool ParseActionIcons(std::string_view text, std::vector<ActionIcon>& out);

}  // namespace client::dialogs
