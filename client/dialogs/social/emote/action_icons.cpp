// The action grid's entries read from "actionicon.xml".
#include "client/dialogs/social/action_icons.h"

#include <tinyxml.h>

#include <utility>

#include "client/data/data_files.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/xml_text.h"

namespace client::dialogs {

namespace {

// Turns the "actionicon" elements under a document's root into a list of grid entries.
// ParseActionIcons parses the text and hands the document to ReadActionIcons, which lets a helper
// fill one entry per element or refuse it. A refused element is logged and skipped, so the entries
// after it move up one index. A document without a root leaves the caller's list as it was.
bool readActionIcon(const TiXmlElement& element, ActionIcon& out) {
  int64_t icon = 0;
  int64_t action = 0;
  int64_t type = 0;
  const char* word = element.Attribute("prompt");
  const char* word2 = element.Attribute("prompt2");
  if (!cvdata::AttributeInteger(element, "icon", icon) ||
      !cvdata::AttributeInteger(element, "action", action) ||
      !cvdata::AttributeInteger(element, "type", type) || word == nullptr || word2 == nullptr)
    return false;
  int64_t vip = 0;
  int64_t sound = 0;
  // Both results are ignored on purpose: an element without vip or sound is still accepted.
  cvdata::AttributeInteger(element, "vip", vip);
  cvdata::AttributeInteger(element, "sound", sound);
  ActionIcon entry;
  entry.icon = static_cast<uint16_t>(icon);
  entry.action = static_cast<uint8_t>(action);
  // Only bit 0 counts: type 3 sets kIsAction just as 1 does, while type 2 leaves the flags at 0.
  entry.flags = static_cast<uint8_t>((type & 1) != 0 ? ActionIcon::kIsAction : 0);
  if ((vip & 1) != 0) entry.flags = static_cast<uint8_t>(entry.flags | ActionIcon::kVip);
  entry.sound = static_cast<uint16_t>(sound);
  entry.word = word;
  entry.word2 = word2;
  out = std::move(entry);
  return true;
}

}  // namespace

bool ReadActionIcons(const TiXmlDocument& document, std::vector<ActionIcon>& out) {
  const TiXmlElement* root = cvdata::RootOf(document);
  if (root == nullptr) {
    orvix::kernel::LogInfo("[CDlgFace::loadIcon]no root . \n");
    return false;
  }
  // Cleared only after a root is found, so a second read replaces the entries instead of
  // appending.
  out.clear();
  for (const TiXmlElement* element = root->FirstChildElement("actionicon"); element != nullptr;
       element = element->NextSiblingElement("actionicon")) {
    ActionIcon entry;
    if (readActionIcon(*element, entry))
      out.push_back(std::move(entry));
    else
      orvix::kernel::LogError("[CDlgFace::loadIcon] error in xml file.\r\n");
  }
  return true;
}

bool ParseActionIcons(std::string_view text, std::vector<ActionIcon>& out) {
  TiXmlDocument document;
  orvix::kernel::ParseXmlText(document, text, "actionicon.xml");
  return ReadActionIcons(document, out);
}

}  // namespace client::dialogs
