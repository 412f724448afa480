// Lookups and additions of the talk texts.
#include "zephrin/talk_res.h"

#include <tinyxml.h>

#include <cstdint>
#include <cstdlib>

#include "script/xml_file.h"
#include "zephrin/string_format.h"

namespace zephrin {
namespace {

// Decimal; missing or no number reads as 0, a value past 32 bits as the
// largest id.
uint32_t parseGroupId(const char* text) {
  if (text == nullptr) return 0;
  const unsigned long long value = std::strtoull(text, nullptr, 10);
  return value > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(value);
}

}  // namespace

// Creates an empty group for an unknown id, so a pure lookup has to use find instead, as getTalk
// does.
TalkGroup& TalkRes::group(uint32_t id) {
  TalkGroup& entry = groups_[id];
  entry.id = id;
  return entry;
}

std::string TalkRes::getTalk(uint32_t groupId, uint32_t index) {
  if (!loaded_) {
    // Set before loading, so a failed load is not tried again on every later call.
    loaded_ = true;
    load();
  }
  const auto found = groups_.find(groupId);
  // An empty group must miss here, or the modulo below would divide by zero.
  if (found == groups_.end() || found->second.texts.empty()) {
    std::string miss;
    StringFormat(miss, "Can't find talk(%d, %d).", static_cast<int>(groupId),
                 static_cast<int>(index));
    return miss;
  }
  const std::vector<std::string>& texts = found->second.texts;
  // An index past the end wraps: with three texts, index 7 gives texts[1].
  return texts[index % texts.size()];
}

void TalkRes::addTalk(uint32_t groupId, const char* text, int32_t index) {
  std::vector<std::string>& texts = group(groupId).texts;
  const std::string added = text != nullptr ? text : "";
  // With two texts, index 1 inserts between them, while 2, 5 or -1 append.
  if (index < 0 || static_cast<size_t>(index) >= texts.size())
    texts.push_back(added);
  else
    texts.insert(texts.begin() + index, added);
}

bool TalkRes::load() {
  // The XML form is used only when the binary file cannot be read.
  if (loadFromBin()) return true;
  TiXmlDocument document;
  if (!LoadXML(xmlPath_.c_str(), document) || document.Error()) return false;
  loadFromXml(document);
  return true;
}

void TalkRes::loadFromXml(const TiXmlDocument& document) {
  const TiXmlElement* root = document.FirstChildElement("root");
  if (root == nullptr) return;
  for (const TiXmlElement* element = root->FirstChildElement("group"); element != nullptr;
       element = element->NextSiblingElement("group")) {
    // A repeated id adds to the same group, and a missing one goes to group 0.
    std::vector<std::string>& texts = group(parseGroupId(element->Attribute("id"))).texts;
    for (const TiXmlElement* text = element->FirstChildElement("string"); text != nullptr;
         text = text->NextSiblingElement("string")) {
      const char* value = text->Attribute("value");
      // A string without a value still takes a slot, so the indexes of later texts do not shift.
      texts.emplace_back(value != nullptr ? value : "");
    }
  }
}

}  // namespace zephrin
